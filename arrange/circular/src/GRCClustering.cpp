// The clustering steps of the circular style's run.
#include "GRCLists.h"
#include "gr/GRClusterBiconn.h"
#include "gr/GRDList.h"
#include "gr/GRDListQS.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRKLSplit.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using grc::append;
using grc::clusterOf;

namespace {

long edgeCountOf(GRNode* node)
{
    return pICNode(node)->edgeCount();
}

// By ascending edge count.
class EdgeCountOrder : public GRDListQS {
public:
    int vCompare(GRDListOb* a, GRDListOb* b) override
    {
        const long x = edgeCountOf(static_cast<GRNode*>(a->pObject()));
        const long y = edgeCountOf(static_cast<GRNode*>(b->pObject()));
        // Compared rather than subtracted: the counts are long, and a difference squeezed into the
        // int result could change sign.
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

// Puts every unclustered neighbour of node whose edge count passes into
// cluster.
template <class Accept> void collectNeighbours(GRNode* node, GRCluster* cluster, Accept accept)
{
    GRCNode* view = pICNode(node);
    for (GRDListOb* cell = view->pCEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // The test for an existing cluster comes first, so a node already placed is never moved by
        // this step; whichever cluster reaches a node first keeps it.
        GRNode* other = view->pOther(static_cast<GREdge*>(cell->pObject()));
        if (!clusterOf(other) && accept(edgeCountOf(other)))
            cluster->insertNode(other);
    }
}

} // namespace

void GRCGraph::createEdgeDLists()
{
    GRDigraph* core = pDigraph();
    for (GRNode* node : GRDListSnapshot<GRNode>(core->pNodeDList())) {
        GRDList* edges = pICNode(node)->pCEdgeDList();
        // Emptied before refilling, so a repeated call doesn't list an edge twice. In-edges come
        // before out-edges, and that order matters later: firstNeighbour, nextAlong and
        // completeDefaultClusters go by position in this list.
        edges->deleteAllFromDList();
        for (GRDList* list : {node->pInEdgeDList(), node->pOutEdgeDList()})
            for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                append(edges, cell->pObject());
    }
}

// Nodes that found a cluster leave the unclustered list.
static void pruneClustered(GRDList* unclustered)
{
    for (GRDListOb* cell : GRDListCells(*unclustered)) {
        // Only the list's cell is deleted; the node itself stays in the digraph.
        if (clusterOf(static_cast<GRNode*>(cell->pObject())))
            delete unclustered->removeFromDList(cell);
    }
}

// Gives each nonzero group ID one cluster. Nodes with groups 3, 0, 3, 7 yield two new clusters,
// and the node with 0 stays unclustered for the later steps. The list is pruned once at the end,
// not during the loop.
void GRCGraph::clusterByGroupID()
{
    if (!pCTailor()->clusterByGroupID())
        return;
    for (GRNode* node : GRDListSnapshot<GRNode>(pUnclusteredNodeDList())) {
        const int group = pICNode(node)->groupID();
        if (group == 0)
            continue;
        GRCluster* cluster = findClusterByGroupID(group);
        if (!cluster) {
            if (!(cluster = addCluster(group)))
                continue;
            // A fixed cluster is left out of merging and splitting, so the grouping set by ID
            // survives those steps. It can still take in unclustered neighbours, since
            // collectNeighbours and completeDefaultClusters don't ask for the flag.
            cluster->fixed(1);
        }
        cluster->insertNode(node);
        // Keeps the maximum at or above the IDs in use, because automateGroupIDs starts numbering
        // from it.
        if (group > maxGroupID())
            maxGroupID(group);
    }
    pruneClustered(pUnclusteredNodeDList());
}

GRNode* GRCGraph::findNodeHighestEdgeDegree(GRDList* nodes)
{
    GRNode* best = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        // The strict comparison keeps the earliest node on a tie. An empty list gives null.
        if (!best || node->degree() > best->degree())
            best = node;
    }
    return best;
}

void GRCGraph::sortUnclusteredNodeDListByEdgeDegree()
{
    if (pUnclusteredNodeDList()->itemsInDList() >= 2)
        EdgeCountOrder().qsortDList(pUnclusteredNodeDList());
}

// Works in rounds: sort, found clusters around seeds, then let the remaining nodes join
// neighbouring clusters until a pass places none. With 10 nodes, seeding may leave 6 and
// completion 3; when the next pass still leaves 3, a new round seeds among those, which have no
// clustered neighbour to join.
void GRCGraph::finishClustering()
{
    GRDList* unclustered = pUnclusteredNodeDList();
    while (unclustered->pFirstDListOb()) {
        const long before = unclustered->itemsInDList();
        sortUnclusteredNodeDListByEdgeDegree();
        if (pCTailor()->edgeDegree() != 0)
            clusterByMinimumEdgeDegree();
        else
            clusterByDefault();
        long left = unclustered->itemsInDList();
        while (left > 0) {
            completeDefaultClusters();
            const long now = unclustered->itemsInDList();
            if (now == left)
                break;
            left = now;
        }
        // Without any progress (no cluster can be made) the nodes stay
        // unclustered rather than being tried for ever.
        if (left == before)
            break;
    }
}

// Nodes with at least e edges each found a cluster and take in unclustered neighbours with fewer
// than e, so two such nodes never end up together here.
void GRCGraph::clusterByMinimumEdgeDegree()
{
    GRDList* unclustered = pUnclusteredNodeDList();
    long e = pCTailor()->edgeDegree();
    // The threshold drops when even the highest node misses it: with a setting of 5 and a highest
    // node of 3 edges, e becomes 3. That node then qualifies, so a pass makes progress as long as
    // clusters may be created.
    if (GRNode* highest = findNodeHighestEdgeDegree(unclustered); highest && edgeCountOf(highest) < e)
        e = edgeCountOf(highest);
    for (GRNode* node : GRDListSnapshot<GRNode>(unclustered)) {
        if (clusterOf(node) || edgeCountOf(node) < e)
            continue;
        GRCluster* cluster = addCluster(node);
        // addCluster refuses because of a tailor setting, not because of the node, so trying the
        // remaining nodes would fail as well.
        if (!cluster)
            break;
        collectNeighbours(node, cluster, [e](long count) { return count < e; });
    }
    pruneClustered(unclustered);
}

// Seeds clusters from the node with most edges downwards, which is why the ascending list is
// walked from its end and must be sorted beforehand. The limit i rises with each seed: the first
// cluster takes neighbours with at most 1 edge, and after the second seed all clusters take those
// with at most 2.
void GRCGraph::clusterByDefault()
{
    GRDList* unclustered = pUnclusteredNodeDList();
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(unclustered);
    long i = 0;
    long first = 0;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GRNode* seed = *it;
        if (clusterOf(seed))
            continue;
        // When the first seed had 6 or more edges, weakly linked nodes no longer found clusters.
        // With counts 8, 5, 3, the first two may seed and the third stops the loop, left for
        // completeDefaultClusters. With a first seed of 5 the loop never stops here.
        if (i > 0 && first >= 6 && edgeCountOf(seed) <= 4)
            break;
        if (i == 0)
            first = edgeCountOf(seed);
        ++i;
        GRCluster* cluster = addCluster(seed);
        if (!cluster)
            break;
        const auto accept = [i](long count) { return count <= i; };
        collectNeighbours(seed, cluster, accept);
        for (GRDListOb* cell = pClusterDList()->pLastDListOb(); cell; cell = cell->pPrevDListOb()) {
            auto* other = static_cast<GRCluster*>(cell->pObject());
            if (other == cluster)
                continue;
            // A snapshot is needed because collectNeighbours adds to this same member list. Nodes
            // taken in now have their own neighbours looked at only after the next seed, so a
            // cluster grows by one step at a time.
            for (GRNode* member : GRDListSnapshot<GRNode>(other->pNodeDList()))
                collectNeighbours(member, other, accept);
        }
    }
    pruneClustered(unclustered);
}

// Each node joins the cluster of its first clustered neighbour in C-edge order. A node placed
// early in the pass can already draw in a later one; those still without a clustered neighbour
// wait for the next call from finishClustering.
void GRCGraph::completeDefaultClusters()
{
    for (GRNode* node : GRDListSnapshot<GRNode>(pUnclusteredNodeDList())) {
        GRCNode* view = pICNode(node);
        for (GRDListOb* cell = view->pCEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            if (GRCluster* cluster = clusterOf(view->pOther(static_cast<GREdge*>(cell->pObject())))) {
                cluster->insertNode(node);
                break;
            }
        }
    }
    pruneClustered(pUnclusteredNodeDList());
}

// Null or fixed clusters can't merge, and the combined size must stay within the maximum: with 20
// allowed, 12 and 8 fit, 12 and 9 don't. Passing the same cluster twice would count its nodes
// twice, so callers rule that out first.
int GRCGraph::OKToMerge(GRCluster* a, GRCluster* b)
{
    if (!a || !b || a->fixed() || b->fixed())
        return 0;
    GRCTailor* t = pCTailor();
    const long limit = t->disableMaximumNodesInCluster() ? 2147483647L : t->maximumNodesInCluster();
    return a->numberOfNodes() + b->numberOfNodes() <= limit ? 1 : 0;
}

// The larger cluster absorbs the smaller, and on a tie a survives. The other one is deleted, so
// after the call a caller can't assume that both pointers are still valid. Neither size limits nor
// the fixed flag are checked here; that is up to the caller.
void GRCGraph::mergeClusters(GRCluster* a, GRCluster* b)
{
    if (!a || !b || a == b)
        return;
    GRCluster* into = a->numberOfNodes() >= b->numberOfNodes() ? a : b;
    GRCluster* from = into == a ? b : a;
    for (GRNode* node : GRDListSnapshot<GRNode>(from->pNodeDList())) {
        from->removeNode(node);
        into->insertNode(node);
    }
    // Unlinked before deletion, because the cluster and site lists and the cluster graph may still
    // refer to it.
    removeCluster(from);
    delete from;
}

// Looks across the C-edges of every member for the smallest cluster that isn't fixed. Neighbours
// of sizes 4, 3 and 3 give the first 3, as the comparison is strict. Null means there is no such
// neighbour. The maximum cluster size plays no part.
GRCluster* GRCGraph::findSmallestAvailableNeighboringCluster(GRCluster* cluster)
{
    GRCluster* best = nullptr;
    long bound = pDigraph()->pNodeDList()->itemsInDList();
    for (GRNode* node : GRDListObjects<GRNode>(*cluster->pNodeDList())) {
        GRCNode* view = pICNode(node);
        for (GREdge* edge : GRDListObjects<GREdge>(*view->pCEdgeDList())) {
            GRCluster* other = clusterOf(view->pOther(edge));
            if (other && other != cluster && !other->fixed() && other->numberOfNodes() < bound) {
                best = other;
                bound = other->numberOfNodes();
            }
        }
    }
    return best;
}

// Repeats until a round merges nothing; it ends because every merge removes a cluster. With a
// minimum of 3 and a chain of single nodes A-B-C-D, the first round makes AB and CD, the second
// joins them into one cluster of 4, and the third finds nothing small.
void GRCGraph::mergeSmallerClusters()
{
    const long minimum = pCTailor()->minimumNodesInCluster();
    for (bool merged = true; merged;) {
        merged = false;
        // The collection in cluster order; a cluster merged as a neighbour
        // leaves it by being forgotten, not searched for.
        std::vector<GRCluster*> small;
        std::unordered_set<GRCluster*> waiting;
        for (GRCluster* cluster : GRDListSnapshot<GRCluster>(pClusterDList()))
            if (!cluster->fixed() && cluster->numberOfNodes() < minimum) {
                small.push_back(cluster);
                waiting.insert(cluster);
            }
        for (GRCluster* cluster : small) {
            // A cluster in small may have been deleted by an earlier merge. Erasing from the set
            // compares only the address, so this test has to come before anything reads the
            // cluster.
            if (!waiting.erase(cluster))
                continue;
            if (GRCluster* neighbour = findSmallestAvailableNeighboringCluster(cluster)) {
                waiting.erase(neighbour);
                mergeClusters(cluster, neighbour);
                merged = true;
            }
        }
    }
}

void GRCGraph::automateGroupIDs()
{
    // The running maximum is handed from cluster to cluster, so each continues from the value the
    // previous one returned.
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(pClusterDList()))
        maxGroupID(cluster->automateGroupIDs(maxGroupID()));
}

namespace {

// The neighbour along the node's first C-edge, or along its last when the
// first leads back to from; null when both lead back or there is no edge.
GRNode* nextAlong(GRNode* node, GRNode* from)
{
    GRCNode* view = pICNode(node);
    GRDList* edges = view->pCEdgeDList();
    if (!edges->pFirstDListOb())
        return nullptr;
    GRNode* next = view->pOther(static_cast<GREdge*>(edges->pFirstDListOb()->pObject()));
    // At the end of a chain the first and last edge are the same one, so the second try leads back
    // to from as well and the result is null, which ends the walks below.
    if (next == from)
        next = view->pOther(static_cast<GREdge*>(edges->pLastDListOb()->pObject()));
    return next == from ? nullptr : next;
}

GRNode* firstNeighbour(GRNode* node)
{
    GRDList* edges = pICNode(node)->pCEdgeDList();
    return edges->pFirstDListOb()
        ? pICNode(node)->pOther(static_cast<GREdge*>(edges->pFirstDListOb()->pObject()))
        : nullptr;
}

GRNode* lastNeighbour(GRNode* node)
{
    GRDList* edges = pICNode(node)->pCEdgeDList();
    return edges->pLastDListOb()
        ? pICNode(node)->pOther(static_cast<GREdge*>(edges->pLastDListOb()->pObject()))
        : nullptr;
}

bool loneFreeCluster(GRNode* node)
{
    GRCluster* cluster = clusterOf(node);
    return cluster && !cluster->fixed() && cluster->numberOfNodes() == 1;
}

} // namespace

// Pulls a leaf that is alone in its cluster into its neighbour's cluster, then follows the chain
// onwards if that neighbour has degree 2. A missing neighbour or neighbour cluster is turned away
// by OKToMerge, which returns 0 for null.
void GRCGraph::mergeBranchNodeClusters()
{
    for (GRNode* p : GRDListSnapshot<GRNode>(pDigraph()->pNodeDList())) {
        if (p->degree() != 1 || !loneFreeCluster(p))
            continue;
        GRCluster* s = clusterOf(p);
        GRNode* q = firstNeighbour(p);
        GRCluster* t = q ? clusterOf(q) : nullptr;
        if (t == s || !OKToMerge(s, t))
            continue;
        // The node is moved by hand so that t survives. With one node on each side,
        // mergeClusters(s, t) would keep s instead.
        s->removeNode(p);
        t->insertNode(p);
        removeCluster(s);
        delete s;
        if (q->degree() == 2)
            mergeBranchNodeClusters(p, q);
    }
}

// Walks a chain away from the leaf, gathering lone degree-two nodes into the cluster of node. For
// p-q-r-x with x of degree 3, p and q are already together, r is moved in, and at x the two
// clusters are merged whole and the walk stops. Running into its own cluster, as in a ring, also
// ends it.
void GRCGraph::mergeBranchNodeClusters(GRNode* from, GRNode* node)
{
    while (GRNode* next = nextAlong(node, from)) {
        GRCluster* s = clusterOf(node);
        GRCluster* u = clusterOf(next);
        if (u == s || !OKToMerge(s, u))
            return;
        if (next->degree() != 2 || u->numberOfNodes() > 1) {
            mergeClusters(s, u);
            return;
        }
        u->removeNode(next);
        s->insertNode(next);
        removeCluster(u);
        delete u;
        from = node;
        node = next;
    }
}

// Handles nodes of degree 2 that are alone in their cluster. Runs of such nodes are first joined
// in both directions; only a node that is still alone afterwards is given to a neighbour's
// cluster.
void GRCGraph::mergeDegreeTwoNodeClusters()
{
    for (GRNode* p : GRDListSnapshot<GRNode>(pDigraph()->pNodeDList())) {
        if (p->degree() != 2 || !loneFreeCluster(p))
            continue;
        GRNode* a = firstNeighbour(p);
        GRNode* b = lastNeighbour(p);
        // With both edges leading to the same node there are no two directions to follow.
        if (a == b)
            continue;
        mergeDegreeTwoNodeClusters(p, a);
        mergeDegreeTwoNodeClusters(p, b);
        GRCluster* s = clusterOf(p);
        if (s->numberOfNodes() != 1)
            continue;
        GRCluster* ca = clusterOf(a);
        GRCluster* cb = clusterOf(b);
        if (!ca || !cb || (ca->fixed() && cb->fixed()))
            continue;
        // A fixed neighbour is passed over; otherwise the smaller cluster is chosen, which evens
        // out sizes. Sizes 3 and 5 give the 3, and a tie goes to cb.
        GRCluster* chosen = cb->fixed()                 ? ca
            : ca->fixed()                               ? cb
            : ca->numberOfNodes() < cb->numberOfNodes() ? ca
                                                        : cb;
        if (chosen != s && OKToMerge(s, chosen))
            mergeClusters(s, chosen);
    }
}

void GRCGraph::mergeDegreeTwoNodeClusters(GRNode* from, GRNode* node)
{
    while (from && node) {
        GRCluster* s = clusterOf(from);
        GRCluster* u = clusterOf(node);
        if (node->degree() != 2 || !u || u == s || u->numberOfNodes() != 1 || !OKToMerge(s, u))
            return;
        // u holds exactly one node, so s is at least as large and is the survivor. Its size grows
        // with each step, and OKToMerge is asked anew before the next.
        mergeClusters(s, u);
        GRNode* next = nextAlong(node, from);
        from = node;
        node = next;
    }
}

// Halves oversized clusters until none qualifies. With a maximum of 20 and a minimum of 5, a
// cluster of 100 that splits evenly goes to 50, then 25, then 12 and 13.
void GRCGraph::splitBiggerClusters()
{
    GRCTailor* t = pCTailor();
    const long maximum = t->maximumNodesInCluster();
    const long minimum = t->disableMinimumNodesInCluster() ? 1 : t->minimumNodesInCluster();
    // The halves must not fall below the minimum: with a maximum of 5 and a minimum of 4, a
    // cluster of 7 stays whole, since 7 / 2 is 3.
    const auto tooBig
        = [&](GRCluster* c) { return c->numberOfNodes() > maximum && c->numberOfNodes() / 2 >= minimum; };
    std::vector<GRCluster*> work;
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(pClusterDList()))
        if (!cluster->fixed() && tooBig(cluster))
            work.push_back(cluster);
    if (work.empty())
        return;
    // Each split takes only its cluster's nodes and edges: the digraph is
    // cleared once here, as a split of the whole digraph would clear it, and
    // the nodes go to a split in the digraph's order.
    GRDigraph* core = pDigraph();
    core->nullInternalUserFields();
    core->markAllNodesUnTouched();
    core->markAllEdgesUnTraversed();
    std::unordered_map<GRNode*, long> place;
    long count = 0;
    for (GRNode* node : GRDListObjects<GRNode>(*core->pNodeDList()))
        place.emplace(node, count++);
    // Each member's place is looked up once, not at every comparison.
    std::vector<std::pair<long, GRNode*>> members;
    // Runs by index because halves that are still too big are appended to work inside the loop,
    // which could invalidate an iterator.
    for (std::size_t i = 0; i < work.size(); ++i) {
        GRCluster* q = work[i];
        members.clear();
        for (GRNode* node : GRDListObjects<GRNode>(*q->pNodeDList())) {
            const auto found = place.find(node);
            members.emplace_back(found == place.end() ? -1L : found->second, node);
        }
        std::sort(members.begin(), members.end(),
            [](const std::pair<long, GRNode*>& a, const std::pair<long, GRNode*>& b) {
                return a.first < b.first;
            });
        GRDList inOrder;
        for (const auto& member : members)
            append(&inOrder, member.second);
        GRKLSplit halves(core, &inOrder, GRKLSplit::listedOnly);
        halves.split();
        const std::vector<GRNode*> second = GRDListSnapshot<GRNode>(halves.pPartitionB());
        // A split that moves nothing would be tried again for ever.
        if (second.empty() || second.size() >= static_cast<std::size_t>(q->numberOfNodes()))
            continue;
        // The new cluster is obtained before q gives up any node, so a refusal leaves q complete.
        GRCluster* r = addCluster();
        if (!r)
            return;
        q->removeNodes(second);
        for (GRNode* node : second)
            r->insertNode(node);
        for (GRCluster* half : {q, r})
            if (tooBig(half))
                work.push_back(half);
    }
}

// Runs the steps in order of precedence: group IDs claim nodes first, then IP networks, then
// subnet masks, and the rest goes either to blocks or to seeding. The C-edge lists must already be
// filled, as createEdgeDLists does. Small clusters are merged before big ones are split, because
// mergeSmallerClusters ignores the maximum and may exceed it.
void GRCGraph::clusterCNodes()
{
    GRCTailor* t = pCTailor();
    preprocessClustering();
    clusterByGroupID();
    clusterByIPAddress();
    clusterBySubnetMask();
    if (t->clusterByBiconnectivity()) {
        clusterByBlocks();
        mergeBranchNodeClusters();
        mergeDegreeTwoNodeClusters();
    } else {
        finishClustering();
    }
    if (!t->disableMinimumNodesInCluster())
        mergeSmallerClusters();
    if (!t->disableMaximumNodesInCluster())
        splitBiggerClusters();
    postprocessClustering();
}

// Moves the unclustered nodes into a temporary digraph, finds their groups from its block tree,
// moves them back and makes one cluster per group. The groups are held in plain vectors, since the
// tree and the search are gone by the time clusters are made.
void GRCGraph::clusterByBlocks()
{
    GRDList* unclustered = pUnclusteredNodeDList();
    if (!unclustered->pFirstDListOb())
        return;
    GRDigraph* core = pDigraph();
    // Edges with one end among the nodes taken out are let go at that end
    // while the nodes are away, and connected again afterwards.
    std::unordered_set<GRNode*> taken;
    for (GRNode* node : GRDListSnapshot<GRNode>(unclustered))
        taken.insert(node);
    std::vector<GREdge*> boundary;
    for (GREdge* edge : GRDListSnapshot<GREdge>(core->pEdgeDList()))
        if (taken.count(edge->pFromNode()) != taken.count(edge->pToNode()))
            boundary.push_back(edge);

    GRDigraph blocks(nullptr, 0);
    GRDList inside;
    core->prepareNodesToBeCut(unclustered, &inside);
    core->cut(unclustered, &inside, &blocks);
    blocks.buildBlockTree();
    GRDigraph* tree = blocks.pBlockTree();
    std::vector<std::vector<GRNode*>> found;
    // No tree, or a tree of a single node, means there is nothing to divide, so all the nodes form
    // one group.
    if (!tree || tree->pNodeDList()->itemsInDList() <= 1) {
        found.push_back(GRDListSnapshot<GRNode>(blocks.pNodeDList()));
        if (tree)
            blocks.restoreGraphFromBlockTree();
    } else {
        {
            // The inner braces end the search before the block tree it walks is turned back into
            // the graph; its lists are copied out first.
            GRClusterBiconn walk(tree);
            walk.depthFirstSearch();
            for (GRDList* list : GRDListSnapshot<GRDList>(walk.pClusterDList()))
                found.push_back(GRDListSnapshot<GRNode>(list));
        }
        blocks.restoreGraphFromBlockTree();
    }
    core->moveDigraph(&blocks);
    // Done only after the nodes are back in the digraph, because these edges join a returned node
    // to one that stayed.
    for (GREdge* edge : boundary)
        edge->connectIfDisconnected();

    for (const std::vector<GRNode*>& members : found) {
        if (members.empty())
            continue;
        GRCluster* cluster = addCluster();
        if (!cluster)
            break;
        for (GRNode* node : members)
            cluster->insertNode(node);
    }
    pruneClustered(unclustered);
}
