// The orthogonal edge view on its own: orientation from the pads, turning a
// path edge back, clipping bends inside the end nodes and chain order.
#include "gr/orthogonal/GROEdge.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROPathDigraph.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives the orthogonal view of a single edge between two nodes, without running a layout. Bent
// builds the digraph, route() gives the edge a path of bend nodes, and chain() reads the path's
// edge list back so a test can compare it with the expected order. The tests set pads, offsets or
// grid boxes by hand, call one view method and check what it changed. The path pointer is null
// until route() has run, so chain() depends on it.
struct Bent {
    GRDigraph digraph{nullptr, 3};
    GRNode* source;
    GRNode* target;
    GREdge* edge;
    GRPathDigraph* path = nullptr;
    std::vector<GRNode*> bends;

    Bent()
    {
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
        source = digraph.addNode();
        target = digraph.addNode();
        source->moveTo(0, 0);
        target->moveTo(200, 100);
        edge = digraph.addEdge(source, target);
    }
    // A path through bends at the points, in order.
    void route(const std::vector<std::pair<long, long>>& points)
    {
        path = digraph.addPathDigraph(edge);
        GRNode* previous = source;
        for (auto [x, y] : points) {
            GRNode* bend = path->addNode();
            bend->moveTo(x, y);
            // Bends belong to the path, while source and target stay in the outer digraph;
            // numberOfNodes() of the path therefore counts bends alone.
            path->addEdge(previous, bend);
            bends.push_back(bend);
            previous = bend;
        }
        // With no points, previous is still source, so the path is one piece straight from source
        // to target.
        path->addEdge(previous, target);
    }
    GROEdge* view(GREdge* e) { return static_cast<GROEdge*>(e->pOEdge()); }
    std::vector<GRNode*> chain()
    {
        // Follows list order, not the links between the pieces, so a path edge out of place shows
        // up as a node out of place.
        std::vector<GRNode*> nodes{source};
        for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            nodes.push_back(static_cast<GREdge*>(cell->pObject())->pToNode());
        return nodes;
    }
};

TEST(GROEdgeTest, OrientationFollowsThePads)
{
    struct Case {
        long dx, dy;
        int fixedX;
    };
    // On a slanted edge the longer extent decides: (40, -30) is horizontal and (30, 40) vertical.
    // The tie (-30, 30) counts as horizontal, but coincident pads count as vertical.
    const Case cases[] = {{0, 50, 1}, {50, 0, 0}, {40, -30, 0}, {30, 40, 1}, {-30, 30, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Bent bent;
        *bent.edge->pFromPad()->pPoint() = GRPoint(10, 10);
        *bent.edge->pToPad()->pPoint() = GRPoint(10 + c.dx, 10 + c.dy);
        GROEdge* view = bent.view(bent.edge);
        // Starting from the opposite value makes the case fail if setOrientation() leaves the flag
        // alone.
        view->fixedXCoordinate(!c.fixedX);
        view->setOrientation();
        EXPECT_EQ(view->fixedXCoordinate(), c.fixedX);
    }
}

TEST(GROEdgeTest, TurningBackMakesAHorizontalPieceVerticalWithItsOffsetsNegated)
{
    Bent bent;
    GROEdge* view = bent.view(bent.edge);
    view->fixedXCoordinate(0);
    view->fromOffset(5);
    view->toOffset(-3);
    *bent.edge->pFromPad()->pPoint() = GRPoint(20, 5);
    view->postprocessOrientationRotation();
    EXPECT_EQ(view->fixedXCoordinate(), 1);
    EXPECT_EQ(view->fromOffset(), -5);
    EXPECT_EQ(view->toOffset(), 3);
    // A quarter turn about the source's centre (0, 0).
    EXPECT_EQ(bent.edge->pFromPad()->pPoint()->x(), -5);
    // The turn maps (x, y) to (-y, x), so the pad at (20, 5) lands on (-5, 20).
    EXPECT_EQ(bent.edge->pFromPad()->pPoint()->y(), 20);

    // A vertical one turns horizontal and keeps its offsets.
    view->postprocessOrientationRotation();
    EXPECT_EQ(view->fixedXCoordinate(), 0);
    EXPECT_EQ(view->fromOffset(), -5);
}

TEST(GROEdgeTest, BendsInsideTheEndNodesAreClipped)
{
    Bent bent;
    // The first bend lies inside the 40 by 40 source, the last inside the target.
    bent.route({{10, 0}, {100, 0}, {100, 100}, {190, 100}});
    // The source spans x from -20 to 20 and the target from 180 to 220, so the bends at x 10 and
    // 190 go. Five pieces become three, and the outer two are joined to the end nodes again.
    bent.view(bent.edge)->clipExtraNodeSegments();
    ASSERT_EQ(bent.path->numberOfNodes(), 2);
    ASSERT_EQ(bent.path->numberOfEdges(), 3);
    const std::vector<GRNode*> chain = bent.chain();
    EXPECT_EQ(chain.front(), bent.source);
    EXPECT_EQ(chain[1], bent.bends[1]);
    EXPECT_EQ(chain[2], bent.bends[2]);
    EXPECT_EQ(chain.back(), bent.target);
}

TEST(GROEdgeTest, APathWhoseBendsAllLieInsideItsEndsKeepsOnePiece)
{
    Bent bent;
    // At x 30 the target starts at x 10 and overlaps the source, so neither bend lies outside both
    // boxes. One piece must still remain to join the ends.
    bent.target->moveTo(30, 0);
    bent.route({{10, 0}, {20, 0}});
    bent.view(bent.edge)->clipExtraNodeSegments();
    EXPECT_EQ(bent.path->numberOfNodes(), 0);
    ASSERT_EQ(bent.path->numberOfEdges(), 1);
    auto* piece = static_cast<GREdge*>(bent.path->pEdgeDList()->pFirstDListOb()->pObject());
    EXPECT_EQ(piece->pFromNode(), bent.source);
    EXPECT_EQ(piece->pToNode(), bent.target);
}

TEST(GROEdgeTest, ASegmentRunsInTheStandardDirectionBetweenTheBoxes)
{
    Bent bent;
    bent.route({});
    auto* piece = static_cast<GREdge*>(bent.path->pEdgeDList()->pFirstDListOb()->pObject());
    // Each end a box of one column.
    GRGrid grid(&bent.digraph);
    GRRow* row = grid.addRowAfter(nullptr, 0);
    std::vector<GRGridSegment*> middles;
    for (GRNode* node : {bent.source, bent.target}) {
        auto* box = static_cast<GRONode*>(node->pONode());
        auto* middle = new GRGridSegment();
        middle->pGridLine(grid.addColumnAfter(nullptr));
        middle->direction(GR_DIRECTION_UP);
        middle->pOwnerNode(box);
        // As the only vertical segment of its box, this one is also the middle, to which the
        // edge's segment attaches.
        box->pVerSegmentDList()->addIntoDList(nullptr, middle);
        middles.push_back(middle);
    }
    struct Case {
        int direction;
        GRGridSegment* begin;
        GRGridSegment* end;
    };
    // Running left, the segment begins at the target's box.
    const Case cases[]
        = {{GR_DIRECTION_RIGHT, middles[0], middles[1]}, {GR_DIRECTION_LEFT, middles[1], middles[0]}};
    for (const Case& c : cases) {
        GROEdge* view = bent.view(piece);
        // The direction alone selects the begin: the boxes keep their columns in both cases, and
        // only the order of the two ends swaps.
        view->setSegmentByDirection(c.direction, row);
        ASSERT_NE(view->pSegment(), nullptr);
        EXPECT_EQ(view->direction(), c.direction);
        EXPECT_EQ(view->pSegment()->pBeginSegment(), c.begin);
        EXPECT_EQ(view->pSegment()->pEndSegment(), c.end);
        EXPECT_EQ(view->pSegment()->pOwnerEdge(), view);
        // Drops the segment so that the next direction starts from a view without one.
        view->deletePlaceInformation();
        EXPECT_EQ(view->pSegment(), nullptr);
    }
    // The local grid is destroyed before the digraph, so the boxes give up their segments while
    // its columns still exist.
    for (GRNode* node : {bent.source, bent.target})
        static_cast<GRONode*>(node->pONode())->deleteEmbeddingInformation();
}

TEST(GROEdgeTest, SortingPutsThePathEdgesInChainOrder)
{
    Bent bent;
    bent.route({{100, 0}, {100, 100}});
    GRDList* edges = bent.path->pEdgeDList();
    // The list now runs from the target's end, so sortEdges() has to recover the order from the
    // nodes the pieces share.
    edges->reverseDList();
    static_cast<GROPathDigraph*>(bent.path->pOPathDigraph())->sortEdges();
    const std::vector<GRNode*> chain = bent.chain();
    EXPECT_EQ(chain, (std::vector<GRNode*>{bent.source, bent.bends[0], bent.bends[1], bent.target}));
}

} // namespace
