/*
 * Decides which bins a node's tree may be expanded into, and turns the chosen ones into a single
 * bin tree for the node's layered view. A record and a bin are tied by a link object that sits in
 * a list on both sides, so one bin can serve several records. Degree and links are computed first,
 * as pruning compares the two; copyBinsIntoOneBin then reads whatever links remain. Deleting a
 * link is how a bin is given up, and it updates both lists.
 */
#include "gr/hierarchical/GRExpNode.h"

#include "gr/GRBDigraph.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/plain/GRHRun.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the cell is still linked into the list. A cell that someone else
// took out is theirs to delete.
bool linkedInto(GRDList* list, GRDListOb* cell)
{
    // A cell that is alone in its list has no neighbours, so it is told from an unlinked one by
    // being the list's head.
    return cell && (cell->pPrevDListOb() || cell->pNextDListOb() || list->pFirstDListOb() == cell);
}

GRLinkNodeBin* linkOf(GRDListOb* cell)
{
    return static_cast<GRLinkNodeBin*>(cell->pObject());
}

GRHBinPackMgr* binOf(GRDListOb* cell)
{
    return static_cast<GRHBinPackMgr*>(cell->pObject());
}

GRNode* keyNode(GRDListOb* key)
{
    return key ? static_cast<GRNode*>(key->pObject()) : nullptr;
}

GRHNode* viewOf(GRNode* node)
{
    return node ? static_cast<GRHNode*>(node->pHNode()) : nullptr;
}

} // namespace

// ---- GRLinkNodeBin ----

GRLinkNodeBin::GRLinkNodeBin(const GRLinkNodeBin& other)
    : GRObject()
{
    *this = other;
}

// Copies the four pointers only; no cell is added to either list, so the copy refers to the same
// cells as the source.
GRLinkNodeBin& GRLinkNodeBin::operator=(const GRLinkNodeBin& other)
{
    ownerBin_ = other.ownerBin_;
    ownerNode_ = other.ownerNode_;
    binNodeCell_ = other.binNodeCell_;
    nodeBinCell_ = other.nodeBinCell_;
    return *this;
}

// Unlinks and frees the cell on both sides, so neither the bin nor the record is left with a cell
// pointing to a dead link.
GRLinkNodeBin::~GRLinkNodeBin()
{
    if (ownerBin_ && linkedInto(ownerBin_->pNodeDList(), binNodeCell_))
        delete ownerBin_->pNodeDList()->removeFromDList(binNodeCell_);
    if (ownerNode_ && linkedInto(ownerNode_->pBinDList(), nodeBinCell_))
        delete ownerNode_->pBinDList()->removeFromDList(nodeBinCell_);
}

void GRLinkNodeBin::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRLinkNodeBin* GRLinkNodeBinCastDown(void* pointer)
{
    return static_cast<GRLinkNodeBin*>(pointer);
}

// ---- GRExpNode ----

GRExpNode::GRExpNode(GRNode* node)
    : node_(node)
{
}

GRExpNode::GRExpNode(const GRExpNode& other)
    : GRObject()
{
    *this = other;
}

// The link list and the degree are copied, but flags_ keeps its value. Links in the copied list
// still name the other record as owner, which deleteLinks checks for.
GRExpNode& GRExpNode::operator=(const GRExpNode& other)
{
    if (&other == this)
        return *this;
    node_ = other.node_;
    bins_.GRDListmemberCopy(other.bins_);
    expandDegree_ = other.expandDegree_;
    return *this;
}

GRExpNode::~GRExpNode()
{
    deleteLinks();
}

void GRExpNode::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// Takes a bit position, not a mask: flag(3, 1) sets 0x8. The answer is 1 for any nonzero argument.
int GRExpNode::flag(int bit, int on)
{
    flags_ = on ? flags_ | (1u << bit) : flags_ & ~(1u << bit);
    return on ? 1 : 0;
}

void GRExpNode::deleteLinks()
{
    // Each link takes its own cell out of the list as it goes. A link whose
    // owner is another node (a copied list) only loses the cell.
    while (GRDListOb* cell = bins_.pFirstDListOb()) {
        GRLinkNodeBin* link = linkOf(cell);
        // Deleting a link removes the cell that the link remembers. If that were not this very
        // cell, the head would stay in place and the loop would not advance.
        if (link && link->pOwnerNode() == this && link->pNodeBinDListOb() == cell) {
            delete link;
        } else {
            delete bins_.removeFromDList(cell);
        }
    }
}

void GRExpNode::init()
{
    expandDegree_ = 0;
    deleteLinks();
    flags_ = 0;
}

// Adds to expandDegree_ without resetting it, so init has to come first for a fresh count.
// Direction 0 looks at in-edges, 2 at out-edges, and other values change nothing.
void GRExpNode::computeExpandDegree(int d)
{
    if (!node_ || (d != 0 && d != 2))
        return;
    const bool up = d == 0;
    // The node stands in for its path's target when expanding upward, and
    // its neighbours for their path's source; the reverse downward.
    GRBDigraph* own = GRStyleDigraph::expansionDigraphOf(node_, !up);
    GRDList* edges = up ? node_->pInEdgeDList() : node_->pOutEdgeDList();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* other = up ? edge->pFromNode() : edge->pToNode();
        // Neighbours in the node's own expansion digraph don't count: of three in-edges, one of
        // them from that digraph, two are added.
        if (other && GRStyleDigraph::expansionDigraphOf(other, up) != own)
            ++expandDegree_;
    }
}

// The average number of counted edges per linked bin: degree 6 over 4 bins gives 1.5. Without bins
// it is 0, which avoids the division.
double GRExpNode::binUsage() const
{
    const long bins = bins_.itemsInDList();
    return bins > 0 ? static_cast<double>(expandDegree_) / static_cast<double>(bins) : 0.0;
}

GRHBinPackMgr* GRExpNode::pFirstBin() const
{
    GRDListOb* cell = bins_.pFirstDListOb();
    return cell ? linkOf(cell)->pOwnerBin() : nullptr;
}

GRHBinPackMgr* GRExpNode::pLastBin() const
{
    GRDListOb* cell = bins_.pLastDListOb();
    return cell ? linkOf(cell)->pOwnerBin() : nullptr;
}

// Links this record to the bins where a new leaf costs the fewest crossings. A single bin is taken
// without counting, and an empty list leaves the record without new links.
void GRExpNode::computePossibleAddLeafPlaces(GRDList* bins, int d)
{
    GRDList places;
    if (bins->itemsInDList() == 1) {
        places.addIntoDList(nullptr, bins->pFirstDListOb()->pObject());
    } else if (bins->itemsInDList() > 1) {
        const long x = node_->x();
        for (GRDListOb* cell = bins->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            GRHBinPackMgr* bin = binOf(cell);
            GRHNode* right = viewOf(keyNode(bin->pRightKeyDListOb()));
            GRHNode* left = viewOf(keyNode(bin->pLeftKeyDListOb()));
            bin->leftNeighbors(cell->pNextDListOb() && right
                    ? static_cast<int>(right->numberOfNeighborsToTheSide(x, d, 1))
                    : 0);
            bin->rightNeighbors(cell->pPrevDListOb() && left
                    ? static_cast<int>(left->numberOfNeighborsToTheSide(x, d, 0))
                    : 0);
        }
        // Running sums: left counts from the right, right counts from the
        // left, the end bins keeping their own.
        int sum = 0;
        // For three bins with left counts 2, 1, 0 and right counts 0, 1, 3, the sums become 3, 1,
        // 0 and 0, 1, 4. The totals are 3, 2 and 4, so the middle bin is chosen.
        for (GRDListOb* cell = bins->pLastDListOb()->pPrevDListOb(); cell; cell = cell->pPrevDListOb()) {
            sum += binOf(cell)->leftNeighbors();
            binOf(cell)->leftNeighbors(sum);
        }
        sum = 0;
        for (GRDListOb* cell = bins->pFirstDListOb()->pNextDListOb(); cell; cell = cell->pNextDListOb()) {
            sum += binOf(cell)->rightNeighbors();
            binOf(cell)->rightNeighbors(sum);
        }
        findPlacesWithFewestCrossings(bins, &places);
    }
    connectBinsWithNode(&places);
}

// Walks down to the first minimum and stops at the first rise, so a lower total beyond a rise is
// not considered. Totals 5, 3, 3, 4 give the second and third bins: best stays on the first of
// equal totals, and the last loop collects the run from there.
void GRExpNode::findPlacesWithFewestCrossings(GRDList* bins, GRDList* places)
{
    auto crossings
        = [](GRDListOb* cell) { return binOf(cell)->leftNeighbors() + binOf(cell)->rightNeighbors(); };
    GRDListOb* best = bins->pFirstDListOb();
    if (!best)
        return;
    int minimum = crossings(best);
    for (GRDListOb* cell = best->pNextDListOb(); cell; cell = cell->pNextDListOb()) {
        const int sum = crossings(cell);
        if (sum > minimum)
            break;
        if (sum < minimum) {
            minimum = sum;
            best = cell;
        }
    }
    for (GRDListOb* cell = best; cell && crossings(cell) == minimum; cell = cell->pNextDListOb())
        places->addIntoDList(places->pLastDListOb(), cell->pObject());
}

// The link must remember both cells, because its destructor uses them to leave the two lists.
// Appending keeps the bins in the order of places, which the first and last bin queries depend on.
void GRExpNode::connectBinsWithNode(GRDList* places)
{
    for (GRDListOb* cell = places->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRHBinPackMgr* bin = binOf(cell);
        auto* link = new GRLinkNodeBin;
        link->pOwnerBin(bin);
        link->pOwnerNode(this);
        link->pNodeBinDListOb(bins_.addIntoDList(bins_.pLastDListOb(), link));
        link->pBinNodeDListOb(bin->pNodeDList()->addIntoDList(bin->pNodeDList()->pLastDListOb(), link));
    }
}

// Splits the linked bins at the node's x. The first bin counts as left in any case, and the count
// stops at the first later bin whose left key is at or beyond x. Left keys 10, 40 and 70 with x 50
// give 2 left and 1 right.
void GRExpNode::computeNumberOfBins(int& left, int& right)
{
    const int total = static_cast<int>(bins_.itemsInDList());
    left = 0;
    right = total;
    if (total == 0)
        return;
    left = 1;
    const long x = node_->x();
    for (GRDListOb* cell = bins_.pFirstDListOb()->pNextDListOb(); cell; cell = cell->pNextDListOb()) {
        GRNode* key = keyNode(linkOf(cell)->pOwnerBin()->pLeftKeyDListOb());
        if (key && key->x() >= x)
            break;
        ++left;
    }
    right = total - left;
}

// Drops links until no more than expandDegree_ remain, taking more from the side with more bins so
// that the rest stay around the node. With 5 bins and degree 2, the excess is 3: a split of 3 and
// 2 removes 2 in front and 1 at the back, while 2 and 3 removes all three at the back.
void GRExpNode::pruneBins()
{
    const int excess = static_cast<int>(bins_.itemsInDList()) - expandDegree_;
    if (excess <= 0)
        return;
    int left = 0;
    int right = 0;
    computeNumberOfBins(left, right);
    const int front = std::clamp((left - right) + excess / 2, 0, excess);
    // Each deletion takes the link's cell out of bins_, so the next pass finds a new first cell.
    for (int i = 0; i < front; ++i)
        delete linkOf(bins_.pFirstDListOb());
    for (int i = 0; i < excess - front; ++i)
        delete linkOf(bins_.pLastDListOb());
}

int GRExpNode::hasConflictToLeft(GRExpNode* left)
{
    // With fewer than two bins on both sides there is nothing to give up, since the two deletions
    // below keep a last bin.
    if (!left || (bins_.itemsInDList() < 2 && left->bins_.itemsInDList() < 2))
        return 0;
    GRHBinPackMgr* leftLast = left->pLastBin();
    GRHBinPackMgr* ownFirst = pFirstBin();
    // Sharing one bin gives equal ranks and is no conflict; only a left neighbour reaching past
    // this record's first bin is.
    return leftLast && ownFirst && leftLast->rankInHLevel() > ownFirst->rankInHLevel() ? 1 : 0;
}

// Gives up the link, not the bin itself, which other records may still use. The last link stays.
void GRExpNode::deleteLeftmostBin()
{
    if (bins_.itemsInDList() > 1)
        delete linkOf(bins_.pFirstDListOb());
}

void GRExpNode::deleteRightmostBin()
{
    if (bins_.itemsInDList() > 1)
        delete linkOf(bins_.pLastDListOb());
}

// Builds a binary tree over copies of the linked bins, since the bins themselves can be linked to
// other records, and hands its root to the layered view. Without a view, a valid direction or any
// bin, the view keeps what it has.
void GRExpNode::copyBinsIntoOneBin(int d)
{
    GRHNode* view = viewOf(node_);
    if (!view || (d != 0 && d != 2) || bins_.itemsInDList() == 0)
        return;
    std::vector<GRBinPackMgr*> row;
    for (GRDListOb* cell = bins_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* copy = new GRBinPackMgr;
        copy->vCopy(linkOf(cell)->pOwnerBin());
        row.push_back(copy);
    }
    // Pair the row up from the front, pass after pass, keeping the order.
    while (row.size() > 1) {
        std::vector<GRBinPackMgr*> paired;
        std::size_t i = 0;
        for (; i + 1 < row.size(); i += 2) {
            auto* parent = new GRBinPackMgr;
            // The parent spans both children: its left key comes from the left one, its right key
            // from the right one.
            parent->pLeftKeyDListOb(row[i]->pLeftKeyDListOb());
            parent->pRightKeyDListOb(row[i + 1]->pRightKeyDListOb());
            parent->pLeftBinPackMgr(row[i]);
            parent->pRightBinPackMgr(row[i + 1]);
            paired.push_back(parent);
        }
        // An odd bin at the end moves up unchanged, so five bins become three, then two, then one.
        if (i < row.size())
            paired.push_back(row[i]);
        row = std::move(paired);
    }
    // The row holds exactly one root here, as the empty case returned early. The view's old
    // manager is deleted before the new one takes its slot, otherwise the new tree would be the
    // one deleted.
    if (d == 0) {
        view->deleteIEBinPackManager();
        view->pIEBinPackMgr(row.front());
    } else {
        view->deleteOEBinPackManager();
        view->pOEBinPackMgr(row.front());
    }
}

// Converts without any check of the object's class; null stays null.
GRExpNode* GRExpNodeCastDown(void* pointer)
{
    return static_cast<GRExpNode*>(pointer);
}
