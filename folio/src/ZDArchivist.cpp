/*
 * Keeps a document on disk as a tree of nodes, each standing for a file or folder whose path is
 * put together from the names above it. Nodes are made by name or rebuilt from archived
 * dictionaries, where a folder reads its entries in turn. Saving runs down the tree: a folder sees
 * to its own directory before its children write into it, and leaves write through a delegate or
 * copy the file they have. A parent owns its children, while a child only points back, so that
 * pointer must be cut before the parent goes. Removal is marked first and carried out later.
 */
#include "FolioSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDArchivist.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <algorithm>
#include <cerrno>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/FileTree.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view KeyClassName = "className";
constexpr std::string_view KeyName = "name";
constexpr std::string_view KeyChildren = "children";
constexpr std::string_view LinkLeadsOut
    = "%s in %s is a link that leads outside the document, and nothing is written through it: save the "
      "document to make it a folder of the document's own, then try again.";

// Archived class name to the name used in its place, shared by the whole process and built on the
// first call.
std::unordered_map<std::string, std::string>& substitutions()
{
    static std::unordered_map<std::string, std::string> table(8);
    return table;
}

// Makes a folder that takes the mode and group of the folder it is made in, so that a private or
// group-shared document stays so.
void makeDirectory(const std::string& path)
{
    if (!ZGFileOperator::createDirectoryAtPath(path, nullptr))
        folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", path);
    auto folder = pf::FileManager::attributes(pf::deletingLastPathComponent(path), true);
    bool groupGiven = true;
    // A folder that cannot take the mode is removed again before the exception, so none is left
    // behind with other access than its surroundings. If the attributes of the enclosing folder
    // cannot be had, the new one keeps the mode it was made with.
    if (folder && folder->type == pf::FileType::Directory
        && !folio::giveModeAndGroup(
            path, folder->posixPermissions(), folder->groupOwnerAccountID, groupGiven)) {
        ZGFileOperator::removeFileAtPath(path);
        folio::raiseLocalized(ZDFileCreationException, "Failed to create file at path:%s", path);
    }
}

// An archivist class that can be made by name, or null.
const pf::Class* archivistClassNamed(std::string_view name)
{
    const pf::Class* found = pf::Class::named(name);
    if (!found || !found->isSubclassOf(ZDArchivist::classObject()) || !found->canInstantiate())
        return nullptr;
    return found;
}

} // namespace

PF_DEFINE_CLASS(ZDArchivist, ZGObject);

// Only the new name must belong to a class that can be made; the old one may name a class that no
// longer exists. The table is looked up once per entry, so with A to B and B to C registered, an
// archive naming A is read as B, not C.
void ZDArchivist::substituteClassName(std::string_view oldName, std::string_view newName)
{
    if (oldName.empty() || !archivistClassNamed(newName))
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad class name.");
    substitutions()[std::string(oldName)] = std::string(newName);
}

void ZDArchivist::removeClassSubstitutions()
{
    substitutions().clear();
}

// Picks the class for one archived entry, makes the instance and lets it read the dictionary. For
// a folder that reading comes back here for every child dictionary, which is how the whole tree is
// rebuilt. The result points to its parent but is not yet among the parent's children: the caller
// adds it.
pf::Ref<ZDArchivist> ZDArchivist::archivistWithDictionary(
    const pf::Dictionary& dictionary, ZDDirectoryArchivist* parent)
{
    auto* name = dictionary.objectForKeyAs<pf::String>(KeyClassName);
    if (!name)
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad dictionary encountered.");
    std::string className = name->str();
    if (auto found = substitutions().find(className); found != substitutions().end())
        className = found->second;
    const pf::Class* archivistClass = archivistClassNamed(className);
    // The base class's own name is let through even if it cannot be instantiated, because below a
    // parent the real class is chosen from what the entry holds.
    bool plain = pf::Class::named(className) == &classObject();
    if (!archivistClass && !plain)
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad dictionary encountered.");
    auto* entryName = dictionary.objectForKeyAs<pf::String>(KeyName);
    // Left empty for a root or an unnamed entry, which then counts as not being on the disk.
    std::string entry = parent && entryName
        ? pf::appendingPathComponent(parent->archivistFileName(), entryName->str())
        : std::string();
    pf::Ref<ZDArchivist> archivist
        = archivistClass ? pf::dynamicCast<ZDArchivist>(archivistClass->instantiate()) : nullptr;
    // The exception name matters: the loop in the folder's initWithDictionary skips an entry on
    // other pf exceptions but passes ZDRestoreException on, so this one stops the opening.
    if (parent && archivist && archivist->belongsAtRoot())
        // Below the root it would save itself over the folder its parent is being saved into.
        folio::raiseLocalized(ZDRestoreException,
            "Damaged document: the entry %s is archived as %s, which only a document itself may be",
            entry.empty() ? parent->archivistFileName() : entry, className);
    if (parent && (plain || !archivist || !archivist->canHaveChildren())) {
        // An entry is read as what it holds: the base class writes nothing, and a leaf would copy a
        // folder along as one file, hiding the files listed in it.
        bool isDirectory = false;
        bool onDisk = !entry.empty() && ZGFileOperator::fileExistsAtPath(entry, &isDirectory);
        bool listsChildren = dictionary.objectForKey(std::string(KeyChildren)) != nullptr;
        // A plain entry becomes a folder if it lists children or a folder is on the disk, and a
        // file otherwise. A leaf class is overruled only when both hold: with a children list and
        // a folder at its path it is read as a folder, with a regular file there it stays the leaf
        // it was.
        if (plain ? listsChildren || (onDisk && isDirectory) : listsChildren && onDisk && isDirectory)
            archivist = pf::make<ZDDirectoryArchivist>();
        else if (plain)
            archivist = pf::make<ZDFileArchivist>();
    }
    if (!archivist)
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad dictionary encountered.");
    archivist->initWithDictionary(dictionary, parent);
    return archivist;
}

// A root takes an absolute path as its name, a child a name without a slash. Both checks come
// before the parent is touched, so a refused name leaves the tree as it was.
void ZDArchivist::initName(const std::string& name, ZDDirectoryArchivist* parent)
{
    bool hasDirectoryPart = name.find('/') != std::string::npos;
    if (parent ? hasDirectoryPart : !pf::isAbsolutePath(name))
        folio::raiseLocalized(pf::InvalidArgumentException, "Name specified has an invalid path");
    if (parent && !parent->canHaveChildren())
        folio::raiseLocalized(pf::InvalidArgumentException, "Parent specified is not a valid parent");
    m_parent = parent;
    if (parent)
        parent->addChild(this);
    m_archivistName = name;
    m_markedForRemoval = false;
    // addChild ran before the name was set, so an index built in between would hold the node under
    // its former name.
    if (m_parent)
        m_parent->m_nameIndexValid = false;
}

void ZDArchivist::initWithDictionary(const pf::Dictionary& dictionary, ZDDirectoryArchivist* parent)
{
    ZGObject::initWithDictionary(dictionary);
    // Only the link upwards is set; the folder that is reading adds the node to its children once
    // it has checked for a duplicate name.
    m_parent = parent;
    m_markedForRemoval = false;
    // A root is named by whoever reads it, never by its archive.
    if (auto* name = dictionary.objectForKeyAs<pf::String>(KeyName); name && parent)
        m_archivistName = name->str();
    // A child's name is one component: anything else could reach outside the document.
    if (parent
        && (m_archivistName.empty() || m_archivistName == "." || m_archivistName == ".."
            || m_archivistName.find('/') != std::string::npos))
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad dictionary encountered.");
}

pf::Ref<pf::MutableDictionary> ZDArchivist::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(6);
    // A marked node is archived as an empty dictionary. Having no class name, it is refused by
    // archivistWithDictionary on the next read and skipped by the folder's loop, so the node is
    // gone from the reopened document.
    if (m_markedForRemoval)
        return dictionary;
    dictionary->setObject(pf::String::make(objectClass().name()), std::string(KeyClassName));
    if (m_parent) {
        pf::assertion(
            m_archivistName.find('/') == std::string::npos, "ERROR: We are writing an absolute path");
        dictionary->setObject(pf::String::make(m_archivistName), std::string(KeyName));
    }
    return dictionary;
}

// Gives the reason why nothing may be written into the folder, or an empty string if it may. The
// root's own refusal comes first, then each folder on the way down is tested for being a link that
// leads out.
std::string ZDArchivist::whyNotWritable(const ZDDirectoryArchivist& folder)
{
    // root() is null for the root itself, so a folder without a parent stands for its own top.
    const ZDArchivist* top = folder.parent() ? folder.root() : &folder;
    if (std::string refusal = top->writeRefusal(); !refusal.empty())
        return refusal;
    // Collected from the folder upwards, without the root, and walked backwards so that the
    // outermost link is the one reported. For a folder x/y in /d/Doc the paths tested are /d/Doc/x
    // and then /d/Doc/x/y.
    std::vector<const ZDArchivist*> way;
    for (const ZDArchivist* node = &folder; node->parent(); node = node->parent())
        way.push_back(node);
    if (way.empty())
        return {};
    std::string rootFolder = top->archivistFileName();
    for (auto node = way.rbegin(); node != way.rend(); ++node) {
        std::string path = (*node)->archivistFileName();
        struct stat status { };
        // lstat looks at the link and not at what it leads to. A link that stays inside the root
        // folder is accepted, and so is a path that does not exist yet.
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)
            && !folio::isSameOrInside(path, rootFolder))
            return pf::format(folio::localized(LinkLeadsOut), (*node)->archivistFileNameRelativeToRoot(),
                pf::lastPathComponent(rootFolder));
    }
    return {};
}

// Whether the node's file may be removed: it is inside the document's own folder.
bool ZDArchivist::removalStaysInside() const
{
    // A root has no folder above it to ask, so it gets no refusal here. The destructor asks this
    // too, which is why a refusal is logged and returned instead of raised.
    std::string why = m_parent ? whyNotWritable(*m_parent) : std::string();
    if (!why.empty())
        pf::log("%@ is left on the disk: %@", pf::String::make(archivistFileName()).get(),
            pf::String::make(why).get());
    return why.empty();
}

// Carries out a removal marked earlier: the file goes first, then the node leaves its parent. The
// order matters, since both the path and the question about siblings need the parent.
void ZDArchivist::commitRemoval()
{
    if (!m_markedForRemoval)
        return;
    // The parent may hold the last reference, and removeChild gives it up.
    pf::Ref<ZDArchivist> keep(this);
    // A file that another node names is that node's as well.
    if (!sharesFileWithSibling() && removalStaysInside())
        ZGFileOperator::removeFileAtPath(archivistFileName());
    // Without this the destructor of a root, whose name is a full path, would try the removal a
    // second time.
    m_markedForRemoval = false;
    if (m_parent)
        m_parent->removeChild(this);
}

// The base node has no contents, so this and the empty methods below only give a folder's walk
// something to call on every child.
void ZDArchivist::autoSaveToPath(const std::string&)
{
}
void ZDArchivist::save()
{
}
void ZDArchivist::saveAsNewPath(const std::string&)
{
}
void ZDArchivist::saveToNewPath(const std::string&)
{
}
void ZDArchivist::restore()
{
}
void ZDArchivist::unarchiveRestore()
{
}
void ZDArchivist::finishArchiving()
{
}

// Null for the root itself, not the node: callers that may start at the top have to handle that.
ZDArchivist* ZDArchivist::root() const
{
    if (!m_parent)
        return nullptr;
    ZDArchivist* node = m_parent;
    while (node->m_parent)
        node = node->m_parent;
    return node;
}

// Built anew on each call by climbing to the root, so renaming a folder moves the paths of
// everything below it. With the root at /d/Doc, a leaf b in folder a gives /d/Doc/a/b.
std::string ZDArchivist::archivistFileName() const
{
    if (!m_parent)
        return rootPath();
    return pf::appendingPathComponent(m_parent->archivistFileName(), m_archivistName);
}

std::string ZDArchivist::archivistFileNameRelativeToRoot() const
{
    if (!m_parent)
        return {};
    return pf::appendingPathComponent(m_parent->archivistFileNameRelativeToRoot(), m_archivistName);
}

bool ZDArchivist::archivistFileValid() const
{
    return ZGFileOperator::fileExistsAtPath(archivistFileName());
}

// Removes the file of a node that was marked but never committed. A child already cut off from its
// parent has only a bare name, which no longer tells where its file is, so nothing is removed
// then. Siblings sharing the file are not asked about here: the folder's destructor has unmarked
// such children beforehand.
ZDArchivist::~ZDArchivist()
{
    if (m_markedForRemoval && !m_archivistName.empty() && (m_parent || pf::isAbsolutePath(m_archivistName))
        && removalStaysInside())
        ZGFileOperator::removeFileAtPath(archivistFileName());
}

std::string ZDArchivist::makeUniqueFromPath(const std::string& path) const
{
    // Two nodes of one name would write one file, and the removal of either would take the other's.
    auto taken = [&](const std::string& candidate) {
        if (ZGFileOperator::fileExistsAtPath(candidate))
            return true;
        // A root has no siblings, so only the disk can hold its name.
        if (!m_parent)
            return false;
        // The node is usually among its parent's children by now, so it must not count itself as
        // the one holding the name.
        const std::vector<ZDArchivist*>* named = m_parent->childrenNamed(pf::lastPathComponent(candidate));
        return named
            && std::any_of(named->begin(), named->end(), [&](ZDArchivist* node) { return node != this; });
    };
    if (!taken(path))
        return path;
    std::string extension = pf::pathExtension(path);
    std::string base = pf::deletingPathExtension(path);
    // Numbers go before the extension and always start from the original name, so they do not pile
    // up: pic.tiff gives pic.1.tiff, then pic.2.tiff, and a plain pic gives pic.1.
    for (int n = 1;; ++n) {
        std::string candidate
            = extension.empty() ? pf::format("%s.%d", base, n) : pf::format("%s.%d.%s", base, n, extension);
        if (!taken(candidate))
            return candidate;
    }
}

bool ZDArchivist::sharesFileWithSibling() const
{
    if (!m_parent)
        return false;
    const std::vector<ZDArchivist*>* named = m_parent->childrenNamed(m_archivistName);
    return named
        && std::any_of(named->begin(), named->end(), [&](ZDArchivist* node) { return node != this; });
}

// For a root the directory is itself the target; a child is placed in it under its own name.
std::string ZDArchivist::targetForDirectory(const std::string& directory) const
{
    return m_parent ? pf::appendingPathComponent(directory, m_archivistName) : directory;
}

void ZDArchivist::adoptUniquePath(const std::string& uniquePath)
{
    // A root's name is its whole path, a child's only the last component, as initName demands.
    setArchivistName(m_parent ? pf::lastPathComponent(uniquePath) : uniquePath);
}

// Renaming has to clear the parent's index, which is keyed by name; otherwise the node would still
// be found under the old one.
void ZDArchivist::setArchivistName(std::string name)
{
    m_archivistName = std::move(name);
    if (m_parent)
        m_parent->m_nameIndexValid = false;
}

// Directories.

pf::Ref<ZDDirectoryArchivist> ZDDirectoryArchivist::archivistName(
    const std::string& name, ZDDirectoryArchivist* parent)
{
    pf::Ref<ZDDirectoryArchivist> directory = pf::make<ZDDirectoryArchivist>();
    directory->initName(name, parent);
    return directory;
}

PF_DEFINE_CLASS(ZDDirectoryArchivist, ZDArchivist);

// Makes a new folder on the disk together with its node. If the wanted name is taken, the folder
// gets a numbered one, and the node takes over that name only once the folder exists.
void ZDDirectoryArchivist::initName(const std::string& name, ZDDirectoryArchivist* parent)
{
    // Asked before the node joins the parent, so a refusal needs nothing undone.
    if (parent)
        if (std::string why = whyNotWritable(*parent); !why.empty())
            throw pf::Exception(std::string(ZDFileCreationException), why);
    ZDArchivist::initName(name, parent);
    m_children.clear();
    m_nameIndexValid = false;
    m_children.reserve(2);
    std::string unique = makeUniqueFromPath(archivistFileName());
    try {
        createEmptyDirectory(unique);
    } catch (...) {
        // The base has already added the node to the parent; left there, it would stand for a
        // folder that was never made.
        if (parent)
            parent->removeChild(this);
        throw;
    }
    adoptUniquePath(unique);
}

// For a root whose folder the caller has already made: nothing is created and the name is not made
// unique, so the path must be absolute and final.
void ZDDirectoryArchivist::initRootAtMadeDirectory(const std::string& path)
{
    ZDArchivist::initName(path, nullptr);
    m_children.clear();
    m_nameIndexValid = false;
    m_children.reserve(2);
}

void ZDDirectoryArchivist::initWithDictionary(const pf::Dictionary& dictionary, ZDDirectoryArchivist* parent)
{
    ZDArchivist::initWithDictionary(dictionary, parent);
    // Needs the parent and name set by the base, and comes before the children, which may look for
    // their files in this folder.
    guaranteeDirectoryExists(archivistFileName());
    m_children.clear();
    m_nameIndexValid = false;
    auto* archived = dictionary.objectForKeyAs<pf::Array>(KeyChildren);
    if (!archived) {
        m_children.reserve(2);
        return;
    }
    m_children.reserve(archived->count());
    // Names kept so far in this folder. Entries a, b, a leave the first a and b.
    std::unordered_set<std::string> names;
    for (const pf::Ref<pf::Object>& entry : *archived) {
        auto* childDictionary = pf::dynamicCast<pf::Dictionary>(entry.get());
        if (!childDictionary)
            continue;
        pf::Ref<ZDArchivist> child;
        try {
            child = archivistWithDictionary(*childDictionary, this);
        } catch (const pf::Exception& exception) {
            // One broken entry does not keep the rest of the document from opening; a damaged tree
            // that no save could write back does.
            if (exception.name() == ZDRestoreException)
                throw;
            continue;
        }
        // Two files of one name cannot be written into one folder: the first keeps it.
        if (!names.insert(child->archivistName()).second) {
            pf::log("Damaged document: a second entry named %@ in %@ is left out",
                pf::String::make(child->archivistName()).get(), pf::String::make(archivistFileName()).get());
            continue;
        }
        // The child's parent was set while it was read, so only the owning reference is added.
        m_children.push_back(child);
    }
}

pf::Ref<pf::MutableDictionary> ZDDirectoryArchivist::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDArchivist::archiveDictionary();
    if (markedForRemoval())
        return dictionary;
    // The list is written even when it is empty, since the mere presence of the key makes
    // archivistWithDictionary read a plain entry as a folder.
    pf::Ref<pf::MutableArray> children = pf::MutableArray::withCapacity(m_children.size());
    for (const pf::Ref<ZDArchivist>& child : m_children)
        children->addObject(child->archiveDictionary());
    dictionary->setObject(children, std::string(KeyChildren));
    return dictionary;
}

std::string ZDDirectoryArchivist::targetDirectory(const std::string& path) const
{
    return parent() ? pf::appendingPathComponent(path, archivistName()) : path;
}

// Writes into a folder that may already hold an earlier save: its contents are kept, unlike in
// saveAsNewPath. A marked folder is passed over with everything in it.
void ZDDirectoryArchivist::autoSaveToPath(const std::string& path)
{
    if (markedForRemoval())
        return;
    std::string target = targetDirectory(path);
    guaranteeDirectoryExists(target);
    // The loop runs over a copy of the list, whose references keep each child alive and the
    // iteration valid even if a child leaves the folder while it is being saved. The other walks
    // below do the same.
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->autoSaveToPath(target);
}

void ZDDirectoryArchivist::save()
{
    if (markedForRemoval())
        return;
    guaranteeDirectoryExists(archivistFileName());
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->save();
}

// The target is emptied first, so it must not be the folder the document is in now: leaves without
// changes copy their files from there.
void ZDDirectoryArchivist::saveAsNewPath(const std::string& path)
{
    if (markedForRemoval())
        return;
    std::string target = targetDirectory(path);
    createEmptyDirectory(target);
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->saveAsNewPath(target);
}

// Like saveAsNewPath, but the leaves do not report to their delegates; finishArchiving has to be
// called afterwards for that.
void ZDDirectoryArchivist::saveToNewPath(const std::string& path)
{
    if (markedForRemoval())
        return;
    std::string target = targetDirectory(path);
    createEmptyDirectory(target);
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->saveToNewPath(target);
}

void ZDDirectoryArchivist::restore()
{
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->restore();
}

void ZDDirectoryArchivist::unarchiveRestore()
{
    // A folder that answers no keeps its whole subtree from being restored, since only its own
    // walk reaches the nodes below.
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        if (child->shouldRestoreAfterUnarchive())
            child->unarchiveRestore();
}

void ZDDirectoryArchivist::finishArchiving()
{
    if (markedForRemoval())
        return;
    for (pf::Ref<ZDArchivist> child : std::vector(m_children))
        child->finishArchiving();
}

// Takes a path relative to this folder, or an absolute one that leads to or through it, and
// returns null if nothing unmarked is found.
ZDArchivist* ZDDirectoryArchivist::findArchivistNamed(std::string_view path) const
{
    if (path.empty())
        return nullptr;
    std::vector<std::string> parts = folio::splitPath(path);
    std::size_t next = 0;
    if (parts.front().empty()) {
        std::string own = archivistFileName();
        if (path == own)
            return const_cast<ZDDirectoryArchivist*>(this);
        std::vector<std::string> ownParts = folio::splitPath(own);
        if (ownParts.size() > parts.size())
            return nullptr;
        // An absolute path must begin with this folder's own parts, and the search goes on behind
        // them. In /d/Doc, the path /d/Doc/a/b splits into an empty part, d, Doc, a and b, so next
        // becomes 3 and a is looked up first.
        for (std::size_t i = 0; i < ownParts.size(); ++i)
            if (ownParts[i] != parts[i])
                return nullptr;
        next = ownParts.size();
        if (next == parts.size())
            return nullptr;
    }
    ZDArchivist* found = nullptr;
    if (const std::vector<ZDArchivist*>* named = childrenNamed(parts[next])) {
        for (ZDArchivist* child : *named) {
            // A marked child is passed over, so another node that has taken the same name is found
            // instead.
            if (!child->markedForRemoval()) {
                found = child;
                break;
            }
        }
    }
    if (!found || next + 1 == parts.size())
        return found;
    // More parts follow, so the child has to be a folder; a leaf in the middle of the path gives
    // null.
    auto* directory = dynamic_cast<ZDDirectoryArchivist*>(found);
    return directory ? directory->findArchivistNamed(folio::joinPath(parts, next + 1)) : nullptr;
}

// Looks names up in an index rebuilt on demand, so each change to the children or to a child's
// name must clear m_nameIndexValid. The returned list holds unowned pointers in child order and
// lasts only until the next rebuild.
const std::vector<ZDArchivist*>* ZDDirectoryArchivist::childrenNamed(const std::string& name) const
{
    if (!m_nameIndexValid) {
        m_nameIndex.clear();
        for (const pf::Ref<ZDArchivist>& child : m_children)
            m_nameIndex[child->archivistName()].push_back(child.get());
        m_nameIndexValid = true;
    }
    auto named = m_nameIndex.find(name);
    return named == m_nameIndex.end() ? nullptr : &named->second;
}

bool ZDDirectoryArchivist::archivistFileValid() const
{
    bool isDirectory = false;
    return ZGFileOperator::fileExistsAtPath(archivistFileName(), &isDirectory) && isDirectory;
}

// Takes a reference but leaves the child's parent alone: initName has set it before calling,
// whereas insertChild sets it itself.
void ZDDirectoryArchivist::addChild(ZDArchivist* child)
{
    if (!child)
        return;
    m_children.emplace_back(child);
    m_nameIndexValid = false;
}

void ZDDirectoryArchivist::insertChild(ZDArchivist* child, std::size_t index)
{
    if (!child)
        return;
    child->setParent(this);
    m_nameIndexValid = false;
    // An index past the end is cut down to append: 9 in a list of three gives position 3.
    m_children.emplace(
        m_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_children.size())), child);
}

void ZDDirectoryArchivist::removeChild(ZDArchivist* child)
{
    if (!child)
        return;
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            // Moved out before the erase, so the child is still alive when its parent link is cut,
            // even if this was the last reference. The file on the disk is not touched here.
            pf::Ref<ZDArchivist> leaving = std::move(*it);
            m_children.erase(it);
            m_nameIndexValid = false;
            leaving->setParent(nullptr);
            return;
        }
    }
}

void ZDDirectoryArchivist::addDeleteFilesToArray(std::vector<std::string>& paths) const
{
    for (const pf::Ref<ZDArchivist>& child : m_children) {
        // A marked folder gives only its own path, which covers all that is in it, so the walk
        // does not go down into it.
        if (child->markedForRemoval())
            paths.push_back(child->archivistFileNameRelativeToRoot());
        else if (auto* directory = dynamic_cast<const ZDDirectoryArchivist*>(child.get()))
            directory->addDeleteFilesToArray(paths);
    }
}

// Leaves an empty folder at the path: an existing one is kept and cleared out, a missing one is
// made.
void ZDDirectoryArchivist::createEmptyDirectory(const std::string& path)
{
    if (ZGFileOperator::fileExistsAtPath(path)) {
        auto entries = ZGFileOperator::directoryContentsAtPath(path, true);
        if (!entries)
            folio::raiseLocalized(ZDFileCreationException, "Failed to remove file at path:%s", path);
        // All entries are tested before the first is removed, so one that cannot be deleted stops
        // the call with the contents still whole.
        for (const std::string& entry : *entries)
            if (!ZGFileOperator::isDeletableFileAtPath(entry))
                folio::raiseLocalized(ZDFileCreationException, "Failed to remove file at path:%s", path);
        for (const std::string& entry : *entries)
            if (!ZGFileOperator::removeFileAtPath(entry))
                folio::raiseLocalized(ZDFileCreationException, "Failed to remove file at path:%s", path);
        return;
    }
    makeDirectory(path);
}

void ZDDirectoryArchivist::guaranteeDirectoryExists(const std::string& path)
{
    if (ZGFileOperator::fileExistsAtPath(path))
        return;
    makeDirectory(path);
}

ZDDirectoryArchivist::~ZDDirectoryArchivist()
{
    // Children that outlive the directory must not reach back to it; a marked child whose file
    // another child names leaves that file to it.
    for (pf::Ref<ZDArchivist>& child : m_children)
        if (child->markedForRemoval() && child->sharesFileWithSibling())
            child->unmarkForRemoval();
    // A child with no other owner keeps its link, because it is destroyed by the clear below and,
    // if marked, needs its parent to find its file.
    for (pf::Ref<ZDArchivist>& child : m_children)
        if (child->retainCount() > 1)
            child->setParent(nullptr);
    // Done in the body, while this folder's name and parent can still answer the children's
    // destructors.
    m_children.clear();
    m_nameIndexValid = false;
}

// Leaves.

void ZDLeafArchivist::save()
{
    // Saving in place: saveToNewPath appends a child's name to the folder given, so the target
    // comes out as the current file.
    saveAsNewPath(parent() ? parent()->archivistFileName() : archivistFileName());
}

void ZDLeafArchivist::saveAsNewPath(const std::string& path)
{
    saveToNewPath(path);
    finishArchiving();
}

void ZDLeafArchivist::finishArchiving()
{
    if (ZDArchivistDelegate* delegate = archivistDelegate())
        delegate->archivistFinishedArchiving(*this);
}

// Has the delegate write the contents if it has something to archive or there is no file to copy;
// otherwise the current file is copied. Delegates are not told that archiving is finished, so a
// caller can first write the whole tree.
void ZDLeafArchivist::saveToNewPath(const std::string& path)
{
    std::string target = targetForDirectory(path);
    std::string current = archivistFileName();
    bool currentExists = ZGFileOperator::fileExistsAtPath(current);
    if (archivistDelegate() && (delegateNeedsArchiving() || !currentExists)) {
        writeThroughDelegate(target);
        return;
    }
    // When saving in place the target is the current file, so a leaf with nothing new ends here
    // without writing.
    if (ZGFileOperator::fileExistsAtPath(target))
        return;
    if (!currentExists) {
        currentFileMissing(current);
        return;
    }
    // Copied as it is: a person's link in the file's place stays a link, and what it leads to is
    // never read into the document; a named pipe is made anew.
    pf::FileTree::CopyOptions asItIs;
    asItIs.others = pf::FileTree::OtherKinds::PipesMadeAnew;
    asItIs.keepOwners = true;
    if (auto failure = pf::FileTree::copy(current, target, asItIs))
        folio::raiseCopyFailed(current, target, failure->error);
}
