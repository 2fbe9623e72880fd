/*
 * Ties an inspector tree to a panel that is loaded when first asked for, and keeps the shared font
 * manager in step with the selection. Loading sets up the panel and, if updates are wanted,
 * observes two notifications: one asks for a delayed update, the other ends editing at once.
 * updatePanels and endPanelEditing post them to every observer. The delayed update arrives in
 * updateNow, which holds back window flushing and reports exceptions instead of passing them on.
 */
#include <ZeltBase/ZGInstance.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <pf/Application.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/ExceptionReport.h>
#include <pf/FontManager.h>
#include <pf/NotificationCenter.h>
#include <pf/String.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace {

void observeInspectorNotifications(ZIInspector& inspector)
{
    pf::NotificationCenter& center = ZIPanelOwner::notificationCenter();
    // The update goes through the coalescing request, so many posts in a row lead to one
    // inspection; the notification's object is not used.
    center.addObserver(
        inspector, [&inspector](pf::Notification&) { inspector.update(nullptr); },
        ZIUpdateInspectorsNotification);
    center.addObserver(
        inspector,
        [&inspector](pf::Notification& notification) { inspector.endEditingFor(notification.object()); },
        ZIEndEditingInspectorsNotification);
}

// Sends the actions of the fields of the tree whose values are typed and not yet entered, each with
// the text its field holds, and leaves the fields being edited. Nothing else ends: an active colour
// well stays active, as it would not after endEditingFor.
void takeTypedValues(ZIInspector& inspector)
{
    for (const pf::Ref<ZIInspector>& child : inspector.subinspectorEnumerator())
        takeTypedValues(*child);
    inspector.takeChangingControlFromNotification(nullptr);
}

// Resumes the flushing of a window on every way out of a scope.
class FlushSuspension {
public:
    explicit FlushSuspension(pf::Window* window)
        : m_window(window)
    {
        // A panel not loaded yet gives a null window, and the suspension then does nothing.
        if (m_window)
            m_window->disableFlushWindow();
    }
    ~FlushSuspension()
    {
        if (m_window) {
            m_window->enableFlushWindow();
            m_window->flushWindowIfNeeded();
        }
    }
    // A copy would enable flushing a second time for a single disable.
    FlushSuspension(const FlushSuspension&) = delete;
    FlushSuspension& operator=(const FlushSuspension&) = delete;

private:
    // The reference keeps the window alive until its flushing is enabled again, even if the
    // inspection lets go of the panel.
    pf::Ref<pf::Window> m_window;
};

} // namespace

// ZIPanelOwner

pf::Class& ZIPanelOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZIPanelOwner", &ZIInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZIPanelOwner>()); });
        // Loading the interface file fills m_panel through this outlet, and panel and
        // loadInterfaceFileFrom read it from there.
        c.addOutlet("panel", &ZIPanelOwner::m_panel);
        c.addMethod("showPanel:", &ZIPanelOwner::showPanel);
        c.addMethod("orderOut:", &ZIPanelOwner::orderOut);
        // Asked by a save of the document the panel acts on, the panel being key.
        c.addMethod("saveEditingChanges", [](pf::Object& owner, pf::Object*, pf::Object*) {
            takeTypedValues(dynamic_cast<ZIInspector&>(owner));
            return pf::Ref<pf::Object>();
        });
        return c;
    }();
    return defined;
}

pf::NotificationCenter& ZIPanelOwner::notificationCenter()
{
    return pf::NotificationCenter::defaultCenter();
}

void ZIPanelOwner::updatePanels(const pf::Class& sender)
{
    notificationCenter().postNotificationName(
        ZIUpdateInspectorsNotification, pf::String::make(sender.name()).get());
}

void ZIPanelOwner::endPanelEditing()
{
    notificationCenter().postNotificationName(ZIEndEditingInspectorsNotification);
}

pf::Panel* ZIPanelOwner::panel()
{
    // If loading leaves the outlet empty, the result is null and the next call tries again.
    if (!m_panel)
        loadInterfaceFile();
    return dynamic_cast<pf::Panel*>(m_panel.get());
}

void ZIPanelOwner::loadInterfaceFileFrom(pf::Bundle* bundle)
{
    ZGNibOwner::loadInterfaceFileFrom(bundle);
    auto* loaded = dynamic_cast<pf::Panel*>(m_panel.get());
    if (!loaded) {
        pf::handleAssertionFailure({"loadInterfaceFileFrom:", "ZIPanelOwner", 54, {}});
        return;
    }
    // Loading again must not add the observers twice, since each update would then be asked for
    // twice.
    if (wantsUpdates() && !m_observing) {
        m_observing = true;
        observeInspectorNotifications(*this);
    }
    loaded->setBecomesKeyOnlyIfNeeded(true);
    loaded->setDelegate(this);
    // The panel's delegate messages stand in for its key notifications.
    setWatchingWindow(loaded);
    loaded->setExcludedFromWindowsMenu(true);
    loaded->useOptimizedDrawing(true);
    // The saved frame is applied before autosaving under the same name begins. The name is the
    // class name, so panels of one class share one saved frame.
    m_tookSavedFrame = loaded->setFrameUsingName(className());
    loaded->setFrameAutosaveName(className());
}

void ZIPanelOwner::showPanel(pf::Object*)
{
    if (pf::Panel* shown = panel())
        shown->orderFront(this);
    // The update runs later from a timer, when the panel has already been ordered front and can
    // pass isVisible.
    update(nullptr);
}

void ZIPanelOwner::orderOut(pf::Object* sender)
{
    // Reads the outlet directly, because going through panel would load an interface file just to
    // hide its window.
    if (auto* loaded = dynamic_cast<pf::Window*>(m_panel.get()))
        loaded->orderOut(sender);
}

bool ZIPanelOwner::isVisible()
{
    // An unloaded panel is simply not visible; asking does not load it. A panel that hides on
    // deactivation counts while the application is active, any other also while it is inactive,
    // unless the application is hidden.
    auto* loaded = dynamic_cast<pf::Window*>(m_panel.get());
    if (!loaded || !loaded->isVisible())
        return false;
    const pf::Application& application = pf::Application::shared();
    return !application.isHidden() && (!loaded->hidesOnDeactivate() || application.isActive());
}

bool ZIPanelOwner::updateNow(pf::Object* argument)
{
    pf::Ref<ZIPanelOwner> keep(this);
    // Flushing resumes when this goes out of scope, after a normal return as well as after a
    // reported exception, so the panel shows the whole inspection in one step. Being declared
    // after keep, it is destroyed while the owner is still alive.
    FlushSuspension suspension(dynamic_cast<pf::Window*>(m_panel.get()));
    // Asking makes view owners load their views.
    for (const auto& child : subinspectorEnumerator())
        child->canInspect();
    try {
        // The inspection covers the whole tree, so an exception from a child also ends here: the
        // children after it are not updated, and the answer is false.
        return ZIInspector::updateNow(argument);
    } catch (...) {
        pf::reportCurrentException();
    }
    return false;
}

bool ZIPanelOwner::windowShouldClose(pf::Window&)
{
    // Typed values are dealt with before the panel goes away; the close itself is not refused.
    endEditingFor(this);
    return true;
}

// ZIFontInspector

pf::Class& ZIFontInspector::classObject()
{
    static pf::Class& defined = pf::Class::define("ZIFontInspector", &ZIInspector::classObject(),
        [] { return pf::Ref<pf::Object>(pf::make<ZIFontInspector>()); });
    return defined;
}

void ZIFontInspector::engage()
{
    auto& shared = instance<ZIFontInspector>();
    pf::NotificationCenter& center = ZIPanelOwner::notificationCenter();
    // Removing both observers first makes a repeated call leave one registration of each instead
    // of adding another.
    center.removeObserver(shared, ZIUpdateInspectorsNotification);
    center.removeObserver(shared, ZIEndEditingInspectorsNotification);
    observeInspectorNotifications(shared);
}

void ZIFontInspector::inspect()
{
    pf::FontManager& manager = pf::FontManager::shared();
    // The font comes from whichever object would receive changeFont: now, so the panel shows the
    // font that a change would act on.
    pf::Object* target = pf::Application::shared().targetForAction("changeFont:");
    if (auto* source = dynamic_cast<ZISelectionFont*>(target)) {
        auto* view = dynamic_cast<pf::View*>(target);
        // A target that is not a view, or has no window, counts as not editing text.
        bool editingText
            = view && view->window() && dynamic_cast<pf::Text*>(view->window()->firstResponder());
        // A text being edited keeps the font panel in step itself.
        if (!editingText) {
            bool isMultiple = false;
            // A null font leaves the manager's selected font as it was.
            if (pf::Font* font = source->selFontIsMultiple(isMultiple))
                manager.setSelectedFont(font, isMultiple);
        }
    }
    if (!manager.isEnabled())
        manager.setEnabled(true);
    ZIInspector::inspect();
}
