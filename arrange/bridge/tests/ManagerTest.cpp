// The manager: which graphics become nodes and edges, the digraph it builds, and where the
// graphics land after a layout.
#include "BridgeFixture.h"

#include <ZeltArrange/ZCLManager.h>
#include <ZeltArrange/ZCLayoutProtocol.h>
#include <gr/GRDigraph.h>
#include <gr/GREdge.h>
#include <gr/GRNode.h>
#include <gr/GRTransform.h>
#include <gr/hierarchical/GRHDigraph.h>
#include <gr/hierarchical/GRHNode.h>
#include <gr/hierarchical/GRHTailor.h>
#include <gr/hierarchical/plain/GRHierarchical.h>
#include <map>

namespace {

using Graphics = ZCLManager::Graphics;

std::vector<ZCGraphic*> membersOf(const pf::Set& set)
{
    std::vector<ZCGraphic*> list;
    for (const pf::Ref<pf::Object>& member : set)
        list.push_back(static_cast<ZCGraphic*>(member.get()));
    return list;
}

// The mapping a layout starts from: world coordinates are the view's.
void mapOneToOne(GRDigraph& digraph, const ZCLRect& bounds)
{
    GRTransform& t = *digraph.pTransform();
    t.mappingMode(1);
    GRRect frame(GRPoint(bounds.centerX, bounds.centerY), bounds.width, bounds.height);
    *t.pDeviceRect() = frame;
    *t.pWorldRect() = frame;
    t.finalSetup();
}

} // namespace

class ManagerTest : public BridgeTest {
protected:
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{100, 0}, {20, 20}});
    ZCSymbolGraphic& c = symbol({{200, 0}, {20, 20}});
    ZCLineGraphic& ab = line(&a, &b, {{40, 50}, {60, 50}});
    ZCGraphic& p = ab.cornerAtIndex(1);
    ZCGraphic& q = ab.cornerAtIndex(2);
    ZCLManager manager{canvas.get(), {{0, 0}, {600, 400}}, true};
};

TEST_F(ManagerTest, SelectedGraphicsBringInTheirLinesAndTheBendsOfThose)
{
    ZCLineGraphic& bc = line(&b, &c);
    ZCLineGraphic& stray = line(nullptr, nullptr, {{5, 5}}, {70, 70});
    struct Case {
        const char* what;
        Graphics chosen;
        std::vector<ZCGraphic*> nodes, edges;
    };
    const Case cases[] = {
        {"both ends", {pf::Ref<ZCGraphic>(&a), pf::Ref<ZCGraphic>(&b)}, {&a, &b, &p, &q}, {&ab, &bc}},
        {"the head only", {pf::Ref<ZCGraphic>(&b)}, {&b, &p, &q}, {&ab, &bc}},
        {"a line alone", {pf::Ref<ZCGraphic>(&ab)}, {}, {}},
        {"a line touching nothing chosen", {pf::Ref<ZCGraphic>(&c), pf::Ref<ZCGraphic>(&stray)}, {&c}, {&bc}},
    };
    for (const Case& k : cases) {
        Graphics expanded = manager.expandedNodelistForGraphics(k.chosen);
        EXPECT_EQ(membersOf(manager.nodes()), k.nodes) << k.what;
        EXPECT_EQ(membersOf(manager.edges()), k.edges) << k.what;
        EXPECT_EQ(expanded.size(), k.nodes.size() + k.edges.size()) << k.what;
    }
    // Sorting moves nothing: the bends start from the origin only once a layout runs.
    EXPECT_EQ(static_cast<ZCVertex&>(p).point(), (pf::Point{40, 50}));
}

TEST_F(ManagerTest, TheEdgeChainOfALineWhoseTailIsNotLaidOutStartsAtItsFirstBend)
{
    manager.expandedNodelistForGraphics({pf::Ref<ZCGraphic>(&b)});
    GRDigraph digraph(nullptr, 0);
    mapOneToOne(digraph, manager.graphBounds());
    manager.createNodes(digraph);
    manager.createEdges(digraph);
    std::vector<std::pair<void*, void*>> chain;
    for (GRDListOb* cell = digraph.pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        EXPECT_EQ(edge->pUserField(), &ab);
        chain.emplace_back(edge->pFromNode()->pUserField(), edge->pToNode()->pUserField());
    }
    EXPECT_EQ(chain, (std::vector<std::pair<void*, void*>>{{&p, &q}, {&q, &b}}));
    EXPECT_EQ(manager.nodeForGraphic(&a, digraph), nullptr);
    EXPECT_EQ(manager.nodeForGraphic(&q, digraph)->pUserField(), &q);
}

// A drawing of frame (0, 0) by 140 by 90 in the world lands with its top at y = 0 and keeps its
// centred place across; a frame 300 wide would start left of the canvas and is shifted to x = 0,
// and the canvas, whose view is 200 wide, grows to three pages of 100.
TEST_F(ManagerTest, TheLaidOutDrawingHangsFromTheTopOfTheCanvasAndStartsNoFurtherLeftThanItsEdge)
{
    struct Case {
        long frameWidth;
        pf::Point a, b;
        int pagesAcross;
    };
    const Case cases[] = {
        {140, {40, 10}, {130, 65}, 1},
        {300, {90, 10}, {180, 65}, 3},
    };
    for (const Case& k : cases) {
        canvas->setPageSize({100, 100});
        canvas->setHorizontalPages(1);
        ZCLManager placing(canvas.get(), {{0, 0}, {200, 100}}, true);
        placing.expandedNodelistForGraphics({pf::Ref<ZCGraphic>(&a), pf::Ref<ZCGraphic>(&c)});
        GRDigraph digraph(nullptr, 0);
        mapOneToOne(digraph, placing.graphBounds());
        placing.createNodes(digraph);
        GRNode* na = placing.nodeForGraphic(&a, digraph);
        GRNode* nc = placing.nodeForGraphic(&c, digraph);
        na->resize(20, 10);
        na->moveTo(-50, 30);
        nc->resize(40, 20);
        nc->moveTo(50, -30);
        // Nodes the manager did not make for a graphic move nothing.
        digraph.addNode()->moveTo(90, 40);
        GRNode* foreign = digraph.addNode();
        foreign->moveTo(-90, -40);
        foreign->pUserField(&b);
        *digraph.pFrameBoundingRect() = GRRect(GRPoint(0, 0), k.frameWidth, 90);
        // World coordinates map to the view's by the shift from the frame's centre to the view's.
        GRTransform& t = *digraph.pTransform();
        t.pWorldRect()->x(0);
        t.pWorldRect()->y(0);
        t.finalSetup();
        placing.updateGraphics(digraph);
        EXPECT_EQ(a.bounds().origin, k.a) << k.frameWidth;
        EXPECT_EQ(c.bounds().origin, k.b) << k.frameWidth;
        EXPECT_EQ(canvas->horizontalPages(), k.pagesAcross) << k.frameWidth;
        EXPECT_EQ(b.bounds().origin, (pf::Point{100, 0})) << k.frameWidth;
    }
}

// Self-loops, parallel lines, cycles and bends make every style save and restore parts of the
// digraph; the user fields stay the manager's throughout.
TEST_F(ManagerTest, NoStyleWritesIntoTheUserFieldsTheGraphicsAreKeptIn)
{
    ZCSymbolGraphic& d = symbol({{300, 0}, {30, 10}});
    line(&b, &c);
    line(&c, &a, {{10, 90}});
    line(&c, &d);
    line(&d, &d, {{320, 40}, {340, 40}});
    line(&a, &b);
    Graphics chosen;
    for (ZCGraphic* g : std::initializer_list<ZCGraphic*>{&a, &b, &c, &d})
        chosen.emplace_back(g);
    for (int style : {0, 1, 2, 3}) {
        manager.setLayoutStyle(style);
        manager.expandedNodelistForGraphics(chosen);
        GRDigraph digraph(nullptr, 0);
        mapOneToOne(digraph, manager.graphBounds());
        manager.createNodes(digraph);
        manager.createEdges(digraph);
        std::map<GRView*, void*> before;
        for (GRDList* list : {digraph.pNodeDList(), digraph.pEdgeDList()})
            for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                before[static_cast<GRView*>(cell->pObject())]
                    = static_cast<GRView*>(cell->pObject())->pUserField();
        ASSERT_EQ(before.size(), 9u + 11u) << style;
        manager.layout(digraph);
        EXPECT_EQ(digraph.lastLayoutStyle(), style);
        std::map<GRView*, void*> after;
        for (GRDList* list : {digraph.pNodeDList(), digraph.pEdgeDList()})
            for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                after[static_cast<GRView*>(cell->pObject())]
                    = static_cast<GRView*>(cell->pObject())->pUserField();
        EXPECT_EQ(after, before) << style;
    }
}

// A graphic that may be drawn upside down.
class Valve final : public ZCSymbolGraphic, public ZCLGraphicProtocol {
public:
    bool isInvertible() const override { return true; }
};

TEST_F(ManagerTest, TheHierarchicalStyleTakesTheInvertibleNodesAndTheOrientationAskedFor)
{
    pf::Ref<Valve> valve = pf::make<Valve>();
    valve->setBounds({{0, 0}, {10, 10}});
    for (bool horizontal : {false, true}) {
        manager.setLayoutStyle(ZCLManager::Hierarchical);
        manager.setHorizontal(horizontal);
        manager.expandedNodelistForGraphics({pf::Ref<ZCGraphic>(&a), valve});
        GRDigraph digraph(nullptr, 0);
        mapOneToOne(digraph, manager.graphBounds());
        manager.createNodes(digraph);
        EXPECT_FALSE(pIHNode(manager.nodeForGraphic(&a, digraph))->invertible());
        EXPECT_TRUE(pIHNode(manager.nodeForGraphic(valve.get(), digraph))->invertible());
        manager.layout(digraph);
        EXPECT_EQ(pIHDigraph(&digraph)->pHTailor()->hlevelOrientation(),
            horizontal ? GR_LEFT_TO_RIGHT : GR_TOP_TO_BOTTOM);
    }
}

// A view of no extent still maps the canvas one to one, so the graphics keep apart.
TEST_F(ManagerTest, AViewWithoutExtentStillLaysTheGraphicsOutApart)
{
    ZCLManager flat(canvas.get(), {{0, 0}, {0, 0}}, false);
    flat.expandedNodelistForGraphics(
        {pf::Ref<ZCGraphic>(&a), pf::Ref<ZCGraphic>(&b), pf::Ref<ZCGraphic>(&c)});
    flat.layoutCircular({});
    EXPECT_FALSE(pf::intersectsRect(a.bounds(), b.bounds()));
    EXPECT_FALSE(pf::intersectsRect(b.bounds(), c.bounds()));
    EXPECT_FALSE(pf::intersectsRect(a.bounds(), c.bounds()));
}
