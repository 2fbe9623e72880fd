/*
 * Turns an object tree into one made of strings, data, arrays and dictionaries. Strings and data
 * pass through, collections convert their elements recursively, and other objects are asked for a
 * representation that is converted in turn. Collections in which nothing changed come back as the
 * same object, so a result may share parts with its input. A per-thread depth count guards the
 * recursion.
 */
#include <ZeltBase/PropertyListConversion.h>
#include <optional>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <vector>

namespace {
// How deep the conversion is: it goes no deeper than the writer would, so a collection that holds
// itself raises the writer's error instead of exhausting the stack.
thread_local unsigned nesting = 0;

class Nesting {
public:
    Nesting()
    {
        // The check comes before the increment: when it raises, the object was never constructed,
        // its destructor does not run, and the count stays balanced.
        if (nesting >= pf::PropertyListMaximumDepth)
            pf::raisePropertyListTooDeep();
        ++nesting;
    }
    ~Nesting() { --nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

template <class T> pf::Ref<T> itself(const T& object)
{
    // The cast lets a const argument be returned as a counted reference to the same object;
    // nothing is copied.
    return pf::Ref<T>(const_cast<T*>(&object));
}

// The converted elements, or nothing when every element converted to itself or to an equal object.
// Nothing is copied until the first element that changes.
template <class Elements, class Element>
std::optional<std::vector<pf::Ref<pf::Object>>> convertElements(const Elements& elements, Element element)
{
    std::optional<std::vector<pf::Ref<pf::Object>>> converted;
    std::size_t index = 0;
    for (const auto& item : elements) {
        const pf::Object& original = element(item);
        pf::Ref<pf::Object> result = asPropertyList(original);
        if (converted) {
            converted->push_back(std::move(result));
        } else if (result.get() != &original && !result->isEqual(original)) {
            converted.emplace();
            converted->reserve(elements.size());
            for (std::size_t i = 0; i < index; ++i)
                converted->push_back(itself(element(elements[i])));
            converted->push_back(std::move(result));
        }
        ++index;
    }
    return converted;
}
} // namespace

pf::Ref<pf::Object> asPropertyList(const pf::Object& object)
{
    if (dynamic_cast<const pf::String*>(&object) || dynamic_cast<const pf::Data*>(&object))
        return itself(object);
    if (auto* array = dynamic_cast<const pf::Array*>(&object))
        return asPropertyList(*array);
    if (auto* dictionary = dynamic_cast<const pf::Dictionary*>(&object))
        return asPropertyList(*dictionary);
    if (pf::Ref<pf::Object> representation = object.propertyListRepresentation()) {
        // Representations count towards the depth as well, so an object whose representation leads
        // back to itself raises an error instead of recursing forever.
        Nesting nested;
        return asPropertyList(*representation);
    }
    pf::raise(pf::InvalidArgumentException, "Cannot convert object of class %s to property list",
        object.className());
}

pf::Ref<pf::Array> asPropertyList(const pf::Array& array)
{
    Nesting nested;
    auto converted = convertElements(
        array.objects(), [](const pf::Ref<pf::Object>& item) -> const pf::Object& { return *item; });
    // An unchanged array is returned itself, so altering the result would alter the input.
    if (!converted)
        return itself(array);
    return pf::Array::make(std::move(*converted));
}

pf::Ref<pf::Dictionary> asPropertyList(const pf::Dictionary& dictionary)
{
    Nesting nested;
    const auto& entries = dictionary.entries();
    auto converted = convertElements(
        entries, [](const pf::Dictionary::Entry& entry) -> const pf::Object& { return *entry.value; });
    if (!converted)
        return itself(dictionary);
    std::vector<pf::Dictionary::Entry> result;
    result.reserve(entries.size());
    // Only values are converted. The vector has one element per entry in the same order, so index
    // i pairs each key with its own value.
    for (std::size_t i = 0; i < entries.size(); ++i)
        result.push_back({entries[i].key, std::move((*converted)[i])});
    // A rebuilt dictionary stays mutable if the input was.
    if (dynamic_cast<const pf::MutableDictionary*>(&dictionary))
        return pf::MutableDictionary::make(std::move(result));
    return pf::Dictionary::make(std::move(result));
}
