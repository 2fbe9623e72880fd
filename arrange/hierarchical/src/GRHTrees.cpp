// The layered style's share of tree reduction and expansion: which nodes may
// be cut, the two passes and the orientation choice of undirected layouts,
// and the level by level growing back beside the gateway nodes.
#include "GRHViews.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GREdgeWeights.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

using grh::levelOf;
using grh::viewOf;

namespace {

GRHDigraph* layeredViewOf(GRDigraph* digraph)
{
    // The cast assumes that the view stored in this slot is the layered one; a null digraph gives
    // null.
    return digraph ? static_cast<GRHDigraph*>(digraph->pHDigraph()) : nullptr;
}

bool perpendicularConstrained(GRNode* node)
{
    GRHNode* view = viewOf(node);
    GRHConstraint* constraint = view ? view->pHConstraint() : nullptr;
    return constraint && constraint->perpendicularToFlowConstrained();
}

bool parallelConstrained(GRNode* node)
{
    GRHNode* view = viewOf(node);
    GRHConstraint* constraint = view ? view->pHConstraint() : nullptr;
    return constraint && constraint->parallelToFlowConstrained();
}

long frameWidth(GRNode* node)
{
    return viewOf(node)->pFrame()->width();
}

bool isDummy(GRDListOb* key)
{
    // A null key is the open side of a bin and does not count as a dummy node.
    GRHNode* view = key ? viewOf(static_cast<GRNode*>(key->pObject())) : nullptr;
    return view && view->isDummyNode();
}

// Walks two level lists side by side, from a pair of levels toward the first
// levels and from the following pair toward the last ones.
template <class Action> void walkLevelPairs(GRHLevel* a, GRHLevel* b, Action action)
{
    // The rows are aligned as if an edge led from a to b: a shares its row with the level before
    // b, and b with the level after a. If a is third of 4 levels and b second of 3, the pairs are
    // a's third with b's first, and a's fourth with b's second. Either direction stops as soon as
    // one list runs out.
    GRHDigraph* ownerA = a->pHDigraph();
    GRHDigraph* ownerB = b->pHDigraph();
    for (GRHLevel *x = a, *y = ownerB->pQueryPrevHLevel(b); x && y;
         x = ownerA->pQueryPrevHLevel(x), y = ownerB->pQueryPrevHLevel(y))
        action(x, y);
    for (GRHLevel *x = ownerA->pQueryNextHLevel(a), *y = b; x && y;
         x = ownerA->pQueryNextHLevel(x), y = ownerB->pQueryNextHLevel(y))
        action(x, y);
}

} // namespace

// ---- Reduction ----

void GRHDigraph::reduceTrees()
{
    GRDigraph* digraph = pDigraph();
    // The two passes are meant for undirected layouts with tree detection; otherwise the base
    // class does the whole job.
    if (!digraph || !pExpert()->detectTrees() || !pTailor()->undirected()) {
        GRStyleDigraph::reduceTrees();
        return;
    }
    // Pass 1 leaves invertible nodes alone, and pass 2 may cut them as well. The degrees must be
    // recorded before the first cut, as allowGroupingToContinue asks for the original ones.
    reducePass_ = 1;
    setInitialDegree();
    chooseHighDegreeCenterNode();
    reduceTreesEngine();
    GRDList firstPass;
    // The trees of the first pass are set aside, so the second pass starts with an empty list, and
    // are put back afterwards.
    firstPass.moveDList(nullptr, pReducedDigraphDList());
    reducePass_ = 2;
    GRStyleDigraph::reduceTrees();
    pReducedDigraphDList()->moveDList(nullptr, &firstPass);
    stretchReducedGraphs();
    setInitialLookAheadCost();
}

void GRHDigraph::setInitialDegree()
{
    for (GRNode* node : GRDListObjects<GRNode>(*pDigraph()->pNodeDList()))
        viewOf(node)->initialDegree(node->degree());
}

GRNode* GRHDigraph::chooseHighDegreeCenterNode()
{
    GRDigraph* digraph = pDigraph();
    // One node more than edges is the count of a connected tree, such as 7 nodes and 6 edges.
    // Reduction could eat up such a graph completely, so its node of highest degree is marked, and
    // reduceAllow then refuses to cut it.
    if (!digraph || digraph->numberOfNodes() != digraph->numberOfEdges() + 1)
        return nullptr;
    GRNode* centre = digraph->pHighestDegreeNode();
    if (GRHNode* view = viewOf(centre))
        view->temporarilyDisconnected(1);
    return centre;
}

void GRHDigraph::setInitialLookAheadCost()
{
    // The cost starts as the width in use. Trees oriented later add to it, and nodes placed during
    // expansion take some off again.
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_))
        level->lookAheadCost(level->pSolidWidthFrameRect()->width());
}

int GRHDigraph::reduceAllow(GRNode* node)
{
    GRHNode* view = viewOf(node);
    // Marked nodes stay, and so do nodes constrained along the flow.
    if (!view || view->temporarilyDisconnected() || parallelConstrained(node))
        return 0;
    return pTailor()->undirected() && reducePass_ == 1 && view->invertible() ? 0 : 1;
}

void GRHDigraph::reduceNotify(GRNode*, GRNode* hungFrom)
{
    // A node that has just lost its last edge is marked, so reduceAllow keeps it in the digraph.
    markTemporarilyDisconnected(hungFrom);
}

void GRHDigraph::markTemporarilyDisconnected(GRNode* node)
{
    if (node && node->isDisconnected())
        viewOf(node)->temporarilyDisconnected(1);
}

int GRHDigraph::allowGroupingToContinue(GRNode* node)
{
    GRHNode* view = viewOf(node);
    // The limit below holds only for invertible nodes in the first pass of an undirected layout.
    if (!view || !pTailor()->undirected() || !view->invertible() || reducePass_ == 2)
        return 1;
    // Grouping goes on only along a chain: the node must have started with degree 1 or 2 and have
    // a neighbour that started with 2. A leaf behind a degree 2 node continues, while a leaf on a
    // hub of degree 5 stops.
    const long degree = view->initialDegree();
    if (degree != 1 && degree != 2)
        return 0;
    bool found = false;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        found = found || viewOf(edge->pFromNode())->initialDegree() == 2;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        found = found || viewOf(edge->pToNode())->initialDegree() == 2;
    return found ? 1 : 0;
}

void GRHDigraph::setReducedGraphTailoringParameters()
{
    // The base settings come first so that the ones below prevail. Levels have to survive the
    // layout of a tree, because the cost calculation walks them afterwards.
    GRStyleDigraph::setReducedGraphTailoringParameters();
    pHTailor()->hlevelOrientation(GR_TOP_TO_BOTTOM);
    pHTailor()->discardHLevels(0);
    pExpert()->generatePaths(0);
}

void GRHDigraph::stretchReducedGraphs()
{
    if (pTailor()->undirected())
        GRStyleDigraph::stretchReducedGraphs();
}

// ---- The orientation of a tree in undirected layouts ----

void GRHDigraph::invertTree(GRDigraph* tree, GREdge* gateway, int& flag)
{
    if (!tree || !gateway || !pTailor()->undirected())
        return;
    // The stretchable nodes are resized once the orientation is settled, as the layouts tried on
    // the way may differ from the final one.
    compareCostsAndAct(tree, gateway, flag);
    if (GRHDigraph* view = layeredViewOf(tree))
        view->resizeStretchableNodes();
}

void GRHDigraph::compareCostsAndAct(GRDigraph* tree, GREdge* gateway, int& flag)
{
    GRHDigraph* view = layeredViewOf(tree);
    if (!view)
        return;
    // Copying the tailor also brings over this digraph's orientation and level settings, so the
    // tree's own parameters must be set again after it.
    view->pTailor()->vCopy(pTailor());
    view->setReducedGraphTailoringParameters();
    const bool targetInTree = gateway->pToNode() && gateway->pToNode()->pParentBDigraph() == tree;
    GRNode* extra = nullptr;
    // A tree of one node may itself receive further one-node trees later. An extra node stands in
    // for them during costing, on the side of the root away from the gateway, and is discarded
    // before returning.
    if (tree->numberOfNodes() == 1) {
        auto* root = static_cast<GRNode*>(tree->pNodeDList()->pFirstDListOb()->pObject());
        if (endNodesWillAttachLater(root)) {
            extra = tree->addNode();
            if (targetInTree)
                tree->addEdge(root, extra);
            else
                tree->addEdge(extra, root);
        }
    }
    auto byCosts = [&] {
        long cost = 0;
        long invertedCost = 0;
        // calculateCosts leaves the tree reversed, so a true result here means turning it back
        // because the original direction was cheaper. Equal costs give true with flag 0 and false
        // with flag 1. As the flag flips after each tree, ties alternate between the two
        // directions.
        calculateCosts(tree, gateway, cost, invertedCost);
        return flag ? cost < invertedCost : cost <= invertedCost;
    };
    // A tree laid out without its gateway edge, which leads out of it.
    auto layoutAlone = [&] {
        tree->removeEdge(gateway);
        tree->layout();
        tree->insertEdge(gateway, gateway->pFromNode(), gateway->pToNode());
    };
    bool invert = false;
    // A single node on an invertible outside node is put on the side with fewer edges, without
    // comparing costs.
    if (!extra && view->singleEndNode(gateway)) {
        long in = 0;
        long out = 0;
        nodesAttached(gateway, in, out);
        auto* first = static_cast<GRNode*>(tree->pNodeDList()->pFirstDListOb()->pObject());
        // The outside node has fewer outgoing edges, so the tree's node should be the gateway's
        // target, with in-degree 1. If it is not, the tree is reversed. With in 3 and out 1, the
        // gateway ends up leading into the tree.
        if (out < in) {
            layoutAlone();
            invert = first->inDegree() != 1;
        } else if (in < out) {
            // The opposite case: the gateway should lead out of the tree's node, so in-degree 1
            // calls for a reversal.
            layoutAlone();
            invert = first->inDegree() == 1;
        } else {
            invert = byCosts();
        }
    } else {
        invert = byCosts();
    }
    if (invert)
        tree->reverseAllEdges();
    // The last layout matches the chosen direction unless the tree is turned now, so just that
    // case needs another one. The gateway stays out of the tree meanwhile, and its end nodes are
    // read to put it back.
    tree->removeEdge(gateway);
    if (invert)
        tree->layout();
    // Reads the levels of the laid-out tree, so it has to run before they are discarded at the
    // end.
    updateLookAheadCost(gateway);
    tree->insertEdge(gateway, gateway->pFromNode(), gateway->pToNode());
    flag = flag ? 0 : 1;
    if (extra)
        tree->discardNode(extra);
    view->discardHLevels();
}

void GRHDigraph::calculateCosts(GRDigraph* tree, GREdge* gateway, long& cost, long& invertedCost)
{
    // Each measurement takes the gateway out for the layout and puts it back, so that the
    // following reversal turns it together with the tree.
    auto measure = [&] {
        tree->removeEdge(gateway);
        tree->layout();
        const long value = calculateExpansionCost(gateway);
        tree->insertEdge(gateway, gateway->pFromNode(), gateway->pToNode());
        return value;
    };
    // The tree is measured as it is, then reversed and measured again. It is not turned back here;
    // compareCostsAndAct counts on that.
    cost = measure();
    tree->reverseAllEdges();
    invertedCost = measure();
}

long GRHDigraph::calculateExpansionCost(GREdge* gateway)
{
    GRHLevel* a = levelOf(gateway->pFromNode());
    GRHLevel* b = levelOf(gateway->pToNode());
    if (!a || !b)
        return 0;
    // Empty levels are added first, since walkLevelPairs stops where either list ends and would
    // leave the overhanging tree levels out of the sum.
    addEmptyLevelsForExpansionCosting(a, b);
    long cost = 0;
    walkLevelPairs(a, b, [&cost](GRHLevel* x, GRHLevel* y) {
        // A row costs the look-ahead costs of both levels plus both widths: 5 and 0 with widths 30
        // and 20 make 55.
        cost += x->lookAheadCost() + y->lookAheadCost() + x->pSolidWidthFrameRect()->width()
            + y->pSolidWidthFrameRect()->width();
    });
    return cost;
}

void GRHDigraph::addEmptyLevelsForExpansionCosting(GRHLevel* a, GRHLevel* b)
{
    const long ma = a->number();
    const long ca = a->pHDigraph()->pHLevelDList()->itemsInDList();
    const long mb = b->number();
    const long cb = b->pHDigraph()->pHLevelDList()->itemsInDList();
    long k = 0;
    long t = 0;
    long s = 0;
    // Here k compares how far the tree and this digraph reach toward the first levels, while t and
    // s are the levels beyond the gateway's ends in the tree and in this digraph. If the tree's
    // end is level 3 of 4 and this digraph's end is level 2 of 5, then k = 1 adds two levels, and
    // t - s + 1 = 1 - 3 + 1 = -1 adds none at the other side.
    if (a->pHDigraph() == this) {
        k = mb - ma;
        t = cb - mb;
        s = ca - ma;
    } else {
        k = ma - mb;
        t = ca - ma;
        s = cb - mb;
    }
    for (long i = 0; i < k + 1; ++i)
        addHLevel(nullptr);
    for (long i = 0; i < t - s + 1; ++i) {
        // The last cell is looked up on each turn, because the level just added has become the
        // last one.
        GRDListOb* last = levels_.pLastDListOb();
        addHLevel(last ? static_cast<GRHLevel*>(last->pObject()) : nullptr);
    }
}

void GRHDigraph::updateLookAheadCost(GREdge* gateway)
{
    GRHLevel* a = levelOf(gateway->pFromNode());
    GRHLevel* b = levelOf(gateway->pToNode());
    if (!a || !b)
        return;
    // Only the levels of this digraph are charged, each with the width of the tree level in its
    // row. Trees oriented later then see that room as taken.
    walkLevelPairs(a, b, [this](GRHLevel* x, GRHLevel* y) {
        if (x->pHDigraph() == this)
            x->lookAheadCost(x->lookAheadCost() + y->pSolidWidthFrameRect()->width());
        else if (y->pHDigraph() == this)
            y->lookAheadCost(y->lookAheadCost() + x->pSolidWidthFrameRect()->width());
    });
}

int GRHDigraph::endNodesWillAttachLater(GRNode* node)
{
    GRHNode* view = viewOf(node);
    // Only an invertible node qualifies. The answer is 1 if another reduced tree of a single node
    // has its gateway at this node; the node's own tree is skipped.
    if (!view || !view->invertible())
        return 0;
    bool found = false;
    for (GRDigraph* tree : GRDListObjects<GRDigraph>(*pReducedDigraphDList())) {
        if (found || tree == node->pParentBDigraph() || tree->numberOfNodes() != 1)
            continue;
        GRHDigraph* treeView = layeredViewOf(tree);
        GREdge* gateway = treeView ? treeView->findGatewayEdge() : nullptr;
        found = gateway && (gateway->pFromNode() == node || gateway->pToNode() == node);
    }
    return found ? 1 : 0;
}

int GRHDigraph::singleEndNode(GREdge* gateway)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !gateway || digraph->numberOfNodes() != 1)
        return 0;
    // Picks the gateway's end outside this tree, since it is that node which must be invertible.
    GRNode* outside = gateway->pFromNode() && gateway->pFromNode()->pParentBDigraph() != digraph
        ? gateway->pFromNode()
        : gateway->pToNode();
    GRHNode* view = viewOf(outside);
    return view && view->invertible() ? 1 : 0;
}

void GRHDigraph::nodesAttached(GREdge* gateway, long& in, long& out)
{
    GRDigraph* digraph = pDigraph();
    // The reverse choice to singleEndNode: the end that lies in this digraph is the one whose
    // edges are counted.
    GRNode* end = gateway->pFromNode() && gateway->pFromNode()->pParentBDigraph() == digraph
        ? gateway->pFromNode()
        : gateway->pToNode();
    nodesAttachedCommon(end, in, out);
}

void GRHDigraph::nodesAttachedCommon(GRNode* node, long& in, long& out)
{
    in = node ? node->inDegree() : 0;
    out = node ? node->outDegree() : 0;
}

void GRHDigraph::balanceTree(GRDigraph* tree, GREdge* gateway)
{
    if (!pTailor()->undirected()) {
        GRStyleDigraph::balanceTree(tree, gateway);
        return;
    }
    auto* view = tree ? static_cast<GRStyleDigraph*>(tree->pStyleDigraph()) : nullptr;
    if (!view || !gateway)
        return;
    // A gateway leading into the tree means that it grows along outgoing edges, so bins and
    // weights are set up for those. Otherwise the tree hangs by its incoming edges and is weighted
    // breadth first. The bins made here are the ones placeExpandingNode draws on later.
    if (gateway->pToNode() && gateway->pToNode()->pParentBDigraph() == tree) {
        view->newOEBinPackManagers();
        GROEWDFS weights(tree);
        weights.depthFirstSearch();
    } else {
        view->newIEBinPackManagers();
        GRIEWBFS weights(tree, 1, 1);
        weights.breadthFirstSearch();
    }
}

// ---- Expansion ----

void GRHDigraph::expandTrees()
{
    if (!pTailor()->undirected()) {
        GRStyleDigraph::expandTrees();
        return;
    }
    // Trees of one gateway node have to be neighbours in the list before the base class expands
    // them. Levels that remained empty, such as those added for costing, are removed last.
    GRExpQSDList().qsortDList(pReducedDigraphDList());
    GRStyleDigraph::expandTrees();
    discardEmptyHLevels();
}

namespace {

// Moves each cell of the digraph's list to the end of the same list of its
// node's level, in order; the cell of a node on no level is deleted.
void moveCellsToLevels(GRDList* nodes, GRDList* (GRHLevel::*levelList)())
{
    while (GRDListOb* cell = nodes->pFirstDListOb()) {
        nodes->removeFromDList(cell);
        if (GRHLevel* level = levelOf(static_cast<GRNode*>(cell->pObject()))) {
            GRDList* list = (level->*levelList)();
            list->insertIntoDList(list->pLastDListOb(), cell);
        } else {
            delete cell;
        }
    }
}

} // namespace

void GRHDigraph::assignGatewayNodesToLevels()
{
    moveCellsToLevels(pGatewayNodeDList(), &GRHLevel::pGatewayNodeDList);
}

void GRHDigraph::assignExpandNodesToLevels()
{
    moveCellsToLevels(pExpandNodeDList(), &GRHLevel::pExpandNodeDList);
}

void GRHDigraph::expandTreesFromGatewayNodes()
{
    assignGatewayNodesToLevels();
    int d = 0;
    int passes = 0;
    bool expanded = true;
    GRHLevel* lastVisited = nullptr;
    bool lastVisitedExpanded = false;
    // Sweeps alternate between the two ends of the level list. With p equal to 2 the sweep runs
    // from first to last and expands leaves, otherwise it runs back and expands roots. At least
    // two sweeps are made, so both directions get a turn, and then they go on until one expands
    // nothing.
    while (passes < 2 || expanded) {
        const int p = oppositeDirection(d);
        expanded = false;
        GRDListOb* start = p == 2 ? levels_.pFirstDListOb() : levels_.pLastDListOb();
        for (auto* level = start ? static_cast<GRHLevel*>(start->pObject()) : nullptr; level;
             level = p == 2 ? pQueryNextHLevel(level) : pQueryPrevHLevel(level)) {
            // The flag lives outside the sweeps, so the last level of one sweep is still cleaned
            // up when the next begins.
            if (lastVisitedExpanded) {
                // The bins of the level just expanded were keyed to this
                // level's cells, the dummy ones among them: they go first.
                for (GRNode* node : GRDListObjects<GRNode>(*lastVisited->pOnceExpandedNodeDList())) {
                    viewOf(node)->deleteIEBinPackManager();
                    viewOf(node)->deleteOEBinPackManager();
                }
                level->deleteDummyNodes();
            }
            // An earlier level of this sweep received nodes, so this level's positions must be
            // brought up to date before anything is hung from them.
            if (expanded) {
                level->computeAndPosition(d);
                level->initializeBarycentersByPosition(1);
            }
            // A gateway node is prepared once and its cell deleted. This precedes the assignment
            // below, which hands the nodes waiting in the digraph's expand list to their levels.
            while (GRDListOb* cell = level->pGatewayNodeDList()->pFirstDListOb()) {
                auto* gateway = static_cast<GRNode*>(cell->pObject());
                delete level->pGatewayNodeDList()->removeFromDList(cell);
                prepareGatewayNodeForExpansion(gateway);
            }
            assignExpandNodesToLevels();
            level->prepareExpandNodes(p);
            lastVisited = level;
            lastVisitedExpanded = false;
            GRDList* expand = level->pExpandNodeDList();
            // Taking the first cell until none is left also serves nodes appended meanwhile. The
            // cell then moves to the once-expanded list, which the clean-up of bins and expansion
            // records goes through.
            while (GRDListOb* cell = expand->pFirstDListOb()) {
                auto* node = static_cast<GRNode*>(cell->pObject());
                if (p == 2)
                    expandLeaves(node);
                else
                    expandRoots(node);
                expand->removeFromDList(cell);
                level->pOnceExpandedNodeDList()->insertIntoDList(
                    level->pOnceExpandedNodeDList()->pLastDListOb(), cell);
                lastVisitedExpanded = true;
                expanded = true;
            }
        }
        ++passes;
        yield();
        d = p;
    }
    // What is left from the last pass: dummy nodes, expansion records and
    // the queue of nodes that have nothing more to receive.
    for (GRHLevel* level : GRDListObjects<GRHLevel>(levels_)) {
        level->deleteDummyNodes();
        for (GRNode* node : GRDListObjects<GRNode>(*level->pOnceExpandedNodeDList()))
            viewOf(node)->pExpNode(nullptr);
        level->pOnceExpandedNodeDList()->deleteAllFromDList();
        for (GRNode* node : GRDListObjects<GRNode>(*level->pExpandNodeDList()))
            viewOf(node)->pExpNode(nullptr);
        level->pExpandNodeDList()->deleteAllFromDList();
    }
    pExpandNodeDList()->deleteAllFromDList();
    pGatewayNodeDList()->deleteAllFromDList();
}

GRNode* GRHDigraph::trueRootNode(GREdge* edge, GRNode* root, GRNode* other)
{
    // If more end nodes will attach to the root, the edge becomes a path, and the node before the
    // path's target takes the root's part. Without such a node the root itself is returned.
    if (other && !other->isPathNode() && endNodesWillAttachLater(root)) {
        GRPathDigraph* path = pathForEdge(edge, 1);
        GREdge* last = path ? path->pTargetEdge() : nullptr;
        if (last && last->pFromNode())
            return last->pFromNode();
    }
    return root;
}

GRNode* GRHDigraph::trueLeafNode(GREdge* edge, GRNode* leaf, GRNode* other)
{
    // Mirrors trueRootNode from the source side: the first node after the path's source stands in
    // for the leaf.
    if (other && !other->isPathNode() && endNodesWillAttachLater(leaf)) {
        GRPathDigraph* path = pathForEdge(edge, 1);
        GREdge* first = path ? path->pSourceEdge() : nullptr;
        if (first && first->pToNode())
            return first->pToNode();
    }
    return leaf;
}

void GRHDigraph::expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* node)
{
    // A root goes on the level before its node and uses the bins for incoming edges. The bins are
    // asked for only if the node has a level.
    GRHLevel* level = levelOf(node);
    placeExpandingNode(edge, pPrevHLevel(level), root, node, level ? viewOf(node)->pIEBinPackMgr() : nullptr);
}

void GRHDigraph::expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* node)
{
    // A leaf goes on the level after its node, with the bins for outgoing edges.
    GRHLevel* level = levelOf(node);
    placeExpandingNode(edge, pNextHLevel(level), leaf, node, level ? viewOf(node)->pOEBinPackMgr() : nullptr);
}

void GRHDigraph::placeExpandingNode(
    GREdge* edge, GRHLevel* level, GRNode* node, GRNode* placed, GRBinPackMgr* bins)
{
    GRHNode* view = viewOf(node);
    GRHNode* placedView = viewOf(placed);
    if (!level || !view || !placedView)
        return;
    const int usePorts = pHTailor()->usePorts();
    // A node fixed across the flow keeps its x. Others start at the centre of the node they hang
    // from, or at its port: centre 100, width 90 and port 1 of 2 give 100 - 45 + 90 * 1 / 3 = 85.
    if (!perpendicularConstrained(node)) {
        long x = placed->x();
        if (usePorts) {
            const bool fromPlaced = edge->pFromNode() == placed;
            const int ports = fromPlaced ? placedView->numberOfOutPorts() : placedView->numberOfInPorts();
            auto* edgeView = static_cast<GRHEdge*>(edge->pHEdge());
            const int port = fromPlaced ? edgeView->fromPortNumber() : edgeView->toPortNumber();
            if (ports > 0) {
                const long width = placed->width();
                x = placed->x() - (width >> 1) + width * port / (ports + 1);
            }
        }
        node->moveTo(x, node->y());
    }
    const bool noPorts = placedView->numberOfInPorts() == 0 && placedView->numberOfOutPorts() == 0;
    GRBinPackMgr* bin = bins ? bins->pRoomiestBinPackMgr() : nullptr;
    // A key must still be a node of this level; otherwise the bin is stale.
    auto inLevel
        = [level](GRDListOb* key) { return !key || levelOf(static_cast<GRNode*>(key->pObject())) == level; };
    // The bin is used only if ports do not matter and its keys still belong to this level. In
    // other cases the x set above decides the place in the level.
    if ((!usePorts || noPorts) && bin && inLevel(bin->pLeftKeyDListOb())
        && inLevel(bin->pRightKeyDListOb())) {
        // Marks the order as chosen by the bins, so that barycenterCompare treats two such nodes
        // as equal and does not shuffle them.
        view->treeBalanced(1);
        GRDListOb* cell = level->insertNode(bin->pLeftKeyDListOb(), node);
        const bool leftReal = bin->pLeftKeyDListOb() && !isDummy(bin->pLeftKeyDListOb());
        const bool rightReal = bin->pRightKeyDListOb() && !isDummy(bin->pRightKeyDListOb());
        // The width used is taken off at once, so the next search for the roomiest bin sees what
        // is left.
        bin->space(bin->space() - frameWidth(node));
        // The keys are the cells that border the free space. Between two real nodes the bin itself
        // deals with the new cell. With one real border, the new cell replaces the other key, and
        // the next node lands between the two. With none, favorLeft picks the side to close.
        if (leftReal && rightReal)
            bin->haveBabies(cell);
        else if (leftReal)
            bin->pRightKeyDListOb(cell);
        else if (rightReal)
            bin->pLeftKeyDListOb(cell);
        else if (favorLeft(placed, level))
            bin->pLeftKeyDListOb(cell);
        else
            bin->pRightKeyDListOb(cell);
    } else {
        level->insertNodeByPosition(node);
    }
    // Room reserved in advance by updateLookAheadCost is given back as the real nodes arrive.
    if (pTailor()->undirected() && level->lookAheadCost() > 0)
        level->lookAheadCost(level->lookAheadCost() - 40);
}

int GRHDigraph::favorLeft(GRNode* node, GRHLevel* level)
{
    GRHLevel* own = levelOf(node);
    // Decides on which side of the new node the bin closes, where 1 makes it the left key so that
    // later nodes go to its right. A missing level gives 1.
    if (!own || !level)
        return 1;
    if (own->number() < level->number()) {
        // The direction comes from the node's single edge on the side away from the new level.
        // With no such edge, or several, there is no clear direction and 1 is returned. A node at
        // x 40 below a parent at x 100 gives 1, and one at x 160 gives 0.
        if (node->inDegree() != 1)
            return 1;
        auto* edge = static_cast<GREdge*>(node->pInEdgeDList()->pFirstDListOb()->pObject());
        return node->x() < edge->pFromNode()->x() ? 1 : 0;
    }
    if (node->outDegree() != 1)
        return 1;
    // The same comparison for growth toward the first levels, made with the target of the single
    // outgoing edge.
    auto* edge = static_cast<GREdge*>(node->pOutEdgeDList()->pFirstDListOb()->pObject());
    return node->x() < edge->pToNode()->x() ? 1 : 0;
}
