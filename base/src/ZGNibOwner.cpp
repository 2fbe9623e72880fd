/*
 * Loads the interface file that belongs to an object. The free loadInterfaceFileFrom lets a
 * ZGNibOwner choose its own file name and uses the class name for other objects; both ways end in
 * load, which finds the file and raises when it is missing or cannot be loaded. An owner with an
 * empty name builds its interface in createInterface instead.
 */
#include <ZeltBase/ZGNibOwner.h>
#include <pf/Bundle.h>
#include <pf/Exception.h>
#include <pf/InterfaceLoader.h>
#include <pf/Log.h>
#include <string_view>

namespace {

void load(pf::Object& owner, std::string name, pf::Bundle* bundle)
{
    std::string extension(".");
    extension += pf::InterfaceFileType;
    if (name.ends_with(extension)) {
        // The type is passed separately to pathForResource, so a name that keeps the extension
        // would be searched for with it twice.
        name.resize(name.size() - extension.size());
        pf::log("Warning: -loadInterfaceFileFrom: in ZeltBase called -interfaceFileName on class %s and got "
                "back a string ending in '%s'.  Please remove the trailing %s in the source code",
            owner.className(), extension, extension);
    }
    std::optional<std::string> path;
    pf::Bundle* searched = bundle;
    if (bundle) {
        path = bundle->pathForResource(name, pf::InterfaceFileType);
    } else {
        // Without a given bundle the main one goes first, so an application's file takes
        // precedence over one in the bundle found for the owner. A given bundle is the only one
        // searched.
        searched = &pf::Bundle::main();
        path = searched->pathForResource(name, pf::InterfaceFileType);
        if (!path)
            path = pf::Bundle::forObject(owner).pathForResource(name, pf::InterfaceFileType);
    }
    if (!path)
        pf::raise(pf::GenericException, "Could not locate interface file %s in %@", name, searched);
    if (!pf::loadInterfaceFile(*path, owner))
        pf::raise(pf::GenericException, "Error loading interface file %s in %@", *path, searched);
}

} // namespace

void loadInterfaceFileFrom(pf::Object& owner, pf::Bundle* bundle)
{
    if (auto* nibOwner = dynamic_cast<ZGNibOwner*>(&owner))
        nibOwner->loadInterfaceFileFrom(bundle);
    else
        load(owner, owner.className(), bundle);
}

std::string ZGNibOwner::interfaceFileName() const
{
    // ZGNibOwner need not itself be a pf::Object, hence the cast across; an owner that is none has
    // no class name and gets the empty one.
    const auto* owner = dynamic_cast<const pf::Object*>(this);
    return owner ? owner->className() : std::string();
}

void ZGNibOwner::loadInterfaceFileFrom(pf::Bundle* bundle)
{
    std::string name = interfaceFileName();
    if (name.empty()) {
        createInterface();
        return;
    }
    auto* owner = dynamic_cast<pf::Object*>(this);
    if (!owner)
        pf::raise(pf::InvalidArgumentException, "An interface file's owner must be an object");
    load(*owner, std::move(name), bundle);
}
