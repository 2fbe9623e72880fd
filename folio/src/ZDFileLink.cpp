/*
 * Implements an attachment that points to a file through a reference instead of holding its
 * content. The canCreate functions test a source, the init functions build the link from it and
 * the match functions compare an existing link with it. The file name is resolved against the
 * document's directory on each use, so nothing here caches it. A smaller class at the end stores
 * two pathnames and only archives and compares them.
 */
#include "FolioSupport.h"

#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGFileReference.h>
#include <ZeltFolio/ZDDocument.h>
#include <ZeltFolio/ZDFileLink.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <pf/Pasteboard.h>
#include <pf/Path.h>
#include <pf/String.h>
#include <pf/Workspace.h>

namespace {

constexpr std::string_view WrongType = "Cannot create file resident with specified type";
constexpr std::string_view NoPasteboardData = "Cannot create file resident from data available on pasteboard";

// A missing key and a value that is not a string both give an empty string, so callers cannot tell
// them from an empty value.
std::string stringForKey(const pf::Dictionary& dictionary, std::string_view key)
{
    auto* value = dictionary.objectForKeyAs<pf::String>(key);
    return value ? value->str() : std::string();
}

bool offersFilenames(pf::Pasteboard& pasteboard)
{
    std::vector<std::string> types = pasteboard.types();
    return std::find(types.begin(), types.end(), pf::FilenamesPboardType) != types.end();
}

} // namespace

// Splits the text at tabs: "/a\t/b" is cut at position 2 and gives "/a" and "/b". Text without a
// tab gives one name, so the result is empty only if the type or its string is absent.
std::vector<std::string> filenamesOnPasteboard(pf::Pasteboard& pasteboard)
{
    std::vector<std::string> names;
    if (!offersFilenames(pasteboard))
        return names;
    std::optional<std::string> text = pasteboard.stringForType(pf::FilenamesPboardType);
    if (!text)
        return names;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = text->find('\t', start);
        names.push_back(text->substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return names;
}

PF_DEFINE_CLASS(ZDFileLink, ZDAttachment);

// Zero means no. The class name must be exactly this class's own.
int ZDFileLink::canCreateWithDictionary(const pf::Dictionary& dictionary)
{
    return stringForKey(dictionary, "className") == classObject().name() ? ZDAttachmentLinkType : 0;
}

// Looks at the type alone; whether the file exists is tested in initWithPath.
int ZDFileLink::canCreateWithPath(const std::string&, int type)
{
    return type == ZDAttachmentLinkType ? ZDAttachmentLinkType : 0;
}

// Checks only which types are offered and reads no data, so initWithPasteboard still has to handle
// an empty list.
int ZDFileLink::canCreateWithPasteboard(pf::Pasteboard& pasteboard, int type)
{
    return type == ZDAttachmentLinkType && offersFilenames(pasteboard) ? ZDAttachmentLinkType : 0;
}

void ZDFileLink::initWithDictionary(
    const pf::Dictionary& dictionary, bool assignUniqueID, ZDAttachmentManager& manager)
{
    ZDAttachment::initWithDictionary(dictionary, assignUniqueID, manager);
    // Reads the same dictionary as the base class, because archiveDictionary stores the
    // reference's entries beside the attachment's own.
    m_link = ZGObject::fromDictionary<ZGFileReference>(dictionary);
}

// For a document at "/a/b/c.doc" this is "/a/b"; without a manager or document it is empty.
std::string ZDFileLink::baseDirectory() const
{
    ZDAttachmentManager* manager = this->manager();
    ZDDocument* document = manager ? manager->document() : nullptr;
    return document ? pf::deletingLastPathComponent(document->documentName()) : std::string();
}

void ZDFileLink::initWithPath(const std::string& path, int type, ZDAttachmentManager& manager)
{
    if (type != ZDAttachmentLinkType)
        folio::raiseLocalized(pf::InvalidArgumentException, WrongType);
    if (!ZGFileOperator::fileExistsAtPath(path))
        folio::raiseLocalized(
            pf::InvalidArgumentException, "Cannot create file resident from source file: %s", path);
    // Uses the manager passed in, not baseDirectory(), since the base class has not been
    // initialised with it yet.
    ZDDocument* document = manager.document();
    std::string base = document ? pf::deletingLastPathComponent(document->documentName()) : std::string();
    pf::Ref<ZGFileReference> reference = ZGFileReference::referenceWithPath(path, base);
    if (!reference)
        folio::raiseLocalized(pf::InvalidArgumentException, "Cannot create file link with name: %s", path);
    // Listed only once every check has passed.
    ZDAttachment::initWithPath(path, type, manager);
    m_link = reference;
    // Must follow the assignment of m_link, without which resolvedFileName() returns an empty
    // string.
    setAttachmentName(pf::lastPathComponent(resolvedFileName()));
}

void ZDFileLink::initWithPasteboard(pf::Pasteboard& pasteboard, int type, ZDAttachmentManager& manager)
{
    if (type != ZDAttachmentLinkType)
        folio::raiseLocalized(pf::InvalidArgumentException, WrongType);
    std::vector<std::string> names = filenamesOnPasteboard(pasteboard);
    if (names.empty())
        folio::raiseLocalized(pf::InvalidArgumentException, NoPasteboardData);
    // Only the first file on the pasteboard becomes a link; further names are ignored.
    initWithPath(names.front(), type, manager);
}

pf::Ref<pf::MutableDictionary> ZDFileLink::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZDAttachment::archiveDictionary();
    if (m_link) {
        pf::Ref<pf::MutableDictionary> paths = m_link->archiveDictionary();
        // Merged into one flat dictionary; an entry of the reference replaces one of the
        // attachment under the same key.
        for (const pf::Dictionary::Entry& entry : paths->entries())
            dictionary->setObject(entry.value, entry.key);
    }
    return dictionary;
}

// Class, name and reference must all agree, and an attachment without a reference never matches.
bool ZDFileLink::matchAttachmentWithDictionary(const pf::Dictionary& dictionary) const
{
    return canCreateWithDictionary(dictionary) == ZDAttachmentLinkType
        && stringForKey(dictionary, "name") == attachmentName() && m_link
        && m_link->matchReferenceWithDictionary(dictionary);
}

// A plain string comparison with the resolved name, so another spelling of the same path does not
// match.
bool ZDFileLink::matchAttachmentWithPath(const std::string& path, int type) const
{
    return type == ZDAttachmentLinkType && path == resolvedFileName();
}

bool ZDFileLink::matchAttachmentWithPasteboard(pf::Pasteboard& pasteboard, int type) const
{
    std::vector<std::string> names = filenamesOnPasteboard(pasteboard);
    return !names.empty() && matchAttachmentWithPath(names.front(), type);
}

// Empty both without a reference and when it cannot be resolved. The base directory is asked for
// anew, so the result follows the document when its name changes.
std::string ZDFileLink::resolvedFileName() const
{
    if (!m_link)
        return {};
    return m_link->resolveReferenceRelativeToDirectory(baseDirectory()).value_or(std::string());
}

// Asks the reference for its own absolute path without the document's directory, so it can differ
// from resolvedFileName().
std::string ZDFileLink::attachmentPath() const
{
    return m_link ? m_link->normalAbsolutePath().value_or(std::string()) : std::string();
}

// Decides from the path without loading the image, so contentImage() may still return null.
bool ZDFileLink::hasContentImage() const
{
    std::string path = resolvedFileName();
    return !path.empty() && isImagePath(path);
}

pf::Ref<pf::Image> ZDFileLink::contentImage() const
{
    std::string path = resolvedFileName();
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

pf::Ref<pf::Image> ZDFileLink::iconImage() const
{
    return pf::Workspace::shared().iconForFile(resolvedFileName());
}

void ZDFileLink::open(pf::Object*)
{
    pf::Workspace::shared().openFile(resolvedFileName());
}

// The small file reference.

namespace {
constexpr std::string_view KeyOriginalPathname = "originalPathname";
constexpr std::string_view KeyRealPathname = "realPathname";
} // namespace

PF_DEFINE_CLASS(ZDCheapFileRef, ZGObject);

// Absent keys become empty strings, and matching later treats them the same way.
void ZDCheapFileRef::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    originalPathname = stringForKey(dictionary, KeyOriginalPathname);
    realPathname = stringForKey(dictionary, KeyRealPathname);
}

pf::Ref<pf::MutableDictionary> ZDCheapFileRef::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(3);
    // Takes the object's run-time class, so a subclass archives its own name, which the match
    // below then expects.
    dictionary->setObject(pf::String::make(objectClass().name()), "className");
    dictionary->setObject(pf::String::make(originalPathname), std::string(KeyOriginalPathname));
    dictionary->setObject(pf::String::make(realPathname), std::string(KeyRealPathname));
    return dictionary;
}

// Compares the stored strings exactly and does not look at the file system.
bool ZDCheapFileRef::matchCheapFileRefWithDictionary(const pf::Dictionary& dictionary) const
{
    return stringForKey(dictionary, "className") == objectClass().name()
        && stringForKey(dictionary, KeyOriginalPathname) == originalPathname
        && stringForKey(dictionary, KeyRealPathname) == realPathname;
}
