/*
 * Saves an object to a file of its own as a dictionary the object supplies through its delegate
 * interface, and builds it again from that file. The archive entry records the delegate's class
 * name; on reading, that name, after any substitution, picks a restorer from a table shared by all
 * archivists. Classes must therefore be registered before restore() runs, and substitutions set
 * before the entries are read. After unarchiving there is no delegate until restore() or
 * setDelegate() provides one.
 */
#include "FolioSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltFolio/ZDObjectArchivist.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <unordered_map>

namespace {

constexpr std::string_view KeyDelegateClass = "delegateClass";
constexpr std::string_view KeyShouldRestore = "shouldRestoreAfterUnarchive";
constexpr std::string_view KeyOldShouldRestore = "autoUnarchive";
constexpr std::string_view NonconformingDelegate
    = "Delegate does not conform to the ZDArchivistDelegateProtocol";

// Built on first use, so a class registered during static initialisation finds the table ready.
std::unordered_map<std::string, ZDObjectArchivist::Restorer>& delegateClasses()
{
    static std::unordered_map<std::string, ZDObjectArchivist::Restorer> table;
    return table;
}

std::unordered_map<std::string, std::string>& substitutions()
{
    static std::unordered_map<std::string, std::string> table(8);
    return table;
}

} // namespace

void ZDObjectArchivist::registerDelegateClass(const pf::Class& delegateClass, Restorer restorer)
{
    // Registering a name again replaces its earlier restorer.
    delegateClasses()[delegateClass.name()] = std::move(restorer);
}

bool ZDObjectArchivist::isDelegateClass(std::string_view name)
{
    return delegateClasses().contains(std::string(name));
}

void ZDObjectArchivist::substituteClassName(std::string_view oldName, std::string_view newName)
{
    // The new name must already be registered; the old one need not be, so archives naming a class
    // that is gone can still be read.
    if (oldName.empty() || !isDelegateClass(newName))
        folio::raiseLocalized(pf::InvalidArgumentException, "Bad class name.");
    substitutions()[std::string(oldName)] = std::string(newName);
}

void ZDObjectArchivist::removeClassSubstitutions()
{
    // Archivists already read keep the name they were given, since substitution happens in
    // initWithDictionary().
    substitutions().clear();
}

pf::Ref<ZDObjectArchivist> ZDObjectArchivist::archivistName(
    const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate)
{
    pf::Ref<ZDObjectArchivist> archivist = pf::make<ZDObjectArchivist>();
    archivist->initName(name, parent, delegate);
    return archivist;
}

PF_DEFINE_CLASS(ZDObjectArchivist, ZDArchivist);

void ZDObjectArchivist::initName(const std::string& name, ZDDirectoryArchivist* parent, pf::Object* delegate)
{
    // Checked before the base class sets anything up. A null delegate fails the cast as well,
    // which is what makes the objectClass() call below valid.
    if (!dynamic_cast<ZDObjectArchivistDelegate*>(delegate))
        folio::raiseLocalized(pf::InvalidArgumentException, NonconformingDelegate);
    ZDArchivist::initName(name, parent);
    m_delegate = delegate;
    m_delegateClassName = delegate->objectClass().name();
    m_shouldRestoreAfterUnarchive = false;
    // Comes after the base init because the path to be made unique is built from the name and
    // parent set there.
    adoptUniquePath(makeUniqueFromPath(archivistFileName()));
}

void ZDObjectArchivist::initWithDictionary(const pf::Dictionary& dictionary, ZDDirectoryArchivist* parent)
{
    ZDArchivist::initWithDictionary(dictionary, parent);
    m_delegate = nullptr;
    m_delegateClassName.clear();
    if (auto* name = dictionary.objectForKeyAs<pf::String>(KeyDelegateClass)) {
        m_delegateClassName = name->str();
        // Looked up once, not followed in a chain: with A to B and B to C registered, an entry
        // naming A becomes B.
        if (auto found = substitutions().find(m_delegateClassName); found != substitutions().end())
            m_delegateClassName = found->second;
    }
    // The older key counts only when the newer is absent, so a stored false under the new key
    // beats a true under the old one. With neither, the answer is false.
    std::string_view key = dictionary.objectForKey(KeyShouldRestore) ? KeyShouldRestore : KeyOldShouldRestore;
    m_shouldRestoreAfterUnarchive = boolForKey(dictionary, key, false);
}

pf::Ref<pf::MutableDictionary> ZDObjectArchivist::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDArchivist::archiveDictionary();
    // An entry on its way out carries only what the base class writes.
    if (markedForRemoval())
        return dictionary;
    if (!m_delegateClassName.empty())
        dictionary->setObject(pf::String::make(m_delegateClassName), std::string(KeyDelegateClass));
    setBool(*dictionary, m_shouldRestoreAfterUnarchive, KeyShouldRestore);
    return dictionary;
}

// Null when there is no delegate and also when it lacks the interface, which setDelegate() does
// not check.
ZDObjectArchivistDelegate* ZDObjectArchivist::delegateInterface() const
{
    return dynamic_cast<ZDObjectArchivistDelegate*>(m_delegate.get());
}

void ZDObjectArchivist::setDelegate(pf::Object* delegate)
{
    m_delegate = delegate;
}

// Hands the object over, so a second call without another restore() has nothing to give;
// m_delegate is left set.
pf::Ref<pf::Object> ZDObjectArchivist::takeRestoredDelegate()
{
    return std::move(m_restored);
}

bool ZDObjectArchivist::delegateNeedsArchiving()
{
    return delegateInterface()->needsArchivingForArchivist(*this);
}

void ZDObjectArchivist::writeThroughDelegate(const std::string& target)
{
    ZDObjectArchivistDelegate* delegate = delegateInterface();
    pf::Ref<pf::Dictionary> dictionary = delegate ? delegate->archiveDictionaryForArchivist(*this) : nullptr;
    // A missing delegate, a delegate that supplies no dictionary and a failed write all end in the
    // same save exception.
    if (!dictionary || !writeToFile(*dictionary, target, false, false))
        folio::raiseLocalized(ZDSaveException, "Failed to save file to path:%s", target);
}

void ZDObjectArchivist::autoSaveToPath(const std::string& path)
{
    std::string target = targetForDirectory(path);
    ZDObjectArchivistDelegate* delegate = delegateInterface();
    if (!delegate) {
        // Without a delegate there is nothing to write; saying so beats failing every period.
        pf::log("No delegate to autosave %@; skipped", pf::String::make(archivistFileName()).get());
        return;
    }
    // A missing target is written even when the delegate reports no changes; otherwise an
    // unchanged object would be absent from a new autosave directory.
    if (delegate->needsArchivingForArchivist(*this) || !ZGFileOperator::fileExistsAtPath(target))
        writeThroughDelegate(target);
}

void ZDObjectArchivist::restore()
{
    std::string path = archivistFileName();
    pf::Ref<pf::MutableDictionary> dictionary = pf::dictionaryWithContentsOfFile(path);
    if (!dictionary)
        folio::raiseLocalized(ZDRestoreException, "Failed to restore file from path:%s", path);
    auto found = delegateClasses().find(m_delegateClassName);
    pf::Ref<pf::Object> made;
    if (found != delegateClasses().end()) {
        // Whatever the delegate finds wrong in what it reads, the file is damaged.
        try {
            made = found->second(*dictionary, *this);
        } catch (const pf::Exception& exception) {
            // A restore exception passes through untouched. Others are renamed to it with their
            // reason and user info kept, so callers have one name to catch.
            if (exception.name() == ZDRestoreException)
                throw;
            throw pf::Exception(std::string(ZDRestoreException), exception.reason(), exception.userInfo());
        }
        // An object that cannot act as delegate is treated as if none had been made, and fails
        // below.
        if (made && !dynamic_cast<ZDObjectArchivistDelegate*>(made.get()))
            made = nullptr;
    }
    if (!made)
        folio::raiseLocalized(ZDRestoreException, "Failed to restore file from path:%s", path);
    // Both are set only after everything has succeeded, so a failed restore leaves the earlier
    // delegate in place.
    m_restored = made;
    m_delegate = made;
}

void ZDObjectArchivist::unarchiveRestore()
{
    if (m_shouldRestoreAfterUnarchive)
        restore();
}
