#pragma once

#include <optional>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <pf/TextRuns.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>

namespace pf {

class Event;
class Image;
class Text;
class View;

// What a cell shows: nothing, its text or its image.
enum class CellType { Null = 0, Text = 1, Image = 2 };

// What an editable cell accepts, numbered as the platform numbers its entry types.
enum class EntryType {
    Any = 0,
    Int = 1,
    PositiveInt = 2,
    Float = 3,
    PositiveFloat = 4,
    Double = 6,
    PositiveDouble = 7
};

// The states of two-state cells.
inline constexpr int OffState = 0;
inline constexpr int OnState = 1;

// The part of a control that holds a value and draws it: a control has one cell, a matrix many.
// The value is kept as text; the number getters read it with the platform's parsers, so text that is
// not a number reads as 0. A cell also carries the target, action and tag of what it stands for.
//
// Copies are how matrices make cells from a prototype: every subclass that adds state overrides
// copy() (its copy constructor does the work).
class Cell : public Object {
public:
    static Ref<Cell> make();
    static Ref<Cell> makeTextCell(std::string text);
    static Ref<Cell> makeImageCell(Image*);

    PF_CLASS();

    // A new cell of the same class with the same values.
    virtual Ref<Cell> copy() const;
    // The second phase of making a text or an image cell; subclasses extend them to set their look.
    virtual void initTextCell(std::string text);
    virtual void initImageCell(Image*);

    CellType type() const { return m_type; }
    void setType(CellType type) { m_type = type; }

    // Values. The setters format numbers as "%d" and "%g".
    virtual std::string stringValue() const { return m_text; }
    virtual void setStringValue(std::string);
    virtual int intValue() const;
    virtual void setIntValue(int);
    virtual float floatValue() const;
    virtual void setFloatValue(float);
    virtual double doubleValue() const;
    virtual void setDoubleValue(double);

    // The font of the text: the user font at its standard size until set.
    Font* font() const;
    virtual void setFont(Font*);
    Image* image() const { return m_image.get(); }
    virtual void setImage(Image*);
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }
    bool wraps() const { return m_wraps; }
    void setWraps(bool flag) { m_wraps = flag; }

    bool isEditable() const { return m_editable; }
    // An editable cell is selectable too.
    void setEditable(bool);
    bool isSelectable() const { return m_selectable || m_editable; }
    void setSelectable(bool flag) { m_selectable = flag; }
    bool isBordered() const { return m_bordered; }
    virtual void setBordered(bool flag) { m_bordered = flag; }
    bool isBezeled() const { return m_bezeled; }
    virtual void setBezeled(bool flag) { m_bezeled = flag; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool);
    bool isHighlighted() const { return m_highlighted; }
    // Shows the cell highlighted or not, drawing it in the view when the view can draw.
    virtual void highlight(bool flag, const Rect& cellFrame, View&);
    void setHighlighted(bool flag) { m_highlighted = flag; }
    virtual int state() const { return m_state; }
    // Any value but 0 is on.
    virtual void setState(int);
    // The state a click leaves: on becomes off and off on.
    virtual void setNextState();

    // A continuous cell sends its action while the mouse is tracked, not only at the end.
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool flag) { m_continuous = flag; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Object* target() const { return m_target.get(); }
    void setTarget(Object* target) { m_target = target; }
    const std::optional<Selector>& action() const { return m_action; }
    void setAction(std::optional<Selector> action) { m_action = action; }

    EntryType entryType() const { return m_entryType; }
    void setEntryType(EntryType type) { m_entryType = type; }
    // Whether text of the entry type: a whole number (positive for the positive types) or a number.
    // Empty text is acceptable, so a field can be left blank.
    bool isEntryAcceptable(std::string_view text) const;

    // The view that draws the cell; not owned.
    View* controlView() const;
    void setControlView(View*);
    bool acceptsFirstResponder() const { return m_enabled && isSelectable(); }

    // Geometry: the size the contents need, and the parts of a frame the border leaves and the text
    // takes.
    virtual Size cellSize() const;
    virtual Rect drawingRect(const Rect& cellFrame) const;
    virtual Rect titleRect(const Rect& cellFrame) const;

    // Drawing into the current context in the view's coordinates: the border, then the interior.
    virtual void drawWithFrame(const Rect& cellFrame, View&);
    virtual void drawInterior(const Rect& cellFrame, View&);

    // Mouse tracking. trackMouse follows the mouse through the window's events from the mouse-down:
    // it answers true when the button goes up inside the cell (anywhere, with `untilMouseUp`) and
    // false as soon as the mouse leaves it otherwise. A continuous cell sends its action through the
    // view (a control) at every move.
    virtual bool trackMouse(Event&, const Rect& cellFrame, View&, bool untilMouseUp);
    virtual bool prefersTrackingUntilMouseUp() const { return false; }
    virtual bool startTracking(Point, View&) { return m_continuous; }
    virtual bool continueTracking(Point last, Point current, View&);
    virtual void stopTracking(Point /*last*/, Point /*stop*/, View&, bool /*mouseIsUp*/) { }

    // Editing through a window's field editor, which is placed over the text in the view, shows the
    // cell's text and font and reports to the delegate. editWithFrame hands it the mouse-down;
    // selectWithFrame selects a range; endEditing takes the editor away.
    void editWithFrame(const Rect& cellFrame, View&, Text& editor, Object* delegate, Event*);
    void selectWithFrame(
        const Rect& cellFrame, View&, Text& editor, Object* delegate, std::size_t start, std::size_t length);
    void endEditing(Text& editor);

    // Archiving: the values and the look; an image by its name, a target only when the archive
    // holds it anyway.
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    std::string description() const override;

    ~Cell() override;

protected:
    Cell();
    Cell(const Cell&);

    // Sets the field editor up for this cell before it shows.
    virtual void setUpFieldEditor(Text&) const;
    // Draws one line of text in the rectangle, as the cell's alignment places it, vertically centred.
    void drawText(std::string_view text, const Rect&, bool flipped, const Color&) const;
    // Black, or dark grey when the cell is disabled.
    Color& textColorForState() const;
    // Asks the control that shows the cell to draw it again.
    void updateControlView();

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void placeEditor(const Rect& cellFrame, View&, Text& editor, Object* delegate);

    CellType m_type{CellType::Null};
    std::string m_text;
    mutable Ref<Font> m_font;
    Ref<Image> m_image;
    TextAlignment m_alignment{TextAlignment::Left};
    EntryType m_entryType{EntryType::Any};
    Weak<Object> m_target;
    std::optional<Selector> m_action;
    Weak<View> m_controlView;
    int m_tag{0};
    int m_state{OffState};
    bool m_wraps{false};
    bool m_editable{false};
    bool m_selectable{false};
    bool m_bordered{false};
    bool m_bezeled{false};
    bool m_enabled{true};
    bool m_highlighted{false};
    bool m_continuous{false};
};

} // namespace pf
