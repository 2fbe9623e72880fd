#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Menu.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <set>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Answers the actions it is told to answer, and notes who performed what.
template <class Base> class Answering : public Base {
public:
    // Name and log come first, and the remaining arguments go on to the base class, such as the
    // frame of a view. The log is held by reference and must outlive the object.
    template <class... A>
    Answering(std::string name, Log& log, A&&... arguments)
        : Base(std::forward<A>(arguments)...)
        , m_name(std::move(name))
        , m_log(log)
    {
    }

    void answer(pf::Selector action) { m_actions.insert(action.name()); }

    // Falls back on the base class, so actions the real class answers still work. It must agree
    // with perform(), which looks in the same set.
    bool respondsTo(pf::Selector action) const override
    {
        return m_actions.contains(action.name()) || Base::respondsTo(action);
    }
    pf::Ref<pf::Object> perform(pf::Selector action, pf::Object* argument, pf::Object* second) override
    {
        // Actions not given through answer() run the real implementation and leave no log entry.
        if (!m_actions.contains(action.name()))
            return Base::perform(action, argument, second);
        m_log.push_back(m_name + " " + action.name());
        return nullptr;
    }

private:
    std::string m_name;
    Log& m_log;
    std::set<std::string> m_actions;
};

// Accepts first responder status so that the tests can start the chain at it.
class AnsweringView : public Answering<pf::View> {
public:
    using Answering::Answering;
    bool acceptsFirstResponder() const override { return true; }
};
using AnsweringWindow = Answering<pf::Window>;
using AnsweringObject = Answering<pf::Responder>;
using AnsweringApplication = Answering<pf::Application>;

class ResponderChainTest : public AppKitTest {
protected:
    ResponderChainTest()
    {
        // Comes before the rest so that the window and the delegates meet this application, and so
        // that the cast in application() holds.
        pf::Application::setShared(pf::make<AnsweringApplication>("application", log));
        window = pf::make<AnsweringWindow>("window", log);
        window->setFrame(pf::makeRect(0, 0, 200, 100));
        outer = pf::make<AnsweringView>("outer", log, pf::makeRect(0, 0, 100, 100));
        inner = pf::make<AnsweringView>("inner", log, pf::makeRect(10, 10, 50, 50));
        window->contentView()->addSubview(*outer);
        outer->addSubview(*inner);
        windowDelegate = pf::make<AnsweringObject>("window delegate", log);
        window->setDelegate(windowDelegate.get());
        appDelegate = pf::make<AnsweringObject>("application delegate", log);
        app().setDelegate(appDelegate.get());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(inner.get());
    }

    AnsweringApplication& application() { return static_cast<AnsweringApplication&>(app()); }

    // Declared before the window, views and delegates, so it is destroyed after them; they keep a
    // reference to it.
    Log log;
    pf::Ref<AnsweringWindow> window;
    pf::Ref<AnsweringView> outer;
    pf::Ref<AnsweringView> inner;
    pf::Ref<AnsweringObject> windowDelegate;
    pf::Ref<AnsweringObject> appDelegate;
};

TEST_F(ResponderChainTest, AnActionReachesTheFirstObjectOfTheChainThatAnswersIt)
{
    struct Case {
        std::vector<std::string> answering;
        std::string target;
    };
    // Each row gives a different first answerer, from the inner view down to the application's
    // delegate, and the last row has none. Objects further down also answer in most rows, which
    // shows that the search stops at the first.
    const std::vector<Case> cases{
        {{"inner", "outer", "window", "window delegate", "application", "application delegate"}, "inner"},
        {{"outer", "window", "application delegate"}, "outer"},
        {{"window", "window delegate", "application"}, "window"},
        {{"window delegate", "application", "application delegate"}, "window delegate"},
        {{"application", "application delegate"}, "application"},
        {{"application delegate"}, "application delegate"},
        {{}, ""},
    };
    int round = 0;
    for (const auto& c : cases) {
        // What an object answers is never taken back, so each round uses a new name: probe0:,
        // probe1: and so on.
        pf::Selector action(pf::format("probe%d:", round++));
        for (const auto& name : c.answering) {
            if (name == "inner")
                inner->answer(action);
            else if (name == "outer")
                outer->answer(action);
            else if (name == "window")
                window->answer(action);
            else if (name == "window delegate")
                windowDelegate->answer(action);
            else if (name == "application")
                application().answer(action);
            else
                appDelegate->answer(action);
        }
        log.clear();
        // A null target asks for the chain to be searched; the inner view is only the sender.
        bool sent = app().sendAction(action, nullptr, inner.get());
        EXPECT_EQ(sent, !c.target.empty()) << action.name();
        // Comparing the whole log also shows that the action was performed once and by nobody
        // else.
        EXPECT_EQ(log, c.target.empty() ? Log{} : Log{c.target + " " + action.name()});
    }
}

TEST_F(ResponderChainTest, TheMainWindowIsSearchedAfterTheKeyWindow)
{
    auto panel = pf::Panel::make(pf::makeRect(300, 0, 100, 100));
    panel->makeKeyAndOrderFront(nullptr);
    ASSERT_EQ(app().keyWindow(), panel.get());
    // The panel takes the key status but not the main one, so both windows take part in the
    // search.
    ASSERT_EQ(app().mainWindow(), window.get());
    outer->answer("inspectableObjects:");
    // The key panel has no answer, so the search goes on in the main window, from its first
    // responder, the inner view, up to the outer one.
    EXPECT_EQ(app().targetForAction("inspectableObjects:"), outer.get());
}

TEST_F(ResponderChainTest, AGivenTargetMustAnswerTheAction)
{
    outer->answer("cut:");
    EXPECT_TRUE(app().sendAction("cut:", outer.get(), nullptr));
    // With a target given, the chain is not searched; a target that does not answer makes the call
    // return false.
    EXPECT_FALSE(app().sendAction("paste:", outer.get(), nullptr));
    EXPECT_EQ(log, (Log{"outer cut:"}));
}

TEST_F(ResponderChainTest, TheNullTargetSwallowsEveryAction)
{
    // Unlike nullptr, which starts a search, this object counts as a target that answers whatever
    // it is sent.
    EXPECT_TRUE(app().sendAction("anything:", &pf::NullTarget::shared(), inner.get()));
    EXPECT_TRUE(pf::NullTarget::shared().respondsTo("validateMenuItem:"));
    EXPECT_TRUE(log.empty());
}

TEST_F(ResponderChainTest, TryToPerformWalksNextRespondersAndTheApplicationEndsWithItsDelegate)
{
    window->answer("orderFrontColorPanel:");
    EXPECT_TRUE(inner->tryToPerform("orderFrontColorPanel:", nullptr));
    appDelegate->answer("showInfoPanel:");
    // The walk from a view ends at the window, which has no next responder, so the application's
    // delegate is out of reach until the application itself is asked.
    EXPECT_FALSE(inner->tryToPerform("showInfoPanel:", nullptr));
    EXPECT_TRUE(app().tryToPerform("showInfoPanel:", nullptr));
    EXPECT_EQ(log, (Log{"window orderFrontColorPanel:", "application delegate showInfoPanel:"}));
}

TEST_F(ResponderChainTest, ANextResponderThatWouldCloseALoopIsRefused)
{
    // The inner view already leads to the window through its superviews, so this link would make
    // the walk endless.
    EXPECT_THROW(window->setNextResponder(inner.get()), pf::Exception);
    EXPECT_EQ(window->nextResponder(), nullptr);
}

TEST_F(ResponderChainTest, MakingAFirstResponderAsksTheOldOneToResign)
{
    // Two switches drive the handover: keep refuses to resign, accept decides whether the view
    // takes the role.
    struct Stubborn : AnsweringView {
        using AnsweringView::AnsweringView;
        bool resignFirstResponder() override { return !keep; }
        bool becomeFirstResponder() override { return accept; }
        bool keep{false};
        bool accept{true};
    };
    auto stubborn = pf::make<Stubborn>("stubborn", log, pf::makeRect(0, 0, 10, 10));
    outer->addSubview(*stubborn);
    stubborn->accept = false;
    EXPECT_FALSE(window->makeFirstResponder(stubborn.get()));
    // The inner view had already resigned when the new one declined, so the window itself takes
    // the role.
    EXPECT_EQ(window->firstResponder(), window.get());
    stubborn->accept = true;
    EXPECT_TRUE(window->makeFirstResponder(stubborn.get()));
    stubborn->keep = true;
    EXPECT_FALSE(window->makeFirstResponder(inner.get()));
    // The old responder is asked first, and its refusal leaves everything as it was.
    EXPECT_EQ(window->firstResponder(), stubborn.get());
    // A view that leaves the window stops being its first responder.
    stubborn->removeFromSuperview();
    // keep is still set: leaving the window ends the role without the view's consent.
    EXPECT_EQ(window->firstResponder(), window.get());
}

TEST_F(ResponderChainTest, AKeyNobodyHandlesBeeps)
{
    // With no view as first responder, the key goes to the window, where nothing handles it.
    window->makeFirstResponder(nullptr);
    app().sendEvent(*key("q", window->windowNumber(), now()));
    EXPECT_EQ(app().beepCount(), 1);
}

} // namespace
