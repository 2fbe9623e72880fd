/*
 * Builds a graph of objects from a property-list file and wires it together by sending messages.
 * loadInterfaceFile reads the file and gives its dictionary to Loader, which makes the objects,
 * sets their fields, then connects outlets and actions; awakeFromNib goes out last, once the whole
 * graph stands. Errors during the build travel as exceptions and end as a log line and a false
 * result. Setters receive the values as the file holds them, and the functions in the interface
 * namespace can turn these into numbers, rectangles and the like. Container keys and the interface
 * folder are shared by the whole process.
 */
#include "controls/ControlSupport.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <pf/Application.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Control.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/InterfaceLoader.h>
#include <pf/Log.h>
#include <pf/Menu.h>
#include <pf/PropertyList.h>
#include <pf/ScrollView.h>
#include <pf/String.h>
#include <pf/Window.h>
#include <unordered_map>

namespace pf {

namespace {

const Selector awakeFromNibSelector("awakeFromNib");
const Selector setActionSelector("setAction:");
const Selector setTargetSelector("setTarget:");

// A field listed here holds names of other objects, and each one is sent through the paired
// selector instead of the whole value going to a setter. The list is built on first use, so keys
// can be added during static initialisation too.
std::vector<std::pair<std::string, Selector>>& containerKeys()
{
    static std::vector<std::pair<std::string, Selector>> keys{
        {"subviews", Selector("addSubview:")},
        {"items", Selector("addItem:")},
    };
    return keys;
}

// The pointer leads into the vector, so it is good only until addInterfaceContainerKey next
// appends an entry.
const Selector* containerSelector(std::string_view key)
{
    for (auto& [name, selector] : containerKeys()) {
        if (name == key)
            return &selector;
    }
    return nullptr;
}

// Interface files that no caller took the objects of keep them alive for good.
std::vector<Ref<Object>>& keptObjects()
{
    // The vector is never deleted, so its objects are not released by static destruction at exit.
    static auto* kept = new std::vector<Ref<Object>>;
    return *kept;
}

// One Loader serves one file: build fills it, then takeObjects hands out what was made. Any fault
// in the file raises, which abandons the build midway.
class Loader {
public:
    explicit Loader(const InterfaceNameTable& names)
        : m_names(names)
    {
    }

    void build(const Dictionary& file)
    {
        // Unknown sections raise before any object is made, so a misspelt "outlets" cannot pass
        // for a file without outlets.
        for (auto& [key, value] : file) {
            if (key != "objects" && key != "outlets" && key != "actions")
                raise(InvalidArgumentException, "unknown section \"%s\"", key);
        }
        const Dictionary* objects = section<Dictionary>(file, "objects");
        if (objects) {
            // Every object exists before the first field is set, so "subviews" may name an object
            // that comes later in the file.
            for (auto& [name, entry] : *objects)
                make(name, entry.get());
            // The cast cannot yield null, since make has already raised for an entry that is not a
            // dictionary.
            for (auto& [name, entry] : *objects)
                configure(name, *dynamic_cast<Dictionary*>(entry.get()));
        }
        if (const Array* outlets = section<Array>(file, "outlets")) {
            for (auto& outlet : *outlets)
                connectOutlet(outlet.get());
        }
        if (const Array* actions = section<Array>(file, "actions")) {
            for (auto& action : *actions)
                connectAction(action.get());
        }
    }

    // The result carries its own references, in the order of making, so the objects outlive the
    // Loader.
    std::vector<Ref<Object>> takeObjects()
    {
        std::vector<Ref<Object>> objects;
        for (auto& [name, object] : m_order)
            objects.push_back(object);
        return objects;
    }

private:
    // A missing section is allowed and gives null, while one of the wrong type raises.
    template <class T> static const T* section(const Dictionary& file, std::string_view key)
    {
        Object* value = file.objectForKey(key);
        if (!value)
            return nullptr;
        auto* typed = dynamic_cast<T*>(value);
        if (!typed)
            raise(InvalidArgumentException, "the section \"%s\" has the wrong form", key);
        return typed;
    }

    // The returned reference leads into the String that entry holds, so it must not outlast that
    // value.
    static const std::string& text(const Dictionary& entry, std::string_view key, std::string_view what)
    {
        auto* value = entry.objectForKeyAs<String>(key);
        if (!value)
            raise(InvalidArgumentException, "%s has no \"%s\"", what, key);
        return value->str();
    }

    void make(const std::string& name, Object* entry)
    {
        auto* fields = dynamic_cast<Dictionary*>(entry);
        if (!fields)
            raise(InvalidArgumentException, "the object \"%s\" is not a dictionary", name);
        // With names kept apart from those of outside objects, a reference can mean only one
        // object, whichever table resolve searches first.
        if (m_names.contains(name))
            raise(InvalidArgumentException, "the object \"%s\" has the name of an outside object", name);
        const std::string& className = text(*fields, "class", "the object \"" + name + "\"");
        Class* objectClass = Class::named(className);
        if (!objectClass)
            raise(InvalidArgumentException, "the object \"%s\" is of the unknown class %s", name, className);
        if (!objectClass->canInstantiate())
            raise(InvalidArgumentException,
                "the object \"%s\" is of the class %s, which cannot be made by name", name, className);
        Ref<Object> object = objectClass->instantiate();
        m_objects.emplace(name, object);
        m_order.emplace_back(name, object);
    }

    // A null reference fails the cast and raises, which is how a connection without a "source" is
    // reported.
    Object* resolve(const Object* reference, std::string_view where)
    {
        auto* name = dynamic_cast<const String*>(reference);
        if (!name)
            raise(InvalidArgumentException, "%s does not name an object", where);
        if (auto found = m_objects.find(name->str()); found != m_objects.end())
            return found->second.get();
        if (auto found = m_names.find(name->str()); found != m_names.end())
            return found->second;
        raise(InvalidArgumentException, "%s names the unknown object \"%s\"", where, name->str());
    }

    // Asking respondsTo first turns a misspelt field or outlet into an error that names the class
    // and selector. The argument may be null, as it is for an outlet without a destination.
    static void send(Object& receiver, Selector selector, Object* argument, std::string_view what)
    {
        if (!receiver.respondsTo(selector))
            raise(InvalidArgumentException, "%s: %s does not answer %s", what, receiver.className(),
                selector.name());
        receiver.perform(selector, argument);
    }

    void configure(const std::string& name, const Dictionary& fields)
    {
        Object& object = *m_objects.at(name);
        std::string what = "the object \"" + name + "\"";
        for (auto& [key, value] : fields) {
            // The class was already used by make and has no setter to go to.
            if (key == "class" || key.empty())
                continue;
            if (const Selector* add = containerSelector(key)) {
                auto* names = dynamic_cast<Array*>(value.get());
                if (!names)
                    raise(InvalidArgumentException, "\"%s\" of %s is not a list", key, what);
                // Children are added in list order, one message each, so the order in the file is
                // the order in which the receiver gets them.
                for (auto& child : *names)
                    send(object, *add, resolve(child.get(), "\"" + key + "\" of " + what), what);
                continue;
            }
            // The value goes over unconverted: a frame of "0 0 100 20" arrives as one string, and
            // the setter has to parse it.
            send(object, Selector::setterFor(key), value.get(), what);
        }
    }

    void connectOutlet(Object* connection)
    {
        auto* fields = dynamic_cast<Dictionary*>(connection);
        if (!fields)
            raise(InvalidArgumentException, "an outlet is not a dictionary");
        Object* source = resolve(fields->objectForKey("source"), "the source of an outlet");
        const std::string& outlet = text(*fields, "outlet", "an outlet");
        if (outlet.empty())
            raise(InvalidArgumentException, "an outlet has an empty name");
        // A missing destination sends null to the setter, whereas a destination that names an
        // unknown object raises.
        Object* destination = nullptr;
        if (Object* reference = fields->objectForKey("destination"))
            destination = resolve(reference, "the destination of the outlet \"" + outlet + "\"");
        send(*source, Selector::setterFor(outlet), destination, "the outlet \"" + outlet + "\"");
    }

    void connectAction(Object* connection)
    {
        auto* fields = dynamic_cast<Dictionary*>(connection);
        if (!fields)
            raise(InvalidArgumentException, "an action is not a dictionary");
        Object* source = resolve(fields->objectForKey("source"), "the source of an action");
        const std::string& action = text(*fields, "action", "an action");
        // Without a target the action goes along the responder chain.
        Object* target = nullptr;
        if (Object* reference = fields->objectForKey("target"))
            target = resolve(reference, "the target of the action \"" + action + "\"");
        std::string what = "the action \"" + action + "\"";
        send(*source, setTargetSelector, target, what);
        // The temporary String lasts until this send returns, so a receiver that wants it longer
        // must hold its own reference.
        send(*source, setActionSelector, String::make(action).get(), what);
    }

    // Held by reference, so the caller's table must outlive the Loader.
    const InterfaceNameTable& m_names;
    std::unordered_map<std::string, Ref<Object>> m_objects;
    // The hash map above finds objects by name but has no useful order, so this list keeps the
    // order in which they were made and later woken.
    std::vector<std::pair<std::string, Ref<Object>>> m_order;
};

// The view leads into the String's own characters, so value must stay alive while it is used. A
// null value raises like one of another type.
std::string_view valueText(const Object* value)
{
    auto* string = dynamic_cast<const String*>(value);
    if (!string)
        raise(InvalidArgumentException, "An interface value must be a string, not %s",
            value ? value->description() : std::string("nothing"));
    return string->view();
}

// The numbers of a value, separated by spaces; exactly `count` of them.
std::vector<float> numbers(const Object* value, std::size_t count)
{
    std::string_view text = valueText(value);
    std::vector<float> found;
    const char* at = text.data();
    const char* end = at + text.size();
    while (true) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (at == end)
            break;
        float number = 0;
        auto [next, error] = std::from_chars(at, end, number);
        // A number must end at a space or at the end of the text, so "10 20px" raises at the p
        // instead of giving 10 and 20. Numbers out of range for float raise as well.
        if (error != std::errc() || (next < end && !std::isspace(static_cast<unsigned char>(*next))))
            raise(InvalidArgumentException, "\"%s\" is not a list of %d numbers", text, count);
        found.push_back(number);
        at = next;
    }
    // Empty or blank text arrives here with no numbers found and raises too.
    if (found.size() != count)
        raise(InvalidArgumentException, "\"%s\" is not a list of %d numbers", text, count);
    return found;
}

} // namespace

// A key that is already present gets the new selector in place, so each name has one entry and the
// latest call wins.
void addInterfaceContainerKey(std::string key, Selector selector)
{
    for (auto& [name, existing] : containerKeys()) {
        if (name == key) {
            existing = selector;
            return;
        }
    }
    containerKeys().emplace_back(std::move(key), selector);
}

// The loader finds classes by name, so loadInterfaceFile asks for these class objects before it
// looks any up. A new kit class that files may name belongs in this list.
void registerApplicationKitClasses()
{
    Responder::classObject();
    NullTarget::classObject();
    Application::classObject();
    Event::classObject();
    Window::classObject();
    Panel::classObject();
    View::classObject();
    ClipView::classObject();
    ScrollView::classObject();
    Menu::classObject();
    MenuItem::classObject();
    registerControlClasses();
}

// Returns false after logging when the file cannot be read, is not a dictionary or fails to build;
// objects is then left as it was. On success the new objects are appended to objects, or kept for
// good when it is null.
bool loadInterfaceFile(
    const std::string& path, const InterfaceNameTable& names, std::vector<Ref<Object>>* objects)
{
    registerApplicationKitClasses();
    std::vector<Ref<Object>> made;
    try {
        std::optional<std::string> text = readTextFile(path);
        if (!text) {
            pf::log("Cannot read the interface file %s", path);
            return false;
        }
        Ref<Object> root = propertyListFromText(*text);
        auto* file = dynamic_cast<Dictionary*>(root.get());
        if (!file) {
            pf::log("The interface file %s does not hold a dictionary", path);
            return false;
        }
        // Images the file names may sit beside it, in its library's resources.
        struct Folder {
            // The destructor puts the previous folder back on success and on exception alike, so a
            // load started from within another leaves the outer one's folder in place. It runs at
            // the end of the try block, before awakeFromNib is sent.
            std::string saved;
            ~Folder() { detail::interfaceFolder() = std::move(saved); }
        } folder{
            std::exchange(detail::interfaceFolder(), std::filesystem::path(path).parent_path().string())};
        Loader loader(names);
        loader.build(*file);
        made = loader.takeObjects();
    } catch (const Exception& exception) {
        pf::log("Error in the interface file %s: %s", path, exception.reason());
        return false;
    }
    if (objects)
        objects->insert(objects->end(), made.begin(), made.end());
    else
        keptObjects().insert(keptObjects().end(), made.begin(), made.end());
    // The loop walks the local list, so a handler that loads another file may grow objects or the
    // kept list without disturbing it. It stands outside the try block: an exception from a
    // handler goes to the caller and does not become false.
    for (auto& object : made) {
        if (object->respondsTo(awakeFromNibSelector))
            object->perform(awakeFromNibSelector);
    }
    // The owner wakes after the file's objects, so it can rely on what their handlers set up. It
    // is optional, and a null entry is skipped.
    if (auto owner = names.find(InterfaceOwnerName); owner != names.end() && owner->second) {
        Ref<Object> keep{owner->second};
        if (keep->respondsTo(awakeFromNibSelector))
            keep->perform(awakeFromNibSelector);
    }
    return true;
}

// The temporary table lives until the inner call returns, which is as long as its Loader needs it.
bool loadInterfaceFile(const std::string& path, Object& owner, std::vector<Ref<Object>>* objects)
{
    return loadInterfaceFile(path, InterfaceNameTable{{std::string(InterfaceOwnerName), &owner}}, objects);
}

namespace detail {

// One string for the whole process, set while a file is being built and put back afterwards, so a
// setter that looks for images must read it during the build.
std::string& interfaceFolder()
{
    static std::string folder;
    return folder;
}

} // namespace detail

namespace interface {

std::string stringValue(const Object* value)
{
    return std::string(valueText(value));
}

// The whole text must be the number: "12px" raises, and so does "12 ", since spaces are not
// skipped here as they are in numbers. A value too large for int raises too.
int intValue(const Object* value)
{
    std::string_view text = valueText(value);
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        raise(InvalidArgumentException, "\"%s\" is not an integer", text);
    return number;
}

// Going through numbers allows spaces around the value but refuses a second number.
float floatValue(const Object* value)
{
    return numbers(value, 1)[0];
}

// Only these spellings count, in this exact case: "Yes", "true" and "1" raise.
bool boolValue(const Object* value)
{
    std::string_view text = valueText(value);
    if (text == "YES" || text == "Y" || text == "yes" || text == "y")
        return true;
    if (text == "NO" || text == "N" || text == "no" || text == "n")
        return false;
    raise(InvalidArgumentException, "\"%s\" is neither YES nor NO", text);
}

Point pointValue(const Object* value)
{
    auto n = numbers(value, 2);
    return {n[0], n[1]};
}

Size sizeValue(const Object* value)
{
    auto n = numbers(value, 2);
    return {n[0], n[1]};
}

// The order is x, y, width, height, so "10 20 100 50" has its origin at 10, 20 and is 100 wide.
Rect rectValue(const Object* value)
{
    auto n = numbers(value, 4);
    return makeRect(n[0], n[1], n[2], n[3]);
}

} // namespace interface

} // namespace pf
