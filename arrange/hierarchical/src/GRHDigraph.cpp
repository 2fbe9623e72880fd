/*
 * Runs the layered layout of a digraph and keeps what belongs to that run: the list of levels, the
 * switches it overrides and the edges the caller had reversed. A run is bracketed by a reset that
 * saves and changes the tailor and expert settings and one that puts them back, so the two must
 * stay matched. Between them the steps work in a top-to-bottom frame, and the result is turned to
 * the requested orientation at the end. A digraph laid out in pieces hands its nodes and levels
 * over by way of a side table. Per-node, per-edge and per-path work is delegated to their views.
 */
#include "gr/hierarchical/GRHDigraph.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHModelFile.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHRun.h"

#include <algorithm>
#include <climits>

using grh::eachView;
using grh::viewOf;

namespace {

// True when at least one of the given bits is set, so a caller may pass several orientations
// joined with | to ask for either of them.
bool has(int orientation, int bits)
{
    return (orientation & bits) != 0;
}

} // namespace

// Registers the digraph, node, edge and path classes under the hierarchical style as one set. The
// downcasts from style views to the layered classes depend on that pairing.
extern "C" void GRInstallHierarchicalStyle()
{
    GRSetStyleFactories(
        GR_STYLE_HIERARCHICAL, GRStyleFactories::of<GRHDigraph, GRHNode, GRHEdge, GRHPathDigraph>());
}

GRHDigraph::GRHDigraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
}

// The base is made empty: its copy would make the tailor and expert before
// this class's factories are in force.
GRHDigraph::GRHDigraph(GRHDigraph& other)
    : GRStyleDigraph(static_cast<GRSharedView*>(nullptr))
{
    *this = other;
}

// Levels are not copied here: they belong to the view that made them, and its destructor deletes
// them. A copy carries over settings and the reduce pass, not a finished partition.
GRHDigraph& GRHDigraph::operator=(GRHDigraph& other)
{
    // Assigning a view to itself returns before the base or the expert is touched.
    if (&other == this)
        return *this;
    GRStyleDigraph::operator=(other);
    *pHExpert() = *other.pHExpert();
    reducePass_ = other.reducePass_;
    return *this;
}

GRHDigraph::~GRHDigraph()
{
    // The list owns its levels, so the level objects are deleted along with the entries.
    levels_.deepDeleteAllFromDList();
}

void GRHDigraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// pHExpert casts whatever expert the base holds to GRHExpert, so this must go on returning that
// class or one derived from it.
GRExpert* GRHDigraph::newExpert(GRDigraph* digraph)
{
    return new GRHExpert(digraph);
}

// The same bond holds for pHTailor: its unchecked cast is valid because the tailor made here is a
// GRHTailor.
GRTailor* GRHDigraph::newTailor(GRDigraph* digraph)
{
    return new GRHTailor(digraph);
}

GRStyleModelFile* GRHDigraph::newStyleModelFile()
{
    return new GRHModelFile(pDigraph());
}

GRHTailor* GRHDigraph::pHTailor()
{
    return static_cast<GRHTailor*>(pTailor());
}

GRHExpert* GRHDigraph::pHExpert()
{
    return static_cast<GRHExpert*>(pExpert());
}

// ---- The run ----

int GRHDigraph::layout()
{
    return runLayout();
}

// The order matters. Trees are reduced before the levels are made and expanded once crossings have
// been minimized, and reflexive edges are likewise set aside early and brought back late. The
// counterpart of the orientation step is not here: it waits for afterOcclusion, when pads and
// clipping are done.
void GRHDigraph::layoutSteps()
{
    preprocessConnectedDigraphs();
    preprocessOrientation();
    setDefaultParameters();
    preprocessMultiEdges();
    preprocessReflexiveEdges();
    reduceTrees();
    preprocessDisconnectedNodes();
    breakTwoCycles();
    makeAcyclic();
    connectPaths();
    partition();
    positionDraft();
    resizeStretchableNodes();
    minimizeEdgeCrossings();
    expandTrees();
    postprocessReflexiveEdges();
    // Stretchable nodes are sized a second time because expanding the trees and bringing back
    // reflexive edges came after the first sizing.
    resizeStretchableNodes();
    postprocessDisconnectedNodes();
}

// A random start turns nothing, but the orientation step keeps its share of
// the progress.
void GRHDigraph::prepareRandomStart()
{
    preprocessOrientation();
}

// One-edge end nodes fanned around an invertible node are staggered up and
// down once the paths are final, before the drawing order is taken.
void GRHDigraph::afterPathsSorted()
{
    staggerAroundInvertibleNodes();
}

// The drawing is laid out, padded and clipped in the top-to-bottom working
// frame and turned to the requested orientation only then.
void GRHDigraph::afterOcclusion()
{
    postprocessOrientation();
}

// ---- Resets ----

void GRHDigraph::preLayoutReset()
{
    GRHTailor* tailor = pHTailor();
    GRHExpert* expert = pHExpert();
    // An incremental run builds on the levels of the last one, so they are kept and the discard
    // flag is held at 0 until postLayoutReset. Any other run starts by throwing the old levels
    // away.
    if (tailor->incrementalLayout()) {
        tailor->saveDiscardHLevels(tailor->discardHLevels());
        tailor->discardHLevels(0);
        // Trees are not cut from an incremental layout.
        expert->saveDetectTrees(expert->detectTrees());
        expert->detectTrees(0);
    } else {
        discardHLevels();
    }
    // The caller's choice is saved even when it is not changed, since postLayoutReset restores it
    // without asking.
    expert->saveGeneratePaths(expert->generatePaths());
    if (!tailor->properHierarchy())
        expert->generatePaths(0);
    // Justification is given in the caller's frame: the mirrored flows swap
    // top and bottom for the run.
    saveHLevelJustification_ = tailor->hlevelJustification();
    // Values 1 and 2 trade places through 3 - value: 1 becomes 2 and 2 becomes 1. Zero is left
    // alone, as 3 - 0 would give a value outside that pair.
    if (has(tailor->hlevelOrientation(), GR_RIGHT_TO_LEFT | GR_BOTTOM_TO_TOP)
        && saveHLevelJustification_ != 0)
        tailor->hlevelJustification(3 - saveHLevelJustification_);
    GRStyleDigraph::preLayoutReset();
    // Levels kept for an incremental run may have lost their last node through removeNode, so
    // empty ones are dropped before the steps use them.
    discardEmptyHLevels();
}

void GRHDigraph::postLayoutReset()
{
    GRHTailor* tailor = pHTailor();
    GRHExpert* expert = pHExpert();
    GRStyleDigraph::postLayoutReset();
    // In an incremental run the flag still reads 0 here, which is what keeps the levels for the
    // next run. The caller's own value must therefore be restored only after this test.
    if (tailor->discardHLevels())
        discardHLevels();
    expert->generatePaths(expert->saveGeneratePaths());
    tailor->hlevelJustification(saveHLevelJustification_);
    // Edges the caller had marked reversed carry the mark again, and so do
    // the segments of their paths.
    for (GREdge* edge : GRDListObjects<GREdge>(saveReversedEdges_)) {
        // The mark is toggled, not set, so an edge that is already reversed must be skipped or it
        // would lose the mark.
        if (edge->reversed())
            continue;
        edge->toggleReversed();
        if (GRPathDigraph* path = edge->pChildPathDigraph())
            for (GREdge* segment : GRDListObjects<GREdge>(*path->pEdgeDList()))
                segment->toggleReversed();
    }
    // Emptied so that the next run does not mark these edges again.
    saveReversedEdges_.deleteAllFromDList();
    if (GRDigraph* digraph = pDigraph()) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (GRHNode* view = viewOf(node))
                view->isPreviouslyLaid(1);
        }
    }
    // Only an incremental run saved these two settings, so incrementalLayout must not change
    // between the two resets. Otherwise stale values would be written back, or the overridden ones
    // would stay.
    if (tailor->incrementalLayout()) {
        tailor->discardHLevels(tailor->saveDiscardHLevels());
        expert->detectTrees(expert->saveDetectTrees());
    }
    postPostLayoutReset();
}

void GRHDigraph::setupConnectedGraph(GRDigraph* piece)
{
    GRStyleDigraph::setupConnectedGraph(piece);
    // The piece's own run swaps a mirrored flow's justification; it must
    // start from the caller's value, not from this run's swapped one.
    if (piece && piece->layoutStyle() == GR_STYLE_HIERARCHICAL) {
        // Suppose the caller gave 1 in a mirrored flow, so this run works with 2. A piece starting
        // from 2 would swap it to 1, while one starting from 1 swaps it to 2 and agrees with this
        // run.
        if (auto* view = static_cast<GRHDigraph*>(piece->pHDigraph()))
            view->pHTailor()->hlevelJustification(saveHLevelJustification_);
    }
}

// ---- Parameters ----

void GRHDigraph::setDefaultParameters()
{
    GRStyleDigraph::setDefaultParameters();
    if (GRDigraph* digraph = pDigraph()) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (GRHNode* view = viewOf(node))
                view->stretchableInit();
        }
    }
    yield();
}

// Gives the dummy node a size taken from the real nodes: three quarters of their average width and
// the height of the lowest one. Without nodes it stays 40 by 40. The dummy is hidden.
void GRHDigraph::setDefaultDummyNodeAttributes()
{
    GRDigraph* digraph = pDigraph();
    GRNode* dummy = pDummyNode();
    if (!digraph || !dummy)
        return;
    const long long count = digraph->numberOfNodes();
    long width = 40;
    long height = 40;
    // Guards the division by the count, and keeps LONG_MAX from being left as the height when
    // there are no nodes.
    if (count > 0) {
        long long widths = 0;
        height = LONG_MAX;
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            widths += node->width();
            height = std::min(height, node->height());
        }
        // Nodes 40 and 80 wide give 75 * 120 / (100 * 2) = 45. The sum is kept in a long long, and
        // multiplying before dividing keeps the fraction from being lost early.
        width = static_cast<long>(75 * widths / (100 * count));
    }
    dummy->pRect()->width(width);
    dummy->pRect()->height(height);
    dummy->visible(0);
}

void GRHDigraph::initDigraphOfConnectedDigraphs()
{
    GRStyleDigraph::initDigraphOfConnectedDigraphs();
    // The blocks of the pieces are spread wider than nodes.
    GRHTailor* tailor = pHTailor();
    // With the flag at 0, postLayoutReset leaves the levels of this digraph standing after its
    // run.
    tailor->discardHLevels(0);
    tailor->pHLevelFramePercent()->framePercent(30);
    tailor->pHNodeFramePercent()->framePercent(30);
    tailor->hlevelSpacing(100);
    tailor->hnodeSpacing(100);
}

// ---- Orientation ----

void GRHDigraph::preprocessOrientation()
{
    GRHTailor* tailor = pHTailor();
    const int orientation = tailor->hlevelOrientation();
    GRDigraph* digraph = pDigraph();
    if (digraph && !tailor->randomize() && !has(orientation, GR_TOP_TO_BOTTOM)) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (GRHNode* view = viewOf(node))
                view->preprocessOrientation(orientation);
        }
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            if (GRHNode* view = viewOf(node))
                view->stretchableInit();
        }
        // GRHEdge::positionPads reads this flag: while it is set, even a sideways flow has its
        // pads placed on the top and bottom sides of the nodes.
        reoriented_ = 1;
    }
    progress(1);
}

// Takes the drawing from the working frame to the requested one. Bottom to top needs only the
// reflection, left to right only the quarter turn, and right to left needs both, reflection first.
void GRHDigraph::postprocessOrientation()
{
    GRHTailor* tailor = pHTailor();
    const int orientation = tailor->hlevelOrientation();
    GRDigraph* digraph = pDigraph();
    if (digraph && !tailor->randomize()) {
        GRDList* nodes = digraph->pNodeDList();
        GRDList* edges = digraph->pEdgeDList();
        GRDList* paths = digraph->pPathDigraphDList();
        if (has(orientation, GR_RIGHT_TO_LEFT | GR_BOTTOM_TO_TOP)) {
            eachView<GREdge>(*edges, &GRHEdge::postprocessOrientationReflection);
            eachView<GRPathDigraph>(*paths, &GRHPathDigraph::postprocessEdgeOrientationReflection);
            eachView<GRNode>(*nodes, &GRHNode::postprocessOrientationReflection);
            eachView<GRPathDigraph>(*paths, &GRHPathDigraph::postprocessNodeOrientationReflection);
        }
        const bool sideways = has(orientation, GR_LEFT_TO_RIGHT | GR_RIGHT_TO_LEFT);
        if (sideways) {
            // Pads go before nodes, because their rotation and translation read the node centres,
            // which must still be the unturned ones.
            eachView<GREdge>(*edges, &GRHEdge::postprocessOrientationRotation);
            eachView<GRPathDigraph>(*paths, &GRHPathDigraph::postprocessEdgeOrientationRotation);
            // Rotation turns a pad about its node, and translation then moves it with the node's
            // centre; together they map (x, y) to (-y, x). With a node at (10, 20), a pad at (10,
            // 25) goes to (5, 20) and then to (-25, 10).
            eachView<GREdge>(*edges, &GRHEdge::postprocessOrientationTranslation);
            eachView<GRPathDigraph>(*paths, &GRHPathDigraph::postprocessEdgeOrientationTranslation);
        }
        yield();
        if (sideways) {
            eachView<GRNode>(*nodes, &GRHNode::postprocessOrientationRotation);
            eachView<GRPathDigraph>(*paths, &GRHPathDigraph::postprocessNodeOrientationRotation);
        }
        yield();
    }
    // Cleared even when nothing was turned, so that pads placed later follow the requested
    // orientation again.
    reoriented_ = 0;
    progress(4);
}

// ---- Clipping and drawing order ----

void GRHDigraph::occlude()
{
    if (pHTailor()->occludeToCenters())
        GRStyleDigraph::occlude();
    else
        progress(2);
}

void GRHDigraph::setNodeDrawingOrder()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Without levels there is nothing to order by, so the base decides.
    if (levels_.itemsInDList() == 0) {
        GRStyleDigraph::setNodeDrawingOrder();
        return;
    }
    GRHTailor* tailor = pHTailor();
    // When drawing lists are not wanted, the present list is left as it is, not emptied.
    if (!tailor->generateDrawingLists())
        return;
    digraph->pDrawNodeDList()->deleteAllFromDList();
    if (tailor->properHierarchy())
        setPathNodeDrawingOrder();
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_))
        level->setNodeDrawingOrder();
}

void GRHDigraph::setEdgeDrawingOrder()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    GRHTailor* tailor = pHTailor();
    // The fallback depends on the paths: with a proper hierarchy the direct base does the work,
    // otherwise the path edges are ordered here and the more basic GRStyleBDigraph version
    // follows.
    if (levels_.itemsInDList() == 0) {
        if (tailor->properHierarchy()) {
            GRStyleDigraph::setEdgeDrawingOrder();
        } else if (tailor->generateDrawingLists()) {
            setPathEdgeDrawingOrder();
            GRStyleBDigraph::setEdgeDrawingOrder();
        }
        return;
    }
    if (!tailor->generateDrawingLists())
        return;
    setPathEdgeDrawingOrder();
    digraph->pDrawEdgeDList()->deleteAllFromDList();
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_))
        level->setEdgeDrawingOrder();
}

// ---- Small overrides ----

void GRHDigraph::emptyTopology()
{
    // Levels list nodes, so they go before the base empties the digraph.
    discardHLevels();
    GRStyleDigraph::emptyTopology();
}

GRNode* GRHDigraph::insertNode(GRNode* node)
{
    GRStyleDigraph::insertNode(node);
    if (GRHNode* view = viewOf(node))
        view->resizeFrame();
    return node;
}

GRNode* GRHDigraph::removeNode(GRNode* node)
{
    // The node leaves its level while it still belongs to this digraph, so that no level goes on
    // listing a removed node.
    if (GRHNode* view = viewOf(node))
        view->removeFromLevel();
    return GRStyleDigraph::removeNode(node);
}

void GRHDigraph::removePathDigraph(GRPathDigraph* path)
{
    if (!path)
        return;
    // The inner nodes of a path sit in levels just as ordinary nodes do, and have to be taken out
    // of them as well.
    for (GRNode* node : GRDListObjects<GRNode>(*path->pNodeDList())) {
        if (GRHNode* view = viewOf(node))
            view->removeFromLevel();
    }
}

void GRHDigraph::updateBoundsOfPaths(GRRect* rect)
{
    if (pHTailor()->properHierarchy())
        GRStyleDigraph::updateBoundsOfPaths(rect);
}

void GRHDigraph::sortNodesInPaths()
{
    if (pHTailor()->properHierarchy())
        GRStyleDigraph::sortNodesInPaths();
    else
        progress(3);
}

// The levels of a piece join this view's list while its nodes move over;
// the nodes' levels wait in a side table, never in a field of the node.
void GRHDigraph::transferPartitionInfo(GRDigraph* piece)
{
    auto* view = piece ? static_cast<GRHDigraph*>(piece->pHDigraph()) : nullptr;
    if (!view)
        return;
    // Nodes without a level are not parked, so each entry in the table has a non-null level and
    // transferPartitionInfoBack leaves the other nodes untouched.
    auto park = [this](GRNode* node) {
        GRHNode* nodeView = viewOf(node);
        if (!nodeView || !nodeView->pHLevel())
            return;
        parkedLevels_.emplace_back(node, nodeView->pHLevel());
        nodeView->pHLevel(nullptr);
    };
    for (GRNode* node : GRDListObjects<GRNode>(*piece->pNodeDList()))
        park(node);
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*piece->pPathDigraphDList())) {
        for (GRNode* bend : GRDListObjects<GRNode>(*path->pNodeDList()))
            park(bend);
    }
    // The piece's drawing lists go: searching them edge by edge as the piece
    // moves over would cost the square of its size. This digraph rebuilds its
    // own lists once every piece is back.
    piece->pDrawEdgeDList()->deleteAllFromDList();
    piece->pDrawNodeDList()->deleteAllFromDList();
    // The back pointers are changed while the levels can still be reached through the piece's own
    // list.
    for (GRHLevel* level : GRDListObjects<GRHLevel>(*view->pHLevelDList()))
        level->pHDigraph(this);
    levels_.moveDList(levels_.pLastDListOb(), view->pHLevelDList());
    // Each piece numbers its levels for itself, so the joined list is numbered afresh from 0. Two
    // levels here followed by three from the piece become 0 to 4.
    int number = 0;
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_))
        level->number(number++);
}

// Gives the parked nodes their levels back. It has to run after the pieces' nodes and edges are in
// this digraph, since only those are searched for.
void GRHDigraph::transferPartitionInfoBack()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Sorted by address only to be searched; no order comes out of it.
    std::sort(parkedLevels_.begin(), parkedLevels_.end());
    auto restore = [this](GRNode* node) {
        // A null level sorts ahead of any parked one, so the search lands on the node's own entry
        // if it has one. The next test rejects the neighbour found when it has none.
        const auto parked = std::lower_bound(
            parkedLevels_.begin(), parkedLevels_.end(), std::pair<GRNode*, GRHLevel*>(node, nullptr));
        if (parked == parkedLevels_.end() || parked->first != node)
            return;
        if (GRHNode* view = viewOf(node))
            view->pHLevel(parked->second);
    };
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        restore(node);
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (GRPathDigraph* path = edge->pChildPathDigraph()) {
            for (GRNode* bend : GRDListObjects<GRNode>(*path->pNodeDList()))
                restore(bend);
        }
    }
    parkedLevels_.clear();
    // Rebuilt only now, because the order is taken from the levels and their nodes.
    if (pTailor()->generateDrawingLists()) {
        setNodeDrawingOrder();
        setEdgeDrawingOrder();
        setDigraphDrawingOrder();
    }
}

// Lets a caller ask without checking first: a null digraph gives a null list.
GRDList* pHLevelDList(GRHDigraph* digraph)
{
    return digraph ? digraph->pHLevelDList() : nullptr;
}
