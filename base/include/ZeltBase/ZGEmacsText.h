#pragma once

#include <pf/Text.h>

class ZGEmacsText;

// Delegate messages of the Emacs-style text, beside the platform text's own. The delegate is any
// object; when it also derives from this interface the text calls these. Nothing happens by default.
class ZGEmacsTextDelegate {
public:
    virtual ~ZGEmacsTextDelegate() = default;
    // The caret was moved past either end of the text by the move named by `position` ("nextChar",
    // "positionForWordBegin"...), forward or backward.
    virtual void moveTo(pf::Selector /*position*/, ZGEmacsText& /*from*/, bool /*forward*/) { }
    // The caret was moved up from the first line ("previousLine:") or down from the last
    // ("nextLine:"), from the point in window coordinates. Answers whether the delegate took the move.
    virtual bool moveTo(
        pf::Selector /*position*/, ZGEmacsText& /*from*/, pf::Point /*point*/, bool /*forward*/)
    {
        return false;
    }
    virtual void goBeginning() { }
    virtual void goEnd() { }
};

// The platform text with Emacs-style key bindings for moving, deleting, killing and yanking, on
// while the user default "UseEmacsKeyBindings" is on. Its delegate gets the first look at every key
// and menu validation, and takes over when the caret leaves the text at either end. Kills cut to the
// pasteboard and plain deletions do not; both go through the text's cut and delete actions, so that
// a subclass that records those records them too.
class ZGEmacsText : public pf::Text {
public:
    static pf::Ref<ZGEmacsText> make(const pf::Rect& frame);

    PF_CLASS();

    static bool emacsEnabled();
    static void setEmacsEnabled(bool);
    // Registers the default, for hosts that want the bindings on unless the user says otherwise.
    static void setEmacsEnabledByDefault(bool);
    // Whether the event's first character is bound with Control held, or, without Control, with
    // Alternate held. Arrow keys are not counted.
    static bool validEmacsKey(const pf::Event&);

    // Character positions the moves and deletions go to.
    enum class Position {
        NextChar, // selection end + 1; 0 without a selection
        PreviousChar, // selection start − 1; the length without a selection
        NextPosition, // selection end + 1
        NextPositionIfEmpty, // selection end, + 1 when the selection is empty
        LineBeginVisual, // first character of the laid-out line of the selection start
        LineEndVisual, // end of the laid-out line of the selection end
        WordBegin, // start of the word before the selection start; −1 at the text's start
        WordEnd, // end of the word after the selection end; length + 1 at the text's end
        DocumentBegin,
        DocumentEnd,
    };
    // Positions found from a point in the text's coordinates.
    enum class PointPosition { NextLine, PreviousLine, ConvertPoint };
    // The name by which the delegate hears of a move ("nextChar", "previousLine:").
    static pf::Selector selector(Position);
    static pf::Selector selector(PointPosition);

    long position(Position) const;
    long position(PointPosition, pf::Point&);
    long nextChar() const;
    long previousChar() const;
    long nextPosition() const;
    long nextPositionIfEmpty() const;
    long positionForLineBeginVisual() const;
    // The position of the line's last character: its newline, or the last character where the line
    // wraps; the text's length on a last line that ends without a newline.
    long positionForLineEndVisual() const;
    long positionForWordBegin() const;
    long positionForWordEnd() const;
    long positionForDocumentBegin() const { return 0; }
    long positionForDocumentEnd() const { return static_cast<long>(textLength()); }
    // Past the length on the last line, else selection end + 1. Without a selection: a click on the
    // first line at the point's x.
    long nextLine(pf::Point&);
    // −1 on the first line, else selection start − 1. Without a selection: a click on the last line.
    long previousLine(pf::Point&);
    // Clicks at the point, kept one point inside the bounds, and answers where the caret went; the
    // point comes back in window coordinates. −1, with a line on the standard output, when the click
    // selected nothing.
    long convertPoint(pf::Point&);
    using pf::View::convertPoint;
    bool noSelection() const { return !hasSelection(); }

    // Keys: the delegate's first look, then specialKeyDown, then the bindings when they are on, then
    // the platform text.
    void keyDown(pf::Event&) override;
    // With the bindings on, the Control keys they bind stay the text's, whatever a menu takes.
    bool ownsControlKey(pf::Event&) override;
    // The delegate's answer to textWillValidateCommand, else true.
    bool validateMenuItem(pf::MenuItem*);
    // Subclasses consume keys before the bindings here; true ends the key's handling.
    virtual bool specialKeyDown(pf::Event&) { return false; }
    // Performs the event's binding; true when it consumed the event.
    virtual bool emacsEvent(pf::Event&);

    // Actions, each true when it consumed the key.
    virtual bool moveToPosition(Position, bool forward);
    // Moves to the position found from a point in window coordinates; for delegates that move the
    // user into this text from another.
    virtual bool moveToPosition(PointPosition, pf::Point inWindow, bool forward);
    // False when the text should move the caret itself.
    virtual bool upArrow();
    virtual bool downArrow();
    // Tell the delegate; the selection does not change.
    virtual bool goBeginning();
    virtual bool goEnd();
    // Kills from the selection start to the end of the line of the selection end; at the line's end,
    // the newline.
    virtual void deleteToLineEnd();
    // Kills from the position to the selection, or from the selection to the position.
    virtual bool deleteToPosition(Position, bool forward);
    // The same range, deleted without touching the pasteboard.
    virtual bool deleteToPositionNoCut(Position, bool forward);
    virtual void yank();
    // Selects [start, end), limited to the text, and cuts or deletes it; nothing when it is empty.
    void deleteBetween(long start, long end, bool cut);

protected:
    explicit ZGEmacsText(const pf::Rect& frame);

private:
    template <class T, class... A> friend pf::Ref<T> pf::make(A&&...);

    ZGEmacsTextDelegate* emacsDelegate() const;
    long lineEnd(std::size_t line) const;
    std::pair<long, long> rangeTo(Position) const;
};

// The field filter, except that control characters typed with Control are dropped.
char32_t ZTFieldFilter(char32_t character, unsigned modifierFlags, unsigned encoding);
// With Control held, B, F, N and P become the left, right, down and up arrows, H stays a backspace
// and I moves to the next field; everything else goes through ZTFieldFilter.
char32_t emacsFilter(char32_t character, unsigned modifierFlags, unsigned encoding);
