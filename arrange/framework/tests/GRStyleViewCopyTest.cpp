// Copies of the styles' digraph and node views hold their style's own tailor
// and constraint, with the settings of the original.
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSTailor.h"

#include <gtest/gtest.h>

namespace {

// Sets values on a style's views, copies those views by their copy constructors and looks at what
// the copies hold. The dynamic casts carry the check: a copy that held only a base tailor or
// constraint would give null, where a static cast would go unnoticed. Each cast is asserted before
// its result is used. The copies are locals declared after the digraph, so they go before the
// views they came from.
TEST(GRStyleViewCopy, TheHierarchicalViewsCopyTheirOwnTailorAndConstraint)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    auto* view = static_cast<GRHDigraph*>(digraph.pHDigraph());
    static_cast<GRHTailor*>(view->pTailor())->hlevelSpacing(70);
    auto* nodeView = static_cast<GRHNode*>(node->pHNode());
    nodeView->pConstraint()->setConstrained(2);

    GRHDigraph copy(*view);
    auto* tailor = dynamic_cast<GRHTailor*>(copy.pTailor());
    ASSERT_NE(tailor, nullptr);
    EXPECT_EQ(tailor->hlevelSpacing(), 70);
    GRHNode nodeCopy(*nodeView);
    auto* constraint = dynamic_cast<GRHConstraint*>(nodeCopy.pConstraint());
    ASSERT_NE(constraint, nullptr);
    // The 2 set on the original appears here as the parallel-to-flow flag, which shows that the
    // constraint's content was copied too.
    EXPECT_EQ(constraint->parallelToFlowConstrained(), 1);
}

TEST(GRStyleViewCopy, TheSymmetricViewsCopyTheirOwnTailor)
{
    // The second argument is the style number: 2 here, 0 for the hierarchical test and 3 for the
    // orthogonal one.
    GRDigraph digraph(nullptr, 2);
    GRNode* node = digraph.addNode();
    auto* view = static_cast<GRSGraph*>(digraph.pSGraph());
    view->pSTailor()->springConstant(3.5);
    GRSGraph copy(*view);
    ASSERT_NE(dynamic_cast<GRSTailor*>(copy.pTailor()), nullptr);
    EXPECT_EQ(copy.pSTailor()->springConstant(), 3.5);
    GRSNode nodeCopy(*static_cast<GRSNode*>(node->pSNode()));
    EXPECT_NE(nodeCopy.pConstraint(), nullptr);
}

TEST(GRStyleViewCopy, TheOrthogonalViewsCopyTheirOwnTailor)
{
    GRDigraph digraph(nullptr, 3);
    GRNode* node = digraph.addNode();
    auto* view = static_cast<GRODigraph*>(digraph.pODigraph());
    static_cast<GROTailor*>(view->pTailor())->upwardDrawing(1);
    GRODigraph copy(*view);
    auto* tailor = dynamic_cast<GROTailor*>(copy.pTailor());
    ASSERT_NE(tailor, nullptr);
    EXPECT_EQ(tailor->upwardDrawing(), 1);
    GRONode nodeCopy(*static_cast<GRONode*>(node->pONode()));
    EXPECT_NE(nodeCopy.pConstraint(), nullptr);
}

} // namespace
