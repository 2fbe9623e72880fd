/*
 * Runs the parts of a group as one step, backwards for undo and forwards for redo, and rolls back
 * the finished parts when one raises. CMChange adds a part when a change starts inside the open
 * group, and calls removePart when that part is abandoned or ends as an empty group. Titles and
 * whether the group is real are worked out from the parts on each call.
 */
#include "Titles.h"

#include <algorithm>
#include <editledger/CMMultipleChange.h>
#include <exception>
#include <pf/Class.h>
#include <pf/Log.h>

CMMultipleChange::CMMultipleChange(std::string undoName, std::string redoName)
{
    setUndoChangeName(std::move(undoName), std::move(redoName));
}

PF_DEFINE_CLASS(CMMultipleChange, CMChange);

namespace {

// Puts back a part after another one failed; its own failure is logged so that the first goes on.
template <class Action> void putBack(CMChange& part, Action action)
{
    try {
        (part.*action)();
    } catch (const std::exception& failure) {
        pf::log("Could not put back %s after a failed part: %s", part.className(), failure.what());
    } catch (...) {
        pf::log("Could not put back %s after a failed part", part.className());
    }
}

} // namespace

// All or nothing: when a part raises, the parts already undone are redone before the exception
// goes on, and the reverse for redo.
void CMMultipleChange::undoChange()
{
    // The copy holds its own references, so the loop and the rollback see the same parts even if
    // m_parts changes meanwhile.
    std::vector<pf::Ref<CMChange>> parts = m_parts;
    // Counts finished parts from the end. With 3 parts and undone at 1, the next is parts[1]; if
    // it raises, only parts[2] is redone.
    std::size_t undone = 0;
    try {
        for (; undone < parts.size(); ++undone)
            parts[parts.size() - 1 - undone]->undoChange();
    } catch (...) {
        for (std::size_t i = parts.size() - undone; i < parts.size(); ++i)
            putBack(*parts[i], &CMChange::redoChange);
        throw;
    }
    CMChange::undoChange();
}

void CMMultipleChange::redoChange()
{
    std::vector<pf::Ref<CMChange>> parts = m_parts;
    std::size_t redone = 0;
    try {
        for (; redone < parts.size(); ++redone)
            parts[redone]->redoChange();
    } catch (...) {
        // The part that raised is not counted: if parts[2] fails, redone is 2, and parts[1] then
        // parts[0] are undone.
        while (redone > 0)
            putBack(*parts[--redone], &CMChange::undoChange);
        throw;
    }
    CMChange::redoChange();
}

const CMChange* CMMultipleChange::namingPart() const
{
    for (const auto& part : m_parts) {
        if (!part->isRealChange())
            continue;
        std::string name = part->undoChangeName();
        if (!name.empty() && name != CMUndoTitle && name != CMLocalizedTitle(CMUndoTitle))
            return part.get();
    }
    return nullptr;
}

std::string CMMultipleChange::undoChangeName() const
{
    if (std::string name = CMChange::undoChangeName(); !name.empty())
        return name;
    const CMChange* part = namingPart();
    return part ? part->undoChangeName() : std::string();
}

std::string CMMultipleChange::redoChangeName() const
{
    if (std::string name = CMChange::redoChangeName(); !name.empty())
        return name;
    // The part is chosen by its undo name here too, so both titles come from the same part.
    const CMChange* part = namingPart();
    return part ? part->redoChangeName() : std::string();
}

void CMMultipleChange::finishChange()
{
    for (const auto& part : m_parts)
        part->finishChange();
    CMChange::finishChange();
}

bool CMMultipleChange::isRealChange() const
{
    return std::ranges::any_of(m_parts, [](const auto& part) { return part->isRealChange(); });
}

void CMMultipleChange::removePart(const CMChange& part)
{
    std::erase_if(m_parts, [&](const auto& each) { return each.get() == &part; });
}
