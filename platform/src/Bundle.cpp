/*
 * Finds resources, translated strings and loadable code in directories. A directory is reduced to
 * its canonical path and gets one shared object from withPath, so different spellings of a path
 * share the same string tables and classes. The main bundle is picked on first use from the
 * program's directory unless setMain has chosen one before. A type is traced by its address to the
 * library that holds it, and from there to the bundle beside that library. String tables are read
 * on first lookup, and code on the first request for a class.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/Log.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <unordered_map>

namespace pf {

struct Bundle::Tables {
    // Maps a table's name to its keys and their translations. The transparent comparison lets a
    // lookup use a string_view without building a string.
    std::map<std::string, std::unordered_map<std::string, std::string>, std::less<>> loaded;
};

namespace {

// Resolves symbolic links and dot components. The result is empty when the path does not exist,
// and also when it holds a null character, which would cut it short in the system call.
std::optional<std::string> canonicalPath(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free.
    std::unique_ptr<char, decltype(&std::free)> resolved(
        realpath(std::string(path).c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::string parentDirectory(const std::string& path)
{
    // "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
        : slash == 0                  ? std::string("/")
                                      : path.substr(0, slash);
}

std::string lastComponent(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::optional<std::string>& executablePath()
{
    // Resolved once and never destroyed, so it can still be used while the program exits. It stays
    // empty if the link cannot be resolved.
    static const auto* path = new std::optional<std::string>(canonicalPath("/proc/self/exe"));
    return *path;
}

std::map<std::string, Ref<Bundle>, std::less<>>& bundles()
{
    // Never destroyed: bundles never go away, and their code stays loaded.
    static auto* bundles = new std::map<std::string, Ref<Bundle>, std::less<>>;
    return *bundles;
}

Ref<Bundle>& mainBundle()
{
    static auto* bundle = new Ref<Bundle>;
    return *bundle;
}

// A resource name may name a file in a folder of the bundle, but nothing outside it.
bool isInsideName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    // Checks one component at a time: "a/../b" is refused at its second component, while "a..b"
    // passes because the dots are only part of a name. At the last component end equals the size,
    // so start moves past it and the loop stops.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::unordered_map<std::string, std::string> readTable(const std::string& path)
{
    auto text = FileManager::contentsOfFile(path);
    if (!text)
        raise(GenericException, "Cannot read the strings table %s", path);
    Ref<MutableDictionary> contents;
    // A parse error is raised again with the path in it, since the parser is given only the text.
    try {
        contents = dictionaryFromStringsFileText(*text);
    } catch (const Exception& error) {
        raise(GenericException, "The strings table %s is damaged: %s", path, error.reason());
    }
    std::unordered_map<std::string, std::string> table;
    // One value that is not a string rejects the whole table, so no partly filled table is
    // returned.
    for (const auto& entry : *contents) {
        auto* string = dynamicCast<String>(entry.value.get());
        if (!string)
            raise(GenericException, "The strings table %s holds a %s under \"%s\"", path,
                entry.value->className(), entry.key);
        table.emplace(entry.key, string->str());
    }
    return table;
}

} // namespace

Bundle& Bundle::main()
{
    // Decided once: the program's directory is tried first, then the working directory. A bundle
    // given to setMain beforehand keeps this branch from running.
    if (!mainBundle()) {
        Ref<Bundle> bundle = executablePath() ? withPath(parentDirectory(*executablePath())) : nullptr;
        if (!bundle)
            bundle = withPath(".");
        mainBundle() = bundle;
    }
    return *mainBundle();
}

void Bundle::setMain(Bundle& bundle)
{
    mainBundle() = Ref(bundle);
}

Ref<Bundle> Bundle::withPath(std::string_view path)
{
    auto canonical = canonicalPath(path);
    // Null means that the path does not exist or is not a directory; nothing is recorded then, so
    // a later call looks again.
    if (!canonical || !FileManager::isDirectory(*canonical))
        return nullptr;
    auto& known = bundles();
    auto found = known.find(*canonical);
    if (found != known.end())
        return found->second;
    Ref<Bundle> bundle = make<Bundle>(*canonical);
    known.emplace(*canonical, bundle);
    return bundle;
}

namespace {

// The file of the module holding the address, unless that is the program.
std::optional<std::string> libraryFileAt(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    auto file = canonicalPath(info.dli_fname);
    // Both sides are canonical paths, so the program is recognized even when the loader knows it
    // by another spelling.
    if (!file || file == executablePath())
        return std::nullopt;
    return file;
}

std::vector<void (*)()>& registeredLibraries()
{
    static auto* anchors = new std::vector<void (*)()>;
    return *anchors;
}

// The registered library that defines the symbol itself (not through a library it links).
std::optional<std::string> registeredLibraryDefining(const char* symbol)
{
    for (void (*anchor)() : registeredLibraries()) {
        Dl_info library{};
        if (!dladdr(reinterpret_cast<const void*>(anchor), &library) || !library.dli_fname)
            continue;
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so this
        // search never loads one.
        void* handle = dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            continue;
        // A library's handle looks in the library before what it links, never in the program.
        void* own = dlsym(handle, symbol);
        // Drops just the reference that the dlopen above added. The library stays loaded, so the
        // address in own can still be examined.
        dlclose(handle);
        Dl_info found{};
        // The lookup may have found the symbol in a library that this one links. Equal base
        // addresses show that the definition is in this library itself.
        if (own && dladdr(own, &found) && found.dli_fbase == library.dli_fbase)
            return libraryFileAt(reinterpret_cast<const void*>(anchor));
    }
    return std::nullopt;
}

Bundle& bundleBeside(const std::optional<std::string>& file)
{
    // A type in "/opt/kit/libkit.so" gets the bundle for "/opt/kit". Without a file, or if its
    // directory cannot be opened as a bundle, the main bundle is used.
    Ref<Bundle> bundle = file ? Bundle::withPath(parentDirectory(*file)) : nullptr;
    return bundle ? *bundle : Bundle::main();
}

} // namespace

Bundle& Bundle::forType(const std::type_info& type)
{
    if (auto file = libraryFileAt(&type))
        return bundleBeside(file);
    // In the program: its own type, or a copy of a library's made for the program's casts.
    Dl_info info{};
    // dladdr reports the nearest symbol at or below an address, so the name counts only if the
    // symbol starts exactly at the type's address.
    if (dladdr(&type, &info) && info.dli_sname && info.dli_saddr == &type)
        return bundleBeside(registeredLibraryDefining(info.dli_sname));
    return main();
}

void Bundle::registerLibrary(void (*anchor)())
{
    auto& anchors = registeredLibraries();
    // Null and repeated anchors are ignored, so registering a library again with the same function
    // is harmless.
    if (anchor && std::find(anchors.begin(), anchors.end(), anchor) == anchors.end())
        anchors.push_back(anchor);
}

Bundle::Bundle(std::string path)
    : m_path(std::move(path))
    , m_tables(std::make_unique<Tables>())
{
}

Bundle::~Bundle() = default;

PF_DEFINE_CLASS_WITHOUT_FACTORY(Bundle, Object);

std::string Bundle::description() const
{
    return "Bundle <" + m_path + (m_loaded ? "> (loaded)" : "> (not yet loaded)");
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type) const
{
    // The explicit length of 2 keeps the null character in the set of refused characters; as a
    // plain literal the set would end before it.
    if (!isInsideName(name) || type.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return std::nullopt;
    std::string file(name);
    if (!type.empty())
        file.append(".").append(type);
    // The Resources folder wins over the bundle's top level. For "icons/a" and "png" the first
    // candidate ends in "/Resources/icons/a.png", the second in "/icons/a.png".
    for (std::string candidate : {m_path + "/Resources/" + file, m_path + '/' + file}) {
        if (FileManager::fileExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Bundle::pathForImageResource(std::string_view name) const
{
    // Only the last component decides whether the name has an extension: "v1.2/icon" still goes
    // through the list of types, while "icon.png" is looked up as it stands.
    std::string_view last = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    if (last.find('.') != std::string_view::npos)
        return pathForResource(name, {});
    // The order is the preference: with both "a.tiff" and "a.png" present, the first is returned.
    for (std::string_view type : {"tiff", "tif", "png", "eps"}) {
        if (auto path = pathForResource(name, type))
            return path;
    }
    return std::nullopt;
}

std::string Bundle::localizedStringForKey(
    std::string_view key, std::string_view value, std::string_view table) const
{
    std::string_view name = table.empty() ? std::string_view("Localizable") : table;
    auto loaded = m_tables->loaded.find(name);
    if (loaded == m_tables->loaded.end()) {
        auto path = pathForResource(name, "strings");
        // A missing table is stored as an empty one, so the file is looked for only once. A
        // damaged table raises before anything is stored, so the next lookup reads it again.
        loaded = m_tables->loaded
                     .emplace(
                         std::string(name), path ? readTable(*path) : decltype(Tables::loaded)::mapped_type{})
                     .first;
    }
    auto translation = loaded->second.find(std::string(key));
    if (translation != loaded->second.end())
        return translation->second;
    // Without a translation the caller's value is returned, or the key itself if that value is
    // empty. This is why localized can pass the English text as the key.
    return std::string(value.empty() ? key : value);
}

std::string localized(std::string_view english, std::string_view table)
{
    return Bundle::main().localizedStringForKey(english, {}, table);
}

bool Bundle::load()
{
    if (m_loaded)
        return true;
    std::string name = lastComponent(m_path);
    // "/x/Foo.plugin" leads to "/x/Foo.plugin/Foo.so". A name without a dot is used whole, because
    // substr accepts npos as a length.
    std::string code = m_path + '/' + name.substr(0, name.rfind('.')) + ".so";
    if (!FileManager::isReadable(code)) {
        log("The bundle %s has no code %s", m_path, code);
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here, where they can be logged, and not at their
    // first call. RTLD_LOCAL keeps the bundle's symbols from serving libraries loaded later.
    void* handle = dlopen(code.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so the result is kept and tested instead of
        // calling it twice.
        const char* reason = dlerror();
        log("Cannot load the code of the bundle %s: %s", m_path, reason ? reason : "unknown error");
        return false;
    }
    auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(handle, std::string(EntryPointName).c_str()));
    if (!entryPoint) {
        log("The code of the bundle %s does not define %s", m_path, std::string(EntryPointName));
        dlclose(handle);
        return false;
    }
    // The code stays loaded from here on: its classes may be registered even when it fails.
    std::vector<Class*> classes;
    try {
        entryPoint(classes);
    } catch (const Exception& error) {
        log("The bundle %s failed to define its classes: %s", m_path, error.reason());
        return false;
    }
    // With null entries gone, principalClass and classNamed can use the list without testing its
    // elements.
    std::erase(classes, nullptr);
    m_classes = std::move(classes);
    // Set only after the entry point has returned, so a failed attempt leaves the class list as it
    // was and the next call tries again.
    m_loaded = true;
    return true;
}

Class* Bundle::principalClass()
{
    // The principal class is the first non-null one that the entry point delivered, so the order
    // in which it adds classes matters.
    if (!load() || m_classes.empty())
        return nullptr;
    return m_classes.front();
}

Class* Bundle::classNamed(std::string_view name)
{
    if (!load())
        return nullptr;
    auto found
        = std::find_if(m_classes.begin(), m_classes.end(), [&](Class* each) { return each->name() == name; });
    return found == m_classes.end() ? nullptr : *found;
}

} // namespace pf
