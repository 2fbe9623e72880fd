/*
 * Checks how inspectors form a tree, gather update requests and run their inspections. A probe
 * writes its name and the time of each inspection to a journal shared by the test's probes. The
 * tests move the clock themselves, so the times are exact: update() asks for an inspection after a
 * delay, and the clock must pass that delay before the journal is read, while updateNow() inspects
 * at once and goes on to the children. Other cases cover controls that vote during an inspection
 * and the cached list of text controls.
 */
#include <ZeltPanels/ZIInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriTextField.h>
#include <cmath>
#include <functional>
#include <optional>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>

namespace {

// An inspector that notes its inspections in a shared journal.
class Probe : public ZIInspector {
public:
    PF_CLASS();

    bool isVisible() override { return visible; }
    bool inspectWhileInactive() const override { return whileInactive; }
    // Left unset, the answer comes from the base class, which goes by the children; a set value
    // overrides that.
    bool canInspect() override { return can ? *can : ZIInspector::canInspect(); }
    // An inspection 0.05 s after the start is noted as the name followed by @50, rounded so that
    // small floating point errors do not show. The note is made before onInspect runs, so an
    // inspection that throws is journalled too.
    void inspect() override
    {
        // Milliseconds since the test began.
        journal->push_back(
            name + '@' + std::to_string(std::lround((pf::RunLoop::current().now() - start) * 1000)));
        if (onInspect)
            onInspect();
    }

    std::string name;
    std::vector<std::string>* journal{nullptr};
    double start{0};
    bool visible{true};
    bool whileInactive{false};
    std::optional<bool> can;
    std::function<void()> onInspect;
};

pf::Class& Probe::classObject()
{
    static pf::Class& defined = pf::Class::define("InspectorTestProbe", &ZIInspector::classObject());
    return defined;
}

class InspectorTest : public AppKitTest {
protected:
    // Probes refuse inspection in an inactive application by default, so the application is made
    // active before each test.
    InspectorTest() { app().activateIgnoringOtherApps(true); }

    pf::Ref<Probe> probe(std::string name)
    {
        auto made = pf::make<Probe>();
        made->name = std::move(name);
        made->journal = &journal;
        // All probes of a test count from the same start, which makes their times comparable.
        made->start = start;
        return made;
    }

    std::vector<std::string> journal;
    double start{now()};
};

TEST_F(InspectorTest, AChildMovesToItsNewParent)
{
    auto first = probe("first");
    auto second = probe("second");
    auto child = probe("child");
    child->setSuperinspector(first.get());
    EXPECT_EQ(child->superinspector(), first.get());
    second->addSubinspector(*child);
    EXPECT_EQ(child->superinspector(), second.get());
    // A child has one parent at a time: adding it to the second takes it out of the first without
    // a separate removal.
    EXPECT_TRUE(first->subinspectorEnumerator().empty());
    ASSERT_EQ(second->subinspectorEnumerator().size(), 1u);
    second->removeSubinspector(*child);
    EXPECT_EQ(child->superinspector(), nullptr);
    EXPECT_TRUE(second->subinspectorEnumerator().empty());
}

TEST_F(InspectorTest, ANonInspectorParentFailsAnAssertion)
{
    auto child = probe("child");
    pf::Ref<pf::Object> number = pf::Number::withInt(1);
    // A null parent must fail in the same way as an object of another class.
    for (pf::Object* parent : {static_cast<pf::Object*>(nullptr), number.get()}) {
        try {
            child->setSuperinspector(parent);
            // This is reached when the call above did not raise; the handler below then never
            // runs.
            ADD_FAILURE() << "nothing raised";
        } catch (const pf::Exception& exception) {
            EXPECT_EQ(exception.name(), pf::InternalInconsistencyException);
            EXPECT_EQ(exception.reason(), "A non-inspector was added to the inspector array");
            EXPECT_EQ(exception.userInfo()->objectForKey("file")->description(), "ZIInspector");
            EXPECT_EQ(exception.userInfo()->objectForKey("line")->description(), "60");
        }
        // The failed call must not leave a parent behind.
        EXPECT_EQ(child->superinspector(), nullptr);
    }
}

TEST_F(InspectorTest, CanInspectWhenAnyChildCan)
{
    struct Case {
        std::vector<bool> children;
        // An inspector without children can inspect. With children it needs at least one that can,
        // so two refusals give false.
        bool expected;
    } cases[] = {{{}, true}, {{false, false}, false}, {{false, true}, true}};
    for (const auto& each : cases) {
        auto parent = probe("parent");
        for (bool can : each.children) {
            auto child = probe("child");
            child->can = can;
            parent->addSubinspector(*child);
        }
        EXPECT_EQ(parent->canInspect(), each.expected) << each.children.size();
    }
}

TEST_F(InspectorTest, ABurstOfRequestsRunsOneInspectionAfterTheLast)
{
    auto inspector = probe("i");
    for (int i = 0; i < 10; ++i) {
        inspector->update(nullptr);
        clock.advance(0.004);
    }
    // The last request came at 0.036 s.
    clock.advance(0.05);
    // Each request starts the delay of 0.05 s again: 0.036 + 0.05 gives 0.086. Had the first
    // request counted, the entry would read i@50.
    ASSERT_EQ(journal, std::vector<std::string>{"i@86"});
    // Another second shows that the nine earlier requests left nothing waiting.
    clock.advance(1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(InspectorTest, PendingEventsPutTheInspectionOffByTheRetryDelay)
{
    auto inspector = probe("i");
    auto window = pf::Window::make({{0, 0}, {100, 100}});
    // The event stays in the queue, as the test does not process it, and so holds the inspection
    // back.
    app().postEvent(*mouse(pf::EventType::LeftMouseDown, {5, 5}, window->windowNumber(), 10));
    inspector->update(nullptr);
    // At 0.09 s the usual 0.05 s have passed, so an empty journal shows that the waiting event
    // made the difference.
    clock.advance(0.09);
    EXPECT_TRUE(journal.empty());
    // The queue is emptied before the retry is due, so the inspection can run at 0.15 s instead of
    // being put off again.
    app().discardEvents(pf::AnyEventMask);
    clock.advance(0.2);
    EXPECT_EQ(journal, std::vector<std::string>{"i@150"}) << "0.1 s of retry, then 0.05 s";
}

TEST_F(InspectorTest, AHiddenApplicationIsInspectedOnlyByThoseThatAsk)
{
    auto window = pf::Window::make({{0, 0}, {100, 100}});
    window->makeKeyAndOrderFront(nullptr);
    app().hide(nullptr);
    auto quiet = probe("quiet");
    auto eager = probe("eager");
    eager->whileInactive = true;
    quiet->update(nullptr);
    eager->update(nullptr);
    clock.advance(1);
    // The eager probe keeps the usual delay; the quiet one stays out even after a full second.
    EXPECT_EQ(journal, std::vector<std::string>{"eager@50"});
}

TEST_F(InspectorTest, UpdatesWalkDownAndStopAtAnInvisibleInspector)
{
    auto root = probe("root");
    auto shown = probe("shown");
    auto hidden = probe("hidden");
    auto below = probe("below");
    shown->setSuperinspector(root.get());
    hidden->setSuperinspector(root.get());
    below->setSuperinspector(hidden.get());
    // The probe below stays visible itself, so its absence from the journal shows that the walk
    // ended at its parent.
    hidden->visible = false;
    EXPECT_TRUE(root->updateNow(nullptr));
    // The parent is inspected before its child, both at time 0 because updateNow() does not wait.
    EXPECT_EQ(journal, (std::vector<std::string>{"root@0", "shown@0"}));
    EXPECT_FALSE(hidden->updateNow(nullptr));
}

TEST_F(InspectorTest, ControlsVoteDuringAnInspectionAndEndTheirResetWhenItFails)
{
    auto inspector = probe("i");
    auto button = ZITriButton::make({{0, 0}, {100, 20}});
    inspector->addTriControl(nullptr);
    inspector->addTriControl(button.get());
    inspector->addTriControl(button.get());
    // The null is ignored and the second adding of the same button changes nothing.
    EXPECT_EQ(inspector->triControlEnumerator().size(), 1u);
    inspector->onInspect = [&] {
        // Two votes that differ, 1 and 0, leave the button in its mixed state.
        button->setEnabled(true, 1);
        button->setEnabled(true, 0);
    };
    inspector->updateNow(nullptr);
    EXPECT_EQ(button->state(), ZITriButtonCell::MixedState);

    inspector->onInspect = [&] {
        button->setEnabled(true, 1);
        // The throw comes between the votes and the normal end of the inspection, so the reset has
        // to be ended on the way out.
        throw pf::Exception("Test", "failed while inspecting");
    };
    EXPECT_THROW(inspector->updateNow(nullptr), pf::Exception);
    EXPECT_FALSE(button->isResetting());
    // The single vote cast before the failure still counts, and the exception itself reaches the
    // caller.
    EXPECT_EQ(button->state(), 1);
}

TEST_F(InspectorTest, CachedFieldsListEachTextControlOnce)
{
    auto inspector = probe("i");
    auto field = ZITriTextField::make({{0, 0}, {100, 22}});
    inspector->addTriControl(field.get());
    EXPECT_EQ(inspector->fields()->count(), 0u) << "not cached: a new empty list each time";
    inspector->setCacheTextControls(true);
    inspector->addTriControl(field.get());
    inspector->addTriControl(field.get());
    // The field was added twice with the cache on and must be listed once; the button is no text
    // control and stays out.
    inspector->addTriControl(ZITriButton::make({{0, 0}, {10, 10}}).get());
    ASSERT_EQ(inspector->fields()->count(), 1u);
    EXPECT_EQ(inspector->fields()->objectAtIndex(0), field.get());
    // Switching the cache off empties the list again.
    inspector->setCacheTextControls(false);
    EXPECT_EQ(inspector->fields()->count(), 0u);
}

TEST_F(InspectorTest, AFreedInspectorIsNotInspectedAndCancelledRequestsNeverRun)
{
    auto kept = probe("kept");
    kept->update(nullptr);
    kept->cancelUpdates();
    {
        // The probe goes out of scope with its request still waiting. The request must not keep it
        // alive, or the journal would gain an entry.
        auto freed = probe("freed");
        freed->update(nullptr);
    }
    clock.advance(1);
    EXPECT_TRUE(journal.empty());
}

} // namespace
