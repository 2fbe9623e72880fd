// The shared tailoring and expert keywords of a style's model-file section.
#include "gr/framework/GRStyleModelFile.h"

#include "GRSectionLines.h"
#include "GRTestFiles.h"
#include "TestStyles.h"
#include "gr/GRExpert.h"
#include "gr/GRTailor.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/hierarchical/GRHModelFile.h"
#include "gr/orthogonal/GROModelFile.h"
#include "gr/symmetric/GRSModelFile.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives GRStyleModelFile in both directions: settings are put on a digraph through its tailor and
// expert, written as alternating keyword and value lines, and fed back in pairs to a section of a
// second digraph. The write and read helpers build a fresh section per call, so what carries over
// between calls sits in the digraph, unless a test passes its own section to question it
// afterwards. Two later tests take the whole path through writeModelFile and readModelFile
// instead, using the same temporary file name. The line style is installed for style 0 before a
// test body builds its first digraph.
class SectionTest : public testing::Test {
protected:
    // The lines of the tailoring and expert part, as written for the digraph.
    std::vector<std::string> write(GRDigraph* digraph, int coordinates = 0)
    {
        GRStyleModelFile section(digraph);
        // Tailoring goes before the expert settings; the test of the defaults compares the whole
        // list, so swapping these two calls would break it. No header is asked for, which keeps
        // the lines in strict pairs.
        return writtenLines(path, section, coordinates, [](GRStyleModelFile& s) {
            s.writeTailoring();
            s.writeExpert();
        });
    }

    // Hands key and value pairs to a section of the digraph; answers how many
    // were recognised.
    int read(GRDigraph* digraph, const std::vector<std::string>& lines, GRStyleModelFile* section = nullptr)
    {
        GRStyleModelFile own(digraph);
        // A caller's section is used when the test wants to ask it for its own state after the
        // reading, such as needsRecalculation. Otherwise the local one ends with the call and the
        // settings stay on the digraph.
        return readPairs(section ? *section : own, lines);
    }

    static std::string valueAfter(const std::vector<std::string>& lines, const std::string& key)
    {
        // Comparing i + 1 with the size keeps the access to the next line in range and copes with
        // an empty list, where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == key)
                return lines[i + 1];
        }
        // A marker in place of an empty string, so that a missing keyword can be told from one
        // written with an empty value.
        return "(none)";
    }

    StyleInstalled<LineOnFramework> line{0};
    TempFile temp;
    // Declared after temp because members are initialised in the order of their declaration and
    // the name comes from it.
    const std::string path = temp.name();
};

// The switches, spacings and percents are set away from the defaults that the next test lists, so
// a setting lost on the way shows up in the target as its default.
TEST_F(SectionTest, EveryParameterRoundTrips)
{
    OwnedDigraph source;
    GRTailor* tailor = source->pTailor();
    tailor->magnifiedSpacing(1);
    // Four different spacings, and four different frame percents below, would reveal two sides
    // being exchanged, which equal values would hide.
    tailor->digraphLeftSpacing(11);
    tailor->digraphRightSpacing(12);
    tailor->digraphBottomSpacing(13);
    tailor->digraphTopSpacing(14);
    tailor->pDigraphLeftFramePercent()->framePercent(1);
    tailor->pDigraphRightFramePercent()->framePercent(2);
    tailor->pDigraphBottomFramePercent()->framePercent(3);
    tailor->pDigraphTopFramePercent()->framePercent(4);
    tailor->incrementalLayout(1);
    tailor->randomize(1);
    tailor->undirected(1);
    tailor->occlude(0);
    tailor->tileDisconnectedNodesByName(0);
    tailor->tileDisconnectedNodesToGrid(0);
    tailor->staggerDisconnectedNodes(1);
    tailor->staggerDisconnectedNodesBy(30);
    tailor->generateDrawingLists(0);
    tailor->generatePathNodeDrawingLists(1);
    GRExpert* expert = source->pExpert();
    expert->detectConnectedGraphs(0);
    expert->highQuality(0);
    expert->detectTrees(0);
    expert->rotationAngle(1.5);
    expert->earDecompType(2);

    const std::vector<std::string> lines = write(source);
    OwnedDigraph target;
    // Each setting takes two lines, so half the line count is the number of pairs, and equality
    // means that no written keyword went unrecognised. Here read is still the helper; the pointer
    // declared next hides it for the rest of the test.
    EXPECT_EQ(read(target, lines), static_cast<int>(lines.size() / 2));
    GRTailor* read = target->pTailor();
    EXPECT_EQ(read->magnifiedSpacing(), 1);
    EXPECT_EQ(read->digraphLeftSpacing(), 11);
    EXPECT_EQ(read->digraphRightSpacing(), 12);
    EXPECT_EQ(read->digraphBottomSpacing(), 13);
    EXPECT_EQ(read->digraphTopSpacing(), 14);
    EXPECT_EQ(read->pDigraphLeftFramePercent()->framePercent(), 1);
    EXPECT_EQ(read->pDigraphRightFramePercent()->framePercent(), 2);
    EXPECT_EQ(read->pDigraphBottomFramePercent()->framePercent(), 3);
    EXPECT_EQ(read->pDigraphTopFramePercent()->framePercent(), 4);
    EXPECT_EQ(read->incrementalLayout(), 1);
    EXPECT_EQ(read->randomize(), 1);
    EXPECT_EQ(read->undirected(), 1);
    EXPECT_EQ(read->occlude(), 0);
    EXPECT_EQ(read->tileDisconnectedNodesByName(), 0);
    EXPECT_EQ(read->tileDisconnectedNodesToGrid(), 0);
    EXPECT_EQ(read->staggerDisconnectedNodes(), 1);
    EXPECT_EQ(read->staggerDisconnectedNodesBy(), 30);
    EXPECT_EQ(read->generateDrawingLists(), 0);
    EXPECT_EQ(read->generatePathNodeDrawingLists(), 1);
    GRExpert* readExpert = target->pExpert();
    EXPECT_EQ(readExpert->detectConnectedGraphs(), 0);
    EXPECT_EQ(readExpert->highQuality(), 0);
    EXPECT_EQ(readExpert->detectTrees(), 0);
    EXPECT_DOUBLE_EQ(readExpert->rotationAngle(), 1.5);
    EXPECT_EQ(readExpert->earDecompType(), 2);
    // Written again, the settings give the same lines.
    EXPECT_EQ(write(target), lines);
}

// Sides that agree are folded into one line: 40 stands for four spacings and 5 for four frame
// percents. The comparison covers the order as well, with needsRecalculation between the tailoring
// and the expert settings.
TEST_F(SectionTest, DefaultsAreWrittenAsTheirSingleLines)
{
    OwnedDigraph digraph;
    const std::vector<std::string> expected{"// magnifiedSpacing", "FALSE", "// digraphSpacing", "40",
        "// digraphFramePercent", "5", "// incrementalLayout", "FALSE", "// randomize", "FALSE",
        "// undirected", "FALSE", "// occlude", "TRUE", "// tileDisconnectedNodesByName", "TRUE",
        "// tileDisconnectedNodesToGrid", "TRUE", "// staggerDisconnectedNodes", "FALSE",
        "// staggerDisconnectedNodesBy", "12", "// generateDrawingLists", "TRUE",
        "// generatePathNodeDrawingLists", "FALSE", "// needsRecalculation", "FALSE",
        "// detectConnectedGraphs", "TRUE", "// highQuality", "TRUE", "// detectTrees", "TRUE",
        "// rotationAngle", "0.000000", "// earDecompType", "GR_EAR_DECOMP_BFS_BASED"};
    EXPECT_EQ(write(digraph), expected);
}

// One deviating side is enough: with the top at 41 and the others at 40, the shared keyword
// disappears and even the untouched left side gets its own line.
TEST_F(SectionTest, SpacingsThatDifferAreWrittenPerSide)
{
    OwnedDigraph digraph;
    digraph->pTailor()->digraphTopSpacing(41);
    const std::vector<std::string> lines = write(digraph);
    EXPECT_EQ(valueAfter(lines, "// digraphSpacing"), "(none)");
    EXPECT_EQ(valueAfter(lines, "// digraphLeftSpacing"), "40");
    EXPECT_EQ(valueAfter(lines, "// digraphTopSpacing"), "41");
}

// The test never sets incrementalLayout itself, only the temporary switch, and still expects TRUE.
// A file saved while the layout is suspended therefore keeps the user's choice and not the
// momentary state.
TEST_F(SectionTest, SuspendedIncrementalLayoutIsSavedAsChosen)
{
    OwnedDigraph digraph;
    digraph->pTailor()->tempIncrementalLayoutDisabled(1);
    EXPECT_EQ(valueAfter(write(digraph), "// incrementalLayout"), "TRUE");
}

// The value 3 has no name to write, so the keyword is left out together with its value. A keyword
// standing alone would upset the pairing of the lines.
TEST_F(SectionTest, EarDecompositionOutOfRangeWritesNoLine)
{
    OwnedDigraph digraph;
    digraph->pExpert()->earDecompType(3);
    EXPECT_EQ(valueAfter(write(digraph), "// earDecompType"), "(none)");
}

// The flag on the digraph reaches the file only when coordinates are written with it; the second
// write, without them, gives FALSE.
TEST_F(SectionTest, WithCoordinatesTheNeedForRecalculationIsWritten)
{
    OwnedDigraph digraph;
    addNode(digraph);
    digraph->needsRecalculation(1);
    EXPECT_EQ(valueAfter(write(digraph, 1), "// needsRecalculation"), "TRUE");
    EXPECT_EQ(valueAfter(write(digraph, 0), "// needsRecalculation"), "FALSE");
}

TEST_F(SectionTest, ReadsAliasesAndIgnoresWhatItShould)
{
    OwnedDigraph digraph;
    GRTailor* tailor = digraph->pTailor();
    GRExpert* expert = digraph->pExpert();
    // Kept by the test and not left to the helper, because the last expectation asks the section
    // itself what it read.
    GRStyleModelFile section(digraph);
    const std::vector<std::string> lines{"// stagger", "TRUE", "// staggerBy", "30",
        "// detectDisconnectedGraphs", "FALSE", "// forceRecalculation", "TRUE", "// randomizeMultiplier",
        "7", "// optimizeForPrintedPage", "TRUE", "// aboType", "GR_ABO_WITH_NOTHING", "// stChoice",
        "GR_ST_CHOICE_EDGE", "// blockTChoice", "GR_BLOCK_T_CUTVERTEX", "// mergeEarType",
        "GR_MERGE_EAR_ALL_AFTER_FIRST", "// stOrderType", "GR_ST_ORDER_DFS_BASED",
        "// digraphLeftFramePercent", "501", "// needsRecalculation", "FALSE", "// somethingElse", "TRUE"};
    // Fourteen pairs go in and only somethingElse is refused. Recognised does not mean applied:
    // forceRecalculation is counted yet stays 0, and the left frame percent of 501 is counted yet
    // stays at 5.
    EXPECT_EQ(read(digraph, lines, &section), 13);
    EXPECT_EQ(tailor->staggerDisconnectedNodes(), 1);
    EXPECT_EQ(tailor->staggerDisconnectedNodesBy(), 30);
    // The alias lands in the same setting as detectConnectedGraphs, which is on by default, so
    // FALSE has a visible effect.
    EXPECT_EQ(expert->detectConnectedGraphs(), 0);
    EXPECT_EQ(tailor->forceRecalculation(), 0);
    // The names of the choices come back as numbers, for example GR_ST_CHOICE_EDGE as 1 and
    // GR_BLOCK_T_CUTVERTEX as 0, so these expectations depend on the numbering of the choices.
    EXPECT_EQ(expert->aboType(), 0);
    EXPECT_EQ(expert->stChoice(), 1);
    EXPECT_EQ(expert->blockTChoice(), 0);
    EXPECT_EQ(expert->mergeEarType(), 0);
    EXPECT_EQ(expert->stOrderType(), 1);
    EXPECT_EQ(tailor->pDigraphLeftFramePercent()->framePercent(), 5);
    EXPECT_EQ(section.needsRecalculation(), 0);
}

TEST_F(SectionTest, NumbersReadTheirLeadingDigitsAndFlagsOnlyTrue)
{
    OwnedDigraph digraph;
    GRTailor* tailor = digraph->pTailor();
    // The shared spacing keyword sets the sides together, and "25 units" counts as 25. Lower-case
    // "true" is not TRUE, so it switches occlude off although its default is on.
    read(digraph, {"// digraphSpacing", "25 units", "// occlude", "true", "// digraphFramePercent", "700"});
    EXPECT_EQ(tailor->digraphLeftSpacing(), 25);
    EXPECT_EQ(tailor->digraphBottomSpacing(), 25);
    EXPECT_EQ(tailor->occlude(), 0);
    // Out of range, the shared frame percent changes nothing.
    EXPECT_EQ(tailor->pDigraphTopFramePercent()->framePercent(), 5);
    // Text without leading digits reads as 0 and replaces the default of 12, whereas the frame
    // percent of 700 above left the old value standing.
    read(digraph, {"// digraphFramePercent", "20", "// staggerBy", "junk"});
    EXPECT_EQ(tailor->pDigraphRightFramePercent()->framePercent(), 20);
    EXPECT_EQ(tailor->staggerDisconnectedNodesBy(), 0);
}

} // namespace

namespace {

// The plain section writes no section line; each style's section writes its
// own, whichever style the digraph has.
TEST_F(SectionTest, EachStyleSectionWritesItsOwnSectionLine)
{
    OwnedDigraph digraph;
    digraph->layoutStyle(GR_STYLE_SYMMETRIC);
    GRStyleModelFile plain(digraph);
    GRHModelFile hierarchical(digraph);
    GRCModelFile circular(digraph);
    GRSModelFile symmetric(digraph);
    GROModelFile orthogonal(digraph);
    // Pairs a section with the lines its header must give; an empty list means that nothing may be
    // written.
    struct Case {
        GRStyleModelFile* section;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {&plain, {}},
        {&hierarchical, {"// Hierarchical Layout"}},
        {&circular, {"// Circular Layout"}},
        {&symmetric, {"// Symmetric Layout"}},
        {&orthogonal, {"// Orthogonal Layout"}},
    };
    for (const Case& c : cases) {
        // The call goes through a reference to the base class, so each style's line appears only
        // through a virtual writeHeader. All cases share one path, so each write must replace the
        // last for the exact comparison to hold. The message tests for an empty list first, since
        // front() needs an element.
        EXPECT_EQ(writtenLines(path, *c.section, 0, [](GRStyleModelFile& s) { s.writeHeader(); }), c.lines)
            << (c.lines.empty() ? "plain section" : c.lines.front());
    }
}

TEST_F(SectionTest, SettingsRoundTripThroughAModelFile)
{
    OwnedDigraph source;
    addNode(source);
    source->pTailor()->digraphTopSpacing(55);
    source->pTailor()->staggerDisconnectedNodesBy(3);
    source->pTailor()->pDigraphRightFramePercent()->framePercent(250);
    source->pExpert()->rotationAngle(0.25);
    source->pExpert()->detectTrees(0);
    // Asserted, not just expected: after a failed write the reading below would have nothing
    // meaningful to check.
    ASSERT_EQ(source->writeModelFile(path.c_str(), 1), 0);

    OwnedDigraph target;
    ASSERT_EQ(target->readModelFile(path.c_str()), 0);
    EXPECT_EQ(target->pTailor()->digraphTopSpacing(), 55);
    // Only the top was changed, so the left side must come back as 40 from the same file that
    // carries 55 for the top.
    EXPECT_EQ(target->pTailor()->digraphLeftSpacing(), 40);
    EXPECT_EQ(target->pTailor()->staggerDisconnectedNodesBy(), 3);
    EXPECT_EQ(target->pTailor()->pDigraphRightFramePercent()->framePercent(), 250);
    // 0.25 has an exact binary form and few decimals, so neither the text nor the conversion back
    // costs precision.
    EXPECT_DOUBLE_EQ(target->pExpert()->rotationAngle(), 0.25);
    EXPECT_EQ(target->pExpert()->detectTrees(), 0);
    EXPECT_EQ(target->numberOfNodes(), 1);
}

} // namespace

namespace {

// Counts how often a view is told that a model file has been read. The counter is static because
// the factory creates the views and the test holds no pointer to them; the override does not pass
// the call on to its base class.
class ReadNotingDigraph : public LineOnFramework {
public:
    using LineOnFramework::LineOnFramework;
    static int readsFinished;
    void postReadModelFile() override { ++readsFinished; }
};
int ReadNotingDigraph::readsFinished = 0;

TEST_F(SectionTest, AReadModelFileIsFinishedByTheStyleViews)
{
    // Replaces the fixture's line style for style 0 and puts it back at the end of the test.
    // Standing before the digraphs, it outlives them.
    StyleInstalled<ReadNotingDigraph> noting{0};
    OwnedDigraph source;
    addNode(source);
    ASSERT_EQ(source->writeModelFile(path.c_str(), 1), 0);
    OwnedDigraph target;
    // The result is dropped; the call is there so that the target has its style view before the
    // file is read.
    target->pStyleDigraph();
    // Cleared after the set-up, so that the count covers the one read below and nothing earlier.
    ReadNotingDigraph::readsFinished = 0;
    ASSERT_EQ(target->readModelFile(path.c_str()), 0);
    EXPECT_EQ(ReadNotingDigraph::readsFinished, 1);
}

} // namespace
