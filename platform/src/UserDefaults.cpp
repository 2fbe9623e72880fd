/*
 * Looks settings up in layers and keeps the lasting ones in property list files, one for a domain.
 * Command line arguments come first, then the application's domain, the global domain and the
 * registered defaults. A domain is read from its file on first use and cached; changing a single
 * key rereads the file, alters the key and writes the whole domain back. Values are kept as copies
 * with numbers turned into text, so the typed getters parse strings. A file that cannot be read
 * counts as an empty domain and is moved aside before anything is written in its place.
 */
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/Number.h>
#include <pf/ProcessInfo.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/UserDefaults.h>
#include <strings.h>
#include <utility>

namespace pf {

struct UserDefaults::Domain {
    std::string name;
    std::string path;
    // Null only from construction until load fills it in.
    Ref<MutableDictionary> values;
    // The file holds no dictionary we can read; it is kept aside before the domain is written.
    bool damaged{false};
};

namespace {

// What the defaults keep of a value: an immutable copy, with numbers as their text, as a file
// would give it back.
Ref<Object> propertyListCopy(const Object& value)
{
    // A mutable string is also a String, so it is told apart here and its text copied; a plain one
    // is shared.
    if (auto* string = dynamicCast<String>(&value))
        return dynamicCast<MutableString>(&value) ? Ref<Object>(String::make(string->str()))
                                                  : Ref<Object>(const_cast<String*>(string));
    if (dynamicCast<Data>(&value))
        return Ref<Object>(const_cast<Object*>(&value));
    if (auto* number = dynamicCast<Number>(&value))
        return String::make(number->stringValue());
    // Containers are rebuilt from copies of their elements, so a later change to a nested mutable
    // object does not reach the defaults. An unsupported object at any depth raises.
    if (auto* array = dynamicCast<Array>(&value)) {
        std::vector<Ref<Object>> copies;
        copies.reserve(array->count());
        for (const auto& element : *array)
            copies.push_back(propertyListCopy(*element));
        return Array::make(std::move(copies));
    }
    if (auto* dictionary = dynamicCast<Dictionary>(&value)) {
        std::vector<Dictionary::Entry> copies;
        copies.reserve(dictionary->count());
        for (const auto& entry : *dictionary)
            copies.push_back({entry.key, propertyListCopy(*entry.value)});
        return Dictionary::make(std::move(copies));
    }
    raise(InvalidArgumentException, "Cannot keep an object of class %s in the user defaults",
        value.className());
}

// These two live in memory only and have no file.
bool isVolatileDomain(std::string_view name)
{
    return name == UserDefaults::ArgumentDomain || name == UserDefaults::RegistrationDomain;
}

// A domain's name becomes a file name: it must not reach outside the defaults directory.
void checkDomainName(std::string_view name)
{
    // The length is given because the set of characters includes a null, which would otherwise end
    // the literal early. A null in a name would cut the path short when it is passed on as a C
    // string.
    if (name.empty() || name == "." || name == ".."
        || name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        raise(InvalidArgumentException, "\"%s\" cannot name a defaults domain",
            std::string(name.substr(0, name.find('\0'))));
    if (isVolatileDomain(name))
        raise(InvalidArgumentException, "%s is not a persistent defaults domain", std::string(name));
}

// The values of a domain's file: empty when there is no file; nothing, with the reason, when the
// file cannot be read as a dictionary.
struct DomainFile {
    // Null marks the file as unreadable, and damage then says why.
    Ref<MutableDictionary> values;
    std::string damage;
};

DomainFile readDomainFile(const std::string& path)
{
    // A missing file is the normal state before the first write, not damage.
    if (!FileManager::attributes(path, false))
        return {MutableDictionary::make(), {}};
    auto text = FileManager::contentsOfFile(path);
    if (!text)
        return {nullptr, "cannot be read"};
    Ref<Object> contents;
    // A parse error becomes a reason in the result instead of an exception, so that load can carry
    // on with an empty domain.
    try {
        contents = propertyListFromText(*text);
    } catch (const Exception& error) {
        return {nullptr, error.reason()};
    }
    auto* dictionary = dynamicCast<Dictionary>(contents.get());
    if (!dictionary)
        return {nullptr, "it holds no dictionary"};
    return {MutableDictionary::make(dictionary->entries()), {}};
}

// Makes the directory and whatever parents it lacks, private to the user.
void makeDirectories(const std::string& directory)
{
    if (directory.empty() || FileManager::isDirectory(directory))
        return;
    // Parents come first: for "/a/b/c" with only "/a" present, the recursion stops at "/a", then b
    // and c are made on the way back. A slash at position 0 is the root, which needs no making.
    std::size_t slash = directory.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        makeDirectories(directory.substr(0, slash));
    FileManager::createDirectory(directory);
}

Ref<MutableDictionary> argumentDomain(const std::vector<std::string>& arguments)
{
    auto domain = MutableDictionary::make();
    std::vector<Ref<Object>> files;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& flag = arguments[index];
        if (flag.size() < 2 || flag.front() != '-') {
            files.push_back(String::make(flag));
            continue;
        }
        // A flag at the very end has no value and is ignored.
        if (index + 1 == arguments.size())
            break;
        // The argument after a flag is its value even when it starts with a dash, so "-Offset -5"
        // sets Offset to "-5".
        const std::string& text = arguments[++index];
        Ref<Object> value;
        // Text that does not parse as a property list is kept as a plain string.
        try {
            value = propertyListFromText(text);
        } catch (const Exception&) {
        }
        domain->setObject(value ? propertyListCopy(*value) : Ref<Object>(String::make(text)), flag.substr(1));
    }
    // Arguments of their own are the files the program is launched to open, as "-NSOpen" names them.
    if (!files.empty() && !domain->objectForKey(std::string(DefaultsKey::Open)))
        domain->setObject(files.size() == 1 ? files.front() : Ref<Object>(Array::make(std::move(files))),
            std::string(DefaultsKey::Open));
    return domain;
}

// The platform's fonts, as its own defaults name them.
Ref<MutableDictionary> platformDefaults()
{
    // These fill the lowest layer, so any other layer overrides them, and registerDefaults can
    // replace them too. The sizes are text, like other numbers in the defaults.
    auto defaults = MutableDictionary::make();
    defaults->setObject(String::make("Helvetica"), std::string(DefaultsKey::SystemFont));
    defaults->setObject(String::make("Helvetica-Bold"), std::string(DefaultsKey::BoldSystemFont));
    defaults->setObject(String::make("12"), std::string(DefaultsKey::SystemFontSize));
    defaults->setObject(String::make("Helvetica"), std::string(DefaultsKey::Font));
    defaults->setObject(String::make("Courier"), std::string(DefaultsKey::FixedPitchFont));
    defaults->setObject(String::make("12"), std::string(DefaultsKey::FixedPitchFontSize));
    return defaults;
}

std::string standardDirectory()
{
    // An empty variable counts as unset. The next choice, XDG_CONFIG_HOME, is used only as an
    // absolute path: "/tmp/c" gives "/tmp/c/pf/defaults".
    if (const char* directory = std::getenv(std::string(UserDefaults::DirectoryVariable).c_str());
        directory && *directory)
        return directory;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/pf/defaults";
    return homeDirectory() + "/.config/pf/defaults";
}

// Holds a pointer rather than the defaults themselves, so that resetStandard can destroy them and
// the next call to standard builds them anew.
std::unique_ptr<UserDefaults>& standardDefaults()
{
    // Never destroyed: code that runs at exit may still read the defaults.
    static auto* defaults = new std::unique_ptr<UserDefaults>;
    return *defaults;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    auto& defaults = standardDefaults();
    if (!defaults) {
        auto& process = ProcessInfo::current();
        defaults
            = std::make_unique<UserDefaults>(process.processName(), standardDirectory(), process.arguments());
    }
    return *defaults;
}

void UserDefaults::resetStandard()
{
    // References obtained from standard before this call are invalid afterwards.
    standardDefaults().reset();
}

UserDefaults::UserDefaults(
    std::string applicationDomain, std::string directory, const std::vector<std::string>& arguments)
    : m_applicationDomain(std::move(applicationDomain))
    , m_directory(std::move(directory))
    , m_arguments(argumentDomain(arguments))
    , m_registration(platformDefaults())
{
    // Checked here so that a bad application name fails at construction, not at the first look-up.
    checkDomainName(m_applicationDomain);
}

UserDefaults::~UserDefaults() = default;

// Finds the domain in the cache or adds it and reads its file. A cached domain is returned without
// looking at the file again, so look-ups do not see what another process has written since;
// freshDomain does.
UserDefaults::Domain& UserDefaults::persistentDomain(std::string_view name) const
{
    checkDomainName(name);
    for (auto& domain : m_persistent) {
        if (domain->name == name)
            return *domain;
    }
    std::string path = m_directory + '/' + std::string(name) + ".plist";
    // The domains are held by pointer, so references to them stay valid while the list grows.
    m_persistent.push_back(std::make_unique<Domain>(Domain{std::string(name), std::move(path), nullptr}));
    return load(*m_persistent.back());
}

// Reads the file again even for a cached domain. The whole domain is written back after a change,
// so without this the keys another process stored in the meantime would be lost.
UserDefaults::Domain& UserDefaults::freshDomain(std::string_view name) const
{
    return load(persistentDomain(name));
}

// A damaged file does not stop the application: its domain reads as empty, and the damage is
// logged the first time it is found.
UserDefaults::Domain& UserDefaults::load(Domain& domain) const
{
    DomainFile file = readDomainFile(domain.path);
    if (file.values) {
        domain.values = std::move(file.values);
        // A file that reads well again clears the mark, so damage found later is logged as new.
        domain.damaged = false;
        return domain;
    }
    if (!domain.damaged)
        log("The defaults file %s is damaged (%s); its domain is empty until it is written again",
            domain.path, file.damage);
    // Callers use the values without a null check, so a damaged domain still gets a dictionary.
    domain.values = MutableDictionary::make();
    domain.damaged = true;
    return domain;
}

namespace {
// A damaged file is kept aside, never overwritten or removed.
void keepDamagedFile(const std::string& path)
{
    std::string kept = path + '~';
    // "App.plist" is kept as "App.plist~". A file that has vanished leaves nothing to keep and is
    // no error; any other failure raises, which stops the caller before it writes over the damaged
    // file.
    if (::rename(path.c_str(), kept.c_str()) != 0 && errno != ENOENT)
        raise(GenericException, "Cannot keep the damaged defaults file %s as %s", path, kept);
}
} // namespace

void UserDefaults::write(Domain& domain)
{
    makeDirectories(m_directory);
    // Must come before the file is created, which would replace the damaged contents. The mark is
    // cleared only once the rename has succeeded, so a failed attempt is made again at the next
    // write.
    if (domain.damaged) {
        keepDamagedFile(domain.path);
        domain.damaged = false;
    }
    if (!FileManager::createFile(domain.path, propertyListText(*domain.values) + '\n'))
        raise(GenericException, "Cannot write the defaults file %s", domain.path);
}

// The first layer that has the key wins whatever the type of its value: an array given as an
// argument hides a string in the application's domain, and stringForKey then gives null. The
// result is null when no layer has the key.
Ref<Object> UserDefaults::objectForKey(std::string_view key) const
{
    if (auto* value = m_arguments->objectForKey(key))
        return value;
    // Loading happens on demand, so the global file is not read until a key is missing from both
    // the arguments and the application's domain.
    if (auto* value = persistentDomain(m_applicationDomain).values->objectForKey(key))
        return value;
    if (auto* value = persistentDomain(GlobalDomain).values->objectForKey(key))
        return value;
    return m_registration->objectForKey(key);
}

Ref<String> UserDefaults::stringForKey(std::string_view key) const
{
    return dynamicCast<String>(objectForKey(key));
}
Ref<Array> UserDefaults::arrayForKey(std::string_view key) const
{
    return dynamicCast<Array>(objectForKey(key));
}
Ref<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const
{
    return dynamicCast<Dictionary>(objectForKey(key));
}
Ref<Data> UserDefaults::dataForKey(std::string_view key) const
{
    return dynamicCast<Data>(objectForKey(key));
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(std::string_view key) const
{
    auto array = arrayForKey(key);
    if (!array)
        return std::nullopt;
    std::vector<std::string> strings;
    strings.reserve(array->count());
    for (const auto& element : *array) {
        auto* string = dynamicCast<String>(element.get());
        // One element that is no string rejects the whole array, so a caller does not get a
        // partial list.
        if (!string)
            return std::nullopt;
        strings.push_back(string->str());
    }
    return strings;
}

bool UserDefaults::boolForKey(std::string_view key) const
{
    auto string = stringForKey(key);
    // Accepts "YES" in any case or a whole number other than zero: "yes", "1" and "-3" are true.
    // Unlike String::boolValue it does not go by the first letter, so "true" is false here.
    return string && (strcasecmp(string->cString(), "YES") == 0 || string->intValue() != 0);
}

int UserDefaults::integerForKey(std::string_view key) const
{
    auto string = stringForKey(key);
    // A missing key and a stored "0" give the same answer; objectForKey tells them apart.
    return string ? string->intValue() : 0;
}

float UserDefaults::floatForKey(std::string_view key) const
{
    auto string = stringForKey(key);
    return string ? string->floatValue() : 0;
}

void UserDefaults::setObject(Ref<Object> value, std::string_view key)
{
    // Setting null removes the key from the application's domain, after which a lower layer may
    // show through.
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    // Copied before the domain is touched, so a value that cannot be kept raises with nothing
    // changed.
    Ref<Object> copy = propertyListCopy(*value);
    Domain& domain = freshDomain(m_applicationDomain);
    domain.values->setObject(std::move(copy), std::string(key));
    write(domain);
}

void UserDefaults::setBool(bool value, std::string_view key)
{
    // Stored as the text that boolForKey reads back; "NO" has no leading number and so counts as
    // zero.
    setObject(String::make(value ? "YES" : "NO"), key);
}

void UserDefaults::setInteger(int value, std::string_view key)
{
    setObject(String::make(std::to_string(value)), key);
}

void UserDefaults::setFloat(float value, std::string_view key)
{
    std::string text(32, '\0');
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // such as "0.1" for 0.1f, whatever the locale. The buffer is then cut to what was written.
    auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    setObject(String::make(std::move(text)), key);
}

void UserDefaults::removeObjectForKey(std::string_view key)
{
    Domain& domain = freshDomain(m_applicationDomain);
    // A key that is not there leaves the file unwritten. Only the application's domain is changed,
    // so the key may still be found in another layer.
    if (!domain.values->containsKey(key))
        return;
    domain.values->removeObjectForKey(key);
    write(domain);
}

void UserDefaults::registerDefaults(const Dictionary& defaults)
{
    // Later registrations replace earlier ones for the same key, including the platform's fonts.
    // Nothing is written to a file.
    for (const auto& entry : defaults)
        m_registration->setObject(propertyListCopy(*entry.value), entry.key);
}

Ref<Dictionary> UserDefaults::persistentDomainForName(std::string_view name) const
{
    // The volatile domains give null here, where persistentDomain would raise for their names.
    if (isVolatileDomain(name))
        return nullptr;
    const Domain& domain = freshDomain(name);
    // A missing file, a damaged one and an empty domain all look the same to the caller: null.
    if (domain.values->isEmpty())
        return nullptr;
    return Dictionary::make(domain.values->entries());
}

void UserDefaults::setPersistentDomain(const Dictionary& values, std::string_view name)
{
    Ref<Object> copy = propertyListCopy(values);
    // The cached domain is enough, since all its values are replaced. Its first load has still
    // marked a damaged file, which write then moves aside.
    Domain& domain = persistentDomain(name);
    // The cast holds because propertyListCopy gives a Dictionary for a Dictionary.
    domain.values->setDictionary(static_cast<const Dictionary&>(*copy));
    write(domain);
}

void UserDefaults::removePersistentDomainForName(std::string_view name)
{
    Domain& domain = persistentDomain(name);
    domain.values->removeAllObjects();
    // A damaged file is moved aside instead of deleted, and either way the domain no longer has a
    // file. For an undamaged domain, a file that does not exist is no error.
    if (std::exchange(domain.damaged, false))
        keepDamagedFile(domain.path);
    else if (FileManager::attributes(domain.path, false) && !FileManager::removeItem(domain.path))
        raise(GenericException, "Cannot remove the defaults file %s", domain.path);
}

} // namespace pf
