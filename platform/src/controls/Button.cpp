/*
 * Draws and sizes buttons, switches and radio buttons, and lets a key press stand in for a click.
 * The cell carries two masks, one for its look while highlighted and one for its look while on;
 * setButtonType fills them, and the sizing and drawing code reads them together with the current
 * state and highlight. The control forwards its accessors to whatever cell it has; those that need
 * a ButtonCell do nothing, or answer an empty value, when the cell is of another kind. Changes
 * made through the cell's setters reach the screen through updateControlView.
 */
#include "ControlSupport.h"

#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Event.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Text.h>
#include <pf/Window.h>

namespace pf {

namespace {

constexpr float ImageSide = 15;
constexpr float ImageTitleGap = 4;

// The platform's check-box and radio-button images, drawn once and registered under their names.
void registerStandardImages()
{
    static bool done = false;
    if (done)
        return;
    // Set before the drawing starts, so that a nested call made while the images are being drawn
    // returns at once.
    done = true;
    auto draw = [](std::string name, auto&& paint) {
        // A picture already registered under the name is kept, so one supplied earlier wins over
        // the one drawn here.
        if (Image::named(name))
            return;
        Ref<Image> image = Image::make({ImageSide, ImageSide});
        image->lockFocus();
        paint();
        image->unlockFocus();
        // The name comes last, so that a lookup by name finds only a finished picture.
        image->setName(std::move(name));
    };
    // The 13-unit square starts at 1 and ends at 14, which leaves one unit clear on every side of
    // the 15-unit image.
    auto box = [] { detail::drawBezel(makeRect(1, 1, 13, 13), false, true, 1); };
    auto check = [] {
        ps::setgray(0);
        ps::setlinewidth(2);
        ps::moveto(4, 8);
        ps::lineto(7, 4);
        ps::lineto(12, 12);
        ps::stroke();
    };
    auto circle = [] {
        ps::setgray(1);
        ps::arc(7.5f, 7.5f, 6, 0, 360);
        ps::fill();
        ps::setgray(1.0f / 3);
        ps::setlinewidth(1);
        // Filling uses up the current path, so the circle is laid down again for its outline. With
        // radius 6 and half the line width added, it reaches from 1 to 14.
        ps::arc(7.5f, 7.5f, 6, 0, 360);
        ps::stroke();
    };
    auto dot = [] {
        ps::setgray(0);
        ps::arc(7.5f, 7.5f, 3, 0, 360);
        ps::fill();
    };
    draw("NSSwitch", box);
    // Built on the same box as the plain picture, so that nothing but the mark changes when one
    // image is swapped for the other. The radio pair below works the same way.
    draw("NSHighlightedSwitch", [&] {
        box();
        check();
    });
    draw("NSRadioButton", circle);
    draw("NSHighlightedRadioButton", [&] {
        circle();
        dot();
    });
}

} // namespace

// ButtonCell

Class& ButtonCell::classObject()
{
    // The local static runs the definition once, on the first call, and later calls return the
    // same class. The named methods receive their argument as an Object, so each converts it to
    // the setter's own type first.
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "ButtonCell", &Cell::classObject(), [] { return Ref<Object>(pf::make<ButtonCell>()); });
        detail::addNamedMethod<ButtonCell>(c, "setTitle:", [](ButtonCell& cell, Object* value) {
            cell.setTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<ButtonCell>(c, "setAlternateTitle:", [](ButtonCell& cell, Object* value) {
            cell.setAlternateTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<ButtonCell>(c,
            "setImage:", [](ButtonCell& cell, Object* value) { cell.setImage(detail::imageValue(value)); });
        detail::addNamedMethod<ButtonCell>(c, "setAlternateImage:", [](ButtonCell& cell, Object* value) {
            cell.setAlternateImage(detail::imageValue(value));
        });
        detail::addNamedMethod<ButtonCell>(c, "setButtonType:", [](ButtonCell& cell, Object* value) {
            cell.setButtonType(static_cast<ButtonType>(interface::intValue(value)));
        });
        detail::addNamedMethod<ButtonCell>(c, "setImagePosition:", [](ButtonCell& cell, Object* value) {
            cell.setImagePosition(static_cast<ImagePosition>(interface::intValue(value)));
        });
        return c;
    }();
    return defined;
}

Ref<ButtonCell> ButtonCell::make(std::string title)
{
    Ref<ButtonCell> cell = pf::make<ButtonCell>();
    cell->initTextCell(std::move(title));
    return cell;
}

Ref<ButtonCell> ButtonCell::makeImageCell(Image* image)
{
    Ref<ButtonCell> cell = pf::make<ButtonCell>();
    cell->initImageCell(image);
    return cell;
}

ButtonCell::ButtonCell()
{
    // Has to happen before setButtonType can be called on the cell, because the Switch and Radio
    // types look these pictures up by name.
    registerStandardImages();
    setBordered(true);
    setAlignment(TextAlignment::Center);
}

// Members are listed by hand: one that is added to the class but not here would start at its
// default in every copied cell.
ButtonCell::ButtonCell(const ButtonCell& other)
    : Cell(other)
    , m_alternateTitle(other.m_alternateTitle)
    , m_alternateImage(other.m_alternateImage)
    , m_imagePosition(other.m_imagePosition)
    , m_showsStateBy(other.m_showsStateBy)
    , m_highlightsBy(other.m_highlightsBy)
    , m_keyEquivalent(other.m_keyEquivalent)
{
}

ButtonCell::~ButtonCell() = default;

Ref<Cell> ButtonCell::copy() const
{
    // Overridden so that copying through a Cell reference yields a ButtonCell with its masks and
    // alternates, not a bare Cell.
    return pf::make<ButtonCell>(*this);
}

void ButtonCell::initTextCell(std::string title)
{
    Cell::initTextCell(std::move(title));
}

void ButtonCell::initImageCell(Image* image)
{
    // An image button is also set up as a text cell, with an empty title, so its type is Text and
    // a title can be given later. Showing the picture alone comes from ImageOnly, which is set
    // after the image.
    Cell::initTextCell({});
    setImage(image);
    m_imagePosition = ImagePosition::ImageOnly;
}

void ButtonCell::setTitle(std::string title)
{
    // The title is the cell's string value, so setStringValue and the numeric setters built on it
    // change the title too.
    setStringValue(std::move(title));
}

void ButtonCell::setAlternateTitle(std::string title)
{
    m_alternateTitle = std::move(title);
    updateControlView();
}

void ButtonCell::setAlternateImage(Image* image)
{
    m_alternateImage = image;
    updateControlView();
}

void ButtonCell::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    updateControlView();
}

// Translates a type into the two masks. Every type replaces both, so nothing of an earlier type's
// masks survives, but only Switch and Radio also replace the images, image position, border and
// alignment; the other types leave those as they find them.
void ButtonCell::setButtonType(ButtonType type)
{
    using namespace cellmask;
    switch (type) {
    case ButtonType::MomentaryPush:
        m_highlightsBy = PushIn | ChangeGray;
        m_showsStateBy = None;
        break;
    case ButtonType::PushOnPushOff:
        m_highlightsBy = PushIn | ChangeGray;
        // While on, the button stays lit but not pushed in, since PushIn appears only in the
        // highlight mask.
        m_showsStateBy = ChangeBackground | ChangeGray;
        break;
    case ButtonType::Toggle:
        m_highlightsBy = PushIn | Contents;
        // Contents in both masks means that the alternate title and image show while the button is
        // pressed and also while it is on.
        m_showsStateBy = Contents;
        break;
    case ButtonType::Switch:
    case ButtonType::Radio: {
        bool isSwitch = type == ButtonType::Switch;
        m_highlightsBy = Contents;
        m_showsStateBy = Contents;
        // The plain picture stands for off and the alternate for on. Both masks hold Contents
        // alone, so a switch changes its picture and never its background.
        setImage(Image::named(isSwitch ? "NSSwitch" : "NSRadioButton").get());
        m_alternateImage = Image::named(isSwitch ? "NSHighlightedSwitch" : "NSHighlightedRadioButton");
        m_imagePosition = ImagePosition::ImageLeft;
        setBordered(false);
        setAlignment(TextAlignment::Left);
        break;
    }
    case ButtonType::MomentaryChange:
        m_highlightsBy = Contents;
        m_showsStateBy = None;
        break;
    case ButtonType::OnOff:
        m_highlightsBy = ChangeBackground;
        m_showsStateBy = ChangeBackground;
        break;
    case ButtonType::MomentaryLight:
        m_highlightsBy = ChangeBackground;
        m_showsStateBy = None;
        break;
    }
    updateControlView();
}

// The look follows the state the cell keeps, even where a subclass answers another state (a mixed
// one shown through swapped images).
bool ButtonCell::showsAlternate() const
{
    // The two conditions are joined by "or", so they do not cancel out: a switch that is on keeps
    // its mark while pressed, and one that is off shows the mark as soon as it is highlighted.
    return ((m_showsStateBy & cellmask::Contents) && Cell::state())
        || ((m_highlightsBy & cellmask::Contents) && isHighlighted());
}

// Adds up title and image according to the image position, then the border. A switch whose title
// is 60 wide in a font with line height 14 has a 15 by 15 image and no border, so it measures 15 +
// 4 + 60 = 79 wide and 15 high.
Size ButtonCell::cellSize() const
{
    float inset = isBezeled() || isBordered() ? 4 : 0;
    Size imageSize = image() ? image()->size() : Size{};
    // The alternate title counts only while it is showing and not empty, so the size can change
    // with state or highlight.
    std::string text = showsAlternate() && !m_alternateTitle.empty() ? m_alternateTitle : title();
    Size titleSize{text.empty() ? 0 : font()->widthOfString(text), font()->lineHeight()};
    Size contents;
    // Without an image the position is ignored and the title alone decides the size.
    switch (image() ? m_imagePosition : ImagePosition::NoImage) {
    case ImagePosition::NoImage:
        contents = titleSize;
        break;
    case ImagePosition::ImageOnly:
    case ImagePosition::ImageOverlaps:
        contents = {std::max(imageSize.width, titleSize.width), std::max(imageSize.height, titleSize.height)};
        break;
    case ImagePosition::ImageLeft:
    case ImagePosition::ImageRight:
        // The gap is dropped along with an empty title, so that a lone picture is not padded on
        // one side.
        contents = {imageSize.width + (text.empty() ? 0 : ImageTitleGap + titleSize.width),
            std::max(imageSize.height, titleSize.height)};
        break;
    case ImagePosition::ImageBelow:
    case ImagePosition::ImageAbove:
        contents = {std::max(imageSize.width, titleSize.width), imageSize.height + titleSize.height};
        break;
    }
    // The inset applies to both sides: a bordered title of 40 by 14 gives 48 by 22.
    return {contents.width + 2 * inset, contents.height + 2 * inset};
}

void ButtonCell::drawWithFrame(const Rect& frame, View& view)
{
    using namespace cellmask;
    // Either mask can light the button: the highlight mask while it is pressed, the state mask
    // while it is on. Lit means a white face instead of a two-thirds gray one, and for a button
    // with neither border nor bezel a white rectangle behind the contents.
    bool lit = ((m_highlightsBy & (ChangeGray | ChangeBackground)) && isHighlighted())
        || ((m_showsStateBy & (ChangeGray | ChangeBackground)) && Cell::state());
    bool pressed = (m_highlightsBy & PushIn) && isHighlighted();
    if (isBordered() || isBezeled())
        detail::drawBezel(frame, view.isFlipped(), pressed, lit ? 1 : 2.0f / 3);
    else if (lit) {
        ps::setgray(1);
        ps::rectfill(frame);
    }
    drawInterior(frame, view);
}

void ButtonCell::drawInterior(const Rect& frame, View& view)
{
    // The border takes 4 units at each side but only 2 at top and bottom. A frame of 100 by 24
    // leaves 92 by 20 for the contents.
    Rect inside = isBordered() || isBezeled() ? insetRect(frame, 4, 2) : frame;
    bool alternate = showsAlternate();
    // Image and title fall back separately: a cell with only an alternate image keeps its ordinary
    // title while the alternate look is on.
    Image* shown = alternate && m_alternateImage ? m_alternateImage.get() : image();
    std::string text = alternate && !m_alternateTitle.empty() ? m_alternateTitle : title();
    Color& color = textColorForState();
    bool flipped = view.isFlipped();
    // With nothing to show, the position is treated as NoImage and the title gets the whole
    // interior instead of leaving room for a picture.
    ImagePosition position = shown ? m_imagePosition : ImagePosition::NoImage;
    if (position == ImagePosition::NoImage || !shown) {
        drawText(text, inside, flipped, color);
        return;
    }
    Size size = shown->size();
    Rect imageRect = inside;
    Rect titleRect = inside;
    switch (position) {
    case ImagePosition::ImageLeft:
        // Image and title share the width, less the gap. With 100 units and a 15-wide image, the
        // title starts 19 units in and is 81 wide.
        imageRect.size.width = size.width;
        titleRect = makeRect(inside.minX() + size.width + ImageTitleGap, inside.minY(),
            inside.width() - size.width - ImageTitleGap, inside.height());
        break;
    case ImagePosition::ImageRight:
        imageRect = makeRect(inside.maxX() - size.width, inside.minY(), size.width, inside.height());
        titleRect.size.width = inside.width() - size.width - ImageTitleGap;
        break;
    case ImagePosition::ImageBelow:
    case ImagePosition::ImageAbove: {
        // The title takes one line's height and the image gets the rest: 40 units and a line of 14
        // leave 26 for the image.
        float titleHeight = font()->lineHeight();
        bool imageOnTop = position == ImagePosition::ImageAbove;
        // The top of the rectangle is its minimum y in a flipped view.
        bool imageAtMinY = imageOnTop == flipped;
        // ImageAbove in an unflipped view puts the title at the minimum y and the image above it,
        // starting at titleHeight. In a flipped view the two places are exchanged, which looks the
        // same on screen.
        imageRect = makeRect(inside.minX(), imageAtMinY ? inside.minY() : inside.minY() + titleHeight,
            inside.width(), inside.height() - titleHeight);
        titleRect = makeRect(inside.minX(), imageAtMinY ? inside.maxY() - titleHeight : inside.minY(),
            inside.width(), titleHeight);
        break;
    }
    case ImagePosition::ImageOnly:
        // Clearing the text is enough, since drawText returns at once for an empty string.
        // ImageOverlaps takes the default branch and keeps both in the full interior, the title
        // drawn over the image.
        text.clear();
        break;
    default:
        break;
    }
    detail::drawImageCentred(*shown, imageRect, flipped);
    drawText(text, titleRect, flipped, color);
}

// Button

Class& Button::classObject()
{
    static Class& defined = []() -> Class& {
        Class& c = Class::define(
            "Button", &Control::classObject(), [] { return Ref<Object>(pf::make<Button>()); });
        // Records which cell class buttons use; a subclass wanting another cell would set its own
        // in the same way.
        Control::setCellClass(c, ButtonCell::classObject());
        detail::addNamedMethod<Button>(c, "setTitle:", [](Button& button, Object* value) {
            button.setTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<Button>(c, "setAlternateTitle:", [](Button& button, Object* value) {
            button.setAlternateTitle(interface::stringValue(value));
        });
        detail::addNamedMethod<Button>(c,
            "setImage:", [](Button& button, Object* value) { button.setImage(detail::imageValue(value)); });
        detail::addNamedMethod<Button>(c, "setAlternateImage:", [](Button& button, Object* value) {
            button.setAlternateImage(detail::imageValue(value));
        });
        detail::addNamedMethod<Button>(c,
            "setState:", [](Button& button, Object* value) { button.setState(interface::intValue(value)); });
        detail::addNamedMethod<Button>(c, "setButtonType:", [](Button& button, Object* value) {
            button.setButtonType(static_cast<ButtonType>(interface::intValue(value)));
        });
        detail::addNamedMethod<Button>(c, "setBordered:", [](Button& button, Object* value) {
            button.setBordered(interface::boolValue(value));
        });
        detail::addNamedMethod<Button>(c, "setKeyEquivalent:", [](Button& button, Object* value) {
            button.setKeyEquivalent(interface::stringValue(value));
        });
        return c;
    }();
    return defined;
}

Ref<Button> Button::make(const Rect& frame)
{
    // Makes sure the class is defined, and with it the cell class recorded, before the button is
    // built.
    classObject();
    return pf::make<Button>(frame);
}

Button::Button(const Rect& frame)
    : Control(frame)
{
}

ButtonCell* Button::buttonCell() const
{
    // Null both when there is no cell and when the cell is of another kind, so every caller has to
    // test the result.
    return dynamic_cast<ButtonCell*>(cell());
}

namespace {
// The getters that return a reference need a string that outlives the call, which a temporary
// would not.
const std::string& noText()
{
    static const std::string empty;
    return empty;
}
} // namespace

std::string Button::title() const
{
    return cell() ? cell()->stringValue() : std::string();
}

void Button::setTitle(std::string title)
{
    // A plain Cell can still carry a title as its string value; the alternate title has no such
    // fallback.
    if (ButtonCell* cell = buttonCell())
        cell->setTitle(std::move(title));
    else if (Cell* plain = this->cell())
        plain->setStringValue(std::move(title));
}

const std::string& Button::alternateTitle() const
{
    ButtonCell* cell = buttonCell();
    return cell ? cell->alternateTitle() : noText();
}

void Button::setAlternateTitle(std::string title)
{
    if (ButtonCell* cell = buttonCell())
        cell->setAlternateTitle(std::move(title));
}

Image* Button::image() const
{
    return cell() ? cell()->image() : nullptr;
}

void Button::setImage(Image* image)
{
    if (Cell* cell = this->cell())
        cell->setImage(image);
    // A position of NoImage would keep the new image hidden, so one is chosen: ImageOnly for an
    // empty title, ImageLeft otherwise. A position already set is kept, and a null image changes
    // no position.
    if (ButtonCell* cell = buttonCell(); cell && image && cell->imagePosition() == ImagePosition::NoImage)
        cell->setImagePosition(title().empty() ? ImagePosition::ImageOnly : ImagePosition::ImageLeft);
}

Image* Button::alternateImage() const
{
    ButtonCell* cell = buttonCell();
    return cell ? cell->alternateImage() : nullptr;
}

void Button::setAlternateImage(Image* image)
{
    if (ButtonCell* cell = buttonCell())
        cell->setAlternateImage(image);
}

ImagePosition Button::imagePosition() const
{
    ButtonCell* cell = buttonCell();
    return cell ? cell->imagePosition() : ImagePosition::NoImage;
}

void Button::setImagePosition(ImagePosition position)
{
    if (ButtonCell* cell = buttonCell())
        cell->setImagePosition(position);
}

void Button::setButtonType(ButtonType type)
{
    if (ButtonCell* cell = buttonCell())
        cell->setButtonType(type);
}

bool Button::isBordered() const
{
    return cell() && cell()->isBordered();
}

void Button::setBordered(bool flag)
{
    if (Cell* cell = this->cell()) {
        cell->setBordered(flag);
        setNeedsDisplay(true);
    }
}

int Button::state() const
{
    return cell() ? cell()->state() : OffState;
}

void Button::setState(int state)
{
    if (Cell* cell = this->cell())
        cell->setState(state);
}

const std::string& Button::keyEquivalent() const
{
    ButtonCell* cell = buttonCell();
    return cell ? cell->keyEquivalent() : noText();
}

void Button::setKeyEquivalent(std::string key)
{
    if (ButtonCell* cell = buttonCell())
        cell->setKeyEquivalent(std::move(key));
}

void Button::highlight(bool flag)
{
    // The cell fills the whole control, so the bounds serve as its frame.
    if (Cell* cell = this->cell())
        cell->highlight(flag, bounds(), *this);
}

// True means that the key has been used up. With Command held, the typed characters must equal the
// key exactly: for the key "s", Command-s clicks and a plain s is passed over. Without Command,
// only a button whose key is Return or Enter can respond.
bool Button::performKeyEquivalent(Event& event)
{
    const std::string& key = keyEquivalent();
    if (key.empty() || !isEnabled())
        return false;
    if (event.modifierFlags() & modifier::Command) {
        if (event.charactersIgnoringModifiers() != key)
            return false;
        performClick(this);
        return true;
    }
    if ((key != "\r" && key != "\x03") || !pressesDefaultButton(event))
        return false;
    // The window is null for a button outside one; the editor is then null as well, so the test
    // further down never reaches through the null window.
    Window* window = this->window();
    auto* editor = window ? dynamic_cast<Text*>(window->firstResponder()) : nullptr;
    // A text of several lines takes Return as a new line; Enter still presses the button.
    if (editor && !editor->isFieldEditor() && editor->isEditable() && event.firstCharacter() == key::Return)
        return false;
    // A field still being typed in ends its editing first, so that the value typed counts; one that
    // refuses its entry keeps the editing, and the button stays unpressed.
    if (!editor || !editor->isFieldEditor() || window->makeFirstResponder(window))
        performClick(this);
    // Returned even when the field kept its editing, so that the key is not offered elsewhere
    // after the refusal.
    return true;
}

bool Button::pressesDefaultButton(const Event& event)
{
    // Return and Enter count alike, whichever of them is the button's own key. Shift does not get
    // in the way, but Command, Control and Alternate do.
    char32_t c = event.firstCharacter();
    return event.type() == EventType::KeyDown && (c == key::Return || c == key::Enter)
        && !(event.modifierFlags() & (modifier::Command | modifier::Control | modifier::Alternate));
}

} // namespace pf
