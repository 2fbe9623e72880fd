// The orthogonal parameters, their plain functions and the model-file keys.
#include "GRSectionLines.h"
#include "GRTestFiles.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROModelFile.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The C function is defined in plain_orthogonal_c.c. The linkage stops C++ from mangling the name,
// and as the prototype is written out in both places the two have to be kept alike.
extern "C" int orthogonalDefaultsFromC(void);

namespace {

// Scans for the first line equal to the whole key, slashes included, and takes the line after it:
// "// rowSpacing" followed by "32" gives "32". Testing i + 1 against the size keeps an empty list
// and a key on the last line from reading past the end; both answer "(none)".
std::string valueAfter(const std::vector<std::string>& lines, const std::string& key)
{
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == key)
            return lines[i + 1];
    }
    return "(none)";
}

bool contains(const std::vector<std::string>& lines, const std::string& key)
{
    return valueAfter(lines, key) != "(none)";
}

struct OrthogonalDigraph {
    // The digraph member is declared last but is already built when this body runs, so the style
    // can be set here for the accessors to find the orthogonal view.
    OrthogonalDigraph()
    {
        digraph.lastLayoutStyle(3);
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
    }
    GRODigraph* view() { return pIODigraph(&digraph); }
    GROTailor* tailor() { return pOTailor(view()); }
    GROExpert* expert() { return pOExpert(view()); }
    GRDigraph digraph{nullptr, 3};
};

TEST(GROTailorTest, DefaultsAndDerivedOverlaps)
{
    OrthogonalDigraph o;
    GROTailor* t = o.tailor();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->upwardDrawing(), 0);
    EXPECT_EQ(t->updateOriginalSpacings(), 1);
    EXPECT_EQ(getRowSpacing(t), 20);
    EXPECT_EQ(getColumnSpacing(t), 20);
    EXPECT_EQ(t->originalRowSpacing(), 20);
    EXPECT_EQ(getMinOverlapPercent(t), 25);
    EXPECT_EQ(getKeepNodeSizes(t), 0);
    EXPECT_EQ(getNumberOfCompressions(t), 1);
    EXPECT_EQ(t->computeSlideMode(), 1);
    // Neither overlap is set directly: 25 percent of a spacing of 20 is 5.
    EXPECT_EQ(t->minRowOverlap(), 5);
    EXPECT_EQ(t->minColumnOverlap(), 5);
    GROExpert* e = o.expert();
    EXPECT_EQ(e->discardGrid(), 1);
    EXPECT_EQ(e->nodeOrderType(), GR_NODE_ORDER_WITH_ST);
    EXPECT_EQ(e->applyRotation(), 1);
    EXPECT_EQ(e->testInvariants(), 0);
    EXPECT_EQ(e->preferredLeaveSideForced(), 0);
    EXPECT_EQ(e->addNewSlotsOnTop(), 0);

    // Changing a spacing raises this mark, so it is cleared first to show that merely building a
    // tailor does not.
    o.digraph.needsRecalculation(0);
    GROTailor another(&o.digraph);
    EXPECT_EQ(o.digraph.needsRecalculation(), 0);
}

TEST(GROTailorTest, ValidatingSettersKeepTheHeldValue)
{
    OrthogonalDigraph o;
    GROTailor* t = o.tailor();
    // The int settings are widened to long and the lambdas capture nothing, so they convert to
    // plain function pointers and one table serves every setter.
    struct Case {
        const char* what;
        long given;
        long answer;
        long (*set)(GROTailor*, long);
    };
    // All rows work on one tailor, so their order counts. Overlaps of 100 and -1 are refused and
    // answer the held 25; 0 is accepted and comes after them, as it is the value held from then
    // on. Compressions go the same way: -1 answers 1, then 0 is taken.
    const Case cases[] = {
        {"row 0", 0, 20, [](GROTailor* x, long v) { return x->rowSpacing(v); }},
        {"row -5", -5, 20, [](GROTailor* x, long v) { return x->rowSpacing(v); }},
        {"column 0", 0, 20, [](GROTailor* x, long v) { return x->columnSpacing(v); }},
        {"overlap 100", 100, 25, [](GROTailor* x, long v) { return long(x->minOverlapPercent(int(v))); }},
        {"overlap -1", -1, 25, [](GROTailor* x, long v) { return long(x->minOverlapPercent(int(v))); }},
        {"overlap 0", 0, 0, [](GROTailor* x, long v) { return long(x->minOverlapPercent(int(v))); }},
        {"compressions -1", -1, 1,
            [](GROTailor* x, long v) { return long(x->numberOfCompressions(int(v))); }},
        {"compressions 0", 0, 0, [](GROTailor* x, long v) { return long(x->numberOfCompressions(int(v))); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set(t, c.given), c.answer) << c.what;
}

TEST(GROTailorTest, StoredSpacingsFollowOnlyWhileUpdatingIsOn)
{
    OrthogonalDigraph o;
    GROTailor* t = o.tailor();
    o.digraph.needsRecalculation(0);
    EXPECT_EQ(setRowSpacing(t, 30), 30);
    EXPECT_EQ(t->originalRowSpacing(), 30);
    EXPECT_EQ(o.digraph.needsRecalculation(), 1);
    // From here the originals stay put. Before the swap rows are 30 and columns 12, with originals
    // 30 and 20; the swap exchanges only the current pair, giving 12 and 30.
    t->updateOriginalSpacings(0);
    t->columnSpacing(12);
    EXPECT_EQ(t->originalColumnSpacing(), 20);
    t->swapRowAndColumnSpacings();
    EXPECT_EQ(t->rowSpacing(), 12);
    EXPECT_EQ(t->columnSpacing(), 30);
    EXPECT_EQ(t->originalRowSpacing(), 30);
    EXPECT_EQ(t->originalColumnSpacing(), 20);
}

TEST(GROTailorTest, PlainFunctionsOfNoObjectAnswerDefaults)
{
    EXPECT_EQ(orthogonalDefaultsFromC(), 1);
    // A setter without an object answers the default, not the value handed in: 5 is ignored and 20
    // comes back.
    EXPECT_EQ(setRowSpacing(nullptr, 5), 20);
    EXPECT_EQ(getColumnSpacing(nullptr), 20);
    EXPECT_EQ(getMinOverlapPercent(nullptr), 25);
    EXPECT_EQ(getNumberOfCompressions(nullptr), 1);
    EXPECT_EQ(setKeepNodeSizes(nullptr, 1), 0);
    EXPECT_EQ(getPreserveAspectRatio(nullptr), 1);
    EXPECT_EQ(setPreserveAspectRatio(nullptr, 0), 1);
    EXPECT_EQ(getDisableSlideMode(nullptr), 0);
    EXPECT_EQ(pOTailor(nullptr), nullptr);
    EXPECT_EQ(pOExpert(nullptr), nullptr);
    EXPECT_EQ(pIODigraph(nullptr), nullptr);
    EXPECT_EQ(pIONode(nullptr), nullptr);

    OrthogonalDigraph o;
    EXPECT_EQ(setKeepNodeSizes(o.tailor(), 7), 7);
    GRONode* node = pIONode(o.digraph.addNode());
    EXPECT_EQ(setDisableSlideMode(node, 1), 1);
    EXPECT_EQ(getDisableSlideMode(node), 1);
}

TEST(GRODigraphTest, ACopyTakesTheExpertButNoGrid)
{
    OrthogonalDigraph o;
    // This is not the default, which is GR_NODE_ORDER_WITH_ST, so finding it in the copy shows
    // that the expert's setting was carried over.
    o.expert()->nodeOrderType(GR_NODE_ORDER_AS_GIVEN);
    o.view()->reoriented(1);
    GRODigraph copy(*o.view());
    EXPECT_EQ(copy.pOExpert()->nodeOrderType(), GR_NODE_ORDER_AS_GIVEN);
    EXPECT_EQ(copy.reoriented(), 1);
    EXPECT_EQ(copy.pGrid(), nullptr);
}

TEST(GROModelFileTest, ParametersAndNodeFlagsRoundTripThroughAModelFile)
{
    TempFile file;
    {
        OrthogonalDigraph o;
        GROTailor* t = o.tailor();
        // Every parameter set here differs from its default, so the values read back later cannot
        // simply be those of a fresh digraph.
        t->rowSpacing(32);
        t->columnSpacing(18);
        t->minOverlapPercent(40);
        t->numberOfCompressions(3);
        t->keepNodeSizes(1);
        GROExpert* e = o.expert();
        e->discardGrid(0);
        e->applyRotation(0);
        e->testInvariants(1);
        e->preferredLeaveSideForced(1);
        e->addNewSlotsOnTop(1);
        e->nodeOrderType(GR_NODE_ORDER_WITH_BFS);
        GRNode* plain = o.digraph.addNode();
        GRNode* flagged = o.digraph.addNode();
        plain->pNameText()->append("plain");
        flagged->pNameText()->append("flagged");
        pIONode(flagged)->preserveAspectRatio(0);
        pIONode(flagged)->disableSlideMode(1);
        ASSERT_EQ(o.digraph.writeModelFile(file.path(), 1), 0);
    }
    const std::vector<std::string> lines = file.lines();
    EXPECT_TRUE(contains(lines, "// Orthogonal Layout"));
    EXPECT_EQ(valueAfter(lines, "// rowSpacing"), "32");
    EXPECT_EQ(valueAfter(lines, "// keepNodeSizes"), "TRUE");
    EXPECT_EQ(valueAfter(lines, "// nodeOrderType"), "GR_NODE_ORDER_WITH_BFS");
    // upwardDrawing was left at its default of 0 and gets no key in the file.
    EXPECT_FALSE(contains(lines, "// upwardDrawing"));
    // Only the node with changed flags writes them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "// preserveAspectRatio"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "// disableSlideMode"), 1);

    OrthogonalDigraph back;
    ASSERT_EQ(back.digraph.readModelFile(file.path()), 0);
    GROTailor* t = back.tailor();
    EXPECT_EQ(t->rowSpacing(), 32);
    EXPECT_EQ(t->columnSpacing(), 18);
    // Reading a spacing also brings the stored original along, since updating is on by default.
    EXPECT_EQ(t->originalColumnSpacing(), 18);
    EXPECT_EQ(t->minOverlapPercent(), 40);
    EXPECT_EQ(t->numberOfCompressions(), 3);
    EXPECT_EQ(t->keepNodeSizes(), 1);
    GROExpert* e = back.expert();
    EXPECT_EQ(e->discardGrid(), 0);
    EXPECT_EQ(e->applyRotation(), 0);
    EXPECT_EQ(e->testInvariants(), 1);
    EXPECT_EQ(e->preferredLeaveSideForced(), 1);
    EXPECT_EQ(e->addNewSlotsOnTop(), 1);
    EXPECT_EQ(e->nodeOrderType(), GR_NODE_ORDER_WITH_BFS);
    int flags = 0;
    // Nodes are told apart by name, so the test does not depend on the order in which they are
    // read. The count checked afterwards keeps an empty list from passing unnoticed.
    for (GRDListOb* cell = back.digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        const std::string name = node->pNameText()->pString();
        GRONode* view = pIONode(node);
        EXPECT_EQ(view->preserveAspectRatio(), name == "plain" ? 1 : 0) << name;
        EXPECT_EQ(view->disableSlideMode(), name == "plain" ? 0 : 1) << name;
        ++flags;
    }
    EXPECT_EQ(flags, 2);
}

// Hands key and value pairs to a section of the digraph; answers how many it knew.
int readPairs(GRDigraph& digraph, const std::vector<std::string>& lines)
{
    // The inner call goes to the overload that takes a section, so this does not call itself.
    GROModelFile section(&digraph);
    return readPairs(section, lines);
}

TEST(GROModelFileTest, ReadValuesOutOfRangeOrUnknownAreTakenWithoutEffect)
{
    OrthogonalDigraph o;
    // Twelve strings make six pairs, and all six count as known even where the value is refused.
    // The numbers and the unknown order name leave the defaults in place, while "yes" does change
    // its setting: discardGrid starts at 1 and ends at 0.
    EXPECT_EQ(readPairs(o.digraph,
                  {"// upwardDrawing", "TRUE", "// rowSpacing", "0", "// minOverlapPercent", "100",
                      "// numberOfCompressions", "-2", "// nodeOrderType", "GR_NODE_ORDER_SIDEWAYS",
                      "// discardGrid", "yes"}),
        6);
    GROTailor* t = o.tailor();
    EXPECT_EQ(t->upwardDrawing(), 1);
    EXPECT_EQ(t->rowSpacing(), 20);
    EXPECT_EQ(t->minOverlapPercent(), 25);
    EXPECT_EQ(t->numberOfCompressions(), 1);
    EXPECT_EQ(o.expert()->nodeOrderType(), GR_NODE_ORDER_WITH_ST);
    EXPECT_EQ(o.expert()->discardGrid(), 0);
    EXPECT_EQ(readPairs(o.digraph, {"// noSuchKey", "1"}), 0);
}

} // namespace
