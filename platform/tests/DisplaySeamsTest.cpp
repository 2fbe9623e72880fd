// Where a real display plugs into pf: input the run loop waits on, the clipboard behind the general
// pasteboard, and the person who answers file panels.
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pf/Application.h>
#include <pf/Data.h>
#include <pf/Dragging.h>
#include <pf/Event.h>
#include <pf/OpenPanel.h>
#include <pf/Pasteboard.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/RunLoop.h>
#include <pf/SavePanel.h>
#include <pf/Text.h>
#include <pf/Timer.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <vector>

namespace {

// Input that arrives at set times on the manual clock, as a display's events would.
class ScriptedInput final : public pf::InputSource {
public:
    explicit ScriptedInput(pf::ManualClock& clock)
        : m_clock(clock)
    {
    }

    // Returns true once an arrival has run, and false when the limit comes first. The loop passes
    // the time it may wait until: with a timer at 0.2 and a key at 0.5, a wait limited to 0.2
    // moves the clock there and returns false so that the timer can fire, and a later wait reaches
    // 0.5 and delivers the key.
    bool waitForInput(double limit) override
    {
        if (!arrivals.empty() && arrivals.front().first <= limit) {
            // The entry is moved out and removed before it runs, so the function may add further
            // arrivals without disturbing the one in progress.
            auto [at, arrive] = std::move(arrivals.front());
            arrivals.pop_front();
            // The clock is set first, so that code run by the arrival already sees the arrival's
            // time.
            m_clock.waitUntil(at);
            arrive();
            return true;
        }
        // A wait without end and without input leaves the clock where it is, since moving it to
        // the distant future would spoil every later time.
        if (limit < pf::Application::DistantFuture)
            m_clock.waitUntil(limit);
        return false;
    }

    // Pairs of an absolute clock time and what happens then. Just the front is looked at, so they
    // must be added in order of time.
    std::deque<std::pair<double, std::function<void()>>> arrivals;

private:
    // Held by reference, so the clock has to outlive the input source.
    pf::ManualClock& m_clock;
};

TEST(InputSource, EventsFromInputArriveWhileTimersKeepTheirTimes)
{
    // Drops the shared application, so that events or settings from before do not reach this test.
    // The next call to shared() has to supply one again.
    pf::Application::setShared(nullptr);
    pf::ManualClock clock;
    ScriptedInput input(clock);
    pf::RunLoop& loop = pf::RunLoop::current();
    double start = loop.now();
    // The setter returns the source it replaces; null shows that none was left installed.
    ASSERT_EQ(loop.setInputSource(&input), nullptr);

    std::vector<std::string> log;
    pf::Ref<pf::Timer> timer = loop.scheduledTimer(0.2, false, [&](pf::Timer&) { log.push_back("timer"); });
    input.arrivals.emplace_back(start + 0.5, [&] {
        log.push_back("key");
        pf::Event::KeyFields fields;
        fields.characters = "a";
        fields.timestamp = start + 0.5;
        pf::Application::shared().postEvent(*pf::Event::keyEvent(fields));
    });
    // Nothing is queued or scheduled after the timer, yet the wait ends with the input's event rather
    // than raising.
    pf::Ref<pf::Event> event = pf::Application::shared().nextEvent(
        pf::KeyDownMask, pf::Application::DistantFuture, pf::RunLoopMode::Default, true);
    // The source is a local object, so it is taken out before the assertion below, which could
    // leave the test early with the loop still pointing at it.
    EXPECT_EQ(loop.setInputSource(nullptr), &input);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->characters(), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "key"}));
    // The wait ended exactly at the key's time, with no step beyond it.
    EXPECT_DOUBLE_EQ(loop.now(), start + 0.5);
    pf::Application::setShared(nullptr);
}

// Takes the keys that carry an "x", as an input method composing text would.
class ComposingInput final : public pf::InputManager {
public:
    // A result other than 0 means the manager has used the key and the view must not insert it; 0
    // leaves it to the view.
    int processEvent(pf::Event& event, pf::View&) override { return event.characters() == "x" ? 1 : 0; }
};

TEST(InputManager, TextViewsOfferTheirKeysToTheInputManagerFirst)
{
    pf::Application::setShared(nullptr);
    ComposingInput manager;
    pf::Application::shared().setInputManager(&manager);
    pf::Ref<pf::Text> text = pf::Text::make(pf::makeRect(0, 0, 200, 40));
    // The keys go straight to the view's keyDown. The "x" is kept by the manager, so "a" and "b"
    // are what the text receives.
    for (const char* typed : {"a", "x", "b"}) {
        pf::Event::KeyFields fields;
        fields.characters = typed;
        text->keyDown(*pf::Event::keyEvent(fields));
    }
    EXPECT_EQ(text->string(), "ab");
    // Dropping the application also drops its pointer to the manager, which is about to go out of
    // scope.
    pf::Application::setShared(nullptr);
}

// Provides what "another application" put on the clipboard when the pasteboard asks.
class OtherApplication final : public pf::Object, public pf::PasteboardOwner {
public:
    // Called when someone reads a type that was declared without data. The type must be a key of
    // the map, as at() throws for one that is missing.
    void pasteboardProvideDataForType(pf::Pasteboard& pasteboard, std::string_view type) override
    {
        pasteboard.setData(data.at(std::string(type)), type);
    }
    std::map<std::string, std::string> data;
};

// A clipboard that notes what the application offered and hands over another application's data
// once it has some.
class FakeClipboard final : public pf::Clipboard {
public:
    // Notes the types at the moment of declaring, before any data need be there.
    void pasteboardDidDeclare(pf::Pasteboard& pasteboard) override { offered.push_back(pasteboard.types()); }
    // Runs before a read and gives the clipboard the chance to replace the contents with newer
    // ones from outside. Just the types are declared here; the bytes follow when the owner is
    // asked for them.
    void pasteboardWillRead(pf::Pasteboard& pasteboard) override
    {
        if (!changed)
            return;
        // Cleared before declaring, so that one change is taken over once and a read made during
        // the declaration returns at once.
        changed = false;
        std::vector<std::string> types;
        for (const auto& [type, bytes] : other->data)
            types.push_back(type);
        pasteboard.declareTypes(types, other.get());
    }

    std::vector<std::vector<std::string>> offered;
    pf::Ref<OtherApplication> other = pf::make<OtherApplication>();
    bool changed{false};
};

TEST(Clipboard, TheGeneralPasteboardOffersWhatItDeclaresAndReadsWhatOthersPut)
{
    FakeClipboard clipboard;
    ASSERT_EQ(pf::Pasteboard::setClipboard(&clipboard), nullptr);
    pf::Pasteboard& general = pf::Pasteboard::general();
    general.declareTypes({std::string(pf::StringPboardType)}, nullptr);
    general.setString("mine", pf::StringPboardType);
    // The find pasteboard is not the general one, so this declaration must not reach the
    // clipboard. The check below still finds a single entry.
    pf::Pasteboard::named(pf::FindPboard)->declareTypes({std::string(pf::StringPboardType)}, nullptr);
    EXPECT_EQ(
        clipboard.offered, (std::vector<std::vector<std::string>>{{std::string(pf::StringPboardType)}}));
    EXPECT_EQ(general.stringForType(pf::StringPboardType), "mine");

    int count = general.changeCount();
    clipboard.other->data = {{std::string(pf::RTFPboardType), "{\\rtf1 theirs}"}};
    clipboard.changed = true;
    // Asking for the types is the read that makes the clipboard declare the other application's
    // data; that single declaration is the 1 added to the count.
    EXPECT_EQ(general.types(), std::vector<std::string>{std::string(pf::RTFPboardType)});
    EXPECT_EQ(general.changeCount(), count + 1);
    // The string was not handed over with the types: it is fetched now through the owner.
    EXPECT_EQ(general.stringForType(pf::RTFPboardType), "{\\rtf1 theirs}");
    // What came from outside is not offered back.
    EXPECT_EQ(clipboard.offered.size(), 1u);

    // The clipboard is unhooked before it goes out of scope and before the last declaration, which
    // it therefore does not see.
    EXPECT_EQ(pf::Pasteboard::setClipboard(nullptr), &clipboard);
    // The general pasteboard outlives the test, so an empty declaration without an owner stops it
    // from referring to the other application's object.
    general.declareTypes({}, nullptr);
}

TEST(FilePanelUser, PanelsWithoutAScriptOfTheirOwnAskTheUser)
{
    auto panel = pf::SavePanel::make();
    auto scripted = pf::SavePanel::make();
    // A panel's own script comes before the user's, so this panel must cancel even while the user
    // script below would answer OK.
    scripted->setScript([](pf::SavePanel&) { return pf::SavePanel::CancelButton; });
    auto previous = pf::SavePanel::setUserScript([](pf::SavePanel& asked) {
        asked.chooseFilename("/tmp/chosen");
        return pf::SavePanel::OKButton;
    });
    EXPECT_FALSE(previous);
    EXPECT_EQ(panel->runModal(), pf::SavePanel::OKButton);
    EXPECT_EQ(panel->filename(), "/tmp/chosen");
    EXPECT_EQ(scripted->runModal(), pf::SavePanel::CancelButton);
    // With neither script there is nobody to answer, and runModal cancels instead of waiting.
    pf::SavePanel::setUserScript(nullptr);
    EXPECT_EQ(panel->runModal(), pf::SavePanel::CancelButton);
}

// A printer that takes A4 paper, or cancels, and keeps the documents it was handed.
class FakePrinter final : public pf::Printer {
public:
    // Asked before a job is printed. It may change the operation's print info, and false calls the
    // job off. The counter goes up for refused jobs too.
    bool willPrint(pf::PrintOperation& operation) override
    {
        ++asked;
        operation.printInfo().setPaperName("A4");
        return accepts;
    }
    void didPrint(pf::PrintOperation& operation) override
    {
        // The data is copied into a string, so it can be checked independently of the operation.
        documents.emplace_back(operation.data()->view());
    }

    bool accepts{true};
    int asked{0};
    std::vector<std::string> documents;
};

TEST(Printer, JobsOfPagesWithoutASavePathGoToThePrinter)
{
    FakePrinter printer;
    ASSERT_EQ(pf::PrintOperation::setPrinter(&printer), nullptr);
    auto view = pf::make<pf::View>(pf::makeRect(0, 0, 100, 100));
    pf::Ref<pf::PrintInfo> info = pf::PrintInfo::make();

    pf::Ref<pf::PrintOperation> job = pf::PrintOperation::printOperation(*view, info.get());
    EXPECT_TRUE(job->runOperation());
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_TRUE(printer.documents[0].starts_with("%!PS"));
    // The paper chosen in willPrint shows in the info the caller passed in. A4 is 595 by 842
    // points.
    EXPECT_EQ(info->paperSize(), (pf::Size{595, 842}));

    printer.accepts = false;
    job = pf::PrintOperation::printOperation(*view, info.get());
    // A refused job reports failure and leaves no data behind.
    EXPECT_FALSE(job->runOperation());
    EXPECT_FALSE(job->data());

    // Pictures of a rectangle are data, not jobs for the printer.
    pf::PrintOperation::PDFOperation(*view, pf::makeRect(0, 0, 50, 50), info.get())->runOperation();
    // The two jobs of pages, one accepted and one refused, make up the count; the PDF adds
    // nothing.
    EXPECT_EQ(printer.asked, 2);
    EXPECT_EQ(pf::PrintOperation::setPrinter(nullptr), &printer);
}

// A display that carries every drag leaving the windows on to another application, which answers
// with an operation.
class CarryingServer final : public pf::HeadlessWindowServer {
public:
    // Ends the session at once with the prepared answer. Returning true tells the drag that the
    // server has taken it over.
    bool takeOverDrag(pf::DraggingSession& session) override
    {
        ++takenOver;
        session.endElsewhere(answer);
        return true;
    }
    int takenOver{0};
    pf::DragOperation answer{pf::dragop::None};
};

class CopyingSource final : public pf::Object, public pf::DraggingSource {
public:
    pf::DragOperation draggingSourceOperationMaskForLocal(bool) override { return pf::dragop::Copy; }
};

using DragOutTest = AppKitTest;

TEST_F(DragOutTest, ADisplayCarriesDragsThatLeaveTheWindowsAndTellsHowTheyEnded)
{
    // The shared slot owns the server. The plain pointer is kept to change the answer and read the
    // count, and is good as long as this server stays installed.
    auto* server = new CarryingServer;
    pf::WindowServer::setShared(std::unique_ptr<pf::WindowServer>(server));
    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(100, 100, 200, 200));
    auto view = pf::make<pf::View>(pf::makeRect(0, 0, 200, 200));
    window->setContentView(view.get());
    window->orderFront(nullptr);
    pf::Ref<pf::Pasteboard> pasteboard = pf::Pasteboard::withUniqueName();
    pasteboard->declareTypes({"Test Shapes"}, nullptr);
    auto source = pf::make<CopyingSource>();

    struct Case {
        pf::DragOperation answer;
        pf::DragOperation operation;
        bool slidesBack;
    };
    // Another application took a copy, or took nothing and the image slides back.
    const Case cases[]
        = {{pf::dragop::Copy, pf::dragop::Copy, false}, {pf::dragop::None, pf::dragop::None, true}};
    for (const Case& c : cases) {
        server->answer = c.answer;
        int before = server->takenOver;
        // The press is passed to dragImage directly, while the moves and the release are queued
        // beforehand, because dragImage reads them itself and returns when the drag is over.
        pf::Ref<pf::Event> down
            = mouse(pf::EventType::LeftMouseDown, {50, 50}, window->windowNumber(), now());
        app().postEvent(
            *mouse(pf::EventType::LeftMouseDragged, {120, 50}, window->windowNumber(), now() + 0.1));
        // The window is 200 points wide, so 120 is still inside it and 260 is outside. The server
        // is asked once the drag has left.
        app().postEvent(
            *mouse(pf::EventType::LeftMouseDragged, {260, 50}, window->windowNumber(), now() + 0.2));
        app().postEvent(*mouse(pf::EventType::LeftMouseUp, {270, 50}, window->windowNumber(), now() + 0.3));
        pf::Ref<pf::DraggingSession> session
            = pf::dragImage(*view, nullptr, {50, 50}, {}, *down, *pasteboard, source.get(), true);
        // One takeover per drag, although both the second move and the release lie outside the
        // window.
        EXPECT_EQ(server->takenOver, before + 1);
        EXPECT_EQ(session->operation(), c.operation);
        EXPECT_TRUE(session->isFinished());
        // The drag ended elsewhere, so there is no destination among this application's own
        // windows.
        EXPECT_EQ(session->destination(), nullptr);
        EXPECT_EQ(!session->slidePositions().empty(), c.slidesBack);
        if (c.slidesBack) {
            // The image slides back to where it started: the point (50, 50) in a window at (100,
            // 100) is (150, 150) on the screen.
            EXPECT_EQ(session->slidePositions().back(), (pf::Point{150, 150}));
        }
    }
    pasteboard->releaseGlobally();
}

TEST(RealKeys, FunctionKeysOtherThanTheCaretsTypeNothing)
{
    // Pairs a key's character with what the filters must return for it; 0 means that the key is
    // swallowed.
    struct Key {
        char32_t character;
        char32_t typed;
    };
    // F1, the forward delete key and Page Up type nothing; the arrows, Home and End still move the
    // caret.
    const Key keys[] = {{0xF704, 0}, {0xF728, 0}, {0xF72C, 0}, {pf::key::Home, pf::key::Home},
        {pf::key::End, pf::key::End}, {pf::key::LeftArrow, pf::key::LeftArrow},
        {pf::key::DownArrow, pf::key::DownArrow}};
    for (const Key& k : keys) {
        // The editor's filter and the field's must agree on every key in the table. The character
        // is printed in hexadecimal on failure, as these codes have no readable form.
        EXPECT_EQ(pf::editorFilter(k.character, pf::modifier::FunctionKey, 0), k.typed)
            << std::hex << static_cast<unsigned>(k.character);
        EXPECT_EQ(pf::fieldFilter(k.character, pf::modifier::FunctionKey, 0), k.typed)
            << std::hex << static_cast<unsigned>(k.character);
    }
}

} // namespace
