#pragma once

#include <ZeltBase/ZGNibOwner.h>
#include <pf/Button.h>
#include <pf/Object.h>
#include <pf/TextField.h>
#include <pf/Window.h>

class ZAFindProtocol;
class ZAReplaceAllProtocol;

// The host's find panel, from its interface file "HostFindPanel": the text to find, its
// replacement, "Ignore Case" and "Regular Expression", and the buttons "Replace All", "Previous" and
// "Next". It searches what the main window's responder chain offers (the canvas view, which
// searches its graphics' texts one after another and selects the match in its text): from the
// current position on, wrapping round at the end. The Edit menu's items are aimed at the shared
// instance, which enables them through "validateMenuItem:":
// - "orderFrontFindPanel:" shows the panel with the text to find selected;
// - "findNext:" and "findPrevious:" search forward and backward for the text in the panel, when
//   there is one and something to search;
// - "orderFrontReplacePanel:" shows the panel with the replacement selected; its "Replace All"
//   ("replaceAll:") replaces every occurrence in the canvas's texts.
// What was not found beeps and says "Not found" in the panel. No inspector: what is typed in it is
// taken when it is asked for, and only Return in the text to find sends its action.
class HostFindPanel : public pf::Object, public ZGNibOwner {
public:
    PF_CLASS();

    // The panel, loading the interface file first; it keeps its frame under the class's name.
    pf::Panel* panel();
    bool isPanelLoaded() const { return static_cast<bool>(m_panel); }

    void orderFrontFindPanel(pf::Object* sender);
    void orderFrontReplacePanel(pf::Object* sender);
    void findNext(pf::Object* sender);
    void findPrevious(pf::Object* sender);
    void replaceAll(pf::Object* sender);
    bool validateMenuItem(pf::MenuItem* item);

    // The panel's controls, once it is loaded.
    pf::TextField* findField() const { return m_findField.get(); }
    pf::TextField* replaceField() const { return m_replaceField.get(); }
    pf::Button* ignoreCaseSwitch() const { return m_ignoreCase.get(); }
    pf::Button* regexSwitch() const { return m_regex.get(); }
    pf::TextField* statusField() const { return m_status.get(); }

protected:
    HostFindPanel() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    // What the main window's responder chain offers to search, or null.
    static ZAFindProtocol* findTarget();
    static ZAReplaceAllProtocol* replaceTarget();
    // The text to find: the panel's, empty before the panel is first shown.
    std::string pattern() const;
    void find(bool forward);
    // Makes the panel key with the text to find, or the replacement, selected.
    void show(bool replacing, pf::Object* sender);
    void say(const std::string& status);

    pf::Ref<pf::Panel> m_panel;
    pf::Ref<pf::TextField> m_findField;
    pf::Ref<pf::TextField> m_replaceField;
    pf::Ref<pf::Button> m_ignoreCase;
    pf::Ref<pf::Button> m_regex;
    pf::Ref<pf::TextField> m_status;
};
