/*
 * Saves a model object's values when a change starts and ends, and copies them back for undo and
 * redo. Everything moves through copyValuesFrom: fill copies from the object into a state, while
 * undo and redo copy from a state into the object. The object itself stays the same instance
 * throughout, so only its values change.
 */
#include <editledger/CMObjectChange.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <type_traits>

namespace {

// O is deduced with its constness, so a const object gives a const protocol reference. The
// dynamic_cast goes sideways, from pf::Object to a protocol class that does not derive from it.
template <class O> auto& adopter(O& object)
{
    using Protocol
        = std::conditional_t<std::is_const_v<O>, const CMObjectChangeProtocol, CMObjectChangeProtocol>;
    auto* adopted = dynamic_cast<Protocol*>(&object);
    if (!adopted)
        pf::raise(
            pf::InvalidArgumentException, "%s does not adopt CMObjectChangeProtocol", object.className());
    return *adopted;
}

} // namespace

std::string CMObjectChangeProtocol::undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return {};
}

std::string CMObjectChangeProtocol::redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return {};
}

pf::Ref<CMObjectChange> CMObjectChange::objectChangeWithObject(pf::Object& object)
{
    return pf::make<CMObjectChange>(object);
}

pf::Ref<CMObjectChange> CMObjectChange::objectChangeWithObject(
    pf::Object& object, pf::Object& beforeObject, pf::Object& afterObject)
{
    return pf::make<CMObjectChange>(object, beforeObject, afterObject);
}

CMObjectChange::CMObjectChange(pf::Object& object)
    : m_object(object)
{
    adopter(object);
}

CMObjectChange::CMObjectChange(pf::Object& object, pf::Object& beforeObject, pf::Object& afterObject)
    : m_object(object)
    , m_before(beforeObject)
    , m_after(afterObject)
{
    // All three are checked now, so that an unsuitable holder raises at construction and not in
    // the middle of an edit.
    adopter(object);
    adopter(beforeObject);
    adopter(afterObject);
}

CMObjectChange::~CMObjectChange() = default;

PF_DEFINE_CLASS(CMObjectChange, CMChange);

// A state is a fresh instance of the object's class unless the caller gave a holder.
pf::Ref<pf::Object> CMObjectChange::fill(const pf::Ref<pf::Object>& holder) const
{
    // A holder given by the caller is filled in place, which overwrites the values it had.
    pf::Ref<pf::Object> state = holder ? holder : m_object->objectClass().instantiate();
    adopter(*state).copyValuesFrom(*m_object);
    return state;
}

void CMObjectChange::saveBeforeChange()
{
    m_before = fill(m_before);
}

void CMObjectChange::saveAfterChange()
{
    m_after = fill(m_after);
}

void CMObjectChange::undoChange()
{
    // Without a saved state the object keeps its present values.
    if (m_before)
        adopter(*m_object).copyValuesFrom(*m_before);
    CMChange::undoChange();
}

void CMObjectChange::redoChange()
{
    if (m_after)
        adopter(*m_object).copyValuesFrom(*m_after);
    CMChange::redoChange();
}

std::string CMObjectChange::undoChangeName() const
{
    // The object's method takes both states by reference, so while either is null, as m_after may
    // be until the change ends, the empty name is returned instead.
    if (std::string name = CMChange::undoChangeName(); !name.empty() || !m_before || !m_after)
        return name;
    return adopter(*m_object).undoChangeNameForChangeFrom(*m_before, *m_after);
}

std::string CMObjectChange::redoChangeName() const
{
    if (std::string name = CMChange::redoChangeName(); !name.empty() || !m_before || !m_after)
        return name;
    return adopter(*m_object).redoChangeNameForChangeFrom(*m_before, *m_after);
}
