// The panels and controls a person works with on the display: the colour panel, and the file
// chooser with documents that are directories.
#include "GtkDisplayFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <pf/Alert.h>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/GraphicsContext.h>
#include <pf/Matrix.h>
#include <pf/OpenPanel.h>
#include <pf/PageLayout.h>
#include <pf/PopUp.h>
#include <pf/PrintInfo.h>
#include <pf/SavePanel.h>
#include <pf/ScrollView.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace {

using namespace pfgtk_test;
using namespace std::chrono_literals;

class GtkPanelsTest : public GtkDisplayTest { };

// A white view.
class White final : public pf::View {
public:
    using pf::View::View;
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext::currentOrRaise().setgray(1);
        pf::GraphicsContext::currentOrRaise().rectfill(bounds());
    }
};

// Notes the senders of the "act:" actions it gets.
class Recorder final : public pf::Object {
public:
    PF_CLASS();
    void act(pf::Object* sender) { senders.push_back(sender); }

    std::vector<pf::Object*> senders;
};

pf::Class& Recorder::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("GtkPanelsRecorder", &pf::Object::classObject());
        c.addMethod("act:", &Recorder::act);
        return c;
    }();
    return defined;
}

TEST_F(GtkPanelsTest, AColourPickedInThePanelReachesTheWellsTarget)
{
    auto content = pf::make<White>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::ColorWell> well = pf::ColorWell::make(pf::makeRect(300, 240, 60, 40));
    auto recorder = pf::make<Recorder>();
    well->setTarget(recorder.get());
    well->setAction(pf::Selector("act:"));
    content->addSubview(*well);
    pf::Ref<pf::Window> window = showWindow(*content);

    // A click on the well brings the panel with its controls.
    play({at(*window, 330, 260), Click{}});
    pf::ColorPanel& panel = pf::ColorPanel::shared();
    ASSERT_TRUE(runUntil([&] { return well->isActive() && panel.isVisible(); }));
    auto redSwatch = at(panel, 23, 202);
    ASSERT_TRUE(runUntil([&] {
        return Screenshot().at(redSwatch.x, redSwatch.y) == std::array<int, 3>{255, 0, 0};
    })) << "the panel shows no swatches";

    // The person picks with a swatch, the hex field and the brightness slider.
    struct Case {
        const char* gesture;
        std::vector<xscreen::Hands::Step> steps;
        float red, green, blue;
    };
    const Case cases[] = {
        {"swatch", {redSwatch, Click{}}, 1, 0, 0},
        {"hex",
            {at(panel, 226, 261), Click{}, Pause{600ms}, Click{}, Pause{300ms},
                Keys{std::vector<std::string>(8, "BackSpace")}, Type{"#0080ff", 30ms}, Keys{{"Return"}}},
            0, 128 / 255.0f, 1},
        {"slider", {at(panel, 31, 117), Press{}, Pause{200ms}, at(panel, 32, 117), Release{}}, 0, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.gesture);
        recorder->senders.clear();
        play(each.steps);
        pf::Ref<pf::Color> expected = pf::Color::calibratedRGB(each.red, each.green, each.blue, 1);
        EXPECT_TRUE(runUntil([&] { return well->color().isEqual(*expected); }))
            << well->color().description();
        ASSERT_FALSE(recorder->senders.empty());
        EXPECT_EQ(recorder->senders.back(), well.get());
    }
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        Screenshot().writePNG(path);
    well->deactivate();
}

TEST_F(GtkPanelsTest, SwitchesAndRadioButtonsShowTheirState)
{
    auto content = pf::make<White>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::Button> check = pf::Button::make(pf::makeRect(20, 240, 200, 20));
    check->setTitle("Keep a backup when saving");
    check->setButtonType(pf::ButtonType::Switch);
    content->addSubview(*check);
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("Choice");
    prototype->setButtonType(pf::ButtonType::Radio);
    pf::Ref<pf::Matrix> radio
        = pf::Matrix::make(pf::makeRect(20, 180, 300, 20), pf::MatrixMode::Radio, *prototype, 1, 3);
    radio->setCellSize({96, 18});
    content->addSubview(*radio);
    pf::Ref<pf::Window> window = showWindow(*content);

    // Each control on the screen as one state shows it, then as the other does.
    struct Case {
        const char* control;
        std::function<void(bool)> set;
        pf::Rect frame;
    };
    const Case cases[] = {
        {"switch", [&](bool on) { check->setState(on ? pf::OnState : pf::OffState); }, check->frame()},
        {"radio", [&](bool second) { radio->selectCellAtRow(0, second ? 1 : 0); }, radio->frame()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.control);
        auto corner = at(*window, each.frame.minX(), each.frame.maxY());
        int left = corner.x;
        int top = corner.y;
        int width = static_cast<int>(each.frame.width());
        int height = static_cast<int>(each.frame.height());
        each.set(false);
        window->display();
        ASSERT_TRUE(runUntil([&] { return showsWhatItDrew(*window, each.frame); })) << "nothing shows";
        Screenshot off;
        each.set(true);
        window->display();
        EXPECT_TRUE(runUntil([&] { return Screenshot().differences(off, left, top, width, height) > 20; }))
            << "the state does not show";
    }
}

TEST_F(GtkPanelsTest, APopUpListShowsItsItemsWhileThePointerIsDown)
{
    auto content = pf::make<White>(pf::makeRect(0, 0, 400, 300));
    pf::Ref<pf::PopUpButton> list = pf::PopUpButton::make(pf::makeRect(100, 200, 160, 24), false);
    for (const char* title : {"Color", "Radial", "None"})
        list->addItemWithTitle(title);
    list->selectItemAtIndex(0);
    content->addSubview(*list);
    pf::Ref<pf::Window> window = showWindow(*content);

    // Below the list, where its other items show while it is pressed.
    const Move below = at(*window, 110, 170);
    auto itemsShow = [&] { return Screenshot().darkPixels(below.x, below.y - 40, 140, 60) > 30; };
    EXPECT_FALSE(itemsShow());

    // The person presses the list, holds it until the items show, and lets go over the last item.
    {
        Holding person([&]() -> std::optional<std::vector<xscreen::Hands::Step>> {
            if (!itemsShow())
                return std::nullopt;
            return std::vector<xscreen::Hands::Step>{at(*window, 180, 190), at(*window, 180, 164), Release{}};
        });
        play({at(*window, 180, 212), Press{}});
        EXPECT_TRUE(runUntil([&] { return list->indexOfSelectedItem() == 2; }));
        EXPECT_TRUE(person.saw()) << "the items do not show";
    }
    EXPECT_TRUE(runUntil([&] { return !itemsShow(); })) << "the items stay";
}

// A list near the top of the screen shows on it, lower than its button would put it; the person
// looks where an item shows and lets go there: that item is chosen.
TEST_F(GtkPanelsTest, APopUpListAtTheScreensTopChoosesTheItemShownUnderThePointer)
{
    auto content = pf::make<White>(pf::makeRect(0, 0, 400, 300));
    // Six items above the button would reach past the screen's top.
    pf::Ref<pf::PopUpButton> list = pf::PopUpButton::make(pf::makeRect(100, 250, 160, 24), false);
    for (const char* title : {"Avant", "Bookman", "Courier", "Helvetica", "Narrow", "Schoolbook", "Palatino",
             "Symbol", "Times", "Chancery"})
        list->addItemWithTitle(title);
    list->selectItemAtIndex(6);
    content->addSubview(*list);
    pf::Ref<pf::Window> window = showWindow(*content);

    pf::Rect shown = pf::ZeroRect;
    {
        // Once the items show, the person moves to the third and lets go there.
        Holding person([&]() -> std::optional<std::vector<xscreen::Hands::Step>> {
            pf::Window* items = popUpItems();
            if (!items)
                return std::nullopt;
            shown = items->frame();
            // The middle of the third item, as the screen shows it (top left origin).
            int x = static_cast<int>(shown.midX());
            int y = ScreenHeight - static_cast<int>(shown.maxY()) + 2 * 24 + 12;
            return std::vector<xscreen::Hands::Step>{Move{x, y}, Move{x, y + 1}, Release{}};
        });
        play({at(*window, 180, 262), Press{}});
        EXPECT_TRUE(runUntil([&] { return list->indexOfSelectedItem() != 6; }));
    }
    ASSERT_GT(shown.size.height, 0) << "the items do not show";
    EXPECT_GE(shown.maxY(), ScreenHeight - 1) << "the items are not at the screen's top";
    EXPECT_EQ(list->titleOfSelectedItem(), "Courier");
}

// A flipped document, white with a blue band at its top.
class Document final : public pf::View {
public:
    using pf::View::View;
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(const pf::Rect&) override
    {
        pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
        context.setgray(1);
        context.rectfill(bounds());
        context.setrgbcolor(0, 0, 0.8f);
        context.rectfill(pf::makeRect(0, 0, bounds().width(), 40));
    }
};

TEST_F(GtkPanelsTest, TheWheelAndTheScrollBarsMoveTheVisibleRectangle)
{
    auto content = pf::make<White>(pf::makeRect(0, 0, 400, 300));
    // Beside a strip of tools, as in a document window.
    pf::Ref<pf::ScrollView> scrollView = pf::make<pf::ScrollView>(pf::makeRect(40, 0, 360, 300));
    scrollView->setHasVerticalScroller(true);
    scrollView->setHasHorizontalScroller(true);
    scrollView->setDocumentView(pf::make<Document>(pf::makeRect(0, 0, 900, 1200)).get());
    content->addSubview(*scrollView);
    pf::Ref<pf::Window> window = showWindow(*content);
    ASSERT_EQ(scrollView->documentVisibleRect().origin, (pf::Point{0, 0}));

    // GTK's bars along the right and the bottom edges.
    auto barShows = [&](float x, float y) {
        auto point = at(*window, x, y);
        return runUntil(
            [&] {
                return Screenshot().at(point.x, point.y) != std::array<int, 3>{255, 255, 255};
            },
            2);
    };
    EXPECT_TRUE(barShows(397, 150)) << "no vertical scroll bar";
    EXPECT_TRUE(barShows(200, 3)) << "no horizontal scroll bar";

    // Three notches down, two to the right, then a click low in the vertical bar's trough.
    struct Case {
        const char* gesture;
        std::vector<xscreen::Hands::Step> acts;
        bool down;
    };
    const Case cases[] = {
        {"wheel down", {at(*window, 200, 150), Click{5, 3, 50ms}}, true},
        {"wheel right", {at(*window, 200, 150), Click{7, 2, 50ms}}, false},
        {"trough", {at(*window, 396, 40), Click{}}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.gesture);
        pf::Rect before = scrollView->documentVisibleRect();
        Screenshot shown;
        play(each.acts);
        EXPECT_TRUE(runUntil([&] {
            pf::Rect now = scrollView->documentVisibleRect();
            return each.down ? now.minY() > before.minY() : now.minX() > before.minX();
        }));
        // The window shows the scrolled document and the bar its new place.
        EXPECT_TRUE(runUntil([&] { return Screenshot().differences(shown, 100, 100, 400, 300) > 0; }));
    }
    pf::Rect visible = scrollView->documentVisibleRect();
    EXPECT_GT(visible.minY(), 120);
    EXPECT_GE(visible.minX(), 80);
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        Screenshot().writePNG(path);
}

TEST_F(GtkPanelsTest, ADocumentDirectoryIsChosenAsOneItem)
{
    // "Plan.zdiagram" is a document: a directory holding the files of the diagram.
    std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-packages";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / "Plan.zdiagram");
    std::ofstream(directory / "Plan.zdiagram" / "diagram.plist") << "{}\n";
    std::string document = (directory / "Plan.zdiagram").string();

    // The person goes to the document in the location field and presses Return, which would go
    // into a plain directory. Saving over it is confirmed in the alert that asks first.
    struct Case {
        const char* title;
        bool open;
        std::vector<xscreen::Hands::Step> typed;
        bool confirmed;
    };
    const Case cases[] = {
        {"Open", true, {Keys{{"ctrl+l"}}, Type{document, 20ms}}, false},
        {"Save", false, {Keys{{"ctrl+a"}}, Type{"Plan.zdiagram", 20ms}}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        pf::Ref<pf::OpenPanel> open = pf::OpenPanel::make();
        pf::Ref<pf::SavePanel> save = pf::SavePanel::make();
        save->setRequiredFileType("zdiagram");
        int answer = pf::SavePanel::CancelButton;
        {
            Later person(each.title, [&](Person& person) {
                person.play(each.typed);
                person.play({Keys{{"Return"}}});
                if (each.confirmed && person.front("Replace"))
                    person.play({Keys{{"Return"}}});
            });
            answer = each.open ? open->runModalForDirectory(directory.string(), "", {"zdiagram"})
                               : save->runModalForDirectory(directory.string(), "Untitled");
        }
        ASSERT_EQ(answer, pf::SavePanel::OKButton);
        if (each.open)
            EXPECT_EQ(open->filenames(), std::vector<std::string>{document});
        else
            EXPECT_EQ(save->filename(), document);
    }
}

// A document directory that the person saves over is not replaced unasked, whether its name was
// typed with the extension or without it: "Cancel" in the alert goes back to the chooser, which has
// the keys again wherever the pointer is, and asks again at the next Return on the document, also one
// typed at once with the Escape; there another name can be given.
TEST_F(GtkPanelsTest, SavingOverADocumentDirectoryAsksFirst)
{
    struct Case {
        const char* typed;
        // Return once the panel is in front again, or at once with the Escape.
        bool returnInFront;
    };
    const Case cases[] = {
        {"Plan.zdiagram", true},
        {"Plan", true},
        {"Plan.zdiagram", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(
            std::string(each.typed) + (each.returnInFront ? ", Return in front" : ", Return at once"));
        std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-replace";
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory / "Plan.zdiagram");
        std::ofstream(directory / "Plan.zdiagram" / "diagram.plist") << "{}\n";

        pf::clearShownAlerts();
        pf::Ref<pf::SavePanel> save = pf::SavePanel::make();
        save->setRequiredFileType("zdiagram");
        int answer = pf::SavePanel::CancelButton;
        {
            Later person("Save", [&](Person& person) {
                person.play({Move{790, 590}, Keys{{"ctrl+a"}}, Type{each.typed, 20ms}, Keys{{"Return"}}});
                if (person.front("Replace")) {
                    if (each.returnInFront) {
                        person.play({Keys{{"Escape"}}});
                        if (person.front("Save"))
                            person.play({Keys{{"Return"}}});
                    } else
                        person.play({Keys{{"Escape", "Return"}}});
                }
                if (person.front("Replace"))
                    person.play({Keys{{"Escape"}}});
                if (person.front("Save"))
                    person.play({Keys{{"ctrl+a"}}, Type{"Other", 20ms}, Keys{{"Return"}}});
            });
            answer = save->runModalForDirectory(directory.string(), "Untitled");
        }
        ASSERT_EQ(answer, pf::SavePanel::OKButton);
        EXPECT_EQ(save->filename(), (directory / "Other.zdiagram").string());
        ASSERT_EQ(pf::shownAlerts().size(), 2u);
        for (const pf::AlertShown& alert : pf::shownAlerts()) {
            EXPECT_EQ(alert.title, "Replace");
            EXPECT_NE(alert.message.find("Plan.zdiagram"), std::string::npos);
        }
        EXPECT_TRUE(std::filesystem::exists(directory / "Plan.zdiagram" / "diagram.plist"));
    }
}

// The folder the chooser goes back to after a cancelled replace may be gone before GTK goes by it, and
// GTK then never does: a Return on the name waits for it only a while, then is GTK's, which saves in
// the folder it shows.
TEST_F(GtkPanelsTest, AReturnAfterACancelledReplaceWaitsOnlyAWhileForAFolderRemoved)
{
    std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "pfgtk-removed";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / "sub" / "Plan.zdiagram");
    std::ofstream(directory / "sub" / "Plan.zdiagram" / "diagram.plist") << "{}\n";

    // Had the Return waited for good, with the Escape after it, the chooser would be closed after a
    // while, unanswered.
    guint closing = g_timeout_add_seconds(
        20,
        +[](gpointer) -> gboolean {
            GListModel* windows = gtk_window_get_toplevels();
            for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
                auto* window = static_cast<GtkWindow*>(g_list_model_get_item(windows, i));
                if (g_strcmp0(gtk_window_get_title(window), "Save") == 0)
                    gtk_window_close(window);
                g_object_unref(window);
            }
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    pf::Ref<pf::SavePanel> save = pf::SavePanel::make();
    save->setRequiredFileType("zdiagram");
    int answer = pf::SavePanel::CancelButton;
    {
        Later person("Save", [&](Person& person) {
            person.play({Keys{{"ctrl+a"}}, Type{"sub/Plan.zdiagram", 20ms}, Keys{{"Return"}}});
            if (person.front("Replace")) {
                std::error_code failed;
                std::filesystem::remove_all(directory / "sub", failed);
                if (!failed)
                    person.play({Keys{{"Escape"}}});
            }
            if (person.front("Save"))
                person.play({Keys{{"Return"}}});
        });
        answer = save->runModalForDirectory(directory.string(), "Untitled");
    }
    g_source_remove(closing);
    ASSERT_EQ(answer, pf::SavePanel::OKButton) << "the Return was held";
    EXPECT_EQ(save->filename(), (directory / "Plan.zdiagram").string());
}

// Escape cancels the page layout panel, as it cancels the alerts and the file chooser: what the
// person changed in it stays out of the print information. So it does while the button is still down
// on the paper's control: the control's tracking ends with the panel.
TEST_F(GtkPanelsTest, EscapeCancelsThePageLayout)
{
    struct Case {
        const char* when;
        std::vector<xscreen::Hands::Step> press;
        bool held;
    };
    const Case cases[] = {
        {"after a click", {Click{}, Keys{{"Escape"}}}, false},
        {"with the button down", {Press{}}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.when);
        pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();
        pf::Ref<pf::PageLayout> panel = pf::PageLayout::make();
        int answer = -1;
        {
            // The person turns the paper, then presses Escape; had Escape done nothing, OK would answer.
            Later person("Page Layout", [&](Person& person) {
                std::vector<XID> panels = person.hands().titled("^Page Layout$");
                XID panelWindow = panels.empty() ? 0 : panels.front();
                std::vector<xscreen::Hands::Step> turn{
                    person.hands().at(panelWindow, 208, 81).value_or(Move{})};
                turn.insert(turn.end(), each.press.begin(), each.press.end());
                person.play(turn);
                if (!person.gone("Page Layout"))
                    person.play({person.hands().at(panelWindow, 320, 123).value_or(Move{}), Click{}});
            });
            // While the control tracks the press, Escape, then the button goes up.
            std::optional<Holding> holding;
            if (each.held)
                holding.emplace([]() -> std::optional<std::vector<xscreen::Hands::Step>> {
                    return std::vector<xscreen::Hands::Step>{Keys{{"Escape"}}, Release{}};
                });
            answer = panel->runModal(info.get());
        }
        EXPECT_EQ(answer, pf::PageLayout::CancelButton);
        EXPECT_EQ(info->orientation(), pf::PaperOrientation::Portrait);
        EXPECT_EQ(info->paperSize(), (pf::Size{612, 792}));
        EXPECT_FALSE(panel->isVisible());
    }
}

} // namespace
