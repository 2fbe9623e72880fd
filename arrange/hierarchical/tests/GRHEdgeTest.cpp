/*
 * Checks where an edge's pads go on the borders of its two nodes, and what the edge derives from
 * the levels of its ends. Most tests use one wide source and one small target below it;
 * positionPads sets both pads, and occlude then clips from where they stand, so it has to come
 * second. The y axis points up, so a lower node has a smaller y and the facing side of the source
 * is its bottom.
 */
#include "GRHDataFixture.h"
#include "gr/GRPad.h"

#include <gtest/gtest.h>

namespace {

struct Pads : GRHData {
    // Members are initialised in the order they are declared, so both nodes have to stand before
    // link, and link before view.
    GRNode* source = node(40, 0, 80, 20);
    GRNode* target = node(300, -100, 16, 16);
    GREdge* link = edge(source, target);
    GRHEdge* view = pIHEdge(link);

    // Returns a copy, so a point kept by a test does not change when the pads are placed again.
    GRPoint from() { return *link->pFromPad()->pPoint(); }
    GRPoint to() { return *link->pToPad()->pPoint(); }
};

TEST(GRHEdgeTest, PortsSpreadPadsAlongTheFacingSides)
{
    Pads p;
    p.tailor()->usePorts(1);
    pIHNode(p.source)->numberOfOutPorts(3);
    pIHNode(p.target)->numberOfInPorts(2);
    p.view->fromPortNumber(1);
    p.view->positionPads();
    // The source reaches from 0 to 80. Three ports cut that width into four steps of 20, so port 1
    // lies at 20.
    EXPECT_EQ(p.from().x(), 20);
    EXPECT_EQ(p.from().y(), p.source->bottom()) << "the target lies below";
    // Port 0 is no port: the pad goes to the centre for clipping, or onto
    // the side when clipping to centres is off.
    EXPECT_EQ(p.to().x(), 300);
    EXPECT_EQ(p.to().y(), -100);
    pIHNode(p.target)->occludeToCenters(0);
    p.view->positionPads();
    EXPECT_EQ(p.to().x(), 300);
    EXPECT_EQ(p.to().y(), p.target->top());

    // Clipping leaves the port end where it is and puts the other on its node's border.
    pIHNode(p.target)->occludeToCenters(1);
    // The target's pad was left on the side, so it is placed again to return to the centre, from
    // where occlude can clip it.
    p.view->positionPads();
    p.view->occlude();
    EXPECT_EQ(p.from().x(), 20);
    const GRPoint end = p.to();
    // Which side the line leaves through is left open; lying on one of the four is enough.
    EXPECT_TRUE(end.x() == p.target->left() || end.x() == p.target->right() || end.y() == p.target->top()
        || end.y() == p.target->bottom());
}

TEST(GRHEdgeTest, StretchableEndDropsStraightWhereItCan)
{
    struct Case {
        long targetX;
        long padX;
    };
    // Width 200 at 0 less the stretchable size 40 on each side: -60 ... 60.
    const Case cases[] = {{30, 30}, {60, 60}, {90, 60}, {-90, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetX);
        GRHData d;
        GRNode* source = d.node(0, 0, 200, 20);
        pIHNode(source)->stretchable(1);
        GREdge* link = d.edge(source, d.node(c.targetX, -100));
        pIHEdge(link)->positionPads();
        // For a target at 90 the pad stops at 60 and the edge runs slanted; at 30 it drops
        // straight.
        EXPECT_EQ(link->pFromPad()->pPoint()->x(), c.padX);
        EXPECT_EQ(link->pFromPad()->pPoint()->y(), source->bottom());
    }
}

TEST(GRHEdgeTest, PortSettersMarkOnlyChangesAndTheirPlainFunctionsTakeNull)
{
    Pads p;
    p.view->fromPortNumber(2);
    p.digraph.lastLayoutStyle(0);
    // Clears the mark, so that the next call alone decides whether it comes back.
    p.digraph.needsRecalculation(0);
    p.view->fromPortNumber(2);
    EXPECT_FALSE(p.digraph.needsRecalculation());
    p.view->fromPortNumber(3);
    EXPECT_TRUE(p.digraph.needsRecalculation());
    // Without an edge the setter hands back the number it was given and the getter gives 0.
    EXPECT_EQ(setFromPortNumber(nullptr, 5), 5);
    EXPECT_EQ(getToPortNumber(nullptr), 0);
}

TEST(GRHEdgeTest, SpanComesFromTheLevelsOfTheEnds)
{
    Pads p;
    // Ends that are not on levels yet count as span 0 and not pointing down.
    EXPECT_EQ(p.view->span(), 0);
    EXPECT_EQ(p.view->pointsDown(), 0);
    p.level(1)->insertNodeByPosition(p.source);
    p.level(4)->insertNodeByPosition(p.target);
    EXPECT_EQ(p.view->span(), 3);
    EXPECT_TRUE(p.view->isLongSpanEdge());
    EXPECT_TRUE(p.view->pointsDown());

    GRNode* up = p.node(0, 50);
    GREdge* back = p.edge(p.target, up);
    p.levels[0]->insertNodeByPosition(up);
    EXPECT_FALSE(pIHEdge(back)->pointsDown());
    // The edges run between levels 4 and 1 in opposite directions, so overlap does not depend on
    // direction.
    EXPECT_TRUE(pIHEdge(back)->spanEdgeOverlap(p.link));
    EXPECT_FALSE(pIHEdge(p.edge(p.source, up))->spanEdgeOverlap(p.link))
        << "levels 1 to 1 meet 1 to 4 in a point";
}

TEST(GRHEdgeTest, PadsTurnWithTheirNodes)
{
    Pads p;
    p.link->pFromPad()->pPoint()->x(45);
    p.link->pFromPad()->pPoint()->y(10);
    p.view->postprocessOrientationRotation();
    // A quarter counter-clockwise about the source's centre (40, 0).
    EXPECT_EQ(p.from().x(), 30);
    EXPECT_EQ(p.from().y(), 5);
    p.view->postprocessOrientationTranslation();
    // The shift takes a centre (x, y) to (-y, x), here (40, 0) to (0, 40), and the pad moves along
    // with it to (-10, 45). The reflection then negates y, so the three steps have to run in this
    // order.
    EXPECT_EQ(p.from().x(), 30 - 40 - 0);
    EXPECT_EQ(p.from().y(), 5 + 40 - 0);
    p.view->postprocessOrientationReflection();
    EXPECT_EQ(p.from().y(), -45);
}

} // namespace
