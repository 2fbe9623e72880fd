/*
 * Maps string keys to non-null objects, held in a vector in the order of insertion. Up to 12
 * entries are searched one after another; beyond that a hash index is built when a key is looked
 * up. The index remembers which storage and size it describes, and the methods that change entries
 * either extend it or mark it outdated. Keys stay distinct because a whole batch is taken over
 * only after a check, and other entries pass through set. The mutable subclass exposes these
 * changes to callers.
 */
#include <algorithm>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <unordered_map>

namespace pf {

namespace {
// Small dictionaries, the common case in archives, are searched in order; larger ones get an index.
constexpr std::size_t IndexThreshold = 12;
} // namespace

// Views into the entries' keys: rebuilt whenever the entries may have moved.
struct Dictionary::Index {
    // The views point at characters that may lie inside the string objects themselves, so they
    // dangle as soon as the entries move to other storage.
    std::unordered_map<std::string_view, std::size_t> positions;
    // Address and size of the entries at the time of indexing; find trusts the positions only
    // while both still match.
    const Entry* data{nullptr};
    std::size_t size{0};
};

Dictionary::Dictionary(std::vector<Entry> entries)
{
    // Entries with distinct keys and no null value, as read from property-list text, are taken as
    // they come; others are set one by one, a later key replacing an earlier one's value.
    if (takeDistinct(entries))
        return;
    m_entries.reserve(entries.size());
    for (auto& entry : entries)
        set(std::move(entry.key), std::move(entry.value));
}

Dictionary::~Dictionary() = default;

// On false the entries are left as they were, so the constructor can still go through them one by
// one.
bool Dictionary::takeDistinct(std::vector<Entry>& entries)
{
    for (auto& entry : entries) {
        // A null value is left to set, which raises an error naming the key.
        if (!entry.value)
            return false;
    }
    if (entries.size() <= IndexThreshold) {
        // Compares each key with those before it, at most 66 comparisons for 12 entries, which
        // needs no extra memory.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (entries[i].key == entries[j].key)
                    return false;
            }
        }
        m_entries = std::move(entries);
        return true;
    }
    // The index that finding keys needs anyway tells duplicates apart; the moved vector keeps its
    // storage, so the index stays valid.
    auto index = std::make_unique<Index>();
    index->positions.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A failed emplace means that the key occurred before. The partial index is simply
        // dropped.
        if (!index->positions.emplace(entries[i].key, i).second)
            return false;
    }
    index->data = entries.data();
    index->size = entries.size();
    m_entries = std::move(entries);
    // Should the storage have changed after all, this size makes the next lookup rebuild the
    // index.
    if (m_entries.data() != index->data)
        index->size = NotIndexed;
    m_index = std::move(index);
    return true;
}

Ref<Dictionary> Dictionary::make(std::vector<Entry> entries)
{
    return pf::make<Dictionary>(std::move(entries));
}

Ref<Dictionary> Dictionary::withObjectsForKeys(const Array& objects, const Array& keys)
{
    // Keys and objects are paired by position, so the counts have to agree. If a key repeats, its
    // last object wins.
    if (objects.count() != keys.count())
        raise(InvalidArgumentException, "%zu objects do not match %zu keys", objects.count(), keys.count());
    std::vector<Entry> entries;
    entries.reserve(keys.count());
    for (std::size_t i = 0; i < keys.count(); ++i) {
        auto* key = dynamic_cast<String*>(keys.objectAtIndex(i));
        if (!key)
            raise(InvalidArgumentException, "Dictionary keys must be strings, not %s",
                keys.objectAtIndex(i)->className());
        entries.push_back({key->str(), Ref<Object>(objects.objectAtIndex(i))});
    }
    return make(std::move(entries));
}

Class& Dictionary::classObject()
{
    static Class& defined
        = Class::define("Dictionary", &Object::classObject(), [] { return Dictionary::make(); });
    return defined;
}

std::size_t Dictionary::find(std::string_view key) const
{
    // Adding the 13th key still scans 12 entries; the next lookup sees 13 and uses the index.
    if (m_entries.size() <= IndexThreshold) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].key == key)
                return i;
        }
        return NotIndexed;
    }
    // Rebuilds when there is no index yet, when the entries were moved, or when their number
    // changed. Even a lookup in a const dictionary can thus write to m_index, so concurrent
    // lookups need synchronization by the caller.
    if (!m_index || m_index->data != m_entries.data() || m_index->size != m_entries.size()) {
        if (!m_index)
            m_index = std::make_unique<Index>();
        m_index->positions.clear();
        m_index->positions.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index->positions.emplace(m_entries[i].key, i);
        m_index->data = m_entries.data();
        m_index->size = m_entries.size();
    }
    auto found = m_index->positions.find(key);
    return found == m_index->positions.end() ? NotIndexed : found->second;
}

void Dictionary::set(std::string key, Ref<Object> value)
{
    if (!value)
        raise(InvalidArgumentException, "Attempt to insert a null value for key %s", key);
    std::size_t i = find(key);
    // Replacing a value leaves the key and its position alone, so the index stays valid and the
    // order of entries does not change.
    if (i != NotIndexed) {
        m_entries[i].value = std::move(value);
        return;
    }
    // Noted before the append, because growing may move all entries and leave the index's views
    // dangling.
    const Entry* before = m_entries.data();
    m_entries.push_back({std::move(key), std::move(value)});
    // Appending without moving the entries keeps the index valid.
    if (m_index && m_entries.data() == before && m_index->data == before
        && m_index->size + 1 == m_entries.size()) {
        // The view must be taken from the stored key, as the parameter has been moved from.
        m_index->positions.emplace(m_entries.back().key, m_entries.size() - 1);
        m_index->size = m_entries.size();
    }
}

void Dictionary::removeAt(std::size_t index)
{
    // Held until the method returns, so that the value is released, which may run other code, only
    // after the vector and index agree again.
    Entry removed = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Later entries have shifted down, so the positions are wrong. The marker is needed because
    // the size can come back: going from 13 entries to 12 and adding one gives 13 in the same
    // storage, which would look like a valid index.
    if (m_index)
        m_index->size = NotIndexed;
}

void Dictionary::clear()
{
    // As in removeAt, the old values are released only on return, when the dictionary is already
    // empty.
    auto removed = std::move(m_entries);
    m_entries.clear();
    m_index.reset();
}

Object* Dictionary::objectForKey(std::string_view key) const
{
    std::size_t i = find(key);
    return i == NotIndexed ? nullptr : m_entries[i].value.get();
}

Ref<Array> Dictionary::allKeys() const
{
    std::vector<Ref<Object>> keys;
    keys.reserve(m_entries.size());
    for (auto& entry : m_entries)
        keys.push_back(String::make(entry.key));
    return Array::make(std::move(keys));
}

Ref<Array> Dictionary::allValues() const
{
    std::vector<Ref<Object>> values;
    values.reserve(m_entries.size());
    for (auto& entry : m_entries)
        values.push_back(entry.value);
    return Array::make(std::move(values));
}

std::vector<std::string_view> Dictionary::keys() const
{
    // The views refer to the stored keys and are good only until the dictionary is next changed or
    // destroyed.
    std::vector<std::string_view> keys;
    keys.reserve(m_entries.size());
    for (auto& entry : m_entries)
        keys.push_back(entry.key);
    return keys;
}

std::vector<const Dictionary::Entry*> Dictionary::sortedEntries() const
{
    std::vector<const Entry*> sorted;
    sorted.reserve(m_entries.size());
    for (auto& entry : m_entries)
        sorted.push_back(&entry);
    // Only pointers are sorted, so the entries keep their order of insertion. The pointers share
    // the lifetime limits of the views from keys.
    std::ranges::sort(sorted, [](const Entry* a, const Entry* b) { return a->key < b->key; });
    return sorted;
}

bool Dictionary::isEqual(const Object& other) const
{
    if (this == &other)
        return true;
    auto* dictionary = dynamic_cast<const Dictionary*>(&other);
    if (!dictionary || dictionary->count() != count())
        return false;
    // With equal counts and distinct keys, checking in one direction is enough. Order plays no
    // part, since the other side is looked up by key.
    for (auto& entry : m_entries) {
        if (!pf::isEqual(entry.value.get(), dictionary->objectForKey(entry.key)))
            return false;
    }
    return true;
}

std::string Dictionary::description() const
{
    return propertyListText(*this);
}

Ref<MutableDictionary> MutableDictionary::make(std::vector<Entry> entries)
{
    return pf::make<MutableDictionary>(std::move(entries));
}

Ref<MutableDictionary> MutableDictionary::withCapacity(std::size_t capacity)
{
    auto dictionary = make();
    // Room for this many entries means that they are not moved while the dictionary grows up to
    // that number.
    dictionary->m_entries.reserve(capacity);
    return dictionary;
}

Class& MutableDictionary::classObject()
{
    static Class& defined = Class::define(
        "MutableDictionary", &Dictionary::classObject(), [] { return MutableDictionary::make(); });
    return defined;
}

void MutableDictionary::setObject(Ref<Object> value, std::string key)
{
    set(std::move(key), std::move(value));
}

void MutableDictionary::removeObjectForKey(std::string_view key)
{
    std::size_t i = find(key);
    if (i != NotIndexed)
        removeAt(i);
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary& other)
{
    // Adding a dictionary to itself would change nothing. For another one, its values replace
    // those under the same keys, and new keys go to the end.
    if (&other == this)
        return;
    for (auto& entry : other.entries())
        set(entry.key, entry.value);
}

void MutableDictionary::setDictionary(const Dictionary& other)
{
    if (&other == this)
        return;
    // Copied before clearing, because the other dictionary may be held only by a value in this one
    // and could vanish with it.
    auto entries = other.entries();
    clear();
    for (auto& entry : entries)
        set(std::move(entry.key), std::move(entry.value));
}

Ref<Dictionary> Dictionary::copy() const
{
    // A dictionary that cannot change can serve as its own copy, so this only adds a reference.
    return Ref<Dictionary>(const_cast<Dictionary*>(this));
}

Ref<MutableDictionary> Dictionary::mutableCopy() const
{
    return MutableDictionary::make(m_entries);
}

Ref<Dictionary> MutableDictionary::copy() const
{
    // A mutable dictionary has to hand out a separate one, so that later changes do not show in
    // the copy. The values themselves are shared, not copied.
    return Dictionary::make(m_entries);
}

} // namespace pf
