// The sizes of a cluster's circle and the roles of its members.
#include "GRCLists.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Gives each cluster circle its size, sorts members and their edges by where they lead, and shares
// the ring of main sites among those sites. The node rooms come first, because the radii and arcs
// are sums of them divided by this full turn. The in nodes and inner edges must be sorted before
// the star test reads them, and the star test must precede the radius, which leaves a hub out of
// the ring. For main sites a first count of places is made, then widened for large sites, then
// turned into arcs and the radius of the virtual cluster.
constexpr double fullCircle = 6.28318531;

// The cluster a neighbour counts for: a node of the cluster graph stands for
// its cluster, whose parent holds it.
GRCluster* clusterSeenFrom(GRNode* other)
{
    GRCNode* view = pICNode(other);
    // A node that stands for a child of the cluster being examined yields that cluster itself, so
    // an edge to it counts as an inner edge. The result is null when the child has no parent.
    if (GRCluster* child = view->pChildCluster())
        return child->pParentCluster();
    return view->pCluster();
}

// Appends objects to a list, each only when the list does not hold it yet.
// A short list is searched; a long one is read once into a set, so a node
// with thousands of edges costs no quadratic searches.
class AppendOnce {
public:
    explicit AppendOnce(GRDList* list)
        : list_(list)
    {
    }
    void operator()(GRObject* object)
    {
        // The count is read at each call, so a list can start out searched and change to the set
        // when it reaches 16 entries.
        if (list_->itemsInDList() < searchLimit) {
            list_->setAddIntoDList(list_->pLastDListOb(), object);
            return;
        }
        // The set is empty just once here, as the list already holds at least 16 objects. From
        // then on each append must go through this object, or the set no longer matches the list.
        if (held_.empty())
            for (GRDListOb* cell = list_->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                held_.insert(cell->pObject());
        if (held_.insert(object).second)
            list_->addIntoDList(list_->pLastDListOb(), object);
    }

private:
    static constexpr long searchLimit = 16;
    GRDList* list_;
    std::unordered_set<GRObject*> held_;
};

} // namespace

// Resets the room of every node to the plain multiplier, which also undoes any widening by
// calculateRadius.
void GRCGraph::calculateCNodeDiagonalLengthPlus()
{
    const double factor = pCTailor()->nodeSpacingMultiplier();
    for (GRNode* node : GRDListObjects<GRNode>(*pDigraph()->pNodeDList()))
        pICNode(node)->diagonalLengthPlus(factor);
}

double GRCluster::calculateRadius()
{
    GRNode* hub = isStar_ ? hub_ : nullptr;
    double sum = 0.0;
    double largest = 0.0;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        GRCNode* view = pICNode(node);
        // The hub stands at the centre and takes no length of the ring, yet it still counts when
        // the largest half diagonal is sought.
        if (node != hub)
            sum += view->diagonalLengthPlus();
        largest = std::max(largest, view->halfDiagonalLengthPlus());
    }
    maxHalfDiagonal_ = largest;
    double r = sum / fullCircle;
    const double needed = hub ? pICNode(hub)->halfDiagonalLengthPlus() + largest : largest;
    // Zero-sized members give a ring of radius 0: there is nothing to widen.
    if (r > 0.0 && (hub ? needed > r : r < needed)) {
        // The rooms are stored anew with a larger factor, so later placing uses the widened rooms.
        // With r 10, needed 15 and a multiplier of 1.5, k is 1.5 and the factor is 0.5 + 1.5 =
        // 2.0.
        const double k = needed / r;
        const double factor
            = (parentCGraph_ ? parentCGraph_->pCTailor()->nodeSpacingMultiplier() : 1.5) - 1.0 + k;
        sum = 0.0;
        for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
            const double d = pICNode(node)->diagonalLengthPlus(factor);
            if (node != hub)
                sum += d;
        }
        r = sum / fullCircle;
    }
    return radius_ = r;
}

void GRCluster::checkIfStar()
{
    const long count = numberOfNodes();
    if (count < 4)
        return;
    GRNode* hub = nullptr;
    for (GRDListOb* cell = inNodes_.pFirstDListOb(); cell && !hub; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        // In a cluster of five the hub has exactly four inner edges.
        if (pICNode(node)->pInCEdgeDList()->itemsInDList() == count - 1)
            hub = node;
    }
    // A node with edges to a sub site has to keep its place on the ring, so it cannot become the
    // hub.
    if (!hub || pICNode(hub)->subSiteOutNode())
        return;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        // Three inner edges leave room for the one to the hub and two to other members.
        if (node != hub && pICNode(node)->pInCEdgeDList()->itemsInDList() > 3)
            return;
    }
    isStar_ = 1;
    hub_ = hub;
}

void GRCluster::calculateRelativeSize(long& size)
{
    // The size is added to, not reset, so the caller sets its starting value.
    size += numberOfNodes();
    grc::forEachBelow(this, [&size](GRCluster* below) { size += below->numberOfNodes(); });
}

void GRCluster::calculateInAndOutNodes()
{
    inNodes_.deleteAllFromDList();
    outNodes_.deleteAllFromDList();
    // Without a parent there is nothing to face, so all members are in nodes.
    if (!parentCluster_) {
        inNodes_.copyDList(&nodes_);
        return;
    }
    AppendOnce toOut(&outNodes_);
    AppendOnce toIn(&inNodes_);
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        GRCNode* view = pICNode(node);
        bool out = false;
        for (GRDListOb* e = view->pCEdgeDList()->pFirstDListOb(); e && !out; e = e->pNextDListOb()) {
            GRCluster* other = clusterSeenFrom(view->pOther(static_cast<GREdge*>(e->pObject())));
            // The test against this cluster matters for a main site: its inner edges also lead to
            // a main site, namely itself, and would turn its members into out nodes.
            out = other && other != this && (other->isMainSite() || other == parentCluster_);
        }
        (out ? toOut : toIn)(node);
    }
}

void GRCluster::calculateInAndOutCEdges()
{
    AppendOnce toSubSiteOutNodes(&subSiteOutNodes_);
    for (GRNode* node : GRDListObjects<GRNode>(nodes_)) {
        GRCNode* view = pICNode(node);
        if (!parentCluster_) {
            view->pInCEdgeDList()->deleteAllFromDList();
            view->pInCEdgeDList()->copyDList(view->pCEdgeDList());
            continue;
        }
        // These lists are added to without being emptied, so edges filed earlier stay and are not
        // filed twice.
        AppendOnce toIn(view->pInCEdgeDList());
        AppendOnce toOut(view->pOutCEdgeDList());
        AppendOnce toSubSite(view->pSubSiteOutEdgeDList());
        for (GREdge* edge : GRDListObjects<GREdge>(*view->pCEdgeDList())) {
            GRCluster* other = clusterSeenFrom(view->pOther(edge));
            if (other == this) {
                toIn(edge);
            } else if (other != parentCluster_ && !(other && other->isMainSite())) {
                // A neighbour without a cluster also ends up here, because null is neither this
                // cluster nor the parent.
                toSubSiteOutNodes(node);
                toSubSite(edge);
                view->subSiteOutNode(1);
            } else {
                toOut(edge);
            }
        }
    }
}

void GRCluster::dummyNodeInitialGuess()
{
    const long out = outNodes_.itemsInDList();
    const long in = inNodes_.itemsInDList();
    const long children = children_.itemsInDList();
    bool tight = in <= out && children == 0;
    if (children == 1) {
        auto* child = static_cast<GRCluster*>(children_.pFirstDListOb()->pObject());
        // With a single child, the child's counts alone decide, whatever this site's own in nodes
        // are. Two or more children are never tight.
        tight = child->pOutNodeDList()->itemsInDList() == 1 && child->pInNodeDList()->itemsInDList() <= 2;
    }
    // Three out nodes and two in nodes without children take 3 places; with four in nodes they
    // take 5.
    virtualNodes_ = tight ? out : out + 2;
}

void GRCGraph::dummyNodesForMainSiteDraft()
{
    long total = 0;
    for (GRCluster* site : GRDListObjects<GRCluster>(mainSiteDList_)) {
        site->dummyNodeInitialGuess();
        total += site->virtualNodes();
    }
    totalVirtualNodes_ = total;
}

void GRCGraph::dummyNodesForMainSiteFinal()
{
    // A site's widened count depends on its own sizes only, so a second pass
    // over an unchanged set ends the loop.
    for (bool changed = true; changed;) {
        changed = false;
        for (GRCluster* site : GRDListObjects<GRCluster>(mainSiteDList_)) {
            const long out = site->pOutNodeDList()->itemsInDList();
            const long n = out + site->pInNodeDList()->itemsInDList();
            const long total = totalVirtualNodes_;
            // Skipped are sites with one place, those with at most an eighth as many nodes as
            // there are places in total, and those with at least as many nodes as places.
            if (site->virtualNodes() == 1 || 8 * n <= total || n >= total)
                continue;
            long t = n / 3;
            // Keeps the number of places beyond the out nodes even. The remainder is -1 when t is
            // below out by an odd number, hence the test against 0 rather than 1.
            if ((t - out) % 2 != 0)
                ++t;
            if (t < out + 2 || t == site->virtualNodes())
                continue;
            // The total has to follow each change, since the next site is measured against it.
            // With a total of 20, a site of 2 out and 13 in nodes holding 4 places gets t = 5,
            // raised to 6, and the total becomes 22.
            totalVirtualNodes_ += t - site->virtualNodes();
            site->virtualNodes(t);
            changed = true;
        }
    }
}

void GRCGraph::virtualClusterRadius()
{
    GRDigraph* core = pDigraph();
    double unit = 0.0;
    // A temporary node shows how much room a new node takes. If none can be made, the unit stays 0
    // and spare places add no length.
    if (GRNode* probe = core->newNode()) {
        unit = pICNode(probe)->diagonalLengthPlus(pCTailor()->nodeSpacingMultiplier());
        delete probe;
    }
    double sum = 0.0;
    for (GRCluster* site : GRDListObjects<GRCluster>(mainSiteDList_)) {
        const long spare = site->virtualNodes() - site->pOutNodeDList()->itemsInDList();
        // A site without spare places still gets one unit. With a unit of 15 and out nodes of 20
        // and 30, two spare places give an arc of 80, and one or none gives 65.
        double arc = spare >= 1 ? static_cast<double>(spare) * unit : unit;
        for (GRNode* node : GRDListObjects<GRNode>(*site->pOutNodeDList()))
            arc += pICNode(node)->diagonalLengthPlus();
        site->totalArcLengthForVirtualNodes(arc);
        sum += arc;
    }
    pVirtualCluster()->radius(sum / fullCircle);
}
