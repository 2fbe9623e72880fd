#pragma once

#include <pf/Control.h>

namespace pf {

// How a button behaves and shows its state, numbered as the platform numbers button types.
enum class ButtonType {
    MomentaryPush = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3,
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryLight = 7,
};

// Where a button's image goes with respect to its title.
enum class ImagePosition {
    NoImage = 0,
    ImageOnly = 1,
    ImageLeft = 2,
    ImageRight = 3,
    ImageBelow = 4,
    ImageAbove = 5,
    ImageOverlaps = 6
};

// The masks that say how a button cell shows its state and its highlight.
namespace cellmask {
inline constexpr unsigned None = 0;
// The alternate title and image.
inline constexpr unsigned Contents = 1;
inline constexpr unsigned PushIn = 2;
inline constexpr unsigned ChangeGray = 4;
inline constexpr unsigned ChangeBackground = 8;
} // namespace cellmask

// The cell of buttons: a title and an image, with alternates shown for the on state or while
// highlighted as the masks say. The platform's check-box and radio images are the images named
// "NSSwitch", "NSHighlightedSwitch", "NSRadioButton" and "NSHighlightedRadioButton".
class ButtonCell : public Cell {
public:
    static Ref<ButtonCell> make(std::string title = "Button");
    static Ref<ButtonCell> makeImageCell(Image*);

    PF_CLASS();

    Ref<Cell> copy() const override;
    void initTextCell(std::string title) override;
    void initImageCell(Image*) override;

    // The title is the cell's string value.
    std::string title() const { return stringValue(); }
    virtual void setTitle(std::string);
    const std::string& alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(std::string);
    Image* alternateImage() const { return m_alternateImage.get(); }
    virtual void setAlternateImage(Image*);
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition);
    unsigned showsStateBy() const { return m_showsStateBy; }
    void setShowsStateBy(unsigned mask) { m_showsStateBy = mask; }
    unsigned highlightsBy() const { return m_highlightsBy; }
    void setHighlightsBy(unsigned mask) { m_highlightsBy = mask; }
    // Sets the masks, and for switches and radio buttons the images, of the type.
    void setButtonType(ButtonType);
    // The character that presses the button with the Command key.
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }

    // Whether the alternate contents show now: for the on state, or while highlighted.
    bool showsAlternate() const;

    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    Size cellSize() const override;
    void drawWithFrame(const Rect&, View&) override;
    void drawInterior(const Rect&, View&) override;

    ~ButtonCell() override;

protected:
    ButtonCell();
    ButtonCell(const ButtonCell&);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    std::string m_alternateTitle;
    Ref<Image> m_alternateImage;
    ImagePosition m_imagePosition{ImagePosition::NoImage};
    unsigned m_showsStateBy{cellmask::None};
    unsigned m_highlightsBy{cellmask::PushIn | cellmask::ChangeGray};
    std::string m_keyEquivalent;
};

// A control with one button cell; a click takes the cell to its next state and sends the action.
class Button : public Control {
public:
    static Ref<Button> make(const Rect& frame);

    PF_CLASS();

    ButtonCell* buttonCell() const;

    std::string title() const;
    virtual void setTitle(std::string);
    const std::string& alternateTitle() const;
    void setAlternateTitle(std::string);
    Image* image() const;
    virtual void setImage(Image*);
    Image* alternateImage() const;
    virtual void setAlternateImage(Image*);
    ImagePosition imagePosition() const;
    void setImagePosition(ImagePosition);
    void setButtonType(ButtonType);
    bool isBordered() const;
    void setBordered(bool);
    int state() const;
    virtual void setState(int);
    const std::string& keyEquivalent() const;
    void setKeyEquivalent(std::string);
    // Highlights or unhighlights the button at once.
    void highlight(bool);

    // Presses the button when the event carries its key equivalent with the Command key. A button
    // whose key equivalent is Return or Enter, a dialog's default button, also answers Return and
    // Enter typed without Command, Control or Alternate, once a field being typed in has ended its
    // editing; Return typed into a text of several lines is the text's new line.
    bool performKeyEquivalent(Event&) override;
    // Whether the key is Return or Enter typed as a default button takes it.
    static bool pressesDefaultButton(const Event&);

protected:
    Button() = default;
    explicit Button(const Rect& frame);
    std::string defaultCellTitle() const override { return "Button"; }

private:
    template <class T, class... A> friend Ref<T> make(A&&...);
};

} // namespace pf
