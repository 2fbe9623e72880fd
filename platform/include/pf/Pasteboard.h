#pragma once

#include <functional>
#include <optional>
#include <pf/Object.h>
#include <pf/TextPasteboard.h>
#include <pf/Weak.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Color;
class Image;
class Pasteboard;

// The platform's pasteboard types beside the text's (string, RTF, ruler and font, in TextPasteboard.h).
inline constexpr std::string_view PostScriptPboardType = "NSPostScriptPboardType";
inline constexpr std::string_view TIFFPboardType = "NSTIFFPboardType";
inline constexpr std::string_view ColorPboardType = "NSColorPboardType";
// File names: a string of absolute paths separated by tab characters.
inline constexpr std::string_view FilenamesPboardType = "NSFilenamesPboardType";

// The names of the platform's own pasteboards.
inline constexpr std::string_view GeneralPboard = "NSGeneralPboard";
inline constexpr std::string_view FontPboard = "NSFontPboard";
inline constexpr std::string_view RulerPboard = "NSRulerPboard";
inline constexpr std::string_view FindPboard = "NSFindPboard";
inline constexpr std::string_view DragPboard = "NSDragPboard";

// The type of a file name of one file type (an extension): "NSTypedFilenamesPboardType:tiff".
std::string createFilenamePboardType(std::string_view fileType);
// The file type a typed file-name type stands for; nothing for every other type.
std::optional<std::string> getFileType(std::string_view pasteboardType);

// What a pasteboard's owner may answer. The owner is any object; when it also derives from this
// interface, the pasteboard asks it for the data of a declared type the first time someone reads
// that type. The owner answers by setting the data on the pasteboard.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    virtual void pasteboardProvideDataForType(Pasteboard&, std::string_view /*type*/) { }
};

// The desktop's clipboard behind the general pasteboard, shared with other applications. Without
// one the general pasteboard is the process's own.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The application declared or added types on the pasteboard: the clipboard offers them to others,
    // reading their data from the pasteboard when asked.
    virtual void pasteboardDidDeclare(Pasteboard&) = 0;
    // Before the pasteboard is read: when another application has put something on the clipboard
    // since, the clipboard declares its types on the pasteboard, with an owner that reads the data.
    virtual void pasteboardWillRead(Pasteboard&) = 0;
};

// A named store of data by type, shared by everyone in the process. Declaring types empties the
// pasteboard, names the types it offers, the richest first, and the owner who will provide data
// not given at once; each declaration counts one change. Data is kept as bytes; strings are UTF-8 and
// property lists their text.
class Pasteboard final : public Object {
public:
    // The general pasteboard, the drag pasteboard, and any other by name; made on first use and kept
    // until released. The general one also carries the text's copies and pastes.
    static Pasteboard& general();
    static Ref<Pasteboard> named(std::string_view name);
    // A pasteboard under a name no other has.
    static Ref<Pasteboard> withUniqueName();
    // Installs the clipboard behind the general pasteboard (null: none) and answers the one it
    // replaces. The caller keeps it alive while installed.
    static Clipboard* setClipboard(Clipboard*);

    PF_CLASS();

    const std::string& name() const { return m_name; }
    // Forgets the pasteboard: the next request for its name makes a new one. It lives on while held
    // (general() holds nothing for its caller).
    void releaseGlobally();

    // Empties the pasteboard and offers the types; answers the new change count.
    int declareTypes(const std::vector<std::string>& types, Object* owner);
    // Offers more types, keeping what is there; types already offered are left as they are. Answers
    // the change count.
    int addTypes(const std::vector<std::string>& types, Object* owner);
    int changeCount() const;

    // The types offered, in the order they were declared.
    std::vector<std::string> types() const;
    bool hasType(std::string_view) const;
    // The first of the given types that the pasteboard offers.
    std::optional<std::string> availableTypeFromArray(const std::vector<std::string>& types) const;

    // Setting data answers false, storing nothing, for a type that is not offered.
    bool setData(std::string_view bytes, std::string_view type);
    bool setData(const Data&, std::string_view type);
    bool setString(std::string_view text, std::string_view type);
    bool setPropertyList(const Object&, std::string_view type);

    // The data of an offered type, asking its owner first when none was given; null when there is
    // none. Property lists come back as they read from their text; null when the text is no property
    // list.
    Ref<Data> dataForType(std::string_view type);
    std::optional<std::string> stringForType(std::string_view type);
    Ref<Object> propertyListForType(std::string_view type);

    // Filter services: ways to turn files of one type into files of another. A filter answers the path
    // of the file it made, or nothing when it could not.
    struct FileFilter {
        std::string fromFileType;
        std::string toFileType;
        std::function<std::optional<std::string>(const std::string& path)> convert;
    };
    static void registerFileFilter(FileFilter);
    static void removeFileFilters();
    // The type itself, then the types the filters can turn into it.
    static std::vector<std::string> typesFilterableTo(std::string_view type);
    // A new pasteboard offering the file as a file name of its own type, then of every type a filter
    // makes of it; a filter runs when its type is read.
    static Ref<Pasteboard> pasteboardByFilteringFile(const std::string& path);

    explicit Pasteboard(std::string name);
    ~Pasteboard() override;

private:
    struct Entry {
        std::string type;
        std::optional<std::string> bytes;
        Weak<Object> owner;
    };
    Entry* entry(std::string_view type);
    const Entry* entry(std::string_view type) const;
    // Brings in what another application put on the clipboard, for the general pasteboard.
    void syncWithClipboard() const;
    void clipboardDidDeclare();

    std::string m_name;
    std::vector<Entry> m_entries;
    int m_changeCount{0};
    std::vector<std::string> m_providing;
    mutable bool m_syncing{false};
    // An owner the pasteboard made for itself and keeps.
    Ref<Object> m_filteringOwner;
};

// Colours and images on pasteboards.
// Writes the colour for the colour type, which must be offered; answers whether it was written.
bool writeColorToPasteboard(const Color&, Pasteboard&);
// The colour the pasteboard holds; null when it holds none.
Ref<Color> colorFromPasteboard(Pasteboard&);
// The types images are pasted as: TIFF, then EPS.
const std::vector<std::string>& imagePasteboardTypes();
// Whether an image can be made from the pasteboard: TIFF or EPS data, or file names whose first file
// is an image file.
bool canInitImageWithPasteboard(Pasteboard&);
Ref<Image> imageFromPasteboard(Pasteboard&);

} // namespace pf
