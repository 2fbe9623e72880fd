#pragma once

#include <ZeltBase/ZGNibOwner.h>
#include <ZeltPanels/ZIInspector.h>
#include <string_view>

namespace pf {
class Font;
class NotificationCenter;
class Panel;
} // namespace pf

// Documents post it after every change done, undone or redone and when they revert.
inline constexpr std::string_view ZIUpdateInspectorsNotification = "ZIUpdateInspectorsNotification";
// Posted when pending text edits in inspectors must be committed.
inline constexpr std::string_view ZIEndEditingInspectorsNotification = "ZIEndEditingInspectorsNotification";

// The root inspector of one panel, loaded from the interface file named after the owner's class
// when first needed. It follows the two notifications, keeps the panel's frame under the class
// name, draws a whole inspection in one flush of the panel, and reports an exception raised while
// inspecting to the application instead of passing it on.
class ZIPanelOwner : public ZIInspector, public ZGNibOwner {
public:
    PF_CLASS();

    static pf::NotificationCenter& notificationCenter();
    // Posts the update notification; its object is the sending class's name.
    static void updatePanels(const pf::Class& sender = classObject());
    static void endPanelEditing();

    // The panel, loading the interface file first.
    pf::Panel* panel();
    bool isPanelLoaded() const { return static_cast<bool>(m_panel); }
    // Whether the loaded panel took a frame saved under the class name, not its file's.
    bool tookSavedFrame() const { return m_tookSavedFrame; }

    void loadInterfaceFileFrom(pf::Bundle*) override;

    void showPanel(pf::Object* sender);
    void orderOut(pf::Object* sender);

    bool isVisible() override;
    bool updateNow(pf::Object* argument) override;

    // As the panel's delegate: closing commits pending edits first.
    bool windowShouldClose(pf::Window&) override;

protected:
    ZIPanelOwner() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    pf::Ref<pf::Object> m_panel;
    bool m_observing{false};
    bool m_tookSavedFrame{false};
};

// What the font inspector asks the target of "changeFont:" for: the font of its selection, and
// whether the selection holds several fonts. Null when it has no font to show.
class ZISelectionFont {
public:
    virtual ~ZISelectionFont() = default;
    virtual pf::Font* selFontIsMultiple(bool& isMultiple) = 0;
};

// Keeps the font panel in step with the selection, whether or not the panel is on screen.
class ZIFontInspector : public ZIInspector {
public:
    PF_CLASS();

    // Registers the shared instance for the two notifications; the host sends it once.
    static void engage();

    bool isVisible() override { return true; }
    void inspect() override;

protected:
    ZIFontInspector() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
};
