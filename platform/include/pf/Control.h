#pragma once

#include <optional>
#include <pf/Cell.h>
#include <pf/Text.h>
#include <pf/View.h>
#include <string>
#include <string_view>

namespace pf {

class Control;
class Notification;

// Posted on the default centre with the control as object while its text is edited through a field
// editor. The user information holds the editor under FieldEditorKey; the end-of-editing
// notification also holds the movement that ended it under TextMovementKey.
inline constexpr std::string_view ControlTextDidBeginEditingNotification
    = "NSControlTextDidBeginEditingNotification";
inline constexpr std::string_view ControlTextDidEndEditingNotification
    = "NSControlTextDidEndEditingNotification";
inline constexpr std::string_view ControlTextDidChangeNotification = "NSControlTextDidChangeNotification";
inline constexpr std::string_view FieldEditorKey = "NSFieldEditor";

// What a control's delegate may answer about the editing of the control's text. The delegate is any
// object; when it also derives from this interface the control calls these. Each default means "does
// not respond": an empty answer lets the editing go ahead.
class ControlDelegate {
public:
    virtual ~ControlDelegate() = default;
    virtual std::optional<bool> controlTextShouldBeginEditing(Control&, Text&) { return std::nullopt; }
    virtual std::optional<bool> controlTextShouldEndEditing(Control&, Text&) { return std::nullopt; }
    virtual void controlTextDidBeginEditing(Notification&) { }
    virtual void controlTextDidEndEditing(Notification&) { }
    virtual void controlTextDidChange(Notification&) { }
};

// A view that shows and changes a value through its cell and sends an action to a target. The value,
// the font, the enabled state, the target and the action are the cell's. A control whose cell is
// selectable edits its text through its window's field editor: the control is the editor's delegate,
// takes the text when editing ends, posts the control-text notifications and tells its delegate,
// and sends its action when Return ends the editing.
class Control : public View, public TextDelegate {
public:
    PF_CLASS();

    // The class whose cells the controls of a class make: the one set for the class, else its nearest
    // superclass's. Subclasses may also override cellClass().
    static void setCellClass(const Class& controlClass, const Class& cellClass);
    static const Class* cellClassFor(const Class& controlClass);
    virtual const Class* cellClass() const;

    Cell* cell() const { return m_cell.get(); }
    void setCell(Cell*);
    // The cell that acts: the control's cell, or a matrix's selected cell.
    virtual Cell* selectedCell() const { return m_cell.get(); }

    virtual Object* target() const;
    virtual void setTarget(Object*);
    virtual std::optional<Selector> action() const;
    virtual void setAction(std::optional<Selector>);
    int tag() const override { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    virtual bool isEnabled() const;
    virtual void setEnabled(bool);
    bool isContinuous() const;
    void setContinuous(bool);

    // Values. The getters take the text being edited into the cell first.
    virtual std::string stringValue() const;
    virtual void setStringValue(std::string);
    virtual int intValue() const;
    virtual void setIntValue(int);
    virtual float floatValue() const;
    virtual void setFloatValue(float);
    virtual double doubleValue() const;
    virtual void setDoubleValue(double);
    Font* font() const;
    virtual void setFont(Font*);
    TextAlignment alignment() const;
    void setAlignment(TextAlignment);

    // Sends the action to the target (the responder chain's target when there is none), from this
    // control; false when there is no action or nobody performed it.
    virtual bool sendAction(std::optional<Selector> action, Object* target);
    // The control's own action, or for a matrix the selected cell's.
    virtual bool sendAction();
    // Acts as a click would: highlights, moves the cell to its next state and sends the action.
    virtual void performClick(Object* sender);

    // Field editing. selectText starts editing with all the text selected; currentEditor answers the
    // field editor while the control's text is edited.
    virtual void selectText(Object* sender);
    Text* currentEditor() const;
    // Puts the editor's text into the cell.
    void validateEditing() const;
    // Ends editing without taking the text; false when the control was not being edited.
    bool abortEditing();

    Object* delegate() const { return m_delegate.get(); }
    void setDelegate(Object*);

    bool refusesFirstResponder() const { return m_refusesFirstResponder; }
    void setRefusesFirstResponder(bool flag) { m_refusesFirstResponder = flag; }
    bool acceptsFirstResponder() const override;

    // Sizes the frame to the cell's size.
    virtual void sizeToFit();
    // Redraws the cell: at the next display, or at once.
    virtual void updateCell(Cell&);
    virtual void drawCell(Cell&);

    void drawRect(const Rect&) override;
    // Disabled controls ignore the mouse. A selectable cell starts editing and gives the editor the
    // click; any other cell follows the mouse and, when the button goes up inside, takes its next
    // state and sends the action.
    void mouseDown(Event&) override;
    // A selectable control that is first responder starts editing and gives the editor the key.
    void keyDown(Event&) override;

    // The field editor reports here.
    std::optional<bool> textShouldBeginEditing(Text&) override;
    std::optional<bool> textShouldEndEditing(Text&) override;
    void textDidBeginEditing(Notification&) override;
    void textDidEndEditing(Notification&) override;
    void textDidChange(Notification&) override;

    // Archiving: the frame, the tag and the cell. Views keep no archive of their own, so subclasses
    // that add values encode them after these.
    void encodeWithCoder(Coder&) const override;
    void initWithCoder(Coder&) override;

    ~Control() override;

protected:
    Control();
    explicit Control(const Rect& frame);
    // Makes the cell of the cell class, with the title; the default title is empty.
    void didInit() override;
    virtual std::string defaultCellTitle() const { return {}; }

    // Edits a cell of the control through the window's field editor, handing it the mouse-down or
    // selecting all of the text.
    void editCell(Cell&, const Rect& cellFrame, Event* mouseDown);
    Cell* editedCell() const { return m_editedCell.get(); }
    // The control follows the mouse in a cell until the button goes up; true when it went up inside.
    bool trackCell(Cell&, const Rect& cellFrame, Event&);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    void postNotification(std::string_view name, Text&, Ref<Object> movement);
    void finishEditing();

    Ref<Cell> m_cell;
    Weak<Object> m_delegate;
    Weak<Text> m_editor;
    Ref<Cell> m_editedCell;
    int m_tag{0};
    bool m_refusesFirstResponder{false};
};

// Defines the classes of the controls and the panels in the class registry, and the named actions
// they add to the application ("orderFrontColorPanel:") and the font manager; interface files can
// name them once this has run.
void registerControlClasses();

} // namespace pf
