#pragma once

#include <editledger/CMChange.h>

class CMObjectChangeProtocol;

// Brackets edits of one model object that adopts CMObjectChangeProtocol. Starting it fills the
// before state from the object with copyValuesFrom, ending it the after state; undo gives the object
// the before state back, redo the after state. The titles are the object's, for those two states,
// unless fixed titles were set.
class CMObjectChange : public CMChange {
public:
    // The states are fresh instances of the object's class. Raises the invalid-argument exception
    // when the object does not adopt the protocol.
    static pf::Ref<CMObjectChange> objectChangeWithObject(pf::Object& object);
    // The states are kept in the two holders given, which adopt the protocol too.
    static pf::Ref<CMObjectChange> objectChangeWithObject(
        pf::Object& object, pf::Object& beforeObject, pf::Object& afterObject);

    explicit CMObjectChange(pf::Object& object);
    CMObjectChange(pf::Object& object, pf::Object& beforeObject, pf::Object& afterObject);
    ~CMObjectChange() override;

    PF_CLASS();

    pf::Object& object() const { return *m_object; }
    // Null until the change has filled them (or holders were given).
    pf::Object* beforeObject() const { return m_before.get(); }
    pf::Object* afterObject() const { return m_after.get(); }

    void saveBeforeChange() override;
    void saveAfterChange() override;
    void undoChange() override;
    void redoChange() override;
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;

private:
    pf::Ref<pf::Object> fill(const pf::Ref<pf::Object>& holder) const;

    pf::Ref<pf::Object> m_object;
    pf::Ref<pf::Object> m_before;
    pf::Ref<pf::Object> m_after;
};
