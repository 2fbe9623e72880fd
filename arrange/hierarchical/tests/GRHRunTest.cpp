#include "gr/hierarchical/plain/GRHRun.h"

#include "GRHKeptLevels.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A digraph of 40 by 40 nodes that keeps its levels after the run.
struct Drawn : GRHKeptLevels {
    using GRHKeptLevels::GRHKeptLevels;
    GRHDigraph* view() { return static_cast<GRHDigraph*>(pIHDigraph(&digraph)); }
    GRHTailor* tailor() { return pHTailor(view()); }
    static GRHLevel* levelOf(GRNode* node) { return pIHNode(node)->pHLevel(); }
    int level(int i) { return levelOf(nodes[i]) ? levelOf(nodes[i])->number() : -1; }
    std::vector<GRNode*> bends(int e)
    {
        std::vector<GRNode*> result;
        if (GRPathDigraph* path = edges[e]->pChildPathDigraph()) {
            for (GRDListOb* c = path->pNodeDList()->pFirstDListOb(); c; c = c->pNextDListOb())
                result.push_back(static_cast<GRNode*>(c->pObject()));
        }
        return result;
    }
};

// Every node stands on a level whose number is its place in the level list,
// and no two nodes of a level overlap.
void expectLevelled(Drawn& d)
{
    int number = 0;
    for (GRDListOb* c = d.view()->pHLevelDList()->pFirstDListOb(); c; c = c->pNextDListOb())
        EXPECT_EQ(static_cast<GRHLevel*>(c->pObject())->number(), number++);
    std::map<int, std::vector<GRNode*>> rows;
    for (std::size_t i = 0; i < d.nodes.size(); ++i) {
        ASSERT_GE(d.level(static_cast<int>(i)), 0) << "node " << i;
        rows[d.level(static_cast<int>(i))].push_back(d.nodes[i]);
    }
    for (auto& [level, row] : rows) {
        std::sort(row.begin(), row.end(), [](GRNode* a, GRNode* b) { return a->x() < b->x(); });
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i - 1]->right(), row[i]->left()) << "level " << level;
    }
}

int yields = 0;
int justificationSeen = -1;
GRHTailor* watched = nullptr;

void watch()
{
    ++yields;
    justificationSeen = watched->hlevelJustification();
}

TEST(GRHRunTest, ResultsProgressAndTheTailorsOwnValuesAfterTheRun)
{
    Drawn d(3, {{0, 1}, {1, 2}});
    d.tailor()->hlevelOrientation(GR_BOTTOM_TO_TOP);
    d.tailor()->hlevelJustification(GR_TOP_JUSTIFIED);
    watched = d.tailor();
    yields = 0;
    d.digraph.yieldFunction(watch);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    // The mirrored flow works bottom-justified and gives the caller's value back.
    EXPECT_EQ(justificationSeen, GR_BOTTOM_JUSTIFIED);
    EXPECT_EQ(d.tailor()->hlevelJustification(), GR_TOP_JUSTIFIED);
    EXPECT_GT(yields, 10);
    EXPECT_EQ(d.digraph.percentageComplete(), 100);
    EXPECT_EQ(d.view()->reoriented(), 0);
    for (GRNode* node : d.nodes)
        EXPECT_TRUE(pIHNode(node)->isPreviouslyLaid());
    d.digraph.yieldFunction(nullptr);

    EXPECT_EQ(d.digraph.layout(), GR_LAYOUT_UNCHANGED);
    d.tailor()->forceRecalculation(1);
    EXPECT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(pHLevelDList(d.view())->itemsInDList(), 3);
    EXPECT_EQ(pHLevelDList(nullptr), nullptr);
}

std::vector<GRNode*> nodeOrder(GRDigraph& digraph)
{
    std::vector<GRNode*> order;
    for (GRDListOb* c = digraph.pNodeDList()->pFirstDListOb(); c; c = c->pNextDListOb())
        order.push_back(static_cast<GRNode*>(c->pObject()));
    return order;
}

GRDigraph* growing = nullptr;
GRNode* grown = nullptr;
std::vector<std::vector<GRNode*>> ordersSeen;

// Adds a node while the run has taken the pieces out of the digraph.
void growOnce()
{
    if (!grown && growing->numberOfNodes() == 0)
        grown = growing->addNode();
    ordersSeen.push_back(nodeOrder(*growing));
}

TEST(GRHRunTest, ANodeAddedDuringTheRunLeavesTheNodesInTheRunsOrder)
{
    // A loose node, then a chain.
    Drawn d(8, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
    growing = &d.digraph;
    grown = nullptr;
    ordersSeen.clear();
    d.digraph.yieldFunction(growOnce);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    d.digraph.yieldFunction(nullptr);
    // The last yield comes after the lists are put back; the one before it
    // shows the run's own order.
    ASSERT_GE(ordersSeen.size(), 2u);
    const std::vector<GRNode*>& runsOrder = ordersSeen[ordersSeen.size() - 2];
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(runsOrder.size(), 9u);
    EXPECT_EQ(runsOrder.front(), grown);
    EXPECT_EQ(nodeOrder(d.digraph), runsOrder);
}

TEST(GRHRunTest, ARandomStartPlacesEveryNodeWithoutLevels)
{
    Drawn d(4, {{0, 1}, {1, 2}, {2, 3}});
    d.tailor()->randomize(1);
    d.tailor()->hlevelOrientation(GR_LEFT_TO_RIGHT);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(d.view()->pHLevelDList()->itemsInDList(), 0);
    std::set<std::pair<long, long>> centres;
    for (GRNode* node : d.nodes)
        centres.emplace(node->x(), node->y());
    EXPECT_GT(centres.size(), 1u);
}

TEST(GRHRunTest, TreesHangingOffACycleComeBackBesideTheirGateway)
{
    // A cycle 0-1-2 with a tree below 2 (3, 4 and 5 under 4) and a root 6 above 0.
    Drawn d(7, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {2, 4}, {4, 5}, {6, 0}});
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    expectLevelled(d);
    EXPECT_EQ(d.level(3), d.level(2) + 1);
    EXPECT_EQ(d.level(4), d.level(2) + 1);
    EXPECT_EQ(d.level(5), d.level(4) + 1);
    EXPECT_EQ(d.level(6), d.level(0) - 1);
    EXPECT_EQ(d.view()->pReducedDigraphDList()->itemsInDList(), 0);
    for (GRNode* node : d.nodes)
        EXPECT_EQ(node->pParentBDigraph(), &d.digraph);
}

TEST(GRHRunTest, LooseNodesSelfLoopsAndParallelEdges)
{
    Drawn d(5, {{0, 1}, {1, 2}, {2, 0}, {0, 1}, {1, 1}});
    // One piece, so that the loose nodes come back through the levels.
    pHExpert(d.view())->detectConnectedGraphs(0);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    // The loose nodes 3 and 4 come back onto levels with the others.
    expectLevelled(d);

    // The loop runs through a bend on the level below its node and an
    // invisible one two levels below.
    const auto loop = d.bends(4);
    ASSERT_EQ(loop.size(), 3u);
    std::multiset<int> levels;
    for (GRNode* bend : loop)
        levels.insert(Drawn::levelOf(bend) ? Drawn::levelOf(bend)->number() : -1);
    EXPECT_EQ(levels.count(d.level(1) + 1), 2u);
    EXPECT_EQ(levels.count(d.level(1) + 2), 1u);
    EXPECT_EQ(d.edges[4]->pFromNode(), d.nodes[1]);

    // The parallel edges keep their own routes, side by side.
    ASSERT_EQ(d.bends(0).empty(), d.bends(3).empty());
    EXPECT_NE(d.edges[0]->pChildPathDigraph(), d.edges[3]->pChildPathDigraph());
}

TEST(GRHRunTest, UndirectedTreeGrowsAroundItsHighestDegreeNode)
{
    // Node 0 has the highest degree; its four trees hang above and below it.
    Drawn d(6, {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {0, 5}});
    d.tailor()->undirected(1);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    expectLevelled(d);
    bool above = false;
    bool below = false;
    for (int i : {1, 2, 3, 5}) {
        EXPECT_EQ(std::abs(d.level(i) - d.level(0)), 1) << i;
        above = above || d.level(i) < d.level(0);
        below = below || d.level(i) > d.level(0);
    }
    EXPECT_TRUE(above && below);
    for (GRDListOb* c = d.view()->pHLevelDList()->pFirstDListOb(); c; c = c->pNextDListOb())
        EXPECT_GT(static_cast<GRHLevel*>(c->pObject())->pHNodeDList()->itemsInDList(), 0);
}

TEST(GRHRunTest, NamedLooseNodesAreTiledByName)
{
    Drawn d(3, {});
    pHExpert(d.view())->detectConnectedGraphs(0);
    const char* names[] = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i)
        d.nodes[i]->pNameText()->pString(names[i]);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    std::map<long, std::vector<std::pair<long, int>>> rows;
    for (int i = 0; i < 3; ++i)
        rows[d.level(i)].emplace_back(d.nodes[i]->x(), i);
    // Filled in name order, level by level, each row from x = 0.
    std::vector<int> order;
    for (auto& [level, row] : rows) {
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row.front().first, 0);
        for (auto [x, i] : row)
            order.push_back(i);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

TEST(GRHRunTest, BentEdgesAreDrawnPieceByPiece)
{
    // Two pieces, each with an edge bent across a level.
    Drawn d(6, {{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}});
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    GRDList* drawn = d.digraph.pDrawEdgeDList();
    EXPECT_EQ(drawn->itemsInDList(), 8);
    EXPECT_EQ(d.digraph.pDrawNodeDList()->itemsInDList(), 6);
    for (GRDListOb* c = drawn->pFirstDListOb(); c; c = c->pNextDListOb())
        EXPECT_TRUE(static_cast<GREdge*>(c->pObject())->isPathEdge());
}

TEST(GRHRunTest, EveryPieceOfSelfLoopsAndParallelEdgesIsDrawnOnce)
{
    Drawn d(3, {{0, 0}, {0, 1}, {0, 1}, {1, 2}, {2, 2}, {2, 2}});
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    std::multiset<GREdge*> drawn;
    GRDList* list = d.digraph.pDrawEdgeDList();
    for (GRDListOb* c = list->pFirstDListOb(); c; c = c->pNextDListOb())
        drawn.insert(static_cast<GREdge*>(c->pObject()));
    std::multiset<GREdge*> pieces;
    for (GRDListOb* c = d.digraph.pEdgeDList()->pFirstDListOb(); c; c = c->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(c->pObject());
        GRPathDigraph* path = edge->pChildPathDigraph();
        if (!path) {
            pieces.insert(edge);
            continue;
        }
        for (GRDListOb* p = path->pEdgeDList()->pFirstDListOb(); p; p = p->pNextDListOb())
            pieces.insert(static_cast<GREdge*>(p->pObject()));
    }
    EXPECT_EQ(drawn, pieces);
}

TEST(GRHRunTest, AnIncrementalRunKeepsTheLevelsOfTheLastOne)
{
    Drawn d(5, {{0, 1}, {1, 2}, {0, 3}, {3, 2}});
    d.tailor()->incrementalLayout(1);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(d.level(i));
    d.tailor()->forceRecalculation(1);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    expectLevelled(d);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.level(i), first[static_cast<std::size_t>(i)]) << i;
    // Trees are kept for the next run, and the tailor gets its own values back.
    EXPECT_EQ(pHExpert(d.view())->detectTrees(), 1);
    EXPECT_EQ(d.tailor()->discardHLevels(), 0);
}

// Random digraphs under random settings: every run answers 6 twice, and no
// two nodes overlap unless the start was random.
TEST(GRHRunTest, RandomSettingsNeverLetNodesOverlap)
{
    const int orientations[] = {GR_TOP_TO_BOTTOM, GR_BOTTOM_TO_TOP, GR_LEFT_TO_RIGHT, GR_RIGHT_TO_LEFT};
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const int n = static_cast<int>(random() % 40);
        std::vector<std::pair<int, int>> arcs;
        for (int i = 0; n > 0 && i < static_cast<int>(random() % (2 * n + 1)); ++i)
            arcs.emplace_back(static_cast<int>(random() % n), static_cast<int>(random() % n));
        Drawn d(n, arcs);
        for (GRNode* node : d.nodes) {
            node->resize(10 + static_cast<long>(random() % 60), 10 + static_cast<long>(random() % 60));
            const unsigned r = random();
            pIHNode(node)->invertible(r % 7 == 0);
            pIHNode(node)->stretchable(r % 5 == 0);
            pIHNode(node)->numberOfInPorts(r % 13 == 0 ? 2 : 0);
            pIHNode(node)->numberOfOutPorts(r % 13 == 0 ? 3 : 0);
        }
        const unsigned o = random();
        GRHTailor* t = d.tailor();
        t->hlevelOrientation(orientations[o % 4]);
        t->hlevelJustification(static_cast<int>((o >> 2) % 3));
        t->undirected((o >> 4) & 1);
        pHExpert(d.view())->highQuality((o >> 5) & 1);
        t->usePorts((o >> 6) & 1);
        t->properHierarchy(((o >> 7) & 3) != 0);
        t->incrementalLayout(((o >> 9) & 7) == 0);
        t->randomize(((o >> 12) & 15) == 0);
        pHExpert(d.view())->detectConnectedGraphs(((o >> 16) & 3) != 0);
        t->magnifiedSpacing(((o >> 18) & 3) == 0);
        ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE) << seed;
        for (std::size_t i = 0; !t->randomize() && i < d.nodes.size(); ++i) {
            for (std::size_t j = i + 1; j < d.nodes.size(); ++j) {
                GRNode* p = d.nodes[i];
                GRNode* q = d.nodes[j];
                EXPECT_TRUE(p->right() <= q->left() || q->right() <= p->left() || p->top() <= q->bottom()
                    || q->top() <= p->bottom())
                    << "seed " << seed << " nodes " << i << " and " << j;
            }
        }
        t->forceRecalculation(1);
        ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE) << seed;
    }
}

// The layered view as it would be if stretchable nodes without edges took the
// stretchable size too: wherever the others take it, so do they.
class StretchingLooseNodes : public GRHDigraph {
public:
    using GRHDigraph::GRHDigraph;
    void setDefaultParameters() override
    {
        GRHDigraph::setDefaultParameters();
        stretchLooseNodes();
    }
    void preprocessOrientation() override
    {
        GRHDigraph::preprocessOrientation();
        if (reoriented())
            stretchLooseNodes();
    }

private:
    void stretchLooseNodes()
    {
        GRHTailor* tailor = pHTailor();
        for (GRDListOb* c = pDigraph()->pNodeDList()->pFirstDListOb(); c; c = c->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(c->pObject());
            if (tailor->undirected() && pIHNode(node)->stretchable() && node->degree() == 0)
                node->resize(tailor->stretchableSize(), node->height());
        }
    }
};

// Pairs of nodes that overlap after a layered run of three loose boxes, the
// middle one stretchable and taller than the stretchable size, beside an edge
// between two boxes; undirected, in the given orientation and justification.
int overlapsOfLooseBoxes(int orientation, int justification)
{
    GRDigraph digraph(nullptr, 0);
    std::vector<GRNode*> nodes;
    for (auto [width, height] : {std::pair{50L, 30L}, {30L, 70L}, {80L, 40L}, {50L, 30L}, {50L, 30L}}) {
        nodes.push_back(digraph.addNode());
        nodes.back()->resize(width, height);
    }
    pIHNode(nodes[1])->stretchable(1);
    digraph.addEdge(nodes[3], nodes[4]);
    GRHTailor* tailor = pHTailor(pIHDigraph(&digraph));
    tailor->undirected(1);
    tailor->hlevelOrientation(orientation);
    tailor->hlevelJustification(justification);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE);
    int overlaps = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            GRNode* p = nodes[i];
            GRNode* q = nodes[j];
            overlaps += p->left() < q->right() && q->left() < p->right() && p->bottom() < q->top()
                && q->bottom() < p->top();
        }
    }
    return overlaps;
}

// Lays out with the view that stretches loose nodes too in place of the
// installed one.
class LooseNodesStretched {
public:
    LooseNodesStretched()
        : installed_(GRSetStyleFactories(GR_STYLE_HIERARCHICAL, {}))
    {
        GRStyleFactories factories = installed_;
        factories.newDigraph
            = [](GRSharedView* shared) -> GRStyleDigraph* { return new StretchingLooseNodes(shared); };
        GRSetStyleFactories(GR_STYLE_HIERARCHICAL, factories);
    }
    ~LooseNodesStretched() { GRSetStyleFactories(GR_STYLE_HIERARCHICAL, installed_); }
    LooseNodesStretched(const LooseNodesStretched&) = delete;
    LooseNodesStretched& operator=(const LooseNodesStretched&) = delete;

private:
    GRStyleFactories installed_;
};

// A stretchable node without edges keeps its size: stretched like the others,
// its cell among the loose nodes would be too small for it across the flow of
// a left-to-right or right-to-left drawing, and it would overlap its neighbour.
TEST(GRHRunTest, LooseStretchableNodesKeepTheirSizeSoTheyDoNotOverlap)
{
    struct Case {
        int orientation, justification;
        int overlaps, overlapsIfStretched;
    };
    const Case cases[] = {
        {GR_LEFT_TO_RIGHT, GR_TOP_JUSTIFIED, 0, 1},
        {GR_RIGHT_TO_LEFT, GR_TOP_JUSTIFIED, 0, 1},
        {GR_LEFT_TO_RIGHT, GR_CENTER_JUSTIFIED, 0, 0},
        {GR_TOP_TO_BOTTOM, GR_TOP_JUSTIFIED, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", justification "
            + std::to_string(c.justification));
        EXPECT_EQ(overlapsOfLooseBoxes(c.orientation, c.justification), c.overlaps);
        LooseNodesStretched stretched;
        EXPECT_EQ(overlapsOfLooseBoxes(c.orientation, c.justification), c.overlapsIfStretched);
    }
}

TEST(GRHRunTest, AChildLeftOfItsOnlyParentFavoursTheLeftKey)
{
    Drawn d(3, {{0, 1}, {1, 2}});
    GRHDigraph* view = d.view();
    GRHLevel* top = view->addHLevel(nullptr);
    GRHLevel* middle = view->addHLevel(top);
    GRHLevel* bottom = view->addHLevel(middle);
    top->insertNode(nullptr, d.nodes[0]);
    middle->insertNode(nullptr, d.nodes[1]);
    d.nodes[0]->moveTo(100, 0);
    d.nodes[1]->moveTo(50, 0);
    EXPECT_EQ(view->favorLeft(d.nodes[1], bottom), 1);
    d.nodes[1]->moveTo(150, 0);
    EXPECT_EQ(view->favorLeft(d.nodes[1], bottom), 0);
    // Toward the level above, its single child decides the same way.
    EXPECT_EQ(view->favorLeft(d.nodes[1], top), 0);
    EXPECT_EQ(view->favorLeft(d.nodes[0], top), 1);
}

TEST(GRHRunTest, ACopyTakesTheSettingsButNoLevels)
{
    Drawn d(2, {{0, 1}});
    d.tailor()->hlevelSpacing(50);
    pHExpert(d.view())->averagedLevelAssignment(1);
    d.view()->reducePass(2);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    GRHDigraph copy(*d.view());
    EXPECT_EQ(pHTailor(&copy)->hlevelSpacing(), 50);
    EXPECT_EQ(pHExpert(&copy)->averagedLevelAssignment(), 1);
    EXPECT_EQ(copy.reducePass(), 2);
    EXPECT_EQ(copy.pHLevelDList()->itemsInDList(), 0);
    EXPECT_GT(d.view()->pHLevelDList()->itemsInDList(), 0);
}

TEST(GRHRunTest, TheDummyNodeTakesThreeQuartersOfTheMeanWidth)
{
    Drawn none(0, {});
    none.view()->setDefaultDummyNodeAttributes();
    EXPECT_EQ(none.view()->pDummyNode()->width(), 40);
    EXPECT_EQ(none.view()->pDummyNode()->height(), 40);
    EXPECT_FALSE(none.view()->pDummyNode()->isVisible());

    Drawn two(2, {});
    two.nodes[0]->resize(40, 30);
    two.nodes[1]->resize(80, 50);
    two.view()->setDefaultDummyNodeAttributes();
    EXPECT_EQ(two.view()->pDummyNode()->width(), 45);
    EXPECT_EQ(two.view()->pDummyNode()->height(), 30);
}

TEST(GRHRunTest, ParallelEdgesAreSpreadAroundTheirRepresentative)
{
    Drawn d(2, {});
    d.view()->multiEdgeSpacing(8);
    EXPECT_EQ(d.view()->xMultiEdgeMove(nullptr, 0, 3), -8);
    EXPECT_EQ(d.view()->xMultiEdgeMove(nullptr, 1, 3), 0);
    EXPECT_EQ(d.view()->xMultiEdgeMove(nullptr, 2, 3), 8);
    EXPECT_EQ(d.view()->yMultiEdgeMove(nullptr, 2, 3), 0);
}

TEST(GRHRunTest, PiecesKeepTheCallersJustificationAndTheirLevelsAreRenumbered)
{
    // Two pieces, each with a short and a tall node on its second level.
    Drawn d(6, {{0, 1}, {0, 2}, {3, 4}, {3, 5}});
    d.nodes[2]->resize(40, 80);
    d.nodes[5]->resize(40, 80);
    d.tailor()->hlevelOrientation(GR_BOTTOM_TO_TOP);
    d.tailor()->hlevelJustification(GR_TOP_JUSTIFIED);
    int marker = 0;
    for (GRNode* node : d.nodes)
        node->pUserField(&marker);
    ASSERT_EQ(d.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(d.nodes[1]->top(), d.nodes[2]->top());
    EXPECT_EQ(d.nodes[4]->top(), d.nodes[5]->top());
    expectLevelled(d);
    for (GRNode* node : d.nodes)
        EXPECT_EQ(node->pUserField(), &marker);
}

} // namespace
