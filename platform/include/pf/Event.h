#pragma once

#include <cstdint>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <string>
#include <string_view>

namespace pf {

class Window;

// The kinds of event, numbered as the platform numbers them.
enum class EventType : std::uint8_t {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    AppKitDefined = 13,
    SystemDefined = 14,
    ApplicationDefined = 15,
    Periodic = 16,
    CursorUpdate = 17,
};

// Event masks select kinds of event: bit n stands for the kind numbered n, so 0x44 is left-mouse-up
// or left-mouse-dragged. The platform's "all events" is -1, which converts to AnyEventMask.
using EventMask = std::uint32_t;

constexpr EventMask eventMaskFromType(EventType type)
{
    return EventMask{1} << static_cast<unsigned>(type);
}

inline constexpr EventMask LeftMouseDownMask = eventMaskFromType(EventType::LeftMouseDown);
inline constexpr EventMask LeftMouseUpMask = eventMaskFromType(EventType::LeftMouseUp);
inline constexpr EventMask RightMouseDownMask = eventMaskFromType(EventType::RightMouseDown);
inline constexpr EventMask RightMouseUpMask = eventMaskFromType(EventType::RightMouseUp);
inline constexpr EventMask MouseMovedMask = eventMaskFromType(EventType::MouseMoved);
inline constexpr EventMask LeftMouseDraggedMask = eventMaskFromType(EventType::LeftMouseDragged);
inline constexpr EventMask RightMouseDraggedMask = eventMaskFromType(EventType::RightMouseDragged);
inline constexpr EventMask KeyDownMask = eventMaskFromType(EventType::KeyDown);
inline constexpr EventMask KeyUpMask = eventMaskFromType(EventType::KeyUp);
inline constexpr EventMask FlagsChangedMask = eventMaskFromType(EventType::FlagsChanged);
inline constexpr EventMask AppKitDefinedMask = eventMaskFromType(EventType::AppKitDefined);
inline constexpr EventMask ApplicationDefinedMask = eventMaskFromType(EventType::ApplicationDefined);
inline constexpr EventMask PeriodicMask = eventMaskFromType(EventType::Periodic);
inline constexpr EventMask AnyEventMask = 0xFFFFFFFF;

// Modifier flags as the platform numbers them. The low eight bits are device-dependent key bits.
namespace modifier {
inline constexpr unsigned AlphaShift = 0x10000;
inline constexpr unsigned Shift = 0x20000;
inline constexpr unsigned Control = 0x40000;
inline constexpr unsigned Alternate = 0x80000;
inline constexpr unsigned Command = 0x100000;
inline constexpr unsigned NumericPad = 0x200000;
inline constexpr unsigned Help = 0x400000;
inline constexpr unsigned FunctionKey = 0x800000;
inline constexpr unsigned DeviceIndependentMask = 0xFFFF0000;
inline constexpr unsigned DeviceDependentMask = 0xFF;
} // namespace modifier

// The characters that function keys carry.
namespace key {
inline constexpr char32_t UpArrow = 0xF700;
inline constexpr char32_t DownArrow = 0xF701;
inline constexpr char32_t LeftArrow = 0xF702;
inline constexpr char32_t RightArrow = 0xF703;
inline constexpr char32_t Home = 0xF729;
inline constexpr char32_t End = 0xF72B;
inline constexpr char32_t Backspace = 0x08;
inline constexpr char32_t Tab = 0x09;
inline constexpr char32_t Return = 0x0D;
// The numeric pad's Enter.
inline constexpr char32_t Enter = 0x03;
inline constexpr char32_t Escape = 0x1B;
inline constexpr char32_t BackTab = 0x19;
inline constexpr char32_t Delete = 0x7F;
} // namespace key

// One input event. Events are immutable; they are objects so that they can be passed as the argument
// of named messages. A location is in the base coordinates of the event's window (screen coordinates
// when it has none); a timestamp is a time on the run loop's clock, in seconds.
class Event final : public Object {
public:
    struct MouseFields {
        EventType type{EventType::LeftMouseDown};
        Point location;
        unsigned modifierFlags{0};
        double timestamp{0};
        int windowNumber{0};
        int eventNumber{0};
        int clickCount{1};
        float pressure{0};
    };
    struct KeyFields {
        EventType type{EventType::KeyDown};
        Point location;
        unsigned modifierFlags{0};
        double timestamp{0};
        int windowNumber{0};
        std::string characters; // UTF-8
        std::string charactersIgnoringModifiers; // UTF-8; the characters when left empty
        bool isARepeat{false};
        unsigned short keyCode{0};
    };
    struct OtherFields {
        EventType type{EventType::ApplicationDefined};
        Point location;
        unsigned modifierFlags{0};
        double timestamp{0};
        int windowNumber{0};
        short subtype{0};
        long data1{0};
        long data2{0};
    };

    // Each raises the invalid-argument exception when the type is not of its family: mouse events
    // are the mouse buttons, moves, drags, entering and leaving; key events are key down, key up and
    // flags changed; the others are the rest.
    static Ref<Event> mouseEvent(const MouseFields&);
    static Ref<Event> keyEvent(const KeyFields&);
    static Ref<Event> otherEvent(const OtherFields&);

    PF_CLASS();

    EventType type() const { return m_state.type; }
    Point locationInWindow() const { return m_state.location; }
    unsigned modifierFlags() const { return m_state.modifierFlags; }
    double timestamp() const { return m_state.timestamp; }
    int windowNumber() const { return m_state.windowNumber; }
    // The window of the window number, while it lives.
    Window* window() const;

    // Mouse events; 0 for the others.
    int eventNumber() const { return m_state.eventNumber; }
    int clickCount() const { return m_state.clickCount; }
    float pressure() const { return m_state.pressure; }

    // Key events; empty for the others.
    const std::string& characters() const { return m_state.characters; }
    const std::string& charactersIgnoringModifiers() const { return m_state.charactersIgnoringModifiers; }
    // The first character of the characters; 0 when there is none.
    char32_t firstCharacter() const;
    bool isARepeat() const { return m_state.isARepeat; }
    unsigned short keyCode() const { return m_state.keyCode; }

    // Other events.
    short subtype() const { return m_state.subtype; }
    long data1() const { return m_state.data1; }
    long data2() const { return m_state.data2; }

    // The same event, for another window: a key typed ahead of a panel, into the window it came
    // from, is the panel's.
    Ref<Event> forWindow(int windowNumber) const;

    bool isMouseEvent() const;
    bool isKeyEvent() const;
    bool matches(EventMask mask) const { return (mask & eventMaskFromType(m_state.type)) != 0; }

    std::string description() const override;

private:
    Event() = default;
    template <class T, class... A> friend Ref<T> make(A&&...);
    // A new event with the values every kind of event has, taken from the fields.
    template <class Fields> static Ref<Event> made(const Fields&);

    // What an event holds, one value: an event for another window is a copy with the number changed.
    struct State {
        EventType type{EventType::ApplicationDefined};
        Point location;
        unsigned modifierFlags{0};
        double timestamp{0};
        int windowNumber{0};
        int eventNumber{0};
        int clickCount{0};
        float pressure{0};
        std::string characters;
        std::string charactersIgnoringModifiers;
        bool isARepeat{false};
        unsigned short keyCode{0};
        short subtype{0};
        long data1{0};
        long data2{0};
    } m_state;
};

bool isMouseEventType(EventType);
bool isKeyEventType(EventType);

} // namespace pf
