// How graphics answer as nodes and edges, and how the canvas grows to hold a layout.
#include "BridgeFixture.h"

#include <ZeltArrange/ZCLManager.h>
#include <ZeltArrange/ZCLayoutProtocol.h>
#include <cmath>
#include <limits>

using ProtocolTest = BridgeTest;

TEST_F(ProtocolTest, ALineIsAChainOfEdgesThroughItsBends)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
    ZCLineGraphic& bent = line(&a, &b, {{40, 50}, {60, 50}});
    ZCLineGraphic& straight = line(&a, &b);
    ZCLineGraphic& loose = line(&a, nullptr);
    // Corners 0 and 3 are the line's ends, at a and b; only 1 and 2 are bends.
    ZCGraphic* p = &bent.cornerAtIndex(1);
    ZCGraphic* q = &bent.cornerAtIndex(2);

    struct Case {
        const char* what;
        ZCLineGraphic* line;
        std::vector<ZCGraphic*> ends;
    };
    // Segment i leads to what stands at corner i + 1, so four corners make three segments: to p,
    // to q, to b. The tail is not listed, since fromGraphic answers it, and an unattached head
    // still ends a segment, with null.
    const Case cases[] = {
        {"bent", &bent, {p, q, &b}},
        {"straight", &straight, {&b}},
        {"head not attached", &loose, {nullptr}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ZCL::isEdge(*c.line)) << c.what;
        EXPECT_FALSE(ZCL::isNode(*c.line)) << c.what;
        EXPECT_EQ(ZCL::fromGraphic(*c.line), &a) << c.what;
        ASSERT_EQ(ZCL::segmentCount(*c.line), int(c.ends.size())) << c.what;
        for (int i = 0; i < int(c.ends.size()); ++i)
            EXPECT_EQ(ZCL::toGraphicForSegment(*c.line, i), c.ends[i]) << c.what << " " << i;
        // Past the last segment, and below the first, the head's graphic.
        EXPECT_EQ(ZCL::toGraphicForSegment(*c.line, 9), c.ends.back()) << c.what;
        EXPECT_EQ(ZCL::toGraphicForSegment(*c.line, -1), c.ends.back()) << c.what;
    }

    // A graphic that is no line can be asked the edge questions as well: it has no segments and a
    // null tail.
    EXPECT_TRUE(ZCL::isNode(a));
    EXPECT_FALSE(ZCL::isEdge(a));
    EXPECT_EQ(ZCL::segmentCount(a), 0);
    EXPECT_EQ(ZCL::fromGraphic(a), nullptr);
    EXPECT_FALSE(ZCL::isInvertible(a));
    EXPECT_TRUE(ZCL::isNode(*p));
    // The end corners stand for the graphics they are attached to and are no nodes themselves,
    // unlike the bends and unlike a vertex that belongs to no line.
    EXPECT_FALSE(ZCL::isNode(bent.cornerAtIndex(0)));
    EXPECT_FALSE(ZCL::isNode(bent.cornerAtIndex(3)));
    pf::Ref<ZCVertex> free = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
    EXPECT_TRUE(ZCL::isNode(*free));
}

TEST_F(ProtocolTest, ALineOfFewerThanTwoCornersHasNoSegmentAndRaisesNothing)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    // With one corner the line is attached to a graphic that is laid out, and still must not
    // become an edge, because an edge needs a second corner.
    for (int corners : {0, 1}) {
        pf::Ref<ZCLineGraphic> l = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        for (int i = 0; i < corners; ++i) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            l->addCorner(*v);
            v->attachToGraphic(a);
        }
        EXPECT_EQ(ZCL::segmentCount(*l), 0) << corners;
        EXPECT_NO_THROW(ZCL::toGraphicForSegment(*l, 0)) << corners;
        ZCLManager manager(canvas.get(), {{0, 0}, {600, 400}}, true);
        manager.expandedNodelistForGraphics({l, pf::Ref<ZCGraphic>(&a)});
        EXPECT_EQ(manager.edges().count(), 0u) << corners;
    }
}

// A graphic of a host application that adopts the protocol decides how it is laid out.
class Stamp final : public ZCSymbolGraphic, public ZCLGraphicProtocol {
public:
    bool isInvertible() const override { return true; }
    // Differs from the bounds in both width and height, so the test can tell which of the two was
    // used: 30 by 20 becomes 60 by 8 at the same origin.
    pf::Rect layoutBounds() const override { return {bounds().origin, {2 * bounds().size.width, 8}}; }
};

TEST_F(ProtocolTest, AGraphicThatAdoptsTheProtocolIsLaidOutByItsOwnAnswers)
{
    pf::Ref<Stamp> stamp = pf::make<Stamp>();
    stamp->setBounds({{10, 10}, {30, 20}});
    EXPECT_TRUE(ZCL::isInvertible(*stamp));
    EXPECT_EQ(ZCL::layoutBounds(*stamp), (pf::Rect{{10, 10}, {60, 8}}));
    EXPECT_TRUE(ZCL::isNode(*stamp));
    // Moving changes the origin alone: the size stays the graphic's own 30 by 20 and does not
    // become the 60 by 8 of its layout bounds.
    ZCL::layoutMoveTo(*stamp, {5, 6});
    EXPECT_EQ(stamp->bounds(), (pf::Rect{{5, 6}, {30, 20}}));
    // Stamp does not override the setter, so the rectangle arrives in the bounds as given, without
    // undoing the doubled width.
    ZCL::setLayoutBounds(*stamp, {{1, 2}, {3, 4}});
    EXPECT_EQ(stamp->bounds(), (pf::Rect{{1, 2}, {3, 4}}));
}

TEST_F(ProtocolTest, TheCanvasGrowsItsPageCountsToHoldALayoutAndNeverShrinks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        pf::Size page;
        int pagesBefore;
        pf::Size layout;
        int across, down;
    };
    // Counts round up: 1200 over pages of 600 is exactly 2, while 1201 takes 3 and 401 over 400
    // takes 2. In the third row 3 across and 1 down would do, but the 4 already there stay. 5000
    // over 600 is 8.33, hence 9. A height that is not a number leaves the count at 1.
    const Case cases[] = {
        {{600, 400}, 1, {1200, 400}, 2, 1},
        {{600, 400}, 1, {1201, 401}, 3, 2},
        {{600, 400}, 4, {1201, 10}, 4, 4},
        // A page of no size divides nothing; a size beyond any count takes as many pages as a
        // canvas may have.
        {{0, 400}, 1, {5000, 800}, 1, 2},
        {{600, 0}, 1, {5000, 800}, 9, 1},
        {{1, 1}, 1, {1e30f, nan}, ZCCanvas::MaxPages, 1},
    };
    for (const Case& c : cases) {
        // The rows share one canvas whose counts only grow while fitting, so each row sets its
        // page size and counts afresh.
        canvas->setPageSize(c.page);
        canvas->setHorizontalPages(c.pagesBefore);
        canvas->setVerticalPages(c.pagesBefore);
        ZCL::sizeToFitLayout(*canvas, c.layout);
        EXPECT_EQ(canvas->horizontalPages(), c.across) << c.layout.width;
        EXPECT_EQ(canvas->verticalPages(), c.down) << c.layout.height;
    }
}

TEST(ZCLManager, RectanglesBecomeIntegerCentresAndSizesTruncatedAndSaturated)
{
    const float big = 1e20f, nan = std::numeric_limits<float>::quiet_NaN();
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    struct Case {
        pf::Rect rect;
        ZCLRect expected;
    };
    // A centre is the origin plus half the size, cut toward zero: 10 + 15.5 gives 25, and -3 +
    // 1.45 = -1.55 gives -1, not -2. Values beyond int stop at its limits, as -1e20 + 5e19 does at
    // the minimum. Not-a-number becomes 0 in its own field only, so the last row still has a
    // vertical centre of 0 + 4 / 2 = 2.
    const Case cases[] = {
        {{{10, 20}, {31, 41}}, {25, 40, 31, 41}},
        {{{-10.5f, -3}, {5, 2.9f}}, {-8, -1, 5, 2}},
        {{{big, -big}, {big, big}}, {max, min, max, max}},
        {{{nan, 0}, {nan, 4}}, {0, 2, 0, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZCLManager::nsRectToZCLRect(c.rect), c.expected) << c.rect.origin.x;
}
