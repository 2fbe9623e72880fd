/*
 * Turns a graph of objects into property-list text and builds the graph again from that text.
 * Encoding numbers an object when it first meets it, gives it a value list of its own and leaves a
 * reference in the list of whoever asked for it, so shared objects and cycles are stored once.
 * Decoding starts at the root reference and makes objects on demand, reading their lists front to
 * back. Values carry no names, so a class's initWithCoder must read the same kinds in the same
 * order as its encodeWithCoder wrote them.
 */
#include <charconv>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <unordered_map>

// The archive is property-list text:
//   { archive = pf.archive; version = 1; root = @1; classes = { Name = version; };
//     objects = ( { class = Name; values = ( i:5, "f:1.5", "s:text", <bytes>, @2 ); } ); }
// Each value is a string whose prefix names its type ("i:", "f:", "d:", "s:", "@" for an object
// reference, 0 meaning null), or data for bytes.
namespace pf {

namespace {
constexpr std::string_view Marker = "pf.archive";
// Written into the archive and compared for equality on reading, so changing it makes existing
// archives unreadable.
constexpr int FormatVersion = 1;

std::string reference(std::size_t id)
{
    return pf::format("@%zu", id);
}

// Holds the state of a single archive: ids, records and pending conditional references build up in
// the members while run walks the graph, so each archive needs a fresh instance.
class Encoder final : public Coder {
public:
    Ref<Data> run(const Object& root)
    {
        // The outermost list belongs to no object. It receives just the root's reference, because
        // nested objects write to lists of their own.
        m_values = MutableArray::make();
        encodeObject(&root);
        Ref<Object> rootReference = m_values->objectAtIndex(0);
        // Only now is it known which objects were encoded in full. A conditional reference to an
        // object that got id 3 becomes "@3"; one to an object nobody encoded outright stays "@0"
        // and decodes as null.
        for (auto& pending : m_conditionals) {
            auto found = m_ids.find(pending.object);
            pending.values->replaceObjectAtIndex(
                pending.index, String::make(reference(found == m_ids.end() ? 0 : found->second)));
        }
        auto archive = MutableDictionary::make();
        archive->setObject(String::make(std::string(Marker)), "archive");
        archive->setObject(String::make(std::to_string(FormatVersion)), "version");
        archive->setObject(rootReference, "root");
        archive->setObject(m_classes, "classes");
        archive->setObject(m_objects, "objects");
        return Data::withString(propertyListText(*archive));
    }

    bool isEncoding() const override { return true; }

    void encodeObject(const Object* object) override
    {
        if (!object)
            return add("@0");
        // A second meeting with the same object writes just its reference. Identity is the
        // address, so two equal but distinct objects get separate records.
        if (auto found = m_ids.find(object); found != m_ids.end())
            return add(reference(found->second));
        // Ids start at 1 because 0 means null, and the record for id n sits at index n - 1. The
        // root meets an empty list, so 0 + 1 makes it "@1".
        std::size_t id = m_objects->count() + 1;
        // Registered before the object's own values are encoded; otherwise a cycle leading back to
        // it would recurse without end.
        m_ids.emplace(object, id);
        auto values = MutableArray::make();
        auto record = MutableDictionary::make();
        record->setObject(String::make(object->className()), "class");
        record->setObject(values, "values");
        // The record goes in while its value list is still empty, so that nested objects count it
        // when they take their ids. The list is filled afterwards through the shared reference.
        m_objects->addObject(record);
        // Superclass versions are stored too, so that each level of initWithCoder can ask for the
        // version its own part was written with.
        for (const Class* c = &object->objectClass(); c; c = c->superclass())
            m_classes->setObject(String::make(std::to_string(c->version())), c->name());

        // Values the object writes must land in its own list, so the caller's list is set aside
        // and put back before the reference is added to it.
        Ref<MutableArray> outer = std::exchange(m_values, values);
        object->encodeWithCoder(*this);
        m_values = std::move(outer);
        add(reference(id));
    }

    // Refers to an object without causing it to be archived, as suits a back pointer to an owner.
    // The slot holds "@0" until run settles it.
    void encodeConditionalObject(const Object* object) override
    {
        // Neither case needs to wait: encodeObject writes "@0" for null and the known id for an
        // object already met.
        if (!object || m_ids.contains(object))
            return encodeObject(object);
        // The count before add is the index the placeholder is about to take.
        m_conditionals.push_back({m_values, m_values->count(), object});
        add("@0");
    }

    void encodeInt(std::int64_t value) override { add("i:" + std::to_string(value)); }
    // Nine significant digits are enough to bring back the same float, and seventeen the same
    // double: 0.1f is written as "f:0.100000001".
    void encodeFloat(float value) override { add(pf::format("f:%.9g", value)); }
    void encodeDouble(double value) override { add(pf::format("d:%.17g", value)); }
    // The prefix keeps text from being mistaken for another kind: the string "@2" is stored as
    // "s:@2", not as a reference.
    void encodeString(std::string_view text) override { add(std::string("s:").append(text)); }
    void encodeBytes(std::span<const std::uint8_t> bytes) override { m_values->addObject(Data::make(bytes)); }

    Ref<Object> decodeObject() override { misuse(); }
    std::int64_t decodeInt() override { misuse(); }
    float decodeFloat() override { misuse(); }
    double decodeDouble() override { misuse(); }
    std::string decodeString() override { misuse(); }
    std::vector<std::uint8_t> decodeBytes() override { misuse(); }
    int versionForClassName(std::string_view name) const override
    {
        const Class* c = Class::named(name);
        return c ? c->version() : 0;
    }

private:
    [[noreturn]] static void misuse() { raise(InvalidArgumentException, "An archiver cannot decode"); }
    void add(std::string value) { m_values->addObject(String::make(std::move(value))); }

    // A placeholder to patch: the list it is in, its index there and the object meant. The object
    // pointer serves only as a key for looking up the id.
    struct Conditional {
        Ref<MutableArray> values;
        std::size_t index;
        const Object* object;
    };

    std::unordered_map<const Object*, std::size_t> m_ids;
    Ref<MutableArray> m_objects{MutableArray::make()};
    Ref<MutableDictionary> m_classes{MutableDictionary::make()};
    Ref<MutableArray> m_values;
    std::vector<Conditional> m_conditionals;
};

// Reads one archive. The raw pointers to its objects and classes point into the tree that run
// holds, so they are good only while run is active.
class Decoder final : public Coder {
public:
    Ref<Object> run(const Data& data)
    {
        // Owns the parsed archive for the whole decode; m_objects, m_classes and the cursor borrow
        // from it.
        Ref<Object> tree;
        try {
            tree = propertyListFromText(data.view());
        } catch (const Exception& e) {
            // Parser errors are raised again as an unarchiving error, so callers see one kind of
            // message for bad data.
            invalid("the data is not an archive (%s)", e.reason());
        }
        auto* archive = dynamic_cast<Dictionary*>(tree.get());
        if (!archive || !isEqual(archive->objectForKey("archive"), String::make(std::string(Marker)).get()))
            invalid("the data is not an archive");
        auto* version = archive->objectForKeyAs<String>("version");
        if (!version || version->intValue() != FormatVersion)
            invalid("the archive's format version is not %d", FormatVersion);
        m_objects = archive->objectForKeyAs<Array>("objects");
        m_classes = archive->objectForKeyAs<Dictionary>("classes");
        auto* root = archive->objectForKeyAs<String>("root");
        if (!m_objects || !m_classes || !root)
            invalid("the archive lacks its objects, classes or root");
        // One slot more than there are objects, so an id indexes it directly and slot 0 stays
        // unused. With 2 objects the size is 3 and "@3" is refused.
        m_made.resize(m_objects->count() + 1);
        return object(*root);
    }

    bool isEncoding() const override { return false; }

    void encodeObject(const Object*) override { misuse(); }
    void encodeConditionalObject(const Object*) override { misuse(); }
    void encodeInt(std::int64_t) override { misuse(); }
    void encodeFloat(float) override { misuse(); }
    void encodeDouble(double) override { misuse(); }
    void encodeString(std::string_view) override { misuse(); }
    void encodeBytes(std::span<const std::uint8_t>) override { misuse(); }

    Ref<Object> decodeObject() override { return object(next<String>("an object")); }

    std::int64_t decodeInt() override
    {
        auto text = scalar('i', "an integer");
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be consumed: "5x" stops early, empty text has no digits, and a
        // number beyond 64 bits reports an error. All three raise.
        if (error != std::errc() || end != text.data() + text.size())
            invalid("\"%s\" is not an integer", std::string(text));
        return value;
    }

    float decodeFloat() override { return static_cast<float>(number('f', "a float")); }
    double decodeDouble() override { return number('d', "a double"); }
    std::string decodeString() override { return std::string(scalar('s', "a string")); }
    std::vector<std::uint8_t> decodeBytes() override { return next<Data>("bytes").bytes(); }

    // Gives the version recorded in the archive, not that of the class as it is now, so
    // initWithCoder can adapt to older data. A class with no entry counts as version 0.
    int versionForClassName(std::string_view name) const override
    {
        auto* version = m_classes ? m_classes->objectForKeyAs<String>(name) : nullptr;
        return version ? version->intValue() : 0;
    }

private:
    [[noreturn]] static void misuse() { raise(InvalidArgumentException, "An unarchiver cannot encode"); }

    template <class... Args>
    [[noreturn]] static void invalid(std::string_view reason, const Args&... arguments)
    {
        throw Exception(
            std::string(InvalidArgumentException), "Cannot unarchive: " + pf::format(reason, arguments...));
    }

    // The reading position within the object being decoded. The class name is kept for error
    // messages.
    struct Cursor {
        const Array* values{nullptr};
        std::size_t next{0};
        const std::string* className{nullptr};
    };

    // Takes the next value, which must exist and be of type T. The position moves on only after
    // both checks pass. Values an object leaves unread raise no error.
    template <class T> const T& next(const char* what)
    {
        if (!m_cursor.values)
            invalid("nothing is being decoded");
        if (m_cursor.next >= m_cursor.values->count())
            invalid("%s reads more values than it wrote", *m_cursor.className);
        auto* value = dynamic_cast<const T*>(m_cursor.values->objectAtIndex(m_cursor.next));
        if (!value)
            invalid("%s expected %s", *m_cursor.className, what);
        ++m_cursor.next;
        return *value;
    }

    // Strips the type prefix after checking it: "i:5" read with 'i' gives "5", and "s:" gives
    // empty text. The view points into the archive's string, so callers copy what they keep.
    std::string_view scalar(char type, const char* what)
    {
        std::string_view text = next<String>(what).view();
        if (text.size() < 2 || text[0] != type || text[1] != ':')
            invalid("%s expected %s, not \"%s\"", *m_cursor.className, what, std::string(text));
        return text.substr(2);
    }

    double number(char type, const char* what)
    {
        auto text = scalar(type, what);
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            invalid("\"%s\" is not %s", std::string(text), what);
        return value;
    }

    // Resolves a reference such as "@2", making the object on first use and returning that same
    // object afterwards, which restores sharing.
    Ref<Object> object(const String& referenceText)
    {
        std::string_view text = referenceText.view();
        std::size_t id = 0;
        auto [end, error] = text.starts_with('@')
            ? std::from_chars(text.data() + 1, text.data() + text.size(), id)
            : std::from_chars_result{};
        // A lone "@", trailing characters and ids past the last object are all refused, so the
        // index id - 1 below stays in range.
        if (!text.starts_with('@') || error != std::errc() || end != text.data() + text.size()
            || id >= m_made.size())
            invalid("\"%s\" is not an object reference", std::string(text));
        if (!id)
            return nullptr;
        if (m_made[id])
            return m_made[id];

        auto* record = dynamic_cast<Dictionary*>(m_objects->objectAtIndex(id - 1));
        auto* className = record ? record->objectForKeyAs<String>("class") : nullptr;
        auto* values = record ? record->objectForKeyAs<Array>("values") : nullptr;
        if (!className || !values)
            invalid("object %zu is malformed", id);
        const Class* objectClass = Class::named(className->view());
        if (!objectClass)
            invalid("no class is named %s", className->str());
        if (!objectClass->canInstantiate())
            invalid("class %s cannot be made by name", className->str());
        // Registered before its values are read, so references back to it (cycles) find it.
        Ref<Object> made = objectClass->instantiate();
        m_made[id] = made;
        // The saved cursor already stands past this reference, since next advanced it, so the
        // outer object resumes at its following value.
        Cursor outer = std::exchange(m_cursor, Cursor{values, 0, &className->str()});
        made->initWithCoder(*this);
        m_cursor = outer;
        return made;
    }

    const Array* m_objects{nullptr};
    const Dictionary* m_classes{nullptr};
    std::vector<Ref<Object>> m_made;
    Cursor m_cursor;
};
} // namespace

Coder::~Coder() = default;

void Coder::wrongKind(const Object& object)
{
    raise(InvalidArgumentException,
        "Cannot unarchive: found an object of class %s where another kind was expected", object.className());
}

void Coder::encodePoint(Point p)
{
    encodeFloat(p.x);
    encodeFloat(p.y);
}

void Coder::encodeSize(Size s)
{
    encodeFloat(s.width);
    encodeFloat(s.height);
}

void Coder::encodeRect(const Rect& r)
{
    encodePoint(r.origin);
    encodeSize(r.size);
}

// Raises instead of truncating: 2147483647 passes, 2147483648 does not.
int Coder::decodeInt32()
{
    std::int64_t value = decodeInt();
    if (value < INT32_MIN || value > INT32_MAX)
        raise(InvalidArgumentException, "Cannot unarchive: %lld does not fit an int",
            static_cast<long long>(value));
    return static_cast<int>(value);
}

// Reads x before y, the order in which encodePoint wrote them.
Point Coder::decodePoint()
{
    float x = decodeFloat();
    return {x, decodeFloat()};
}

Size Coder::decodeSize()
{
    float width = decodeFloat();
    return {width, decodeFloat()};
}

Rect Coder::decodeRect()
{
    Point origin = decodePoint();
    return {origin, decodeSize()};
}

Ref<Data> archivedDataWithRootObject(const Object& root)
{
    return Encoder().run(root);
}

Ref<Object> unarchiveObjectWithData(const Data& data)
{
    return Decoder().run(data);
}

} // namespace pf
