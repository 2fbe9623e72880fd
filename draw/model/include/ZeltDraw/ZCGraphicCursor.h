#pragma once

#include <ZeltBase/ZGObject.h>
#include <optional>
#include <pf/Selector.h>
#include <vector>

class ZCGraphic;

// Walks a list of graphics depth first through groups, answering the graphics that pass a class
// or selector test. Made for one walk; the lists must not change under it.
class ZCGraphicCursor : public ZGObject {
public:
    // What the walk does with groups.
    enum class Groups { Descend = 0, AnswerThenDescend = 1 };

    explicit ZCGraphicCursor(std::vector<pf::Ref<ZCGraphic>> list, const pf::Class* testClass = nullptr,
        std::optional<pf::Selector> testMethod = {}, Groups groups = Groups::Descend);

    PF_CLASS();

    // The next accepted graphic; null at the end.
    ZCGraphic* nextObject();
    // Restarts and answers the first accepted graphic.
    ZCGraphic* firstObject();
    bool testObject(const ZCGraphic&) const;

private:
    // The object at the position; null when the path leads nowhere.
    ZCGraphic* objectAtPosition() const;
    const std::vector<pf::Ref<ZCGraphic>>* listHoldingLast() const;
    bool advance();
    ZCGraphic* nextFromPosition();

    std::vector<pf::Ref<ZCGraphic>> m_list;
    std::optional<pf::Selector> m_testMethod;
    Groups m_groups;
    const pf::Class* m_testClass;
    // pos[0] indexes the list, each further entry the components of the group reached so far;
    // empty stands before the first object.
    std::vector<std::size_t> m_position;
    bool m_beforeFirst{true};
};
