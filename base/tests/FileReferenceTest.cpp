/*
 * Checks how ZGFileReference keeps track of a file that may move, and the two path functions
 * beside it. A reference is made from an absolute path and, if wanted, the directory of the
 * referring document; it can be written to a dictionary and read back. To test resolving, files
 * are moved or removed after the reference was made, which leaves its stored paths out of date.
 * The relative paths serve when document and file move together, the absolute ones when the
 * document moves alone.
 */
#include <ZeltBase/PathUtilities.h>
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGFileOperator.h>
#include <ZeltBase/ZGFileReference.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <pf/Dictionary.h>
#include <pf/Path.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <string>
#include <testsupport/ScratchDirectory.h>

namespace FO = ZGFileOperator;

namespace {

// The text written is the same for each file, because the tests here depend on which files exist
// and not on their contents.
void write(const std::string& path)
{
    ASSERT_TRUE(pf::writeTextFile(path, "linked", false)) << path;
}

// Moves files with the C library, so the reference gets no notice and has to cope with paths that
// have gone stale.
void rename(const std::string& from, const std::string& to)
{
    ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0) << from << " to " << to;
}

// Puts a space after each key, the last one included, which is why the expected texts end in one.
// The keys keep the dictionary's order, so the comparisons check that order too.
std::string keys(const pf::Dictionary& dictionary)
{
    std::string text;
    for (auto key : dictionary.keys())
        text.append(key).append(" ");
    return text;
}

TEST(PathUtilities, RelativePaths)
{
    struct Case {
        const char* path;
        const char* base;
        const char* relative;
    };
    // Each base component that is not shared costs one step up. From "/a/b/c" to "/a/x" just "/a"
    // is shared, so b and c give "../../" and x follows. With nothing left to append the slash
    // stays, as in "../". The root counts as a component, so the empty path lies two steps above
    // "/a". An empty base returns the path unchanged, and trailing slashes make no difference.
    const Case cases[] = {
        {"/a/b/c", "/a/b", "c"},
        {"/a/x/y", "/a/b", "../x/y"},
        {"/a/x", "/a/b/c", "../../x"},
        {"/a/b", "/a/b", ""},
        {"/a/b/c/d", "/a", "b/c/d"},
        {"/a", "/a/b", "../"},
        {"/x", "/", "x"},
        {"/a/b/", "/a/b/", ""},
        {"", "/a", "../../"},
        {"/a", "", "/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " from " << c.base);
        EXPECT_EQ(stringOfPathRelativeToBase(c.path, c.base), c.relative);
    }
}

TEST(PathUtilities, SameFile)
{
    ScratchDirectory scratch;
    write(scratch / "file");
    write(scratch / "other");
    ASSERT_TRUE(FO::linkPath(scratch / "file", scratch / "link"));
    EXPECT_TRUE(isPathToSameFileAsPath(scratch / "file", scratch / "link"));
    // The spelling differs but the file is the same, so the comparison cannot rest on the text of
    // the paths.
    EXPECT_TRUE(isPathToSameFileAsPath(scratch / "file", scratch.path() + "/./file"));
    EXPECT_FALSE(isPathToSameFileAsPath(scratch / "file", scratch / "other"));
    EXPECT_FALSE(isPathToSameFileAsPath(scratch / "file", scratch / "missing"));
    // Two equal strings are still not the same file if nothing exists there.
    EXPECT_FALSE(isPathToSameFileAsPath(scratch / "missing", scratch / "missing"));
}

TEST(FileReference, NeedsAnAbsolutePathToAnExistingFile)
{
    ScratchDirectory scratch;
    write(scratch / "file");
    // The file does exist in the given directory, yet a relative path is refused: the second
    // argument does not serve to complete the first.
    EXPECT_FALSE(ZGFileReference::referenceWithPath("file", scratch.path()));
    EXPECT_FALSE(ZGFileReference::referenceWithPath(""));
    EXPECT_FALSE(ZGFileReference::referenceWithPath(scratch / "missing"));
    // The "/./" is accepted and removed, so the reference holds the normal form of the path.
    auto reference = ZGFileReference::referenceWithPath(scratch.path() + "/./file");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->normalAbsolutePath(), scratch / "file");
}

TEST(FileReference, ArchivesItsPaths)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "doc", nullptr));
    write(scratch / "file");

    auto alone = ZGFileReference::referenceWithPath(scratch / "file");
    EXPECT_EQ(keys(*alone->archiveDictionary()), "absolutePath noSymAbsPath ");
    // A base that is not absolute is ignored and does not make the reference fail: the archive
    // holds the same two absolute paths as without a base.
    auto withRelative = ZGFileReference::referenceWithPath(scratch / "file", "relative/dir");
    EXPECT_EQ(keys(*withRelative->archiveDictionary()), "absolutePath noSymAbsPath ");

    // The base is the document's directory itself, so from "doc" the file beside it is "../file".
    // Both relative keys now appear, one for the paths as given and one for their link-free form.
    auto reference = ZGFileReference::referenceWithPath(scratch / "file", scratch / "doc");
    auto archived = reference->archiveDictionary();
    EXPECT_EQ(keys(*archived), "absolutePath relativePath noSymAbsPath noSymRelPath ");
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("relativePath")->str(), "../file");
    EXPECT_TRUE(reference->matchReferenceWithDictionary(*archived));

    // Read back through text, it matches the same archive.
    auto text = descriptionWithoutWhitespace(*archived);
    // The archive goes through text and back, as it would in a saved document. The reference built
    // from it must produce an equal dictionary, so no key is lost or altered on the way.
    auto read = ZGObject::fromDictionary<ZGFileReference>(
        *pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text)));
    EXPECT_TRUE(read->matchReferenceWithDictionary(*archived));
    EXPECT_TRUE(read->archiveDictionary()->isEqual(*archived));

    // A reference without relative paths matches nothing, not even its own archive.
    EXPECT_FALSE(alone->matchReferenceWithDictionary(*alone->archiveDictionary()));
    // A copy that differs in the relative path alone. That it no longer matches shows that equal
    // absolute paths are not enough.
    auto changed = pf::MutableDictionary::make();
    changed->setDictionary(*archived);
    changed->setObject(pf::String::make("../elsewhere"), "relativePath");
    EXPECT_FALSE(reference->matchReferenceWithDictionary(*changed));
}

TEST(FileReference, FollowsADocumentMovedWithItsFile)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "before", nullptr));
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "before/doc", nullptr));
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "before/files", nullptr));
    write(scratch / "before/files/picture");
    auto reference
        = ZGFileReference::referenceWithPath(scratch / "before/files/picture", scratch / "before/doc");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch / "before/doc"),
        scratch / "before/files/picture");

    // Moves document and file together, so the stored absolute paths lead nowhere. The relative
    // path "../files/picture" still fits when it is taken from after/doc.
    rename(scratch / "before", scratch / "after");
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch / "after/doc"),
        scratch / "after/files/picture");
    // Without a directory only the absolute paths count, and the file is no longer there.
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory({}), std::nullopt);
}

TEST(FileReference, FindsTheFileOfADocumentMovedAlone)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "doc", nullptr));
    write(scratch / "picture");
    auto reference = ZGFileReference::referenceWithPath(scratch / "picture", scratch / "doc");
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "moved", nullptr));
    // The document is now one level deeper, so "../picture" leads to moved/picture, which does not
    // exist. The reference then falls back to the absolute path, where the file still is.
    rename(scratch / "doc", scratch / "moved/doc");
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch / "moved/doc"), scratch / "picture");

    ASSERT_TRUE(FO::removeFileAtPath(scratch / "picture"));
    // With the file gone neither path leads to anything, and the answer is empty instead of a path
    // that does not exist.
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch / "moved/doc"), std::nullopt);
}

TEST(FileReference, KeepsTheLinkFreeFormOfItsDirectory)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "real", nullptr));
    write(scratch / "real/file");
    ASSERT_TRUE(FO::linkPath(scratch / "real", scratch / "alias"));
    ASSERT_TRUE(FO::linkPath("file", scratch / "real/link"));
    // This path passes two links: "alias" stands for the directory and "link" for the file. They
    // are treated differently, as the archive below shows.
    auto reference = ZGFileReference::referenceWithPath(scratch / "alias/link", scratch.path());
    ASSERT_TRUE(reference);
    auto archived = reference->archiveDictionary();
    // The scratch directory may itself lie behind a link, so the link-free paths are compared with
    // its resolved form.
    std::string resolvedScratch = pf::resolvingSymlinksInPath(scratch.path());
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("absolutePath")->str(), scratch / "alias/link");
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("relativePath")->str(), "alias/link");
    // The directory's link is resolved, the file's own name is kept.
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("noSymAbsPath")->str(), resolvedScratch + "/real/link");
    EXPECT_EQ(archived->objectForKeyAs<pf::String>("noSymRelPath")->str(), "real/link");

    // With the link gone, the link-free relative path still finds the file.
    ASSERT_TRUE(FO::removeFileAtPath(scratch / "alias"));
    // The answer begins with the directory as it was passed in and ends in "link", so the file's
    // own link is not resolved here either.
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch.path()), scratch / "real/link");
}

TEST(FileReference, AFolderReferredToFromItselfSurvivesItsMove)
{
    ScratchDirectory scratch;
    ASSERT_TRUE(FO::createDirectoryAtPath(scratch / "folder", nullptr));
    // The path from a folder to itself is the empty string, so after the move the reference must
    // yield the very directory it is asked about.
    auto reference = ZGFileReference::referenceWithPath(scratch / "folder", scratch / "folder");
    ASSERT_TRUE(reference);
    rename(scratch / "folder", scratch / "moved");
    EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch / "moved"), scratch / "moved");
}

// An empty relative path names the directory itself; a missing one finds nothing from it.
TEST(FileReference, OnlyAMissingRelativePathIsSkipped)
{
    ScratchDirectory scratch;
    struct Case {
        const char* name;
        const char* relativePath; // null: left out
        bool found;
    };
    const Case cases[] = {{"empty", "", true}, {"missing", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dictionary = pf::MutableDictionary::make();
        // Points to nothing, so the relative path alone decides whether something is found.
        dictionary->setObject(pf::String::make(scratch / "gone"), "absolutePath");
        // With null the key is left out altogether. The two cases differ in whether the key is
        // there: an empty value resolves to the directory, an absent one must not be treated as
        // empty.
        if (c.relativePath)
            dictionary->setObject(pf::String::make(c.relativePath), "relativePath");
        auto reference = ZGObject::fromDictionary<ZGFileReference>(*dictionary);
        EXPECT_EQ(reference->resolveReferenceRelativeToDirectory(scratch.path()),
            c.found ? std::optional<std::string>(scratch.path()) : std::nullopt);
    }
    // A reference can also be built from a dictionary without entries. It finds nothing, does not
    // match even an empty dictionary, and archives to an empty one, with no keys made up for the
    // paths it lacks.
    auto empty = ZGObject::fromDictionary<ZGFileReference>(nilDictionary());
    EXPECT_EQ(empty->resolveReferenceRelativeToDirectory(scratch.path()), std::nullopt);
    EXPECT_FALSE(empty->matchReferenceWithDictionary(nilDictionary()));
    EXPECT_TRUE(empty->archiveDictionary()->isEmpty());
}

} // namespace
