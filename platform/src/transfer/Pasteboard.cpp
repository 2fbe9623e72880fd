/*
 * Keeps the process's pasteboards by name, each an ordered list of types whose bytes are set
 * directly or fetched later from an owner. declareTypes replaces the contents and raises the
 * change count, addTypes extends them, and dataForType asks the owner when bytes are missing. The
 * board named GeneralPboard is also tied to the installed clipboard, which is called before reads
 * and after declarations. m_syncing keeps those calls from setting each other off.
 */
#include <algorithm>
#include <map>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/Pasteboard.h>
#include <pf/PropertyList.h>

namespace pf {

namespace {

constexpr std::string_view TypedFilenamesPrefix = "NSTypedFilenamesPboardType:";

std::map<std::string, Ref<Pasteboard>, std::less<>>& registry()
{
    static std::map<std::string, Ref<Pasteboard>, std::less<>> boards;
    return boards;
}

Clipboard* installedClipboard = nullptr;

} // namespace

std::string createFilenamePboardType(std::string_view fileType)
{
    return std::string(TypedFilenamesPrefix) + std::string(fileType);
}

std::optional<std::string> getFileType(std::string_view pasteboardType)
{
    if (!pasteboardType.starts_with(TypedFilenamesPrefix))
        return std::nullopt;
    // The reverse of createFilenamePboardType. The bare prefix gives an empty file type, which
    // differs from the nullopt for a type without the prefix.
    return std::string(pasteboardType.substr(TypedFilenamesPrefix.size()));
}

Pasteboard::Pasteboard(std::string name)
    : m_name(std::move(name))
{
}

Pasteboard::~Pasteboard() = default;

Pasteboard& Pasteboard::general()
{
    // The temporary Ref ends here, but the reference stays good because the registry holds the
    // board until releaseGlobally.
    return *named(GeneralPboard);
}

Ref<Pasteboard> Pasteboard::named(std::string_view name)
{
    auto& boards = registry();
    auto found = boards.find(name);
    if (found != boards.end())
        return found->second;
    auto board = make<Pasteboard>(std::string(name));
    boards.emplace(std::string(name), board);
    return board;
}

Ref<Pasteboard> Pasteboard::withUniqueName()
{
    static int serial = 0;
    std::string name;
    // Names already taken through named() are skipped, so the board is a new one and not
    // somebody's existing board.
    do
        name = "PFUniquePasteboard-" + std::to_string(++serial);
    while (registry().contains(name));
    return named(name);
}

Clipboard* Pasteboard::setClipboard(Clipboard* clipboard)
{
    return std::exchange(installedClipboard, clipboard);
}

void Pasteboard::syncWithClipboard() const
{
    if (!installedClipboard || m_syncing || m_name != GeneralPboard)
        return;
    // What the clipboard declares here comes from outside: it is not offered back.
    m_syncing = true;
    // The flag has to be cleared on an exception too, or this board would never call the clipboard
    // again.
    try {
        installedClipboard->pasteboardWillRead(const_cast<Pasteboard&>(*this));
    } catch (...) {
        m_syncing = false;
        throw;
    }
    m_syncing = false;
}

void Pasteboard::clipboardDidDeclare()
{
    if (!installedClipboard || m_syncing || m_name != GeneralPboard)
        return;
    // The application's declaration is what the clipboard is to hold: reading it back now must not
    // bring in what another application had put there.
    m_syncing = true;
    try {
        installedClipboard->pasteboardDidDeclare(*this);
    } catch (...) {
        m_syncing = false;
        throw;
    }
    m_syncing = false;
}

int Pasteboard::changeCount() const
{
    syncWithClipboard();
    // The count is read after the sync, so a declaration the clipboard has just made is included.
    return m_changeCount;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(Pasteboard, Object);

void Pasteboard::releaseGlobally()
{
    auto& boards = registry();
    auto found = boards.find(m_name);
    // Another board may have been registered under this name since, and releasing the old one must
    // not remove it.
    if (found != boards.end() && found->second.get() == this)
        boards.erase(found);
}

int Pasteboard::declareTypes(const std::vector<std::string>& types, Object* owner)
{
    m_entries.clear();
    // Raised before addTypes, so the clipboard already sees the new count when it is told of the
    // declaration.
    ++m_changeCount;
    addTypes(types, owner);
    return m_changeCount;
}

int Pasteboard::addTypes(const std::vector<std::string>& types, Object* owner)
{
    for (const auto& type : types) {
        // A type already present keeps its bytes and its owner, and repeats within the list are
        // added once. Adding types does not raise the change count.
        if (!entry(type))
            m_entries.push_back({type, std::nullopt, owner});
    }
    clipboardDidDeclare();
    return m_changeCount;
}

std::vector<std::string> Pasteboard::types() const
{
    syncWithClipboard();
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& offered : m_entries)
        names.push_back(offered.type);
    return names;
}

bool Pasteboard::hasType(std::string_view type) const
{
    syncWithClipboard();
    return entry(type) != nullptr;
}

std::optional<std::string> Pasteboard::availableTypeFromArray(const std::vector<std::string>& types) const
{
    // The caller's order decides, not the board's: the first type in the array that is on offer
    // wins.
    auto found = std::find_if(types.begin(), types.end(), [this](const auto& type) { return hasType(type); });
    if (found == types.end())
        return std::nullopt;
    return *found;
}

Pasteboard::Entry* Pasteboard::entry(std::string_view type)
{
    auto found = std::find_if(
        m_entries.begin(), m_entries.end(), [type](const Entry& offered) { return offered.type == type; });
    // The pointer leads into m_entries, so it must not be kept across anything that declares or
    // adds types.
    return found == m_entries.end() ? nullptr : &*found;
}

const Pasteboard::Entry* Pasteboard::entry(std::string_view type) const
{
    return const_cast<Pasteboard*>(this)->entry(type);
}

bool Pasteboard::setData(std::string_view bytes, std::string_view type)
{
    // Bytes are accepted only for a declared type, and storing them leaves the change count alone.
    Entry* offered = entry(type);
    if (!offered)
        return false;
    offered->bytes = std::string(bytes);
    return true;
}

bool Pasteboard::setData(const Data& data, std::string_view type)
{
    return setData(data.view(), type);
}

bool Pasteboard::setString(std::string_view text, std::string_view type)
{
    return setData(text, type);
}

bool Pasteboard::setPropertyList(const Object& propertyList, std::string_view type)
{
    return setData(propertyListText(propertyList), type);
}

Ref<Data> Pasteboard::dataForType(std::string_view type)
{
    syncWithClipboard();
    Entry* offered = entry(type);
    if (!offered)
        return nullptr;
    if (!offered->bytes) {
        auto* owner = dynamic_cast<PasteboardOwner*>(offered->owner.get());
        // An owner that asks for the same type while providing it gets null, where a second
        // request would recurse without end.
        bool asking = std::find(m_providing.begin(), m_providing.end(), type) != m_providing.end();
        if (!owner || asking)
            return nullptr;
        // Both the board and the owner are kept alive through the call, as the owner's code may
        // release either.
        Ref<Pasteboard> protect{*this};
        Ref<Object> keepOwner{offered->owner.get()};
        // If the count has moved after the call, the contents were replaced and the request is
        // void. Otherwise the entry is looked up again, because added types may have moved it.
        int count = m_changeCount;
        m_providing.emplace_back(type);
        try {
            owner->pasteboardProvideDataForType(*this, type);
        } catch (...) {
            m_providing.pop_back();
            throw;
        }
        m_providing.pop_back();
        // The owner may have declared other types meanwhile.
        offered = count == m_changeCount ? entry(type) : nullptr;
        // The owner answers by calling setData on this board. Once it has, the bytes stay in the
        // entry and later reads do not ask again.
        if (!offered || !offered->bytes)
            return nullptr;
    }
    return Data::withString(*offered->bytes);
}

std::optional<std::string> Pasteboard::stringForType(std::string_view type)
{
    Ref<Data> data = dataForType(type);
    if (!data)
        return std::nullopt;
    return std::string(data->view());
}

Ref<Object> Pasteboard::propertyListForType(std::string_view type)
{
    Ref<Data> data = dataForType(type);
    if (!data)
        return nullptr;
    try {
        return propertyListFromText(data->view());
    } catch (const Exception&) {
        // Text that cannot be parsed is reported like a missing type, with null. Exceptions of
        // other kinds pass through to the caller.
        return nullptr;
    }
}

} // namespace pf
