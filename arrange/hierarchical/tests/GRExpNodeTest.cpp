/*
 * Tests how expand nodes choose gaps, called bins, between the nodes of a neighbouring level, and
 * how a level settles those choices. A test builds bins by hand or through createBinDList, links
 * them to GRExpNode records with connectBinsWithNode or a search for places, runs one pruning,
 * splitting or search step, and compares the ranks of the bins still linked. Level-wide steps read
 * the records through the node views, so these must be attached and the nodes put on the expand
 * list beforehand. Records are detached again before the bins are deleted.
 */
#include "gr/hierarchical/GRExpNode.h"

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Bins of one level, owned by the fixture.
struct Bins {
    GRDList list;
    // The same objects as in list, kept a second time for access by index; the destructor releases
    // them through list alone.
    std::vector<GRHBinPackMgr*> bins;

    explicit Bins(int count)
    {
        for (int i = 0; i < count; ++i) {
            bins.push_back(new GRHBinPackMgr);
            // Rank and index agree, so the expected vectors in the tests can be read as indices
            // into bins.
            bins.back()->rankInHLevel(i);
            list.addIntoDList(list.pLastDListOb(), bins.back());
        }
    }
    ~Bins() { list.deepDeleteAllFromDList(); }
    std::vector<int> chosenBy(GRExpNode& node) { return ranksOf(node); }
    // Static, so that a test whose bins come from createBinDList can use it without a Bins object.
    // The node's list holds links, not bins, hence the step through pOwnerBin; the ranks come out
    // in list order, and a node without links gives an empty vector.
    static std::vector<int> ranksOf(GRExpNode& node)
    {
        std::vector<int> ranks;
        for (GRDListOb* c = node.pBinDList()->pFirstDListOb(); c; c = c->pNextDListOb())
            ranks.push_back(static_cast<GRLinkNodeBin*>(c->pObject())->pOwnerBin()->rankInHLevel());
        return ranks;
    }
};

TEST(GRExpNodeTest, PlacesAreTheLeftmostValleyOfTheCrossingSums)
{
    Bins b(5);
    // From the left the values fall from 3 to 1, tie at ranks 1 and 2, then rise to 2, which
    // closes the first valley. Rank 4 has the smallest value, 0, but lies beyond that rise and is
    // not expected.
    const int sums[] = {3, 1, 1, 2, 0};
    for (int i = 0; i < 5; ++i)
        b.bins[i]->leftNeighbors(sums[i]);
    // Declared after b and so destroyed before it, while the bins it is linked to still exist.
    GRExpNode node;
    GRDList places;
    node.findPlacesWithFewestCrossings(&b.list, &places);
    node.connectBinsWithNode(&places);
    EXPECT_EQ(b.chosenBy(node), (std::vector<int>{1, 2}));
    // A link shows on both sides: the bin lists it as well as the node.
    EXPECT_EQ(b.bins[1]->pNodeDList()->itemsInDList(), 1);
}

TEST(GRExpNodeTest, PruningKeepsTheDegreeBalancedAroundTheNode)
{
    GRDigraph digraph(nullptr, 0);
    GRNode* node = digraph.addNode();
    node->moveTo(100, 0);
    GRDList keys;
    // The node stands at x 100, so one key lies to its left and three to its right.
    for (long x : {50L, 150L, 200L, 250L}) {
        GRNode* key = digraph.addNode();
        key->moveTo(x, 0);
        keys.addIntoDList(keys.pLastDListOb(), key);
    }
    Bins b(5);
    GRDListOb* key = keys.pFirstDListOb();
    // Bin and key advance together: bin 1 gets the key at 50 and bin 4 the one at 250. Bin 0 is
    // the open left end and has no left key.
    for (int i = 1; i < 5; ++i, key = key->pNextDListOb())
        b.bins[i]->pLeftKeyDListOb(key);
    GRExpNode expand(node);
    expand.connectBinsWithNode(&b.list);
    expand.expandDegree(2);
    int left = 0;
    int right = 0;
    expand.computeNumberOfBins(left, right);
    // Bins 0 and 1 count as left of x 100, the first without a left key and the second with its
    // key at 50; bins 2 to 4 start at 150 or further right.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 3);
    // Five bins are linked but the degree is 2, so three links have to go; the two that stay are
    // both from the left side.
    expand.pruneBins();
    EXPECT_EQ(b.chosenBy(expand), (std::vector<int>{0, 1}));
    // The links left the bins they no longer choose.
    EXPECT_EQ(b.bins[4]->pNodeDList()->itemsInDList(), 0);
}

TEST(GRExpNodeTest, ABinChosenThriceIsSplitByTwoDummyNodes)
{
    GRDigraph digraph(nullptr, 0);
    auto* view = static_cast<GRHDigraph*>(pIHDigraph(&digraph));
    GRHLevel level(view);
    auto bins = std::make_unique<GRDList>();
    level.createBinDList(bins.get());
    // An empty level still has one gap. The assertion stops the test here if the list is empty,
    // before its first cell is dereferenced.
    ASSERT_EQ(bins->itemsInDList(), 1);
    auto* only = static_cast<GRHBinPackMgr*>(bins->pFirstDListOb()->pObject());
    only->space(10);
    GRExpNode a;
    GRExpNode b;
    GRExpNode c;
    // All three nodes choose the same bin, linked in the order a, b, c. Telling them apart takes
    // three bins, and so two dummy nodes between them.
    for (GRExpNode* node : {&a, &b, &c})
        node->connectBinsWithNode(bins.get());
    level.addDummyNodesForBins(bins.get());
    std::vector<long> spaces;
    for (GRDListOb* cell = bins->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        spaces.push_back(static_cast<GRHBinPackMgr*>(cell->pObject())->space());
    // 3, 3 and 4; the open ends then take the largest space plus one.
    EXPECT_EQ(spaces, (std::vector<long>{5, 3, 5}));
    EXPECT_EQ(level.pHNodeDList()->itemsInDList(), 2);
    // The split also moves links: b, linked second, must now start at the bin in location 2.
    EXPECT_EQ(b.pFirstBin(), bins->pDListObInLocation(2)->pObject());
    level.deleteDummyNodes();
    // The level began empty, so removing the dummy nodes has to leave nothing behind.
    EXPECT_EQ(level.pHNodeDList()->itemsInDList(), 0);
    bins->deepDeleteAllFromDList();
}

TEST(GRExpNodeTest, ConflictsNeverTakeANodesLastBin)
{
    GRDigraph digraph(nullptr, 0);
    auto* view = static_cast<GRHDigraph*>(pIHDigraph(&digraph));
    GRHLevel level(view);
    Bins b(3);
    GRNode* nodes[2] = {digraph.addNode(), digraph.addNode()};
    GRExpNode* records[2];
    for (int i = 0; i < 2; ++i) {
        // Appending puts nodes[0] to the left of nodes[1], and the expand list gets the same
        // order.
        level.insertNode(level.pHNodeDList()->pLastDListOb(), nodes[i]);
        level.pExpandNodeDList()->addIntoDList(level.pExpandNodeDList()->pLastDListOb(), nodes[i]);
        records[i] = new GRExpNode(nodes[i]);
        pIHNode(nodes[i])->pExpNode(records[i]);
    }
    // The left node wants gaps 1 and 2 with one tree node; the right one gap
    // 1 only, with one tree node: its usage is higher, yet it keeps its gap.
    GRDList leftPlaces;
    leftPlaces.addIntoDList(nullptr, b.bins[2]);
    leftPlaces.addIntoDList(nullptr, b.bins[1]);
    records[0]->connectBinsWithNode(&leftPlaces);
    records[0]->expandDegree(1);
    GRDList rightPlaces;
    rightPlaces.addIntoDList(nullptr, b.bins[1]);
    records[1]->connectBinsWithNode(&rightPlaces);
    records[1]->expandDegree(1);
    // Before this pass the left node holds two gaps for a degree of 1 and the right node one gap
    // for the same degree. The left node gives up gap 2 and both end up sharing gap 1, since
    // taking that too would leave either without a bin.
    level.computeAdmissableAddLeafPlaces(&b.list);
    EXPECT_EQ(b.chosenBy(*records[0]), (std::vector<int>{1}));
    EXPECT_EQ(b.chosenBy(*records[1]), (std::vector<int>{1}));
    // The records are detached while the bins they link to are still alive; b goes only at the end
    // of the scope.
    for (GRNode* node : nodes)
        pIHNode(node)->pExpNode(nullptr);
    level.pExpandNodeDList()->deleteAllFromDList();
}

TEST(GRExpNodeTest, AStretchableNodeKeepsOnlyTheOpenEndGaps)
{
    GRDigraph digraph(nullptr, 0);
    auto* view = static_cast<GRHDigraph*>(pIHDigraph(&digraph));
    GRHLevel level(view);
    GRHLevel adjacent(view);
    GRNode* node = digraph.addNode();
    pIHNode(node)->stretchable(1);
    level.insertNode(nullptr, node);
    level.pExpandNodeDList()->addIntoDList(nullptr, node);
    for (int i = 0; i < 2; ++i)
        adjacent.insertNode(adjacent.pHNodeDList()->pLastDListOb(), digraph.addNode());
    GRDList bins;
    adjacent.createBinDList(&bins);
    // Two nodes make three gaps: one before, one between and one after them.
    ASSERT_EQ(bins.itemsInDList(), 3);
    auto* record = new GRExpNode(node);
    pIHNode(node)->pExpNode(record);
    record->connectBinsWithNode(&bins);
    // The degree equals the number of bins, so degree alone gives no reason to drop one; the loss
    // of rank 1 comes from the node being stretchable.
    record->expandDegree(3);
    level.computeAdmissableAddLeafPlaces(&bins);
    std::vector<int> ranks;
    for (GRDListOb* c = record->pBinDList()->pFirstDListOb(); c; c = c->pNextDListOb())
        ranks.push_back(static_cast<GRLinkNodeBin*>(c->pObject())->pOwnerBin()->rankInHLevel());
    EXPECT_EQ(ranks, (std::vector<int>{0, 2}));
    pIHNode(node)->pExpNode(nullptr);
    level.pExpandNodeDList()->deleteAllFromDList();
    bins.deepDeleteAllFromDList();
}

// The level finds every expand node's places in one walk; each node on its own
// must find the same. Expand nodes out of x order, places tied with
// neighbours and keys without neighbours included.
TEST(GRExpNodeTest, ALevelFindsTheSamePlacesAsEachExpandNodeAlone)
{
    for (const int d : {0, 2}) {
        for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << "d " << d << " seed " << seed);
            // The standard fixes the sequence mt19937 yields for a seed, so a failing pair of d
            // and seed can be repeated. Taking remainders keeps that property, which the library's
            // distributions do not promise.
            std::mt19937 random(seed);
            GRDigraph digraph(nullptr, 0);
            auto* view = static_cast<GRHDigraph*>(pIHDigraph(&digraph));
            GRHLevel level(view);
            GRHLevel adjacent(view);
            std::vector<GRNode*> own;
            std::vector<GRNode*> keys;
            for (int i = 0; i < 9; ++i) {
                own.push_back(digraph.addNode());
                // Nine nodes share eight possible x values from 0 to 70, so at least two coincide,
                // and the insertion order ignores x.
                own.back()->moveTo(static_cast<long>(random() % 8) * 10, 0);
                level.insertNode(level.pHNodeDList()->pLastDListOb(), own.back());
            }
            for (int i = 0; i < 8; ++i) {
                keys.push_back(digraph.addNode());
                keys.back()->moveTo(i * 10, 50);
                adjacent.insertNode(adjacent.pHNodeDList()->pLastDListOb(), keys.back());
            }
            for (int e = 0; e < 14; ++e) {
                GRNode* a = own[random() % own.size()];
                GRNode* b = keys[random() % keys.size()];
                // Edges run either way between the levels, so the searches meet the neighbours
                // both as sources and as targets.
                if (random() % 2 == 0)
                    digraph.addEdge(a, b);
                else
                    digraph.addEdge(b, a);
            }
            GRDList bins;
            adjacent.createBinDList(&bins);
            std::vector<std::vector<int>> alone;
            for (GRNode* node : own) {
                // About a third of the nodes are left off the expand list, so the level also holds
                // nodes that its walk has to pass over.
                if (random() % 3 == 0)
                    continue;
                level.pExpandNodeDList()->addIntoDList(level.pExpandNodeDList()->pLastDListOb(), node);
                GRExpNode record(node);
                record.computePossibleAddLeafPlaces(&bins, d);
                alone.push_back(Bins::ranksOf(record));
                // The view gets a fresh record without places, so the level's walk cannot profit
                // from what the lone search found.
                pIHNode(node)->pExpNode(new GRExpNode(node));
            }
            level.computePossibleAddLeafPlaces(&bins, d);
            std::vector<std::vector<int>> together;
            for (GRNode* node : GRDListObjects<GRNode>(*level.pExpandNodeDList()))
                together.push_back(Bins::ranksOf(*pIHNode(node)->pExpNode()));
            // Both vectors follow the order of the expand list, so equal positions belong to the
            // same node.
            EXPECT_EQ(together, alone);
            for (GRNode* node : own)
                pIHNode(node)->pExpNode(nullptr);
            // The listed nodes came from the digraph, so the list is emptied without the deep form
            // that is used for the bins.
            level.pExpandNodeDList()->deleteAllFromDList();
            bins.deepDeleteAllFromDList();
        }
    }
}

} // namespace
