/*
 * Runs one layout pass over chosen graphics. expandedNodelistForGraphics has to come first: it
 * fills the node and edge sets and the list of bends, which the layout methods read in place of
 * their argument. layoutGraphics then builds a digraph that lives only for the call, enters the
 * graphics as nodes and edges, lets the engine arrange it and carries the node positions back. The
 * user field leads from a node to its graphic and m_nodeOf from a graphic to its node.
 */
#include <ZeltArrange/ZCLManager.h>
#include <ZeltArrange/ZCLayoutProtocol.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <algorithm>
#include <gr/GRDigraph.h>
#include <gr/GREdge.h>
#include <gr/GRNode.h>
#include <gr/GRTransform.h>
#include <gr/hierarchical/GRHDigraph.h>
#include <gr/hierarchical/GRHNode.h>
#include <gr/hierarchical/GRHTailor.h>
#include <gr/hierarchical/plain/GRHierarchical.h>

namespace {

// The cast is unchecked: the sets may hold nothing but graphics, which is what filterGraphics puts
// in them.
ZCGraphic& graphicOf(const pf::Ref<pf::Object>& member)
{
    return static_cast<ZCGraphic&>(*member);
}

// The line an attached vertex belongs to, when it takes part in a layout as an edge.
ZCGraphic* layoutLineOf(ZCGraphic& connection)
{
    const auto* vertex = dynamic_cast<const ZCAttachedVertex*>(&connection);
    ZCGraphic* line = vertex ? vertex->ownerLine() : nullptr;
    return line && ZCL::isEdge(*line) && ZCL::segmentCount(*line) > 0 ? line : nullptr;
}

} // namespace

ZCLManager::ZCLManager(ZCCanvas* canvas, const pf::Rect& bounds, bool resizableCanvas)
    : m_nodes(pf::MutableSet::make())
    , m_edges(pf::MutableSet::make())
{
    setCanvas(canvas, resizableCanvas);
    setGraphBounds(nsRectToZCLRect(bounds));
}

ZCLManager::~ZCLManager() = default;

// The centre is worked out in floating point before truncation. An origin of (10, 10) with size 45
// by 30 gives centre (32, 25), since 32.5 loses its fraction, and keeps the size 45 by 30.
ZCLRect ZCLManager::nsRectToZCLRect(const pf::Rect& r)
{
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    return {ZCL::saturatingInt(x + w / 2.0), ZCL::saturatingInt(y + h / 2.0), ZCL::saturatingInt(w),
        ZCL::saturatingInt(h)};
}

void ZCLManager::setCanvas(ZCCanvas* canvas, bool resizable)
{
    m_canvas = canvas;
    m_resizable = resizable;
}

void ZCLManager::layoutHierarchical(const Graphics& graphics, bool horizontal)
{
    setLayoutStyle(Hierarchical);
    setHorizontal(horizontal);
    layoutGraphics(graphics);
}

void ZCLManager::layoutCircular(const Graphics& graphics)
{
    setLayoutStyle(Circular);
    layoutGraphics(graphics);
}

void ZCLManager::layoutSymmetric(const Graphics& graphics)
{
    setLayoutStyle(Symmetric);
    layoutGraphics(graphics);
}

void ZCLManager::layoutOrthoganal(const Graphics& graphics)
{
    setLayoutStyle(Orthogonal);
    layoutGraphics(graphics);
}

// Clearing comes first, so nothing from an earlier selection, bends included, takes part in the
// next layout.
ZCLManager::Graphics ZCLManager::expandedNodelistForGraphics(const Graphics& graphics)
{
    m_nodes->removeAllObjects();
    m_edges->removeAllObjects();
    m_bends.clear();
    filterGraphics(graphics);
    Graphics all;
    all.reserve(m_nodes->count() + m_edges->count());
    for (const pf::Set* set :
        {static_cast<const pf::Set*>(m_nodes.get()), static_cast<const pf::Set*>(m_edges.get())})
        for (const pf::Ref<pf::Object>& member : *set)
            all.emplace_back(&graphicOf(member));
    return all;
}

void ZCLManager::filterGraphics(const Graphics& graphics)
{
    for (const pf::Ref<ZCGraphic>& g : graphics) {
        // The edge question is asked first, so a graphic that answers yes to both is treated as an
        // edge.
        if (ZCL::isEdge(*g)) {
            if (ZCL::segmentCount(*g) > 0)
                m_edges->addObject(g);
        } else if (ZCL::isNode(*g)) {
            for (const pf::Ref<ZCGraphic>& connection : g->connections())
                if (ZCGraphic* line = layoutLineOf(*connection))
                    m_edges->addObject(pf::Ref<ZCGraphic>(line));
            m_nodes->addObject(g);
        }
    }
    pf::Ref<pf::MutableSet> kept = pf::MutableSet::make();
    // This second pass needs the finished node set, since a line may come before its nodes in the
    // argument. Only the two outer ends decide whether a line stays. The kept lines go into a new
    // set, so m_edges is not altered while it is being walked.
    for (const pf::Ref<pf::Object>& member : *m_edges) {
        ZCGraphic& edge = graphicOf(member);
        ZCGraphic* from = ZCL::fromGraphic(edge);
        ZCGraphic* to = ZCL::toGraphicForSegment(edge, ZCL::segmentCount(edge) - 1);
        if (!(from && m_nodes->containsObject(*from)) && !(to && m_nodes->containsObject(*to)))
            continue;
        kept->addObject(member);
        if (auto* line = dynamic_cast<ZCLineGraphic*>(&edge))
            for (const pf::Ref<ZCVertex>& corner : line->corners())
                if (ZCL::isNode(*corner) && !m_nodes->containsObject(*corner)) {
                    m_bends.push_back(corner);
                    m_nodes->addObject(corner);
                }
    }
    m_edges = kept;
}

void ZCLManager::layoutGraphics(const Graphics&)
{
    // Must precede createNodes, which reads the bounds of the bends as their starting places.
    for (const pf::Ref<ZCVertex>& bend : m_bends)
        bend->setPoint({0, 0});
    GRDigraph digraph(nullptr, 0);
    GRTransform& t = *digraph.pTransform();
    // A view of no extent still maps one to one.
    GRRect frame(GRPoint(m_graphBounds.centerX, m_graphBounds.centerY), std::max(m_graphBounds.width, 1),
        std::max(m_graphBounds.height, 1));
    t.mappingMode(1);
    *t.pDeviceRect() = frame;
    *t.pWorldRect() = frame;
    t.finalSetup();
    createNodes(digraph);
    createEdges(digraph);
    layout(digraph);
    GRRect* result = digraph.pFrameBoundingRect();
    // The world rectangle is moved to the centre of the result while the device rectangle stays,
    // so the layout lands in the middle of the view. With the view centred on (300, 200) and the
    // result on (120, 90), world point (120, 90) now maps to (300, 200). The second finalSetup
    // takes up the change before positions are read back.
    t.pWorldRect()->x(result->x());
    t.pWorldRect()->y(result->y());
    t.finalSetup();
    updateGraphics(digraph);
    // The digraph ends with this call, so the node pointers would dangle, and a later digraph at
    // the same address would be mistaken for the indexed one.
    m_nodeOf.clear();
    m_indexed = nullptr;
}

void ZCLManager::createNodes(GRDigraph& digraph)
{
    m_nodeOf.clear();
    m_nodeOf.reserve(m_nodes->count());
    m_indexed = &digraph;
    const GRTransform& t = *digraph.pTransform();
    for (const pf::Ref<pf::Object>& member : *m_nodes) {
        ZCGraphic& g = graphicOf(member);
        GRNode* node = digraph.addNode();
        // A graphic left without a node is not moved, and segments ending at it are skipped.
        if (!node)
            continue;
        ZCLRect b = nsRectToZCLRect(ZCL::layoutBounds(g));
        // Integer halves drop an odd unit: a width of 45 gives halves of 22 and a node 44 wide.
        long cx = b.centerX, cy = b.centerY, halfWidth = b.width / 2, halfHeight = b.height / 2;
        node->moveTo(t.xToWorld(cx), t.yToWorld(cy));
        // The size is the distance between two converted points, so it is in world units like the
        // position.
        node->resize(t.xToWorld(cx + halfWidth) - t.xToWorld(cx - halfWidth),
            t.yToWorld(cy + halfHeight) - t.yToWorld(cy - halfHeight));
        node->pUserField(&g);
        m_nodeOf.emplace(&g, node);
        if (m_layoutStyle == Hierarchical)
            if (GRHNode* view = pIHNode(node))
                view->invertible(ZCL::isInvertible(g));
    }
}

// A segment whose end graphic has no node is skipped, and the chain goes on from where it was.
void ZCLManager::createEdges(GRDigraph& digraph)
{
    // A line with two bends between nodes A and B becomes three engine edges, A to first bend,
    // first to second bend, second bend to B, each with the same line in its user field.
    for (const pf::Ref<pf::Object>& member : *m_edges) {
        ZCGraphic& line = graphicOf(member);
        GRNode* from = nodeForGraphic(ZCL::fromGraphic(line), digraph);
        int segments = ZCL::segmentCount(line);
        for (int i = 0; i < segments; ++i) {
            GRNode* to = nodeForGraphic(ZCL::toGraphicForSegment(line, i), digraph);
            if (!to)
                continue;
            // With no node at the start, as when the tail's graphic is not selected, the first end
            // found only begins the chain and no edge is added for it.
            if (from)
                if (GREdge* edge = digraph.addEdge(from, to))
                    edge->pUserField(&line);
            from = to;
        }
    }
}

void ZCLManager::layout(GRDigraph& digraph)
{
    // The style is set before the hierarchical view is asked for its tailor, and the orientation
    // before the layout runs.
    digraph.layoutStyle(m_layoutStyle);
    if (m_layoutStyle == Hierarchical)
        if (GRHDigraph* view = pIHDigraph(&digraph))
            if (GRHTailor* tailor = view->pHTailor())
                tailor->hlevelOrientation(m_horizontal ? GR_LEFT_TO_RIGHT : GR_TOP_TO_BOTTOM);
    digraph.layout();
}

void ZCLManager::updateGraphics(GRDigraph& digraph)
{
    const GRTransform& t = *digraph.pTransform();
    const GRRect& frame = *digraph.pFrameBoundingRect();
    // A negative extent counts as 0. With centre 100 and width 31, the left edge is 85 and the
    // right 116, so the full 31 units remain.
    long cx = frame.x(), cy = frame.y(), w = std::max(frame.width(), 0L), h = std::max(frame.height(), 0L);
    // An odd unit of size goes to the top and to the right, as in the engine's rectangles.
    long top = t.yToDevice(cy + (h + 1) / 2);
    long left = t.xToDevice(cx - w / 2);
    long bottom = t.yToDevice(cy - h / 2);
    long right = t.xToDevice(cx + (w + 1) / 2);
    // One direction being too small is enough. Both sizes are passed on, and the standard answer
    // raises only the page counts that fall short.
    if (m_resizable && m_canvas
        && (m_graphBounds.width < right - left || m_graphBounds.height < top - bottom))
        ZCL::sizeToFitLayout(*m_canvas, {float(right - left), float(top - bottom)});
    for (GRDListOb* cell = digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        if (!node)
            continue;
        // Only a node the manager made for a graphic moves it.
        auto* g = static_cast<ZCGraphic*>(node->pUserField());
        // The user field serves only as a key until the map confirms it, so a node with some other
        // value there is passed over without following the pointer.
        auto found = m_nodeOf.find(g);
        if (found == m_nodeOf.end() || found->second != node)
            continue;
        long l = t.xToDevice(node->left());
        // Heights are measured down from the top of the layout, which turns the vertical axis
        // over: with top at 500, a node whose top is at 470 gets y 30, and one at 500 gets 0.
        long y = top - t.yToDevice(node->top());
        // A layout reaching left of zero is shifted right: with left at -40, a node at -10 goes to
        // 30. With left at 20, a node at 50 stays at 50.
        long x = left < 0 ? l - left : l;
        ZCL::layoutMoveTo(*g, {float(x), float(y)});
    }
}

GRNode* ZCLManager::nodeForGraphic(const ZCGraphic* graphic, GRDigraph& digraph) const
{
    if (!graphic)
        return nullptr;
    // The map answers only for the digraph it was built from; another digraph is searched node by
    // node.
    if (&digraph == m_indexed) {
        auto found = m_nodeOf.find(graphic);
        return found == m_nodeOf.end() ? nullptr : found->second;
    }
    for (GRDListOb* cell = digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (static_cast<GRNode*>(cell->pObject())->pUserField() == graphic)
            return static_cast<GRNode*>(cell->pObject());
    return nullptr;
}
