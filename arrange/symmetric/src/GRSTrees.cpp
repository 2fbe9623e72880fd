// Trees hanging off the digraph: gathered at a proxy of their gateway node,
// laid out in the layered style pointing away from the drawing's centre, and
// grown back before the last spring pass.
#include "gr/GRConstraint.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSTailor.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

GREdge* gatewayEdgeOf(GRDigraph* tree)
{
    auto* view = tree ? tree->pStyleDigraph() : nullptr;
    return view ? view->findGatewayEdge() : nullptr;
}

// The end of the edge that is not `node`, when the edge is open at `node`.
GRNode* farEndFrom(GREdge* edge, GRNode* node)
{
    if (!edge)
        return nullptr;
    if (edge->pFromNode() == node && !edge->pFromPad()->connected())
        return edge->pToNode();
    if (edge->pToNode() == node && !edge->pToPad()->connected())
        return edge->pFromNode();
    return nullptr;
}

// Moves the end of the edge that waits for `from` onto `to`, keeping the
// edge's direction.
void reattach(GREdge* edge, GRNode* from, GRNode* to)
{
    if (edge->pFromNode() == from && !edge->pFromPad()->connected())
        edge->connect(to, nullptr, 1);
    else if (edge->pToNode() == from && !edge->pToPad()->connected())
        edge->connect(nullptr, to, 2);
}

// Turns an edge around without marking it reversed, so that no later step
// turns it back on its own.
void flip(GREdge* edge)
{
    edge->privateReverse();
    edge->toggleReversed();
}

// The tree's edges that point towards its root, turned to point away: the
// layered style then draws every tree from its root outwards, whatever the
// directions of its edges.
std::vector<GREdge*> orientAwayFrom(GRDigraph* tree, GRNode* root)
{
    std::vector<GREdge*> flipped;
    std::unordered_set<GRNode*> seen{root};
    std::vector<GRNode*> queue{root};
    for (std::size_t at = 0; at < queue.size(); ++at) {
        GRNode* node = queue[at];
        for (GREdge* edge : GRDListSnapshot<GREdge>(node->pOutEdgeDList())) {
            GRNode* next = edge->pToNode();
            if (next && next->pParentBDigraph() == tree && seen.insert(next).second)
                queue.push_back(next);
        }
        for (GREdge* edge : GRDListSnapshot<GREdge>(node->pInEdgeDList())) {
            GRNode* next = edge->pFromNode();
            if (next && next->pParentBDigraph() == tree && seen.insert(next).second) {
                queue.push_back(next);
                flipped.push_back(edge);
            }
        }
    }
    for (GREdge* edge : flipped)
        flip(edge);
    return flipped;
}

} // namespace

int GRSGraph::reduceAllow(GRNode* node)
{
    const auto* view = node ? node->pSNode() : nullptr;
    const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
    return constraint && constraint->constrained() ? 0 : 1;
}

void GRSGraph::gatherTrees()
{
    GRDigraph* core = pDigraph();
    GRDList* reduced = pReducedDigraphDList();
    proxies_.clear();
    if (!core || reduced->itemsInDList() == 0) {
        yield();
        return;
    }
    findGatewayNodes(reduced);
    const std::vector<GRNode*> gateways = GRDListSnapshot<GRNode>(pGatewayNodeDList());
    pGatewayNodeDList()->deleteAllFromDList();
    // The expansion finds the gateway edges again, at the gateway nodes.
    for (GRNode* gateway : gateways) {
        if (GRStyleNode* view = gateway->pStyleNode())
            view->pGatewayEdgeDList()->deleteAllFromDList();
    }
    for (GRNode* gateway : gateways) {
        GRNode* proxy = core->addNode();
        if (!proxy)
            continue;
        proxy->vCopy(gateway);
        // The copy stands in for the gateway only inside this run: none of
        // the caller's data goes with it.
        proxy->pUserField(nullptr);
        GREdge* joint = core->addEdge(gateway, proxy);
        proxies_.emplace_back(proxy, joint);
        if (!allowGroupingToContinue(gateway))
            continue;
        GRDigraph* home = nullptr;
        GREdge* homeGateway = nullptr;
        for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(reduced)) {
            GREdge* edge = gatewayEdgeOf(tree);
            GRNode* inner = farEndFrom(edge, gateway);
            if (inner && allowGroupingToContinue(inner)) {
                home = tree;
                homeGateway = edge;
                break;
            }
        }
        if (!home)
            continue;
        core->removeNode(proxy);
        home->insertNode(proxy);
        reattach(homeGateway, gateway, proxy);
        for (GRDListOb* cell : GRDListCells(*reduced)) {
            auto* tree = static_cast<GRDigraph*>(cell->pObject());
            GREdge* edge = tree != home ? gatewayEdgeOf(tree) : nullptr;
            if (edge && farEndFrom(edge, gateway)) {
                home->moveDigraph(tree);
                reattach(edge, gateway, proxy);
                delete reduced->removeFromDList(cell);
                delete tree;
            }
        }
    }
    yield();
}

void GRSGraph::layoutTrees()
{
    GRDigraph* core = pDigraph();
    if (!core)
        return;
    core->updateBounds();
    const double cx = double(core->pBoundingRect()->x());
    const double cy = double(core->pBoundingRect()->y());
    const int percent = pSTailor()->regularNodeFramePercent();
    for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(pReducedDigraphDList())) {
        GREdge* gateway = gatewayEdgeOf(tree);
        if (!gateway)
            continue;
        const bool fromOutside = gateway->pFromNode()->pParentBDigraph() != tree;
        GRNode* outer = fromOutside ? gateway->pFromNode() : gateway->pToNode();
        GRNode* root = fromOutside ? gateway->pToNode() : gateway->pFromNode();
        // atan2 answers for a gateway straight above or below the centre too.
        const double angle = std::atan2(double(outer->y()) - cy, double(outer->x()) - cx);

        tree->layoutStyle(GR_STYLE_HIERARCHICAL);
        auto* view = static_cast<GRHDigraph*>(tree->pHDigraph());
        GRHExpert* expert = view->pHExpert();
        GRHTailor* tailor = view->pHTailor();
        expert->rotationAngle(angle);
        const int resize = expert->resizeStretchableNodes();
        expert->resizeStretchableNodes(0);
        tailor->discardHLevels(1);
        tailor->magnifiedSpacing(1);
        tailor->pHNodeFramePercent()->framePercent(percent);
        tailor->pHLevelFramePercent()->framePercent(percent);
        tailor->hlevelOrientation(GR_LEFT_TO_RIGHT);

        tree->removeEdge(gateway);
        const std::vector<GREdge*> flipped = orientAwayFrom(tree, root);
        tree->layout();
        tree->discardPathDigraphs();
        for (GREdge* edge : flipped)
            flip(edge);
        tree->insertEdge(gateway, gateway->pFromNode(), gateway->pToNode());
        tree->move(outer->x() - root->x(), outer->y() - root->y());
        expert->resizeStretchableNodes(resize);
        yield();
    }
}

void GRSGraph::expandTrees()
{
    for (auto [proxy, joint] : proxies_) {
        GRNode* gateway = joint ? joint->pFromNode() : nullptr;
        if (joint) {
            if (auto* holder = static_cast<GRDigraph*>(joint->pParentBDigraph()))
                holder->discardEdge(joint);
            else
                delete joint;
        }
        // The proxy's edges wait for the gateway node again: they are the
        // gateway edges of the laid-out trees.
        if (gateway) {
            for (GREdge* edge : GRDListSnapshot<GREdge>(proxy->pInEdgeDList())) {
                edge->connect(edge->pFromNode(), gateway, 2);
                edge->disconnect(2, 1);
            }
            for (GREdge* edge : GRDListSnapshot<GREdge>(proxy->pOutEdgeDList())) {
                edge->connect(gateway, edge->pToNode(), 1);
                edge->disconnect(1, 1);
            }
        }
        if (auto* holder = static_cast<GRDigraph*>(proxy->pParentBDigraph()))
            holder->discardNode(proxy);
        else
            delete proxy;
    }
    proxies_.clear();
    GRStyleDigraph::expandTrees();
}
