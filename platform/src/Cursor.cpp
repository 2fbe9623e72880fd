/*
 * Records the current cursor and a stack of earlier ones in one process-wide state that is never
 * destroyed. Pushing saves the current cursor before setting the new one, and popping restores the
 * last one saved. While no cursor has been set, the arrow stands in for it.
 */
#include <pf/Class.h>
#include <pf/Cursor.h>
#include <pf/Image.h>
#include <vector>

namespace pf {

namespace {
struct CursorState {
    Ref<Cursor> current;
    std::vector<Ref<Cursor>> stack;
    bool waitCursorEnabled{true};
};

CursorState& state()
{
    static auto* cursors = new CursorState;
    return *cursors;
}
} // namespace

PF_DEFINE_CLASS_WITHOUT_FACTORY(Cursor, Object);

Cursor::Cursor(Image* image, Point hotSpot)
    : m_image(image)
    , m_hotSpot(hotSpot)
{
}

Cursor::~Cursor() = default;

Ref<Cursor> Cursor::make(Image* image, Point hotSpot)
{
    return pf::make<Cursor>(image, hotSpot);
}

// The two colours are accepted but have no effect on the cursor.
Ref<Cursor> Cursor::make(Image* image, const Color*, const Color*, Point hotSpot)
{
    return make(image, hotSpot);
}

Cursor& Cursor::arrowCursor()
{
    // The leaked reference keeps the shared cursor alive for the whole process, whatever callers
    // release.
    static Cursor* arrow = pf::make<Cursor>(nullptr, Point{0, 0}).leakRef();
    return *arrow;
}

Cursor& Cursor::IBeamCursor()
{
    static Cursor* beam = pf::make<Cursor>(nullptr, Point{4, 8}).leakRef();
    return *beam;
}

void Cursor::set()
{
    state().current = this;
}

void Cursor::push()
{
    // Saves the effective cursor: if none was set, the arrow goes on the stack, and the matching
    // pop makes it current explicitly.
    state().stack.emplace_back(&currentCursor());
    set();
}

void Cursor::pop()
{
    auto& cursors = state();
    // A pop without a matching push leaves the current cursor unchanged.
    if (cursors.stack.empty())
        return;
    cursors.current = std::move(cursors.stack.back());
    cursors.stack.pop_back();
}

Cursor& Cursor::currentCursor()
{
    auto& cursors = state();
    return cursors.current ? *cursors.current : arrowCursor();
}

void setWaitCursorEnabled(bool flag)
{
    state().waitCursorEnabled = flag;
}

bool isWaitCursorEnabled()
{
    return state().waitCursorEnabled;
}

} // namespace pf
