#include "gr/framework/GRDrawOrder.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/plain/GRFrameworkSupport.h"

#include <algorithm>

namespace {

template <class T> T* objectOf(const void* record)
{
    return static_cast<T*>(static_cast<const GRQSDListRecord*>(record)->cell->pObject());
}

int byWeight(GRBinPackMgr* a, GRBinPackMgr* b)
{
    if (!a || !b || a->weight() == b->weight())
        return 0;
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
    auto midpoint = [](GREdge* edge) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        const long long fromY = from ? from->pRect()->y() : 0;
        const long long toY = to ? to->pRect()->y() : fromY;
        return fromY + (toY - fromY) / 2;
    };
    const long long y1 = midpoint(objectOf<GREdge>(a));
    const long long y2 = midpoint(objectOf<GREdge>(b));
    if (y1 == y2)
        return 0;
    return y1 > y2 ? -1 : 1;
}

int IEWeightCompare(const void* a, const void* b)
{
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

void GRNDrawQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, NodeDrawCompare);
}

void GREDrawQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, EdgeDrawCompare);
}

void GRIEWQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, IEWeightCompare);
}

void GROEWQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, OEWeightCompare);
}
