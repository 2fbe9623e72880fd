// The plain functions of the digraph, of nesting, collapsing and folding:
// what they answer for a null object, and that they reach their members.
#include "GRNullCases.h"
#include "GraphTestSupport.h"
#include "NestingFixtures.h"
#include "gr/GRPathDigraph.h"
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GRDigraphEditing.h"
#include "gr/plain/GRNavigationMgr.h"
#include "gr/plain/GRNode.h"
#include "gr/plain/GRView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs one call per NullCase and compares its answer with the expected one. The three suites below
// share this body, so a new plain function needs only a new row in a table.
class NestingPlainNull : public testing::TestWithParam<NullCase> { };

TEST_P(NestingPlainNull, AnswersItsDefault)
{
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// Lends its address to setpNavigationMgrUserField. That case expects an unset answer although a
// real pointer goes in, so a null manager must not hand the argument back.
int field = 0;
// Real storage for the x and y arguments, so that the nulls in those cases are the objects and not
// the coordinates.
long coordinate = 5;

// Answers are brought to a long so that one table can hold all the functions: numbers are cast,
// pointers go through isSet, and void functions use the comma operator to yield 0L. A void case
// therefore only proves that the call returns.
std::vector<NullCase> digraphCases()
{
    return {
        {"layout", [] { return long(layout(nullptr)); }, 8},
        {"readModelFile", [] { return long(readModelFile(nullptr, "a.mdl")); }, 6},
        {"writeModelFile", [] { return long(writeModelFile(nullptr, "a.mdl", 1)); }, 6},
        {"writePostScriptFile", [] { return long(writePostScriptFile(nullptr, "a.ps")); }, 4},
        {"getNeedsRecalculation", [] { return long(getNeedsRecalculation(nullptr)); }, 1},
        {"getLayoutStyle", [] { return long(getLayoutStyle(nullptr)); }, 0},
        {"pPSControl", [] { return isSet(pPSControl(nullptr)); }, 0},
        {"buildDrawDigraphDList", [] { return buildDrawDigraphDList(nullptr, nullptr), 0L; }, 0},
        {"getpNavigationMgr", [] { return isSet(getpNavigationMgr(nullptr)); }, 0},
        {"isCollapsed", [] { return long(isCollapsed(nullptr)); }, 0},
        {"pCollapsedIntoNode", [] { return isSet(pCollapsedIntoNode(nullptr)); }, 0},
        {"positionWithinMostCollapsedGraph",
            [] { return isSet(positionWithinMostCollapsedGraph(nullptr, &coordinate, &coordinate)); }, 0},
        {"positionWithinInputCollapsedGraph",
            [] {
                return isSet(positionWithinInputCollapsedGraph(nullptr, nullptr, &coordinate, &coordinate));
            },
            0},
        {"pDrawDigraphDList", [] { return isSet(pDrawDigraphDList(nullptr)); }, 0},
        {"pQueryFoldDigraph", [] { return isSet(pQueryFoldDigraph(nullptr)); }, 0},
        {"pToNavigator", [] { return isSet(pToNavigator(nullptr)); }, 0},
    };
}

// Where a setter answers a number, it is called with a value other than the one expected, so an
// echoed argument would fail: setTopDown passes 1 and expects 0, setGenerateAllGraphDrawingLists
// passes 0 and expects 1.
std::vector<NullCase> nestingCases()
{
    // The null answers differ by group. Folding answers 0 when it works, so its functions answer 2
    // for null; collapseNode and expandNode answer 7 when they work and 0 for null.
    return {
        {"deleteNavigationMgr", [] { return deleteNavigationMgr(nullptr), 0L; }, 0},
        {"recalculateAll", [] { return long(recalculateAll(nullptr)); }, 8},
        {"recalculateGraphs", [] { return long(recalculateGraphs(nullptr, nullptr)); }, 8},
        {"collapseAll", [] { return isSet(collapseAll(nullptr)); }, 0},
        {"expandAll", [] { return isSet(expandAll(nullptr)); }, 0},
        {"pDigraphDList", [] { return isSet(pDigraphDList(nullptr)); }, 0},
        {"peekModelFile", [] { return long(peekModelFile(nullptr, "a.mdl")); }, 0},
        {"addDigraph", [] { return isSet(addDigraph(nullptr)); }, 0},
        {"insertDigraph", [] { return isSet(insertDigraph(nullptr, nullptr)); }, 0},
        {"removeDigraph", [] { return isSet(removeDigraph(nullptr, nullptr)); }, 0},
        {"discardDigraph", [] { return discardDigraph(nullptr, nullptr), 0L; }, 0},
        {"addNavigationRelationship",
            [] { return isSet(addNavigationRelationship(nullptr, nullptr, nullptr)); }, 0},
        {"discardNavigationRelationship",
            [] { return isSet(discardNavigationRelationship(nullptr, nullptr, nullptr)); }, 0},
        {"setTopDown", [] { return long(setTopDown(nullptr, 1)); }, 0},
        {"getTopDown", [] { return long(getTopDown(nullptr)); }, 0},
        {"setLayoutNavigateToDigraphsOnCollapse",
            [] { return setLayoutNavigateToDigraphsOnCollapse(nullptr, 1), 0L; }, 0},
        {"getLayoutNavigateToDigraphsOnCollapse",
            [] { return long(getLayoutNavigateToDigraphsOnCollapse(nullptr)); }, 0},
        {"setRestoreNodeSizesOnExpand", [] { return setRestoreNodeSizesOnExpand(nullptr, 0), 0L; }, 0},
        {"getRestoreNodeSizesOnExpand", [] { return long(getRestoreNodeSizesOnExpand(nullptr)); }, 1},
        {"setGenerateAllGraphDrawingLists", [] { return long(setGenerateAllGraphDrawingLists(nullptr, 0)); },
            1},
        {"getGenerateAllGraphDrawingLists", [] { return long(getGenerateAllGraphDrawingLists(nullptr)); }, 1},
        {"setpNavigationMgrUserField", [] { return isSet(setpNavigationMgrUserField(nullptr, &field)); }, 0},
        {"getpNavigationMgrUserField", [] { return isSet(getpNavigationMgrUserField(nullptr)); }, 0},
        {"emptyNavigationMgr", [] { return emptyNavigationMgr(nullptr), 0L; }, 0},
        {"addEdgeToNavigationMgr", [] { return isSet(addEdgeToNavigationMgr(nullptr, nullptr, nullptr)); },
            0},
        {"readNavigationFile", [] { return long(readNavigationFile(nullptr, "a.nav")); }, 6},
        {"writeNavigationFile", [] { return long(writeNavigationFile(nullptr, "a.nav", "a", ".mdl")); }, 6},
        {"hasNavigateToDigraphs", [] { return long(hasNavigateToDigraphs(nullptr)); }, 0},
        {"buildNavigateToDigraphDList", [] { return isSet(buildNavigateToDigraphDList(nullptr, nullptr)); },
            0},
        {"hasNavigateFromViews", [] { return long(hasNavigateFromViews(nullptr)); }, 0},
        {"buildNavigateFromViewDList", [] { return isSet(buildNavigateFromViewDList(nullptr, nullptr)); }, 0},
        {"collapseNode", [] { return long(collapseNode(nullptr)); }, 0},
        {"expandNode", [] { return long(expandNode(nullptr)); }, 0},
        {"hasCollapsedDigraphs", [] { return long(hasCollapsedDigraphs(nullptr)); }, 0},
        {"buildCollapsedDigraphDList", [] { return isSet(buildCollapsedDigraphDList(nullptr, nullptr)); }, 0},
        {"foldChildren", [] { return long(foldChildren(nullptr, nullptr, nullptr, 1)); }, 2},
        {"foldParents", [] { return long(foldParents(nullptr, nullptr, nullptr, 1)); }, 2},
        {"unfoldChildren", [] { return long(unfoldChildren(nullptr, -1, nullptr, nullptr, 1)); }, 2},
        {"unfoldParents", [] { return long(unfoldParents(nullptr, -1, nullptr, nullptr, 1)); }, 2},
        {"buildFoldedEdgeDList", [] { return long(buildFoldedEdgeDList(nullptr, nullptr)); }, 2},
        {"unfoldEdge", [] { return long(unfoldEdge(nullptr, nullptr)); }, 2},
    };
}

// Unlike the other two tables, this one passes a real pointer, and each cast must answer the same
// address. The expected value is 1, so a cast that answered null would fail.
std::vector<NullCase> castCases()
{
    // Static, because the cases run after this function has returned and still hold the address.
    // It is an int and not an object of the classes named, so a cast may not look inside it.
    static int object;
    void* pointer = &object;
    auto is = [pointer](const void* answer) { return answer == pointer ? 1L : 0L; };
    return {
        {"GRNavigationMgrCastDown", [=] { return is(GRNavigationMgrCastDown(pointer)); }, 1},
        {"GRNavigatorCastDown", [=] { return is(GRNavigatorCastDown(pointer)); }, 1},
        {"GRFromNavigatorCastDown", [=] { return is(GRFromNavigatorCastDown(pointer)); }, 1},
        {"GRToNavigatorCastDown", [=] { return is(GRToNavigatorCastDown(pointer)); }, 1},
        {"GRRecalcDFSCastDown", [=] { return is(GRRecalcDFSCastDown(pointer)); }, 1},
        {"GRListRecalcDFSCastDown", [=] { return is(GRListRecalcDFSCastDown(pointer)); }, 1},
        {"GRCollapseDFSCastDown", [=] { return is(GRCollapseDFSCastDown(pointer)); }, 1},
        {"GRDepCollapseDFSCastDown", [=] { return is(GRDepCollapseDFSCastDown(pointer)); }, 1},
        {"GRExpandDFSCastDown", [=] { return is(GRExpandDFSCastDown(pointer)); }, 1},
        {"GRFHCCollapseDFSCastDown", [=] { return is(GRFHCCollapseDFSCastDown(pointer)); }, 1},
        {"GRFileCollapseDFSCastDown", [=] { return is(GRFileCollapseDFSCastDown(pointer)); }, 1},
    };
}

// The generator makes each row's name part of the test name. GoogleTest accepts only letters,
// digits and underscores there and no duplicates within a suite, so a second row for the same
// function needs a different name.
INSTANTIATE_TEST_SUITE_P(Digraphs, NestingPlainNull, testing::ValuesIn(digraphCases()),
    [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Nesting, NestingPlainNull, testing::ValuesIn(nestingCases()),
    [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Casts, NestingPlainNull, testing::ValuesIn(castCases()),
    [](const auto& info) { return info.param.name; });

// moveDigraph takes a distance, not a target: moved by 10, the node at 100 ends at 110 and the
// bend at 50 ends at 60.
TEST(NestingPlain, MovingADigraphMovesItsNodesAndPaths)
{
    GRDigraph* digraph = newDigraph();
    GRBDigraph* basic = GRBDigraphCastDown(digraph);
    GRNode* from = addNode(basic);
    GRNode* to = addNode(basic);
    moveNodeTo(to, 100, 0);
    GREdge* edge = addEdge(basic, from, to);
    // The path is a digraph of its own, attached to the edge. Checking its bend shows that the
    // move reaches beyond the nodes added to the digraph directly.
    GRPathDigraph* path = digraph->addPathDigraph(edge);
    GRNode* bend = path->addNode();
    bend->pRect()->x(50);

    EXPECT_EQ(moveDigraph(digraph, 10, 0), digraph);
    EXPECT_EQ(getNodeX(from), 10);
    EXPECT_EQ(getNodeX(to), 110);
    EXPECT_EQ(bend->pRect()->x(), 60);
    EXPECT_EQ(discardEdge(basic, edge), basic);
    deleteDigraph(digraph);
}

// Drives one manager through linking, collapsing and expanding. The steps build on each other: the
// relationship has to exist before the navigator checks and before collapseNode, and the checks on
// the collapsed state belong between collapseNode and expandNode.
TEST(NestingPlain, TheFunctionsReachTheNesting)
{
    GRNavigationMgr* manager = newNavigationMgr();
    GRDigraph* outer = addDigraph(manager);
    GRDigraph* inner = addDigraph(manager);
    GRNode* node = addNode(GRBDigraphCastDown(outer));
    addNode(GRBDigraphCastDown(inner))->resize(120, 20);
    EXPECT_EQ(getpNavigationMgr(outer), manager);
    EXPECT_EQ(addNavigationRelationship(manager, node, inner), manager);
    EXPECT_EQ(hasNavigateToDigraphs(pFromNavigator(node)), 1);
    EXPECT_EQ(hasNavigateFromViews(pToNavigator(inner)), 1);
    GRDList list;
    EXPECT_EQ(buildNavigateToDigraphDList(pFromNavigator(node), &list), &list);
    EXPECT_EQ(objectsOf(&list), listOf(inner));

    EXPECT_EQ(collapseNode(node), 7);
    EXPECT_EQ(isCollapsed(inner), 1);
    EXPECT_EQ(pCollapsedIntoNode(inner), node);
    long x = getNodeX(inner->getFirstNode());
    long y = getNodeY(inner->getFirstNode());
    // The coordinates go in by address. The digraph answered is outer, which nothing has
    // collapsed, and x must be 0 after the call.
    EXPECT_EQ(positionWithinMostCollapsedGraph(outer, &x, &y), outer);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(expandNode(node), 7);
    EXPECT_EQ(collapseAll(manager), manager);
    EXPECT_EQ(expandAll(manager), manager);
    // A live manager with a null file name answers 6, the same as a null manager with a name.
    EXPECT_EQ(readNavigationFile(manager, nullptr), 6);
    EXPECT_EQ(writeNavigationFile(manager, nullptr, "a", ".mdl"), 6);
    // The manager made outer and inner, so they get no deleteDigraph of their own.
    deleteNavigationMgr(manager);
}

// Folding takes the child out of the digraph, so the node count goes 2, 1, 2 over fold and unfold.
// The child is created inside the addEdge call and no pointer to it is kept, so the count stands
// for it.
TEST(NestingPlain, FoldingReportsTheEdgeItCouldNotUnfold)
{
    GRDigraph* digraph = newDigraph();
    GRBDigraph* basic = GRBDigraphCastDown(digraph);
    GRNode* root = addNode(basic);
    GREdge* edge = addEdge(basic, root, addNode(basic));
    EXPECT_EQ(foldChildren(root, nullptr, nullptr, 1), 0);
    EXPECT_EQ(digraph->numberOfNodes(), 1);
    // A null edge answers 2 and must leave the fold as it was, because the next call still has to
    // unfold the real edge. That edge's pointer has to stay valid while it is folded.
    EXPECT_EQ(unfoldEdge(root, nullptr), 2);
    EXPECT_EQ(unfoldEdge(root, edge), 0);
    EXPECT_EQ(digraph->numberOfNodes(), 2);
    deleteDigraph(digraph);
}

} // namespace
