// Pieces and loose nodes: a digraph in several connected pieces is laid out
// piece by piece and the pieces tiled as blocks; nodes without edges are taken
// out before the style positions the rest and put back afterwards.
#include "gr/GRConn.h"
#include "gr/GRConstraint.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"
#include "gr/GRSharedNode.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/framework/GRDrawOrder.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleNode.h"

#include <algorithm>
#include <vector>

namespace {

// Takes a copy of the list, because callers remove, discard or restore nodes as they walk it.
std::vector<GRNode*> nodesOf(GRDList* list)
{
    std::vector<GRNode*> nodes;
    nodes.reserve(static_cast<std::size_t>(list->itemsInDList()));
    for (GRNode* node : GRDListObjects<GRNode>(*list))
        nodes.push_back(node);
    return nodes;
}

// The node's view of the style, also while the node is out of its digraph.
GRStyleNode* styleNodeOf(GRNode* node, int style)
{
    GRSharedNode* shared = node ? node->pSharedNode() : nullptr;
    return shared ? static_cast<GRStyleNode*>(shared->pStyleView(style)) : nullptr;
}

// A node with no view in this style, or with no constraint on its view, counts as unconstrained.
bool isUnconstrained(GRNode* node, int style)
{
    GRStyleNode* view = styleNodeOf(node, style);
    GRConstraint* constraint = view ? view->pConstraint() : nullptr;
    return !constraint || constraint->unconstrained();
}

GRStyleDigraph* styleDigraphOf(GRDigraph* digraph)
{
    return digraph ? static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()) : nullptr;
}

} // namespace

void GRStyleDigraph::initDigraphOfConnectedDigraphs()
{
    // With detection of connected graphs off, preprocessConnectedDigraphs() does not split a
    // digraph set up this way again. Drawing lists are switched on because
    // postprocessConnectedDigraphs() restores the pieces from the blocks' drawing list.
    pTailor()->tileDisconnectedNodesToGrid(0);
    pExpert()->detectConnectedGraphs(0);
    pTailor()->generateDrawingLists(1);
    pTailor()->magnifiedSpacing(1);
}

void GRStyleDigraph::preprocessConnectedDigraphs()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectConnectedGraphs()) {
        bool split = true;
        // Without edges each node would be a piece of its own. A hierarchical digraph is therefore
        // split in that case just when loose nodes are to be tiled to a grid; in other cases the
        // split goes ahead.
        if (digraph->layoutStyle() == GR_STYLE_HIERARCHICAL && digraph->numberOfEdges() == 0)
            split = pTailor()->tileDisconnectedNodesToGrid() != 0;
        if (split) {
            partitionIntoConnectedDigraphs();
            representationOfConnectedDigraphs();
        }
    }
    progress(4);
}

void GRStyleDigraph::partitionIntoConnectedDigraphs()
{
    if (GRDigraph* digraph = pDigraph()) {
        // The search has to run before representationOfConnectedDigraphs(), which reads the blocks
        // and the piece held by each.
        GRConn pieces(digraph, 2);
        pieces.depthFirstSearch();
    }
}

void GRStyleDigraph::representationOfConnectedDigraphs()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    GRDigraph* blocks = digraph->pDigraphOfConnectedDigraphs();
    if (blocks->numberOfNodes() >= 2) {
        gatherSingleNodeGraphs();
        layoutEachConnectedGraph();
        // Counted again because gathering can merge blocks. Five loose nodes start as five blocks
        // and end as one, and a single block has nothing to be tiled against.
        if (blocks->numberOfNodes() >= 2) {
            *blocks->pTransform() = *digraph->pTransform();
            blocks->layout();
        }
    } else if (blocks->numberOfNodes() == 1) {
        // A single block means the digraph was in one piece. Its contents are moved straight back
        // and the blocks emptied, so postprocessConnectedDigraphs() finds nothing to restore.
        auto* node = static_cast<GRNode*>(blocks->pNodeDList()->pFirstDListOb()->pObject());
        GRDigraph* piece = node->pConnectedDigraph();
        // The link is cleared before the piece is deleted, so the block does not keep a pointer to
        // it.
        node->pConnectedDigraph(nullptr);
        digraph->moveDigraph(piece);
        delete piece;
        blocks->emptyTopology();
    }
}

void GRStyleDigraph::gatherSingleNodeGraphs()
{
    GRDigraph* blocks = pDigraph()->pDigraphOfConnectedDigraphs();
    std::vector<GRNode*> singles;
    for (GRNode* node : nodesOf(blocks->pNodeDList())) {
        GRDigraph* piece = node->pConnectedDigraph();
        // Just pieces of exactly one node qualify, and the node must also report itself
        // disconnected below.
        if (!piece || piece->numberOfNodes() != 1)
            continue;
        auto* only = static_cast<GRNode*>(piece->pNodeDList()->pFirstDListOb()->pObject());
        if (only->isDisconnected())
            singles.push_back(node);
    }
    // One loose node alone has nothing to be merged with and keeps its own block.
    if (singles.size() < 2)
        return;
    // The first single's piece takes in the nodes of the others, whose blocks are then discarded.
    // Pieces of 4, 1, 1 and 1 nodes become pieces of 4 and 3, so the loose nodes can be tiled
    // together as one block.
    GRDigraph* collector = singles.front()->pConnectedDigraph();
    for (auto node = singles.begin() + 1; node != singles.end(); ++node) {
        GRDigraph* piece = (*node)->pConnectedDigraph();
        (*node)->pConnectedDigraph(nullptr);
        // The contents have to be moved out before the emptied piece is deleted.
        collector->moveDigraph(piece);
        delete piece;
        blocks->discardNode(*node);
    }
}

void GRStyleDigraph::layoutEachConnectedGraph()
{
    GRDigraph* blocks = pDigraph()->pDigraphOfConnectedDigraphs();
    for (GRNode* node : nodesOf(blocks->pNodeDList())) {
        GRDigraph* piece = node->pConnectedDigraph();
        if (!piece)
            continue;
        // The bounds are brought up to date before the layout, since the old corner is read from
        // them now and the new size after it.
        piece->updateBounds();
        const long x = piece->pBoundingRect()->x();
        const long y = piece->pBoundingRect()->y();
        layoutConnectedGraph(piece);
        // The blocks start where the pieces were, at their new sizes.
        node->moveTo(x, y);
        node->resize(piece->pBoundingRect()->width(), piece->pBoundingRect()->height());
    }
}

void GRStyleDigraph::layoutConnectedGraph(GRDigraph* piece)
{
    if (!piece)
        return;
    // Several nodes without edges are a special case. With tiling on they go to a grid through
    // layoutProxyGraph(); a style other than hierarchical also needs detection of disconnected
    // nodes on the piece. Everything else takes the normal layout at the end.
    if (piece->numberOfNodes() >= 2 && piece->numberOfEdges() == 0) {
        const int tile = pTailor()->tileDisconnectedNodesToGrid();
        if (piece->layoutStyle() != GR_STYLE_HIERARCHICAL) {
            if (piece->pExpert()->detectDisconnectedNodes()) {
                if (tile) {
                    layoutProxyGraph(piece);
                } else {
                    // Loose nodes are laid out hierarchically.
                    const int own = piece->layoutStyle();
                    piece->layoutStyle(GR_STYLE_HIERARCHICAL);
                    // This call goes one level deep: the piece is now hierarchical and tiling is
                    // off, so neither special case applies and it reaches the normal layout. The
                    // piece's own style is put back afterwards.
                    layoutConnectedGraph(piece);
                    piece->layoutStyle(own);
                }
                return;
            }
        } else if (tile) {
            layoutProxyGraph(piece);
            return;
        }
    }
    setupConnectedGraph(piece);
    piece->layout();
}

void GRStyleDigraph::setupConnectedGraph(GRDigraph* piece)
{
    GRDigraph* digraph = pDigraph();
    if (!piece || !digraph)
        return;
    // The piece's setting is saved across copyAttributes() and put back, so that the digraph's
    // value does not replace it.
    const int loose = piece->pExpert()->detectDisconnectedNodes();
    piece->copyAttributes(digraph);
    piece->pExpert()->detectDisconnectedNodes(loose);
    if (piece->layoutStyle() == GR_STYLE_HIERARCHICAL && digraph->layoutStyle() != GR_STYLE_HIERARCHICAL) {
        if (GRStyleDigraph* hierarchical = static_cast<GRStyleDigraph*>(piece->pHDigraph()))
            hierarchical->adjustConnectedGraphTailoring(digraph);
    }
    // The piece is itself the result of a split, so its layout must not look for connected pieces
    // again.
    piece->pExpert()->detectConnectedGraphs(0);
    // The pieces turn with the whole drawing at the end of its run; turned
    // on their own as well, they would turn twice.
    piece->pExpert()->rotationAngle(0.0);
}

void GRStyleDigraph::layoutProxyGraph(GRDigraph* piece)
{
    GRDigraph* digraph = pDigraph();
    if (!piece || !digraph)
        return;
    GRDigraph* proxies = digraph->newDigraph();
    if (auto* hierarchical = static_cast<GRStyleDigraph*>(piece->pHDigraph()))
        hierarchical->setDefaultParameters();
    long width = 0;
    long height = 0;
    const std::vector<GRNode*> real = nodesOf(piece->pNodeDList());
    for (GRNode* node : real) {
        GRNode* proxy = proxies->addNode();
        proxy->vCopy(node);
        // Width and height are taken separately, so nodes of 20 by 50 and 60 by 10 give cells of
        // 60 by 50, larger than either node but wide and high enough for both.
        width = std::max(width, node->width());
        height = std::max(height, node->height());
    }
    // Every proxy gets a cell of the largest node size.
    for (GRNode* proxy : nodesOf(proxies->pNodeDList()))
        proxy->resize(width, height);
    setupConnectedGraph(proxies);
    proxies->layout();
    const std::vector<GRNode*> cells = nodesOf(proxies->pNodeDList());
    // Cell and node are matched by position, so the proxies must stay in the order in which they
    // were added. The second bound stops the loop if there are fewer cells than nodes.
    for (std::size_t i = 0; i < real.size() && i < cells.size(); ++i) {
        if (GRStyleNode* view = cells[i]->pStyleNode())
            view->justifyWithin(real[i]);
    }
    // The proxies can go once the real nodes have been placed, because the views used above belong
    // to them.
    delete proxies;
    // The real nodes have moved without a layout of the piece itself, so its drawing list is
    // sorted and its bounds are renewed here.
    GRNDrawQSDList().qsortDList(piece->pDrawNodeDList());
    piece->updateBounds();
    piece->needsRecalculation(0);
}

void GRStyleDigraph::postprocessConnectedDigraphs()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectConnectedGraphs()) {
        GRDigraph* blocks = digraph->pDigraphOfConnectedDigraphs();
        // Scaling needs at least two drawn blocks. A lone block was not laid out by
        // representationOfConnectedDigraphs(), so its piece stays where its own layout put it.
        const int scaleIntoBlock = blocks->pDrawNodeDList()->itemsInDList() >= 2;
        for (GRNode* node : nodesOf(blocks->pDrawNodeDList()))
            restoreRepresentationOfConnectedDigraphs(node, scaleIntoBlock);
        // A piece whose block is missing from the drawing list (the blocks'
        // layout kept none) still comes back, so no node is lost.
        for (GRNode* node : nodesOf(blocks->pNodeDList()))
            restoreRepresentationOfConnectedDigraphs(node, scaleIntoBlock);
        transferPartitionInfoBack();
        blocks->emptyTopology();
    }
    progress(6);
}

void GRStyleDigraph::restoreRepresentationOfConnectedDigraphs(GRNode* node, int scaleIntoBlock)
{
    GRDigraph* digraph = pDigraph();
    // A block that has been restored no longer has a piece. The second loop in
    // postprocessConnectedDigraphs() therefore passes over what the first one did, and no piece is
    // restored twice.
    GRDigraph* piece = node ? node->pConnectedDigraph() : nullptr;
    if (!piece || !digraph)
        return;
    if (scaleIntoBlock) {
        // Maps the piece's bounds onto the block's rectangle. A piece spanning x from 0 to 100
        // whose block now spans 300 to 400 is shifted by 300.
        GRTransform transform;
        *transform.pWorldRect() = *piece->pBoundingRect();
        *transform.pDeviceRect() = *node->pRect();
        transform.finalSetup();
        // The piece is scaled while it is still separate; once its nodes are in the digraph they
        // could not be told from those of other pieces.
        if (GRStyleDigraph* view = styleDigraphOf(piece))
            view->scale(&transform);
    }
    transferPartitionInfo(piece);
    // The block lets go of the piece first, then the nodes move to the digraph, and the empty
    // piece is deleted last.
    node->pConnectedDigraph(nullptr);
    digraph->moveDigraph(piece);
    delete piece;
}

void GRStyleDigraph::transferPartitionInfo(GRDigraph*)
{
}

void GRStyleDigraph::transferPartitionInfoBack()
{
}

void GRStyleDigraph::passInfoFrom(GRDigraph*)
{
}

void GRStyleDigraph::adjustConnectedGraphTailoring(GRDigraph*)
{
}

// ---- Loose nodes ----

void GRStyleDigraph::preprocessDisconnectedNodes()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectDisconnectedNodes()) {
        for (GRNode* node : nodesOf(digraph->pNodeDList())) {
            if (node->isDisconnected())
                preprocessDisconnectedNode(node);
        }
    }
    yield();
}

void GRStyleDigraph::preprocessDisconnectedNode(GRNode* node)
{
    GRDigraph* digraph = pDigraph();
    // A constrained node stays in the digraph so that the style still positions it, even though it
    // has no edges.
    if (!digraph || !node || !isUnconstrained(node, digraph->layoutStyle()))
        return;
    digraph->removeNode(node);
    // The list keeps track of the node while it is outside the digraph, and
    // postprocessDisconnectedNodes() works from it.
    GRDList* loose = pProcessedDisconnectedNodeDList();
    loose->addIntoDList(loose->pLastDListOb(), node);
}

void GRStyleDigraph::postprocessDisconnectedNodes()
{
    prePostprocessDisconnectedNodes();
    GRDigraph* digraph = pDigraph();
    GRDList* loose = pProcessedDisconnectedNodeDList();
    if (digraph && loose->itemsInDList() > 0) {
        // The bounds are renewed before the loose nodes return, so they cover the laid-out part
        // alone.
        digraph->updateBounds();
        // Every taken-out node goes back, also one that gained an edge
        // meanwhile, so none is left outside its digraph.
        for (GRDListOb* cell : GRDListCells(*loose))
            postprocessDisconnectedNode(cell);
    }
    postPostprocessDisconnectedNodes();
    progress(2);
}

void GRStyleDigraph::prePostprocessDisconnectedNodes()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GRNode* node : nodesOf(pProcessedDisconnectedNodeDList())) {
        // Unconstrained nodes start again from the origin, so a position from before the layout is
        // not carried back in. A node that has a constraint by now keeps its place.
        if (isUnconstrained(node, digraph->layoutStyle())) {
            node->pRect()->x(0);
            node->pRect()->y(0);
        }
    }
}

void GRStyleDigraph::postprocessDisconnectedNode(GRDListOb* cell)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !cell)
        return;
    digraph->insertNode(static_cast<GRNode*>(cell->pObject()));
    // Taking the cell out of the list hands it over for deletion. The node it pointed to lives on
    // in the digraph, and the list shrinks with each call.
    delete pProcessedDisconnectedNodeDList()->removeFromDList(cell);
}

void GRStyleDigraph::postPostprocessDisconnectedNodes()
{
}

// ---- Edges between nested digraphs ----

// Temporary edges keep the nodes that show the ends of edges between nested
// digraphs close together.
void GRStyleDigraph::preLayoutBiasForInterGraphEdges()
{
    GRDigraph* digraph = pDigraph();
    GRNavigationMgr* manager = digraph ? digraph->pNavigationMgr() : nullptr;
    GRDigraph* inter = manager ? manager->pQueryInterDigraph() : nullptr;
    if (!inter)
        return;
    // Finds the node that stands for an end in this digraph: the node itself if it lives here,
    // otherwise the one that contains it, or null if there is none.
    auto shownBy = [digraph](GRNode* node) -> GRNode* {
        if (!node)
            return nullptr;
        return node->pLiveDigraph() == digraph ? node : digraph->pContainsNode(node);
    };
    GRDList* temporary = pInterGraphEdgeDList();
    for (GRDListOb* cell = inter->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        GRNode* from = shownBy(edge->pFromNode());
        GRNode* to = shownBy(edge->pToNode());
        // An edge from inside A to inside B adds a temporary edge from A to B. If both ends are
        // shown by A there is nothing to pull together, and the edge would be a self-loop.
        if (!from || !to || from == to)
            continue;
        // Each temporary edge is recorded, so that postLayoutBiasForInterGraphEdges() discards
        // exactly these and leaves the digraph's own edges alone.
        if (GREdge* bias = digraph->addEdge(from, to))
            temporary->addIntoDList(temporary->pLastDListOb(), bias);
    }
}

void GRStyleDigraph::postLayoutBiasForInterGraphEdges()
{
    GRDigraph* digraph = pDigraph();
    GRDList* temporary = pInterGraphEdgeDList();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*temporary))
        digraph->discardEdge(edge);
    // The discarded edges must not stay listed, or the next run would discard them again.
    temporary->deleteAllFromDList();
}
