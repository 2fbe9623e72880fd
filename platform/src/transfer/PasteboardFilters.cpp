/*
 * Keeps a process-wide table of file converters and offers a file on a pasteboard in the types
 * those converters can make from it. Building such a pasteboard converts nothing: it holds the
 * path under the file's own type and promises the rest through an owner. When a promised type is
 * read, the owner looks in the table for a converter and stores what it makes.
 */
#include <algorithm>
#include <pf/Pasteboard.h>
#include <pf/Path.h>

namespace pf {

namespace {

std::vector<Pasteboard::FileFilter>& filters()
{
    static std::vector<Pasteboard::FileFilter> registered;
    return registered;
}

// Runs the filters of a filtering pasteboard when their types are read.
class FilteringOwner final : public Object, public PasteboardOwner {
public:
    explicit FilteringOwner(std::string path)
        : m_path(std::move(path))
    {
    }

    void pasteboardProvideDataForType(Pasteboard& pasteboard, std::string_view type) override
    {
        std::optional<std::string> wanted = getFileType(type);
        std::string from = pathExtension(m_path);
        if (!wanted)
            return;
        for (const auto& filter : filters()) {
            // The table is searched at the time of reading, so a filter removed since the
            // pasteboard was built no longer answers. An empty result lets a later filter for the
            // same pair try.
            if (filter.fromFileType != from || filter.toFileType != *wanted || !filter.convert)
                continue;
            if (std::optional<std::string> made = filter.convert(m_path)) {
                pasteboard.setString(*made, type);
                return;
            }
        }
    }

private:
    std::string m_path;
};

} // namespace

void Pasteboard::registerFileFilter(FileFilter filter)
{
    filters().push_back(std::move(filter));
}

void Pasteboard::removeFileFilters()
{
    filters().clear();
}

std::vector<std::string> Pasteboard::typesFilterableTo(std::string_view type)
{
    // The type itself comes first, even when it is no file type or no filter leads to it.
    std::vector<std::string> types{std::string(type)};
    std::optional<std::string> fileType = getFileType(type);
    if (!fileType)
        return types;
    for (const auto& filter : filters()) {
        if (filter.toFileType != *fileType)
            continue;
        std::string from = createFilenamePboardType(filter.fromFileType);
        if (std::find(types.begin(), types.end(), from) == types.end())
            types.push_back(std::move(from));
    }
    return types;
}

Ref<Pasteboard> Pasteboard::pasteboardByFilteringFile(const std::string& path)
{
    Ref<Pasteboard> pasteboard = withUniqueName();
    std::string fileType = pathExtension(path);
    std::string own = createFilenamePboardType(fileType);
    // Declared without an owner because the path is stored at once.
    pasteboard->declareTypes({own}, nullptr);
    pasteboard->setString(path, own);
    std::vector<std::string> filtered;
    for (const auto& filter : filters()) {
        if (filter.fromFileType == fileType)
            filtered.push_back(createFilenamePboardType(filter.toFileType));
    }
    if (!filtered.empty()) {
        // The pasteboard keeps its owner alive: nothing else holds it.
        auto owner = make<FilteringOwner>(path);
        pasteboard->addTypes(filtered, owner.get());
        pasteboard->m_filteringOwner = owner;
    }
    return pasteboard;
}

} // namespace pf
