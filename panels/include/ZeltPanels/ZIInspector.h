#pragma once

#include <ZeltPanels/ZITextInputHandler.h>
#include <functional>
#include <memory>
#include <pf/Ref.h>
#include <vector>

namespace pf {
class Application;
class MutableSet;
class Timer;
} // namespace pf

// Whether the application is active and its main window is the one it keeps while hidden: the
// application is really in front.
bool isReallyActive(const pf::Application&);

// A request that runs its work a fixed delay after the latest time it was asked, in the run loop's
// default mode. Asking again only moves the due time on; the one timer it holds re-arms itself when
// it fires early, so each request costs constant time however long a burst lasts.
class ZICoalescedRequest {
public:
    explicit ZICoalescedRequest(std::function<void()> work);
    ~ZICoalescedRequest();
    ZICoalescedRequest(const ZICoalescedRequest&) = delete;
    ZICoalescedRequest& operator=(const ZICoalescedRequest&) = delete;

    void ask(double delay);
    void cancel();
    bool isPending() const { return static_cast<bool>(m_timer); }

private:
    void arm(double delay);
    void fired();

    std::function<void()> m_work;
    pf::Ref<pf::Timer> m_timer;
    double m_due{0};
};

// The node every inspector derives from. Inspectors form a tree: an inspection (beginInspection,
// inspect, endInspection) runs in a parent before its children, and the end of text editing travels
// down. Around each inspection the inspector resets its tri-state controls, so that each shows the
// common value of the inspected objects, a mixed state or nothing. Update requests are coalesced:
// a burst of them runs one inspection 0.05 s after the last, retried every 0.1 s while events wait.
class ZIInspector : public ZITextInputHandler {
public:
    static constexpr double InspectionDelay = 0.05;
    static constexpr double RetryDelay = 0.1;

    PF_CLASS();

    // The tree. setSuperinspector asserts that the parent is an inspector (null is not one).
    ZIInspector* superinspector() const { return m_superinspector.get(); }
    void setSuperinspector(pf::Object* inspector);
    // Moves the child here from any other parent.
    void addSubinspector(ZIInspector&);
    void removeSubinspector(ZIInspector&);
    // The children, in the order they were added.
    virtual std::vector<pf::Ref<ZIInspector>> subinspectorEnumerator();

    // The tri-state controls reset around each inspection; a text control also joins the cached
    // field list. Null and objects that are not tri-state controls are ignored.
    void addTriControl(pf::Object* control);
    void removeTriControl(pf::Object& control);
    std::vector<pf::Ref<pf::Object>> triControlEnumerator() const;

    void setCacheTextControls(bool);
    bool cacheTextControls() const { return m_cacheTextControls; }
    pf::Ref<pf::MutableArray> fields() override;

    virtual bool isVisible();
    virtual bool inspectWhileInactive() const { return false; }
    // Whether there is something to show: with children, whether any child can.
    virtual bool canInspect();
    // Whether the inspector follows the update and end-of-editing notifications.
    virtual bool wantsUpdates() const { return true; }

    // Asks for a coalesced inspection; the argument is ignored.
    void update(pf::Object* = nullptr);
    void cancelUpdates();
    // Inspects now, then the children; false for an invisible inspector, whose children are skipped.
    // An exception from inspect still ends the reset of every control before it passes on.
    virtual bool updateNow(pf::Object* argument);
    virtual void beginInspection();
    virtual void inspect() { }
    virtual void endInspection();

    // Commits pending text edits, the children's first.
    void endEditingFor(pf::Object* sender) override;

    ~ZIInspector() override;

protected:
    ZIInspector();

    // The ends of the resets of the controls, also after an inspection failed.
    void endResetOfTriControls();

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Weak<ZIInspector> m_superinspector;
    pf::Ref<pf::MutableSet> m_subinspectors;
    pf::Ref<pf::MutableSet> m_triControls;
    pf::Ref<pf::MutableArray> m_textControls;
    bool m_cacheTextControls{false};
    std::unique_ptr<ZICoalescedRequest> m_inspection;
    std::unique_ptr<ZICoalescedRequest> m_retry;
};
