#pragma once

#include <pf/Forward.h>
#include <string>

// Adopted by model objects that object changes save and restore. The object change keeps the
// states in fresh instances of the object's class (made by its class's factory, so they have no
// canvas, view or owner) or in holders the caller gives.
class CMObjectChangeProtocol {
public:
    // Takes the values an undo must restore from a source of the same kind: the object fills a
    // state from itself, and is restored from a state.
    virtual void copyValuesFrom(const pf::Object& source) = 0;
    // Titles of a change from one state to the other. Empty: nothing to name.
    virtual std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const;
    virtual std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const;

protected:
    ~CMObjectChangeProtocol() = default;
};
