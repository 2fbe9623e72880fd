/*
 * Exercises a path digraph, the chain of bend nodes and segments that draws one owner edge of a
 * digraph. The fixture makes the end nodes, the owner and two loose bend nodes; buildChain then
 * links them as a, first, second, b. Adding the segments also connects the chain to a and b, so
 * tests that need it loose call disconnect first. The tests cover chain order, refused segments,
 * connecting, moving, validity, and what discarding, removing or copying does to owner and path
 * together.
 */
#include "gr/GRPathDigraph.h"

#include "GRTestGraphs.h"
#include "GraphTestSupport.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRStyleDigraph.h"

#include <gtest/gtest.h>

namespace {

// A bent edge from a to b, drawn through two bend nodes.
class PathTest : public testing::Test {
protected:
    void SetUp() override
    {
        a = digraph.addNode();
        b = digraph.addNode();
        b->moveTo(300, 0);
        owner = digraph.addEdge(a, b);
        path = digraph.addPathDigraph(owner);
        first = path->addNode();
        second = path->addNode();
    }
    // Built out of chain order: the last segment, then the first, then the middle one.
    void buildChain()
    {
        toTarget = path->addEdge(second, b);
        fromSource = path->addEdge(a, first);
        middle = path->addEdge(first, second);
    }

    GRDigraph digraph{nullptr, 0};
    GRNode* a = nullptr;
    GRNode* b = nullptr;
    GREdge* owner = nullptr;
    GRPathDigraph* path = nullptr;
    GRNode* first = nullptr;
    GRNode* second = nullptr;
    // The three segments stay null in tests that do not call buildChain.
    GREdge* fromSource = nullptr;
    GREdge* middle = nullptr;
    GREdge* toTarget = nullptr;
};

TEST_F(PathTest, SegmentsAreKeptInChainOrder)
{
    buildChain();
    EXPECT_EQ(objectsOf(path->pEdgeDList()), listOf(fromSource, middle, toTarget));
    EXPECT_EQ(path->pSourceNode(), a);
    EXPECT_EQ(path->pTargetNode(), b);
    EXPECT_EQ(path->pSourceEdge(), fromSource);
    EXPECT_EQ(path->pTargetEdge(), toTarget);
    EXPECT_EQ(middle->pParentPathDigraph(), path);
    EXPECT_TRUE(middle->isPathEdge());
    EXPECT_TRUE(first->isPathNode());
    // A bend node names the outer digraph here, although the path is its parent.
    EXPECT_EQ(first->pDigraph(), &digraph);
    EXPECT_EQ(objectsOf(digraph.pPathDigraphDList()), listOf(path));
    // A path still connected to its end nodes does not count as valid; disconnecting it is enough
    // to make it so.
    EXPECT_EQ(path->validTopology(), 0);
    path->disconnect();
    EXPECT_EQ(path->validTopology(), 1);
}

TEST_F(PathTest, SegmentsThatDoNotFitTheChainAreRefused)
{
    buildChain();
    // Refused because first already has its outgoing segment to second.
    EXPECT_EQ(path->addEdge(first, second), nullptr);
    GRDigraph other(nullptr, 0);
    auto [c, d] = addNodes<2>(other);
    // Refused because both nodes belong to another digraph.
    EXPECT_EQ(path->addEdge(c, d), nullptr);
    EXPECT_EQ(path->pEdgeDList()->itemsInDList(), 3);
    // A refused segment must leave no trace on the nodes it was offered.
    EXPECT_EQ(first->outDegree(), 1);
}

TEST_F(PathTest, BendNodesTakeTheDummyNode)
{
    GRNode* dummy = digraph.pStyleDigraph()->pDummyNode();
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(dummy->isVisible());
    // Done before the next bend node is added, because that node takes its size and visibility
    // from the dummy at that moment.
    dummy->resize(15, 25);
    GRNode* bend = path->addNode();
    EXPECT_EQ(bend->width(), 15);
    EXPECT_EQ(bend->height(), 25);
    EXPECT_FALSE(bend->isVisible());
}

TEST_F(PathTest, SortingPutsTheBendNodesInChainOrder)
{
    // This chain runs a, second, first, b, against the order in which the bend nodes were made.
    // The edge list falls into place by itself, but the node list needs sortNodes.
    GREdge* last = path->addEdge(first, b);
    GREdge* start = path->addEdge(a, second);
    GREdge* between = path->addEdge(second, first);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(objectsOf(path->pEdgeDList()), listOf(start, between, last));
    path->sortNodes();
    EXPECT_EQ(objectsOf(path->pNodeDList()), listOf(second, first));
}

TEST_F(PathTest, ConnectingAndDisconnectingRestoresTheEndNodes)
{
    buildChain();
    path->disconnect();
    // Recorded while the path is loose, as the state that the later disconnect has to bring back.
    const auto out = objectsOf(a->pOutEdgeDList());
    const auto in = objectsOf(b->pInEdgeDList());
    path->connect();
    EXPECT_EQ(objectsOf(a->pOutEdgeDList()), listOf(owner, fromSource));
    // The source end is already connected, so a second call must not list the segment twice: a
    // keeps the owner and fromSource.
    path->connectToSource();
    EXPECT_EQ(a->outDegree(), 2);
    path->disconnect();
    EXPECT_EQ(objectsOf(a->pOutEdgeDList()), out);
    EXPECT_EQ(objectsOf(b->pInEdgeDList()), in);
}

TEST_F(PathTest, SegmentsStandForTheBentEdge)
{
    buildChain();
    path->disconnect();
    path->connect();
    owner->disconnect(3, 1);
    // Asking for an edge between the end nodes yields the owner, not a segment, while asking from
    // a to first yields the segment.
    EXPECT_EQ(digraph.pExistingEdge(a, b), owner);
    EXPECT_EQ(digraph.pExistingEdge(a, first), fromSource);
    // The arrow head belongs to the last segment and the tail to the first; the middle one carries
    // neither.
    EXPECT_TRUE(toTarget->needsArrowHead());
    EXPECT_FALSE(fromSource->needsArrowHead());
    EXPECT_TRUE(fromSource->needsArrowTail());
    EXPECT_FALSE(middle->needsArrowTail());
}

TEST_F(PathTest, MovingAPathMovesItsLooseEnds)
{
    buildChain();
    path->disconnect();
    *fromSource->pFromPad()->pPoint() = GRPoint(10, 0);
    *toTarget->pToPad()->pPoint() = GRPoint(290, 0);
    // A loose path takes its outer points along: (10, 0) becomes (10, 30) and (290, 0) becomes
    // (290, 30).
    path->move(0, 30);
    EXPECT_EQ(first->pRect()->y(), 30);
    EXPECT_EQ(*fromSource->pFromPad()->pPoint(), GRPoint(10, 30));
    EXPECT_EQ(*toTarget->pToPad()->pPoint(), GRPoint(290, 30));

    path->connect();
    *fromSource->pFromPad()->pPoint() = GRPoint(10, 0);
    // Once connected, the outer point stays with the node, so it keeps (10, 0) while the path
    // moves.
    path->move(0, 30);
    EXPECT_EQ(*fromSource->pFromPad()->pPoint(), GRPoint(10, 0));
}

TEST_F(PathTest, ValidityAsksForTheOwnersReversedMark)
{
    buildChain();
    path->disconnect();
    // The segment is now marked reversed but the owner is not, which makes the path invalid.
    middle->toggleReversed();
    EXPECT_EQ(path->validTopology(), 0);

    GRNode* c = digraph.addNode();
    GREdge* loop = digraph.addEdge(c, c);
    GRPathDigraph* loopPath = digraph.addPathDigraph(loop);
    GRNode* bend = loopPath->addNode();
    GREdge* out = loopPath->addEdge(c, bend);
    ASSERT_NE(out, nullptr);
    out->toggleReversed();
    // A self-loop is judged more leniently: this path has a single segment, a reversed mark its
    // owner lacks, and was not disconnected.
    EXPECT_EQ(loopPath->validTopology(), 1);
}

TEST_F(PathTest, AnUnattachedPathHasNoEnds)
{
    // Made by the digraph but not attached to an edge, so the test deletes it itself.
    GRPathDigraph* loose = digraph.newPathDigraph();
    EXPECT_EQ(loose->pSourceNode(), nullptr);
    EXPECT_EQ(loose->pOwnerEdge(), nullptr);
    EXPECT_EQ(loose->pSourceEdge(), nullptr);
    delete loose;
}

TEST_F(PathTest, DiscardingASegmentDiscardsTheBentEdge)
{
    buildChain();
    // Takes the owner, the path and its segments along; afterwards only a, b and the digraph may
    // be used.
    digraph.discardEdge(middle);
    EXPECT_EQ(digraph.numberOfEdges(), 0);
    EXPECT_EQ(digraph.pPathDigraphDList()->itemsInDList(), 0);
    EXPECT_EQ(a->outDegree(), 0);
    EXPECT_EQ(b->inDegree(), 0);
}

TEST_F(PathTest, ABendNodeIsNotDiscardedNorJoinedThroughTheDigraph)
{
    buildChain();
    digraph.discardNode(first);
    EXPECT_EQ(path->pNodeDList()->itemsInDList(), 2);
    EXPECT_EQ(first->pParentBDigraph(), path);
    auto* edge = new GREdge(&digraph);
    // The edge comes back although it was not inserted, as its missing parent shows. It therefore
    // still belongs to the test, which deletes it.
    EXPECT_EQ(digraph.insertEdge(edge, first, b), edge);
    EXPECT_EQ(edge->pParentBDigraph(), nullptr);
    EXPECT_EQ(digraph.addEdge(a, first), nullptr);
    delete edge;
}

TEST_F(PathTest, ARemovedBentEdgeTakesItsPathAlongAndBack)
{
    buildChain();
    // Removing, unlike discarding, keeps the edge alive with its path attached, so that inserting
    // it again lists the path again.
    digraph.removeEdge(owner);
    EXPECT_EQ(digraph.pPathDigraphDList()->itemsInDList(), 0);
    EXPECT_EQ(owner->pChildPathDigraph(), path);
    digraph.insertEdge(owner, a, b);
    EXPECT_EQ(objectsOf(digraph.pPathDigraphDList()), listOf(path));
    EXPECT_EQ(path->pOwnerEdge(), owner);
}

TEST_F(PathTest, ACopiedDigraphCopiesItsPaths)
{
    buildChain();
    GRDigraph copy(nullptr, 0);
    copy.vCopy(&digraph);
    ASSERT_EQ(copy.pPathDigraphDList()->itemsInDList(), 1);
    auto* copied = static_cast<GRPathDigraph*>(copy.pPathDigraphDList()->pFirstDListOb()->pObject());
    EXPECT_EQ(copied->pOwnerEdge(), copy.getFirstEdge());
    EXPECT_EQ(copied->pEdgeDList()->itemsInDList(), 3);
    EXPECT_EQ(copied->pNodeDList()->itemsInDList(), 2);
    EXPECT_EQ(copied->pSourceNode(), copy.getFirstNode());
    // The copied segments must hang on the copy's own end nodes, not on those of the source.
    EXPECT_EQ(copied->pSourceEdge()->pFromNode(), copy.getFirstNode());
    EXPECT_EQ(copied->pTargetEdge()->pToNode(), copy.getLastNode());
}

} // namespace
