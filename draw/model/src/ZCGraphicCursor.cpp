/*
 * Walks a tree of graphics depth first, without recursion, and hands out those that pass a class
 * or selector test. The place is kept as a path of indexes, one per nesting level, and is looked
 * up again in the live lists at each step. firstObject() resets the walk and nextObject()
 * continues it; both move with advance() and then let nextFromPosition() skip what does not
 * qualify.
 */
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicCursor.h>
#include <cstdio>
#include <pf/Class.h>

PF_DEFINE_CLASS(ZCGraphicCursor, ZGObject);

ZCGraphicCursor::ZCGraphicCursor(std::vector<pf::Ref<ZCGraphic>> list, const pf::Class* testClass,
    std::optional<pf::Selector> testMethod, Groups groups)
    : m_list(std::move(list))
    , m_testMethod(testMethod)
    , m_groups(groups)
    , m_testClass(testClass)
{
    // Room for the depth of most drawings; deeper nesting grows it.
    m_position.reserve(20);
}

bool ZCGraphicCursor::testObject(const ZCGraphic& graphic) const
{
    // The two tests are alternatives: passing either is enough, and with neither set everything
    // passes.
    if (!m_testClass && !m_testMethod)
        return true;
    if (m_testClass && graphic.isKindOf(*m_testClass))
        return true;
    return m_testMethod && graphic.respondsTo(*m_testMethod);
}

ZCGraphic* ZCGraphicCursor::objectAtPosition() const
{
    if (m_beforeFirst)
        return m_list.empty() ? nullptr : m_list.front().get();
    const std::vector<pf::Ref<ZCGraphic>>* list = &m_list;
    ZCGraphic* object = nullptr;
    for (std::size_t level = 0; level < m_position.size(); ++level) {
        if (!list) {
            std::printf("%s:found non-Group in middle of position\n", className().c_str());
            return nullptr;
        }
        // The lists may have changed under the cursor: every level is checked.
        if (m_position[level] >= list->size())
            return nullptr;
        object = (*list)[m_position[level]].get();
        list = object->groupComponents();
    }
    return object;
}

const std::vector<pf::Ref<ZCGraphic>>* ZCGraphicCursor::listHoldingLast() const
{
    const std::vector<pf::Ref<ZCGraphic>>* list = &m_list;
    for (std::size_t level = 0; level + 1 < m_position.size(); ++level) {
        if (!list || m_position[level] >= list->size())
            return nullptr;
        list = (*list)[m_position[level]]->groupComponents();
    }
    return list;
}

bool ZCGraphicCursor::advance()
{
    if (m_beforeFirst) {
        m_beforeFirst = false;
        m_position.assign(1, 0);
        return !m_list.empty();
    }
    if (ZCGraphic* object = objectAtPosition()) {
        // An empty group has nothing to descend into.
        const auto* components = object->groupComponents();
        if (components && !components->empty()) {
            m_position.push_back(0);
            return true;
        }
    }
    // Climb until some level has a next sibling. In [A, G[B, C], D] the path at C is {1, 1}; index
    // 2 is past the end of G, so the last 1 is popped and {1} becomes {2}, which is D. An emptied
    // path marks the end, and further calls keep answering false.
    while (!m_position.empty()) {
        const std::vector<pf::Ref<ZCGraphic>>* list = listHoldingLast();
        if (list && m_position.back() + 1 < list->size()) {
            ++m_position.back();
            return true;
        }
        m_position.pop_back();
    }
    return false;
}

ZCGraphic* ZCGraphicCursor::nextFromPosition()
{
    for (;;) {
        if (ZCGraphic* object = objectAtPosition()) {
            // Groups skip testObject(): they are either answered ahead of their components or
            // passed over while their components are still visited.
            if (object->groupComponents()) {
                if (m_groups == Groups::AnswerThenDescend)
                    return object;
            } else if (testObject(*object)) {
                return object;
            }
        }
        if (!advance())
            return nullptr;
    }
}

ZCGraphic* ZCGraphicCursor::nextObject()
{
    if (!advance())
        return nullptr;
    return nextFromPosition();
}

ZCGraphic* ZCGraphicCursor::firstObject()
{
    m_beforeFirst = true;
    m_position.clear();
    return nextObject();
}
