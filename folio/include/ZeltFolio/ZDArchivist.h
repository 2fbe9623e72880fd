#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The exceptions of documents on disk; each name is its own value.
inline constexpr std::string_view ZDSaveException = "ZDSaveException";
inline constexpr std::string_view ZDRestoreException = "ZDRestoreException";
inline constexpr std::string_view ZDFileCreationException = "ZDFileCreationException";
// For hosts; the framework never raises it.
inline constexpr std::string_view ZDFileMissingException = "ZDFileMissingException";

class ZDDirectoryArchivist;

// One file or directory of a document directory, in the tree that describes the directory: it
// knows how to write its file when the document is saved, saved as, saved elsewhere or autosaved,
// and how to read it back. A child's name is one path component; a root's name is the absolute
// path of its directory. The tree archives itself as nested dictionaries, each naming its class
// under "className".
//
// Nodes are made with pf::make and then one of the init functions. A parent owns its children; a
// child's pointer to its parent does not own.
class ZDArchivist : public ZGObject {
public:
    PF_CLASS();

    // From now on, archives naming the old class are read with the new one, which must be an
    // archivist class; raises the invalid-argument exception "Bad class name." otherwise.
    static void substituteClassName(std::string_view oldName, std::string_view newName);
    // Forgets every substitution (tests put the table back with it).
    static void removeClassSubstitutions();
    // A node of the archived class, read from its dictionary, under the parent (which does not add
    // it). Only archivist classes are made: a missing, unknown or foreign class name raises the
    // invalid-argument exception "Bad dictionary encountered.". A class that only a root may have,
    // found below one, raises ZDRestoreException naming the entry. The plain base class, which
    // writes nothing, is read as what the entry holds: a directory, else a file copied along.
    static pf::Ref<ZDArchivist> archivistWithDictionary(const pf::Dictionary&, ZDDirectoryArchivist* parent);

    // A new node named under the parent (null for a root), which adds it as its last child. A child's
    // name must be one component and a root's an absolute path; the parent must take children.
    virtual void initName(const std::string& name, ZDDirectoryArchivist* parent);
    // Reads the node's keys; the caller adds it to the parent.
    virtual void initWithDictionary(const pf::Dictionary&, ZDDirectoryArchivist* parent);
    void initWithDictionary(const pf::Dictionary& dictionary) override
    {
        initWithDictionary(dictionary, nullptr);
    }
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    // A marked node archives as an empty dictionary and is skipped by lookups; its file goes when
    // the removal is committed or the node is freed, unless removing it would reach outside the
    // document (see whyNotWritable).
    void markForRemoval() { m_markedForRemoval = true; }
    void unmarkForRemoval() { m_markedForRemoval = false; }
    bool markedForRemoval() const { return m_markedForRemoval; }
    // For a marked node: deletes its file, leaves the parent and clears the mark.
    void commitRemoval();

    // Writing and reading; nothing in the base class.
    virtual void autoSaveToPath(const std::string& path);
    virtual void save();
    virtual void saveAsNewPath(const std::string& path);
    virtual void saveToNewPath(const std::string& path);
    virtual void restore();
    virtual void unarchiveRestore();
    // Tells the delegates that a save is complete; a directory passes it to its children.
    virtual void finishArchiving();

    ZDDirectoryArchivist* parent() const { return m_parent; }
    // The topmost ancestor; null for a node without parent.
    ZDArchivist* root() const;
    const std::string& archivistName() const { return m_archivistName; }
    // The absolute path of the node's file.
    std::string archivistFileName() const;
    // The path below the root; empty for a root.
    std::string archivistFileNameRelativeToRoot() const;
    virtual bool canHaveChildren() const { return false; }
    virtual bool archivistFileValid() const;
    virtual bool shouldRestoreAfterUnarchive() const { return false; }

    ~ZDArchivist() override;

protected:
    friend class ZDDirectoryArchivist;

    void setParent(ZDDirectoryArchivist* parent) { m_parent = parent; }
    // Whether nodes of the class may only be the root of a tree.
    virtual bool belongsAtRoot() const { return false; }
    void setArchivistName(std::string name);
    // The path (this node's file), or the first of "base.n.ext" (n = 1, 2, ...) that names no file
    // and no other node of the parent: a node whose file is gone still holds its name.
    std::string makeUniqueFromPath(const std::string& path) const;
    // Whether another node of the parent names this node's file.
    bool sharesFileWithSibling() const;
    // Whether the node's file may be removed (whyNotWritable of its parent); logs why not.
    bool removalStaysInside() const;
    // A leaf's file for a directory path: the path with the leaf's name, or the path itself for a
    // leaf without parent.
    std::string targetForDirectory(const std::string& directory) const;
    // After a save as: the node's name follows the unique path it was given.
    void adoptUniquePath(const std::string& uniquePath);
    // A root's path: its name, or, for a root that follows its directory on the disk, where that
    // directory is now.
    virtual std::string rootPath() const { return m_archivistName; }
    // Why a root may not be written into at its path now, localised; empty when it may.
    virtual std::string writeRefusal() const { return {}; }
    // Why no file may be made in, nor removed from, the directory of a tree: its root refuses, or an
    // entry on the way from the root's folder is a link that leads out of it (what a document writes
    // and removes stays inside its folder). Localised; empty when nothing stands in the way.
    static std::string whyNotWritable(const ZDDirectoryArchivist& folder);

private:
    ZDDirectoryArchivist* m_parent{nullptr};
    std::string m_archivistName;
    bool m_markedForRemoval{false};
};

// A directory of the tree, with ordered children. A new directory is made empty on disk; a
// directory read from an archive is made when missing.
class ZDDirectoryArchivist : public ZDArchivist {
public:
    using ZDArchivist::archivistName;
    static pf::Ref<ZDDirectoryArchivist> archivistName(const std::string& name, ZDDirectoryArchivist* parent);

    PF_CLASS();

    void initName(const std::string& name, ZDDirectoryArchivist* parent) override;
    using ZDArchivist::initWithDictionary;
    void initWithDictionary(const pf::Dictionary&, ZDDirectoryArchivist* parent) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    void autoSaveToPath(const std::string& path) override;
    void save() override;
    void saveAsNewPath(const std::string& path) override;
    void saveToNewPath(const std::string& path) override;
    void restore() override;
    void unarchiveRestore() override;
    void finishArchiving() override;

    const std::vector<pf::Ref<ZDArchivist>>& children() const { return m_children; }
    // By a path of names below this directory, or by an absolute path inside it; marked nodes are
    // never found.
    ZDArchivist* findArchivistNamed(std::string_view path) const;

    bool canHaveChildren() const override { return true; }
    bool archivistFileValid() const override;
    bool shouldRestoreAfterUnarchive() const override { return true; }

    // Null is ignored.
    void addChild(ZDArchivist* child);
    // The children of the name, marked or not, in child order; null when there is none.
    const std::vector<ZDArchivist*>* childrenNamed(const std::string& name) const;
    // Adds a node read from an archive, whose parent is this directory, at the index.
    void insertChild(ZDArchivist* child, std::size_t index);
    void removeChild(ZDArchivist* child);
    // The paths below the root of the marked nodes, depth first; a marked directory is not entered.
    void addDeleteFilesToArray(std::vector<std::string>& paths) const;

    // Empties the directory at the path, or makes it; raises ZDFileCreationException, before
    // removing anything, when an entry cannot be deleted.
    static void createEmptyDirectory(const std::string& path);
    // Makes the directory when nothing is at the path.
    static void guaranteeDirectoryExists(const std::string& path);

    ~ZDDirectoryArchivist() override;

protected:
    // The directory written for a path: the path for a root, the path with the name for a child.
    std::string targetDirectory(const std::string& path) const;
    // A root over a directory the caller has just made.
    void initRootAtMadeDirectory(const std::string& path);

private:
    friend class ZDArchivist;

    std::vector<pf::Ref<ZDArchivist>> m_children;
    // Children by name, in child order; rebuilt on the first lookup after a change.
    mutable std::unordered_map<std::string, std::vector<ZDArchivist*>> m_nameIndex;
    mutable bool m_nameIndexValid{false};
};

// What every leaf's delegate may answer, whatever its kind.
class ZDArchivistDelegate {
public:
    virtual ~ZDArchivistDelegate() = default;
    // Sent when a save or save as of the archivist is complete.
    virtual void archivistFinishedArchiving(ZDArchivist&) { }
};

// A file of the tree whose content a delegate supplies: the save both kinds of leaf share. A save is
// a save as into the parent's directory (so the target is the current file); a save as is a save to
// the path and then the news to the delegate. A save to a path has the delegate write the target
// when it has something new or the current file is gone, and otherwise copies the current file
// there unless something is there already.
class ZDLeafArchivist : public ZDArchivist {
public:
    void save() override;
    void saveAsNewPath(const std::string& path) override;
    void saveToNewPath(const std::string& path) override;
    void finishArchiving() override;

protected:
    // Null without a delegate of the leaf's kind.
    virtual ZDArchivistDelegate* archivistDelegate() const = 0;
    // Asked only when there is a delegate.
    virtual bool delegateNeedsArchiving() = 0;
    // Has the delegate write the target; raises when that fails.
    virtual void writeThroughDelegate(const std::string& target) = 0;
    // Neither the delegate nor the current file has anything for the target.
    virtual void currentFileMissing(const std::string&) { }
};
