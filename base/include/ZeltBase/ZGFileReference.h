#pragma once

#include <ZeltBase/ZGObject.h>
#include <optional>
#include <string>
#include <string_view>

// Where a file outside a document lies, kept so that the file is found again after the document,
// the file or both have moved: the file's absolute path and its path relative to a base directory
// (the document's), each once as given (standardized) and once with the links of its directories
// resolved. A reference does not change once made.
//
// Archive keys: "absolutePath", "relativePath", "noSymAbsPath" and "noSymRelPath"; a missing or
// empty path is left out.
class ZGFileReference : public ZGObject {
public:
    // Null unless the path is absolute and names an existing file. The relative paths are kept only
    // for an absolute directory.
    static pf::Ref<ZGFileReference> referenceWithPath(std::string_view path, std::string_view directory = {});

    ZGFileReference() = default;

    PF_CLASS();

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    // Whether each of the four paths of the archive (missing ones read as "") equals the receiver's;
    // a path the receiver lacks never matches.
    bool matchReferenceWithDictionary(const pf::Dictionary&) const;
    // Where the file is found now: through the relative paths from an absolute directory first (a
    // document moved together with its file), then at the absolute paths (a document moved alone);
    // nothing when the file is found nowhere.
    std::optional<std::string> resolveReferenceRelativeToDirectory(std::string_view directory) const;

    const std::optional<std::string>& normalAbsolutePath() const { return m_normalAbsolutePath; }

private:
    // The path with the links of its directory part resolved; the last component stays as it is.
    static std::string makeNoSymlinkFromPath(std::string_view path);

    std::optional<std::string> m_normalAbsolutePath;
    std::optional<std::string> m_normalRelativePath;
    std::optional<std::string> m_noSymlinkAbsolutePath;
    std::optional<std::string> m_noSymlinkRelativePath;
};
