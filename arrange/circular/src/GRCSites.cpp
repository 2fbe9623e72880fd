// The clusters' own graph, main sites and sub sites, and the orders and
// places on the circles of both.
#include "GRCLists.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using grc::append;
using grc::clusterOf;
using grc::halfOf;

namespace {

// The sub sites below a cluster, the cluster first.
void collectTree(GRCluster* cluster, std::vector<GRCluster*>& tree)
{
    tree.push_back(cluster);
    grc::forEachBelow(cluster, [&tree](GRCluster* below) { tree.push_back(below); });
}

// Where each node stands (from 1) on the ring a cluster's sub sites leave
// from: its in nodes (the sub-site out nodes of a lone main site) with the
// out nodes around them from their middle one, the first half on one side
// and the rest on the other. A node listed twice counts where it first
// stands.
std::unordered_map<GRNode*, long> portPlaces(GRCluster* cluster)
{
    // Example: out nodes a, b, c and in nodes x, y. The middle is b, and both halves include it. A
    // main site lists a b x y b c, giving a 1, b 2, x 3, y 4, c 6. A sub site lists b c x y a b,
    // giving b 1, c 2, x 3, y 4, a 5.
    GRCGraph* graph = cluster->pParentCGraph();
    const bool single = graph && cluster->isMainSite() && graph->pMainSiteDList()->itemsInDList() == 1;
    std::vector<GRNode*> places
        = GRDListSnapshot<GRNode>(single ? cluster->pSubSiteOutNodeDList() : cluster->pInNodeDList());
    const std::vector<GRNode*> out = GRDListSnapshot<GRNode>(cluster->pOutNodeDList());
    if (!out.empty()) {
        const std::size_t middle = out.size() / 2;
        std::vector<GRNode*> before(out.begin(), out.begin() + static_cast<long>(middle) + 1);
        std::vector<GRNode*> after(out.begin() + static_cast<long>(middle), out.end());
        std::vector<GRNode*> front = cluster->isMainSite() ? before : after;
        std::vector<GRNode*> back = cluster->isMainSite() ? after : before;
        places.insert(places.begin(), front.begin(), front.end());
        places.insert(places.end(), back.begin(), back.end());
    }
    std::unordered_map<GRNode*, long> at;
    at.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        at.try_emplace(places[i], static_cast<long>(i) + 1);
    return at;
}

// The stand-in edge to a sub site leaves its parent at the average place of
// the parent's nodes the sub site's out nodes are joined to.
void assignPortNumber(GREdge* edge, const std::unordered_map<GRNode*, long>& places)
{
    auto* child = static_cast<GRCluster*>(edge->pToNode()->pUserField());
    if (!child)
        return;
    // Each edge counts once, so a node with several edges pulls the average towards its place.
    // Edges ending at places 2, 2 and 5 give 9 / 3 = 3, and the division cuts off any fraction.
    long sum = 0;
    long count = 0;
    for (GRNode* member : GRDListObjects<GRNode>(*child->pOutNodeDList())) {
        GRCNode* view = pICNode(member);
        for (GREdge* outEdge : GRDListObjects<GREdge>(*view->pOutCEdgeDList())) {
            const auto at = places.find(view->pOther(outEdge));
            // The other end is not on the parent's ring, so it has no place to count.
            if (at == places.end())
                continue;
            sum += at->second;
            ++count;
        }
    }
    // With no edge to the parent's ring there is no average, and the port number stays as it was.
    if (count > 0)
        if (GRHEdge* view = pIHEdge(edge))
            view->fromPortNumber(static_cast<int>(sum / count));
}

void moveCentre(GRCluster* cluster, long dx, long dy)
{
    // Only the centre moves. The nodes follow when positionFinal() places them around it.
    cluster->center(cluster->centerX() + dx, cluster->centerY() + dy);
}

// Runs `step` on every cluster of `list`, on a snapshot of it.
template <class Result> void forEachCluster(GRDList* list, Result (GRCluster::*step)())
{
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(list))
        (cluster->*step)();
}

} // namespace

// ---- The cluster graph ----

void GRCGraph::buildClusterGraph()
{
    GRDigraph* graph = clusterGraph_;
    if (!graph)
        return;
    graph->emptyTopology();
    std::unordered_map<GRCluster*, GRNode*> standIn;
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(&clusterDList_)) {
        GRNode* node = graph->addNode();
        pICNode(node)->pChildCluster(cluster);
        standIn.emplace(cluster, node);
    }
    std::unordered_map<GRNode*, std::unordered_set<GRNode*>> neighbours;
    for (GREdge* edge : GRDListSnapshot<GREdge>(pDigraph()->pEdgeDList())) {
        GRCluster* a = clusterOf(edge->pFromNode());
        GRCluster* b = clusterOf(edge->pToNode());
        // Edges within a cluster, or with an end in none, say nothing about how clusters are
        // joined.
        if (!a || !b || a == b)
            continue;
        GRNode* from = standIn[a];
        GRNode* to = standIn[b];
        // One edge per pair, whichever way it runs.
        if (neighbours[from].insert(to).second) {
            // Entering the pair both ways makes a later edge from b to a find it taken, so edges
            // a-b, b-a and a-b give a single one here.
            neighbours[to].insert(from);
            graph->addEdge(from, to);
        }
    }
    pICGraph(graph)->createEdgeDLists();
}

GRNode* GRCGraph::searchClusterGraphForClusterNode(GRCluster* cluster)
{
    if (!clusterGraph_)
        return nullptr;
    for (GRNode* node : GRDListSnapshot<GRNode>(clusterGraph_->pNodeDList()))
        if (pICNode(node)->pChildCluster() == cluster)
            return node;
    return nullptr;
}

void GRCGraph::partitionParentGraph()
{
    buildClusterGraph();
    GRCGraph* clusters = pICGraph(clusterGraph_);
    clusters->setDefaultParameters();
    clusters->preprocessMultiEdges();
    clusters->reduceTrees();
    // This must run between reducing and expanding. Earlier or later the graph holds the tree
    // nodes too, and every cluster would become a main site.
    calculateVirtualCluster();
    clusters->expandTrees();
    clusters->postprocessMultiEdges();
    // The lists are sorted by the isMainSite() marks, which calculateVirtualCluster() has just
    // set.
    calculateSiteDLists();
}

void GRCGraph::calculateVirtualCluster()
{
    GRCluster* ring = pVirtualCluster();
    for (GRNode* node : GRDListSnapshot<GRNode>(clusterGraph_->pNodeDList())) {
        GRCluster* site = pICNode(node)->pChildCluster();
        if (!site)
            continue;
        ring->insertNode(node);
        site->isMainSite(1);
        // As parent, the ring lends the site its radius, from which the site's out angle on the
        // ring is worked out.
        site->pParentCluster(ring);
    }
    ring->calculateInAndOutNodes();
    ring->calculateInAndOutCEdges();
}

// Sets both directions of the link. The child turns its out nodes towards its parent's centre, and
// the parent's child list is what the sub-site tree is built from. A missing cluster on either
// side leaves both untouched.
void GRCGraph::establishParentChildRelationship(GRCluster* parent, GRCluster* child)
{
    if (!parent || !child)
        return;
    child->pParentCluster(parent);
    append(parent->pChildDList(), child);
}

void GRCGraph::calculateSiteDLists()
{
    mainSiteDList_.deleteAllFromDList();
    subSiteDList_.deleteAllFromDList();
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(&clusterDList_))
        append(cluster->isMainSite() ? &mainSiteDList_ : &subSiteDList_, cluster);
}

// On a main site, a node is an out node if at least one edge leads to another main site. A node
// joined only to sub sites stays among the in nodes. Sub sites sort their nodes by their cluster's
// own rule.
void GRCGraph::calculateInAndOutNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_)) {
        site->pInNodeDList()->deleteAllFromDList();
        site->pOutNodeDList()->deleteAllFromDList();
        for (GRNode* node : GRDListSnapshot<GRNode>(site->pNodeDList())) {
            GRCNode* view = pICNode(node);
            bool out = false;
            // One such edge is enough, so the scan stops at the first.
            for (GRDListOb* e = view->pCEdgeDList()->pFirstDListOb(); e && !out; e = e->pNextDListOb()) {
                GRCluster* other = clusterOf(view->pOther(static_cast<GREdge*>(e->pObject())));
                out = other && other != site && other->isMainSite();
            }
            append(out ? site->pOutNodeDList() : site->pInNodeDList(), node);
        }
    }
    forEachCluster(&subSiteDList_, &GRCluster::calculateInAndOutNodes);
    dummyNodesForMainSiteDraft();
    dummyNodesForMainSiteFinal();
}

void GRCGraph::calculateInAndOutCEdges()
{
    forEachCluster(&clusterDList_, &GRCluster::calculateInAndOutCEdges);
}

void GRCGraph::calculateStarClusters()
{
    forEachCluster(&clusterDList_, &GRCluster::checkIfStar);
}

void GRCGraph::calculateClusterRadii()
{
    forEachCluster(&clusterDList_, &GRCluster::calculateRadius);
}

// Runs the cluster graph steps for a single cluster too. partition() has already marked it as a
// main site, so mainSiteDList_ then holds it, and the main-site steps of the position passes work
// on it without a special case.
void GRCGraph::positionOneCluster()
{
    partitionParentGraph();
    virtualClusterRadius();
    calculateStarClusters();
    if (GRDListOb* first = clusterDList_.pFirstDListOb()) {
        auto* cluster = static_cast<GRCluster*>(first->pObject());
        cluster->center(0, 0);
        cluster->calculateRadius();
    }
}

// ---- Orders ----

void GRCGraph::orderMainSiteInNodes()
{
    forEachCluster(&mainSiteDList_, &GRCluster::orderInNodes);
}

void GRCGraph::orderSubSiteInNodes()
{
    forEachCluster(&subSiteDList_, &GRCluster::orderInNodes);
}

void GRCGraph::swapMainSiteOutNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        swapCNodePositions(site->pOutNodeDList(), 2);
}

void GRCGraph::swapMainSiteInNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        swapCNodePositions(site->pInNodeDList(), 1);
}

void GRCGraph::swapSubSiteOutNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&subSiteDList_))
        swapCNodePositions(site->pOutNodeDList(), 2);
}

void GRCGraph::swapSubSiteInNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&subSiteDList_))
        swapCNodePositions(site->pInNodeDList(), 1);
}

// Needed for a lone main site only, whose sub-site out nodes stand on the ring as a group of their
// own.
void GRCGraph::swapSingleMainSiteSubSiteOutNodes()
{
    if (mainSiteDList_.itemsInDList() == 1)
        swapCNodePositions(
            static_cast<GRCluster*>(mainSiteDList_.pFirstDListOb()->pObject())->pSubSiteOutNodeDList(), 1);
}

void GRCGraph::orderMainSites()
{
    pVirtualCluster()->orderInNodes();
    buildMainSiteDListFromVirtualCluster();
}

void GRCGraph::swapMainSites()
{
    swapCNodePositions(pVirtualCluster()->pInNodeDList(), 1);
    buildMainSiteDListFromVirtualCluster();
}

void GRCGraph::buildMainSiteDListFromVirtualCluster()
{
    mainSiteDList_.deleteAllFromDList();
    for (GRNode* node : GRDListSnapshot<GRNode>(pVirtualCluster()->pInNodeDList()))
        if (GRCluster* site = pICNode(node)->pChildCluster())
            append(&mainSiteDList_, site);
}

// ---- Places ----

void GRCGraph::calculateMainSiteExtremeOutNodeAngle()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        site->calculateExtremeOutNodeAngle(site->pOutNodeDList());
}

void GRCGraph::positionMainSites()
{
    positionMainSitesRadial();
    // The cluster-graph stand-ins follow their sites, so that the adjacent
    // swaps of the main sites count crossings between their places.
    for (GRNode* node : GRDListSnapshot<GRNode>(pVirtualCluster()->pNodeDList()))
        if (GRCluster* site = pICNode(node)->pChildCluster())
            node->moveTo(site->centerX(), site->centerY());
}

void GRCGraph::positionMainSiteOutNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        site->positionMainSitesOutNodes(1.0);
}

void GRCGraph::positionMainSiteInNodes()
{
    forEachCluster(&mainSiteDList_, &GRCluster::positionInNodes);
}

// When the placing of the sub-site out nodes reports a change, the in nodes are placed again after
// it, since both share the site's ring.
void GRCGraph::positionMainSiteSubSiteOutNodes()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        if (site->positionSubSiteOutNodes())
            site->positionInNodes();
}

void GRCGraph::positionSingleMainSiteNodesDraft()
{
    if (mainSiteDList_.itemsInDList() != 1)
        return;
    auto* site = static_cast<GRCluster*>(mainSiteDList_.pFirstDListOb()->pObject());
    // Nodes leading to sub sites get their own arc on the ring. They leave the in list first, or
    // they would be placed twice and take up room in both arcs.
    for (GRNode* node : GRDListSnapshot<GRNode>(site->pSubSiteOutNodeDList())) {
        if (GRDListOb* cell = site->pInNodeDList()->searchAndRemoveFromDList(node)) {
            delete cell;
            pICNode(node)->whereAmI(0);
        }
    }
    orderMainSiteInNodes();
    // Both groups are placed from the same angle: the sub-site out nodes are centred on it, and
    // the in nodes begin where that arc ends.
    site->positionInNodes(startingAngle_);
    swapMainSiteInNodes();
    site->positionSubSiteOutNodes(startingAngle_);
    swapSingleMainSiteSubSiteOutNodes();
}

void GRCGraph::positionSingleMainSiteNodesFinal()
{
    if (mainSiteDList_.itemsInDList() != 1)
        return;
    auto* site = static_cast<GRCluster*>(mainSiteDList_.pFirstDListOb()->pObject());
    site->positionInNodes(startingAngle_);
    // No ordering here: the lists keep the order the draft's swaps left, and nodes that have since
    // grown back are placed with the rest.
    site->positionSubSiteOutNodes(startingAngle_);
}

void GRCGraph::positionSubSitesDraft()
{
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_))
        if (site->pChildDList()->pFirstDListOb())
            site->positionSubSitesDraft();
}

void GRCGraph::positionSubSitesFinal()
{
    forEachCluster(&mainSiteDList_, &GRCluster::positionSubSitesFinal);
}

// Finds the smallest common push that parts the pair needing it most. A larger push only widens
// the gaps of other pairs, so one value serves all. The draft of the sub sites must be done, as
// their centres set the size of the discs.
void GRCGraph::separateMainSites()
{
    // Each site with its tree of sub sites lies within a disc around the
    // site's centre; pushing every site out by the same distance along its
    // angle keeps the ring's order and parts discs that overlap.
    struct Disc {
        GRCluster* site;
        double radius;
    };
    std::vector<Disc> discs;
    for (GRCluster* site : GRDListSnapshot<GRCluster>(&mainSiteDList_)) {
        std::vector<GRCluster*> tree;
        collectTree(site, tree);
        double reach = 0.0;
        for (GRCluster* c : tree) {
            const double dx = static_cast<double>(c->centerX() - site->centerX());
            const double dy = static_cast<double>(c->centerY() - site->centerY());
            // The farthest point of a cluster is its centre's distance plus its radius plus half
            // the diagonal of its largest node.
            reach = std::max(reach, std::hypot(dx, dy) + c->radius() + c->maxHalfDiagonal());
        }
        discs.push_back({site, reach});
    }
    double push = 0.0;
    for (std::size_t i = 0; i < discs.size(); ++i) {
        // Distances are taken from the origin, which is the centre of the ring of main sites.
        const double di = std::hypot(double(discs[i].site->centerX()), double(discs[i].site->centerY()));
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            const double dj = std::hypot(double(discs[j].site->centerX()), double(discs[j].site->centerY()));
            const double opening = 1.0 - std::cos(discs[i].site->angle() - discs[j].site->angle());
            const double need = discs[i].radius + discs[j].radius;
            // Two sites at the same angle move in parallel, so no push can part them, and the
            // division below would be by nearly zero.
            if (opening <= 1e-12)
                continue;
            // |ci - cj|^2 = (di - dj)^2 + 2 (1 - cos t) (di + u)(dj + u) >= need^2
            const double q = (need * need - (di - dj) * (di - dj)) / (2.0 * opening);
            const double b = di + dj;
            const double c = di * dj - q;
            // Not negative means the discs are already apart. Below this point c is negative, so
            // the root is real and the push positive.
            if (c >= 0.0)
                continue;
            // Example: two sites opposite each other, both 100 from the centre, with discs of
            // radius 150. The opening is 2 and need is 300, so q = 90000 / 4 = 22500 and c = 10000
            // - 22500 = -12500. The push is (-200 + 300) / 2 = 50, which puts the centres 300
            // apart.
            push = std::max(push, (-b + std::sqrt(b * b - 4.0 * c)) / 2.0);
        }
    }
    if (push <= 0.0)
        return;
    push = std::ceil(push);
    GRCluster* ring = pVirtualCluster();
    // The ring grows with its sites, since out angles on the parent are measured against this
    // radius.
    ring->radius(ring->radius() + push);
    for (const Disc& disc : discs) {
        GRCluster* site = disc.site;
        const auto dx = static_cast<long>(std::cos(site->angle()) * push);
        const auto dy = static_cast<long>(std::sin(site->angle()) * push);
        std::vector<GRCluster*> tree;
        collectTree(site, tree);
        // The whole tree moves by the same offset, so its drafted shape stays as it is.
        for (GRCluster* c : tree)
            moveCentre(c, dx, dy);
    }
}

// ---- A cluster's own placements ----

void GRCluster::positionInNodes(double a)
{
    // Places the in nodes behind the arc of the sub-site out nodes, which is centred on the given
    // angle. The hub of a star stands in the centre and takes no room on the ring.
    std::vector<GRNode*> in = GRDListSnapshot<GRNode>(&inNodes_);
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub) {
        std::erase(in, hub);
        hub->moveTo(centerX_, centerY_);
    }
    const long subSites = subSiteOutNodes_.itemsInDList();
    // With fewer than two nodes calculateExtremeOutNodeAngle() returns the angle left from an
    // earlier call, so it is asked only for two or more. It also overwrites outAngle_.
    const double start = subSites > 1 ? a + calculateExtremeOutNodeAngle(&subSiteOutNodes_) : a;
    const double lastHalf
        = subSites > 0 ? halfOf(static_cast<GRNode*>(subSiteOutNodes_.pLastDListOb()->pObject())) : 0.0;
    if (in.empty())
        return;
    // The gap is half of each neighbour. With radius 100 and three sub-site out nodes, 40 long
    // with halves of 20, the half arc is 80 / 200 = 0.4. A first in node with half 20 then adds
    // 0.4 and stands at a + 0.8.
    const double first = radius_ > 0.0 ? (halfOf(in.front()) + lastHalf) / radius_ : 0.0;
    placeAround(in, start + first, 0.0);
}

void GRCluster::positionSubSiteOutNodes(double a)
{
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(&subSiteOutNodes_);
    if (nodes.empty())
        return;
    // Starting half the arc before the given angle centres the group on it. In the example of
    // positionInNodes() the three nodes stand at a - 0.4, a and a + 0.4.
    const double start = nodes.size() > 1 ? a - calculateExtremeOutNodeAngle(&subSiteOutNodes_) : a;
    placeAround(nodes, start, 0.0);
}

GRNode* GRCluster::subsiteRepresentative(GRDigraph* tree)
{
    GRNode* node = tree->addNode();
    node->pUserField(this);
    // A square as wide as the circle with some room for the nodes on its rim: radius 50 and half
    // diagonal 10 give a side of 110.
    const auto side = static_cast<long>(2.0 * radius_ + maxHalfDiagonal_);
    node->resize(side, side);
    return node;
}

void GRCluster::positionSubSitesDraft()
{
    GRCGraph* graph = parentCGraph_;
    GRDigraph* core = graph ? graph->pDigraph() : nullptr;
    if (!core)
        return;
    GRDigraph* tree = core->newDigraph();
    tree->layoutStyle(GR_STYLE_HIERARCHICAL);
    GRHTailor* tailor = pIHDigraph(tree)->pHTailor();
    if (GRDigraph* settings = graph->pSubsiteDigraph())
        tailor->vCopy(pIHDigraph(settings)->pHTailor());
    // Set after the copy, so that these three hold whatever the sub-site settings say. The port
    // numbers given to the edges depend on usePorts.
    tailor->magnifiedSpacing(1);
    tailor->hlevelOrientation(1);
    tailor->usePorts(1);
    GRNode* root = subsiteRepresentative(tree);
    buildSubSiteTreeDraft(tree, root, angle_);
    // The site's own angle plus a quarter turn, so each main site's tree is turned along with its
    // place on the ring.
    tree->pExpert()->rotationAngle(angle_ + 1.57079633);
    tree->layout();
    transferSubsiteTreeRepresentation(tree, root);
    delete tree;
}

void GRCluster::buildSubSiteTreeDraft(GRDigraph* tree, GRNode* node, double a)
{
    // Depth first on an explicit stack: each child is placed and joined to
    // its parent's stand-in before its own children, and a stand-in's ports
    // are numbered once all its children hang from it.
    // A cluster's lists stay as they are while its children are placed, so
    // the places its stand-in edges leave from are read once.
    struct Frame {
        GRCluster* cluster;
        GRNode* standIn;
        std::vector<GRCluster*> children;
        std::size_t next;
        std::optional<std::unordered_map<GRNode*, long>> places;
    };
    std::vector<Frame> stack;
    stack.push_back({this, node, GRDListSnapshot<GRCluster>(&children_), 0, {}});
    while (!stack.empty()) {
        // This reference holds only until the push at the end of the loop, which may move the
        // frames. Nothing after the push may use it.
        Frame& top = stack.back();
        if (top.next == top.children.size()) {
            top.cluster->adjustPortNumbers(top.standIn);
            stack.pop_back();
            continue;
        }
        GRCluster* parent = top.cluster;
        GRCluster* child = top.children[top.next++];
        GRCGraph* graph = parent->parentCGraph_;
        // A provisional distance of twice the sum of the radii: 50 and 30 give 160. It only puts
        // the child on the right side of its parent. transferSubsiteTreeRepresentation() sets the
        // lasting centre.
        const double reach = 2.0 * (parent->radius_ + child->radius());
        child->center(parent->centerX_ + static_cast<long>(std::cos(a) * reach),
            parent->centerY_ + static_cast<long>(std::sin(a) * reach));
        // The centre must be set before this call, because positionSelf() turns the out nodes
        // towards the parent's centre. The swaps need nodes with real places, and the second call
        // puts the in nodes where the new order wants them.
        child->positionSelf();
        graph->swapCNodePositions(child->pOutNodeDList(), 2);
        child->orderInNodes();
        child->positionSelf();
        graph->swapCNodePositions(child->pInNodeDList(), 1);
        GRNode* standIn = child->subsiteRepresentative(tree);
        GREdge* edge = tree->addEdge(top.standIn, standIn);
        // Read on the first child only, so clusters without children do not build the map.
        if (!top.places)
            top.places = portPlaces(parent);
        assignPortNumber(edge, *top.places);
        stack.push_back({child, standIn, GRDListSnapshot<GRCluster>(&child->children_), 0, {}});
    }
}

// The same as in the tree building, for a single edge. It reads the places afresh on every call,
// so a loop over many children does better with one shared map.
void GRCluster::assignPortNumbers(GREdge* edge)
{
    if (edge->pToNode()->pUserField())
        assignPortNumber(edge, portPlaces(this));
}

// The averages from assignPortNumber() may repeat or leave gaps, so they are replaced by their
// ranks from 1. Edges with ports 3, 7 and 3 get 1, 3 and 2: the stable sort keeps equal ones in
// the order of the list.
void GRCluster::adjustPortNumbers(GRNode* node)
{
    std::vector<GREdge*> edges = GRDListSnapshot<GREdge>(node->pOutEdgeDList());
    const auto portOf = [](GREdge* e) {
        GRHEdge* view = pIHEdge(e);
        return view ? view->fromPortNumber() : 0;
    };
    std::stable_sort(edges.begin(), edges.end(), [&](GREdge* a, GREdge* b) { return portOf(a) < portOf(b); });
    int port = 0;
    for (GREdge* e : edges)
        if (GRHEdge* view = pIHEdge(e))
            view->fromPortNumber(++port);
    // The count covers all edges that leave the node, and is set to 0 for a cluster without
    // children.
    if (GRHNode* view = pIHNode(node))
        view->numberOfOutPorts(static_cast<int>(edges.size()));
}

void GRCluster::transferSubsiteTreeRepresentation(GRDigraph* tree, GRNode* node)
{
    const long dx = centerX_ - node->x();
    const long dy = centerY_ - node->y();
    for (GRNode* standIn : GRDListSnapshot<GRNode>(tree->pNodeDList())) {
        // The root stands for this cluster, whose centre is the fixed point.
        if (standIn == node)
            continue;
        if (auto* cluster = static_cast<GRCluster*>(standIn->pUserField()))
            cluster->center(standIn->x() + dx, standIn->y() + dy);
    }
}

void GRCluster::positionSubSitesFinal()
{
    // The centres are final by now, so each cluster can be placed by itself. If placing its
    // sub-site out nodes reports a change, the rest of its ring is placed once more.
    grc::forEachBelow(this, [](GRCluster* below) {
        below->positionSelf();
        if (below->positionSubSiteOutNodes())
            below->positionSelf();
    });
}
