/*
 * Defines the orders in which nodes and edges are drawn and in which a node's edges are sorted by
 * weight. Each order exists as a qsort-style comparison over list records, and four list classes
 * apply them through their vqsort. The two weight lists hand their comparison to a shared stable
 * sort, while the two drawing lists sort on keys read beforehand and repeat the comparison's order
 * in a lambda, so a change to one must be made in the other.
 */
#include "gr/framework/GRDrawOrder.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/plain/GRFrameworkSupport.h"

#include <algorithm>
#include <vector>

namespace {

// The cast is unchecked: the caller must name the type that the list really holds.
template <class T> T* objectOf(const void* record)
{
    return static_cast<T*>(static_cast<const GRQSDListRecord*>(record)->cell->pObject());
}

int byWeight(GRBinPackMgr* a, GRBinPackMgr* b)
{
    if (!a || !b || a->weight() == b->weight())
        return 0;
    // Heavier comes first: weights 5 and 3 give -1.
    return a->weight() > b->weight() ? -1 : 1;
}

GRBinPackMgr* inManagerOf(GRNode* node)
{
    GRStyleNode* view = node ? node->pStyleNode() : nullptr;
    return view ? view->pIEBinPackMgr() : nullptr;
}

GRBinPackMgr* outManagerOf(GRNode* node)
{
    GRStyleNode* view = node ? node->pStyleNode() : nullptr;
    return view ? view->pOEBinPackMgr() : nullptr;
}

// Works in long long and halves the difference, not the sum, so large coordinates do not overflow
// where long has 32 bits. Ends at 10 and 40 give 10 + 30 / 2 = 25. An edge without a target node
// counts as flat at the height of its source.
long long edgeMidpointY(GREdge* edge)
{
    GRNode* from = edge->pFromNode();
    GRNode* to = edge->pToNode();
    const long long fromY = from ? from->pRect()->y() : 0;
    const long long toY = to ? to->pRect()->y() : fromY;
    return fromY + (toY - fromY) / 2;
}

// A stable sort with the qsort-style comparison: equal records keep their
// list order, so the drawing order is the same on every run.
void sortRecords(void* array, long count, int (*compare)(const void*, const void*))
{
    auto* records = static_cast<GRQSDListRecord*>(array);
    std::stable_sort(records, records + count,
        [compare](const GRQSDListRecord& a, const GRQSDListRecord& b) { return compare(&a, &b) < 0; });
}

} // namespace

extern "C" {

// Larger y comes first, and at equal y the smaller x, so nodes at (5, 90), (1, 20) and (8, 20)
// keep just that order.
int NodeDrawCompare(const void* a, const void* b)
{
    GRNode* first = objectOf<GRNode>(a);
    GRNode* second = objectOf<GRNode>(b);
    const long y1 = first->pRect()->y();
    const long y2 = second->pRect()->y();
    if (y1 != y2)
        return y1 > y2 ? -1 : 1;
    const long x1 = first->pRect()->x();
    const long x2 = second->pRect()->x();
    if (x1 != x2)
        return x1 < x2 ? -1 : 1;
    return 0;
}

int EdgeDrawCompare(const void* a, const void* b)
{
    const long long y1 = edgeMidpointY(objectOf<GREdge>(a));
    const long long y2 = edgeMidpointY(objectOf<GREdge>(b));
    if (y1 == y2)
        return 0;
    return y1 > y2 ? -1 : 1;
}

int IEWeightCompare(const void* a, const void* b)
{
    // Incoming edges differ in their source node, so that node's manager supplies the weight;
    // OEWeightCompare does the same with the target node of outgoing edges.
    return byWeight(
        inManagerOf(objectOf<GREdge>(a)->pFromNode()), inManagerOf(objectOf<GREdge>(b)->pFromNode()));
}

int OEWeightCompare(const void* a, const void* b)
{
    return byWeight(
        outManagerOf(objectOf<GREdge>(a)->pToNode()), outManagerOf(objectOf<GREdge>(b)->pToNode()));
}
}

GR_COPY_DEFINE_DEFAULT(GRNDrawQSDList);

GR_COPY_DEFINE_DEFAULT(GREDrawQSDList);

GR_COPY_DEFINE_DEFAULT(GRIEWQSDList);

GR_COPY_DEFINE_DEFAULT(GROEWQSDList);

// The drawing sorts run over every node and edge of large drawings: each
// record's key is read once, not at every comparison, in the order of the
// comparisons above.
void GRNDrawQSDList::vqsort(void* array, long count, unsigned long)
{
    struct Keyed {
        long y;
        long x;
        GRQSDListRecord record;
    };
    // The array must really consist of GRQSDListRecord, since it is indexed as such.
    auto* records = static_cast<GRQSDListRecord*>(array);
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const GRRect* rect = static_cast<GRNode*>(records[i].cell->pObject())->pRect();
        // The whole record is copied along with its key, so writing the sorted result back over
        // the array cannot destroy a record that is still to be placed.
        keyed.push_back({rect->y(), rect->x(), records[i]});
    }
    // Must match NodeDrawCompare: y descending, then x ascending. Stability keeps nodes at the
    // same position in list order.
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const Keyed& a, const Keyed& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    for (long i = 0; i < count; ++i)
        records[i] = keyed[static_cast<std::size_t>(i)].record;
}

void GREDrawQSDList::vqsort(void* array, long count, unsigned long)
{
    struct Keyed {
        long long midpoint;
        GRQSDListRecord record;
    };
    auto* records = static_cast<GRQSDListRecord*>(array);
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        keyed.push_back({edgeMidpointY(static_cast<GREdge*>(records[i].cell->pObject())), records[i]});
    // Must match EdgeDrawCompare: the larger midpoint first, equal midpoints in list order.
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.midpoint > b.midpoint; });
    for (long i = 0; i < count; ++i)
        records[i] = keyed[static_cast<std::size_t>(i)].record;
}

void GRIEWQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, IEWeightCompare);
}

void GROEWQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, OEWeightCompare);
}
