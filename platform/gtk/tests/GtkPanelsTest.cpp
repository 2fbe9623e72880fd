// The panels and controls a person works with on the display: the colour panel, and the file
// chooser with documents that are directories.
#include "GtkDisplayFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/ColorPanel.h>
#include <pf/ColorWell.h>
#include <pf/GraphicsContext.h>
#include <pf/OpenPanel.h>
#include <pf/SavePanel.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace {

using namespace pfgtk_test;

class GtkPanelsTest : public GtkDisplayTest { };

// Notes the senders of the "act:" actions it gets.
class Recorder final : public pf::Object {
public:
    static pf::Class& classObject()
    {
        static pf::Class& defined = []() -> pf::Class& {
            pf::Class& c = pf::Class::define("GtkPanelsRecorder", &pf::Object::classObject());
            c.addMethod("act:", &Recorder::act);
            return c;
        }();
        return defined;
    }
    const pf::Class& objectClass() const override { return classObject(); }
    void act(pf::Object* sender) { senders.push_back(sender); }

    std::vector<pf::Object*> senders;
};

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
    xdotool(join({{"mousemove"}, at(*window, 330, 260), {"click", "1"}}));
    pf::ColorPanel& panel = pf::ColorPanel::shared();
    ASSERT_TRUE(runUntil([&] { return well->isActive() && panel.isVisible(); }));
    auto redSwatch = at(panel, 23, 202);
    ASSERT_TRUE(runUntil([&] {
        return Screenshot().at(std::stoi(redSwatch[0]), std::stoi(redSwatch[1])) == std::array<int, 3>{255, 0, 0};
    })) << "the panel shows no swatches";

    // The person picks with a swatch, the hex field and the brightness slider.
    struct Case {
        const char* gesture;
        // xdotool's typing takes the rest of its command line: each step is a command line.
        std::vector<std::vector<std::string>> steps;
        float red, green, blue;
    };
    const Case cases[] = {
        {"swatch", {join({{"mousemove"}, redSwatch, {"click", "1"}})}, 1, 0, 0},
        {"hex", {join({{"mousemove"}, at(panel, 226, 261), {"click", "1", "sleep", "0.6", "click", "1", "sleep", "0.3", "key", "--repeat", "8", "BackSpace"}}),
             {"type", "--delay", "30", "#0080ff"}, {"key", "Return"}}, 0, 128 / 255.0f, 1},
        {"slider", {join({{"mousemove"}, at(panel, 31, 117), {"mousedown", "1", "sleep", "0.2", "mousemove"}, at(panel, 32, 117), {"mouseup", "1"}})}, 0, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.gesture);
        recorder->senders.clear();
        for (const auto& step : each.steps)
            xdotool(step);
        pf::Ref<pf::Color> expected = pf::Color::calibratedRGB(each.red, each.green, each.blue, 1);
        EXPECT_TRUE(runUntil([&] { return well->color().isEqual(*expected); })) << well->color().description();
        ASSERT_FALSE(recorder->senders.empty());
        EXPECT_EQ(recorder->senders.back(), well.get());
    }
    if (const char* path = std::getenv("PF_SCREENSHOT"))
        Screenshot().writePNG(path);
    well->deactivate();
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
    // into a plain directory; when GTK does not answer, Escape cancels the panel.
    struct Case {
        const char* title;
        bool open;
        std::string typed;
    };
    const Case cases[] = {
        {"Open", true, "xdotool key ctrl+l; xdotool type --delay 20 '" + document + "'"},
        {"Save", false, "xdotool key ctrl+a; xdotool type --delay 20 Plan.zdiagram"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        pf::Ref<pf::OpenPanel> open = pf::OpenPanel::make();
        pf::Ref<pf::SavePanel> save = pf::SavePanel::make();
        save->setRequiredFileType("zdiagram");
        int answer = pf::SavePanel::CancelButton;
        {
            Later person(each.title, each.typed + "; sleep 0.5; xdotool key Return; sleep 3; xdotool key Escape");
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

} // namespace
