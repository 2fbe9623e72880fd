#include "Titles.h"

#include <algorithm>
#include <editledger/CMMultipleChange.h>
#include <pf/Class.h>

CMMultipleChange::CMMultipleChange(std::string undoName, std::string redoName)
{
    setUndoChangeName(std::move(undoName), std::move(redoName));
}

pf::Class& CMMultipleChange::classObject()
{
    static pf::Class& defined
        = pf::Class::define<CMMultipleChange>("CMMultipleChange", CMChange::classObject());
    return defined;
}

const pf::Class& CMMultipleChange::objectClass() const
{
    return classObject();
}

void CMMultipleChange::undoChange()
{
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        (*it)->undoChange();
    CMChange::undoChange();
}

void CMMultipleChange::redoChange()
{
    for (const auto& part : m_parts)
        part->redoChange();
    CMChange::redoChange();
}

const CMChange* CMMultipleChange::namingPart() const
{
    for (const auto& part : m_parts) {
        if (!part->isRealChange())
            continue;
        std::string name = part->undoChangeName();
        if (!name.empty() && name != CMUndoTitle)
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
