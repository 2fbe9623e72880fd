/*
 * Represents one file in a tree of archivists and leaves writing its content to a delegate. The
 * node looks after the file's name, hides it by renaming and notices when it disappears. The
 * delegate is kept as a plain object and cast to its interface on use, so setDelegate refuses one
 * that lacks the interface. A node read from a dictionary gets no delegate here, which is why some
 * methods test for null.
 */
#include "FolioSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDFileArchivist.h>
#include <cerrno>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/Path.h>
#include <pf/String.h>

pf::Ref<ZDFileArchivist> ZDFileArchivist::archivistName(
    const std::string& name, ZDDirectoryArchivist* parent, const std::string& copyFile, pf::Object* delegate)
{
    pf::Ref<ZDFileArchivist> archivist = pf::make<ZDFileArchivist>();
    archivist->initName(name, parent, copyFile, delegate);
    return archivist;
}

pf::Ref<ZDFileArchivist> ZDFileArchivist::archivistForExistingFile(
    const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate)
{
    pf::Ref<ZDFileArchivist> archivist = pf::make<ZDFileArchivist>();
    // Set first, so that a refused delegate throws before the node is tied to a parent. The base
    // class's initName is then called directly, which skips the copying and the unique name meant
    // for new files.
    archivist->setDelegate(delegate);
    archivist->ZDArchivist::initName(name, parent);
    return archivist;
}

PF_DEFINE_CLASS(ZDFileArchivist, ZDArchivist);

void ZDFileArchivist::initWithDictionary(const pf::Dictionary& dictionary, ZDDirectoryArchivist* parent)
{
    ZDArchivist::initWithDictionary(dictionary, parent);
    // A file already absent at loading counts as known, so fileWentMissing does not report it.
    m_knownMissing = !ZGFileOperator::fileExistsAtPath(archivistFileName());
}

// Reports each disappearance once and is ready again when the file has come back. While the
// delegate still needs archiving it answers false without setting the flag, so the loss can be
// reported later.
bool ZDFileArchivist::fileWentMissing()
{
    if (ZGFileOperator::fileExistsAtPath(archivistFileName())) {
        m_knownMissing = false;
        return false;
    }
    ZDFileArchivistDelegate* delegate = delegateInterface();
    if (m_knownMissing || (delegate && delegate->needsArchivingForArchivist(*this)))
        return false;
    m_knownMissing = true;
    return true;
}

void ZDFileArchivist::initName(
    const std::string& name, ZDDirectoryArchivist* parent, const std::string& copyFile, pf::Object* delegate)
{
    // Checked before the node joins its parent, so a refused delegate leaves no child behind.
    if (!dynamic_cast<ZDFileArchivistDelegate*>(delegate))
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Delegate does not conform to the ZDArchivistDelegateProtocol");
    if (parent)
        if (std::string why = whyNotWritable(*parent); !why.empty())
            throw pf::Exception(std::string(ZDFileCreationException), why);
    ZDArchivist::initName(name, parent);
    setDelegate(delegate);
    std::string unique = makeUniqueFromPath(archivistFileName());
    // Cleared so that a failed copy does not pick up an older error.
    errno = 0;
    if (!copyFile.empty() && !ZGFileOperator::copyPath(copyFile, unique)) {
        // Saved at once, because removing the partial file may overwrite errno.
        int error = errno;
        // No file, no entry: the tree would list a file that was never there.
        ZGFileOperator::removeFileAtPath(unique);
        if (parent)
            parent->removeChild(this);
        folio::raiseCopyFailed(copyFile, unique, error);
    }
    // The unique path may differ from the requested name, so the node takes it over.
    adoptUniquePath(unique);
}

ZDFileArchivistDelegate* ZDFileArchivist::delegateInterface() const
{
    return dynamic_cast<ZDFileArchivistDelegate*>(m_delegate.get());
}

void ZDFileArchivist::setDelegate(pf::Object* delegate)
{
    if (!dynamic_cast<ZDFileArchivistDelegate*>(delegate))
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Delegate does not conform to the ZDArchivistDelegateProtocol");
    m_delegate = delegate;
}

bool ZDFileArchivist::delegateNeedsArchiving()
{
    return delegateInterface()->needsArchivingForArchivist(*this);
}

// Turns the delegate's false into a ZDSaveException, so callers learn of a failure only by
// exception.
void ZDFileArchivist::writeThroughDelegate(const std::string& target)
{
    if (!delegateInterface()->writeFileToPath(target, *this))
        folio::raiseLocalized(ZDSaveException, "Failed to save file to path:%s", target);
}

void ZDFileArchivist::currentFileMissing(const std::string& current)
{
    pf::log("Could not find file %@.", pf::String::make(current).get());
}

void ZDFileArchivist::autoSaveToPath(const std::string& path)
{
    ZDFileArchivistDelegate* delegate = delegateInterface();
    if (delegate && delegate->needsArchivingForArchivist(*this))
        writeThroughDelegate(targetForDirectory(path));
}

void ZDFileArchivist::hideFile()
{
    if (isFileHidden() || !parent())
        return;
    // Read before the move, which changes the node's name: "report.txt" becomes ".report.txt". It
    // is stored only if the move succeeds.
    std::string shown = archivistName();
    if (moveFileTo("." + shown))
        m_shownName = std::move(shown);
}

void ZDFileArchivist::showFile()
{
    // The shown name is kept when the move fails, so showing can be tried again.
    if (isFileHidden() && moveFileTo(m_shownName))
        m_shownName.clear();
}

// A taken name is made unique, so a file may come back under a different name than it had. A
// failed move leaves the node's name unchanged.
bool ZDFileArchivist::moveFileTo(const std::string& name)
{
    std::string current = archivistFileName();
    std::string target = makeUniqueFromPath(pf::appendingPathComponent(parent()->archivistFileName(), name));
    // A file already gone only changes its name.
    if (ZGFileOperator::fileExistsAtPath(current) && !ZGFileOperator::movePath(current, target))
        return false;
    adoptUniquePath(target);
    return true;
}
