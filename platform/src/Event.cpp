/*
 * Builds events through three factories, for mouse, key and other types, each of which raises when
 * the type belongs to another group. A shared template fills the fields they have in common, then
 * the factory adds those of its own group. The group tests compare enum ranges, so they depend on
 * the order in which EventType declares its values. An event holds its window as a number and asks
 * the shared application for the object when needed.
 */
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/Exception.h>
#include <pf/Format.h>

namespace pf {

namespace {

// The first code point of UTF-8 text; a malformed lead byte stands for itself.
char32_t firstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    int extra = lead < 0x80   ? 0
        : (lead >> 5) == 0x6  ? 1
        : (lead >> 4) == 0xE  ? 2
        : (lead >> 3) == 0x1E ? 3
                              : -1;
    // Text that ends before its sequence does counts as malformed too: a lone 0xC3 has extra 1 and
    // size 1, so 0xC3 comes back. This check also keeps the reads below inside the text.
    if (extra < 0 || text.size() <= static_cast<std::size_t>(extra))
        return lead;
    // The shifted mask keeps only the lead byte's payload bits: five, four or three for one, two
    // or three further bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return lead;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return value;
}

const char* typeName(EventType type)
{
    switch (type) {
    case EventType::LeftMouseDown:
        return "LeftMouseDown";
    case EventType::LeftMouseUp:
        return "LeftMouseUp";
    case EventType::RightMouseDown:
        return "RightMouseDown";
    case EventType::RightMouseUp:
        return "RightMouseUp";
    case EventType::MouseMoved:
        return "MouseMoved";
    case EventType::LeftMouseDragged:
        return "LeftMouseDragged";
    case EventType::RightMouseDragged:
        return "RightMouseDragged";
    case EventType::MouseEntered:
        return "MouseEntered";
    case EventType::MouseExited:
        return "MouseExited";
    case EventType::KeyDown:
        return "KeyDown";
    case EventType::KeyUp:
        return "KeyUp";
    case EventType::FlagsChanged:
        return "FlagsChanged";
    case EventType::AppKitDefined:
        return "AppKitDefined";
    case EventType::SystemDefined:
        return "SystemDefined";
    case EventType::ApplicationDefined:
        return "ApplicationDefined";
    case EventType::Periodic:
        return "Periodic";
    case EventType::CursorUpdate:
        return "CursorUpdate";
    }
    return "Unknown";
}

} // namespace

bool isMouseEventType(EventType type)
{
    return (type >= EventType::LeftMouseDown && type <= EventType::MouseExited);
}

// FlagsChanged is in the range, so keyEvent() accepts a change of modifiers as well as key
// presses.
bool isKeyEventType(EventType type)
{
    return type >= EventType::KeyDown && type <= EventType::FlagsChanged;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Event, Object);

// Takes any struct with these five members, so the field structs need no common base. The type is
// not checked here: each factory does that before it calls.
template <class Fields> Ref<Event> Event::made(const Fields& fields)
{
    Ref<Event> event = make<Event>();
    event->m_state.type = fields.type;
    event->m_state.location = fields.location;
    event->m_state.modifierFlags = fields.modifierFlags;
    event->m_state.timestamp = fields.timestamp;
    event->m_state.windowNumber = fields.windowNumber;
    return event;
}

Ref<Event> Event::mouseEvent(const MouseFields& fields)
{
    if (!isMouseEventType(fields.type))
        raise(InvalidArgumentException, "%s is not a mouse event type", typeName(fields.type));
    Ref<Event> event = made(fields);
    event->m_state.eventNumber = fields.eventNumber;
    event->m_state.clickCount = fields.clickCount;
    event->m_state.pressure = fields.pressure;
    return event;
}

Ref<Event> Event::keyEvent(const KeyFields& fields)
{
    if (!isKeyEventType(fields.type))
        raise(InvalidArgumentException, "%s is not a key event type", typeName(fields.type));
    Ref<Event> event = made(fields);
    event->m_state.characters = fields.characters;
    // Empty means the caller gave none, so the plain characters stand in: with only "a" given,
    // both fields read "a".
    event->m_state.charactersIgnoringModifiers
        = fields.charactersIgnoringModifiers.empty() ? fields.characters : fields.charactersIgnoringModifiers;
    event->m_state.isARepeat = fields.isARepeat;
    event->m_state.keyCode = fields.keyCode;
    return event;
}

Ref<Event> Event::forWindow(int windowNumber) const
{
    // The whole state goes into a new event, so this one keeps its window. The location is copied
    // as it stands, not converted for the other window.
    Ref<Event> event = make<Event>();
    event->m_state = m_state;
    event->m_state.windowNumber = windowNumber;
    return event;
}

Ref<Event> Event::otherEvent(const OtherFields& fields)
{
    if (isMouseEventType(fields.type) || isKeyEventType(fields.type))
        raise(InvalidArgumentException, "%s is a mouse or key event type", typeName(fields.type));
    Ref<Event> event = made(fields);
    event->m_state.subtype = fields.subtype;
    event->m_state.data1 = fields.data1;
    event->m_state.data2 = fields.data2;
    return event;
}

Window* Event::window() const
{
    // Number 0 stands for no window and skips the lookup.
    return m_state.windowNumber ? Application::shared().windowWithNumber(m_state.windowNumber) : nullptr;
}

char32_t Event::firstCharacter() const
{
    return firstCodePoint(m_state.characters);
}

bool Event::isMouseEvent() const
{
    return isMouseEventType(m_state.type);
}

bool Event::isKeyEvent() const
{
    return isKeyEventType(m_state.type);
}

std::string Event::description() const
{
    // The bracket stays open so that the key or mouse part can follow; other types get only the
    // closing one.
    std::string text = pf::format("<Event %s at (%g, %g) time %g window %d flags 0x%x",
        typeName(m_state.type), m_state.location.x, m_state.location.y, m_state.timestamp,
        m_state.windowNumber, m_state.modifierFlags);
    if (isKeyEvent())
        text += pf::format(" characters \"%s\"", m_state.characters);
    else if (isMouseEvent())
        text += pf::format(" clicks %d", m_state.clickCount);
    return text + ">";
}

} // namespace pf
