/*
 * Checks the sorting of a node's in and out edge lists by a comparison of the nodes at the far
 * ends. The base sort treats nodes as equal, while the long sort compares the values in the
 * records the nodes point to. The fixture owns those records, so it sets the pointers before each
 * test and clears them afterwards.
 */
#include "gr/GREdgeSort.h"

#include "gr/GRCache.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<GRNode*> farEnds(GRDList& edges, bool out)
{
    std::vector<GRNode*> nodes;
    for (GREdge* edge : GRDListObjects<GREdge>(edges))
        nodes.push_back(out ? edge->pToNode() : edge->pFromNode());
    return nodes;
}

// A hub with edges to and from three nodes whose traversal records hold 3, 1 and 2.
class EdgeSortTest : public testing::Test {
protected:
    void SetUp() override
    {
        hub = digraph.addNode();
        for (long value : {3L, 1L, 2L}) {
            GRNode* node = digraph.addNode();
            caches.emplace_back(value);
            // The node keeps a pointer into the vector, so the vector must not reallocate while
            // nodes are added.
            node->pIUserField(&caches.back());
            far.push_back(node);
            digraph.addEdge(hub, node);
            digraph.addEdge(node, hub);
        }
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the records before the digraph, so the nodes
        // must let go of them first.
        for (GRNode* node : far)
            node->pIUserField(nullptr);
    }

    GRDigraph digraph{nullptr, 0};
    GRNode* hub = nullptr;
    std::vector<GRNode*> far;
    std::vector<GRLCache> caches = [] {
        std::vector<GRLCache> reserved;
        // Room for the three records up front keeps their addresses fixed. Returning the local
        // vector moves or elides it, which keeps the capacity.
        reserved.reserve(3);
        return reserved;
    }();
};

TEST_F(EdgeSortTest, TheBaseComparisonKeepsTheOrder)
{
    GREdgeSort sort;
    sort.sortOutEdges(hub);
    sort.sortInEdges(hub);
    // Equal elements must not change places, so the order of insertion remains.
    EXPECT_EQ(farEnds(*hub->pOutEdgeDList(), true), far);
    EXPECT_EQ(farEnds(*hub->pInEdgeDList(), false), far);
}

TEST_F(EdgeSortTest, LongSortOrdersByTheFarNodesRecords)
{
    // The nodes hold 3, 1 and 2, so ascending order is the second, the third, then the first.
    const std::vector<GRNode*> byValue{far[1], far[2], far[0]};
    GRLongEdgeSort sort;
    sort.sortOutEdges(hub);
    EXPECT_EQ(farEnds(*hub->pOutEdgeDList(), true), byValue);
    // Sorting one direction must leave the other list alone.
    EXPECT_EQ(farEnds(*hub->pInEdgeDList(), false), far);
    sort.sortInEdges(hub);
    EXPECT_EQ(farEnds(*hub->pInEdgeDList(), false), byValue);
}

TEST_F(EdgeSortTest, ANodeWithoutARecordEqualsEveryOther)
{
    far[0]->pIUserField(nullptr);
    GRLongEdgeSort sort;
    // The result is 0 although the other node has a record; with two records it is the sign of the
    // comparison, 1 against 2 giving -1.
    EXPECT_EQ(sort.nodeCompare(far[0], far[1]), 0);
    EXPECT_EQ(sort.nodeCompare(far[1], far[2]), -1);
    EXPECT_EQ(sort.nodeCompare(far[2], far[1]), 1);
}

TEST(EdgeSort, NullNodeSortsNothing)
{
    GREdgeSort sort;
    EXPECT_EQ(sort.sortOutEdges(nullptr), 0);
    EXPECT_EQ(sort.sortInEdges(nullptr), 0);
}

} // namespace
