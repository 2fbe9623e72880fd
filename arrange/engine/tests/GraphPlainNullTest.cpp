// What the plain functions of the graph model answer for a null object.
#include "GRNullCases.h"
#include "gr/plain/GRBDigraph.h"
#include "gr/plain/GRDigraph.h"
#include "gr/plain/GREdge.h"
#include "gr/plain/GRNode.h"
#include "gr/plain/GRPathDigraph.h"
#include "gr/plain/GRSharedView.h"
#include "gr/plain/GRStyleRegistry.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A non-null address for the user field row: if the setter handed its argument back for a null
// digraph, the answer would be 1 instead of the expected 0. At namespace scope a lambda without
// captures can name it.
int fieldValue = 0;

// Runs one test for each NullCase, which pairs a name with a call and the number expected from it.
// The fixture adds no state of its own.
class GraphPlainNull : public testing::TestWithParam<NullCase> { };

TEST_P(GraphPlainNull, AnswersItsDefault)
{
    // The call is made here and not when the lists are built, so a plain function that crashes on
    // null does so under the name of its own case.
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// Lists the functions that take a digraph. Their answers have different types, so each row reduces
// its answer to a number: pointers go through isSet(), which gives 0 for null, other values are
// cast to long, and functions without a result use the comma operator to answer 0L once they have
// returned. In those last rows 0 means no more than that the call came back.
std::vector<NullCase> digraphCases()
{
    // The rows that do not expect 0 are the recalculation flag with 1, layout() with 8 and the end
    // percentage with 100. Several setters get a value other than the default, so that an echoed
    // argument would fail: setNeedsRecalculation() is given 0 and answers 1,
    // setEndPercentageComplete() is given 50 and answers 100. The yield function rows need the
    // cast because a function pointer does not convert to void* by itself.
    return {
        {"pEdgeDList", [] { return isSet(pEdgeDList(nullptr)); }, 0},
        {"pDrawEdgeDList", [] { return isSet(pDrawEdgeDList(nullptr)); }, 0},
        {"pNodeDList", [] { return isSet(pNodeDList(nullptr)); }, 0},
        {"pDrawNodeDList", [] { return isSet(pDrawNodeDList(nullptr)); }, 0},
        {"addEdge", [] { return isSet(addEdge(nullptr, nullptr, nullptr)); }, 0},
        {"insertEdge", [] { return isSet(insertEdge(nullptr, nullptr, nullptr, nullptr)); }, 0},
        {"discardEdge", [] { return isSet(discardEdge(nullptr, nullptr)); }, 0},
        {"discardNode", [] { return isSet(discardNode(nullptr, nullptr)); }, 0},
        {"removeEdge", [] { return isSet(removeEdge(nullptr, nullptr)); }, 0},
        {"addNode", [] { return isSet(addNode(nullptr)); }, 0},
        {"insertNode", [] { return isSet(insertNode(nullptr, nullptr)); }, 0},
        {"removeNode", [] { return isSet(removeNode(nullptr, nullptr)); }, 0},
        {"edgeExists", [] { return long(edgeExists(nullptr, nullptr, nullptr)); }, 0},
        {"pExistingEdge", [] { return isSet(pExistingEdge(nullptr, nullptr, nullptr)); }, 0},
        {"buildExistingEdgeDList",
            [] { return isSet(buildExistingEdgeDList(nullptr, nullptr, nullptr, nullptr)); }, 0},
        {"deleteDigraph", [] { return deleteDigraph(nullptr), 0L; }, 0},
        {"GRDigraphVCopy", [] { return GRDigraphVCopy(nullptr, nullptr), 0L; }, 0},
        {"emptyTopology", [] { return emptyTopology(nullptr), 0L; }, 0},
        {"pBoundingRect", [] { return isSet(pBoundingRect(nullptr)); }, 0},
        {"pFrameBoundingRect", [] { return isSet(pFrameBoundingRect(nullptr)); }, 0},
        {"pARKVersion", [] { return isSet(pARKVersion(nullptr)); }, 0},
        {"pTransform", [] { return isSet(pTransform(nullptr)); }, 0},
        {"pAspectRatioTransform", [] { return isSet(pAspectRatioTransform(nullptr)); }, 0},
        {"pPathDigraphDList", [] { return isSet(pPathDigraphDList(nullptr)); }, 0},
        {"pNameDigraphText", [] { return isSet(pNameDigraphText(nullptr)); }, 0},
        {"updateBounds", [] { return updateBounds(nullptr), 0L; }, 0},
        {"setNeedsRecalculation", [] { return long(setNeedsRecalculation(nullptr, 0)); }, 1},
        {"getNeedsRecalculation", [] { return long(getNeedsRecalculation(nullptr)); }, 1},
        {"setDisableNeedsRecalculation", [] { return long(setDisableNeedsRecalculation(nullptr, 1)); }, 0},
        {"getDisableNeedsRecalculation", [] { return long(getDisableNeedsRecalculation(nullptr)); }, 0},
        {"setIsCopyDependent", [] { return long(setIsCopyDependent(nullptr, 1)); }, 0},
        {"getIsCopyDependent", [] { return long(getIsCopyDependent(nullptr)); }, 0},
        {"getIsLayoutStyleInstalled",
            [] { return long(getIsLayoutStyleInstalled(nullptr, GR_STYLE_HIERARCHICAL)); }, 0},
        {"setLayoutStyle", [] { return long(setLayoutStyle(nullptr, GR_STYLE_SYMMETRIC)); }, 0},
        {"getLayoutStyle", [] { return long(getLayoutStyle(nullptr)); }, 0},
        {"layout", [] { return long(layout(nullptr)); }, 8},
        {"pExpert", [] { return isSet(pExpert(nullptr)); }, 0},
        {"pTailor", [] { return isSet(pTailor(nullptr)); }, 0},
        {"setpDigraphUserField", [] { return isSet(setpDigraphUserField(nullptr, &fieldValue)); }, 0},
        {"getpDigraphUserField", [] { return isSet(getpDigraphUserField(nullptr)); }, 0},
        {"positionPadsOfDigraph", [] { return positionPadsOfDigraph(nullptr), 0L; }, 0},
        {"occludeDigraph", [] { return occludeDigraph(nullptr), 0L; }, 0},
        {"setDrawingOrder", [] { return setDrawingOrder(nullptr), 0L; }, 0},
        {"setYieldFunction",
            [] { return isSet(reinterpret_cast<void*>(setYieldFunction(nullptr, nullptr))); }, 0},
        {"getYieldFunction", [] { return isSet(reinterpret_cast<void*>(getYieldFunction(nullptr))); }, 0},
        {"setPercentageComplete", [] { return long(setPercentageComplete(nullptr, 50)); }, 0},
        {"getPercentageComplete", [] { return long(getPercentageComplete(nullptr)); }, 0},
        {"setBeginPercentageComplete", [] { return long(setBeginPercentageComplete(nullptr, 50)); }, 0},
        {"getBeginPercentageComplete", [] { return long(getBeginPercentageComplete(nullptr)); }, 0},
        {"setEndPercentageComplete", [] { return long(setEndPercentageComplete(nullptr, 50)); }, 100},
        {"getEndPercentageComplete", [] { return long(getEndPercentageComplete(nullptr)); }, 100},
        {"pHDigraph", [] { return isSet(pHDigraph(nullptr)); }, 0},
        {"pODigraph", [] { return isSet(pODigraph(nullptr)); }, 0},
    };
}

// Does the same for nodes, edges and pads. The size and coordinate rows pass their number on
// without a cast.
std::vector<NullCase> elementCases()
{
    // A null node answers 40 for its width and height but 0 for left, right, bottom and top. These
    // are separate defaults and do not add up to a rectangle, so callers cannot work out one from
    // another. setAllowOcclusion() is given 0 and still answers its default of 1.
    return {
        {"GRNodeVCopy", [] { return GRNodeVCopy(nullptr, nullptr), 0L; }, 0},
        {"pNodeRect", [] { return isSet(pNodeRect(nullptr)); }, 0},
        {"setAllowOcclusion", [] { return long(setAllowOcclusion(nullptr, 0)); }, 1},
        {"getAllowOcclusion", [] { return long(getAllowOcclusion(nullptr)); }, 1},
        {"pInEdgeDList", [] { return isSet(pInEdgeDList(nullptr)); }, 0},
        {"pOutEdgeDList", [] { return isSet(pOutEdgeDList(nullptr)); }, 0},
        {"moveNodeTo", [] { return isSet(moveNodeTo(nullptr, 1, 2)); }, 0},
        {"moveNode", [] { return isSet(moveNode(nullptr, 1, 2)); }, 0},
        {"resizeNode", [] { return isSet(resizeNode(nullptr, 1, 2)); }, 0},
        {"isPathNode", [] { return long(isPathNode(nullptr)); }, 0},
        {"getNodeWidth", [] { return getNodeWidth(nullptr); }, 40},
        {"getNodeHeight", [] { return getNodeHeight(nullptr); }, 40},
        {"getNodeLeft", [] { return getNodeLeft(nullptr); }, 0},
        {"getNodeRight", [] { return getNodeRight(nullptr); }, 0},
        {"getNodeBottom", [] { return getNodeBottom(nullptr); }, 0},
        {"getNodeTop", [] { return getNodeTop(nullptr); }, 0},
        {"getNodeX", [] { return getNodeX(nullptr); }, 0},
        {"getNodeY", [] { return getNodeY(nullptr); }, 0},
        {"pHNode", [] { return isSet(pHNode(nullptr)); }, 0},
        {"GREdgeVCopy", [] { return GREdgeVCopy(nullptr, nullptr), 0L; }, 0},
        {"connectEdge", [] { return isSet(connectEdge(nullptr, nullptr, nullptr, 3)); }, 0},
        {"disconnectEdge", [] { return disconnectEdge(nullptr, 3), 0L; }, 0},
        {"pFromPad", [] { return isSet(pFromPad(nullptr)); }, 0},
        {"pToPad", [] { return isSet(pToPad(nullptr)); }, 0},
        {"pFromNode", [] { return isSet(pFromNode(nullptr)); }, 0},
        {"pToNode", [] { return isSet(pToNode(nullptr)); }, 0},
        {"positionPads", [] { return positionPads(nullptr), 0L; }, 0},
        {"occlude", [] { return occlude(nullptr), 0L; }, 0},
        {"isPathEdge", [] { return long(isPathEdge(nullptr)); }, 0},
        {"pParentPathDigraph", [] { return isSet(pParentPathDigraph(nullptr)); }, 0},
        {"pChildPathDigraph", [] { return isSet(pChildPathDigraph(nullptr)); }, 0},
        {"needsArrowTail", [] { return long(needsArrowTail(nullptr)); }, 0},
        {"needsArrowHead", [] { return long(needsArrowHead(nullptr)); }, 0},
        {"pOEdge", [] { return isSet(pOEdge(nullptr)); }, 0},
        {"connected", [] { return long(connected(nullptr)); }, 0},
        {"getPadX", [] { return getPadX(nullptr); }, 0},
        {"getPadY", [] { return getPadY(nullptr); }, 0},
        {"pSourceNode", [] { return isSet(pSourceNode(nullptr)); }, 0},
        {"pTargetNode", [] { return isSet(pTargetNode(nullptr)); }, 0},
        {"pSourceEdge", [] { return isSet(pSourceEdge(nullptr)); }, 0},
        {"pTargetEdge", [] { return isSet(pTargetEdge(nullptr)); }, 0},
        {"getpOwnerEdge", [] { return isSet(getpOwnerEdge(nullptr)); }, 0},
    };
}

// Checks that the cast functions hand back the address they are given. The object behind it is a
// plain int and no graph object, so a cast may not look into it; the address has to come through
// unchanged.
std::vector<NullCase> castCases()
{
    // Static, because the lambdas keep its address and run after this function has returned.
    static int object;
    void* pointer = &object;
    // Names the 1 that the comparison below answers for an unchanged address.
    const long same = 1;
    // Takes a typed result as a plain address and answers 1 if it is the one passed in, 0 if it is
    // another or null. The pointer is captured by value, and the rows capture this lambda by value
    // too, so no row refers to a local of the finished function.
    auto is = [pointer](const void* answer) { return answer == pointer ? 1L : 0L; };
    // The last row passes null and expects null back, which the other rows cannot show because
    // they pass a real address.
    return {
        {"GRBDigraphCastDown", [=] { return is(GRBDigraphCastDown(pointer)); }, same},
        {"GRDigraphCastDown", [=] { return is(GRDigraphCastDown(pointer)); }, same},
        {"GRNodeCastDown", [=] { return is(GRNodeCastDown(pointer)); }, same},
        {"GREdgeCastDown", [=] { return is(GREdgeCastDown(pointer)); }, same},
        {"GRPadCastDown", [=] { return is(GRPadCastDown(pointer)); }, same},
        {"GRPathDigraphCastDown", [=] { return is(GRPathDigraphCastDown(pointer)); }, same},
        {"GRSharedViewCastDown", [=] { return is(GRSharedViewCastDown(pointer)); }, same},
        {"GRSharedBDigraphCastDown", [=] { return is(GRSharedBDigraphCastDown(pointer)); }, same},
        {"GRSharedDigraphCastDown", [=] { return is(GRSharedDigraphCastDown(pointer)); }, same},
        {"GRSharedNodeCastDown", [=] { return is(GRSharedNodeCastDown(pointer)); }, same},
        {"GRSharedEdgeCastDown", [=] { return is(GRSharedEdgeCastDown(pointer)); }, same},
        {"GRSharedPathDigraphCastDown", [=] { return is(GRSharedPathDigraphCastDown(pointer)); }, same},
        {"GRStyleViewCastDown", [=] { return is(GRStyleViewCastDown(pointer)); }, same},
        {"GRStyleBDigraphCastDown", [=] { return is(GRStyleBDigraphCastDown(pointer)); }, same},
        {"null cast", [] { return isSet(GRDigraphCastDown(nullptr)); }, 0},
    };
}

// The three lists feed the same test body under different prefixes, so a name has to be unique
// within its own list. GoogleTest builds the test name from it and accepts letters, digits and
// underscores, which a function name meets as it stands.
INSTANTIATE_TEST_SUITE_P(Digraphs, GraphPlainNull, testing::ValuesIn(digraphCases()),
    [](const auto& info) { return info.param.name; });
// A further plain function for nodes, edges or pads needs a row in elementCases() and no change
// here.
INSTANTIATE_TEST_SUITE_P(Elements, GraphPlainNull, testing::ValuesIn(elementCases()),
    [](const auto& info) { return info.param.name; });
// One name in this list contains a space, which GoogleTest would refuse, so the generator has to
// rework the name.
INSTANTIATE_TEST_SUITE_P(Casts, GraphPlainNull, testing::ValuesIn(castCases()), [](const auto& info) {
    std::string name = info.param.name;
    // Turns null cast into null_cast; names without a space stay as they are.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

} // namespace
