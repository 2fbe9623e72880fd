#pragma once

#include <memory>
#include <optional>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace pf {

// A directory of code and resources. The main bundle is the directory of the program, a library's
// bundle the directory of its shared object, and a plug-in bundle a directory "Name.ext" holding
// the shared object "Name.so". Resources are found in the bundle's "Resources" folder first, then
// in the bundle's own directory. There is one bundle object per directory, and it never goes away.
//
// A plug-in's shared object defines its classes in the function named by BundleEntryPoint, which
// the bundle calls once when it loads the code:
//
//     extern "C" void pfBundleClasses(std::vector<pf::Class*>& classes)
//     {
//         classes.push_back(&Tool::classObject()); // the principal class comes first
//     }
class Bundle final : public Object {
public:
    using EntryPoint = void (*)(std::vector<Class*>& classes);
    static constexpr std::string_view EntryPointName = "pfBundleClasses";

    static Bundle& main();
    // Makes the bundle of the directory the main bundle: hosts and tests name their resources so.
    static void setMain(Bundle&);
    // The bundle of a directory; null when the path names no directory.
    static Ref<Bundle> withPath(std::string_view path);
    // The bundle of the library or plug-in that defines the type (its virtual functions, that is):
    // what the platform calls the bundle of a class. A program that casts to a library's class may
    // hold a copy of the class's type information (the linker copies it there); such a type is
    // still found in its library when the library is registered.
    static Bundle& forType(const std::type_info&);
    static Bundle& forObject(const Object& object) { return forType(typeid(object)); }
    // Each library's registration call names the library by a function of its own with internal
    // linkage: no program can hold a copy of that, so its address always lies in the library.
    // Registering again does nothing.
    static void registerLibrary(void (*anchor)());

    PF_CLASS();
    std::string description() const override;

    const std::string& path() const { return m_path; }
    // The path of the resource "name.type" ("name" alone for an empty type); nothing when the bundle
    // has none. Names that climb out of the bundle ("..") find nothing.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
    // An image resource by name, with or without its file type.
    std::optional<std::string> pathForImageResource(std::string_view name) const;
    // The translation of `key` in the strings table (a resource of type "strings"; "Localizable"
    // when the table is empty). When no table has the key: `value` when given, else the key itself.
    // A table that is not a dictionary of strings raises the generic exception.
    std::string localizedStringForKey(
        std::string_view key, std::string_view value = {}, std::string_view table = {}) const;

    // Loads the code of a plug-in bundle (once) and answers whether it is loaded. A bundle without
    // code, or whose code cannot be loaded, answers false and logs why.
    bool load();
    bool isLoaded() const { return m_loaded; }
    // The first class the bundle's code defines; loads the code. Null without code.
    Class* principalClass();
    // A class the bundle's code defines, by name; loads the code. Null when it defines none so named.
    Class* classNamed(std::string_view name);

    explicit Bundle(std::string path);
    ~Bundle() override;

private:
    struct Tables;

    std::string m_path;
    bool m_loaded{false};
    std::vector<Class*> m_classes;
    std::unique_ptr<Tables> m_tables;
};

// A user-visible text in the user's language: the main bundle's translation of the English text,
// which is its key, in the table given ("Localizable" when empty); the text itself when untranslated.
std::string localized(std::string_view english, std::string_view table = {});

} // namespace pf
