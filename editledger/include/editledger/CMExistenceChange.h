#pragma once

#include <editledger/CMChange.h>
#include <functional>
#include <map>
#include <string_view>

class CMExistenceChangeProtocol;

// Puts a model object that adopts CMExistenceChangeProtocol into its container, or takes it out: by
// the time the change has ended, the object has added itself (addInChange) or removed itself
// (removeInChange). Undo does the reverse, redo the same again. Between the two the change keeps
// what the object stored in it.
class CMExistenceChange : public CMChange {
public:
    // Raise the invalid-argument exception when the object does not adopt the protocol.
    static pf::Ref<CMExistenceChange> existenceChangeToAddObject(pf::Object& object);
    static pf::Ref<CMExistenceChange> existenceChangeToRemoveObject(pf::Object& object);

    enum class Kind { Add, Remove };
    CMExistenceChange(pf::Object& object, Kind kind);
    ~CMExistenceChange() override;

    PF_CLASS();

    pf::Object& object() const { return *m_object; }
    Kind kind() const { return m_kind; }

    // The keyed store; a null value removes the key.
    void setObject(pf::Ref<pf::Object> value, std::string key);
    // Null when nothing is stored under the key.
    pf::Object* objectForKey(std::string_view key) const;

    // Adds or removes the object.
    void saveAfterChange() override;
    void undoChange() override;
    void redoChange() override;
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;

private:
    CMExistenceChangeProtocol& subject() const;
    void redoExistence();

    pf::Ref<pf::Object> m_object;
    Kind m_kind;
    std::map<std::string, pf::Ref<pf::Object>, std::less<>> m_store;
};
