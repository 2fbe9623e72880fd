/*
 * Keeps an ordered list of graphics together with two indexes: a count of how often each top-level
 * graphic occurs, and a table from identifier to graphic that also reaches into nested groups. The
 * three have to change together; enter() and leave() do the index side. The search for the next or
 * previous text runs over the table, while order and neighbours come from the list. Only the list
 * is archived, and decoding rebuilds the rest.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <algorithm>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Exception.h>

PF_DEFINE_CLASS(ZCGraphicsList, ZGObject);

ZCGraphicsList::~ZCGraphicsList() = default;

ZCGraphic& ZCGraphicsList::objectAtIndex(std::size_t index) const
{
    if (index >= m_list.size())
        pf::raise(pf::RangeException, "Index %zu beyond the %zu graphics of the list", index, m_list.size());
    return *m_list[index];
}

std::size_t ZCGraphicsList::indexOfObject(const ZCGraphic& graphic) const
{
    auto found
        = std::ranges::find_if(m_list, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &graphic; });
    return found == m_list.end() ? pf::NotFound : static_cast<std::size_t>(found - m_list.begin());
}

bool ZCGraphicsList::containsObject(const ZCGraphic& graphic) const
{
    // Knows top-level graphics only; a component of a group can be found by graphicWithID() but
    // not here.
    return m_occurrences.contains(&graphic);
}

ZCGraphic* ZCGraphicsList::graphicWithID(std::int32_t identifier) const
{
    auto found = m_table.find(identifier);
    return found == m_table.end() ? nullptr : found->second.get();
}

void ZCGraphicsList::enter(ZCGraphic& graphic)
{
    ++m_occurrences[&graphic];
    enterTable(graphic);
}

void ZCGraphicsList::enterTable(ZCGraphic& graphic)
{
    // A later graphic with the same identifier replaces the earlier one in the table.
    m_table[graphic.uniqueID()] = &graphic;
    if (const auto* components = graphic.groupComponents())
        for (const pf::Ref<ZCGraphic>& component : *components)
            enterTable(*component);
}

void ZCGraphicsList::leave(const ZCGraphic& graphic)
{
    // Drops the whole count, not one occurrence, to match removeObject(), which takes every
    // occurrence out of the list.
    m_occurrences.erase(&graphic);
    leaveTable(graphic);
}

void ZCGraphicsList::leaveTable(const ZCGraphic& graphic)
{
    // Works from the identifier and components as they are now, so these must be the ones that
    // were entered; reidentify() moves the entry when an identifier changes.
    m_table.erase(graphic.uniqueID());
    if (const auto* components = graphic.groupComponents())
        for (const pf::Ref<ZCGraphic>& component : *components)
            leaveTable(*component);
}

void ZCGraphicsList::addObject(ZCGraphic& graphic)
{
    m_list.emplace_back(&graphic);
    enter(graphic);
}

void ZCGraphicsList::insertObject(ZCGraphic& graphic, std::size_t index)
{
    // An index equal to the size is allowed and appends. The check comes before any change, so a
    // raise leaves the list as it was.
    if (index > m_list.size())
        pf::raise(pf::RangeException, "Index %zu beyond the %zu graphics of the list", index, m_list.size());
    m_list.emplace(m_list.begin() + static_cast<std::ptrdiff_t>(index), &graphic);
    enter(graphic);
}

void ZCGraphicsList::insertObjects(const std::vector<pf::Ref<ZCGraphic>>& graphics, std::size_t index)
{
    if (index > m_list.size())
        pf::raise(pf::RangeException, "Index %zu beyond the %zu graphics of the list", index, m_list.size());
    m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(index), graphics.begin(), graphics.end());
    for (const pf::Ref<ZCGraphic>& graphic : graphics)
        enter(*graphic);
}

void ZCGraphicsList::removeObject(const ZCGraphic& graphic)
{
    // The list may hold the last reference; without this one, the graphic could be gone by the
    // time leave() uses it.
    pf::Ref protect{graphic};
    if (std::erase_if(m_list, [&](const pf::Ref<ZCGraphic>& g) { return g.get() == &graphic; }))
        leave(graphic);
}

void ZCGraphicsList::removeObjectAtIndex(std::size_t index)
{
    pf::Ref<ZCGraphic> graphic{&objectAtIndex(index)};
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
    // Only one occurrence goes here, so the count drops by one and its entry vanishes at zero:
    // from 2 it becomes 1, and containsObject() still answers true.
    if (auto found = m_occurrences.find(graphic.get()); found != m_occurrences.end() && --found->second == 0)
        m_occurrences.erase(found);
    leaveTable(*graphic);
}

void ZCGraphicsList::removeAllObjects()
{
    m_table.clear();
    m_list.clear();
    m_occurrences.clear();
}

void ZCGraphicsList::reidentify(ZCGraphic& graphic, std::int32_t oldIdentifier)
{
    // Call this once the graphic has its new identifier, passing the one it had before. With 7
    // changed to 12, the entry moves from 7 to 12; if 7 belongs to another graphic or to none,
    // nothing happens.
    auto found = m_table.find(oldIdentifier);
    if (found == m_table.end() || found->second.get() != &graphic)
        return;
    // Moved out first, since erase() invalidates the iterator.
    pf::Ref<ZCGraphic> kept = std::move(found->second);
    m_table.erase(found);
    m_table[graphic.uniqueID()] = std::move(kept);
}

ZCGraphic* ZCGraphicsList::nextGraphic(const ZCGraphic& graphic) const
{
    std::size_t index = indexOfObject(graphic);
    if (index == pf::NotFound)
        pf::raise(pf::RangeException, "%@ is not in the list", &graphic);
    if (m_list.size() == 1)
        return nullptr;
    return m_list[(index + 1) % m_list.size()].get();
}

ZCGraphic* ZCGraphicsList::previousGraphic(const ZCGraphic& graphic) const
{
    std::size_t index = indexOfObject(graphic);
    if (index == pf::NotFound)
        pf::raise(pf::RangeException, "%@ is not in the list", &graphic);
    if (m_list.size() == 1)
        return nullptr;
    // The size is added before subtracting because the index is unsigned: at index 0 of 3 this
    // gives (0 + 3 - 1) % 3 = 2.
    return m_list[(index + m_list.size() - 1) % m_list.size()].get();
}

bool ZCGraphicsList::graphicHasText(const ZCGraphic& graphic)
{
    auto* findable = dynamic_cast<const ZCFindable*>(&graphic);
    return findable && findable->hasFindableText();
}

namespace {

struct ReadingPosition {
    float x;
    float y;
};

// Top to bottom, then left to right.
bool before(ReadingPosition a, ReadingPosition b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

pf::Rect referenceRect(const ZCGraphic& graphic, bool forward)
{
    if (auto* findable = dynamic_cast<const ZCFindable*>(&graphic))
        if (std::optional<pf::Rect> rect = findable->readingRect())
            return *rect;
    return forward ? graphic.frameBounds() : graphic.bounds();
}

ReadingPosition origin(const pf::Rect& r)
{
    return {r.origin.x, r.origin.y};
}

} // namespace

ZCGraphic* ZCGraphicsList::nextGraphicWithText(const ZCGraphic* current) const
{
    ReadingPosition here{-10000, -10000};
    if (current && current->willSelectText())
        here = origin(referenceRect(*current, true));
    // best is the nearest candidate after here, wrap the first of all. From (50, 100) with others
    // at (10, 100), (200, 100) and (0, 300), best is (200, 100) and wrap is (10, 100). The table
    // is scanned rather than the list, so text inside groups counts too.
    ZCGraphic* best = nullptr;
    ReadingPosition bestAt{10000, 10000};
    ZCGraphic* wrap = nullptr;
    ReadingPosition wrapAt{10000, 10000};
    for (const auto& [identifier, graphic] : m_table) {
        if (graphic.get() == current || !graphic->willSelectText() || !graphicHasText(*graphic))
            continue;
        ZCCanvas* canvas = graphic->canvas();
        pf::Rect reference = referenceRect(*graphic, true);
        if (!canvas || !pf::intersectsRect(reference, canvas->bounds()))
            continue;
        ReadingPosition at = origin(reference);
        if (before(here, at) && before(at, bestAt))
            best = graphic.get(), bestAt = at;
        if (before(at, wrapAt))
            wrap = graphic.get(), wrapAt = at;
    }
    return best ? best : wrap;
}

ZCGraphic* ZCGraphicsList::previousGraphicWithText(const ZCGraphic* current) const
{
    ReadingPosition here{10000, 10000};
    if (current && current->willSelectText())
        here = origin(referenceRect(*current, false));
    // The mirror image: best is the nearest candidate before here and wrap the last of all, so
    // from the first one the search goes on at the end.
    ZCGraphic* best = nullptr;
    ReadingPosition bestAt{-10000, -10000};
    ZCGraphic* wrap = nullptr;
    ReadingPosition wrapAt{-10000, -10000};
    for (const auto& [identifier, graphic] : m_table) {
        if (graphic.get() == current || !graphic->willSelectText() || !graphicHasText(*graphic))
            continue;
        ZCCanvas* canvas = graphic->canvas();
        pf::Rect reference = referenceRect(*graphic, false);
        if (!canvas || !pf::intersectsRect(reference, canvas->bounds()))
            continue;
        ReadingPosition at = origin(reference);
        if (before(at, here) && before(bestAt, at))
            best = graphic.get(), bestAt = at;
        if (before(wrapAt, at))
            wrap = graphic.get(), wrapAt = at;
    }
    return best ? best : wrap;
}

std::string ZCGraphicsList::description() const
{
    std::vector<pf::Ref<pf::Object>> objects(m_list.begin(), m_list.end());
    return pf::Array::make(std::move(objects))->description();
}

void ZCGraphicsList::encodeWithCoder(pf::Coder& coder) const
{
    std::vector<pf::Ref<pf::Object>> objects(m_list.begin(), m_list.end());
    coder.encodeObject(pf::Array::make(std::move(objects)).get());
}

void ZCGraphicsList::initWithCoder(pf::Coder& coder)
{
    // Decoding replaces any earlier content. addObject() then rebuilds the counts and the table
    // along with the list.
    removeAllObjects();
    if (pf::Ref<pf::Array> array = coder.decodeObjectOf<pf::Array>())
        for (std::size_t i = 0; i < array->count(); ++i)
            if (auto* graphic = array->objectAtIndexAs<ZCGraphic>(i))
                addObject(*graphic);
}
