// Tree reduction and expansion: trees hanging off the digraph are cut off
// before the style positions the core and grown back, breadth first, from the
// core nodes they hung from.
#include "GRListOrder.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/framework/GREdgeWeights.h"
#include "gr/framework/GRStretchDFS.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleNode.h"

#include <algorithm>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Null in gives null out. The cast is unchecked, so a digraph's style digraph must really be a
// GRStyleDigraph.
GRStyleDigraph* styleDigraphOf(GRDigraph* digraph)
{
    return digraph ? static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()) : nullptr;
}

// Exactly one edge, and it goes out. The cutting code relies on this when it takes the first edge
// of the out list without testing for an empty list. A node with no edges, or with two, is neither
// root nor leaf.
bool isTreeRoot(GRNode* node)
{
    return node->inDegree() == 0 && node->outDegree() == 1;
}

bool isTreeLeaf(GRNode* node)
{
    return node->inDegree() == 1 && node->outDegree() == 0;
}

} // namespace

// Tells which digraph a node counts as lying in while trees grow back. For a path node the answer
// comes from the node at one end of its path: the source when sourceEnd is set, otherwise the
// target. A null node, or a path without that end node, gives null.
GRBDigraph* GRStyleDigraph::expansionDigraphOf(GRNode* node, bool sourceEnd)
{
    if (!node)
        return nullptr;
    if (node->isPathNode()) {
        auto* path = static_cast<GRPathDigraph*>(node->pParentBDigraph());
        GRNode* end = path ? (sourceEnd ? path->pSourceNode() : path->pTargetNode()) : nullptr;
        return end ? end->pParentBDigraph() : nullptr;
    }
    return node->pParentBDigraph();
}

void GRStyleDigraph::reduceTrees()
{
    if (pExpert()->detectTrees())
        reduceTreesEngine();
    // Reported whether or not detection is on, so the step counts for the same progress either
    // way.
    progress(5);
}

namespace {

// The passes of the reduction, each over the nodes from the last back, cut
// the roots (or leaves) they meet. A node can only become a root or a leaf
// when its neighbour is cut, so a pass needs to look only at the nodes whose
// degree fell since they were last looked at: those behind the current place
// in this pass, those already passed in the next. The cuts and their order
// are those of full passes, without a pass over every node each time.
class TreeEnds {
public:
    // Numbers the nodes by their place in the list at this moment and marks each for both kinds,
    // so the first roots pass and the first leaves pass look at every node. A node added to the
    // digraph later has no number and is not looked at.
    explicit TreeEnds(GRDigraph* digraph)
    {
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            place_.emplace(node, nodes_.size());
            nodes_.push_back(node);
        }
        for (auto& kind : dirty_)
            kind.assign(nodes_.size(), 1);
        for (auto& kind : pending_) {
            for (std::size_t i = 0; i < nodes_.size(); ++i)
                kind.push_back(i);
        }
        gone_.assign(nodes_.size(), 0);
    }

    // One pass for roots or leaves; whether it cut.
    template <class Cut> bool pass(bool roots, Cut cut)
    {
        const int kind = roots ? 0 : 1;
        std::vector<std::size_t> later;
        // The heap hands out the highest number first, which gives the walk from the last node
        // back. Emptying the pending list leaves it free to collect work for the next pass.
        std::priority_queue<std::size_t> now(std::less<std::size_t>(), std::move(pending_[kind]));
        pending_[kind].clear();
        bool any = false;
        while (!now.empty()) {
            const std::size_t at = now.top();
            now.pop();
            if (!dirty_[kind][at])
                continue;
            // Cleared before the cut is tried, so a refused node is left alone until a node
            // hanging on it is cut and marks it again.
            dirty_[kind][at] = 0;
            if (gone_[at])
                continue;
            GRNode* hungFrom = nullptr;
            if (!cut(nodes_[at], hungFrom))
                continue;
            any = true;
            gone_[at] = 1;
            const auto found = hungFrom ? place_.find(hungFrom) : place_.end();
            if (found == place_.end())
                continue;
            const std::size_t h = found->second;
            // The node it hung from lost an edge, so it may now be a root or a leaf itself. Take
            // the chain a to b to c. Listed as c=0, b=1, a=2, cutting a at 2 leaves b still to
            // come, and one pass takes both. Listed as a=0, b=1, c=2, b has been passed when a
            // goes and waits for the next pass.
            for (int k = 0; k < 2; ++k) {
                // A marked number is already queued, so it is not queued a second time for the
                // same kind.
                if (dirty_[k][h] && !(k == kind && h < at))
                    continue;
                if (k == kind && h < at) {
                    if (!dirty_[k][h])
                        now.push(h);
                } else {
                    pending_[k].push_back(h);
                }
                dirty_[k][h] = 1;
            }
        }
        return any;
    }

private:
    // Indexed by node number, with place_ as the way back from node to number. The numbers stay
    // fixed during the reduction, which keeps the order of the cuts stable; a cut node keeps its
    // slot and has gone_ set.
    std::vector<GRNode*> nodes_;
    std::unordered_map<GRNode*, std::size_t> place_;
    // Set while a number waits in the heap or the pending list of that kind; index 0 is for roots,
    // 1 for leaves.
    std::vector<char> dirty_[2];
    std::vector<std::size_t> pending_[2];
    std::vector<char> gone_;
};

} // namespace

// Cuts roots until a pass finds none, then leaves likewise, and starts over while either found
// something. The repeat is needed: a node with no in edges and two out edges, one to a leaf and
// one to the core, is no root at first, but becomes one when the leaf is cut.
void GRStyleDigraph::reduceTreesEngine()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    // The check in gatewayIndex() compares the list, its count and its last cell, so it would not
    // notice a gateway that changed inside a tree left from before. A fresh index avoids that.
    gatewayIndex_.reset();
    TreeEnds ends(digraph);
    auto cutter = [this, digraph](bool roots) {
        return [this, digraph, roots](GRNode* node, GRNode*& hungFrom) {
            if (!(roots ? isTreeRoot(node) : isTreeLeaf(node)) || !reduceAllow(node))
                return false;
            GRDList* edges = roots ? node->pOutEdgeDList() : node->pInEdgeDList();
            auto* edge = static_cast<GREdge*>(edges->pFirstDListOb()->pObject());
            if (!samePartition(edge))
                return false;
            // The neighbour is read while the edge is still in place. Grouping follows the removal
            // because a gateway is judged by which digraph its end nodes lie in, and the
            // notification comes last, when the node is already in its tree.
            hungFrom = roots ? edge->pToNode() : edge->pFromNode();
            digraph->removeNode(node);
            groupReducedDigraphs(node);
            reduceNotify(node, hungFrom);
            return true;
        };
    };
    // Each pass that cuts takes a node away, so the loop ends; a digraph made
    // of cycles only is left at the first pass.
    for (;;) {
        bool cut = false;
        for (;;) {
            const bool more = ends.pass(true, cutter(true));
            yield();
            if (!more)
                break;
            cut = true;
        }
        for (;;) {
            const bool more = ends.pass(false, cutter(false));
            yield();
            if (!more)
                break;
            cut = true;
        }
        if (!cut)
            break;
    }
    postReduceTreesEngine();
    // Grouping itself takes nothing off the reduced list, so trees emptied by merging into another
    // are cleared away here.
    discardEmptyReducedDigraphs();
}

void GRStyleDigraph::postReduceTreesEngine()
{
}

int GRStyleDigraph::reduceRoots()
{
    return reduceTreeEnds(true);
}

int GRStyleDigraph::reduceLeaves()
{
    return reduceTreeEnds(false);
}

// Makes one pass from the last node back. The result tells whether anything was cut, as 1 or 0,
// and is not a count.
int GRStyleDigraph::reduceTreeEnds(bool roots)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return 0;
    int cut = 0;
    for (GRDListOb* cell = digraph->pNodeDList()->pLastDListOb(); cell;) {
        // Read before the cut, which takes the current cell out of the list.
        GRDListOb* previous = cell->pPrevDListOb();
        auto* node = static_cast<GRNode*>(cell->pObject());
        if ((roots ? isTreeRoot(node) : isTreeLeaf(node)) && reduceAllow(node)) {
            GRDList* edges = roots ? node->pOutEdgeDList() : node->pInEdgeDList();
            auto* edge = static_cast<GREdge*>(edges->pFirstDListOb()->pObject());
            if (samePartition(edge)) {
                GRNode* hungFrom = roots ? edge->pToNode() : edge->pFromNode();
                digraph->removeNode(node);
                groupReducedDigraphs(node);
                reduceNotify(node, hungFrom);
                cut = 1;
            }
        }
        cell = previous;
    }
    return cut;
}

// With 1 for every node nothing is held back; a 0 would keep the node in the digraph although its
// degree fits.
int GRStyleDigraph::reduceAllow(GRNode*)
{
    return 1;
}

// Asked about the single edge of a node about to be cut; a 0 would keep that node where it is.
int GRStyleDigraph::samePartition(GREdge*)
{
    return 1;
}

void GRStyleDigraph::reduceNotify(GRNode*, GRNode*)
{
}

// A 0 for the node being cut makes it start a tree of its own. A 0 for the node at a gateway's
// other end keeps the cut node from choosing that tree as its home.
int GRStyleDigraph::allowGroupingToContinue(GRNode*)
{
    return 1;
}

// Only this digraph's grouping adds to the reduced list while trees are cut,
// and a reduced digraph's gateway changes only when the grouping changes that
// digraph; each such digraph is filed again under its new gateway's ends.
// Entries left behind are checked against the gateway when they are read. The
// index is built again whenever the list is not as the grouping left it.
struct GRStyleDigraph::GatewayIndex {
    // What the reduced list looked like when the index was last brought up to date; gatewayIndex()
    // compares the list, count and last cell to decide on a rebuild. The starting values match no
    // real list.
    GRDList* list = nullptr;
    long items = -1;
    GRDListOb* last = nullptr;
    long nextPlace = 0;
    std::unordered_map<GRDigraph*, long> place;
    std::unordered_map<GRNode*, std::vector<GRDigraph*>> at;

    void file(GRDigraph* tree, GRStyleDigraph* view)
    {
        // Filing again keeps the first place, so the order stays that of the list: a rebuild files
        // trees in list order, and later ones are appended at the end.
        if (place.try_emplace(tree, nextPlace).second)
            ++nextPlace;
        GREdge* gateway = view ? view->findGatewayEdge() : nullptr;
        if (!gateway)
            return;
        // Both ends are filed because a gateway may lead into the tree or out of it, and which end
        // lies outside is not decided here.
        for (GRNode* end : {gateway->pFromNode(), gateway->pToNode()}) {
            if (end)
                at[end].push_back(tree);
        }
    }

    // The digraphs filed under the node, in list order, each once.
    std::vector<GRDigraph*> under(GRNode* node)
    {
        auto found = at.find(node);
        if (found == at.end())
            return {};
        std::vector<GRDigraph*>& trees = found->second;
        // Places are unique, so after sorting the repeated entries of one tree sit side by side,
        // as unique needs. The caller gets a copy, which stays valid while file() adds to the
        // stored vectors.
        std::sort(
            trees.begin(), trees.end(), [this](GRDigraph* a, GRDigraph* b) { return place[a] < place[b]; });
        trees.erase(std::unique(trees.begin(), trees.end()), trees.end());
        return trees;
    }

    void leave(GRDList* reduced)
    {
        list = reduced;
        items = reduced->itemsInDList();
        last = reduced->pLastDListOb();
    }
};

// Grouping calls leave() after its own additions, so they cause no rebuild. Any other change of
// the list's length or last cell leads to filing every tree again.
GRStyleDigraph::GatewayIndex& GRStyleDigraph::gatewayIndex()
{
    GRDList* reduced = pReducedDigraphDList();
    if (!gatewayIndex_)
        gatewayIndex_ = std::make_shared<GatewayIndex>();
    GatewayIndex& index = *gatewayIndex_;
    if (index.list != reduced || index.items != reduced->itemsInDList()
        || index.last != reduced->pLastDListOb()) {
        index = GatewayIndex();
        for (GRDigraph* tree : GRDListObjects<GRDigraph>(*reduced))
            index.file(tree, styleDigraphOf(tree));
        index.leave(reduced);
    }
    return index;
}

// Puts a node just cut into a tree that hung on it, or into a new one. With edges a to b, c to b
// and b to the core, cutting a and c gives two trees whose gateways both end at b. Cutting b puts
// it into the first, moves the second in as well, and leaves one tree whose gateway is b's edge to
// the core.
void GRStyleDigraph::groupReducedDigraphs(GRNode* node)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !node)
        return;
    GRDList* reduced = pReducedDigraphDList();
    GatewayIndex& index = gatewayIndex();
    const bool grouping = allowGroupingToContinue(node);
    // Index entries may be stale, so the gateway is read afresh and must really end at the node.
    // The node at its other end is then asked whether it allows grouping too.
    auto hasAtOneEnd = [this](GREdge* gateway, GRNode* end) {
        if (!gateway)
            return false;
        if (gateway->pFromNode() == end)
            return allowGroupingToContinue(gateway->pToNode()) != 0;
        if (gateway->pToNode() == end)
            return allowGroupingToContinue(gateway->pFromNode()) != 0;
        return false;
    };
    const std::vector<GRDigraph*> candidates = index.under(node);
    // The size stands for no home found. It stays so when grouping is refused, and the node then
    // starts a new tree even if others hang on it.
    std::size_t home = candidates.size();
    if (grouping) {
        for (std::size_t i = 0; i < candidates.size() && home == candidates.size(); ++i) {
            GRStyleDigraph* view = styleDigraphOf(candidates[i]);
            if (view && hasAtOneEnd(view->findGatewayEdge(), node))
                home = i;
        }
    }
    if (home == candidates.size()) {
        GRDigraph* tree = digraph->newDigraph();
        tree->layoutStyle(GR_STYLE_HIERARCHICAL);
        reduced->addIntoDList(reduced->pLastDListOb(), tree);
        GRStyleDigraph* view = styleDigraphOf(tree);
        if (view)
            view->setReducedGraphTailoringParameters();
        tree->insertNode(node);
        // Filed after the node is in, since it is the node's own edge that serves as the gateway.
        index.file(tree, view);
        index.leave(reduced);
        return;
    }
    GRDigraph* tree = candidates[home];
    tree->insertNode(node);
    if (grouping) {
        // The later parts of the same tree join this one.
        for (std::size_t i = home + 1; i < candidates.size(); ++i) {
            GRStyleDigraph* view = styleDigraphOf(candidates[i]);
            GREdge* gateway = view ? view->findGatewayEdge() : nullptr;
            if (gateway && (gateway->pFromNode() == node || gateway->pToNode() == node))
                tree->moveDigraph(candidates[i]);
        }
    }
    // With the node inside, the gateway has moved on to the node's remaining edge, so the tree
    // must be found under that edge's ends from here on.
    index.file(tree, styleDigraphOf(tree));
    index.leave(reduced);
}

void GRStyleDigraph::setReducedGraphTailoringParameters()
{
    pTailor()->generateDrawingLists(0);
    pTailor()->undirected(0);
    GRExpert* expert = pExpert();
    expert->detectConnectedGraphs(0);
    expert->generatePaths(0);
    // With detection off, reduceTrees() on a reduced digraph skips its engine, so the tree is not
    // cut up again.
    expert->detectTrees(0);
    expert->detectMultiEdges(0);
}

// Finds the edge by which a tree hung on the rest: the first partly connected edge with an
// unconnected pad whose node lies in another digraph. An open end that is null or inside this
// digraph does not count. Null means no such edge was found.
GREdge* GRStyleDigraph::findGatewayEdge()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return nullptr;
    GRDList* partly = digraph->pDisconnectedEdgeDList();
    for (GREdge* edge : GRDListObjects<GREdge>(*partly)) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        if (!edge->pFromPad()->connected() && from && from->pParentBDigraph() != digraph)
            return edge;
        if (!edge->pToPad()->connected() && to && to->pParentBDigraph() != digraph)
            return edge;
    }
    return nullptr;
}

void GRStyleDigraph::discardEmptyReducedDigraphs()
{
    // The index holds bare pointers to the trees about to be deleted.
    gatewayIndex_.reset();
    GRDList* reduced = pReducedDigraphDList();
    for (GRDListOb* cell : GRDListCells(*reduced)) {
        auto* tree = static_cast<GRDigraph*>(cell->pObject());
        if (tree->numberOfNodes() == 0) {
            // The cell and the tree are separate objects, so each is deleted by itself.
            delete reduced->removeFromDList(cell);
            delete tree;
        }
    }
}

void GRStyleDigraph::discardReducedDigraphs()
{
    gatewayIndex_.reset();
    GRDList* reduced = pReducedDigraphDList();
    // The snapshot keeps the walk independent of what deleting a tree may do to the list; the
    // cells go afterwards.
    for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(reduced))
        delete tree;
    reduced->deleteAllFromDList();
}

// ---- Stretching and balancing ----

void GRStyleDigraph::stretchReducedGraphs()
{
    for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(pReducedDigraphDList())) {
        if (GRStyleDigraph* view = styleDigraphOf(tree))
            view->stretchReducedGraph();
    }
}

void GRStyleDigraph::stretchReducedGraph()
{
    if (GRDigraph* digraph = pDigraph()) {
        GRStretchDFS stretch(digraph);
        stretch.depthFirstSearch();
    }
}

void GRStyleDigraph::invertTree(GRDigraph*, GREdge*, int&)
{
}

// Weighs a tree before it grows back. Fresh bin pack managers are made before both traversals, so
// a second weighing does not build on the first.
void GRStyleDigraph::balanceTree(GRDigraph* tree, GREdge*)
{
    GRStyleDigraph* view = styleDigraphOf(tree);
    if (!view)
        return;
    view->newBinPackManagers();
    GRIEWBFS inWeights(tree, 1, 1);
    inWeights.breadthFirstSearch();
    GROEWDFS outWeights(tree);
    outWeights.depthFirstSearch();
}

namespace {

template <class Action> void forEachStyleNode(GRDigraph* digraph, Action action)
{
    if (!digraph)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        if (GRStyleNode* view = node->pStyleNode())
            action(view);
    }
}

} // namespace

void GRStyleDigraph::newBinPackManagers()
{
    forEachStyleNode(pDigraph(), [](GRStyleNode* view) { view->newBinPackManagers(); });
}

void GRStyleDigraph::newIEBinPackManagers()
{
    forEachStyleNode(pDigraph(), [](GRStyleNode* view) { view->newIEBinPackManager(); });
}

void GRStyleDigraph::newOEBinPackManagers()
{
    forEachStyleNode(pDigraph(), [](GRStyleNode* view) { view->newOEBinPackManager(); });
}

void GRStyleDigraph::deleteBinPackManagers()
{
    forEachStyleNode(pDigraph(), [](GRStyleNode* view) { view->deleteBinPackManagers(); });
}

// ---- Growing back ----

void GRStyleDigraph::expandTrees()
{
    GRDigraph* digraph = pDigraph();
    GRDList* reduced = pReducedDigraphDList();
    const bool hadTrees = reduced->itemsInDList() > 0;
    // A tree comes back only when the node it hangs on is in this digraph, so a tree hanging on
    // another tree needs a later round. A round that leaves the node count unchanged ends the loop
    // below.
    while (digraph && reduced->itemsInDList() > 0) {
        const long before = digraph->numberOfNodes();
        findGatewayNodes(reduced);
        expandTreesFromGatewayNodes();
        discardEmptyReducedDigraphs();
        yield();
        if (digraph->numberOfNodes() == before) {
            // Nothing could grow back (no gateway left): the rest goes back
            // unplaced rather than being lost.
            for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(reduced))
                digraph->moveDigraph(tree);
            discardEmptyReducedDigraphs();
            break;
        }
    }
    // Done after the loop because each round makes managers anew. Whether there were trees is
    // noted before the loop, since the list may be empty by now.
    if (hadTrees)
        deleteBinPackManagers();
    progress(5);
}

namespace {

// The objects of a list, for adding others only once without searching it.
template <class Object> std::unordered_set<Object*> objectsOf(GRDList* list)
{
    std::unordered_set<Object*> objects;
    for (Object* object : GRDListObjects<Object>(*list))
        objects.insert(object);
    return objects;
}

// Appends to the node's gateway edges, once each, the tree's partly
// connected edges that have the node at an unconnected end.
void collectGatewayEdges(
    GRDigraph* tree, GRNode* node, GRDList* gatewayEdges, std::unordered_set<GREdge*>& present)
{
    for (GREdge* edge : GRDListSnapshot<GREdge>(tree->pDisconnectedEdgeDList())) {
        const bool atFrom = edge->pFromNode() == node && !edge->pFromPad()->connected();
        const bool atTo = edge->pToNode() == node && !edge->pToPad()->connected();
        if ((atFrom || atTo) && present.insert(edge).second)
            gatewayEdges->addIntoDList(gatewayEdges->pLastDListOb(), edge);
    }
}

} // namespace

// Many trees can hang on one node (every leaf of a star), so the gateway
// lists are added to through sets of what they hold, not searched.
void GRStyleDigraph::findGatewayNodes(GRDList* reducedDigraphs)
{
    GRDigraph* digraph = pDigraph();
    GRDList* gateways = pGatewayNodeDList();
    gateways->deleteAllFromDList();
    if (!digraph || !reducedDigraphs)
        return;
    std::unordered_set<GRNode*> listed;
    std::unordered_map<GRNode*, std::unordered_set<GREdge*>> edgesAt;
    for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(reducedDigraphs)) {
        GRStyleDigraph* view = styleDigraphOf(tree);
        GREdge* gateway = view ? view->findGatewayEdge() : nullptr;
        if (!gateway)
            continue;
        // The gateway node is the end lying in this digraph. When neither end does, for instance
        // because the tree hangs on one not yet grown back, the tree waits for a later round.
        GRNode* node = nullptr;
        if (gateway->pFromNode() && gateway->pFromNode()->pParentBDigraph() == digraph)
            node = gateway->pFromNode();
        else if (gateway->pToNode() && gateway->pToNode()->pParentBDigraph() == digraph)
            node = gateway->pToNode();
        if (!node)
            continue;
        GRStyleNode* nodeView = node->pStyleNode();
        if (GRDigraph* own = view->pDigraph(); own && nodeView) {
            GRDList* gatewayEdges = nodeView->pGatewayEdgeDList();
            // The set is filled from the node's list at the first tree and kept for later ones, so
            // with 1000 leaves on one star centre the list is read through once, not 1000 times.
            auto [present, made] = edgesAt.try_emplace(node);
            if (made)
                present->second = objectsOf<GREdge>(gatewayEdges);
            collectGatewayEdges(own, node, gatewayEdges, present->second);
        }
        if (listed.insert(node).second)
            gateways->addIntoDList(gateways->pLastDListOb(), node);
    }
    sortGatewayNodeDList();
    yield();
}

// Searches the partly connected edges of this digraph itself, so it is for a tree's own style
// digraph, with the node it hangs on passed in.
void GRStyleDigraph::findGatewayEdgesAtNode(GRNode* node)
{
    GRDigraph* digraph = pDigraph();
    GRStyleNode* view = node ? node->pStyleNode() : nullptr;
    if (!digraph || !view)
        return;
    GRDList* gatewayEdges = view->pGatewayEdgeDList();
    std::unordered_set<GREdge*> present = objectsOf<GREdge>(gatewayEdges);
    collectGatewayEdges(digraph, node, gatewayEdges, present);
}

// Called once the list is complete; the order it leaves is the order in which gateways are queued
// and grown from.
void GRStyleDigraph::sortGatewayNodeDList()
{
}

void GRStyleDigraph::expandTreesFromGatewayNodes()
{
    GRDList* gateways = pGatewayNodeDList();
    // Every gateway is prepared and queued before any is expanded, so the trees of different
    // gateways grow level by level together.
    for (GRNode* node : GRDListObjects<GRNode>(*gateways))
        prepareGatewayNodeForExpansion(node);
    expandAllNodes();
    gateways->deleteAllFromDList();
    yield();
}

// Ties the trees at one gateway back to the digraph by their edges alone: each edge moves over,
// its tree is weighed, and the gateway is queued. The nodes stay in their trees until expandEnds()
// fetches them.
void GRStyleDigraph::prepareGatewayNodeForExpansion(GRNode* gateway)
{
    GRDigraph* digraph = pDigraph();
    GRStyleNode* view = gateway ? gateway->pStyleNode() : nullptr;
    if (!digraph || !view)
        return;
    GRDList incoming;
    GRDList outgoing;
    GRDList* gatewayEdges = view->pGatewayEdgeDList();
    auto treeOf = [gateway](GREdge* edge) {
        GRNode* far = edge->pFromNode() == gateway ? edge->pToNode() : edge->pFromNode();
        return far ? static_cast<GRDigraph*>(far->pParentBDigraph()) : nullptr;
    };
    // A tree reached by several of these edges is weighed once, after the
    // last of them has left it: each weighing replaces the one before.
    std::unordered_map<GRDigraph*, long> edgesLeft;
    // With edges e1 and e2 into tree T and e3 into tree U, the counts are 2 and 1: T is weighed at
    // e2 and U at e3.
    for (GREdge* edge : GRDListObjects<GREdge>(*gatewayEdges)) {
        if (GRDigraph* tree = treeOf(edge))
            ++edgesLeft[tree];
    }
    for (GREdge* edge : GRDListSnapshot<GREdge>(gatewayEdges)) {
        auto* tree = treeOf(edge);
        int inverted = 0;
        if (tree) {
            invertTree(tree, edge, inverted);
            // The edge leaves the tree's digraph before the tree is weighed,
            // so the weighing traversals stay inside the tree; its far end
            // reconnects when that node comes back.
            tree->removeEdge(edge);
            const auto left = edgesLeft.find(tree);
            if (left == edgesLeft.end() || --left->second <= 0)
                balanceTree(tree, edge);
        }
        digraph->insertEdge(edge, edge->pFromNode(), edge->pToNode());
        GRDList* noted = gateway != edge->pFromNode() ? &incoming : &outgoing;
        noted->addIntoDList(noted->pLastDListOb(), edge);
        yield();
    }
    gatewayEdges->deleteAllFromDList();
    view->newBinPackManagers();
    // Only the edges noted above are handed to the sorts, so those the gateway already had in the
    // core take no part in them.
    view->sortInEdgesByWeight(&incoming);
    gr::moveToEnd(gateway->pInEdgeDList(), &incoming);
    view->sortOutEdgesByWeight(&outgoing);
    gr::moveToEnd(gateway->pOutEdgeDList(), &outgoing);
    addToExpansionQueue(gateway);
}

void GRStyleDigraph::addToExpansionQueue(GRNode* node)
{
    GRDList* queue = pExpandNodeDList();
    queue->addIntoDList(queue->pLastDListOb(), node);
}

void GRStyleDigraph::expandAllNodes()
{
    GRDList* queue = pExpandNodeDList();
    // The cell is taken off before the node is expanded, because expansion appends the nodes it
    // brings back to this same queue. The loop ends when no node adds more.
    while (GRDListOb* cell = queue->pFirstDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        delete queue->removeFromDList(cell);
        expandNode(node);
    }
    yield();
}

void GRStyleDigraph::expandNode(GRNode* node)
{
    expandLeaves(node);
    expandRoots(node);
}

void GRStyleDigraph::expandLeaves(GRNode* node)
{
    expandEnds(node, true);
}

void GRStyleDigraph::expandRoots(GRNode* node)
{
    expandEnds(node, false);
}

void GRStyleDigraph::expandEnds(GRNode* node, bool leaves)
{
    if (!node)
        return;
    GRBDigraph* own = expansionDigraphOf(node, leaves);
    bool any = false;
    // A snapshot, because taking an end back moves nodes between digraphs while this loop runs.
    for (GREdge* edge : GRDListSnapshot<GREdge>(leaves ? node->pOutEdgeDList() : node->pInEdgeDList())) {
        GRNode* farEnd = leaves ? edge->pToNode() : edge->pFromNode();
        // A far end in the same digraph is a core neighbour or a node already grown back, such as
        // the one this node was reached from; skipping it keeps growth from turning back.
        if (!farEnd || expansionDigraphOf(farEnd, leaves) == own)
            continue;
        if (leaves)
            placeAndQueueLeafNode(edge, trueLeafNode(edge, farEnd, node), node);
        else
            placeAndQueueRootNode(edge, trueRootNode(edge, farEnd, node), node);
        any = true;
    }
    // Called at most once per expansion and direction, after the ends of that kind have been
    // handled, and not when there were none.
    if (any && leaves)
        postPlaceAndQueueLeafNodes(node);
    else if (any)
        postPlaceAndQueueRootNodes(node);
}

// The node is in the digraph before the notification and is queued after it, so whatever the
// notification does precedes the node's own expansion.
void GRStyleDigraph::placeAndQueueLeafNode(GREdge* edge, GRNode* leaf, GRNode* node)
{
    if (!takeBackIntoDigraph(leaf))
        return;
    expandNotifyLeaf(edge, leaf, node);
    addToExpansionQueue(leaf);
}

void GRStyleDigraph::placeAndQueueRootNode(GREdge* edge, GRNode* root, GRNode* node)
{
    if (!takeBackIntoDigraph(root))
        return;
    expandNotifyRoot(edge, root, node);
    addToExpansionQueue(root);
}

// A path node is not moved but still counts as taken back, so it is announced and queued like the
// rest. Another node leaves its tree, if it has one, before it is inserted. A null end or a
// missing digraph gives false.
bool GRStyleDigraph::takeBackIntoDigraph(GRNode* end)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !end)
        return false;
    if (!end->isPathNode()) {
        if (auto* tree = static_cast<GRDigraph*>(end->pParentBDigraph()))
            tree->removeNode(end);
        digraph->insertNode(end);
    }
    return true;
}

// Whatever node is returned here is the one that is moved, announced and queued, so it need not be
// the edge's far end.
GRNode* GRStyleDigraph::trueRootNode(GREdge*, GRNode* farEnd, GRNode*)
{
    return farEnd;
}

GRNode* GRStyleDigraph::trueLeafNode(GREdge*, GRNode* farEnd, GRNode*)
{
    return farEnd;
}

void GRStyleDigraph::expandNotifyRoot(GREdge*, GRNode*, GRNode*)
{
}

void GRStyleDigraph::expandNotifyLeaf(GREdge*, GRNode*, GRNode*)
{
}

void GRStyleDigraph::postPlaceAndQueueLeafNodes(GRNode*)
{
}

void GRStyleDigraph::postPlaceAndQueueRootNodes(GRNode*)
{
}
