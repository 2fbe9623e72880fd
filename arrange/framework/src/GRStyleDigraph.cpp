/*
 * Drives a layout run and supplies the default steps that a concrete style overrides. runLayout
 * saves state, runs either layoutSteps or a random start, then finishingSteps, and puts the saved
 * state back. The reset methods work as a pair through the saved node and edge lists and the
 * expert's saved flag, so neither can be changed alone. The tailor and expert hold the settings
 * and are made on first use. Rotation, scaling and randomizing treat the digraph first and then
 * the style view of each of its paths, so that both go through the same change.
 */
#include "gr/framework/GRStyleDigraph.h"

#include "GRListOrder.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/files/GRPSControl.h"
#include "gr/framework/GRStyleEdge.h"
#include "gr/framework/GRStyleModelFile.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/GRStylePathDigraph.h"
#include "gr/framework/plain/GRStyleViews.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>

GRStyleDigraph::GRStyleDigraph(GRSharedView* sharedView)
    : GRStyleBDigraph(sharedView)
{
}

GR_COPY_DEFINE_FROM(GRStyleDigraph, GRStyleDigraph&, GRStyleBDigraph(nullptr));

GRStyleDigraph::~GRStyleDigraph()
{
    // Naming the class makes plain which version runs: a virtual call in a destructor would not
    // reach a derived class either.
    GRStyleDigraph::emptyContents();
}

void GRStyleDigraph::GRStyleDigraphmemberCopy(GRStyleDigraph& other)
{
    if (&other == this)
        return;
    GRStyleBDigraph::operator=(other);
    // Only settings that the other view has already made are copied. If it has none, this view
    // keeps its own, and none are made just to be copied.
    if (other.tailor_)
        pTailor()->vCopy(other.tailor_.get());
    if (other.expert_)
        pExpert()->vCopy(other.expert_.get());
    multiEdgeSpacing_ = other.multiEdgeSpacing_;
    needsRecalculation_ = other.needsRecalculation_;
}

GRDigraph* GRStyleDigraph::pDigraph() const
{
    return static_cast<GRDigraph*>(pSubject());
}

// ---- The run ----

int GRStyleDigraph::layout()
{
    // There is no algorithm at this level, so a style that does not override this reports failure.
    return GR_LAYOUT_TOPOLOGY_NOT_VALID;
}

int GRStyleDigraph::runLayout()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return GR_LAYOUT_TOPOLOGY_NOT_VALID;
    GRTailor* tailor = pTailor();
    // A digraph that needs no recalculation is skipped unless the tailor forces a run, and force
    // does not count while a run is already going on, so a nested call cannot start the work
    // again.
    if (!digraph->needsRecalculation() && (digraph->running() || !tailor->forceRecalculation()))
        return GR_LAYOUT_UNCHANGED;
    if (!digraph->validTopology())
        return GR_LAYOUT_TOPOLOGY_NOT_VALID;
    // The steps use the nodes' touched marks as scratch; folding and the
    // caller's own searches read them afterwards.
    std::unordered_map<GRNode*, int> touched;
    touched.reserve(static_cast<std::size_t>(digraph->pNodeDList()->itemsInDList()));
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        touched.emplace(node, node->touched());
    }
    preLayoutReset();
    // The random start replaces all the layout steps, but the finishing steps follow either way,
    // so edge paths and drawing order are still made.
    if (tailor->randomize())
        randomStart();
    else
        layoutSteps();
    finishingSteps();
    // Edges turned round by the steps are put back only now, once the finishing steps are done
    // with them.
    digraph->reverseReversedEdges();
    digraph->updateBounds();
    postLayoutReset();
    digraph->lastLayoutStyle(digraph->layoutStyle());
    postPostLayoutReset();
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        // Marks are looked up by node, not by position, as the run may reorder the list. A node
        // added during the run has no saved mark and gets 0.
        const auto mark = touched.find(node);
        node->touched(mark == touched.end() ? 0 : mark->second);
    }
    return GR_LAYOUT_DONE;
}

void GRStyleDigraph::layoutSteps()
{
    // The order matters: what a preprocess step or reduceTrees sets up has its counterpart after
    // the positioning, here or in finishingSteps. Multi-edges and connected digraphs are completed
    // there, because they need the edge paths.
    preprocessConnectedDigraphs();
    setDefaultParameters();
    preprocessMultiEdges();
    preprocessReflexiveEdges();
    preprocessDisconnectedNodes();
    reduceTrees();
    breakTwoCycles();
    partition();
    positionDraft();
    minimizeEdgeCrossings();
    expandTrees();
    postprocessReflexiveEdges();
    postprocessDisconnectedNodes();
}

void GRStyleDigraph::randomStart()
{
    prepareRandomStart();
    setDefaultParameters();
    // The fixed seed makes the generator give the same sequence on each run, so the start is
    // repeatable.
    randomizePositions(1);
}

void GRStyleDigraph::finishingSteps()
{
    beforeEdgePaths();
    pathsForEachEdge();
    positionAfterPaths();
    postprocessMultiEdgesPassOne();
    sortNodesInPaths();
    afterPathsSorted();
    // Asked once and kept, so the drawing order is set exactly once, either before or after the
    // two reconnecting steps.
    const bool orderLast = ordersDrawingAfterReconnecting();
    if (!orderLast)
        setDrawingOrder();
    disconnectConnectedPaths();
    connectDisconnectedEdges();
    if (orderLast)
        setDrawingOrder();
    positionPads();
    postprocessMultiEdgesPassTwo();
    occlude();
    afterOcclusion();
    postprocessConnectedDigraphs();
    if (rotatesDrawing())
        rotate();
    updateCollapsedDigraphs();
}

void GRStyleDigraph::prepareRandomStart()
{
}

void GRStyleDigraph::beforeEdgePaths()
{
}

void GRStyleDigraph::positionAfterPaths()
{
    // This default is where the final positions come from; a style that overrides the hook must
    // place its nodes itself or call positionFinal.
    positionFinal();
}

void GRStyleDigraph::afterPathsSorted()
{
}

bool GRStyleDigraph::ordersDrawingAfterReconnecting() const
{
    return false;
}

void GRStyleDigraph::afterOcclusion()
{
}

bool GRStyleDigraph::rotatesDrawing() const
{
    return true;
}

void GRStyleDigraph::progress(int percent)
{
    if (GRDigraph* digraph = pDigraph()) {
        digraph->addToPercentageComplete(percent);
        digraph->yield();
    }
}

void GRStyleDigraph::yield()
{
    if (GRDigraph* digraph = pDigraph())
        digraph->yield();
}

// ---- Settings ----

namespace {

// The object in `slot`, made by `make` on first use.
template <class T, class Make> T* madeOnFirstUse(std::unique_ptr<T>& slot, Make&& make)
{
    // The factory runs only while the slot is empty. Since it is reached through a virtual method,
    // a derived style can supply its own settings class.
    if (!slot)
        slot.reset(make());
    return slot.get();
}

} // namespace

GRExpert* GRStyleDigraph::pExpert()
{
    return madeOnFirstUse(expert_, [this] { return newExpert(pDigraph()); });
}

GRExpert* GRStyleDigraph::newExpert(GRDigraph* digraph)
{
    return new GRExpert(digraph);
}

GRTailor* GRStyleDigraph::pTailor()
{
    return madeOnFirstUse(tailor_, [this] { return newTailor(pDigraph()); });
}

GRTailor* GRStyleDigraph::newTailor(GRDigraph* digraph)
{
    return new GRTailor(digraph);
}

void GRStyleDigraph::emptyContents()
{
    // Pointers handed out earlier by pTailor or pExpert dangle after this; the next call to either
    // makes a fresh object with default settings.
    tailor_.reset();
    expert_.reset();
}

void GRStyleDigraph::copyAttributes(GRStyleDigraph* other)
{
    if (!other || other == this)
        return;
    // Unlike memberCopy, this goes through the other view's accessors, so settings it has not made
    // yet are created there and their defaults are copied over this view's values.
    pTailor()->vCopy(other->pTailor());
    pExpert()->vCopy(other->pExpert());
}

int GRStyleDigraph::needsRecalculation(int value)
{
    GRDigraph* digraph = pDigraph();
    // While changes are disabled the value is dropped and the old one returned, so a caller cannot
    // assume that its value was stored.
    if (digraph && digraph->disableNeedsRecalculation())
        return needsRecalculation_;
    needsRecalculation_ = value;
    GRDigraph* owner = digraph ? digraph->pOwnerOfDigraph() : nullptr;
    // Only a nonzero value travels up to the owner, as a stale inner digraph makes the outer one
    // stale too. Clearing stays local. A digraph that owns itself is left out, or the call would
    // come back here without end.
    if (value && owner && owner != digraph)
        owner->needsRecalculation(value);
    return needsRecalculation_;
}

long GRStyleDigraph::multiEdgeSpacing()
{
    const long spacing = vMultiEdgeSpacing();
    // The value -1 from the virtual method means that the style sets no spacing, and the stored
    // one applies.
    return spacing == -1 ? multiEdgeSpacing_ : spacing;
}

long GRStyleDigraph::vMultiEdgeSpacing()
{
    return -1;
}

void GRStyleDigraph::restoreDList(GRDList* list, GRDList* saved)
{
    gr::restoreListOrder(list, saved);
}

void GRStyleDigraph::outputStatistics()
{
}

int GRStyleDigraph::validTopology()
{
    return 1;
}

namespace {

// The section of a style that brings none of its own: the shared keywords
// under the line of the style being written. The plain section writes no line,
// and its keywords would be read back into the section before it.
class SharedKeywordsSection : public GRStyleModelFile {
public:
    using GRStyleModelFile::GRStyleModelFile;

    void writeHeader() override
    {
        // Indexed by layout style, so the lines must stay in the order of the style numbers.
        // Without a digraph the style is -1 and no line is written.
        static constexpr const char* lines[GR_STYLE_COUNT]
            = {"// Hierarchical Layout", "// Circular Layout", "// Symmetric Layout", "// Orthogonal Layout"};
        const int style = pDigraph() ? pDigraph()->layoutStyle() : -1;
        if (pFile() && style >= 0 && style < GR_STYLE_COUNT)
            pFile()->writeLine(lines[style]);
    }
};

} // namespace

GRStyleModelFile* GRStyleDigraph::newStyleModelFile()
{
    return new SharedKeywordsSection(pDigraph());
}

void GRStyleDigraph::postReadModelFile()
{
}

GRBFS* GRStyleDigraph::newBFS(GRDigraph*)
{
    return nullptr;
}

void GRStyleDigraph::preResizeNodesToLabels()
{
}

void GRStyleDigraph::moveDigraph(GRDigraph*)
{
}

// ---- Resets ----

namespace {

// The cast is unchecked: the cell must come from a node list. The result may be null, which the
// reset loops test for.
GRStyleNode* styleNodeOf(GRDListOb* cell)
{
    return static_cast<GRNode*>(cell->pObject())->pStyleNode();
}

GRStyleEdge* styleEdgeOf(GRDListOb* cell)
{
    return static_cast<GREdge*>(cell->pObject())->pStyleEdge();
}

} // namespace

void GRStyleDigraph::preLayoutReset()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // Set before anything else, so that whatever the reset calls already sees a run in progress;
    // postPostLayoutReset clears it at the very end.
    digraph->running(1);
    digraph->percentageComplete(0);
    digraph->preLayoutReset();
    digraph->needsRecalculation(1);
    outputStatistics();
    for (GRDListOb* cell : GRDListCells(*digraph->pNodeDList())) {
        if (GRStyleNode* view = styleNodeOf(cell))
            view->preLayoutReset();
    }
    GRExpert* expert = pExpert();
    // The steps may switch this setting for their own use. The value saved here is put back by
    // postLayoutReset.
    expert->saveDetectMultiEdges(expert->detectMultiEdges());
    for (GRDListOb* cell : GRDListCells(*digraph->pEdgeDList())) {
        if (GRStyleEdge* view = styleEdgeOf(cell))
            view->preLayoutReset();
    }
    // Records the order of both lists before the steps rearrange them. postLayoutReset restores
    // from these copies and empties them.
    pSaveEdgeDList()->deleteAllFromDList();
    pSaveEdgeDList()->copyDList(digraph->pEdgeDList());
    pSaveNodeDList()->deleteAllFromDList();
    pSaveNodeDList()->copyDList(digraph->pNodeDList());
    if (!pTailor()->generateDrawingLists()) {
        digraph->pDrawEdgeDList()->deleteAllFromDList();
        digraph->pDrawNodeDList()->deleteAllFromDList();
        digraph->pDrawDigraphDList()->deleteAllFromDList();
    }
    // Clears the size left by an earlier run; setDefaultDummyNodeAttributes sets the new one later
    // in the run.
    GRRect* dummy = pDummyNode()->pRect();
    dummy->x(0);
    dummy->y(0);
    dummy->width(0);
    dummy->height(0);
    digraph->discardPathDigraphs();
    GRRect* bounds = digraph->pBoundingRect();
    bounds->x(0);
    bounds->y(0);
    bounds->width(0);
    bounds->height(0);
    preLayoutBiasForInterGraphEdges();
    progress(1);
}

void GRStyleDigraph::postLayoutReset()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    postLayoutBiasForInterGraphEdges();
    // With no nodes there is nothing to measure, so the rectangle is reset to a default one
    // instead of keeping old bounds.
    if (digraph->numberOfNodes() == 0)
        *digraph->pBoundingRect() = GRRect();
    for (GRDListOb* cell : GRDListCells(*digraph->pNodeDList())) {
        if (GRStyleNode* view = styleNodeOf(cell))
            view->postLayoutReset();
    }
    for (GRDListOb* cell : GRDListCells(*digraph->pEdgeDList())) {
        if (GRStyleEdge* view = styleEdgeOf(cell))
            view->postLayoutReset();
    }
    digraph->postLayoutReset();
    GRExpert* expert = pExpert();
    expert->detectMultiEdges(expert->saveDetectMultiEdges());
    // Comes after the view resets, which still go through the lists in the order the run left. A
    // list whose length has changed keeps that order.
    restoreDList(digraph->pEdgeDList(), pSaveEdgeDList());
    restoreDList(digraph->pNodeDList(), pSaveNodeDList());
    GRTailor* tailor = pTailor();
    // Incremental layout was switched off for this run only; both flags go back together, so the
    // next run is incremental again.
    if (tailor->tempIncrementalLayoutDisabled()) {
        tailor->incrementalLayout(1);
        tailor->tempIncrementalLayoutDisabled(0);
    }
    digraph->needsRecalculation(0);
    GRSharedView* shared = pSharedView();
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        // The nodes have moved, so what other styles worked out earlier no longer fits. Just the
        // installed styles whose view already exists are marked stale; the current style is
        // skipped, as it has just finished.
        if (style == digraph->layoutStyle() || !IsLayoutStyleInstalled(style))
            continue;
        if (auto* other = static_cast<GRStyleDigraph*>(shared->pQueryStyleView(style)))
            other->needsRecalculation(1);
    }
    digraph->percentageComplete(100);
    yield();
}

void GRStyleDigraph::postPostLayoutReset()
{
    if (GRDigraph* digraph = pDigraph()) {
        // Cleared once more after postLayoutReset and the style record, so that nothing done in
        // between leaves the digraph marked as stale.
        digraph->needsRecalculation(0);
        digraph->running(0);
    }
}

// ---- Positioning hooks and parameters ----

void GRStyleDigraph::setDefaultParameters()
{
    setDefaultDummyNodeAttributes();
    progress(1);
}

void GRStyleDigraph::partition()
{
    yield();
}

void GRStyleDigraph::minimizeEdgeCrossings()
{
}

void GRStyleDigraph::positionDraft()
{
    yield();
}

void GRStyleDigraph::positionFinal()
{
    // Styles that override positionFinal lose this step unless they call it themselves or call the
    // base version.
    spaceForMultiEdges();
    yield();
}

void GRStyleDigraph::spaceForMultiEdges()
{
    xSpaceForMultiEdges();
    ySpaceForMultiEdges();
}

void GRStyleDigraph::xSpaceForMultiEdges()
{
}

void GRStyleDigraph::ySpaceForMultiEdges()
{
}

void GRStyleDigraph::setDefaultDummyNodeAttributes()
{
    GRDigraph* digraph = pDigraph();
    GRNode* dummy = pDummyNode();
    if (!digraph || !dummy)
        return;
    // The dummy gets the average node size, rounded down: widths 30, 40 and 60 give 130 / 3 = 43.
    // The preset 40 by 40 serves an empty digraph and avoids a division by zero.
    const long count = digraph->numberOfNodes();
    long width = 40;
    long height = 40;
    if (count > 0) {
        long widths = 0;
        long heights = 0;
        digraph->sumOfWidthsAndHeights(widths, heights);
        width = widths / count;
        height = heights / count;
    }
    dummy->pRect()->width(width);
    dummy->pRect()->height(height);
    dummy->visible(0);
}

void GRStyleDigraph::setDefaultMultiEdgeSpacing()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    const long long count = digraph->numberOfNodes();
    const long long widths = digraph->sumOfWidths();
    // One fifth of the average node width: three nodes with 300 in total give 300 * 20 / 300 = 20.
    // The product is formed in long long so that it does not overflow where long has 32 bits. An
    // empty digraph or zero widths keep the present spacing.
    if (count > 0 && widths != 0)
        multiEdgeSpacing_ = static_cast<long>(widths * 20 / (count * 100));
}

void GRStyleDigraph::randomizePositions(int seed)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || digraph->numberOfNodes() == 0)
        return;
    long long count = digraph->numberOfNodes();
    long long widths = digraph->sumOfWidths();
    long long heights = digraph->sumOfHeights();
    GRDList* paths = digraph->pPathDigraphDList();
    // Nodes on paths are spread over the same area, so they count towards its size.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*paths)) {
        count += path->numberOfNodes();
        widths += path->sumOfWidths();
        heights += path->sumOfHeights();
    }
    const double root = std::sqrt(static_cast<double>(count));
    GRRect* bounds = digraph->pBoundingRect();
    bounds->x(0);
    bounds->y(0);
    // Twice the side of a square grid of average nodes. Four nodes of width 50 give 2 * 200 / 2 =
    // 200, while two side by side need 100. The count is at least 1 here, because an empty digraph
    // has returned above.
    bounds->width(static_cast<long>(2.0 * static_cast<double>(widths) / root));
    bounds->height(static_cast<long>(2.0 * static_cast<double>(heights) / root));
    // Seeds the generator of the whole program, so other users of rand are affected too. The
    // digraph comes first and the paths follow in list order, which keeps the result repeatable.
    std::srand(static_cast<unsigned>(seed));
    randomizeNodes(bounds);
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*paths)) {
        if (GRStylePathDigraph* view = path->pStylePathDigraph())
            view->randomizeNodes(bounds);
    }
    yield();
}

// ---- Rotation and scaling ----

void GRStyleDigraph::rotate()
{
    GRDigraph* digraph = pDigraph();
    const double angle = pExpert()->rotationAngle();
    if (digraph && angle != 0.0) {
        // The pivot is read from the bounding rectangle, which must therefore be brought up to
        // date first. It is held in locals so that the digraph and all its paths turn about the
        // same point; otherwise bends would drift away from their edges.
        digraph->updateBounds();
        const long x = digraph->pBoundingRect()->x();
        const long y = digraph->pBoundingRect()->y();
        rotateAboutXY(angle, x, y);
        GRDList* paths = digraph->pPathDigraphDList();
        for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*paths)) {
            if (GRStylePathDigraph* view = path->pStylePathDigraph())
                view->rotateAboutXY(angle, x, y);
        }
    }
    // Adds nothing to the percentage, but still yields.
    progress(0);
}

void GRStyleDigraph::scale(GRTransform* transform)
{
    GRDigraph* digraph = pDigraph();
    if (!transform || !digraph)
        return;
    const GRRect* world = transform->pWorldRect();
    const GRRect* device = transform->pDeviceRect();
    // Different sizes need true scaling. With equal sizes a plain move is enough: a world at (0,
    // 0) and a device at (10, 5) shift the drawing by 10 and 5. Identical rectangles change
    // nothing.
    if (device->width() != world->width() || device->height() != world->height())
        scaleWithoutTest(transform);
    else if (device->x() != world->x() || device->y() != world->y())
        digraph->move(device->x() - world->x(), device->y() - world->y());
}

void GRStyleDigraph::scaleWithoutTest(GRTransform* transform)
{
    GRDigraph* digraph = pDigraph();
    if (!transform || !digraph)
        return;
    scaleNodes(transform);
    scaleEdges(transform);
    // The shadow offset and both stored rectangles are in world coordinates like the nodes, so
    // they must be scaled along with them or they would no longer match the drawing.
    digraph->pPSControl()->pShadowOffsetWorldPoint()->scale(transform);
    digraph->pBoundingRect()->scale(transform);
    digraph->pFrameBoundingRect()->scale(transform);
}

namespace {

// Scales the style view of every path of `digraph` with `scale`.
void scalePathViews(GRDigraph* digraph, void (GRStyleBDigraph::*scale)(GRTransform*), GRTransform* transform)
{
    if (!digraph)
        return;
    GRDList* paths = digraph->pPathDigraphDList();
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*paths)) {
        // The call goes through a member pointer, so one loop serves nodes and edges; if the
        // method is virtual, the path view's own version still runs.
        if (GRStylePathDigraph* view = path->pStylePathDigraph())
            (view->*scale)(transform);
    }
}

} // namespace

void GRStyleDigraph::scaleNodes(GRTransform* transform)
{
    // The base class version covers this digraph's own nodes; those on paths belong to other views
    // and are scaled afterwards. scaleEdges follows the same pattern.
    GRStyleBDigraph::scaleNodes(transform);
    scalePathViews(pDigraph(), &GRStyleBDigraph::scaleNodes, transform);
}

void GRStyleDigraph::scaleEdges(GRTransform* transform)
{
    GRStyleBDigraph::scaleEdges(transform);
    scalePathViews(pDigraph(), &GRStyleBDigraph::scaleEdges, transform);
}

void GRStyleDigraph::updateCollapsedDigraphs()
{
    GRDigraph* digraph = pDigraph();
    GRNavigationMgr* manager = digraph ? digraph->pNavigationMgr() : nullptr;
    // With a single digraph under the manager there is no other one to bring up to date, so the
    // walk over the nodes is saved. The progress is reported in either case.
    if (manager && manager->pDigraphDList()->itemsInDList() > 1) {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
            node->updateCollapsedDigraphs();
    }
    progress(2);
}

// The pointer must have been a GRStyleDigraph pointer when it became void: a cast back from void
// cannot adjust an address taken from another base or derived type.
extern "C" GRStyleDigraph* GRStyleDigraphCastDown(void* pointer)
{
    return static_cast<GRStyleDigraph*>(pointer);
}
