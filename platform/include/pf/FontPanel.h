#pragma once

#include <optional>
#include <pf/Window.h>

namespace pf {

class Button;
class Font;
class PopUpButton;
class TextField;

// The tags of the font panel's buttons: the one that applies the choice and the one that reverts it.
inline constexpr int FontPanelSetButtonTag = 130;
inline constexpr int FontPanelRevertButtonTag = 131;

// The font panel of the shared font manager, in which the user picks fonts. It shows the selection's
// font (none while the selection holds several) in a sample and in its family and typeface pop-ups
// and size field, keeps the user's choice of a font (family and face) and of a size, and applies the
// choice through the font manager. Its Set button is enabled while the panel is enabled and holds a
// choice. The controls call chooseFont and chooseSize, as tests and hosts may.
class FontPanel : public Panel {
public:
    // The font manager's panel.
    static FontPanel& shared();
    static Ref<FontPanel> make();

    PF_CLASS();

    // Shows the font of the selection and forgets the user's choice.
    virtual void setPanelFont(Font*, bool isMultiple);
    Font* panelFont() const { return m_font.get(); }
    bool isMultiple() const { return m_isMultiple; }
    // The font with the user's choice applied: the font chosen (at the size chosen), or the font at
    // the size chosen; the font itself without a choice.
    Ref<Font> panelConvertFont(Font&) const;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool);

    View* accessoryView() const { return m_accessory.get(); }
    // The view shows above the buttons; the panel grows to hold it.
    void setAccessoryView(View*);

    // The user's part.
    void chooseFont(Font&);
    void chooseSize(float);
    bool hasChoice() const { return m_chosenFont || m_chosenSize; }
    Font* chosenFont() const { return m_chosenFont.get(); }
    std::optional<float> chosenSize() const { return m_chosenSize; }

    // The buttons' actions: apply the choice through the font manager, and forget it ("_revert:").
    void set(Object* sender);
    virtual void revert(Object* sender);
    Button& setButton() const { return *m_setButton; }
    Button& revertButton() const { return *m_revertButton; }
    // The controls a person chooses with; the sample shows the font that Set would apply.
    PopUpButton& familyPopUp() const { return *m_family; }
    PopUpButton& facePopUp() const { return *m_face; }
    TextField& sizeField() const { return *m_size; }
    TextField& sample() const { return *m_sample; }

    ~FontPanel() override;

protected:
    FontPanel();
    void didInit() override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void updateButtons();
    void layOut();
    void makeChooser();
    // The controls' actions.
    void takeFamilyOrFace(Object* sender);
    void takeSize(Object* sender);
    // The controls and the sample show the font chosen, else the selection's.
    void showFont();
    void showSize(const std::string&);

    Ref<Font> m_font;
    bool m_isMultiple{false};
    bool m_enabled{true};
    Ref<Font> m_chosenFont;
    std::optional<float> m_chosenSize;
    Ref<View> m_accessory;
    Ref<Button> m_setButton;
    Ref<Button> m_revertButton;
    // The sample, the pop-ups and the size field with their labels, at the panel's top.
    Ref<View> m_chooser;
    Ref<PopUpButton> m_family;
    Ref<PopUpButton> m_face;
    Ref<TextField> m_size;
    Ref<TextField> m_sample;
};

} // namespace pf
