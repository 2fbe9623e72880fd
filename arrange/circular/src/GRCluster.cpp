/*
 * Keeps the nodes of one cluster in a main list and in separate in, out and subsite-out lists,
 * with indexes and ranks beside them. Moving a node between clusters is a handshake through its
 * view: removal records which side lists held the node, and the next insertNode reads those marks
 * to put it into the same lists of the new cluster. Removal must therefore come before insertion.
 * The cluster also holds its network address and can give its nodes a shared group number.
 */
#include "gr/circular/GRCluster.h"

#include "GRCListRanks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"

#include <unordered_set>

GRCluster::GRCluster() = default;

GR_COPY_DEFINE(GRCluster, GRObject());

void GRCluster::GRClustermemberCopy(const GRCluster& other)
{
    if (&other == this)
        return;
    flags_ = other.flags_;
    groupID_ = other.groupID_;
    isMainSite_ = other.isMainSite_;
    isStar_ = other.isStar_;
    hub_ = other.hub_;
    // The lists' indexes and ranks belong to the lists they were made for.
    nodes_ = other.nodes_;
    inNodes_ = other.inNodes_;
    outNodes_ = other.outNodes_;
    subSiteOutNodes_ = other.subSiteOutNodes_;
    children_ = other.children_;
    nodeCells_ = GRDListIndex();
    inCells_ = GRDListIndex();
    outCells_ = GRDListIndex();
    subSiteCells_ = GRDListIndex();
    inRanks_.reset();
    outRanks_.reset();
    subSiteRanks_.reset();
    radius_ = other.radius_;
    centerX_ = other.centerX_;
    centerY_ = other.centerY_;
    angle_ = other.angle_;
    outAngle_ = other.outAngle_;
    outAngleOnParent_ = other.outAngleOnParent_;
    spacing_ = other.spacing_;
    totalArc_ = other.totalArc_;
    virtualNodes_ = other.virtualNodes_;
    maxHalfDiagonal_ = other.maxHalfDiagonal_;
}

GRCluster::~GRCluster() = default;

// The cluster takes ownership of the address and drops the one it held; null just drops it. The
// test matters because resetting an owning pointer to the pointer it already holds would delete
// the object and keep a dangling pointer.
GRIPAddress* GRCluster::pNetworkIPAddress(GRIPAddress* address)
{
    if (address != networkAddress_.get())
        networkAddress_.reset(address);
    return address;
}

void GRCluster::insertNode(GRNode* n)
{
    if (!n)
        return;
    nodeCells_.add(nodes_, nodes_.pLastDListOb(), n);
    GRCNode* view = pICNode(n);
    // The cluster tested is the one from before this call. A node entering its first cluster goes
    // into the main list only; one that was in a cluster already also goes into the side lists its
    // view names, 1 for in and 2 for out.
    if (view->pCluster()) {
        if (view->whereAmI() == 1) {
            if (!inCells_.find(inNodes_, n))
                addRanked(inNodes_, inCells_, inRanks_.get(), inNodes_.pLastDListOb(), n);
        } else if (view->whereAmI() == 2) {
            addRanked(outNodes_, outCells_, outRanks_.get(), outNodes_.pLastDListOb(), n);
        }
        if (view->subSiteOutNode())
            addRanked(
                subSiteOutNodes_, subSiteCells_, subSiteRanks_.get(), subSiteOutNodes_.pLastDListOb(), n);
    }
    // Has to come last: set earlier, it would make every node look as if it had come from another
    // cluster.
    view->pCluster(this);
}

// The view's cluster pointer is left as it is, which is what lets the next insertNode know that
// the marks set here apply. Nodes that are null or in no cluster are ignored.
void GRCluster::removeNode(GRNode* n)
{
    GRCNode* view = n ? pICNode(n) : nullptr;
    if (!view || !view->pCluster())
        return;
    delete nodeCells_.take(nodes_, n);
    // The out list is tried only when the in list did not hold the node, so at most one of the two
    // gives up a cell and sets whereAmI.
    if (GRDListOb* cell = takeRanked(inNodes_, inCells_, inRanks_.get(), n)) {
        delete cell;
        view->whereAmI(1);
    } else if (GRDListOb* cell = takeRanked(outNodes_, outCells_, outRanks_.get(), n)) {
        delete cell;
        view->whereAmI(2);
    }
    if (GRDListOb* cell = takeRanked(subSiteOutNodes_, subSiteCells_, subSiteRanks_.get(), n)) {
        delete cell;
        view->subSiteOutNode(1);
    }
}

// Does the work of removeNode for many nodes with one pass over each list. The set drops repeats:
// a node named twice in `leaving` loses one cell from a list, not two.
void GRCluster::removeNodes(const std::vector<GRNode*>& leaving)
{
    std::unordered_set<GRNode*> members;
    for (GRNode* n : leaving)
        if (GRCNode* view = n ? pICNode(n) : nullptr; view && view->pCluster())
            members.insert(n);
    // Takes the first cell of each leaving node out of the list, skipping the
    // nodes passed over; answers the nodes taken out.
    const auto sweep = [&members](GRDList& list, const std::unordered_set<GRNode*>& passOver) {
        std::unordered_set<GRNode*> taken;
        for (GRDListOb* cell : GRDListCells(list)) {
            auto* n = static_cast<GRNode*>(cell->pObject());
            // The insert into `taken` stands last so that a node is recorded only when its cell
            // really goes; a second cell of the same node fails the insert and stays.
            if (members.count(n) && !passOver.count(n) && taken.insert(n).second)
                delete list.removeFromDList(cell);
        }
        return taken;
    };
    sweep(nodes_, {});
    const std::unordered_set<GRNode*> fromIn = sweep(inNodes_, {});
    for (GRNode* n : fromIn)
        pICNode(n)->whereAmI(1);
    // Nodes just taken from the in list are passed over, matching the either-or of removeNode and
    // keeping their mark at 1.
    for (GRNode* n : sweep(outNodes_, fromIn))
        pICNode(n)->whereAmI(2);
    for (GRNode* n : sweep(subSiteOutNodes_, {}))
        pICNode(n)->subSiteOutNode(1);
}

// Unlike removeNode, this leaves no marks in the node's view and tries all four lists regardless
// of which ones hold the node. Deleting the null that comes back for an absent node is harmless.
void GRCluster::forgetNode(GRNode* n)
{
    delete nodeCells_.take(nodes_, n);
    delete takeRanked(inNodes_, inCells_, inRanks_.get(), n);
    delete takeRanked(outNodes_, outCells_, outRanks_.get(), n);
    delete takeRanked(subSiteOutNodes_, subSiteCells_, subSiteRanks_.get(), n);
}

// Takes the last number used and returns the new last one. With m = 3 the nodes get 4 and 4 is
// returned; a cluster with a group ID of its own returns 3, so no number is skipped. An empty
// cluster without an ID still uses one up.
int GRCluster::automateGroupIDs(int m)
{
    if (groupID_ != 0)
        return m;
    for (GRNode* node : GRDListObjects<GRNode>(nodes_))
        pICNode(node)->groupID(m + 1);
    return m + 1;
}
