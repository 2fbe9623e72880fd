/*
 * Checks the geometry of clusters by calling the steps of a circular layout one at a time, without
 * running a whole layout. The tests fill clusters with nodes of known size, so that radii, angles
 * and centres can be worked out by hand and compared. Order matters: edge lists come before the
 * sorting into in and out nodes, and node diagonals before the radius, which the placing of nodes
 * then uses. The fixture keeps the nodes in creation order, and the tests address them by that
 * index across all clusters.
 */
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRTransform.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class ClusterShapeTest : public testing::Test {
protected:
    ClusterShapeTest()
        : digraph(nullptr, 1)
        , graph(pICGraph(&digraph))
    {
    }

    // Appends to members without clearing it, so indices run on from one call to the next: after
    // clusters of 1 and 3 nodes, the next cluster starts at members[4].
    GRCluster* clusterOf(int count, long width, long height)
    {
        GRCluster* c = graph->addCluster();
        for (int i = 0; i < count; ++i) {
            GRNode* n = digraph.addNode();
            n->resize(width, height);
            c->insertNode(n);
            members.push_back(n);
        }
        return c;
    }

    // A ring of count nodes centred at (x, y) under a one-node parent centred
    // at (parentX, parentY); the parent's node is members[0].
    GRCluster* subClusterOf(int count, long size, long parentX, long parentY, long x, long y)
    {
        // The parent has to be made first, on an empty members, for its node to be members[0] and
        // the ring's nodes to be members[1] to members[count].
        GRCluster* parent = clusterOf(1, 10, 10);
        GRCluster* c = clusterOf(count, size, size);
        parent->center(parentX, parentY);
        c->center(x, y);
        c->pParentCluster(parent);
        return c;
    }

    // Declared before graph because members are initialised in declaration order and graph is
    // obtained from this object.
    GRDigraph digraph;
    GRCGraph* graph;
    std::vector<GRNode*> members;
};

TEST_F(ClusterShapeTest, MembersTouchAroundTheRing)
{
    GRCluster* c = clusterOf(8, 30, 40);
    graph->calculateCNodeDiagonalLengthPlus();
    // A 30 by 40 node has a diagonal of 50; with the factor 1.5 its room on the ring is 75, and
    // half of that is 37.5.
    EXPECT_DOUBLE_EQ(pICNode(members[0])->diagonalLengthPlus(), 75.0);
    EXPECT_DOUBLE_EQ(pICNode(members[0])->halfDiagonalLengthPlus(), 37.5);
    // The eight rooms laid end to end are the circumference: 600 / 2pi is about 95.5. That exceeds
    // the half diagonal of 37.5, so nothing is widened here.
    EXPECT_NEAR(c->calculateRadius(), 8 * 75.0 / 6.28318531, 1e-9);
    EXPECT_DOUBLE_EQ(c->maxHalfDiagonal(), 37.5);
}

TEST_F(ClusterShapeTest, ASmallRingIsWidenedForItsLargestNode)
{
    GRCluster* c = clusterOf(1, 30, 40);
    graph->calculateCNodeDiagonalLengthPlus();
    // One node: S / 2pi is below its half diagonal, so its room grows.
    const double r = c->calculateRadius();
    // 75 / 2pi is about 11.9, less than 37.5. calculateRadius writes the widened room back to the
    // node, so the node must be read after the call, and the radius must agree with the new room
    // rather than with 75.
    EXPECT_GT(pICNode(members[0])->diagonalLengthPlus(), 75.0);
    EXPECT_NEAR(r, pICNode(members[0])->diagonalLengthPlus() / 6.28318531, 1e-9);
}

TEST_F(ClusterShapeTest, ZeroSizedNodesGiveRadiusZeroWithoutDividingByIt)
{
    // With no room at all the circumference is 0 and so is the radius. A widening factor taken as
    // half diagonal over radius would be 0 / 0, and the resulting NaN would fail the exact
    // comparisons below.
    GRCluster* c = clusterOf(3, 0, 0);
    graph->calculateCNodeDiagonalLengthPlus();
    EXPECT_EQ(c->calculateRadius(), 0.0);
    EXPECT_EQ(pICNode(members[0])->diagonalLengthPlus(), 0.0);
}

TEST_F(ClusterShapeTest, AHubJoinedToAllOthersMakesAStar)
{
    GRCluster* c = clusterOf(5, 10, 10);
    for (std::size_t i = 1; i < 5; ++i)
        digraph.addEdge(members[0], members[i]);
    graph->createEdgeDLists();
    c->calculateInAndOutNodes();
    c->calculateInAndOutCEdges();
    // No edge leaves the cluster, so all five nodes, the hub included, are in nodes.
    EXPECT_EQ(c->pInNodeDList()->itemsInDList(), 5);
    c->checkIfStar();
    EXPECT_TRUE(c->isStar());
    EXPECT_EQ(c->pHub(), members[0]);

    // The hub stands in the middle: only the four ring nodes count, and the
    // ring is widened by k = (hub's half + largest half) / r.
    graph->calculateCNodeDiagonalLengthPlus();
    const double diagonal = std::sqrt(200.0);
    // The radius before widening: four rooms of 1.5 * 14.14 give 84.85, and 84.85 / 2pi is about
    // 13.5.
    const double first = 4 * diagonal * 1.5 / 6.28318531;
    // The hub's half and the largest half are 0.75 diagonals each, together 1.5 diagonals or 21.2,
    // so k is 21.2 / 13.5, about 1.57.
    const double k = diagonal * 1.5 / first;
    // Widening turns the factor 1.5 of each ring node into 0.5 + k, about 2.07. Four rooms of 29.3
    // then give a radius of about 18.6.
    EXPECT_NEAR(c->calculateRadius(), 4 * diagonal * (0.5 + k) / 6.28318531, 1e-9);

    // Too few nodes for a star.
    GRCluster* small = clusterOf(3, 10, 10);
    small->checkIfStar();
    EXPECT_FALSE(small->isStar());
}

TEST_F(ClusterShapeTest, EdgesToParentsMainSitesAndChildrenAreSorted)
{
    GRCluster* parent = clusterOf(1, 10, 10);
    GRCluster* main = clusterOf(1, 10, 10);
    GRCluster* self = clusterOf(3, 10, 10);
    GRCluster* child = clusterOf(1, 10, 10);
    // The flag has to be set before the sorting below, since it is what tells an edge to this
    // cluster from an edge to a sub site.
    main->isMainSite(1);
    self->pParentCluster(parent);
    // members: 0 parent, 1 main site, 2 3 4 self, 5 child
    GREdge* inner = digraph.addEdge(members[2], members[3]);
    GREdge* up = digraph.addEdge(members[2], members[0]);
    // This edge points into self, yet it is expected among the out edges of members[3]: the kind
    // of cluster at the other end decides, not the direction.
    GREdge* across = digraph.addEdge(members[1], members[3]);
    GREdge* down = digraph.addEdge(members[4], members[5]);
    graph->createEdgeDLists();
    self->calculateInAndOutNodes();
    self->calculateInAndOutCEdges();
    // members[2] reaches the parent and members[3] the main site, which makes two out nodes.
    // members[4] has an edge to the child alone, so it stays an in node and is listed as a
    // sub-site out node besides.
    EXPECT_EQ(self->pOutNodeDList()->itemsInDList(), 2);
    EXPECT_EQ(self->pInNodeDList()->itemsInDList(), 1);
    EXPECT_NE(pICNode(members[2])->pInCEdgeDList()->searchDList(inner), nullptr);
    EXPECT_NE(pICNode(members[2])->pOutCEdgeDList()->searchDList(up), nullptr);
    EXPECT_NE(pICNode(members[3])->pOutCEdgeDList()->searchDList(across), nullptr);
    EXPECT_NE(pICNode(members[4])->pSubSiteOutEdgeDList()->searchDList(down), nullptr);
    EXPECT_TRUE(pICNode(members[4])->subSiteOutNode());
    EXPECT_EQ(self->pSubSiteOutNodeDList()->itemsInDList(), 1);
    static_cast<void>(child);

    long size = 0;
    parent->pChildDList()->addIntoDList(nullptr, self);
    self->pChildDList()->addIntoDList(nullptr, child);
    parent->calculateRelativeSize(size);
    // The size is added up down the child lists, which were linked by hand just above: 1 for the
    // parent, 3 for self and 1 for the child.
    EXPECT_EQ(size, 5);
}

TEST_F(ClusterShapeTest, ASubSiteRingsItsNodesWithTheOutNodesFacingItsParent)
{
    GRCluster* c = subClusterOf(6, 20, 1000, 0, 0, 0);
    // The lists are filled by hand in place of the sorting by edges: members 1 and 2 are out
    // nodes, 3 to 6 in nodes.
    for (std::size_t i = 1; i < 7; ++i)
        (i <= 2 ? c->pOutNodeDList() : c->pInNodeDList())->addIntoDList(nullptr, members[i]);
    graph->calculateCNodeDiagonalLengthPlus();
    const double r = c->calculateRadius();
    c->positionSelf();
    for (std::size_t i = 1; i < 7; ++i) {
        const double d
            = std::hypot(static_cast<double>(members[i]->x()), static_cast<double>(members[i]->y()));
        // Node coordinates are whole numbers, so a node can lie slightly off the exact circle; the
        // tolerance leaves room for that rounding.
        EXPECT_NEAR(d, r, 1.5) << i;
    }
    // The parent lies at (1000, 0), in direction 0. Six equal nodes take 60 degrees each, so a
    // pair centred on that direction stands at plus and minus 30 degrees, further right than the
    // other four.
    for (std::size_t i : {1, 2})
        EXPECT_GT(members[i]->x(), 0) << i;
    for (std::size_t i = 3; i < 7; ++i)
        EXPECT_LT(members[i]->x(), members[1]->x()) << i;

    struct Direction {
        long px, py;
        double angle;
    };
    // Angles are expected from 0 up to 2pi, not negative as atan2 would give them: straight down
    // is 3pi/2 (4.712) instead of -pi/2. The arguments go in as both x values, then both y values.
    for (const Direction& d :
        {Direction{10, 0, 0.0}, Direction{0, 10, 1.57079633}, Direction{-10, 0, 3.14159265},
            Direction{0, -10, 4.71238898}, Direction{10, 10, 0.78539816}, Direction{-10, -10, 3.92699082}})
        EXPECT_NEAR(GRCluster::calcThetaStartChildCluster(d.px, 0, d.py, 0), d.angle, 1e-7)
            << d.px << "," << d.py;
}

TEST_F(ClusterShapeTest, ARingOfRadiusZeroKeepsItsNodesAtTheCentre)
{
    GRCluster* c = subClusterOf(3, 0, 100, 100, 7, 9);
    for (std::size_t i = 1; i < 4; ++i)
        c->pInNodeDList()->addIntoDList(nullptr, members[i]);
    graph->calculateCNodeDiagonalLengthPlus();
    EXPECT_EQ(c->calculateRadius(), 0.0);
    // An angle found by dividing a node's room by the radius would be 0 / 0 here. The nodes must
    // land exactly on the centre, hence the comparisons without tolerance.
    c->positionSelf();
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(members[i]->x(), 7);
        EXPECT_EQ(members[i]->y(), 9);
    }
}

// Reads out the objects in list order, so that two lists with cells of their own compare equal
// when they hold the same objects in the same order. The list must not be null.
std::vector<GRObject*> objectsOf(GRDList* list)
{
    std::vector<GRObject*> objects;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        objects.push_back(cell->pObject());
    return objects;
}

// A copy, made new or into another cluster, takes the numbers and the same
// nodes and children in the same order.
TEST_F(ClusterShapeTest, ACopyTakesTheNumbersAndTheListsContents)
{
    GRCluster* parent = clusterOf(1, 10, 10);
    GRCluster* child = clusterOf(1, 10, 10);
    GRCluster* source = clusterOf(5, 30, 40);
    source->pParentCluster(parent);
    // The out nodes' angle on the parent depends on the parent's radius, so this is set before
    // calculateExtremeOutNodeAngle runs.
    parent->radius(200.0);
    source->pInNodeDList()->addIntoDList(nullptr, members[2]);
    source->pInNodeDList()->addIntoDList(nullptr, members[3]);
    source->pOutNodeDList()->addIntoDList(nullptr, members[4]);
    source->pOutNodeDList()->addIntoDList(nullptr, members[5]);
    source->pSubSiteOutNodeDList()->addIntoDList(nullptr, members[6]);
    source->pChildDList()->addIntoDList(nullptr, child);
    graph->calculateCNodeDiagonalLengthPlus();
    source->calculateRadius();
    source->calculateExtremeOutNodeAngle(source->pOutNodeDList());
    source->clusterSpacing();
    source->fixed(1);
    source->groupID(4);
    source->isMainSite(1);
    // The star flag and hub are set only after the radius is calculated; set earlier, they would
    // take members[2] out of the ring and change the radius.
    source->isStar(1);
    source->pHub(members[2]);
    source->center(3, -4);
    source->angle(0.3);
    source->virtualNodes(5);
    source->totalArcLengthForVirtualNodes(7.5);

    // Both ways of copying must give the same result, so one set of checks runs on each.
    for (bool made : {false, true}) {
        SCOPED_TRACE(made ? "copy constructor" : "vCopy");
        std::unique_ptr<GRCluster> copy(made ? new GRCluster(*source) : new GRCluster);
        if (!made)
            static_cast<GRObject*>(copy.get())->vCopy(source);
        EXPECT_EQ(copy->fixed(), 1);
        EXPECT_EQ(copy->groupID(), 4);
        EXPECT_EQ(copy->isMainSite(), 1);
        EXPECT_EQ(copy->isStar(), 1);
        EXPECT_EQ(copy->pHub(), members[2]);
        EXPECT_EQ(copy->radius(), source->radius());
        EXPECT_EQ(copy->maxHalfDiagonal(), source->maxHalfDiagonal());
        EXPECT_EQ(copy->centerX(), 3);
        EXPECT_EQ(copy->centerY(), -4);
        EXPECT_EQ(copy->angle(), 0.3);
        EXPECT_EQ(copy->outAngle(), source->outAngle());
        EXPECT_EQ(copy->outAngleOnParent(), source->outAngleOnParent());
        EXPECT_EQ(copy->spacing(), source->spacing());
        EXPECT_EQ(copy->virtualNodes(), 5);
        EXPECT_EQ(copy->totalArcLengthForVirtualNodes(), 7.5);
        for (auto list : {&GRCluster::pNodeDList, &GRCluster::pInNodeDList, &GRCluster::pOutNodeDList,
                 &GRCluster::pSubSiteOutNodeDList, &GRCluster::pChildDList})
            EXPECT_EQ(objectsOf((copy.get()->*list)()), objectsOf((source->*list)()));
        // The links upward are not copied: the copy belongs to no graph and no parent, and the
        // unique_ptr is its owner.
        EXPECT_EQ(copy->pParentCluster(), nullptr);
        EXPECT_EQ(copy->pParentCGraph(), nullptr);
    }
    // Shows that the angle and spacing compared above were really calculated, and that the copies
    // did not match merely because both sides were zero.
    EXPECT_GT(source->outAngleOnParent(), 0.0);
    EXPECT_GT(source->spacing(), 0.0);
    graph->discardClusters();
}

TEST_F(ClusterShapeTest, MainSitesShareTheBigRingAndRingTheirOwnNodes)
{
    GRCluster* ring = graph->pVirtualCluster();
    ring->radius(100.0);
    std::vector<GRCluster*> sites;
    for (int i = 0; i < 3; ++i) {
        GRCluster* site = clusterOf(4, 10, 10);
        // The nodes just made are the last four of members; adding each behind the last cell keeps
        // the list in creation order.
        for (std::size_t m = members.size() - 4; m < members.size(); ++m)
            site->pInNodeDList()->addIntoDList(site->pInNodeDList()->pLastDListOb(), members[m]);
        site->pParentCluster(ring);
        site->isMainSite(1);
        // Each site gets a third of the big ring's circumference, about 209.4, and so a third of
        // the full turn.
        site->totalArcLengthForVirtualNodes(6.28318531 * 100.0 / 3.0);
        graph->pMainSiteDList()->addIntoDList(graph->pMainSiteDList()->pLastDListOb(), site);
        sites.push_back(site);
    }
    graph->calculateCNodeDiagonalLengthPlus();
    graph->startingAngle(0.0);
    for (GRCluster* site : sites)
        site->calculateRadius();
    // The sites' own radii must be known by now, because a site's distance from the middle
    // includes its radius.
    graph->positionMainSitesRadial();
    const double third = 6.28318531 / 3.0;
    for (std::size_t i = 0; i < 3; ++i) {
        GRCluster* site = sites[i];
        EXPECT_NEAR(site->angle(), third * static_cast<double>(i), 1e-6);
        // The centre lies outside the big ring by the site's own radius, so the two circles touch.
        // Four 10 by 10 nodes give a radius of about 13.5, hence a distance of about 113.5.
        EXPECT_NEAR(std::hypot(static_cast<double>(site->centerX()), static_cast<double>(site->centerY())),
            100.0 + site->radius(), 1.5);
        site->positionInNodes();
        for (GRDListOb* cell = site->pInNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* n = static_cast<GRNode*>(cell->pObject());
            EXPECT_NEAR(std::hypot(static_cast<double>(n->x() - site->centerX()),
                            static_cast<double>(n->y() - site->centerY())),
                site->radius(), 1.5);
        }
    }
    // Rings of different sites keep apart.
    for (std::size_t i = 0; i < 3; ++i) {
        GRCluster* a = sites[i];
        GRCluster* b = sites[(i + 1) % 3];
        EXPECT_GT(std::hypot(static_cast<double>(a->centerX() - b->centerX()),
                      static_cast<double>(a->centerY() - b->centerY())),
            a->radius() + b->radius());
    }
    // Out nodes sit on the big ring about the site's angle.
    GRCluster* site = sites[1];
    // With twelve members this is members[7], the last node of the second site.
    GRNode* out = members[members.size() - 5];
    // The call hands back the cell it took out, which is deleted here; the node itself lives on
    // and goes into the other list.
    delete site->pInNodeDList()->searchAndRemoveFromDList(out);
    site->pOutNodeDList()->addIntoDList(nullptr, out);
    site->positionMainSitesOutNodes(1.0);
    EXPECT_NEAR(std::hypot(static_cast<double>(out->x()), static_cast<double>(out->y())), 100.0, 1.5);
    // A lone out node stands exactly at the site's angle. Rounding to whole coordinates at a
    // radius of 100 can turn it by several thousandths, which the tolerance covers.
    EXPECT_NEAR(std::atan2(static_cast<double>(out->y()), static_cast<double>(out->x())), third, 1e-2);
    graph->discardClusters();
}

TEST_F(ClusterShapeTest, MainSitesTakePlacesOnTheBigRingByTheirSize)
{
    // Nine sites of three in nodes and one of twelve, none with out nodes.
    std::vector<GRCluster*> sites;
    for (int i = 0; i < 10; ++i) {
        const int size = i == 4 ? 12 : 3;
        GRCluster* site = clusterOf(size, 10, 10);
        for (std::size_t m = members.size() - static_cast<std::size_t>(size); m < members.size(); ++m)
            site->pInNodeDList()->addIntoDList(nullptr, members[m]);
        graph->pMainSiteDList()->addIntoDList(graph->pMainSiteDList()->pLastDListOb(), site);
        sites.push_back(site);
    }
    // The draft comes first and counts two places for each of the ten sites; the final pass then
    // raises the large site to four, giving 9 * 2 + 4 = 22.
    graph->dummyNodesForMainSiteDraft();
    EXPECT_EQ(graph->totalVirtualNodes(), 20);
    graph->dummyNodesForMainSiteFinal();
    EXPECT_EQ(sites[4]->virtualNodes(), 4);
    EXPECT_EQ(sites[0]->virtualNodes(), 2);
    EXPECT_EQ(graph->totalVirtualNodes(), 22);

    graph->calculateCNodeDiagonalLengthPlus();
    graph->virtualClusterRadius();
    // The probe serves only to measure the room of a node at its initial size, and it is deleted
    // at once. That room is the length of one place on the big ring.
    GRNode* probe = digraph.newNode();
    const double unit = pICNode(probe)->diagonalLengthPlus(1.5);
    delete probe;
    EXPECT_GT(unit, 0.0);
    EXPECT_NEAR(sites[4]->totalArcLengthForVirtualNodes(), 4 * unit, 1e-9);
    EXPECT_NEAR(graph->pVirtualCluster()->radius(), 22 * unit / 6.28318531, 1e-9);
    graph->discardClusters();
}

} // namespace

namespace {

TEST_F(ClusterShapeTest, TheRingStartsAtTheLargestRootTurnedToTheLongSide)
{
    std::vector<GRCluster*> sites;
    for (int size : {2, 5, 1, 5}) {
        GRCluster* site = clusterOf(size, 10, 10);
        graph->pMainSiteDList()->addIntoDList(graph->pMainSiteDList()->pLastDListOb(), site);
        sites.push_back(site);
    }
    // With its child, sites[2] counts 1 + 5 = 6 nodes and beats the 5 of sites[1], although it is
    // the smallest by its own nodes.
    sites[2]->pChildDList()->addIntoDList(nullptr, sites[3]);
    graph->calculateLargestRootCluster();
    EXPECT_EQ(graph->pLargestRootCluster(), sites[2]);

    struct Case {
        long width, height;
        double angle;
    };
    // A wide rectangle starts the ring at 0, a tall one at pi/2, and a nearly square one such as
    // 100 by 105 at pi/4.
    for (const Case c : {Case{300, 100, 0.0}, Case{100, 300, 1.57079633}, Case{100, 105, 0.78539816}}) {
        *digraph.pTransform()->pDeviceRect() = GRRect(c.width, c.height);
        graph->rotateForAspectRatio();
        EXPECT_DOUBLE_EQ(graph->startingAngle(), c.angle) << c.width << "x" << c.height;
    }
    std::vector<GRCluster*> order;
    for (GRDListOb* cell = graph->pMainSiteDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        order.push_back(static_cast<GRCluster*>(cell->pObject()));
    // The list is turned, not sorted: it begins at the largest root and keeps its cyclic order,
    // and the repeated calls in the loop do not turn it further.
    EXPECT_EQ(order, (std::vector<GRCluster*>{sites[2], sites[3], sites[0], sites[1]}));
    graph->discardClusters();
    EXPECT_EQ(graph->pLargestRootCluster(), nullptr);
}

} // namespace
