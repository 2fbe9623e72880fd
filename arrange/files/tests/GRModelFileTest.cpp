/*
 * Checks writing and reading of model files by building digraphs in memory or text by hand,
 * sending them through a file in a temporary directory and comparing what comes out. Two
 * one-string summaries carry most comparisons: describe for the drawing and postScriptSettings for
 * the print settings. Tables of cases cover hand-written text, refused numbers, refused names and
 * fold files, while fixtures hold the digraph and directory that a group of tests shares. Tests of
 * refused reads take the summaries before the call and expect the same ones after it. The style
 * section tests swap a factory that belongs to the whole program, so they must put the former one
 * back.
 */
#include "gr/files/GRModelFile.h"

#include "DigraphText.h"
#include "GRTestFiles.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRModelFileSection.h"
#include "gr/files/GRPSControl.h"
#include "gr/files/plain/GRModelFile.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/plain/GRDigraphEditing.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Style 0 is also the style for which StyleSection registers its own section.
std::unique_ptr<GRDigraph> newDigraph()
{
    return std::make_unique<GRDigraph>(nullptr, 0);
}

// A digraph with every kind of thing a model file stores.
std::unique_ptr<GRDigraph> sampleDigraph()
{
    auto digraph = newDigraph();
    GRNode* a = addNamedNode(digraph.get(), "A", 0, 0);
    GRNode* b = addNamedNode(digraph.get(), "B", 200, 100, 60, 30);
    // This node has no name until the digraph is written; writing then names it in this digraph,
    // not just in the file.
    GRNode* c = addNamedNode(digraph.get(), nullptr, 100, 300);
    // Parentheses and backslashes have a meaning inside PostScript strings, but a model file has
    // to carry them as they are.
    GRNode* d = addNamedNode(digraph.get(), "name with (parentheses) and \\", -50, -70, 41, 43);
    d->visible(0);
    // The original size differs from the current 60 by 30, so that one stored in place of the
    // other would show.
    b->originalWidth(90);
    b->originalHeight(20);
    GREdge* bent = digraph->addEdge(a, b);
    bent->pNameText()->pString("bent");
    digraph->addEdge(b, c);
    digraph->addEdge(c, c);
    digraph->addEdge(c, d);
    // The path runs A, bend, B. Its outer ends are nodes of the digraph itself and only the bend
    // belongs to the path, so the reader has to look up segment ends in both.
    GRPathDigraph* path = digraph->addPathDigraph(bent);
    GRNode* bend = path->addNode();
    bend->pNameText()->pString("bend");
    bend->moveTo(50, 150);
    path->addEdge(a, bend);
    path->addEdge(bend, b);

    // The values are chosen to differ from those of a new digraph where that is known to matter:
    // nodeGray, for one, starts at 0.75 and would hide a lost 0.25 if left alone.
    GRPSControl* postScript = digraph->pPSControl();
    postScript->nodeGray(0.25);
    postScript->units(1);
    postScript->labeledNodes(2);
    postScript->pNodeFontText()->pString("Times-Roman");
    postScript->pEdgeColor()->green(0.5);
    postScript->pShadowOffsetWorldPoint()->y(-9);
    postScript->arrowHeadLengthWorld(14);
    postScript->numberOfPageRows(3);
    digraph->layoutStyle(GR_STYLE_CIRCULAR);
    digraph->lastLayoutStyle(3);
    return digraph;
}

std::string postScriptSettings(GRDigraph* digraph)
{
    GRPSControl* c = digraph->pPSControl();
    std::string colour;
    c->pEdgeColor()->setStringFromRGB(colour);
    return std::to_string(c->nodeGray()) + " " + std::to_string(c->units()) + " "
        + std::to_string(c->pageWidth()) + " " + std::to_string(c->labeledNodes()) + " "
        + std::to_string(c->showNodeBorders()) + " " + c->pNodeFontText()->pString() + " " + colour + " "
        + std::to_string(c->pShadowOffsetWorldPoint()->y()) + " " + std::to_string(c->arrowHeadLengthWorld())
        + " " + std::to_string(c->numberOfPageRows()) + " " + std::to_string(c->drawNodesBeforeEdges());
}

// The sample path was added in chain order, A to bend and then bend to B, so the very first file
// already equals the one written after reading.
TEST(GRModelFile, WrittenAndReadBackGivesTheSameDigraphAndTheSameBytes)
{
    TempDir dir;
    auto source = sampleDigraph();
    const std::string first = dir.file("first.mdl");
    ASSERT_EQ(source->writeModelFile(first.c_str(), 1), GR_FILE_OK);

    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(first.c_str()), GR_FILE_OK);
    // The source is described after it was written: by then its unnamed node and edges have the
    // names that the file holds, which the copy has read.
    EXPECT_EQ(describe(copy.get()), describe(source.get()));
    EXPECT_EQ(postScriptSettings(copy.get()), postScriptSettings(source.get()));
    // Reading names the digraph after the file, without the directory.
    EXPECT_STREQ(copy->pNameText()->pString(), "first.mdl");

    const std::string second = dir.file("second.mdl");
    ASSERT_EQ(copy->writeModelFile(second.c_str(), 1), GR_FILE_OK);
    EXPECT_EQ(readWhole(second), readWhole(first));
}

// A digraph written into a fresh directory, and the text of its file.
struct WrittenFile : testing::Test {
    // An ASSERT that fails in here only leaves this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Afterwards name holds the full path, which a test
    // may read from or overwrite.
    void write(GRDigraph* digraph, const char* file, int coordinates)
    {
        name = dir.file(file);
        ASSERT_EQ(digraph->writeModelFile(name.c_str(), coordinates), GR_FILE_OK);
        text = readWhole(name);
    }

    TempDir dir;
    std::string name;
    std::string text;
};

TEST_F(WrittenFile, TheNodeBordersSettingIsReadButNeverWritten)
{
    auto source = newDigraph();
    ASSERT_NO_FATAL_FAILURE(write(source.get(), "borders.mdl", 1));
    EXPECT_EQ(text.find("// showNodeBorders"), std::string::npos);
    const std::size_t from = text.find("// PostScript\n");
    const std::size_t to = text.find("// Digraph\n");
    // A missing PostScript heading makes find return npos, the largest size, which fails here
    // before it is used as an offset.
    ASSERT_LT(from, to);
    // The heading takes one line and each of the 46 settings a key line and a value line, 93 in
    // all. Writing one more setting means raising the 46.
    EXPECT_EQ(std::count(text.begin() + long(from), text.begin() + long(to), '\n'), 1 + 46 * 2);

    // Overwrites the file just written, because the key can only come from text made by hand.
    writeWhole(name, "// PostScript\n// showNodeBorders\nFALSE\n");
    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(name.c_str()), GR_FILE_OK);
    EXPECT_EQ(copy->pPSControl()->showNodeBorders(), 0);
}

// The coordinates argument 0 is recorded in the file itself, and nodes then come back at 0: B
// stood at 200 in the source. The nodes survive, but the bend path is left out altogether.
TEST_F(WrittenFile, WithoutCoordinatesNoPositionsPadsOrPathsAreWritten)
{
    auto source = sampleDigraph();
    ASSERT_NO_FATAL_FAILURE(write(source.get(), "plain.mdl", 0));
    EXPECT_NE(text.find("// coordinates\nFALSE\n"), std::string::npos);
    EXPECT_EQ(text.find("// x\n"), std::string::npos);
    EXPECT_EQ(text.find("// fromPadX"), std::string::npos);
    EXPECT_EQ(text.find("// Path"), std::string::npos);

    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(name.c_str()), GR_FILE_OK);
    EXPECT_EQ(copy->numberOfNodes(), 4);
    EXPECT_EQ(copy->pPathDigraphDList()->itemsInDList(), 0);
    for (GRDListOb* cell = copy->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        EXPECT_EQ(static_cast<GRNode*>(cell->pObject())->pRect()->x(), 0);
}

// ---- Hand-written files ----

struct ReadCase {
    // The title names the case in failure output, text is the whole content of the file, and check
    // looks at the digraph after a read that must have succeeded.
    const char* title;
    std::string text;
    std::function<void(GRDigraph*)> check;
};

// GoogleTest finds this by argument lookup and prints the title instead of the bytes of the
// struct. These tests are numbered, not named, so the title is what tells them apart.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.title;
}

class HandWritten : public testing::TestWithParam<ReadCase> { };

TEST_P(HandWritten, ReadsAsTheFormatSays)
{
    TempDir dir;
    const std::string name = dir.file("hand.mdl");
    writeWhole(name, GetParam().text);
    auto digraph = newDigraph();
    // Several cases hold lines that the reader may complain about; the messages are kept out of
    // the test output and are not compared.
    testing::internal::CaptureStderr();
    const int status = digraph->readModelFile(name.c_str());
    testing::internal::GetCapturedStderr();
    // Stops before the check, which would otherwise judge a digraph that was not read. Text that
    // must be refused therefore belongs in RefusedNumbers.
    ASSERT_EQ(status, GR_FILE_OK);
    GetParam().check(digraph.get());
}

// Drops the first line of the description and keeps the nodes, edges and paths. Should there be no
// line break, npos + 1 wraps to 0 and the whole text comes back.
std::string nodesAndEdges(GRDigraph* digraph)
{
    const std::string text = describe(digraph);
    return text.substr(text.find('\n') + 1);
}

// Each case is one file read into a new digraph. Where the text gives no position or size, the
// expected node stands at 0,0 and measures 40x40, which is why those numbers recur below.
INSTANTIATE_TEST_SUITE_P(GRModelFile, HandWritten,
    testing::Values(ReadCase{"OnlyTheHeaderAddsNothing", "// Arkplan\nModel file\n",
                        [](GRDigraph* d) {
                            EXPECT_EQ(d->numberOfNodes(), 0);
                            EXPECT_EQ(postScriptSettings(d), postScriptSettings(newDigraph().get()));
                        }},
        ReadCase{"EarlierFormOfNodesAndEdges",
            "// Arkplan\nTopology\n// Node\nA\n// x\n5\n// Node\nB\n// Edges\nA\nB\n",
            [](GRDigraph* d) {
                // In this form a node's name follows its key directly, and an edge is just two
                // lines with the names of its ends.
                EXPECT_EQ(nodesAndEdges(d), "node A 5,0 40x40\nnode B 0,0 40x40\nedge <none> A->B\n");
            }},
        ReadCase{"EarlierPostScriptWithoutHeader",
            "// drawNodesBeforeEdges\nFALSE\n// labeledNodes\nTRUE\n// units\nFEET\n// nodeColor\n1 0.5\n"
            "// shadowOffsetWorldX\n7\n",
            [](GRDigraph* d) {
                // The keys are understood without a section heading before them. TRUE counts as 1
                // for labeledNodes, which can also hold 2 as in the sample, and the colour given
                // as just two numbers leaves no 0.5 in the result.
                GRPSControl* c = d->pPSControl();
                EXPECT_EQ(c->drawNodesBeforeEdges(), 0);
                EXPECT_EQ(c->labeledNodes(), 1);
                EXPECT_EQ(c->units(), 0);
                EXPECT_EQ(*c->pNodeColor(), GRPSColor(1, 1, 0));
                EXPECT_EQ(c->pShadowOffsetWorldPoint()->x(), 7);
            }},
        ReadCase{"AValueBeforeAnyKeyIsIgnored", "stray\n// Topology\n// Nodes\n// Node\n// name\nA\n",
            [](GRDigraph* d) { EXPECT_EQ(nodesAndEdges(d), "node A 0,0 40x40\n"); }},
        ReadCase{"AnEdgeToUnknownNodesCreatesThem",
            "// Topology\n// Edges\n// Edge\n// name\nE\n// fromNodeName\nA\n// toNodeName\nB\n",
            [](GRDigraph* d) {
                // The edge comes before any node is known, so both ends are created with the
                // default place and size.
                EXPECT_EQ(nodesAndEdges(d), "node A 0,0 40x40\nnode B 0,0 40x40\nedge E A->B\n");
            }},
        ReadCase{"PositionsAreIgnoredWithoutCoordinates",
            "// Topology\n// coordinates\nFALSE\n// Nodes\n// Node\n// name\nA\n// x\n50\n// y\n60\n// "
            "width\n70\n",
            [](GRDigraph* d) { EXPECT_EQ(nodesAndEdges(d), "node A 0,0 70x40\n"); }},
        ReadCase{"ADanglingEdgeAtTheEndIsDropped",
            "// Topology\n// Nodes\n// Node\n// name\nA\n// Edges\n// Edge\n// name\nE\n",
            [](GRDigraph* d) { EXPECT_EQ(nodesAndEdges(d), "node A 0,0 40x40\n"); }},
        ReadCase{"SettingsOutOfRangeAndNegativeSizesChangeNothing",
            "// Topology\n// Nodes\n// Node\n// name\nA\n// width\n-5\n// y\n7\n"
            "// PostScript\n// nodeGray\n1e999\n// scaleFactor\n99999999999\n",
            [](GRDigraph* d) {
                // A negative width is passed over and the y after it still counts, whereas a width
                // too large for the engine refuses the whole read, as RefusedNumbers shows.
                // Likewise 1e999 overflows a double and leaves nodeGray at 0.75.
                EXPECT_EQ(nodesAndEdges(d), "node A 0,7 40x40\n");
                EXPECT_DOUBLE_EQ(d->pPSControl()->nodeGray(), 0.75);
                EXPECT_EQ(d->pPSControl()->scaleFactor(), 100);
            }},
        ReadCase{"ASkipEndsAtTheNextSection",
            "// Arkplan\nSomething else\njunk\n// not a section\nmore\n// Topology\n// Nodes\n// Node\n// "
            "name\nA\n",
            [](GRDigraph* d) { EXPECT_EQ(nodesAndEdges(d), "node A 0,0 40x40\n"); }},
        ReadCase{"NamesLoseTrailingBlanks", "// Topology\n// Nodes\n// Node\n// name\nA  \t\n",
            [](GRDigraph* d) { EXPECT_EQ(nodesAndEdges(d), "node A 0,0 40x40\n"); }},
        ReadCase{"TheDigraphSectionSetsBothStyles",
            "// Digraph\n// lastLayoutStyle\nORTHOGONAL\n// layoutStyle\nSYMMETRIC\n",
            [](GRDigraph* d) {
                // The file gives the last style first, so setting the layout style afterwards must
                // not replace it.
                EXPECT_EQ(d->layoutStyle(), GR_STYLE_SYMMETRIC);
                EXPECT_EQ(d->lastLayoutStyle(), GR_STYLE_ORTHOGONAL);
            }},
        ReadCase{"UnknownStyleWords", "// Digraph\n// lastLayoutStyle\nSPIRAL\n// layoutStyle\nSPIRAL\n",
            [](GRDigraph* d) {
                // An unknown word does not fail the read. The last style is then -1, which is none
                // of the four styles 0 to 3.
                EXPECT_EQ(d->layoutStyle(), GR_STYLE_HIERARCHICAL);
                EXPECT_EQ(d->lastLayoutStyle(), -1);
            }},
        ReadCase{"DuplicateNodeNamesAreToldApartBeforeEdgesUseThem",
            "// Topology\n// Nodes\n// Node\n// name\nA\n// x\n1\n// Node\n// name\nA\n// x\n2\n"
            "// Edges\n// Edge\n// fromNodeName\nA\n// toNodeName\nA 3\n",
            [](GRDigraph* d) {
                // The second A becomes "A 3" before the edges are connected, so the edge that
                // names "A 3" finds that node instead of creating a third. The number is one more
                // than the count of nodes, here two.
                EXPECT_EQ(nodesAndEdges(d), "node A 1,0 40x40\nnode A 3 2,0 40x40\nedge <none> A->A 3\n");
            }},
        ReadCase{"ABendPath",
            "// Topology\n// Nodes\n// Node\n// name\nA\n// Node\n// name\nB\n// Edges\n// Edge\n// name\nE\n"
            "// fromNodeName\nA\n// toNodeName\nB\n// Path\nBegin\n// Nodes\n// Node\n// name\nP\n// Edges\n"
            "// Edge\n// fromNodeName\nA\n// toNodeName\nP\n// fromPadX\n3\n// Edge\n// fromNodeName\nP\n"
            "// toNodeName\nB\n// Path\nEnd\n// Edge\n// fromNodeName\nB\n// toNodeName\nA\n",
            [](GRDigraph* d) {
                // The path has Nodes and Edges headings of its own, and its End line must lead
                // back to the edges of the digraph: the last edge, B to A, stands outside the
                // braces.
                EXPECT_EQ(nodesAndEdges(d),
                    "node A 0,0 40x40\nnode B 0,0 40x40\nedge E A->B\npath {\nnode P 0,0 40x40 hidden\n"
                    "  edge <none> A->P\n  edge <none> P->B\n}\nedge <none> B->A\n");
            }},
        ReadCase{"APathOfNodesWithoutSegmentsEndsThere",
            "// Topology\n// Nodes\n// Node\n// name\nA\n// Node\n// name\nB\n// Edges\n// Edge\n// name\nE\n"
            "// fromNodeName\nA\n// toNodeName\nB\n// Path\nBegin\n// Nodes\n// Node\n// name\nP\n// "
            "Path\nEnd\n"
            "// Edge\n// name\nF\n// fromNodeName\nB\n// toNodeName\nA\n// Path\nBegin\n// Nodes\n// Node\n"
            "// name\nQ\n// Edges\n// Edge\n// fromNodeName\nB\n// toNodeName\nQ\n// Edge\n// "
            "fromNodeName\nQ\n"
            "// toNodeName\nA\n// Path\nEnd\n",
            [](GRDigraph* d) {
                // The End line has to close a path even when no segment came after its nodes.
                // Otherwise edge F and its path would land inside the path of E.
                EXPECT_EQ(nodesAndEdges(d),
                    "node A 0,0 40x40\nnode B 0,0 40x40\nedge E A->B\npath {\nnode P 0,0 40x40 hidden\n}\n"
                    "edge F B->A\npath {\nnode Q 0,0 40x40 hidden\n  edge <none> B->Q\n  edge <none> "
                    "Q->A\n}\n");
            }},
        ReadCase{"ALongLineIsOneRecordReadWhole",
            "// Topology\n// Nodes\n// Node\n// name\n" + std::string(1000, 'n') + "\n// x\n5\n",
            [](GRDigraph* d) {
                // A reader that took the line in pieces would cut the name and take the rest for
                // another value; the x after it shows that the next key is still found.
                EXPECT_EQ(nodesAndEdges(d), "node " + std::string(1000, 'n') + " 5,0 40x40\n");
            }}));

// A key of a node and the text of its value, which has to appear in the message that explains the
// refusal.
struct RefusedNumber {
    const char* key;
    const char* value;
};

void PrintTo(const RefusedNumber& c, std::ostream* out)
{
    *out << c.key << " " << c.value;
}

class RefusedNumbers : public testing::TestWithParam<RefusedNumber> { };

// A coordinate or size the engine cannot hold refuses the read, which
// leaves the digraph as it was.
TEST_P(RefusedNumbers, RefuseTheReadAndSayWhy)
{
    TempDir dir;
    const std::string name = dir.file("big.mdl");
    // The bad value follows a node that already has its name, so a refusal has to undo work that
    // was begun, not just decline to start.
    writeWhole(name,
        std::string("// Topology\n// Nodes\n// Node\n// name\nA\n") + GetParam().key + "\n" + GetParam().value
            + "\n");
    auto digraph = newDigraph();
    // Gives the digraph some content, since an empty one could not show that the read left
    // everything in place.
    addNamedNode(digraph.get(), "kept", 1, 2);
    const std::string before = describe(digraph.get());
    testing::internal::CaptureStderr();
    EXPECT_EQ(digraph->readModelFile(name.c_str()), GR_FILE_BAD_CONTENT);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(GetParam().value), std::string::npos);
    EXPECT_EQ(describe(digraph.get()), before);
}

// The limits are those of a signed 32-bit number: 3000000000 lies above 2147483647, and
// -2147483649 is one below the smallest value. Neither nan nor inf can be turned into a whole
// number.
INSTANTIATE_TEST_SUITE_P(GRModelFile, RefusedNumbers,
    testing::Values(RefusedNumber{"// x", "99999999999999999999"}, RefusedNumber{"// y", "1e308"},
        RefusedNumber{"// width", "3000000000"}, RefusedNumber{"// height", "nan"},
        RefusedNumber{"// originalWidth", "inf"}, RefusedNumber{"// x", "-2147483649"}));

// Names in the file are matched with nodes already present: X keeps its place at 10,10 and its
// self-loop, and just Y is new.
TEST(GRModelFile, AReadAddsToWhatTheDigraphHolds)
{
    TempDir dir;
    const std::string name = dir.file("more.mdl");
    writeWhole(name, "// Topology\n// Edges\n// Edge\n// fromNodeName\nX\n// toNodeName\nY\n");
    auto digraph = newDigraph();
    GRNode* x = addNamedNode(digraph.get(), "X", 10, 10);
    digraph->addEdge(x, x);
    ASSERT_EQ(digraph->readModelFile(name.c_str()), GR_FILE_OK);
    EXPECT_EQ(nodesAndEdges(digraph.get()),
        "node X 10,10 40x40\nnode Y 0,0 40x40\nedge <none> X->X\nedge <none> X->Y\n");
}

// ---- Names on writing ----

TEST(GRModelFile, DuplicateNamesGetANumberAfterABlank)
{
    TempDir dir;
    auto digraph = newDigraph();
    for (int i = 0; i < 10; ++i)
        addNamedNode(digraph.get(), i == 3 || i == 7 ? "N" : ("n" + std::to_string(i)).c_str(), 0, 0);
    ASSERT_EQ(digraph->writeModelFile(dir.file("d.mdl").c_str(), 1), GR_FILE_OK);
    // Locations count from 1, so the node made with i == 3 is at 4 and the one with i == 7 at 8.
    // The first N keeps its name; the second gets 11, one more than the ten nodes.
    EXPECT_EQ(nameOf(static_cast<GRNode*>(digraph->pNodeDList()->pDListObInLocation(4)->pObject())), "N");
    EXPECT_EQ(nameOf(static_cast<GRNode*>(digraph->pNodeDList()->pDListObInLocation(8)->pObject())), "N 11");
}

TEST(GRModelFile, UnnamedViewsAreNumberedInVisitingOrder)
{
    TempDir dir;
    auto digraph = newDigraph();
    GRNode* first = addNamedNode(digraph.get(), "first", 0, 0);
    // A name of nothing but blanks counts as no name.
    GRNode* second = addNamedNode(digraph.get(), "  ", 0, 0);
    GRNode* third = addNamedNode(digraph.get(), nullptr, 0, 0);
    GREdge* edge = digraph->addEdge(first, third);
    ASSERT_EQ(digraph->writeModelFile(dir.file("u.mdl").c_str(), 1), GR_FILE_OK);
    // The number is the view's place in a walk over the nodes and then the edges, named ones
    // included: the second and third node get 2 and 3, and the edge comes fourth.
    EXPECT_EQ(nameOf(second), "Untitled2");
    EXPECT_EQ(nameOf(third), "Untitled3");
    EXPECT_EQ(nameOf(edge), "Untitled4");
}

// With renaming forced, only the directory of the given path is used. The file name becomes grs
// and the first free number, so the existing grs1.mdl stays untouched and grs2.mdl is written.
TEST(GRModelFile, ForcedRenamingWritesTheNextFreeNumberedFile)
{
    TempDir dir;
    writeWhole(dir.file("grs1.mdl"), "taken");
    auto digraph = newDigraph();
    digraph->pModelFile()->forceRenaming(1);
    ASSERT_EQ(digraph->writeModelFile(dir.file("x.mdl").c_str(), 1), GR_FILE_OK);
    EXPECT_EQ(readWhole(dir.file("grs1.mdl")), "taken");
    EXPECT_TRUE(std::filesystem::exists(dir.file("grs2.mdl")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.mdl")));
    // After writing, the digraph's name is the full path, unlike the bare file name it gets from
    // reading.
    EXPECT_EQ(std::string(digraph->pNameText()->pString()), dir.file("grs2.mdl"));
}

// A name that would break the line format: one would be read back as a key, the other would spread
// over two lines.
struct RefusedName {
    const char* title;
    std::string name;
};

void PrintTo(const RefusedName& c, std::ostream* out)
{
    *out << c.title;
}

class RefusedNames : public testing::TestWithParam<RefusedName> { };

// A name that cannot stand on a line is written as an unnamed view's, and the
// rest of the digraph is saved with it.
TEST_P(RefusedNames, AreWrittenAsUntitledAndTheSaveGoesOn)
{
    TempDir dir;
    const std::string name = dir.file("kept.mdl");
    auto digraph = newDigraph();
    GRNode* odd = addNamedNode(digraph.get(), GetParam().name.c_str(), 0, 0);
    GRNode* other = addNamedNode(digraph.get(), "B", 0, 0);
    digraph->addEdge(odd, other);
    testing::internal::CaptureStderr();
    ASSERT_EQ(digraph->writeModelFile(name.c_str(), 1), GR_FILE_OK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(name.c_str()), GR_FILE_OK);
    // The odd node is the first view visited and the unnamed edge the third, after B, hence
    // Untitled1 and Untitled3. The edge is written with the new name of its end, so it still
    // connects on reading.
    EXPECT_EQ(nodesAndEdges(copy.get()),
        "node Untitled1 0,0 40x40\nnode B 0,0 40x40\nedge Untitled3 Untitled1->B\n");
}

INSTANTIATE_TEST_SUITE_P(GRModelFile, RefusedNames,
    testing::Values(RefusedName{"KeyLine", "// Node"}, RefusedName{"LineBreak", "two\nlines"}));

// Names of any length are written and read back as they are, a long name's
// duplicate with its number after it.
TEST(GRModelFile, NamesOfAnyLengthRoundTrip)
{
    TempDir dir;
    auto digraph = newDigraph();
    // This name has 316 characters, the next one 100000 and the edge name below 254, so a fixed
    // limit in the writer or reader would show in the comparison.
    const std::string copied = "Copy Of Copy Of " + std::string(300, 'c');
    const std::string longName(100000, 'n');
    GRNode* a = addNamedNode(digraph.get(), copied.c_str(), 0, 0);
    GRNode* b = addNamedNode(digraph.get(), longName.c_str(), 0, 0);
    GRNode* c = addNamedNode(digraph.get(), longName.c_str(), 0, 0);
    digraph->addEdge(a, b)->pNameText()->pString(std::string(254, 'e').c_str());
    digraph->addEdge(c, a);
    testing::internal::CaptureStderr();
    ASSERT_EQ(digraph->writeModelFile(dir.file("long.mdl").c_str(), 1), GR_FILE_OK);
    // A long name is written without any message, in contrast to the names that are replaced by an
    // Untitled one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(dir.file("long.mdl").c_str()), GR_FILE_OK);
    EXPECT_EQ(nodesAndEdges(copy.get()), nodesAndEdges(digraph.get()));
    EXPECT_EQ(nameOf(c).substr(0, longName.size()), longName);
    // Three nodes make the added number 4, and the full name stands before it uncut.
    EXPECT_EQ(nameOf(c).substr(longName.size()), " 4");
}

// Unlike the name of a view, a setting is not replaced when it cannot be written: the whole write
// is refused.
TEST(GRModelFile, SettingsThatCannotBeALineAreRefused)
{
    TempDir dir;
    auto digraph = newDigraph();
    digraph->pPSControl()->pNodeFontText()->pString("// Font");
    EXPECT_EQ(digraph->writeModelFile(dir.file("f.mdl").c_str(), 1), GR_FILE_BAD_CONTENT);
    // Puts a usable font back, so that the second refusal can only come from the page width.
    digraph->pPSControl()->pNodeFontText()->pString("Courier");
    digraph->pPSControl()->pageWidth(1e300);
    EXPECT_EQ(digraph->writeModelFile(dir.file("f.mdl").c_str(), 1), GR_FILE_BAD_CONTENT);
    // Neither attempt may leave a file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.mdl")));
}

TEST(GRModelFile, ReportsMissingNamesAndFiles)
{
    TempDir dir;
    auto digraph = newDigraph();
    EXPECT_EQ(digraph->readModelFile(nullptr), GR_FILE_NO_NAME);
    EXPECT_EQ(digraph->writeModelFile(nullptr, 1), GR_FILE_NO_NAME);
    EXPECT_EQ(digraph->readModelFile(dir.file("missing.mdl").c_str()), GR_FILE_CANNOT_OPEN);
    // Writing into a directory that does not exist fails outright; the fallback to the bare file
    // name, tested below, is for reading.
    EXPECT_EQ(digraph->writeModelFile(dir.file("no/such/dir.mdl").c_str(), 1), GR_FILE_CANNOT_OPEN);
    // A directory exists under this path but is not a file that can be read, so it gets the same
    // answer as a missing one.
    EXPECT_EQ(digraph->readModelFile(dir.path().c_str()), GR_FILE_CANNOT_OPEN);
    // A model file object made without a digraph has nothing to read into and answers as if no
    // name were given.
    EXPECT_EQ(GRModelFile().readFile("x"), GR_FILE_NO_NAME);
    GRModelFile file(digraph.get());
    EXPECT_EQ(GRModelFileCastDown(&file), &file);
}

TEST(GRModelFile, AMissingDirectoryFallsBackToTheFileName)
{
    TempDir dir;
    // The current directory belongs to the whole process, so it is noted here and set back right
    // after the read, before any check.
    const std::string here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    writeWhole("local.mdl", "// Topology\n// Nodes\n// Node\n// name\nL\n");
    auto digraph = newDigraph();
    const int status = digraph->readModelFile("/no/such/directory/local.mdl");
    std::filesystem::current_path(here);
    EXPECT_EQ(status, GR_FILE_OK);
    EXPECT_EQ(digraph->numberOfNodes(), 1);
}

// ---- Fold digraphs ----

TEST(GRModelFile, AFoldDigraphIsWrittenBesideTheFileAndMergedOnReading)
{
    TempDir dir;
    // Takes the first fold name, so that the writer has to go on to fold2.mdl instead of
    // overwriting it.
    writeWhole(dir.file("fold1.mdl"), "taken");
    auto digraph = newDigraph();
    GRNode* root = addNamedNode(digraph.get(), "root", 0, 0);
    GRDigraph* fold = digraph->pFoldDigraph();
    GRNode* hidden = addNamedNode(fold, "hidden", 0, 100);
    // The folded edge waits in the fold digraph, connected at its folded end.
    GREdge* folded = fold->newEdge();
    folded->pNameText()->pString("folded");
    // The edge runs from a node of the main digraph to a node of the fold digraph. Its from end is
    // then set to root itself, which the fold file can express only by name.
    fold->insertEdge(folded, root, hidden);
    folded->pFromNode(root);
    ASSERT_EQ(digraph->writeModelFile(dir.file("main.mdl").c_str(), 1), GR_FILE_OK);
    EXPECT_NE(
        readWhole(dir.file("main.mdl")).find("// Fold digraph filename\nfold2.mdl\n"), std::string::npos);
    EXPECT_EQ(readWhole(dir.file("fold1.mdl")), "taken");
    ASSERT_TRUE(std::filesystem::exists(dir.file("fold2.mdl")));

    auto copy = newDigraph();
    ASSERT_EQ(copy->readModelFile(dir.file("main.mdl").c_str()), GR_FILE_OK);
    // The hidden node stays out of the main digraph and is found only in the fold digraph below.
    EXPECT_EQ(nodesAndEdges(copy.get()), "node root 0,0 40x40\n");
    GRDigraph* readFold = copy->pQueryFoldDigraph();
    ASSERT_NE(readFold, nullptr);
    EXPECT_EQ(nodesAndEdges(readFold), "node hidden 0,100 40x40\nedge folded root->hidden\n");
    auto* waiting = static_cast<GREdge*>(readFold->pEdgeDList()->pFirstDListOb()->pObject());
    // Compares the pointers: the name root in the fold file must lead to the node of the main
    // digraph, not to a second node of that name.
    EXPECT_EQ(waiting->pFromNode(), copy->pNodeDList()->pFirstDListOb()->pObject());
}

// Writing both under one name would let one overwrite the other. The clash has to be noticed
// before the file is opened for writing, as the old content must still be there.
TEST(GRModelFile, AFoldDigraphNamedLikeItsFileIsRefused)
{
    TempDir dir;
    const std::string name = dir.file("main.mdl");
    writeWhole(name, "old content");
    auto digraph = newDigraph();
    addNamedNode(digraph->pFoldDigraph(), "hidden", 0, 0);
    digraph->pFoldDigraph()->pNameText()->pString("main.mdl");
    EXPECT_EQ(digraph->writeModelFile(name.c_str(), 1), GR_FILE_BAD_CONTENT);
    EXPECT_EQ(readWhole(name), "old content");
}

TEST(GRModelFile, AFoldDigraphAndTheDigraphsCopiedFromOneKeepItsPostScriptSettings)
{
    TempDir dir;
    auto digraph = newDigraph();
    addNamedNode(digraph.get(), "root", 0, 0);
    GRPSControl* postScript = digraph->pPSControl();
    postScript->nodeGray(0.25);
    postScript->pNodeFontText()->pString("Times-Roman");
    postScript->pageWidth(11);
    postScript->numberOfPageRows(2);
    const std::string settings = postScriptSettings(digraph.get());

    // The settings above are made first because the fold digraph takes them over from its digraph
    // here.
    GRDigraph* fold = digraph->pFoldDigraph();
    EXPECT_EQ(postScriptSettings(fold), settings);
    // Two more ways to copy are held to the same settings: copyAttributes takes the target first
    // and the source second, and vCopy is called on the target.
    auto attributes = newDigraph();
    copyAttributes(attributes.get(), digraph.get());
    EXPECT_EQ(postScriptSettings(attributes.get()), settings);
    auto copy = newDigraph();
    copy->vCopy(digraph.get());
    EXPECT_EQ(postScriptSettings(copy.get()), settings);

    // The fold file prints as the digraph does.
    addNamedNode(fold, "hidden", 0, 100);
    // Nothing else is in the directory, so the fold file gets the first number, fold1.mdl.
    ASSERT_EQ(digraph->writeModelFile(dir.file("main.mdl").c_str(), 1), GR_FILE_OK);
    auto readFold = newDigraph();
    ASSERT_EQ(readFold->readModelFile(dir.file("fold1.mdl").c_str()), GR_FILE_OK);
    EXPECT_EQ(postScriptSettings(readFold.get()), settings);
}

// ---- Reads that fail ----

// A file with a node, an edge, a PostScript setting and the given fold file.
std::string withFold(const std::string& fold)
{
    // The fold key comes last, after the nodes and edge, in a second Topology section. The edge
    // starts at X, which this text never lists as a node: in the tests below the digraph already
    // holds it.
    return "// Circular Layout\n// PostScript\n// nodeGray\n0.9\n// Topology\n// Nodes\n// Node\n// name\nN\n"
           "// Edges\n// Edge\n// fromNodeName\nX\n// toNodeName\nN\n// Topology\n// Fold digraph filename\n"
        + fold + "\n";
}

// Gives each test a digraph with content and its description from before the read. The tests of
// fold files build on it too, although their reads succeed.
class FailedRead : public testing::Test {
protected:
    // A digraph with settings and names a failed read must not change.
    void SetUp() override
    {
        digraph = newDigraph();
        addNamedNode(digraph.get(), "X", 1, 1);
        // The second X shares its name on purpose: a read that goes through renames it, so a
        // failed one has to leave or restore the name.
        addNamedNode(digraph.get(), "X", 2, 2);
        digraph->pPSControl()->nodeGray(0.3);
        before = describe(digraph.get()) + postScriptSettings(digraph.get());
    }
    // Must put the text together exactly as SetUp does for before, or the two could not be
    // compared.
    std::string now() { return describe(digraph.get()) + postScriptSettings(digraph.get()); }

    TempDir dir;
    std::unique_ptr<GRDigraph> digraph;
    std::string before;
};

// The fold file is part of the drawing but never the whole of it: whatever
// becomes of it, the rest of the file is read.
struct FoldCase {
    const char* title;
    // Files beside the one read: name and content, or a link to a device.
    std::vector<std::pair<std::string, std::string>> files;
    // How many nodes the fold digraph has to hold afterwards; 0 also stands for having no fold
    // digraph.
    long foldNodes;
    // A piece of the expected message, where an empty text means that nothing at all may be
    // logged.
    const char* logged;
};

void PrintTo(const FoldCase& c, std::ostream* out)
{
    *out << c.title;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// beside the one from FailedRead.
class FoldFiles : public FailedRead, public testing::WithParamInterface<FoldCase> { };

TEST_P(FoldFiles, NeverFailTheMainRead)
{
    for (const auto& [file, content] : GetParam().files) {
        // Content that starts with /dev/ is not written but taken as the target of a symbolic
        // link.
        if (content.starts_with("/dev/"))
            std::filesystem::create_symlink(content, dir.file(file));
        else
            writeWhole(dir.file(file), content);
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(digraph->readModelFile(dir.file("a.mdl").c_str()), GR_FILE_OK);
    const std::string log = testing::internal::GetCapturedStderr();
    // The main file is read in full whatever the fold does: N and its edge are there, and the
    // second X is now "X 4" because the digraph has three nodes.
    EXPECT_EQ(nodesAndEdges(digraph.get()),
        "node X 1,1 40x40\nnode X 4 2,2 40x40\nnode N 0,0 40x40\nedge <none> X->N\n");
    EXPECT_DOUBLE_EQ(digraph->pPSControl()->nodeGray(), 0.9);
    // pQueryFoldDigraph may give null, which the next check counts as no nodes.
    GRDigraph* fold = digraph->pQueryFoldDigraph();
    EXPECT_EQ(fold ? fold->numberOfNodes() : 0, GetParam().foldNodes);
    if (*GetParam().logged)
        EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
    else
        EXPECT_EQ(log, "");
}

// A file that names itself as its fold is passed over in silence, while a missing one, a cycle
// through a second file and a device are reported. The titles become test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GRModelFile, FoldFiles,
    testing::Values(
        FoldCase{"Present",
            {{"a.mdl", withFold("b.mdl")}, {"b.mdl", "// Topology\n// Nodes\n// Node\n// name\nfolded\n"}}, 1,
            ""},
        FoldCase{"NamingItself", {{"a.mdl", withFold("a.mdl")}}, 0, ""},
        FoldCase{"Missing", {{"a.mdl", withFold("gone.mdl")}}, 0, "fold file"},
        FoldCase{"ACycleThroughAnother", {{"a.mdl", withFold("b.mdl")}, {"b.mdl", withFold("a.mdl")}}, 0,
            "fold file"},
        FoldCase{"ADevice", {{"a.mdl", withFold("zero.mdl")}, {"zero.mdl", "/dev/zero"}}, 0, "fold file"}),
    [](const testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.title); });

TEST_F(FailedRead, ADeviceIsNeverRead)
{
    // The device delivers zeros without end, so a reader that started on it would not come back.
    // It has to be turned down for not being a regular file.
    EXPECT_EQ(digraph->readModelFile("/dev/zero"), GR_FILE_CANNOT_OPEN);
    EXPECT_EQ(now(), before);
}

TEST_F(FailedRead, GivesBackWhatTheStyleSectionsRead)
{
    // The bad number stands at the very end, after style keys, a print setting, nodes and a
    // missing fold file, so that as much as possible has been read when the refusal comes.
    writeWhole(dir.file("a.mdl"),
        "// Hierarchical Layout\n// randomize\nTRUE\n// staggerBy\n30\n" + withFold("gone.mdl")
            + "// Topology\n// Nodes\n// Node\n// name\nM\n// x\nnan\n");
    // The pointer is kept across the read, so the settings must be given back in this very tailor.
    GRTailor* tailor = digraph->pHDigraph()->pTailor();
    ASSERT_EQ(tailor->randomize(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(digraph->readModelFile(dir.file("a.mdl").c_str()), GR_FILE_BAD_CONTENT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(tailor->randomize(), 0);
    // The file says 30; 12 is what the tailor held before.
    EXPECT_EQ(tailor->staggerDisconnectedNodesBy(), 12);
    EXPECT_EQ(now(), before);
}

// ---- Style sections ----

// A section for style 0 that keeps one tailor setting and one node key.
class TestSection : public GRModelFileSection {
public:
    explicit TestSection(GRModelFile* file)
        : file_(file)
    {
    }
    // The key is the text the file object holds at the moment; just its value is passed in. Both
    // keys here are the ones writeTailoring writes.
    int readCurrentLine(const char* value) override
    {
        if (file_->doubleSlashText() == "// randomize") {
            file_->pDigraph()->pTailor()->randomize(file_->readTrueOrFalse(value));
            return 1;
        }
        if (file_->doubleSlashText() == "// needsRecalculation") {
            needs_ = file_->readTrueOrFalse(value);
            return 1;
        }
        return 0;
    }
    int readNode(const char* value) override
    {
        if (file_->doubleSlashText() != "// testStyle")
            return 0;
        // Kept in static members, because the test never gets hold of the section that the factory
        // makes.
        styleOfNodeKey = file_->pDigraph()->layoutStyle();
        nodeValue = value;
        return 1;
    }
    int readEdge(const char*) override { return 0; }
    void writeHeader() override { file_->writeLine("// Hierarchical Layout"); }
    // Every key line is followed at once by its value line, the order in which readCurrentLine is
    // given them.
    void writeTailoring() override
    {
        file_->writeLine("// randomize");
        file_->writeTrueOrFalse(file_->pDigraph()->pTailor()->randomize());
        file_->writeLine("// needsRecalculation");
        file_->writeTrueOrFalse(0);
    }
    void writeExpert() override { }
    void writeDerivedSpecific() override { }
    void writeNode(GRNode*) override
    {
        file_->writeLine("// testStyle");
        // Writes the style the digraph has at this moment, which shows whether the writer switched
        // to the section's style before calling it.
        file_->writeLine(file_->pDigraph()->layoutStyle());
    }
    void writeEdge(GREdge*) override { }
    int needsRecalculation() const override { return needs_; }
    int needsRecalculation(int needs) override { return needs_ = needs; }

    static inline int styleOfNodeKey = -1;
    static inline std::string nodeValue;

private:
    GRModelFile* file_;
    // Stays 1, so that a layout is due, unless the file says otherwise.
    int needs_ = 1;
};

class StyleSection : public testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the factory for style 0 in the whole program and keeps the one it had.
        previous = GRSetModelFileSectionFactory(0,
            [](GRModelFile* file, GRStyleDigraph*) -> GRModelFileSection* { return new TestSection(file); });
        // Static members outlast a test, so values of an earlier one are cleared; -1 means that no
        // node key was read.
        TestSection::styleOfNodeKey = -1;
        TestSection::nodeValue.clear();
    }
    // Runs after a failed ASSERT as well. Without it, later tests in the same program would go on
    // using TestSection for style 0.
    void TearDown() override { GRSetModelFileSectionFactory(0, previous); }

    GRModelFileSectionFactory previous = nullptr;
    TempDir dir;
};

TEST_F(StyleSection, WritesAndReadsItsKeysInItsOwnStyle)
{
    auto source = newDigraph();
    addNamedNode(source.get(), "A", 0, 0);
    // Any style but 0 will do here: the file must still show 0 at the nodes, and the digraph must
    // be back in this style once written.
    source->layoutStyle(GR_STYLE_SYMMETRIC);
    source->pHDigraph()->pTailor()->randomize(1);
    const std::string name = dir.file("styles.mdl");
    ASSERT_EQ(source->writeModelFile(name.c_str(), 1), GR_FILE_OK);
    EXPECT_EQ(source->layoutStyle(), GR_STYLE_SYMMETRIC);
    const std::string text = readWhole(name);
    // The order check also covers presence, since a missing first text gives npos, which is less
    // than nothing.
    EXPECT_LT(text.find("// Hierarchical Layout\n// randomize\nTRUE\n"), text.find("// PostScript"));
    EXPECT_NE(text.find("// visible\nTRUE\n// testStyle\n0\n"), std::string::npos);

    auto copy = newDigraph();
    // Circular is neither the section's style nor the one in the file, so the 0 seen by the
    // section and the final symmetric style must both come from the read.
    copy->layoutStyle(GR_STYLE_CIRCULAR);
    ASSERT_EQ(copy->readModelFile(name.c_str()), GR_FILE_OK);
    EXPECT_EQ(copy->pHDigraph()->pTailor()->randomize(), 1);
    EXPECT_EQ(TestSection::styleOfNodeKey, 0);
    EXPECT_EQ(TestSection::nodeValue, "0");
    EXPECT_EQ(copy->layoutStyle(), GR_STYLE_SYMMETRIC);
    // The section said no recalculation is needed, and so did the circular
    // style's own section, written from a view that was never stale.
    EXPECT_EQ(copy->pHDigraph()->needsRecalculation(), 0);
    EXPECT_EQ(copy->pCGraph()->needsRecalculation(), 0);
}

TEST_F(StyleSection, AFailedReadGivesBackTheStyleSettings)
{
    // The TRUE is read before the inf that refuses the file, so the tailor setting has to be taken
    // back, here with TestSection as the one that changed it.
    writeWhole(dir.file("a.mdl"),
        "// Hierarchical Layout\n// randomize\nTRUE\n// Topology\n// Nodes\n// Node\n// name\nA\n// "
        "x\ninf\n");
    auto digraph = newDigraph();
    ASSERT_EQ(digraph->pHDigraph()->pTailor()->randomize(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(digraph->readModelFile(dir.file("a.mdl").c_str()), GR_FILE_BAD_CONTENT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(digraph->pHDigraph()->pTailor()->randomize(), 0);
}

} // namespace
