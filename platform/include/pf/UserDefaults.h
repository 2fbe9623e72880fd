#pragma once

#include <memory>
#include <optional>
#include <pf/Object.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Keys of the platform's own defaults.
namespace DefaultsKey {
// Given on the command line ("-NSAutoLaunch YES") when the session started the application.
inline constexpr std::string_view AutoLaunch = "NSAutoLaunch";
// The files the application is launched to open (a path or a list of paths), which the application
// opens as it finishes launching: "-NSOpen path", or the program's arguments that are no "-key value"
// pair. "NSOpenTemp" names files opened as temporary ones.
inline constexpr std::string_view Open = "NSOpen";
inline constexpr std::string_view OpenTemp = "NSOpenTemp";
// "Inches", "Centimeters" or "Points"; anything else, or nothing, means picas.
inline constexpr std::string_view MeasurementUnit = "NSMeasurementUnit";
inline constexpr std::string_view SystemFont = "NSSystemFont";
inline constexpr std::string_view BoldSystemFont = "NSBoldSystemFont";
inline constexpr std::string_view SystemFontSize = "NSSystemFontSize";
inline constexpr std::string_view Font = "NSFont";
// Not registered: unset, it reads as 0, which stands for the platform's standard size.
inline constexpr std::string_view FontSize = "NSFontSize";
inline constexpr std::string_view FixedPitchFont = "NSFixedPitchFont";
inline constexpr std::string_view FixedPitchFontSize = "NSFixedPitchFontSize";
} // namespace DefaultsKey

// The user's preferences, looked up through a list of domains: the command line's arguments, the
// application's own domain, the global domain shared by all applications, and the registration
// domain that holds what the program registers as defaults (and the platform's own). The
// application and global domains persist, each as one property-list file in the defaults
// directory. Lookups read a domain's file once; a change reads it again, so that it keeps what
// other processes wrote meanwhile, and writes it at once. A file that cannot be read as a dictionary
// is logged once and left untouched, its domain read as empty, until a change writes the domain:
// the damaged file is then kept beside the new one, its name followed by "~".
//
// Values are property lists: strings, data, arrays and dictionaries. Numbers are kept as their
// text, since that is what the files can hold; booleans are "YES" and "NO".
class UserDefaults {
public:
    static constexpr std::string_view ArgumentDomain = "NSArgumentDomain";
    static constexpr std::string_view GlobalDomain = "NSGlobalDomain";
    static constexpr std::string_view RegistrationDomain = "NSRegistrationDomain";
    // Points the defaults directory elsewhere, so that tests keep their defaults in a temporary folder.
    static constexpr std::string_view DirectoryVariable = "PF_DEFAULTS_DIR";

    // The process's defaults: the application domain is named after the process, the arguments are
    // the process's, and the directory is $PF_DEFAULTS_DIR, else $XDG_CONFIG_HOME/pf/defaults, else
    // ~/.config/pf/defaults.
    static UserDefaults& standard();
    // Forgets the process's defaults, so that the next standard() reads them afresh.
    static void resetStandard();

    // `arguments` are a program's arguments, its own path first; "-key value" pairs become the
    // argument domain, each value read as a property list when it is one and as a string otherwise.
    // The other arguments become "NSOpen" unless it is given.
    UserDefaults(
        std::string applicationDomain, std::string directory, const std::vector<std::string>& arguments = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& applicationDomain() const { return m_applicationDomain; }
    const std::string& directory() const { return m_directory; }

    // The value of the first domain in the search list that has the key; null when none has it.
    Ref<Object> objectForKey(std::string_view key) const;
    // Null when the value is missing or of another kind.
    Ref<String> stringForKey(std::string_view key) const;
    Ref<Array> arrayForKey(std::string_view key) const;
    Ref<Dictionary> dictionaryForKey(std::string_view key) const;
    Ref<Data> dataForKey(std::string_view key) const;
    // Nothing when the value is missing, not an array, or holds something other than strings.
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;
    // True for a string equal to "YES" in any case or one whose integer value is not 0.
    bool boolForKey(std::string_view key) const;
    // The number at the start of a string value (a fraction is cut off); 0 otherwise.
    int integerForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;

    // Setters write the application domain. A null value removes the key. A value that is no
    // property list raises the invalid-argument exception; a file that cannot be written (or a
    // damaged one that cannot be kept aside) raises the generic exception.
    void setObject(Ref<Object> value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setInteger(int value, std::string_view key);
    // The shortest text that reads back as the same float.
    void setFloat(float value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Adds the entries to the registration domain, replacing values of the same keys.
    void registerDefaults(const Dictionary&);

    // A persistent domain by name (the application's, the global one or any other); null when it
    // has no entries. The answer is a copy: changing it changes nothing here.
    Ref<Dictionary> persistentDomainForName(std::string_view name) const;
    // Replaces a persistent domain whole and writes it.
    void setPersistentDomain(const Dictionary&, std::string_view name);
    void removePersistentDomainForName(std::string_view name);

private:
    struct Domain;
    Domain& persistentDomain(std::string_view name) const;
    // The domain as its file holds it now, so that a change keeps what other processes wrote since.
    Domain& freshDomain(std::string_view name) const;
    // Reads the domain's file into it.
    Domain& load(Domain&) const;
    void write(Domain&);

    std::string m_applicationDomain;
    std::string m_directory;
    Ref<MutableDictionary> m_arguments;
    Ref<MutableDictionary> m_registration;
    mutable std::vector<std::unique_ptr<Domain>> m_persistent;
};

} // namespace pf
