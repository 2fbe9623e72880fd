/*
 * Runs inspections over a tree of inspectors and merges bursts of update requests into one. update
 * asks a delayed request, whose timer calls updateNow; that opens a reset on the registered
 * tri-state controls, lets inspect cast votes, closes the reset and then goes on to the children.
 * While events are queued, a second request asks for update again later. A child has one parent at
 * a time, and the parent's set holds the reference to it.
 */
#include <ZeltPanels/ZIInspector.h>
#include <ZeltPanels/ZITriStateProtocol.h>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/RunLoop.h>
#include <pf/Set.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <pf/Timer.h>

// Where the two answers differ, the main window is hidden, and the application then does not count
// as active.
bool isReallyActive(const pf::Application& application)
{
    return application.isActive() && application.mainWindow() == application.mainWindowEvenIfHidden();
}

// ZICoalescedRequest

ZICoalescedRequest::ZICoalescedRequest(std::function<void()> work)
    : m_work(std::move(work))
{
}

ZICoalescedRequest::~ZICoalescedRequest()
{
    // The timer's callback holds a bare pointer to this request, so it must not outlive it.
    cancel();
}

void ZICoalescedRequest::ask(double delay)
{
    // Each ask moves the due time, so work waits for a pause. Asked with delay 0.1 at time 0 and
    // again at 0.05, the due time is 0.15; the timer fires at 0.1, finds 0.05 left, re-arms, and
    // the work runs once.
    m_due = pf::RunLoop::current().now() + delay;
    // An armed timer fires no later than the new due time, and re-arms itself then.
    if (!m_timer)
        arm(delay);
}

void ZICoalescedRequest::cancel()
{
    if (pf::Ref<pf::Timer> timer = std::move(m_timer))
        timer->invalidate();
}

void ZICoalescedRequest::arm(double delay)
{
    m_timer = pf::RunLoop::current().scheduledTimer(delay, false, [this](pf::Timer&) { fired(); });
}

void ZICoalescedRequest::fired()
{
    // Emptying m_timer first lets work that asks again arm a new timer, while the local reference
    // keeps the fired one alive until this returns.
    pf::Ref<pf::Timer> spent = std::move(m_timer);
    double left = m_due - pf::RunLoop::current().now();
    if (left > 0)
        arm(left);
    else
        m_work();
}

// ZIInspector

pf::Class& ZIInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZIInspector", &ZITextInputHandler::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZIInspector>()); });
        c.addMethod("update:", &ZIInspector::update);
        c.addMethod("updateNow:", &ZIInspector::updateNow);
        c.addMethod("canInspect", &ZIInspector::canInspect);
        c.addMethod("setSuperinspector:", &ZIInspector::setSuperinspector);
        c.addMethod("addTriControl:", &ZIInspector::addTriControl);
        return c;
    }();
    return defined;
}

ZIInspector::ZIInspector()
    // Work runs on a retained receiver: an inspection may drop the last outside reference.
    : m_inspection(std::make_unique<ZICoalescedRequest>([this] {
        pf::Ref<ZIInspector> keep(this);
        updateNow(this);
    }))
    , m_retry(std::make_unique<ZICoalescedRequest>([this] {
        // The retry goes through update, not updateNow, so the activity and the event queue are
        // checked afresh.
        pf::Ref<ZIInspector> keep(this);
        update(nullptr);
    }))
{
}

ZIInspector::~ZIInspector() = default;

void ZIInspector::setSuperinspector(pf::Object* inspector)
{
    // A null argument fails the cast too and is reported in the same way.
    auto* parent = dynamic_cast<ZIInspector*>(inspector);
    if (!parent) {
        pf::handleAssertionFailure(
            {"setSuperinspector:", "ZIInspector", 60, "A non-inspector was added to the inspector array"});
        return;
    }
    parent->addSubinspector(*this);
}

void ZIInspector::addSubinspector(ZIInspector& child)
{
    // The old parent's set may hold the last reference, so the child must be kept while it moves
    // between the two sets.
    pf::Ref<ZIInspector> keep(&child);
    if (!m_subinspectors)
        m_subinspectors = pf::MutableSet::make();
    if (ZIInspector* old = child.superinspector())
        old->removeSubinspector(child);
    m_subinspectors->addObject(keep);
    child.m_superinspector = this;
}

void ZIInspector::removeSubinspector(ZIInspector& child)
{
    pf::Ref<ZIInspector> keep(&child);
    if (m_subinspectors)
        m_subinspectors->removeObject(child);
    child.m_superinspector = nullptr;
}

std::vector<pf::Ref<ZIInspector>> ZIInspector::subinspectorEnumerator()
{
    // Callers get a list of their own with retained children, so the set may change while they
    // walk it.
    std::vector<pf::Ref<ZIInspector>> children;
    if (m_subinspectors) {
        for (const auto& child : *m_subinspectors)
            children.emplace_back(static_cast<ZIInspector*>(child.get()));
    }
    return children;
}

void ZIInspector::addTriControl(pf::Object* control)
{
    // This test is what lets beginInspection and endResetOfTriControls cast by reference without a
    // check.
    if (!control || !dynamic_cast<ZITriStateProtocol*>(control))
        return;
    if (!m_triControls)
        m_triControls = pf::MutableSet::make();
    m_triControls->addObject(pf::Ref<pf::Object>(control));
    // A cached list is not rebuilt, so a text control added late must be put into it. The call to
    // fields may build the list just now with the control already in it, hence the test for
    // duplicates.
    if (m_cacheTextControls && (dynamic_cast<pf::TextField*>(control) || dynamic_cast<pf::Text*>(control))) {
        pf::Ref<pf::MutableArray> list = fields();
        if (!list->containsObjectIdenticalTo(control))
            list->addObject(pf::Ref<pf::Object>(control));
    }
}

void ZIInspector::removeTriControl(pf::Object& control)
{
    if (m_triControls)
        m_triControls->removeObject(control);
}

std::vector<pf::Ref<pf::Object>> ZIInspector::triControlEnumerator() const
{
    if (!m_triControls)
        return {};
    return m_triControls->objects();
}

void ZIInspector::setCacheTextControls(bool flag)
{
    // Dropping the list here makes a later switch back to caching start from a fresh one.
    if (!flag)
        m_textControls = nullptr;
    m_cacheTextControls = flag;
}

pf::Ref<pf::MutableArray> ZIInspector::fields()
{
    if (!m_cacheTextControls)
        return ZITextInputHandler::fields();
    if (!m_textControls)
        m_textControls = ZITextInputHandler::fields();
    return m_textControls;
}

bool ZIInspector::isVisible()
{
    return true;
}

bool ZIInspector::canInspect()
{
    // An inspector without children can inspect by default; otherwise one willing child is enough.
    std::vector<pf::Ref<ZIInspector>> children = subinspectorEnumerator();
    if (children.empty())
        return true;
    for (const auto& child : children) {
        if (child->canInspect())
            return true;
    }
    return false;
}

void ZIInspector::update(pf::Object*)
{
    pf::Application& application = pf::Application::shared();
    // A request made while inactive is dropped, not kept for later.
    if (!inspectWhileInactive() && !isReallyActive(application))
        return;
    // Peeking at the queue would run the run loop; its count answers the same question.
    if (application.queuedEventCount() > 0)
        m_retry->ask(RetryDelay);
    else
        m_inspection->ask(InspectionDelay);
}

void ZIInspector::cancelUpdates()
{
    m_inspection->cancel();
    m_retry->cancel();
}

bool ZIInspector::updateNow(pf::Object* argument)
{
    // Nothing below a hidden inspector is updated either.
    if (!isVisible())
        return false;
    pf::Ref<ZIInspector> keep(this);
    beginInspection();
    try {
        inspect();
    } catch (...) {
        // A failed inspection must still close the reset, or the controls would go on taking
        // values as votes. endInspection is passed over because overrides add work to it that
        // belongs to a finished inspection.
        endResetOfTriControls();
        throw;
    }
    endInspection();
    // The children start after this inspector's own reset is closed, and their results do not
    // change the answer.
    for (const auto& child : subinspectorEnumerator())
        child->updateNow(argument);
    return true;
}

void ZIInspector::beginInspection()
{
    for (const auto& control : triControlEnumerator())
        dynamic_cast<ZITriStateProtocol&>(*control).beginReset();
}

void ZIInspector::endResetOfTriControls()
{
    for (const auto& control : triControlEnumerator())
        dynamic_cast<ZITriStateProtocol&>(*control).endReset();
}

void ZIInspector::endInspection()
{
    endResetOfTriControls();
}

void ZIInspector::endEditingFor(pf::Object* sender)
{
    for (const auto& child : subinspectorEnumerator())
        child->endEditingFor(sender);
    ZITextInputHandler::endEditingFor(sender);
}
