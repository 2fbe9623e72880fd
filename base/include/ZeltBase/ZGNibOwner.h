#pragma once

#include <pf/Forward.h>
#include <string>

namespace pf {
class Bundle;
}

// Loads the interface file named after the owner's class ("<name>.interface") and binds the owner
// to the file's "NSOwner". Without a bundle the file is looked up in the main bundle, then in the
// bundle of the owner's class. A missing file raises the generic exception "Could not locate
// interface file <name> in <bundle>"; a file the loader rejects, "Error loading interface file
// <path> in <bundle>". An owner that derives from ZGNibOwner may name another file, or build its
// interface in code by answering the empty name.
void loadInterfaceFileFrom(pf::Object& owner, pf::Bundle*);
inline void loadInterfaceFile(pf::Object& owner)
{
    loadInterfaceFileFrom(owner, nullptr);
}

// What an owner of an interface file may override. Panel and view owners override
// loadInterfaceFileFrom and call this one first.
class ZGNibOwner {
public:
    virtual ~ZGNibOwner() = default;

    // The name of the owner's class; owners override it to share one file among classes.
    virtual std::string interfaceFileName() const;
    // Sent instead of loading when interfaceFileName is empty.
    virtual void createInterface() { }

    void loadInterfaceFile() { loadInterfaceFileFrom(nullptr); }
    virtual void loadInterfaceFileFrom(pf::Bundle*);
};
