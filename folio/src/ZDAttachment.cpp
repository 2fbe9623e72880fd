/*
 * Decides which kind of attachment stands for a dictionary, a path or a pasteboard, and ties each
 * attachment to its manager. A registry of class sides is asked in order, and the first answer
 * other than 0 wins. Initialising gives the attachment a number from the manager's identifier
 * table and then adds it to the manager. From there a count of clients rules: the first one adds
 * it again if need be, and the last one to let go withdraws it and its number.
 */
#include "FolioSupport.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltFolio/ZDAttachment.h>
#include <ZeltFolio/ZDFileLink.h>
#include <ZeltFolio/ZDFileResident.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Image.h>
#include <pf/Number.h>
#include <pf/Path.h>
#include <pf/Sound.h>
#include <pf/String.h>

namespace {

constexpr std::string_view KeyClassName = "className";
constexpr std::string_view KeyName = "name";
constexpr std::string_view KeyUniqueID = "uniqueID";

// The class sides in the order they are asked. Each is put in front, so ZDFileResident comes
// before ZDFileLink, and any class added later comes before both.
std::vector<std::unique_ptr<ZDAttachmentClass>>& registry()
{
    static std::vector<std::unique_ptr<ZDAttachmentClass>> classes = [] {
        std::vector<std::unique_ptr<ZDAttachmentClass>> made;
        made.reserve(6);
        made.insert(made.begin(), std::make_unique<folio::detail::AttachmentClassSide<ZDFileLink>>());
        made.insert(made.begin(), std::make_unique<folio::detail::AttachmentClassSide<ZDFileResident>>());
        return made;
    }();
    return classes;
}

bool interactFlag = false;

// Identifiers are whole numbers from 1; anything else read from a file is none, and a reference
// written as -1 would lose the attachment on the next read.
std::optional<std::int32_t> storedIdentifier(const pf::Object* stored)
{
    long long value = 0;
    if (auto* number = dynamic_cast<const pf::Number*>(stored)) {
        double exact = number->doubleValue();
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        // 7 passes; 0, 2.5 and 2147483648 do not.
        if (!(exact >= 1 && exact <= std::numeric_limits<std::int32_t>::max()) || exact != std::floor(exact))
            return std::nullopt;
        value = static_cast<long long>(exact);
    } else if (auto* text = dynamic_cast<const pf::String*>(stored)) {
        const std::string& digits = text->str();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure.
        errno = 0;
        value = std::strtoll(digits.c_str(), &end, 10);
        // The whole text has to be a number: 7 is taken, 7a is not. A text such as -1 gets past
        // this and is stopped by the range check below.
        if (digits.empty() || *end != '\0' || errno == ERANGE)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (value < 1 || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The first class of the registry whose answer is not 0.
template <class Ask> const ZDAttachmentClass* firstAccepting(Ask ask)
{
    for (const std::unique_ptr<ZDAttachmentClass>& side : registry())
        if (ask(*side) != 0)
            return side.get();
    return nullptr;
}

// Goes through the registry in the same order as firstAccepting, so the answer a caller gets from
// canCreateWithPath comes from the class that attachmentWithPath would use.
template <class Ask> int firstAnswer(Ask ask)
{
    for (const std::unique_ptr<ZDAttachmentClass>& side : registry())
        if (int answer = ask(*side))
            return answer;
    return 0;
}

} // namespace

PF_DEFINE_CLASS(ZDAttachment, ZGObject);

// Takes ownership and puts the class in front, so it is asked before the ones already there and
// can take over what they accept.
void ZDAttachment::addAttachmentSubclass(std::unique_ptr<ZDAttachmentClass> side)
{
    registry().insert(registry().begin(), std::move(side));
}

// Matches the exact class, so the sides of its subclasses stay. The removed side is destroyed.
void ZDAttachment::removeAttachmentSubclass(const pf::Class& kind)
{
    std::erase_if(registry(),
        [&](const std::unique_ptr<ZDAttachmentClass>& side) { return &side->objectClass() == &kind; });
}

std::vector<const pf::Class*> ZDAttachment::attachmentSubclasses()
{
    std::vector<const pf::Class*> classes;
    for (const std::unique_ptr<ZDAttachmentClass>& side : registry())
        classes.push_back(&side->objectClass());
    return classes;
}

int ZDAttachment::canCreateWithDictionary(const pf::Dictionary& dictionary)
{
    return firstAnswer(
        [&](const ZDAttachmentClass& side) { return side.canCreateWithDictionary(dictionary); });
}

int ZDAttachment::canCreateWithPath(const std::string& path, int type)
{
    return firstAnswer([&](const ZDAttachmentClass& side) { return side.canCreateWithPath(path, type); });
}

int ZDAttachment::canCreateWithPasteboard(pf::Pasteboard& pasteboard, int type)
{
    return firstAnswer(
        [&](const ZDAttachmentClass& side) { return side.canCreateWithPasteboard(pasteboard, type); });
}

// Asks the classes itself, so no call to canCreateWithDictionary is needed first; null means that
// none accepts the dictionary. The path and pasteboard versions work the same way.
pf::Ref<ZDAttachment> ZDAttachment::attachmentWithDictionary(
    const pf::Dictionary& dictionary, bool assignUniqueID, ZDAttachmentManager& manager)
{
    const ZDAttachmentClass* side = firstAccepting(
        [&](const ZDAttachmentClass& each) { return each.canCreateWithDictionary(dictionary); });
    return side ? side->attachmentWithDictionary(dictionary, assignUniqueID, manager) : nullptr;
}

pf::Ref<ZDAttachment> ZDAttachment::attachmentWithPath(
    const std::string& path, int type, ZDAttachmentManager& manager)
{
    const ZDAttachmentClass* side
        = firstAccepting([&](const ZDAttachmentClass& each) { return each.canCreateWithPath(path, type); });
    return side ? side->attachmentWithPath(path, type, manager) : nullptr;
}

pf::Ref<ZDAttachment> ZDAttachment::attachmentWithPasteboard(
    pf::Pasteboard& pasteboard, int type, ZDAttachmentManager& manager)
{
    const ZDAttachmentClass* side = firstAccepting(
        [&](const ZDAttachmentClass& each) { return each.canCreateWithPasteboard(pasteboard, type); });
    return side ? side->attachmentWithPasteboard(pasteboard, type, manager) : nullptr;
}

// Looks among the attachments the manager already has and returns the first match, or null. The
// pointer is not retained for the caller. The two searches below differ only in what they match.
ZDAttachment* ZDAttachment::findAttachmentWithDictionary(
    const pf::Dictionary& dictionary, const ZDAttachmentManager& manager)
{
    for (const pf::Ref<ZDAttachment>& attachment : manager.attachments())
        if (attachment->matchAttachmentWithDictionary(dictionary))
            return attachment.get();
    return nullptr;
}

ZDAttachment* ZDAttachment::findAttachmentWithPath(
    const std::string& path, int type, const ZDAttachmentManager& manager)
{
    for (const pf::Ref<ZDAttachment>& attachment : manager.attachments())
        if (attachment->matchAttachmentWithPath(path, type))
            return attachment.get();
    return nullptr;
}

ZDAttachment* ZDAttachment::findAttachmentWithPasteboard(
    pf::Pasteboard& pasteboard, int type, const ZDAttachmentManager& manager)
{
    for (const pf::Ref<ZDAttachment>& attachment : manager.attachments())
        if (attachment->matchAttachmentWithPasteboard(pasteboard, type))
            return attachment.get();
    return nullptr;
}

bool ZDAttachment::interactWithUser()
{
    return interactFlag;
}

void ZDAttachment::setInteractWithUser(bool flag)
{
    interactFlag = flag;
}

ZDAttachment::~ZDAttachment() = default;

void ZDAttachment::initWithDictionary(
    const pf::Dictionary& dictionary, bool assignUniqueID, ZDAttachmentManager& manager)
{
    ZGObject::initWithDictionary(dictionary);
    m_manager = &manager;
    m_clientCount = 0;
    auto* name = dictionary.objectForKeyAs<pf::String>(KeyName);
    m_attachmentName = name ? name->str() : std::string();
    ZGObjectIdentifier& table = manager.attachmentIdentifier();
    // A stored number is used only if the caller does not ask for a new one and the value is
    // valid; in all other cases the table picks the number.
    std::optional<std::int32_t> stored
        = assignUniqueID ? std::nullopt : storedIdentifier(dictionary.objectForKey(KeyUniqueID));
    if (stored) {
        m_uniqueID = *stored;
        table.tagObject(*this, m_uniqueID);
    } else {
        m_uniqueID = table.tagObject(*this);
    }
    // Added last, so the manager receives the attachment with its name and number already set.
    manager.addAttachment(*this);
}

// The start for attachments that come from no archive: no name, no clients and a fresh number. The
// path or pasteboard is not looked at here, so a subclass has to take in its contents itself.
void ZDAttachment::commonInit(ZDAttachmentManager& manager)
{
    ZGObject::initWithDictionary(nilDictionary());
    m_manager = &manager;
    m_attachmentName.clear();
    m_clientCount = 0;
    m_uniqueID = manager.attachmentIdentifier().tagObject(*this);
    manager.addAttachment(*this);
}

void ZDAttachment::withdraw()
{
    // Leaving the manager may drop the last reference, and the object is still needed to give back
    // its number.
    pf::Ref<ZDAttachment> keep(this);
    if (ZDAttachmentManager* manager = m_manager.get()) {
        manager->removeAttachment(*this);
        manager->attachmentIdentifier().removeObject(*this);
    }
}

void ZDAttachment::initWithPath(const std::string&, int, ZDAttachmentManager& manager)
{
    commonInit(manager);
}

void ZDAttachment::initWithPasteboard(pf::Pasteboard&, int, ZDAttachmentManager& manager)
{
    commonInit(manager);
}

// Writes what initWithDictionary reads, so a number such as 7 comes back unchanged unless a new
// one is asked for.
pf::Ref<pf::MutableDictionary> ZDAttachment::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(6);
    dictionary->setObject(pf::String::make(objectClass().name()), std::string(KeyClassName));
    dictionary->setObject(pf::String::make(m_attachmentName), std::string(KeyName));
    dictionary->setObject(pf::Number::withInt(m_uniqueID), std::string(KeyUniqueID));
    return dictionary;
}

void ZDAttachment::retainReference()
{
    // Going from 0 to 1 adds the attachment, which brings back one that was withdrawn. A new
    // attachment was already added when it was initialised, so the manager sees it a second time
    // here.
    if (++m_clientCount == 1)
        if (ZDAttachmentManager* manager = m_manager.get())
            manager->addAttachment(*this);
}

// Must be paired with retainReference. The step from 1 to 0 withdraws the attachment, and the
// object may then be gone unless the caller holds a reference of its own.
void ZDAttachment::releaseReference()
{
    if (--m_clientCount == 0)
        withdraw();
}

// Compares the exact class and the name, not the number, so two attachments in one manager can be
// equal.
bool ZDAttachment::isEqualToAttachment(const ZDAttachment& other) const
{
    return &objectClass() == &other.objectClass() && m_attachmentName == other.m_attachmentName;
}

void ZDAttachment::open(pf::Object*)
{
}

pf::Ref<pf::Image> ZDAttachment::contentImage() const
{
    // The base class has no picture or sound to offer, so callers of this and the getters below
    // must be ready for null.
    return nullptr;
}

pf::Ref<pf::Image> ZDAttachment::iconImage() const
{
    return nullptr;
}

pf::Ref<pf::Image> ZDAttachment::buttonImage() const
{
    return nullptr;
}

pf::Ref<pf::Image> ZDAttachment::buttonPressedImage() const
{
    return nullptr;
}

pf::Ref<pf::Sound> ZDAttachment::contentSound() const
{
    return nullptr;
}

// Judges by the extension alone, without opening the file, and compares it as it is written. The
// extension ai counts even if the image types do not list it, and a path without an extension
// never does.
bool ZDAttachment::isImagePath(const std::string& path)
{
    std::string extension = pf::pathExtension(path);
    if (extension.empty())
        return false;
    const std::vector<std::string>& types = pf::Image::imageFileTypes();
    return extension == "ai" || std::find(types.begin(), types.end(), extension) != types.end();
}
