#include "gr/hierarchical/GRHDigraph.h"

#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLayered.h"
#include "gr/hierarchical/GRHModelFile.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/GRHTailor.h"

#include <unordered_map>

namespace {

GRStyleDigraph* makeDigraph(GRSharedView* shared)
{
    return new GRHDigraph(shared);
}

GRStyleNode* makeNode(GRSharedView* shared)
{
    return new GRHNode(shared);
}

GRStyleEdge* makeEdge(GRSharedView* shared)
{
    return new GRHEdge(shared);
}

GRStylePathDigraph* makePathDigraph(GRSharedView* shared)
{
    return new GRHPathDigraph(shared);
}

// The layered style is the engine's default: it is installed as soon as the
// library is loaded.
const bool installed = [] {
    GRInstallHierarchicalStyle();
    return true;
}();

bool sideways(int orientation)
{
    return orientation == GR_LEFT_TO_RIGHT || orientation == GR_RIGHT_TO_LEFT;
}

// From the top-to-bottom working frame to the tailor's orientation: bottom to
// top mirrors it, left to right turns it a quarter counter-clockwise, right to
// left does that and mirrors.
grh::Point orient(grh::Point p, int orientation)
{
    switch (orientation) {
    case GR_BOTTOM_TO_TOP:
        return {p.x, -p.y};
    case GR_LEFT_TO_RIGHT:
        return {-p.y, p.x};
    case GR_RIGHT_TO_LEFT:
        return {p.y, p.x};
    default:
        return p;
    }
}

template <class Action> void forEach(GRDList* list, Action action)
{
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        action(cell->pObject());
}

void addPath(GRDigraph* digraph, GREdge* edge, const std::vector<grh::Point>& bends)
{
    GRPathDigraph* path = digraph->addPathDigraph(edge);
    if (!path)
        return;
    GRNode* previous = edge->pFromNode();
    for (const grh::Point& p : bends) {
        GRNode* bend = path->addNode();
        bend->moveTo(p.x, p.y);
        path->addEdge(previous, bend);
        previous = bend;
    }
    path->addEdge(previous, edge->pToNode());
    path->disconnect();
}

} // namespace

extern "C" void GRInstallHierarchicalStyle()
{
    GRStyleFactories factories;
    factories.newDigraph = makeDigraph;
    factories.newNode = makeNode;
    factories.newEdge = makeEdge;
    factories.newPathDigraph = makePathDigraph;
    GRSetStyleFactories(0, factories);
}

GRHDigraph::GRHDigraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
    static_cast<void>(installed);
}

// The base is made empty: its copy would make the tailor and expert before
// this class's factories are in force.
GRHDigraph::GRHDigraph(GRHDigraph& other)
    : GRStyleDigraph(static_cast<GRSharedView*>(nullptr))
{
    *this = other;
}

GRHDigraph& GRHDigraph::operator=(GRHDigraph& other)
{
    if (&other == this)
        return *this;
    GRStyleDigraph::operator=(other);
    *pHExpert() = *other.pHExpert();
    reducePass_ = other.reducePass_;
    return *this;
}

GRHDigraph::~GRHDigraph()
{
    levels_.deepDeleteAllFromDList();
}

void GRHDigraph::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRHDigraph*>(other);
}

GRExpert* GRHDigraph::newExpert(GRDigraph* digraph)
{
    return new GRHExpert(digraph);
}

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

int GRHDigraph::layout()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return 8;
    GRHTailor* tailor = pHTailor();
    if (!digraph->needsRecalculation() && !(tailor->forceRecalculation() && !digraph->running()))
        return 7;
    if (!digraph->validTopology())
        return 8;
    digraph->running(1);
    const int orientation = tailor->hlevelOrientation();
    // Justification is given in the caller's frame: the mirrored flows swap
    // top and bottom once for the whole run.
    saveHLevelJustification_ = tailor->hlevelJustification();
    int justification = saveHLevelJustification_;
    if ((orientation == GR_BOTTOM_TO_TOP || orientation == GR_RIGHT_TO_LEFT) && justification != 0)
        justification = 3 - justification;
    digraph->discardPathDigraphs();

    std::vector<GRNode*> nodes;
    std::unordered_map<GRNode*, int> index;
    grh::Input input;
    forEach(digraph->pNodeDList(), [&](GRObject* object) {
        auto* node = static_cast<GRNode*>(object);
        index.emplace(node, static_cast<int>(nodes.size()));
        nodes.push_back(node);
        const bool turn = sideways(orientation);
        input.along.push_back(turn ? node->height() : node->width());
        input.across.push_back(turn ? node->width() : node->height());
    });
    std::vector<GREdge*> edges;
    std::vector<GREdge*> loops;
    forEach(digraph->pEdgeDList(), [&](GRObject* object) {
        auto* edge = static_cast<GREdge*>(object);
        const auto from = index.find(edge->pFromNode());
        const auto to = index.find(edge->pToNode());
        if (from == index.end() || to == index.end())
            return;
        if (from->second == to->second) {
            loops.push_back(edge);
            return;
        }
        edges.push_back(edge);
        input.edges.push_back({from->second, to->second});
    });
    input.nodeSpacing = tailor->magnifiedSpacing() ? 0 : tailor->hnodeSpacing();
    input.levelSpacing = tailor->hlevelSpacing();
    input.minimumSlopePercent = tailor->disableMinimumSlopePercent() ? -1 : tailor->minimumSlopePercent();
    input.justification = justification;
    input.highQuality = pExpert()->highQuality();
    input.parallelSpacing = multiEdgeSpacing();
    if (tailor->magnifiedSpacing()) {
        const long percent = tailor->pHNodeFramePercent()->framePercent();
        for (long& size : input.along)
            size = static_cast<long>((percent + 100LL) * size / 100);
    }

    grh::Result result;
    grh::layout(input, result);

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const grh::Point p = orient(result.centre[i], orientation);
        nodes[i]->moveTo(p.x, p.y);
        if (auto* view = static_cast<GRHNode*>(nodes[i]->pHNode())) {
            view->level(result.level[i]);
            view->resizeFrame();
        }
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (result.bends[i].empty())
            continue;
        std::vector<grh::Point> bends;
        for (const grh::Point& p : result.bends[i])
            bends.push_back(orient(p, orientation));
        addPath(digraph, edges[i], bends);
    }
    // A self-loop leaves the node's side and comes back a little lower.
    for (GREdge* loop : loops) {
        const int i = index[loop->pFromNode()];
        const grh::Point c = result.centre[i];
        const long reach = input.along[i] / 2 + std::max(4L, input.nodeSpacing / 3);
        const long rise = std::max(2L, input.across[i] / 4);
        addPath(digraph, loop,
            {orient({c.x + reach, c.y + rise}, orientation), orient({c.x + reach, c.y - rise}, orientation)});
    }

    const bool clip = tailor->occlude() && tailor->occludeToCenters();
    auto finish = [clip](GREdge* edge) {
        edge->positionPads();
        if (clip)
            edge->occlude();
    };
    forEach(digraph->pEdgeDList(), [&](GRObject* object) {
        auto* edge = static_cast<GREdge*>(object);
        finish(edge);
        if (GRPathDigraph* path = edge->pChildPathDigraph())
            forEach(path->pEdgeDList(), [&](GRObject* segment) { finish(static_cast<GREdge*>(segment)); });
    });
    digraph->updateBounds();
    digraph->lastLayoutStyle(digraph->layoutStyle());
    digraph->running(0);
    needsRecalculation(0);
    return 6;
}

// ---- Skeleton steps; the layered run takes them over step by step ----

void GRHDigraph::occlude()
{
    GRStyleDigraph::occlude();
}

void GRHDigraph::setNodeDrawingOrder()
{
    GRStyleDigraph::setNodeDrawingOrder();
}

void GRHDigraph::setEdgeDrawingOrder()
{
    GRStyleDigraph::setEdgeDrawingOrder();
}

GRNode* GRHDigraph::insertNode(GRNode* node)
{
    return GRStyleDigraph::insertNode(node);
}

GRNode* GRHDigraph::removeNode(GRNode* node)
{
    return GRStyleDigraph::removeNode(node);
}

void GRHDigraph::emptyTopology()
{
    levels_.deepDeleteAllFromDList();
    GRStyleDigraph::emptyTopology();
}

void GRHDigraph::transferPartitionInfo(GRDigraph* piece)
{
    GRStyleDigraph::transferPartitionInfo(piece);
}

void GRHDigraph::transferPartitionInfoBack()
{
    GRStyleDigraph::transferPartitionInfoBack();
}

void GRHDigraph::initDigraphOfConnectedDigraphs()
{
    GRStyleDigraph::initDigraphOfConnectedDigraphs();
}

void GRHDigraph::updateBoundsOfPaths(GRRect* rect)
{
    GRStyleDigraph::updateBoundsOfPaths(rect);
}

void GRHDigraph::preLayoutReset()
{
    GRStyleDigraph::preLayoutReset();
}

void GRHDigraph::postLayoutReset()
{
    GRStyleDigraph::postLayoutReset();
}

void GRHDigraph::setDefaultParameters()
{
    GRStyleDigraph::setDefaultParameters();
}

void GRHDigraph::setDefaultDummyNodeAttributes()
{
    GRStyleDigraph::setDefaultDummyNodeAttributes();
}

void GRHDigraph::sortNodesInPaths()
{
    GRStyleDigraph::sortNodesInPaths();
}

void GRHDigraph::removePathDigraph(GRPathDigraph* path)
{
    GRStyleDigraph::removePathDigraph(path);
}

void GRHDigraph::preprocessOrientation()
{
}

void GRHDigraph::postprocessOrientation()
{
}

void GRHDigraph::layoutSteps()
{
    GRStyleDigraph::layoutSteps();
}

void GRHDigraph::layoutRandomStart()
{
    GRStyleDigraph::layoutRandomStart();
}

void GRHDigraph::finishingSteps()
{
    GRStyleDigraph::finishingSteps();
}

void GRHDigraph::reduceTrees()
{
    GRStyleDigraph::reduceTrees();
}

void GRHDigraph::expandTrees()
{
    GRStyleDigraph::expandTrees();
}

void GRHDigraph::stretchReducedGraphs()
{
    GRStyleDigraph::stretchReducedGraphs();
}

int GRHDigraph::reduceAllow(GRNode* node)
{
    return GRStyleDigraph::reduceAllow(node);
}

void GRHDigraph::reduceNotify(GRNode* cut, GRNode* hungFrom)
{
    GRStyleDigraph::reduceNotify(cut, hungFrom);
}

void GRHDigraph::markTemporarilyDisconnected(GRNode* node)
{
    GRStyleDigraph::markTemporarilyDisconnected(node);
}

void GRHDigraph::setReducedGraphTailoringParameters()
{
    GRStyleDigraph::setReducedGraphTailoringParameters();
}

int GRHDigraph::allowGroupingToContinue(GRNode* node)
{
    return GRStyleDigraph::allowGroupingToContinue(node);
}

void GRHDigraph::invertTree(GRDigraph* tree, GREdge* gateway, int& flag)
{
    GRStyleDigraph::invertTree(tree, gateway, flag);
}

void GRHDigraph::balanceTree(GRDigraph* tree, GREdge* gateway)
{
    GRStyleDigraph::balanceTree(tree, gateway);
}

void GRHDigraph::expandTreesFromGatewayNodes()
{
    GRStyleDigraph::expandTreesFromGatewayNodes();
}

GRNode* GRHDigraph::trueRootNode(GREdge* edge, GRNode* root, GRNode* other)
{
    return GRStyleDigraph::trueRootNode(edge, root, other);
}

GRNode* GRHDigraph::trueLeafNode(GREdge* edge, GRNode* leaf, GRNode* other)
{
    return GRStyleDigraph::trueLeafNode(edge, leaf, other);
}

void GRHDigraph::expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* node)
{
    GRStyleDigraph::expandNotifyRoot(edge, root, node);
}

void GRHDigraph::expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* node)
{
    GRStyleDigraph::expandNotifyLeaf(edge, leaf, node);
}

void GRHDigraph::preprocessDisconnectedNodes()
{
    GRStyleDigraph::preprocessDisconnectedNodes();
}

void GRHDigraph::preprocessDisconnectedNode(GRNode* node)
{
    GRStyleDigraph::preprocessDisconnectedNode(node);
}

void GRHDigraph::prePostprocessDisconnectedNodes()
{
    GRStyleDigraph::prePostprocessDisconnectedNodes();
}

void GRHDigraph::postPostprocessDisconnectedNodes()
{
    GRStyleDigraph::postPostprocessDisconnectedNodes();
}

void GRHDigraph::postprocessDisconnectedNode(GRDListOb* cell)
{
    GRStyleDigraph::postprocessDisconnectedNode(cell);
}

void GRHDigraph::prePostProcessReflexiveEdges()
{
    GRStyleDigraph::prePostProcessReflexiveEdges();
}

void GRHDigraph::postprocessReflexiveEdge(GREdge* edge)
{
    GRStyleDigraph::postprocessReflexiveEdge(edge);
}

void GRHDigraph::aggregateMultiEdge(GRDList* partition)
{
    GRStyleDigraph::aggregateMultiEdge(partition);
}

int GRHDigraph::xMultiEdgeMove(GREdge* edge, int index, int count)
{
    return GRStyleDigraph::xMultiEdgeMove(edge, index, count);
}

int GRHDigraph::yMultiEdgeMove(GREdge* edge, int index, int count)
{
    return GRStyleDigraph::yMultiEdgeMove(edge, index, count);
}

void GRHDigraph::xSpaceForMultiEdges()
{
    GRStyleDigraph::xSpaceForMultiEdges();
}

void GRHDigraph::postprocessMultiEdgePassOne(GREdge* edge)
{
    GRStyleDigraph::postprocessMultiEdgePassOne(edge);
}

void GRHDigraph::tileSort()
{
}
