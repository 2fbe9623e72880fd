/*
 * Keeps all nodes in one total order, held as a list of labelled cells in aboBinTree_, with each
 * node's cell in its internal user field. The first ear is laid down as it comes, and the inner
 * nodes of later ears go between their two ends. Edges aren't touched ear by ear: once the order
 * is complete, a single pass turns them all to run along it and clears the user fields.
 */
#include "gr/GRABOwDList.h"

#include "GRExpertChoices.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <cstdint>

// A tree cell with an order label: labels grow along the order, so two cells
// compare without climbing the tree, which is never rebalanced and grows as
// deep as the longest ear.
class GRABOwDList::LabelledCell final : public GRBinTreeOb {
public:
    explicit LabelledCell(GRObject* object)
        : GRBinTreeOb(object)
    {
    }
    std::uint64_t label = 0;
};

namespace {

// Labels stay below 2^62, so sums and the doubled width in labelAfter fit in 64 bits.
constexpr std::uint64_t kLabelRange = std::uint64_t(1) << 62;

} // namespace

GRABOwDList::GRABOwDList(GRDigraph* digraph)
    : GRABOwEarDecomp(digraph)
{
}

GR_COPY_DEFINE(GRABOwDList, GRABOwEarDecomp(nullptr));

void GRABOwDList::GRABOwDListmemberCopy(const GRABOwDList& other)
{
    if (&other != this)
        GRABOwEarDecomp::operator=(other);
}

GRBinTreeOb* GRABOwDList::pBinTreeOb(GRNode* node) const
{
    return static_cast<GRBinTreeOb*>(node->pIUserField());
}

GRBinTreeOb* GRABOwDList::pBinTreeOb(GRNode* node, GRBinTreeOb* cell)
{
    node->pIUserField(cell);
    return cell;
}

GRBinTreeOb* GRABOwDList::order(GRNode* node, GRBinTreeOb* after)
{
    auto* cell = new LabelledCell(node);
    // The label is worked out before the cell is linked in, while the next cell is still the old
    // neighbour. A null predecessor stands for an empty order, whose first cell gets the middle
    // label 2^61.
    cell->label = after ? labelAfter(static_cast<LabelledCell*>(after)) : kLabelRange / 2;
    aboBinTree_.insertIntoBinTreeAfter(after, cell);
    return pBinTreeOb(node, cell);
}

unsigned long long GRABOwDList::labelAfter(LabelledCell* cell)
{
    auto next = [](LabelledCell* c) { return static_cast<LabelledCell*>(c->pNextDListOb()); };
    auto previous = [](LabelledCell* c) { return static_cast<LabelledCell*>(c->pPrevDListOb()); };
    auto upper = [&](LabelledCell* c) { return next(c) ? next(c)->label : kLabelRange; };
    // A gap of 2 is the least that leaves a label strictly between: 10 and 13 give 11, but 10 and
    // 11 would give 10 again. Appending halves the gap to the upper limit, so about sixty appends
    // at the end use it up.
    if (upper(cell) - cell->label >= 2)
        return cell->label + (upper(cell) - cell->label) / 2;
    // No room: widen an aligned range of labels around the cell until it is
    // sparse enough (the allowed density falls by a constant factor with each
    // doubling), then spread its cells evenly. This keeps insertion amortised
    // logarithmic.
    LabelledCell* first = cell;
    LabelledCell* last = cell;
    std::uint64_t count = 1;
    double allowed = 1.0;
    for (std::uint64_t width = 2; width <= kLabelRange; width <<= 1) {
        allowed /= 1.4;
        // The width is a power of two, so the mask clears the low bits: label 13 with width 4
        // gives the range 12 to 15.
        const std::uint64_t low = cell->label & ~(width - 1);
        const std::uint64_t high = low + width - 1;
        while (previous(first) && previous(first)->label >= low) {
            first = previous(first);
            ++count;
        }
        while (next(last) && next(last)->label <= high) {
            last = next(last);
            ++count;
        }
        // One is added for the cell about to come. Take labels 5, 6 and 7 with an insertion after
        // 5: widths 2, 4 and 8 are too dense, but at 16 the test is 4 < 4.16. The step is then 4,
        // the labels become 0, 4 and 8, and the new cell gets 2.
        if (static_cast<double>(count + 1) < allowed * static_cast<double>(width) || width == kLabelRange) {
            const std::uint64_t step = width / (count + 1);
            std::uint64_t label = low;
            for (LabelledCell* c = first;; c = next(c)) {
                c->label = label;
                label += step;
                if (c == last)
                    break;
            }
            break;
        }
    }
    // Both labels are read afresh, since spreading may have moved the cell as well as its
    // neighbour.
    return cell->label + (upper(cell) - cell->label) / 2;
}

GRNode* GRABOwDList::pSmallerNode(GRNode* a, GRNode* b)
{
    GRBinTreeOb* cellA = pBinTreeOb(a);
    GRBinTreeOb* cellB = pBinTreeOb(b);
    // A node that has no cell yet can't be compared, and the caller then leaves the ear or edge as
    // it is.
    if (!cellA || !cellB)
        return nullptr;
    const std::uint64_t labelA = static_cast<LabelledCell*>(cellA)->label;
    const std::uint64_t labelB = static_cast<LabelledCell*>(cellB)->label;
    if (labelA < labelB)
        return a;
    if (labelA > labelB)
        return b;
    return nullptr;
}

// Left empty because processEdgesNotInEar directs every edge at the end, when the order is
// complete.
void GRABOwDList::reverseEdgesOfEar(GRDList*)
{
}

void GRABOwDList::postEarOrientation(GRDList* ear)
{
    auto* first = static_cast<GRNode*>(ear->pFirstDListOb()->pObject());
    auto* last = static_cast<GRNode*>(ear->pLastDListOb()->pObject());
    // As long as an end isn't placed there is nothing to insert between, so the ear's new nodes
    // are appended in ear order.
    if (!pBinTreeOb(first) || !pBinTreeOb(last)) {
        for (GRNode* node : GRDListObjects<GRNode>(*ear)) {
            if (!pBinTreeOb(node))
                order(node, static_cast<GRBinTreeOb*>(aboBinTree_.pLastDListOb()));
        }
        return;
    }
    // Two nodes or fewer leave no inner nodes, and the merge would divide by their number.
    if (ear->itemsInDList() <= 2)
        return;
    long between = 0;
    if (expertMergeEarType(pDigraph()) != 0)
        between = numberBetweenInDList(&aboBinTree_, pBinTreeOb(first), pBinTreeOb(last));
    mergeIntoABOBinTree(ear, pBinTreeOb(first), between);
}

long GRABOwDList::numberBetweenInDList(GRDList*, GRDListOb* from, GRDListOb* to)
{
    if (!from || from == to)
        return 0;
    long count = 0;
    for (GRDListOb* cell = from->pNextDListOb(); cell && cell != to; cell = cell->pNextDListOb())
        ++count;
    return count;
}

void GRABOwDList::mergeIntoABOBinTree(GRDList* ear, GRBinTreeOb* after, long between)
{
    // The ends already have their places; taking their cells off leaves just the inner nodes in
    // the ear.
    delete ear->removeFromDList(ear->pFirstDListOb());
    delete ear->removeFromDList(ear->pLastDListOb());
    const long inner = ear->itemsInDList();
    if (between == 0 || expertMergeEarType(pDigraph()) == 0) {
        for (GRNode* node : GRDListObjects<GRNode>(*ear))
            after = order(node, after);
        return;
    }
    // Spread the inner nodes evenly over the cells between the ends.
    const long step = between > inner ? (between + 1) / inner : (between < inner ? between / (inner + 1) : 1);
    long position = 1;
    long index = 1;
    for (GRNode* node : GRDListObjects<GRNode>(*ear)) {
        while (step * index > position) {
            after = static_cast<GRBinTreeOb*>(after->pNextDListOb());
            ++position;
        }
        after = order(node, after);
        ++index;
    }
}

void GRABOwDList::processEdgesNotInEar()
{
    GRDigraph* digraph = pDigraph();
    // The order list itself serves as the node list, so every edge ends up running from an earlier
    // to a later cell.
    digraph->reverseEdgesWithNodeDList(&aboBinTree_, digraph->pEdgeDList());
    for (GRNode* node : GRDListObjects<GRNode>(aboBinTree_))
        node->pIUserField(nullptr);
}
