/*
 * Checks GRASCIIFile against real files in temporary directories: opening and closing, reading by
 * line and by record, writing, copying, and splitting names. Most tests write a file with one
 * side, either the class or a helper, and examine it with the other. Mode 0 opens for reading and
 * mode 1 for writing, and what was written is compared only after the file is closed or destroyed,
 * when buffered text has reached it.
 */
#include "gr/files/GRASCIIFile.h"

#include "GRTestFiles.h"
#include "gr/files/GRFileStatus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads through readLine until it answers false. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> readAll(const std::string& name)
{
    GRASCIIFile file;
    EXPECT_EQ(file.open(name.c_str(), 0), GR_FILE_OK);
    std::vector<std::string> lines;
    std::string line;
    while (file.readLine(line))
        lines.push_back(line);
    EXPECT_EQ(file.close(), GR_FILE_OK);
    return lines;
}

TEST(GRASCIIFile, ReadsLinesStrippedOfTrailingBlanksAndControls)
{
    TempDir dir;
    const std::string name = dir.file("lines.txt");
    // The bytes c3 and a9 are an accented letter in UTF-8 and must survive, while the trailing
    // tab, carriage return and 0x7f go. The third line holds blanks alone and comes back empty
    // rather than being skipped, and the last has no newline.
    writeWhole(name, "TRUE  \t\ntrue\r\n \t \n\xc3\xa9t\xc3\xa9 \x7f\nlast");
    EXPECT_EQ(readAll(name), (std::vector<std::string>{"TRUE", "true", "", "\xc3\xa9t\xc3\xa9", "last"}));

    GRASCIIFile file;
    EXPECT_EQ(file.readTrueOrFalse("TRUE"), 1);
    // The match is case-sensitive: only upper-case TRUE counts.
    EXPECT_EQ(file.readTrueOrFalse("true"), 0);
    EXPECT_EQ(file.readTrueOrFalse(nullptr), 0);
}

TEST(GRASCIIFile, ALongLineIsReadInPiecesOfTheLineLength)
{
    TempDir dir;
    const std::string name = dir.file("long.txt");
    writeWhole(name, std::string(300, 'x') + "\n");
    const auto lines = readAll(name);
    ASSERT_EQ(lines.size(), 2u);
    // readLine hands out at most 253 characters at a time, so 300 come as 253 and 47.
    EXPECT_EQ(lines[0].size(), 253u);
    EXPECT_EQ(lines[1].size(), 47u);
}

TEST(GRASCIIFile, LinesAcrossThePiecesTheStreamIsReadInReadWhole)
{
    // Filler up to 50 bytes before 64 KB, then a line with a NUL byte that
    // crosses that mark, a line over the limit and an unended last line.
    TempDir dir;
    const std::string name = dir.file("pieces.txt");
    std::string text;
    for (int i = 0; i < 654; ++i)
        text += std::string(99, 'a') + "\n";
    text += std::string(85, 'a') + "\n";
    // 654 lines of 100 bytes and one of 86 make 65486, which is 50 short of 65536. The next line
    // is 120 bytes before its newline, so it straddles the mark.
    ASSERT_EQ(text.size(), 65536u - 50u);
    text += std::string(60, 'x') + '\0' + std::string(59, 'y') + "\n" + std::string(300, 'c') + "\ntail";
    writeWhole(name, text);

    const auto lines = readAll(name);
    // 655 filler lines, the line with the NUL, two pieces of the 300 characters and the tail make
    // 659.
    ASSERT_EQ(lines.size(), 659u);
    EXPECT_EQ(lines[654], std::string(85, 'a'));
    // The text of a line ends at its NUL byte, so the 59 characters after it do not appear, nor do
    // they turn up as a line of their own.
    EXPECT_EQ(lines[655], std::string(60, 'x'));
    EXPECT_EQ(lines[656], std::string(253, 'c'));
    EXPECT_EQ(lines[657], std::string(47, 'c'));
    EXPECT_EQ(lines[658], "tail");

    GRASCIIFile file;
    ASSERT_EQ(file.open(name.c_str(), 0), GR_FILE_OK);
    std::vector<std::string> records;
    std::string line;
    // readRecord joins what readLine splits: the 300 characters come back as one record, which
    // makes 658 instead of 659.
    while (file.readRecord(line))
        records.push_back(line);
    // Reading stops in the same way at the end and on an error; readFailed tells them apart.
    EXPECT_FALSE(file.readFailed());
    ASSERT_EQ(records.size(), 658u);
    EXPECT_EQ(records[653], std::string(99, 'a'));
    EXPECT_EQ(records[655], std::string(60, 'x'));
    EXPECT_EQ(records[656], std::string(300, 'c'));
    EXPECT_EQ(records[657], "tail");
}

// A line far longer than the pieces the stream is read in is written and
// read back whole as one record.
TEST(GRASCIIFile, ALineOfAnyLengthIsWrittenAndReadWhole)
{
    TempDir dir;
    const std::string name = dir.file("long.txt");
    const std::string longLine(200000, 'n');
    GRASCIIFile file;
    ASSERT_EQ(file.open(name.c_str(), 1), GR_FILE_OK);
    // Joining the statuses with | rather than || makes sure that every call runs. write leaves its
    // line open and writeLine("") ends it, so five calls give four records.
    EXPECT_EQ(file.writeLine(std::string(254, 'a')) | file.write(std::string(300, 'b')) | file.writeLine("")
            | file.writeLine(longLine) | file.writeLine("last"),
        GR_FILE_OK);
    EXPECT_EQ(file.close(), GR_FILE_OK);

    ASSERT_EQ(file.open(name.c_str(), 0), GR_FILE_OK);
    std::vector<std::string> records;
    std::string line;
    while (file.readRecord(line))
        records.push_back(line);
    EXPECT_EQ(
        records, (std::vector<std::string>{std::string(254, 'a'), std::string(300, 'b'), longLine, "last"}));
}

TEST(GRASCIIFile, WritesTextNumbersAndTruthValuesLineByLine)
{
    TempDir dir;
    const std::string name = dir.file("out.txt");
    GRASCIIFile file;
    ASSERT_EQ(file.open(name.c_str(), 1), GR_FILE_OK);
    // Opening alone does not make the file dirty; the first check guards that, the second that
    // writing does.
    EXPECT_EQ(file.isDirty(), 0);
    EXPECT_EQ(file.writeLine("text") | file.writeLine(-5L) | file.writeLine(7UL) | file.writeLine(3)
            | file.writeLine(4u) | file.writeLine(1.5, "%f") | file.writeTrueOrFalse(2)
            | file.writeTrueOrFalse(0) | file.write("a") | file.write(1) | file.writeLine(""),
        GR_FILE_OK);
    EXPECT_EQ(file.isDirty(), 1);
    EXPECT_EQ(file.close(), GR_FILE_OK);
    // Any nonzero value is written as TRUE, as the 2 shows, and write adds no newline, so "a" and
    // 1 share a line.
    EXPECT_EQ(readWhole(name), "text\n-5\n7\n3\n4\n1.500000\nTRUE\nFALSE\na1\n");
}

// A write the device refuses drops the stream: every later write fails, and
// closing reports it.
TEST(GRASCIIFile, AWriteThatTheDeviceRefusesFailsEveryLaterWriteAndTheClose)
{
    GRASCIIFile file;
    // On Linux this device opens normally but refuses written data for lack of space. Elsewhere
    // the test is skipped.
    if (file.open("/dev/full", 1) != GR_FILE_OK)
        GTEST_SKIP() << "no /dev/full";
    int status = GR_FILE_OK;
    // Early writes only fill the buffer and succeed; the refusal shows once it is flushed. The
    // limit of 10000 keeps the loop finite if it never does.
    for (int i = 0; i < 10000 && status == GR_FILE_OK; ++i)
        status = file.writeLine("some text that fills the buffer");
    EXPECT_EQ(status, GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(file.pStream(), nullptr);
    EXPECT_EQ(file.writeLine("x"), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(file.close(), GR_FILE_CANNOT_CLOSE);
    EXPECT_EQ(file.close(), GR_FILE_CANNOT_CLOSE);
}

TEST(GRASCIIFile, OpenAndCloseReportTheirFailures)
{
    TempDir dir;
    GRASCIIFile file;
    // Closing a file that was never opened is reported as a failure.
    EXPECT_EQ(file.close(), GR_FILE_CANNOT_CLOSE);
    // Mode 4 is refused although the directory exists and is writable, and no stream is left
    // behind.
    EXPECT_EQ(file.open(dir.file("x").c_str(), 4), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(file.pStream(), nullptr);
    EXPECT_EQ(file.canClose(), 0);
    EXPECT_EQ(file.open(nullptr, 1), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(file.open(dir.file("missing/x").c_str(), 1), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(file.open(dir.file("missing").c_str(), 0), GR_FILE_CANNOT_OPEN);
}

TEST(GRASCIIFile, ReadingADirectoryEndsWithAReadFailure)
{
    TempDir dir;
    GRASCIIFile file;
    // Opening a directory for reading succeeds on Linux; only the read itself fails, which is why
    // the failure is looked for there.
    ASSERT_EQ(file.open(dir.path().c_str(), 0), GR_FILE_OK);
    std::string line;
    EXPECT_FALSE(file.readLine(line));
    EXPECT_TRUE(file.readFailed());
}

TEST(GRASCIIFile, KeepsTheNameOfTheOpenFileAndItsDirectory)
{
    TempDir dir;
    const std::string name = dir.file("a.mdl");
    GRASCIIFile file;
    ASSERT_EQ(file.open(name.c_str(), 1), GR_FILE_OK);
    EXPECT_EQ(std::string(file.pFileName()), name);
    // The path keeps its trailing separator, so path and file name can be joined directly.
    EXPECT_EQ(std::string(file.pPathName()), dir.path().string() + "/");
    EXPECT_EQ(file.fileMode(), 1);
    EXPECT_EQ(file.fileExist(name.c_str()), 1);
    EXPECT_EQ(file.fileExist(dir.file("b.mdl").c_str()), 0);
    EXPECT_EQ(file.fileExist(nullptr), 0);
    EXPECT_EQ(file.close(), GR_FILE_OK);
    // Closing clears both names, but to empty strings, not to null.
    EXPECT_EQ(std::string(file.pFileName()), "");
    EXPECT_EQ(std::string(file.pPathName()), "");
}

TEST(GRASCIIFile, ACopyIsANewClosedFileAndTheOriginalKeepsItsStream)
{
    TempDir dir;
    const std::string name = dir.file("a.txt");
    // Held by pointer so that the original can be destroyed before its output is read.
    auto file = std::make_unique<GRASCIIFile>();
    ASSERT_EQ(file->open(name.c_str(), 1), GR_FILE_OK);
    // Copying must not share the stream, or two objects would close it. Construction and
    // assignment are both checked.
    GRASCIIFile copy(*file);
    EXPECT_EQ(copy.pStream(), nullptr);
    EXPECT_EQ(copy.canClose(), 0);
    EXPECT_EQ(std::string(copy.pFileName()), "");
    copy = *file;
    EXPECT_EQ(copy.pStream(), nullptr);
    EXPECT_EQ(file->writeLine("kept"), GR_FILE_OK);
    // Destroying the original flushes and closes its stream, so the text written after the copies
    // were made is now in the file.
    file.reset();
    EXPECT_EQ(readWhole(name), "kept\n");
}

// One name to split, with the file and path parts expected from it.
struct SplitCase {
    const char* name;
    const char* file;
    const char* path;
};

// GoogleTest finds this through the namespace of SplitCase and prints the name instead of raw
// bytes when a case is reported.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitPath : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitPath, AtTheLastSeparator)
{
    GRASCIIFile file;
    // Both start with recognisable text so that a result left untouched can be told from one set
    // to empty.
    std::string fileName = "old file";
    std::string pathName = "old path";
    file.separatePathFromFile(GetParam().name, fileName, pathName);
    EXPECT_EQ(fileName, GetParam().file);
    EXPECT_EQ(pathName, GetParam().path);
}

// Slash, backslash and colon all separate, and the last one decides. Without a separator the path
// keeps its earlier value, hence "old path" for "c.mdl"; a name that ends in a separator gives an
// empty file part.
INSTANTIATE_TEST_SUITE_P(GRASCIIFile, SplitPath,
    testing::Values(SplitCase{"/a/b/c.mdl", "c.mdl", "/a/b/"}, SplitCase{"c.mdl", "c.mdl", "old path"},
        SplitCase{"a:b", "b", "a:"}, SplitCase{"a\\b/", "", "a\\b/"}, SplitCase{"x\\y", "y", "x\\"}));

TEST(GRASCIIFile, SearchesTokensFromEitherEnd)
{
    GRASCIIFile file;
    // '+' searches from the front and '-' from the back, so the two slashes of "a/b/c" are found
    // at 1 and 3. Any other direction, a missing token or a null argument answers -1.
    EXPECT_EQ(file.searchForToken("a/b/c", "/", '+'), 1);
    EXPECT_EQ(file.searchForToken("a/b/c", "/", '-'), 3);
    EXPECT_EQ(file.searchForToken("abc", "/", '-'), -1);
    EXPECT_EQ(file.searchForToken("a/b", "/", '*'), -1);
    EXPECT_EQ(file.searchForToken(nullptr, "/", '+'), -1);
    EXPECT_EQ(file.searchForToken("a/b", nullptr, '+'), -1);
    EXPECT_EQ(file.isDoubleSlashString("// x"), 1);
    EXPECT_EQ(file.isDoubleSlashString("//"), 1);
    EXPECT_EQ(file.isDoubleSlashString("/"), 0);
    EXPECT_EQ(file.isDoubleSlashString(nullptr), 0);
}

} // namespace
