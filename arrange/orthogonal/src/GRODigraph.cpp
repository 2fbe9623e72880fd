/*
 * Drives the orthogonal layout of a digraph: it sets special nodes and edges aside, embeds the
 * rest on a grid, compresses the result and puts the set-aside parts back. Coordinates come later,
 * in positionAfterPaths(), which also undoes any quarter turn. The steps share the grid, the
 * tailor's working spacings, the reoriented_ mark and the order of the digraph's node list.
 * preLayoutReset() must run before the steps because it creates or empties the grid and restores
 * the spacings.
 */
#include "gr/orthogonal/GRODigraph.h"

#include "gr/GRBFS.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSTOrder.h"
#include "gr/GRStyleRegistry.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROModelFile.h"
#include "gr/orthogonal/GRONode.h"
#include "gr/orthogonal/GROPathDigraph.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

GRONode* viewOf(GRNode* node)
{
    // The node must not be null and must already have its orthogonal view; the cast checks
    // neither.
    return static_cast<GRONode*>(node->pONode());
}

GROEdge* viewOf(GREdge* edge)
{
    return static_cast<GROEdge*>(edge->pOEdge());
}

GROPathDigraph* viewOf(GRPathDigraph* path)
{
    return static_cast<GROPathDigraph*>(path->pOPathDigraph());
}

// Exchanges the spacings without touching the stored ones.
void exchangeSpacings(GROTailor* tailor)
{
    // The earlier flag value is put back instead of a fixed 1, because preLayoutReset() may
    // already have switched it off for the whole run.
    const int update = tailor->updateOriginalSpacings();
    tailor->updateOriginalSpacings(0);
    tailor->swapRowAndColumnSpacings();
    tailor->updateOriginalSpacings(update);
}

// The most grid lines a node spans across either side: a node larger than
// that many spacings widens the spacings of the run instead, so the grid
// grows with the number of nodes and not with their world size.
constexpr long maxLinesAcrossNode = 256;

} // namespace

extern "C" void GRInstallOrthogonalStyle()
{
    // After this call the framework can create the four orthogonal classes for GR_STYLE_ORTHOGONAL
    // by itself.
    GRSetStyleFactories(
        GR_STYLE_ORTHOGONAL, GRStyleFactories::of<GRODigraph, GRONode, GROEdge, GROPathDigraph>());
}

GRODigraph::GRODigraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
}

// The base copy made the framework's settings objects; this style's own
// classes take their place and the other's values.
GRODigraph::GRODigraph(GRODigraph& other)
    : GRStyleDigraph(other)
{
    // Virtual calls made while the base is under construction do not reach newExpert() and
    // newTailor() of this class. Emptying and copying again, now that they do, is what keeps the
    // casts in pOExpert() and pOTailor() valid.
    GRStyleDigraph::emptyContents();
    GRStyleDigraphmemberCopy(other);
    GRODigraphmemberCopy(other);
}

GRODigraph& GRODigraph::operator=(GRODigraph& other)
{
    GRStyleDigraph::operator=(other);
    GRODigraphmemberCopy(other);
    return *this;
}

GRODigraph::~GRODigraph()
{
    // The topology goes first, while grid_ is still alive; emptyContents() then releases the grid.
    emptyTopology();
    emptyContents();
}

void GRODigraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRODigraph::GRODigraphmemberCopy(GRODigraph& other)
{
    if (&other == this)
        return;
    reoriented_ = other.reoriented_;
    // Without the query, a source that has no expert would still be asked for one through
    // pOExpert().
    if (other.pQueryExpert())
        *pOExpert() = *other.pOExpert();
}

// ---- Settings ----

GRExpert* GRODigraph::newExpert(GRDigraph* digraph)
{
    return new GROExpert(digraph);
}

GRTailor* GRODigraph::newTailor(GRDigraph* digraph)
{
    return new GROTailor(digraph);
}

GROExpert* GRODigraph::pOExpert()
{
    // The cast relies on newExpert() having made the object.
    return static_cast<GROExpert*>(pExpert());
}

GROTailor* GRODigraph::pOTailor()
{
    return static_cast<GROTailor*>(pTailor());
}

GRStyleModelFile* GRODigraph::newStyleModelFile()
{
    return new GROModelFile(pDigraph());
}

void GRODigraph::emptyContents()
{
    grid_.reset();
    GRStyleDigraph::emptyContents();
}

// ---- The run ----

int GRODigraph::layout()
{
    return runLayout();
}

void GRODigraph::layoutSteps()
{
    // The order matters. Self-loops, parallel edges and loose nodes are dealt with before the
    // orientation is chosen, so the choice and the draft work on the prepared graph. Loose nodes
    // and self-loops are handled again only after compression, when the grid of the main drawing
    // is settled.
    preprocessConnectedDigraphs();
    setDefaultParameters();
    preprocessReflexiveEdges();
    preprocessMultiEdges();
    preprocessDisconnectedNodes();
    preprocessOrientation();
    positionDraft();
    postProcessOrthogonal();
    postprocessDisconnectedNodes();
    postprocessReflexiveEdges();
}

// Final placement works in the frame preprocessOrientation() turned to; the
// drawing turns back at once, before parallel edges copy their routes.
void GRODigraph::positionAfterPaths()
{
    // Swapping these two would turn the drawing back before its final positions exist.
    positionFinal();
    postprocessOrientation();
}

// The drawing lists are taken from the edges as they are drawn: connected to
// their nodes, the paths detached.
bool GRODigraph::ordersDrawingAfterReconnecting() const
{
    return true;
}

void GRODigraph::preLayoutReset()
{
    GRStyleDigraph::preLayoutReset();
    GROTailor* tailor = pOTailor();
    // With the flag off, the changes below touch the working spacings only. Starting each run from
    // the originals also keeps the scaling of one run from piling up on the next.
    tailor->updateOriginalSpacings(0);
    tailor->rowSpacing(tailor->originalRowSpacing());
    tailor->columnSpacing(tailor->originalColumnSpacing());
    scaleSpacingsToNodes();
    if (grid_)
        grid_->emptyGrid();
    else
        grid_ = std::make_unique<GRGrid>(pDigraph());
    // New or emptied, the grid starts the run with one row.
    grid_->addRowBefore(nullptr, 1);
}

void GRODigraph::scaleSpacingsToNodes()
{
    GRDigraph* digraph = pDigraph();
    GROTailor* tailor = pOTailor();
    if (!digraph)
        return;
    long largest = 0;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        largest = std::max({largest, node->width(), node->height()});
    // The smaller spacing gives the larger number of lines, so it decides for both directions.
    const long spacing = std::min(tailor->rowSpacing(), tailor->columnSpacing());
    // The test for a spacing below 1 comes first because the division needs a nonzero value.
    if (spacing < 1 || largest / spacing <= maxLinesAcrossNode)
        return;
    // With a largest side of 60000 and a spacing of 50, a node would span 1200 lines. The scale is
    // 60000 / 12800 + 1 = 5, the spacing becomes 250 and the node spans 240 lines. Adding 1 makes
    // up for the integer division rounding down. Rows and columns get the same factor, so their
    // ratio stays.
    const long scale = largest / (spacing * maxLinesAcrossNode) + 1;
    const int update = tailor->updateOriginalSpacings();
    tailor->updateOriginalSpacings(0);
    tailor->rowSpacing(tailor->rowSpacing() * scale);
    tailor->columnSpacing(tailor->columnSpacing() * scale);
    tailor->updateOriginalSpacings(update);
}

void GRODigraph::postLayoutReset()
{
    // From here on spacing changes count as new originals again, after the run worked with the
    // flag off.
    pOTailor()->updateOriginalSpacings(1);
    // The grid outlives the run unless the expert asks to discard it; the next preLayoutReset()
    // then empties and reuses it.
    if (grid_ && pOExpert()->discardGrid()) {
        grid_.reset();
    }
    GRStyleDigraph::postLayoutReset();
}

void GRODigraph::positionDraft()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || digraph->numberOfNodes() == 0)
        return;
    // Trees are taken off first, so the ordering and the main embedding see only the reduced
    // graph. expandTrees() brings the removed nodes back, and the expand notifications embed them
    // one by one. Resizing, path sorting and the extra segments follow once everything has its
    // place.
    reduceTrees();
    computeNodeOrdering();
    // The snapshot holds its own node pointers, so changes to the list during embedding do not
    // disturb the loop.
    for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList()))
        embedNode(node);
    expandTrees();
    resizeNodesOrRows();
    sortEdgesInPaths();
    addExtraSegmentsForNodes();
}

void GRODigraph::postProcessOrthogonal()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || digraph->numberOfEdges() == 0)
        return;
    if (pExpert()->highQuality())
        applyFlowAlgorithm();
    compressDrawing();
}

void GRODigraph::applyFlowAlgorithm()
{
}

void GRODigraph::positionFinal()
{
    positionNodesAtGridLines();
    clipExtraNodeSegments();
    computePadOffsets();
}

// ---- Node order ----

void GRODigraph::computeNodeOrdering()
{
    GRDigraph* digraph = pDigraph();
    const int type = pOExpert()->nodeOrderType();
    // The given order is kept entirely: no edge is reversed and no node is moved to the end
    // either.
    if (!digraph || type == GR_NODE_ORDER_AS_GIVEN)
        return;
    std::vector<GRNode*> order;
    // The ST order is used only when the drawing need not run upward. Other cases use a
    // breadth-first order, and a directed graph is made acyclic before that search.
    if (type == GR_NODE_ORDER_WITH_ST && !pOTailor()->upwardDrawing()) {
        GRSTOrder st(digraph);
        st.buildSTOrder(nullptr, nullptr);
        order = GRDListSnapshot<GRNode>(st.pSTOrderDList());
    } else {
        const int undirected = pTailor()->undirected();
        if (!undirected)
            digraph->makeAcyclic();
        GRBFS bfs(digraph, undirected ? 2 : 1, 1);
        bfs.breadthFirstSearch();
        order = GRDListSnapshot<GRNode>(bfs.pTraversalDList());
    }

    // The new order moves the list's own cells; nodes the order missed keep
    // their relative place behind it.
    GRDList* nodes = digraph->pNodeDList();
    std::unordered_map<GRNode*, GRDListOb*> cells;
    for (GRDListOb* cell : GRDListCells(*nodes))
        cells.emplace(static_cast<GRNode*>(cell->pObject()), cell);
    GRDListOb* last = nullptr;
    for (GRNode* node : order) {
        auto found = cells.find(node);
        // A used cell is set to null in the map, so a node that appears twice in the order is
        // placed only once, and nodes unknown to the list are skipped.
        if (found == cells.end() || !found->second)
            continue;
        GRDListOb* cell = found->second;
        found->second = nullptr;
        // With list A B C D and order C, A, the cell of C goes to the front, then A goes behind
        // it. The result is C A B D, with B and D still in their old sequence.
        if (cell != last) {
            nodes->removeFromDList(cell);
            nodes->insertIntoDList(last, cell);
        }
        last = cell;
    }

    std::unordered_map<GRNode*, long> place;
    long index = 0;
    for (GRNode* node : GRDListObjects<GRNode>(*nodes))
        place[node] = index++;
    // Each edge that is not a self-loop ends up running from an earlier node to a later one: an
    // edge from place 3 to place 1 is reversed. This has to precede the next call, which reads in-
    // and out-degrees.
    for (GREdge* edge : GRDListSnapshot<GREdge>(digraph->pEdgeDList())) {
        if (!edge->isReflexive() && place[edge->pFromNode()] > place[edge->pToNode()])
            edge->reverse();
    }
    moveInDegreeOneNodesToEnd();
}

void GRODigraph::moveInDegreeOneNodesToEnd()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    GRDList* nodes = digraph->pNodeDList();
    // The cells are collected before any of them moves, because moving cells while following the
    // links would revisit or miss some.
    std::vector<GRDListOb*> backwards;
    for (GRDListOb* cell = nodes->pLastDListOb(); cell; cell = cell->pPrevDListOb())
        backwards.push_back(cell);
    for (GRDListOb* cell : backwards) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        // Such a node has one incoming edge and no outgoing one, so moving it last keeps that edge
        // pointing forward. Going from back to front reverses the moved nodes: from A x B y, with
        // x and y qualifying, y already stands last and x goes behind it, giving A B y x.
        if (node->inDegree() == 1 && node->outDegree() == 0 && cell != nodes->pLastDListOb()) {
            nodes->removeFromDList(cell);
            nodes->insertIntoDList(nodes->pLastDListOb(), cell);
        }
    }
}

// ---- Turning the drawing ----

int GRODigraph::applyRotation()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !pOExpert()->applyRotation())
        return 0;
    GROTailor* tailor = pOTailor();
    const long spacing = tailor->rowSpacing();
    long wide = 0;
    long tall = 0;
    for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList())) {
        // This is how many row spacings fit into the height once the overlap is kept free at both
        // ends. With height 100, overlap 10 and spacing 20 it gives 4. A node of degree 11 needs
        // (11 - 1) / 2 = 5 and is crowded; one of degree 9 needs 4 and is passed over.
        const long rows = (node->height() - 2 * tailor->minRowOverlap()) / spacing;
        if ((node->degree() - 1) / 2 <= rows)
            continue;
        if (node->width() > node->height())
            ++wide;
        else if (node->height() > node->width())
            ++tall;
    }
    // Only crowded nodes vote, square ones abstain, and a tie leaves the drawing unturned.
    return wide > tall ? 1 : 0;
}

void GRODigraph::preprocessOrientation()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && applyRotation()) {
        for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList()))
            viewOf(node)->preprocessOrientation();
        // Node frames and spacings must turn together, or rows would be spaced by the column
        // value. The mark tells postprocessOrientation() that there is a turn to undo.
        exchangeSpacings(pOTailor());
        reoriented_ = 1;
    }
    yield();
}

void GRODigraph::postprocessOrientation()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && !pTailor()->randomize() && reoriented_) {
        const std::vector<GREdge*> edges = GRDListSnapshot<GREdge>(digraph->pEdgeDList());
        std::vector<GRPathDigraph*> paths;
        for (GREdge* edge : edges) {
            if (GRPathDigraph* path = edge->pChildPathDigraph())
                paths.push_back(path);
        }
        // The passes are kept apart on purpose: edges and path edges are all rotated before the
        // first translation, and the digraph's own nodes are still unprocessed while the edges
        // are. Merging the loops would let an edge meet neighbours in mixed frames.
        for (GREdge* edge : edges)
            viewOf(edge)->postprocessOrientationRotation();
        for (GRPathDigraph* path : paths)
            viewOf(path)->postprocessEdgeOrientationRotation();
        for (GREdge* edge : edges)
            viewOf(edge)->postprocessOrientationTranslation();
        for (GRPathDigraph* path : paths)
            viewOf(path)->postprocessEdgeOrientationTranslation();
        for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList()))
            viewOf(node)->postprocessOrientation();
        for (GRPathDigraph* path : paths)
            viewOf(path)->postprocessNodeOrientationRotation();
        // A second exchange restores the spacings, since swapping twice gives the starting values.
        exchangeSpacings(pOTailor());
    }
    // Clearing the mark keeps a repeated call from turning the drawing again.
    reoriented_ = 0;
    yield();
}

// ---- Trees, loose nodes, parallel edges and self-loops ----

int GRODigraph::reduceAllow(GRNode*)
{
    return 1;
}

void GRODigraph::reduceNotify(GRNode*, GRNode*)
{
}

void GRODigraph::expandNotifyRoot(GREdge*, GRNode* root, GRNode*)
{
    // Edge directions are settled against the nodes already embedded before this node is embedded
    // itself; the leaf case below follows the same order.
    reverseEdgesWithEmbedStatus(root);
    embedNode(root);
}

void GRODigraph::expandNotifyLeaf(GREdge*, GRNode* leaf, GRNode*)
{
    reverseEdgesWithEmbedStatus(leaf);
    embedNode(leaf);
}

void GRODigraph::preprocessDisconnectedNode(GRNode* node)
{
    GRStyleDigraph::preprocessDisconnectedNode(node);
}

void GRODigraph::prePostprocessDisconnectedNodes()
{
    // Each loose node gets a grid slot of its own before the framework's step goes on.
    for (GRNode* node : GRDListSnapshot<GRNode>(pProcessedDisconnectedNodeDList()))
        embedNodeInNewSlot(node);
    GRStyleDigraph::prePostprocessDisconnectedNodes();
}

long GRODigraph::vMultiEdgeSpacing()
{
    GROTailor* tailor = pOTailor();
    // One fifth of the tighter spacing, so row spacing 50 and column spacing 40 give 8. Spacings
    // below 5 give 0, which slotsAvailable() guards against.
    return std::min(tailor->rowSpacing() / 5, tailor->columnSpacing() / 5);
}

int GRODigraph::slotsAvailable(GREdge* edge)
{
    GROTailor* tailor = pOTailor();
    // The value -1 stands for no node seen yet, so that a real room of 0 is not overwritten by the
    // second node.
    long room = -1;
    for (GRNode* node : {edge->pFromNode(), edge->pToNode()}) {
        if (!node)
            continue;
        // Only the part of a side beyond whole spacings counts. With both spacings 50, a node of
        // 130 by 70 leaves min(30, 20) = 20.
        const long across
            = std::min(node->width() % tailor->columnSpacing(), node->height() % tailor->rowSpacing());
        room = room < 0 ? across : std::min(room, across);
    }
    const long spacing = multiEdgeSpacing();
    const long slots = spacing > 0 && room > 0 ? room / spacing : 0;
    // At least one slot is reported, even without room or spacing. A room of 20 with a spacing of
    // 10 gives 2.
    return static_cast<int>(std::max(1L, slots));
}

namespace {

// The shift of the index-th of count parallel edges across one path edge,
// along x (alongX) or y.
int multiEdgeShift(GREdge* pathEdge, int index, int count, long spacing, bool alongX)
{
    GROEdge* view = viewOf(pathEdge);
    // Vertical pieces shift along x only and horizontal ones along y only, so a piece moves
    // sideways and not along itself.
    if (alongX ? !view->vertical() : !view->horizontal())
        return 0;
    const double dx = static_cast<double>(pathEdge->dxPads());
    const double dy = static_cast<double>(pathEdge->dyPads());
    // A piece whose pads coincide has no direction, and its length of 0 must not reach the
    // division below.
    if (dx == 0.0 && dy == 0.0)
        return 0;
    const double s = static_cast<double>(spacing);
    // The offsets are centred on the original route: three edges at spacing 10 get -10, 0 and 10,
    // two get -5 and 5.
    const double offset = s * index - s * (count - 1) / 2.0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A piece parallel to its axis takes the full offset; a slanted one takes the share given by
    // its slope.
    double shift = offset * std::fabs((alongX ? dy : dx) / length);
    if (alongX) {
        // The sign follows slant and direction. For a straight downward piece dx is 0, so only the
        // direction test flips it, and an offset of -10 becomes 10.
        if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0))
            shift = -shift;
        if (view->direction() == GR_DIRECTION_DOWN)
            shift = -shift;
    } else if (view->direction() == GR_DIRECTION_RIGHT) {
        shift = -shift;
    }
    // Truncation rounds toward zero, so 2.5 and -2.5 become 2 and -2 and the shifts stay
    // symmetric.
    return static_cast<int>(std::trunc(shift));
}

} // namespace

int GRODigraph::xMultiEdgeMove(GREdge* edge, int index, int count)
{
    return multiEdgeShift(edge, index, count, multiEdgeSpacing(), true);
}

int GRODigraph::yMultiEdgeMove(GREdge* edge, int index, int count)
{
    return multiEdgeShift(edge, index, count, multiEdgeSpacing(), false);
}

void GRODigraph::moveMultiEdgePath(GREdge* edge, int index, int count)
{
    GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr;
    if (!path)
        return;
    // The front and back of the chain are taken as the two ends of the edge, which holds only once
    // the path is sorted.
    viewOf(path)->sortEdges();
    const std::vector<GREdge*> chain = GRDListSnapshot<GREdge>(path->pEdgeDList());
    if (chain.empty())
        return;
    auto shift = [&](GREdge* pathEdge) {
        return std::pair<long, long>(
            xMultiEdgeMove(pathEdge, index, count), yMultiEdgeMove(pathEdge, index, count));
    };
    auto movePad = [](GRPad* pad, std::pair<long, long> by) {
        pad->pPoint()->x(pad->pPoint()->x() + by.first);
        pad->pPoint()->y(pad->pPoint()->y() + by.second);
    };
    // Every shift is taken from the pads as they were: moving one end first
    // would tilt the piece and change the other end's shift.
    std::vector<std::pair<long, long>> shifts;
    shifts.reserve(chain.size());
    for (GREdge* pathEdge : chain)
        shifts.push_back(shift(pathEdge));
    movePad(chain.front()->pFromPad(), shifts.front());
    // A bend belongs to two pieces and takes both shifts. Between a vertical piece shifted by (10,
    // 0) and a horizontal one shifted by (0, -10) it moves by (10, -10), which keeps both pieces
    // straight. A chain of one edge has no bend, and only its two pads move.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (GRNode* bend = chain[i]->pToNode())
            bend->moveWithoutOcclude(
                shifts[i].first + shifts[i + 1].first, shifts[i].second + shifts[i + 1].second);
    }
    movePad(chain.back()->pToPad(), shifts.back());
}

void GRODigraph::postprocessMultiEdgePassOne(GREdge* edge)
{
    // The framework's pass sees a reversed self-loop in its unreversed direction. The condition is
    // stored beforehand because reversed() changes with the first reverse().
    const bool turn = edge && edge->isReflexive() && edge->reversed();
    if (turn)
        edge->reverse();
    GRStyleDigraph::postprocessMultiEdgePassOne(edge);
    if (turn)
        edge->reverse();
}

void GRODigraph::prePostProcessReflexiveEdges()
{
}

void GRODigraph::postprocessReflexiveEdge(GREdge* edge)
{
    GRStyleDigraph::postprocessReflexiveEdge(edge);
}

// ---- Topology changes and paths ----

GRNode* GRODigraph::removeNode(GRNode* node)
{
    // The grid data is dropped through the view before the framework takes the node out.
    if (node)
        viewOf(node)->deleteEmbeddingInformation();
    return GRStyleDigraph::removeNode(node);
}

GREdge* GRODigraph::removeEdge(GREdge* edge)
{
    if (edge) {
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            // Path pieces hold their own places on the grid, so they are cleared along with the
            // edge itself. Both end nodes then forget the edge while it can still name them.
            for (GREdge* pathEdge : GRDListSnapshot<GREdge>(path->pEdgeDList()))
                viewOf(pathEdge)->emptyPlaceInformation();
        }
        viewOf(edge)->emptyPlaceInformation();
        for (GRNode* end : {edge->pFromNode(), edge->pToNode()}) {
            if (end)
                viewOf(end)->forgetVerticalPathEnd(edge);
        }
    }
    return GRStyleDigraph::removeEdge(edge);
}

void GRODigraph::sortEdgesInPaths()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListSnapshot<GREdge>(digraph->pEdgeDList())) {
        if (GRPathDigraph* path = edge->pChildPathDigraph())
            viewOf(path)->sortEdges();
    }
}

void GRODigraph::setEdgeOrientation()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListSnapshot<GREdge>(digraph->pEdgeDList())) {
        GRPathDigraph* path = edge->pChildPathDigraph();
        // The orientation belongs to the drawn pieces: an edge with a path gets none itself, only
        // its path edges do.
        if (!path) {
            viewOf(edge)->setOrientation();
            continue;
        }
        for (GREdge* pathEdge : GRDListSnapshot<GREdge>(path->pEdgeDList()))
            viewOf(pathEdge)->setOrientation();
    }
}

void GRODigraph::postReadModelFile()
{
    setEdgeOrientation();
}

void GRODigraph::preResizeNodesToLabels()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Starting from the original size keeps an enlargement made for earlier labels from carrying
    // over.
    for (GRNode* node : GRDListSnapshot<GRNode>(digraph->pNodeDList()))
        node->resize(node->originalWidth(), node->originalHeight());
}

void GRODigraph::emptyPathsForEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Afterwards each edge has a path with nothing in it: an existing one is emptied and kept, a
    // missing one is added.
    for (GREdge* edge : GRDListSnapshot<GREdge>(digraph->pEdgeDList())) {
        if (GRPathDigraph* path = edge->pChildPathDigraph())
            path->emptyTopology();
        else
            digraph->addPathDigraph(edge);
    }
}

// ---- Overrides that keep the framework's behaviour ----

void GRODigraph::occlude()
{
    GRStyleDigraph::occlude();
}

void GRODigraph::setNodeDrawingOrder()
{
    GRStyleDigraph::setNodeDrawingOrder();
}

void GRODigraph::setEdgeDrawingOrder()
{
    GRStyleDigraph::setEdgeDrawingOrder();
}

// When the destructor calls this, it resolves to this override even for an object of a derived
// class, whose part is already gone by then.
void GRODigraph::emptyTopology()
{
    GRStyleDigraph::emptyTopology();
}

void GRODigraph::setDefaultParameters()
{
    GRStyleDigraph::setDefaultParameters();
}

void GRODigraph::setReducedGraphTailoringParameters()
{
    GRStyleDigraph::setReducedGraphTailoringParameters();
}

void GRODigraph::postPlaceAndQueueLeafNodes(GRNode* node)
{
    GRStyleDigraph::postPlaceAndQueueLeafNodes(node);
}

void GRODigraph::postPlaceAndQueueRootNodes(GRNode* node)
{
    GRStyleDigraph::postPlaceAndQueueRootNodes(node);
}

void GRODigraph::aggregateMultiEdge(GRDList* partition)
{
    GRStyleDigraph::aggregateMultiEdge(partition);
}

void GRODigraph::minimizeEdgeCrossings()
{
    GRStyleDigraph::minimizeEdgeCrossings();
}

void GRODigraph::pathsForEachEdge()
{
    GRStyleDigraph::pathsForEachEdge();
}

void GRODigraph::setDefaultDummyNodeAttributes()
{
    GRStyleDigraph::setDefaultDummyNodeAttributes();
}

void GRODigraph::sortNodesInPaths()
{
    GRStyleDigraph::sortNodesInPaths();
}

void GRODigraph::postPostprocessDisconnectedNodes()
{
    GRStyleDigraph::postPostprocessDisconnectedNodes();
}

int GRODigraph::validTopology()
{
    return GRStyleDigraph::validTopology();
}
