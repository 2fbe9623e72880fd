// Circular runs: one circle, circles of clusters, loose nodes, resets and a
// property run over random digraphs.
#include "GRLayoutFault.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Built {
    GRDigraph digraph{nullptr, 1};
    std::vector<GRNode*> nodes;

    Built(int n, const std::vector<std::pair<int, int>>& arcs, long width = 30, long height = 20)
    {
        for (int i = 0; i < n; ++i) {
            nodes.push_back(digraph.addNode());
            nodes.back()->resize(width, height);
        }
        for (auto [a, b] : arcs)
            digraph.addEdge(nodes[std::size_t(a)], nodes[std::size_t(b)]);
    }
    GRCGraph* graph() { return pICGraph(&digraph); }
};

std::vector<std::pair<int, int>> cycle(int n, int first = 0)
{
    std::vector<std::pair<int, int>> arcs;
    for (int i = 0; i < n; ++i)
        arcs.emplace_back(first + i, first + (i + 1) % n);
    return arcs;
}

bool overlap(GRNode* a, GRNode* b)
{
    return std::abs(a->x() - b->x()) * 2 < a->width() + b->width()
        && std::abs(a->y() - b->y()) * 2 < a->height() + b->height();
}

double distance(long ax, long ay, long bx, long by)
{
    return std::hypot(double(ax - bx), double(ay - by));
}

// What the clusters looked like when the last run had placed every node.
struct ClusterShot {
    long x;
    long y;
    double radius;
    bool mainSite;
    bool star;
    GRNode* hub;
    std::vector<std::pair<long, long>> ring;
};

std::vector<ClusterShot> shots;

class RecordingCGraph : public GRCGraph {
public:
    using GRCGraph::GRCGraph;
    void positionFinal() override
    {
        GRCGraph::positionFinal();
        shots.clear();
        const bool manySites = pMainSiteDList()->itemsInDList() > 1;
        for (GRDListOb* cell = pClusterDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* c = static_cast<GRCluster*>(cell->pObject());
            ClusterShot shot{c->centerX(), c->centerY(), c->radius(), c->isMainSite() != 0, c->isStar() != 0,
                c->pHub(), {}};
            for (GRDListOb* n = c->pNodeDList()->pFirstDListOb(); n; n = n->pNextDListOb()) {
                auto* node = static_cast<GRNode*>(n->pObject());
                // Out nodes of main sites stand on the ring of main sites.
                const bool onBigRing = manySites && c->isMainSite() && c->pOutNodeDList()->searchDList(node);
                if (node != shot.hub && !onBigRing && !(c->numberOfNodes() == 1))
                    shot.ring.emplace_back(node->x(), node->y());
            }
            shots.push_back(shot);
        }
    }
};

// Lays out with the recording view in place of the installed one.
class Recording {
public:
    Recording()
    {
        GRStyleFactories factories = GRSetStyleFactories(1, {});
        previous_ = factories;
        factories.newDigraph
            = [](GRSharedView* shared) -> GRStyleDigraph* { return new RecordingCGraph(shared); };
        GRSetStyleFactories(1, factories);
    }
    ~Recording() { GRSetStyleFactories(1, previous_); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

private:
    GRStyleFactories previous_;
};

void expectNoOverlaps(const Built& b, int round)
{
    for (std::size_t i = 0; i < b.nodes.size(); ++i)
        for (std::size_t j = i + 1; j < b.nodes.size(); ++j)
            EXPECT_FALSE(overlap(b.nodes[i], b.nodes[j])) << "round " << round << ": " << i << " " << j;
}

void expectNodesOnTheirCircles()
{
    for (const ClusterShot& shot : shots) {
        for (auto [x, y] : shot.ring)
            EXPECT_NEAR(distance(x, y, shot.x, shot.y), shot.radius, 1.5);
    }
}

void expectClustersApart()
{
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GE(
                distance(shots[i].x, shots[i].y, shots[j].x, shots[j].y), shots[i].radius + shots[j].radius)
                << i << " " << j;
}

TEST(GRCLayoutTest, ACycleIsOneCircle)
{
    Recording recording;
    Built b(8, cycle(8));
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].ring.size(), 8u);
    expectNodesOnTheirCircles();
    expectNoOverlaps(b, 0);
    // Neighbours on the cycle are neighbours on the circle.
    const double side = 2.0 * shots[0].radius * std::sin(3.14159265 / 8.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(distance(b.nodes[std::size_t(i)]->x(), b.nodes[std::size_t(i)]->y(),
                        b.nodes[std::size_t((i + 1) % 8)]->x(), b.nodes[std::size_t((i + 1) % 8)]->y()),
            side, 2.0);
}

TEST(GRCLayoutTest, AStarHasItsHubAtTheCentre)
{
    Recording recording;
    std::vector<std::pair<int, int>> arcs;
    for (int leaf = 1; leaf <= 6; ++leaf)
        arcs.emplace_back(0, leaf);
    Built b(7, arcs);
    // Leaves would otherwise be cut off as trees and put back beside the hub.
    b.digraph.pExpert()->detectTrees(0);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].star);
    EXPECT_EQ(shots[0].hub, b.nodes[0]);
    EXPECT_EQ(b.nodes[0]->x(), shots[0].x);
    EXPECT_EQ(b.nodes[0]->y(), shots[0].y);
    EXPECT_EQ(shots[0].ring.size(), 6u);
    expectNodesOnTheirCircles();
    expectNoOverlaps(b, 0);
}

// Groups fix the clusters: a ring of main sites, and trees of sub sites
// hanging from them.
TEST(GRCLayoutTest, ClustersStandOnTheirOwnCirclesApart)
{
    struct Case {
        const char* name;
        std::vector<int> groups;
        std::vector<std::pair<int, int>> arcs;
        bool onePiece = false;
        // Group g + 1: size nodes joined in a cycle, numbered from size * g.
        void addRing(int g, int size)
        {
            for (int i = 0; i < size; ++i)
                groups.push_back(g + 1);
            for (auto arc : cycle(size, size * g))
                arcs.push_back(arc);
        }
    };
    std::vector<Case> cases;
    {
        // Three groups of five in a triangle of clusters: three main sites.
        Case c{"triangle", {}, {}};
        for (int g = 0; g < 3; ++g) {
            c.addRing(g, 5);
            c.arcs.emplace_back(5 * g, 5 * ((g + 1) % 3) + 2);
        }
        cases.push_back(c);
    }
    {
        // A chain of four groups: one main site with a tree of sub sites.
        Case c{"chain", {}, {}};
        for (int g = 0; g < 4; ++g) {
            c.addRing(g, 4);
            if (g > 0)
                c.arcs.emplace_back(4 * g - 1, 4 * g);
        }
        cases.push_back(c);
    }
    {
        // A ring of four groups with a branch of two groups on one of them.
        Case c{"ring with branches", {}, {}};
        for (int g = 0; g < 6; ++g)
            c.addRing(g, 4);
        for (int g = 0; g < 4; ++g)
            c.arcs.emplace_back(4 * g + 1, 4 * ((g + 1) % 4));
        c.arcs.emplace_back(2, 16);
        c.arcs.emplace_back(18, 20);
        cases.push_back(c);
    }
    {
        // Eight separate rings in one piece: main sites without out nodes,
        // whose circles are wider than the arcs they get on the ring of main
        // sites.
        Case c{"separate rings", {}, {}, true};
        for (int g = 0; g < 8; ++g)
            c.addRing(g, 16);
        cases.push_back(c);
    }
    Recording recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b(int(c.groups.size()), c.arcs);
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            pICNode(b.nodes[i])->groupID(c.groups[i]);
        b.digraph.pExpert()->detectConnectedGraphs(c.onePiece ? 0 : 1);
        ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
        expectNodesOnTheirCircles();
        expectClustersApart();
        expectNoOverlaps(b, 0);
    }
}

// A sub-site out node that trades places with a node of another size toward
// the middle of the order leaves the ring placed again in the new order, so
// that no two members overlap.
TEST(GRCLayoutTest, AMovedSubSiteOutNodeLeavesItsRingPlacedAgain)
{
    // Without inner edges every trade keeps the crossings at none, so the
    // first candidate in the middle is taken.
    Built b(7, {});
    const long sizes[] = {10, 120, 10, 120, 10, 120, 10};
    for (std::size_t i = 0; i < 7; ++i)
        b.nodes[i]->resize(sizes[i], sizes[i]);
    GRCGraph* graph = b.graph();
    GRCluster* site = graph->addCluster();
    for (GRNode* node : b.nodes)
        site->insertNode(node);
    site->pInNodeDList()->copyDList(site->pNodeDList());
    site->pParentCluster(graph->pVirtualCluster());
    site->isMainSite(1);
    graph->pMainSiteDList()->addIntoDList(nullptr, site);
    graph->createEdgeDLists();
    graph->calculateCNodeDiagonalLengthPlus();
    site->calculateRadius();
    pICNode(b.nodes[6])->subSiteOutNode(1);
    site->positionInNodes();
    graph->positionMainSiteSubSiteOutNodes();
    EXPECT_NE(site->pInNodeDList()->pLastDListOb()->pObject(), b.nodes[6]);
    expectNoOverlaps(b, 0);
    graph->pMainSiteDList()->deleteAllFromDList();
    graph->discardClusters();
}

TEST(GRCLayoutTest, AfterARunNoClusterIsLeftButGroupsAndNetworksStay)
{
    Built b(8, cycle(8));
    setIPAddressFromString(pICNode(b.nodes[0])->pIPAddress(), "10.1.2.3");
    b.graph()->buildSubnetMaskDList();
    pICNode(b.nodes[1])->groupID(4);
    b.graph()->pCTailor()->automateGroupIDs(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(b.graph()->pClusterDList()->itemsInDList(), 0);
    EXPECT_EQ(b.graph()->pClusterGraph(), nullptr);
    EXPECT_EQ(b.graph()->pSubnetMaskDList()->itemsInDList(), 1);
    for (GRNode* node : b.nodes) {
        EXPECT_EQ(pICNode(node)->pCluster(), nullptr);
        EXPECT_NE(pICNode(node)->groupID(), 0);
    }
    EXPECT_EQ(pICNode(b.nodes[1])->groupID(), 4);
    // A second run starts from clean nodes.
    b.digraph.needsRecalculation(1);
    EXPECT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
}

TEST(GRCLayoutTest, LooseNodesOfOneGroupFormACircleOfTheirOwn)
{
    Recording recording;
    Built b(10, {});
    for (int i = 0; i < 4; ++i)
        pICNode(b.nodes[std::size_t(i)])->groupID(3);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    expectNoOverlaps(b, 0);
    // The four stand around a point apart from the six.
    double cx = 0.0;
    double cy = 0.0;
    for (int i = 0; i < 4; ++i) {
        cx += double(b.nodes[std::size_t(i)]->x()) / 4.0;
        cy += double(b.nodes[std::size_t(i)]->y()) / 4.0;
    }
    const double r0 = std::hypot(b.nodes[0]->x() - cx, b.nodes[0]->y() - cy);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(
            std::hypot(b.nodes[std::size_t(i)]->x() - cx, b.nodes[std::size_t(i)]->y() - cy), r0, 2.0);
}

// The digraph of connected digraphs sets up its own view of every style the
// owner has a view of, and of the hierarchical style that arranges the pieces;
// the owner's views keep their settings, and no other view is made.
TEST(GRCLayoutTest, TheDigraphOfPiecesSetsUpItsOwnViews)
{
    struct Case {
        std::vector<int> ownerStyles;
        std::array<bool, GR_STYLE_COUNT> setUp;
    };
    const Case cases[] = {
        {{GR_STYLE_CIRCULAR}, {true, true, false, false}},
        {{GR_STYLE_HIERARCHICAL, GR_STYLE_ORTHOGONAL}, {true, false, false, true}},
        {{GR_STYLE_SYMMETRIC}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        GRDigraph owner(nullptr, c.ownerStyles.front());
        for (int style : c.ownerStyles)
            owner.pSharedView()->pStyleView(style);
        for (int style = 0; style < GR_STYLE_COUNT; ++style) {
            const bool own = std::ranges::find(c.ownerStyles, style) != c.ownerStyles.end();
            ASSERT_EQ(owner.pSharedView()->pQueryStyleView(style) != nullptr, own) << style;
        }
        GRDigraph* pieces = owner.pDigraphOfConnectedDigraphs();
        for (int style = 0; style < GR_STYLE_COUNT; ++style) {
            SCOPED_TRACE("owner of style " + std::to_string(c.ownerStyles.front()) + ", view of style "
                + std::to_string(style));
            auto* view = static_cast<GRStyleDigraph*>(pieces->pSharedView()->pQueryStyleView(style));
            ASSERT_EQ(view != nullptr, c.setUp[std::size_t(style)]);
            if (view) {
                EXPECT_EQ(view->pTailor()->tileDisconnectedNodesToGrid(), 0);
                EXPECT_EQ(view->pExpert()->detectConnectedGraphs(), 0);
                EXPECT_EQ(view->pTailor()->generateDrawingLists(), 1);
                EXPECT_EQ(view->pTailor()->magnifiedSpacing(), 1);
            }
            if (auto* mine = static_cast<GRStyleDigraph*>(owner.pSharedView()->pQueryStyleView(style))) {
                EXPECT_EQ(mine->pTailor()->tileDisconnectedNodesToGrid(), 1);
                EXPECT_EQ(mine->pExpert()->detectConnectedGraphs(), 1);
                EXPECT_EQ(mine->pTailor()->magnifiedSpacing(), 0);
            }
        }
        // The hierarchical view spreads the pieces wider than nodes.
        GRHTailor* blocks = static_cast<GRHDigraph*>(pieces->pHDigraph())->pHTailor();
        EXPECT_EQ(blocks->hnodeSpacing(), 100);
        EXPECT_EQ(blocks->hlevelSpacing(), 100);
    }
}

// How the pieces lie does not hang on whether the digraph got its style
// before or after its nodes (and so on whether it has a hierarchical view).
TEST(GRCLayoutTest, PiecesLieAlikeWhenTheStyleIsChosenFirstOrLast)
{
    std::vector<GRRect> bounds;
    for (bool styleFirst : {true, false}) {
        GRDigraph digraph(nullptr, styleFirst ? GR_STYLE_CIRCULAR : GR_STYLE_HIERARCHICAL);
        std::vector<GRNode*> ring;
        for (int i = 0; i < 12; ++i)
            ring.push_back(digraph.addNode());
        for (int i = 0; i < 12; ++i)
            digraph.addEdge(ring[std::size_t(i)], ring[std::size_t((i + 1) % 12)]);
        digraph.addEdge(ring[0], ring[6]);
        for (int pair = 0; pair < 4; ++pair)
            digraph.addEdge(digraph.addNode(), digraph.addNode());
        digraph.layoutStyle(GR_STYLE_CIRCULAR);
        ASSERT_EQ(digraph.layout(), GR_LAYOUT_DONE);
        bounds.push_back(*digraph.pBoundingRect());
    }
    EXPECT_EQ(bounds[0].width(), bounds[1].width());
    EXPECT_EQ(bounds[0].height(), bounds[1].height());
}

TEST(GRCLayoutTest, RandomStartRunsTheTailAndRepeats)
{
    Built b(6, cycle(6));
    b.digraph.pTailor()->randomize(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    std::vector<std::pair<long, long>> first;
    for (GRNode* node : b.nodes)
        first.emplace_back(node->x(), node->y());
    b.digraph.needsRecalculation(1);
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    for (std::size_t i = 0; i < b.nodes.size(); ++i)
        EXPECT_EQ(first[i], std::make_pair(b.nodes[i]->x(), b.nodes[i]->y()));
}

TEST(GRCLayoutTest, AnEdgeReturnsToTheListItLeft)
{
    Built b(4, cycle(4));
    GRCluster* c = b.graph()->addCluster();
    for (GRNode* node : b.nodes)
        c->insertNode(node);
    b.graph()->createEdgeDLists();
    GRNode* to = b.nodes[1];
    auto* edge = static_cast<GREdge*>(to->pInEdgeDList()->pFirstDListOb()->pObject());
    GRDList* inner = pICNode(to)->pInCEdgeDList();
    inner->addIntoDList(nullptr, edge);
    edge->disconnect(2, 1);
    EXPECT_EQ(inner->itemsInDList(), 0);
    EXPECT_EQ(pICNode(to)->pCEdgeDList()->searchDList(edge), nullptr);
    edge->connect(edge->pFromNode(), to, 2);
    EXPECT_NE(inner->searchDList(edge), nullptr);
    EXPECT_NE(pICNode(to)->pCEdgeDList()->searchDList(edge), nullptr);
    b.graph()->discardClusters();
}

TEST(GRCLayoutTest, GroupsMarkTheDigraphOnlyWhenTheyChangeAndResetToNone)
{
    Built b(3, cycle(3));
    ASSERT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    EXPECT_EQ(setGroupID(pICNode(b.nodes[0]), 0), 0);
    EXPECT_EQ(b.digraph.needsRecalculation(), 0);
    EXPECT_EQ(setGroupID(pICNode(b.nodes[0]), 5), 5);
    EXPECT_EQ(b.digraph.needsRecalculation(), 1);
    pICNode(b.nodes[2])->groupID(6);
    // A copy of a node keeps its group.
    GRNode* copy = b.digraph.addNode();
    copy->vCopy(b.nodes[2]);
    EXPECT_EQ(pICNode(copy)->groupID(), 6);
    b.digraph.discardNode(copy);
    EXPECT_EQ(resetGroupIDs(b.graph()), 0);
    for (GRNode* node : b.nodes)
        EXPECT_EQ(getGroupID(pICNode(node)), 0);
}

TEST(GRCLayoutTest, PlainFunctionsOfTheRunAnswerTheirDefaultsForNull)
{
    EXPECT_EQ(pICEdge(nullptr), nullptr);
    EXPECT_EQ(pSubsiteDigraph(nullptr), nullptr);
    EXPECT_EQ(buildSubnetMaskDList(nullptr), 0);
    EXPECT_EQ(resetGroupIDs(nullptr), 0);
    int object = 0;
    EXPECT_EQ(static_cast<void*>(GRClusterCastDown(&object)), &object);
    EXPECT_EQ(static_cast<void*>(GRIPClusterCastDown(&object)), &object);
    EXPECT_EQ(static_cast<void*>(GRNetMaskClusterCastDown(&object)), &object);
    EXPECT_EQ(static_cast<void*>(GRNetQSDListCastDown(&object)), &object);
    EXPECT_EQ(static_cast<void*>(GRCEdgeCastDown(&object)), &object);
    Built b(2, {{0, 1}});
    auto* edge = static_cast<GREdge*>(b.digraph.pEdgeDList()->pFirstDListOb()->pObject());
    EXPECT_NE(pICEdge(edge), nullptr);
}

// Seeded random digraphs with self-loops, parallel edges, loose nodes, one
// node and none, nodes of mixed sizes, some groups, varied clustering
// settings, in pieces or as one piece, each handed to the check with its
// round.
void forEachRandomDigraph(const std::function<void(Built&, int)>& check)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        const int n = round < 2 ? round : 1 + int(random() % 60);
        const int m = n == 0 ? 0 : int(random() % unsigned(2 * n + 1));
        std::vector<std::pair<int, int>> arcs;
        for (int e = 0; e < m; ++e)
            arcs.emplace_back(int(random() % unsigned(n)), int(random() % unsigned(n)));
        Built b(n, arcs);
        for (GRNode* node : b.nodes) {
            node->resize(10 + long(random() % 60), 10 + long(random() % 40));
            if (random() % 5 == 0)
                pICNode(node)->groupID(1 + int(random() % 4));
        }
        GRCTailor* tailor = b.graph()->pCTailor();
        tailor->clusterByBiconnectivity(int(random() % 2));
        tailor->edgeDegree(long(random() % 6));
        tailor->disableMinimumNodesInCluster(int(random() % 2));
        tailor->disableMaximumNodesInCluster(int(random() % 3 == 0));
        tailor->maximumNodesInCluster(4 + long(random() % 20));
        b.digraph.pExpert()->detectTrees(int(random() % 2));
        // Every third digraph is laid out as one piece, loose nodes and all.
        b.digraph.pExpert()->detectConnectedGraphs(round % 3 != 0);
        check(b, round);
    }
}

// Every run lays out, places every node and leaves no two node rectangles
// overlapping.
TEST(GRCLayoutTest, RandomDigraphsAreLaidOutWithoutOverlaps)
{
    forEachRandomDigraph([](Built& b, int round) {
        ASSERT_EQ(layoutFault(b.digraph), "") << round;
        EXPECT_EQ(b.digraph.numberOfNodes(), int(b.nodes.size())) << round;
        for (GRNode* node : b.nodes)
            EXPECT_EQ(node->pDigraph(), &b.digraph) << round;
        expectNoOverlaps(b, round);
    });
}

// The out nodes of a main site placed the other way: on the ring of main
// sites, in list order, centred on the site's angle.
class BigRingCGraph : public GRCGraph {
public:
    using GRCGraph::GRCGraph;
    void positionMainSiteOutNodes() override
    {
        for (GRDListOb* cell = pMainSiteDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* site = static_cast<GRCluster*>(cell->pObject());
            std::vector<GRNode*> out;
            for (GRDListOb* n = site->pOutNodeDList()->pFirstDListOb(); n; n = n->pNextDListOb())
                out.push_back(static_cast<GRNode*>(n->pObject()));
            if (!site->pParentCluster() || out.empty())
                continue;
            site->calculateExtremeOutNodeAngle(site->pOutNodeDList());
            const double start = out.size() >= 2 ? site->angle() - site->outAngleOnParent() : site->angle();
            site->pParentCluster()->placeAround(out, start, 0.0);
        }
    }
};

struct Drawn {
    long overlaps = 0;
    long crossings = 0;
};

// Overlapping node pairs, and crossing pairs of edges drawn straight between
// node centres.
Drawn drawnOf(GRDigraph& digraph)
{
    std::vector<GRNode*> nodes;
    for (GRDListOb* cell = digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        nodes.push_back(static_cast<GRNode*>(cell->pObject()));
    std::vector<GREdge*> edges;
    for (GRDListOb* cell = digraph.pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        edges.push_back(static_cast<GREdge*>(cell->pObject()));
    auto side = [](GRNode* a, GRNode* b, GRNode* c) {
        const long turn = (b->x() - a->x()) * (c->y() - a->y()) - (b->y() - a->y()) * (c->x() - a->x());
        return (turn > 0) - (turn < 0);
    };
    Drawn drawn;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            drawn.overlaps += overlap(nodes[i], nodes[j]) ? 1 : 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            GRNode* p = edges[i]->pFromNode();
            GRNode* q = edges[i]->pToNode();
            GRNode* r = edges[j]->pFromNode();
            GRNode* s = edges[j]->pToNode();
            if (p != r && p != s && q != r && q != s && side(p, q, r) * side(p, q, s) < 0
                && side(r, s, p) * side(r, s, q) < 0)
                ++drawn.crossings;
        }
    }
    return drawn;
}

// Lays out with the view that places out nodes on the ring of main sites in
// place of the installed one.
class OnTheBigRing {
public:
    OnTheBigRing()
    {
        GRStyleFactories factories = GRSetStyleFactories(1, {});
        previous_ = factories;
        factories.newDigraph
            = [](GRSharedView* shared) -> GRStyleDigraph* { return new BigRingCGraph(shared); };
        GRSetStyleFactories(1, factories);
    }
    ~OnTheBigRing() { GRSetStyleFactories(1, previous_); }
    OnTheBigRing(const OnTheBigRing&) = delete;
    OnTheBigRing& operator=(const OnTheBigRing&) = delete;

private:
    GRStyleFactories previous_;
};

// Offices of machines in a ring each, every office joined to the next by as
// many gateways: main sites with several out nodes each.
Drawn officesDrawn(int offices, int machines, int gateways, long width, long height)
{
    std::vector<std::pair<int, int>> arcs;
    for (int g = 0; g < offices; ++g) {
        for (auto arc : cycle(machines, machines * g))
            arcs.push_back(arc);
        const int next = (g + 1) % offices;
        for (int k = 0; k < gateways; ++k)
            arcs.emplace_back(machines * g + k, machines * next + machines - 1 - k);
    }
    Built b(offices * machines, arcs, width, height);
    for (int i = 0; i < offices * machines; ++i)
        pICNode(b.nodes[std::size_t(i)])->groupID(1 + i / machines);
    EXPECT_EQ(b.digraph.layout(), GR_LAYOUT_DONE);
    return drawnOf(b.digraph);
}

Drawn sampleDrawn(const std::filesystem::path& model)
{
    GRDigraph digraph(nullptr, 1);
    EXPECT_EQ(digraph.readModelFile(model.c_str()), 0) << model;
    digraph.layoutStyle(1);
    digraph.needsRecalculation(1);
    EXPECT_EQ(digraph.layout(), GR_LAYOUT_DONE) << model;
    return drawnOf(digraph);
}

// A main site's out nodes stand on its own ring, facing the centre, rather
// than on the ring of main sites: on the sample models the two agree (no
// main site there has two out nodes), on the offices the big ring crosses
// more edges, and on the random digraphs it puts nodes on top of each other,
// where the site's own ring and the ring of main sites part.
TEST(GRCLayoutTest, OutNodesOnTheSitesOwnRingCrossAndOverlapLess)
{
    struct Office {
        int offices, machines, gateways;
        long width, height;
    };
    const Office officeCases[]
        = {{4, 6, 2, 60, 30}, {6, 8, 3, 60, 30}, {5, 12, 4, 40, 40}, {3, 16, 3, 80, 30}};
    std::vector<std::filesystem::path> samples;
    for (const auto& entry : std::filesystem::directory_iterator(ZELT_SAMPLE_MODELS))
        samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    ASSERT_FALSE(samples.empty());

    auto drawAll = [&](std::vector<Drawn>& sampleCounts, std::vector<Drawn>& officeCounts, Drawn& random) {
        for (const auto& model : samples)
            sampleCounts.push_back(sampleDrawn(model));
        for (const Office& o : officeCases)
            officeCounts.push_back(officesDrawn(o.offices, o.machines, o.gateways, o.width, o.height));
        forEachRandomDigraph([&](Built& b, int) {
            b.digraph.layout();
            const Drawn d = drawnOf(b.digraph);
            random.overlaps += d.overlaps;
            random.crossings += d.crossings;
        });
    };
    std::vector<Drawn> ownSamples, ownOffices, bigSamples, bigOffices;
    Drawn ownRandom, bigRandom;
    drawAll(ownSamples, ownOffices, ownRandom);
    {
        OnTheBigRing bigRing;
        drawAll(bigSamples, bigOffices, bigRandom);
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].filename().string());
        EXPECT_EQ(ownSamples[i].overlaps, 0);
        EXPECT_EQ(ownSamples[i].overlaps, bigSamples[i].overlaps);
        EXPECT_EQ(ownSamples[i].crossings, bigSamples[i].crossings);
    }
    long ownCrossings = 0;
    long bigCrossings = 0;
    for (std::size_t i = 0; i < std::size(officeCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ownOffices[i].overlaps, 0);
        EXPECT_LE(ownOffices[i].crossings, bigOffices[i].crossings);
        ownCrossings += ownOffices[i].crossings;
        bigCrossings += bigOffices[i].crossings;
    }
    EXPECT_LT(ownCrossings, bigCrossings);
    EXPECT_EQ(ownRandom.overlaps, 0);
    EXPECT_GT(bigRandom.overlaps, 0);
    EXPECT_LT(ownRandom.crossings, bigRandom.crossings);
}

} // namespace
