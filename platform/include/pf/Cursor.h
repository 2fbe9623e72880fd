#pragma once

#include <pf/Geometry.h>
#include <pf/Object.h>

namespace pf {

class Color;
class Image;

// A pointer shape: an image and the point of it that is the pointer's hot spot. Headless cursors
// show nothing; which cursor is current is kept, so tests can read it. A cursor made from no image
// is allowed and shows nothing either.
class Cursor : public Object {
public:
    static Ref<Cursor> make(Image*, Point hotSpot);
    // The colour hints are for two-colour displays; headless cursors keep none.
    static Ref<Cursor> make(Image*, const Color* foregroundHint, const Color* backgroundHint, Point hotSpot);
    static Cursor& arrowCursor();
    static Cursor& IBeamCursor();

    PF_CLASS();

    Image* image() const { return m_image.get(); }
    Point hotSpot() const { return m_hotSpot; }

    // Makes the cursor current.
    void set();
    // Makes the cursor current and remembers the one before; pop goes back to it.
    void push();
    static void pop();
    // The current cursor: the arrow until another is set.
    static Cursor& currentCursor();

    ~Cursor() override;

protected:
    Cursor(Image*, Point hotSpot);

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    Ref<Image> m_image;
    Point m_hotSpot;
};

// The platform's wait cursor, shown while the application is busy, can be switched off for a while
// (drag loops do); the switch is process-wide.
void setWaitCursorEnabled(bool);
bool isWaitCursorEnabled();

} // namespace pf
