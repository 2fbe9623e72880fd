#pragma once

#include <ZeltBase/ZGObject.h>
#include <cstdint>
#include <functional>
#include <pf/Weak.h>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// The two-way map between the objects of one canvas or document and their integer identifiers,
// by which archived objects refer to each other. Identifiers handed out start at 1; 0 stands for
// none. The map keeps every registered object alive until it is removed.
//
// While an archive is read, an object may refer to one that has not been read yet: it asks to be
// called back when an object is registered under that identifier. The call back happens at once
// when the identifier is registered already, otherwise exactly once, inside the registration.
//
// The map archives only the highest identifier, under "highestID"; each object archives its own
// identifier and is registered again when it is read.
class ZGObjectIdentifier : public ZGObject {
public:
    // Sent the object found.
    using Callback = std::function<void(pf::Object& found)>;

    static pf::Ref<ZGObjectIdentifier> objectIdentifier();
    static pf::Ref<ZGObjectIdentifier> objectIdentifierWithDictionary(const pf::Dictionary&);

    ZGObjectIdentifier() = default;
    // Logs the identifiers still awaited; their call backs never run.
    ~ZGObjectIdentifier() override;

    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    std::int32_t maximumIdentifier() const { return m_maximumIdentifier; }
    void setMaximumIdentifier(std::int32_t identifier) { m_maximumIdentifier = identifier; }

    // 0 when the object has none.
    std::int32_t identifierForObject(const pf::Object&) const;
    bool objectHasIdentifier(const pf::Object& object) const { return identifierForObject(object) != 0; }
    // Registers the object with tagObject() when it has no identifier yet.
    std::int32_t forceIdentifierForObject(pf::Object&);
    // Null when no object has the identifier.
    pf::Object* objectForIdentifier(std::int32_t identifier) const;

    // Calls back with the object registered under the identifier, now or when it is registered.
    // The target is not kept alive by the wait: a target released before the object turns up is
    // forgotten, and its call back never runs.
    void objectForIdentifier(std::int32_t identifier, pf::Object& target, Callback);
    // The same, performing the named method of the target with the object found as its argument.
    void objectForIdentifier(std::int32_t identifier, pf::Object& target, pf::Selector);

    // Whether every key of the list present in the dictionary names a registered identifier.
    bool checkReferences(const pf::Dictionary&, std::span<const std::string_view> keys) const;

    // Registers the object under the identifier, after running the call backs that wait for it (in
    // the order they were made; the object is not yet registered while they run). An identifier
    // the object had before, and an object the identifier named before, are unregistered.
    void tagObject(pf::Object&, std::int32_t identifier);
    // Registers the object under the highest identifier plus one and answers it; raises the range
    // exception when the highest identifier is the largest there is.
    std::int32_t tagObject(pf::Object&);
    // Unregisters the object; nothing when it has no identifier.
    void removeObject(const pf::Object&);

private:
    struct Waiting {
        pf::Weak<pf::Object> target;
        Callback callback;
    };

    void runWaiting(std::int32_t identifier, pf::Object& found);

    std::int32_t m_maximumIdentifier{0};
    // Every key is also a value of m_identifierToObject, which keeps it alive.
    std::unordered_map<const pf::Object*, std::int32_t> m_objectToIdentifier;
    std::unordered_map<std::int32_t, pf::Ref<pf::Object>> m_identifierToObject;
    std::unordered_map<std::int32_t, std::vector<Waiting>> m_waiting;
};
