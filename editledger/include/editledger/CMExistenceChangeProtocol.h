#pragma once

#include <string>

class CMExistenceChange;

// Adopted by model objects that existence changes put into their container and take out of it.
// The change is a keyed store for what the object needs to put itself back (its place, say).
class CMExistenceChangeProtocol {
public:
    virtual void addInChange(CMExistenceChange& change) = 0;
    virtual void removeInChange(CMExistenceChange& change) = 0;
    // Titles. Empty: nothing to name.
    virtual std::string undoChangeNameForAdd(const CMExistenceChange& change) const;
    virtual std::string redoChangeNameForAdd(const CMExistenceChange& change) const;
    virtual std::string undoChangeNameForRemove(const CMExistenceChange& change) const;
    virtual std::string redoChangeNameForRemove(const CMExistenceChange& change) const;

protected:
    ~CMExistenceChangeProtocol() = default;
};
