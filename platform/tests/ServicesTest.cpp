/*
 * Tests services that take a selection from the responder chain and give an answer back over a
 * pasteboard. A view and a window delegate say which types they can send or receive; the service
 * layer asks them in turn, lets the one that agrees write its selection, runs the service and has
 * the answer read back. The list of services and the registered types are shared by the whole
 * process, so the fixture resets them before and after a test. A service can be performed once the
 * types it needs are registered and a requestor accepts them.
 */
#include <algorithm>
#include <cctype>
#include <pf/Pasteboard.h>
#include <pf/Services.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>

namespace {

using Types = std::vector<std::string>;
const std::string Text{pf::StringPboardType};
const std::string Files{pf::FilenamesPboardType};

// A view with a text selection that it sends to services and replaces with what they return.
class SelectionView final : public pf::View, public pf::ServicesRequestor {
public:
    SelectionView()
        : pf::View(pf::makeRect(0, 0, 100, 100))
    {
    }
    bool acceptsFirstResponder() const override { return true; }

    pf::Object* validRequestorForSendType(std::string_view send, std::string_view give) override
    {
        // An empty type means that nothing is needed in that direction. With no selection the pair
        // Text, Text is refused, while an empty send type with Text to give is accepted, which is
        // how "Date" works without a selection.
        bool sends = send.empty() || (send == Text && !selection.empty());
        return sends && (give.empty() || give == Text) ? this : nullptr;
    }
    bool writeSelectionToPasteboard(pf::Pasteboard& pasteboard, const Types& types) override
    {
        written = types;
        // The type is declared before its string is set, an order the services below keep as well.
        pasteboard.declareTypes({Text}, nullptr);
        return pasteboard.setString(selection, Text);
    }
    bool readSelectionFromPasteboard(pf::Pasteboard& pasteboard) override
    {
        std::optional<std::string> text = pasteboard.stringForType(Text);
        // Without a string on the pasteboard the selection stays as it was, and false reports that
        // nothing was read.
        if (!text)
            return false;
        selection = *text;
        return true;
    }

    std::string selection;
    Types written;
};

// A window delegate that offers a file name, as a document does.
class Document final : public pf::Object, public pf::ServicesRequestor {
public:
    pf::Object* validRequestorForSendType(std::string_view send, std::string_view) override
    {
        return send == Files ? this : nullptr;
    }
    bool writeSelectionToPasteboard(pf::Pasteboard& pasteboard, const Types&) override
    {
        pasteboard.declareTypes({Files}, nullptr);
        return pasteboard.setString("/tmp/drawing.diagram", Files);
    }
};

class Services : public AppKitTest {
protected:
    Services()
    {
        // Starts from an empty registry, so that an earlier test's services and types cannot
        // answer here.
        pf::services::reset();
        window->contentView()->addSubview(*view);
        window->makeKeyAndOrderFront(nullptr);
        // The search for a requestor starts at the first responder, so the view has to be it
        // before a service is performed.
        window->makeFirstResponder(view.get());
        // A service is given by its name, the types it takes, the types it returns and the action
        // that works on the pasteboard.
        pf::services::addService({"Shout", {Text}, {Text}, [](pf::Pasteboard& pasteboard) {
                                      std::string text = pasteboard.stringForType(Text).value_or("");
                                      // The parameter is unsigned because toupper is undefined for
                                      // negative values, which a plain char may hold for bytes
                                      // above 127.
                                      std::transform(text.begin(), text.end(), text.begin(),
                                          [](unsigned char c) { return std::toupper(c); });
                                      pasteboard.declareTypes({Text}, nullptr);
                                      return pasteboard.setString(text, Text);
                                  }});
        // The action writes into this fixture, so it must not be run once the fixture is gone.
        pf::services::addService({"Mail File", {Files}, {}, [this](pf::Pasteboard& pasteboard) {
                                      mailed = pasteboard.stringForType(Files).value_or("");
                                      return true;
                                  }});
        pf::services::addService({"Date", {}, {Text}, [](pf::Pasteboard& pasteboard) {
                                      pasteboard.declareTypes({Text}, nullptr);
                                      return pasteboard.setString("today", Text);
                                  }});
    }
    ~Services() override { pf::services::reset(); }

    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(100, 100, 200, 200));
    pf::Ref<SelectionView> view = pf::make<SelectionView>();
    std::string mailed;
};

TEST_F(Services, AServiceTakesTheSelectionAndItsAnswerReplacesIt)
{
    pf::services::registerSendTypes({Text}, {Text});
    EXPECT_FALSE(pf::services::canPerform("Shout")) << "nothing is selected";
    view->selection = "quiet words";
    EXPECT_TRUE(pf::services::canPerform("Shout"));
    EXPECT_EQ(pf::services::validRequestor(Text, Text), view.get());
    ASSERT_TRUE(pf::services::perform("Shout"));
    // The view was asked to write just the type that the service takes.
    EXPECT_EQ(view->written, (Types{Text}));
    EXPECT_EQ(view->selection, "QUIET WORDS");

    EXPECT_TRUE(pf::services::perform("Date")) << "a service that takes nothing needs no selection";
    EXPECT_EQ(view->selection, "today");
    EXPECT_FALSE(pf::services::perform("Nobody"));
}

TEST_F(Services, TheQuestionGoesAlongTheChainToTheWindowsDelegate)
{
    auto document = pf::make<Document>();
    window->setDelegate(document.get());
    pf::services::registerSendTypes({Text}, {Text});
    EXPECT_FALSE(pf::services::canPerform("Mail File")) << "the application never registered file names";
    pf::services::registerSendTypes({Files}, {});
    // The view declines file names, so the question passes on to the window's delegate.
    EXPECT_EQ(pf::services::validRequestor(Files, ""), document.get());
    ASSERT_TRUE(pf::services::perform("Mail File"));
    EXPECT_EQ(mailed, "/tmp/drawing.diagram");
    // The second registration added to the first and did not replace it.
    EXPECT_EQ(pf::services::sendTypes(), (Types{Text, Files})) << "registering adds each type once";
}

} // namespace
