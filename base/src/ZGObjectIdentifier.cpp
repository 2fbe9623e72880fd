/*
 * Numbers objects so that archives can refer to them, and settles references to objects that are
 * not there yet. Two maps, object to identifier and identifier to object, must change together. A
 * request for an unknown identifier waits in m_waiting until tagObject gives that number to an
 * object, which then runs the waiting call backs. Only the highest number is archived; loaded
 * objects have to be tagged again with their own identifiers.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <algorithm>
#include <limits>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>

pf::Ref<ZGObjectIdentifier> ZGObjectIdentifier::objectIdentifier()
{
    return pf::make<ZGObjectIdentifier>();
}

pf::Ref<ZGObjectIdentifier> ZGObjectIdentifier::objectIdentifierWithDictionary(
    const pf::Dictionary& dictionary)
{
    return fromDictionary<ZGObjectIdentifier>(dictionary);
}

ZGObjectIdentifier::~ZGObjectIdentifier()
{
    if (!m_waiting.empty())
        pf::log("Warning: %d unique IDs never resolved", static_cast<int>(m_waiting.size()));
}

PF_DEFINE_CLASS(ZGObjectIdentifier, ZGObject);

void ZGObjectIdentifier::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    // Numbering goes on above the highest number stored, so new objects do not take one that the
    // archive already uses.
    m_maximumIdentifier = intForKey(dictionary, "highestID", 0);
}

pf::Ref<pf::MutableDictionary> ZGObjectIdentifier::archiveDictionary() const
{
    auto dictionary = ZGObject::archiveDictionary();
    setInt(*dictionary, m_maximumIdentifier, "highestID");
    return dictionary;
}

std::int32_t ZGObjectIdentifier::identifierForObject(const pf::Object& object) const
{
    auto found = m_objectToIdentifier.find(&object);
    // Zero means that the object has no identifier; new numbers start at 1.
    return found == m_objectToIdentifier.end() ? 0 : found->second;
}

std::int32_t ZGObjectIdentifier::forceIdentifierForObject(pf::Object& object)
{
    std::int32_t identifier = identifierForObject(object);
    return identifier ? identifier : tagObject(object);
}

pf::Object* ZGObjectIdentifier::objectForIdentifier(std::int32_t identifier) const
{
    auto found = m_identifierToObject.find(identifier);
    return found == m_identifierToObject.end() ? nullptr : found->second.get();
}

void ZGObjectIdentifier::objectForIdentifier(std::int32_t identifier, pf::Object& target, Callback callback)
{
    if (pf::Object* found = objectForIdentifier(identifier)) {
        // Held during the call, since the call back may remove the object from the tables.
        pf::Ref protect{*found};
        callback(*found);
        return;
    }
    auto& waiting = m_waiting[identifier];
    if (waiting.empty())
        waiting.reserve(2);
    // The target is held weakly: waiting does not keep it alive, and its call back is dropped if
    // it dies first.
    waiting.push_back({pf::Weak<pf::Object>(&target), std::move(callback)});
}

void ZGObjectIdentifier::objectForIdentifier(
    std::int32_t identifier, pf::Object& target, pf::Selector selector)
{
    // The call back runs only while the target lives, so it may hold the target by address.
    objectForIdentifier(
        identifier, target, [&target, selector](pf::Object& found) { target.perform(selector, &found); });
}

bool ZGObjectIdentifier::checkReferences(
    const pf::Dictionary& dictionary, std::span<const std::string_view> keys) const
{
    return std::ranges::all_of(keys, [&](std::string_view key) {
        // A key that is absent passes; only a key that is present must lead to a known object.
        return !dictionary.objectForKey(key) || objectForIdentifier(intForKey(dictionary, key, 0));
    });
}

void ZGObjectIdentifier::runWaiting(std::int32_t identifier, pf::Object& found)
{
    auto entry = m_waiting.find(identifier);
    if (entry == m_waiting.end())
        return;
    // Taken out of the map before any call back runs, because a call back may add requests and so
    // change the map or this very list.
    std::vector<Waiting> waiting = std::move(entry->second);
    m_waiting.erase(entry);
    for (Waiting& reference : waiting) {
        // A strong reference keeps the target alive until its call back returns.
        pf::Ref<pf::Object> target = reference.target.strong();
        if (target)
            reference.callback(found);
    }
}

void ZGObjectIdentifier::tagObject(pf::Object& object, std::int32_t identifier)
{
    pf::Ref protect{object};
    // Runs before the object is registered: a call back that asks for this identifier now does not
    // yet find this object under it, unless it was already tagged so, and its request may be
    // queued again.
    runWaiting(identifier, object);

    auto previousIdentifier = m_objectToIdentifier.find(&object);
    // An object has one number at a time: tagged 3 and then 7, it can no longer be found under 3.
    if (previousIdentifier != m_objectToIdentifier.end() && previousIdentifier->second != identifier)
        m_identifierToObject.erase(previousIdentifier->second);
    auto& registered = m_identifierToObject[identifier];
    // A number has one object at a time: if A holds 5 and B is tagged 5, A is left without an
    // identifier.
    if (registered && registered.get() != &object)
        m_objectToIdentifier.erase(registered.get());
    registered = &object;
    m_objectToIdentifier[&object] = identifier;
    // Numbers given from outside raise the maximum too: after 40 the next automatic one is 41.
    m_maximumIdentifier = std::max(m_maximumIdentifier, identifier);

    // A call back may have asked for this identifier again while the others ran.
    runWaiting(identifier, object);
}

std::int32_t ZGObjectIdentifier::tagObject(pf::Object& object)
{
    // Tested before adding, since going past the largest int32 is undefined for a signed number.
    if (m_maximumIdentifier == std::numeric_limits<std::int32_t>::max())
        pf::raise(pf::RangeException, "No identifier is left above %d", m_maximumIdentifier);
    std::int32_t identifier = m_maximumIdentifier + 1;
    tagObject(object, identifier);
    return identifier;
}

void ZGObjectIdentifier::removeObject(const pf::Object& object)
{
    auto found = m_objectToIdentifier.find(&object);
    if (found == m_objectToIdentifier.end())
        return;
    // Copied first, because erasing the entry invalidates found. The maximum stays as it is, so
    // the number is not handed out again automatically.
    std::int32_t identifier = found->second;
    m_objectToIdentifier.erase(found);
    m_identifierToObject.erase(identifier);
}
