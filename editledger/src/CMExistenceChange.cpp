/*
 * Makes adding or removing one model object an undoable change whose edit happens when the change
 * ends, not when it starts. Ending runs the same path as redo, and undo calls the opposite method
 * of the object. The object is handed the change each time, so what it stores under a key in one
 * call can be read back in a later one. Titles set on the change win over those the object
 * supplies.
 */
#include <editledger/CMExistenceChange.h>
#include <editledger/CMExistenceChangeProtocol.h>
#include <pf/Class.h>
#include <pf/Exception.h>

std::string CMExistenceChangeProtocol::undoChangeNameForAdd(const CMExistenceChange&) const
{
    return {};
}
std::string CMExistenceChangeProtocol::redoChangeNameForAdd(const CMExistenceChange&) const
{
    return {};
}
std::string CMExistenceChangeProtocol::undoChangeNameForRemove(const CMExistenceChange&) const
{
    return {};
}
std::string CMExistenceChangeProtocol::redoChangeNameForRemove(const CMExistenceChange&) const
{
    return {};
}

pf::Ref<CMExistenceChange> CMExistenceChange::existenceChangeToAddObject(pf::Object& object)
{
    return pf::make<CMExistenceChange>(object, Kind::Add);
}

pf::Ref<CMExistenceChange> CMExistenceChange::existenceChangeToRemoveObject(pf::Object& object)
{
    return pf::make<CMExistenceChange>(object, Kind::Remove);
}

CMExistenceChange::CMExistenceChange(pf::Object& object, Kind kind)
    : m_object(object)
    , m_kind(kind)
{
    // Called only for its check: an object that does not adopt the protocol raises here, before
    // the change can be started.
    subject();
}

CMExistenceChange::~CMExistenceChange() = default;

PF_DEFINE_CLASS(CMExistenceChange, CMChange);

CMExistenceChangeProtocol& CMExistenceChange::subject() const
{
    auto* adopted = dynamic_cast<CMExistenceChangeProtocol*>(m_object.get());
    if (!adopted)
        pf::raise(pf::InvalidArgumentException, "%s does not adopt CMExistenceChangeProtocol",
            m_object->className());
    return *adopted;
}

void CMExistenceChange::setObject(pf::Ref<pf::Object> value, std::string key)
{
    // Erasing a key that is not in the map does nothing, so a null value for an unset key is
    // allowed.
    if (value)
        m_store.insert_or_assign(std::move(key), std::move(value));
    else
        m_store.erase(key);
}

// The pointer is borrowed from the store, which drops its reference when the key is replaced or
// removed.
pf::Object* CMExistenceChange::objectForKey(std::string_view key) const
{
    auto found = m_store.find(key);
    return found == m_store.end() ? nullptr : found->second.get();
}

// Ending the change does the edit: the object puts itself in or takes itself out.
void CMExistenceChange::saveAfterChange()
{
    redoExistence();
}

void CMExistenceChange::undoChange()
{
    if (m_kind == Kind::Add)
        subject().removeInChange(*this);
    else
        subject().addInChange(*this);
    CMChange::undoChange();
}

void CMExistenceChange::redoChange()
{
    redoExistence();
    CMChange::redoChange();
}

void CMExistenceChange::redoExistence()
{
    if (m_kind == Kind::Add)
        subject().addInChange(*this);
    else
        subject().removeInChange(*this);
}

std::string CMExistenceChange::undoChangeName() const
{
    if (std::string name = CMChange::undoChangeName(); !name.empty())
        return name;
    // The kind picks the method, not the direction: undoing an Add takes the object out, yet it is
    // still named by undoChangeNameForAdd.
    return m_kind == Kind::Add ? subject().undoChangeNameForAdd(*this)
                               : subject().undoChangeNameForRemove(*this);
}

std::string CMExistenceChange::redoChangeName() const
{
    if (std::string name = CMChange::redoChangeName(); !name.empty())
        return name;
    return m_kind == Kind::Add ? subject().redoChangeNameForAdd(*this)
                               : subject().redoChangeNameForRemove(*this);
}
