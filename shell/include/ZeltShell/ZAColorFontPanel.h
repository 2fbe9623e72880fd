#pragma once

#include <ZeltBase/ZGNibOwner.h>
#include <functional>
#include <pf/Color.h>
#include <pf/FontManager.h>
#include <pf/FontPanel.h>

class ZITriColorWell;

// What the target of "changeFont:" may answer for the colour of its selection: the colour, and
// whether the selection holds several. The target may also answer the named messages "selColor"
// (the colour) and "changeFontColor:" (to colour its selection with its sender's "color").
class ZASelectionColor {
public:
    virtual ~ZASelectionColor() = default;
    virtual pf::Ref<pf::Color> selColorIsMultiple(bool& isMultiple) = 0;
};

// What the target of "changeFont:" may do so that one Set of the panel, its colour and its font
// together, is one step of the target's undo: run `apply`, which sends it both, as one edit.
class ZAFontPanelTarget {
public:
    virtual ~ZAFontPanelTarget() = default;
    virtual void applyFontPanel(const std::function<void()>& apply) = 0;
};

// The font panel with a text colour: a colour well in an accessory view (from the interface file
// "ZAColorFontPanel") shows the colour of the selection, or its mixed marking; a colour the user
// picks reaches the selection when the panel is applied, before the font.
class ZAColorFontPanel : public pf::FontPanel, public ZGNibOwner {
public:
    PF_CLASS();

    std::string interfaceFileName() const override { return "ZAColorFontPanel"; }
    // Installs the accessory view.
    void awakeFromNib();

    // Also shows the colour of the selection of the target of "changeFont:", or pale grey when it
    // tells none. Loads the accessory first; without it the panel is a plain font panel for the call.
    void setPanelFont(pf::Font*, bool isMultiple) override;
    void setEnabled(bool) override;
    // Also puts the well back to the colour last taken from the selection.
    void revert(pf::Object* sender) override;

    // The well's colour, and whether it shows the mixed marking.
    pf::Color* fontColorIsMultiple(bool& isMultiple) const;
    bool colorChanged() const { return m_colorWasChanged; }
    // The well's action: a colour other than the selection's enables the Set button.
    void setFontColorFrom(pf::Object* well);
    // Shows the colour (black while multiple) without sending the well's action.
    void setFontColor(pf::Color&, bool isMultiple);

    // Outlets.
    void setFontColorWell(pf::Object*);
    ZITriColorWell* fontColorWell() const { return m_fontColorWell.get(); }
    void setAccessory(pf::Object*);
    pf::Color* savedColor() const { return m_savedColor.get(); }

protected:
    ZAColorFontPanel() = default;

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);
    friend class ZAColorFontManager;

    bool loadAccessory();

    pf::Ref<ZITriColorWell> m_fontColorWell;
    pf::Ref<pf::View> m_accessory;
    pf::Ref<pf::Color> m_savedColor;
    bool m_colorIsMultiple{false};
    bool m_colorWasChanged{false};
    // The colour is being applied: the selection telling its new state must not forget the choice
    // that is applied next.
    bool m_applying{false};
};

// The font manager of the colour font panel.
class ZAColorFontManager : public pf::FontManager {
public:
    // Makes this the shared font manager's class and the colour font panel its panel's; once, before
    // the shared font manager is first used.
    static void doSetUp();

    PF_CLASS();

    // Sends the target of "changeFont:" "changeFontColor:" when the user changed the colour, then
    // applies the font; as one edit of a target that makes one (ZAFontPanelTarget).
    void modifyFontViaPanel(pf::Object* sender) override;
    // The font panel's colour.
    pf::Ref<pf::Color> color();
};

// Adds "changeFontColor:" to the platform text: the selection takes the sender's "color".
void addTextFontColor();
