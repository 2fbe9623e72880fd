/*
 * Supplies the orderings used by the layered layout, as plain comparison functions with qsort's
 * contract and as list sorter classes. The array sorters work on records that point to list cells,
 * and pass them to one shared stable merge sort with the fitting comparison. Two sorters prepare
 * the record keys beforehand, because a plain comparison function sees nothing but its two
 * records. The DList sorters compare cells directly.
 */
#include "gr/hierarchical/GRHSort.h"

#include "GRHViews.h"
#include "gr/GRConstraint.h"
#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRPlain.h"
#include "gr/GRText.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/plain/GRHSort.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

using grh::viewOf;

namespace {

const GRQSDListRecord* recordOf(const void* record)
{
    return static_cast<const GRQSDListRecord*>(record);
}

// The type is unchecked: T has to match what the sorted list holds.
template <class T> T* objectOf(const void* record)
{
    return static_cast<T*>(recordOf(record)->cell->pObject());
}

template <class T> int ascending(T a, T b)
{
    // Compares with < and not by subtraction, which could overflow for large values of opposite
    // sign.
    return a < b ? -1 : b < a ? 1 : 0;
}

// A stable merge sort with qsort's comparison contract: equal records keep
// their list order, so ties never depend on the C library or on addresses.
// Its own loops stay in bounds even for comparisons that are not a strict
// weak order (a constrained node compares equal to every node in tiling).
void sortRecords(void* array, long count, int (*compare)(const void*, const void*))
{
    auto* records = static_cast<GRQSDListRecord*>(array);
    std::vector<GRQSDListRecord> buffer(static_cast<std::size_t>(count));
    // Sorted runs double in length with each pass. With 5 records, width 1 merges pairs, width 2
    // merges records 0-1 with 2-3, and width 4 merges in the last one. Zero records or one skip
    // the loops.
    for (long width = 1; width < count; width *= 2) {
        // The bound makes sure that a second run exists; a leftover run without a partner stays
        // where it is until a wider pass.
        for (long low = 0; low < count - width; low += 2 * width) {
            const long middle = low + width;
            const long high = std::min(low + 2 * width, count);
            long i = low;
            long j = middle;
            long k = 0;
            // The right-hand record is taken only if strictly smaller, which keeps ties in list
            // order.
            while (i < middle && j < high)
                buffer[k++] = compare(&records[j], &records[i]) < 0 ? records[j++] : records[i++];
            while (i < middle)
                buffer[k++] = records[i++];
            while (j < high)
                buffer[k++] = records[j++];
            std::copy(buffer.begin(), buffer.begin() + k, records + low);
        }
    }
}

long topOf(GRNode* node)
{
    return node->pRect()->top();
}

bool unconstrained(GRNode* node)
{
    const GRConstraint* constraint = viewOf(node)->pQueryConstraint();
    // A node without a constraint object counts as unconstrained.
    return !constraint || constraint->unconstrained();
}

const char* nameOf(GRNode* node)
{
    const char* name = node->pNameText()->pString();
    // An empty name is treated like none at all, so tileCompare needs a single test.
    return name && *name ? name : nullptr;
}

// The node on the far side of a reduced digraph's gateway edge; null when it
// has none.
GRNode* gatewayNodeOf(GRDigraph* reduced)
{
    GRStyleDigraph* view = reduced ? reduced->pStyleDigraph() : nullptr;
    GREdge* edge = view ? view->findGatewayEdge() : nullptr;
    if (!edge)
        return nullptr;
    GRNode* source = edge->pFromNode();
    // If the edge starts inside the reduced digraph, the far side is its target; otherwise it is
    // the source.
    return source && source->pDigraph() == reduced ? edge->pToNode() : source;
}

} // namespace

extern "C" {

int barycenterCompare(const void* a, const void* b)
{
    // The key carries the direction that vFirstLoop stored, and the records must have been
    // prepared that way.
    const int d = static_cast<int>(recordOf(a)->key);
    GRHNode* first = viewOf(objectOf<GRNode>(a));
    GRHNode* second = viewOf(objectOf<GRNode>(b));
    // Nodes placed by tree balancing already stand in their intended order, so two of them tie and
    // the stable sort leaves them as they are.
    if (first->treeBalanced() && second->treeBalanced())
        return 0;
    return ascending(first->barycenter(d), second->barycenter(d));
}

int disconnectedNodeCompare(const void* a, const void* b)
{
    // The arguments are swapped on purpose: tall nodes come first.
    return ascending(objectOf<GRNode>(b)->pRect()->height(), objectOf<GRNode>(a)->pRect()->height());
}

int expandCompare(const void* a, const void* b)
{
    GRNode* first = gatewayNodeOf(objectOf<GRDigraph>(a));
    GRNode* second = gatewayNodeOf(objectOf<GRDigraph>(b));
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    const std::less<GRNode*> before;
    return before(first, second) ? 1 : before(second, first) ? -1 : 0;
}

int fanDrawCompare(const void* a, const void* b)
{
    auto midpoint = [](GREdge* edge) {
        // Edges are ordered by the x halfway between their ends, 200 for ends at 100 and 300. A
        // missing target falls back on the source, so the midpoint is the source's x; a missing
        // source counts as 0.
        const long long from = edge->pFromNode() ? edge->pFromNode()->pRect()->x() : 0;
        const long long to = edge->pToNode() ? edge->pToNode()->pRect()->x() : from;
        return from + (to - from) / 2;
    };
    return ascending(midpoint(objectOf<GREdge>(a)), midpoint(objectOf<GREdge>(b)));
}

long longSpanEdgeKeyFromElement(const void* record)
{
    auto* edge = objectOf<GREdge>(record);
    // Finds the path by the same rule as sortLongSpanEdges, which stored the key there. An edge
    // without a path view has key 0 and so precedes those with positive keys.
    GRPathDigraph* path = edge->isPathEdge() ? edge->pParentPathDigraph() : edge->pChildPathDigraph();
    auto* view = path ? static_cast<GRHPathDigraph*>(path->pHPathDigraph()) : nullptr;
    return view ? view->longSpanEdgeSortKey() : 0;
}

int longSpanEdgeCompare(const void* a, const void* b)
{
    return ascending(longSpanEdgeKeyFromElement(a), longSpanEdgeKeyFromElement(b));
}

int sortByYCompare(const void* a, const void* b)
{
    // Swapped arguments again, so the larger top value comes first.
    return ascending(topOf(objectOf<GRNode>(b)), topOf(objectOf<GRNode>(a)));
}

int tileCompare(const void* a, const void* b)
{
    GRNode* first = objectOf<GRNode>(a);
    GRNode* second = objectOf<GRNode>(b);
    // A constrained node ties with whatever it meets, and names are compared just between two free
    // nodes.
    if (!unconstrained(first) || !unconstrained(second))
        return 0;
    const char* firstName = nameOf(first);
    const char* secondName = nameOf(second);
    // Named nodes precede unnamed ones, and two unnamed ones tie.
    if (!firstName || !secondName)
        return firstName ? -1 : secondName ? 1 : 0;
    // strcmp orders by byte value, so in ASCII "Z" comes before "a"; its result is reduced to -1,
    // 0 or 1.
    const int order = std::strcmp(firstName, secondName);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
}

// ---- List quicksorts ----

GRBaryDListQS::GRBaryDListQS(const GRBaryDListQS&) = default;
GRBaryDListQS& GRBaryDListQS::operator=(const GRBaryDListQS&) = default;

void GRBaryDListQS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRBaryDListQS::vCompare(GRDListOb* a, GRDListOb* b)
{
    GRHNode* first = viewOf(static_cast<GRNode*>(a->pObject()));
    GRHNode* second = viewOf(static_cast<GRNode*>(b->pObject()));
    // A direction outside 0 to 2 is read as 1.
    const int d = direction_ < 0 || direction_ > 2 ? 1 : direction_;
    if (const int order = ascending(first->barycenter(d), second->barycenter(d)))
        return order;
    // A tie in direction 0 is settled by the barycenter for 2, and the other way round. Direction
    // 1 would map to itself, so its tie stands.
    if (d == 1)
        return 0;
    return ascending(first->barycenter(2 - d), second->barycenter(2 - d));
}

void GRXInEdgeSort::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRXInEdgeSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    const long first = static_cast<GREdge*>(a->pObject())->pFromNode()->pRect()->x();
    const long second = static_cast<GREdge*>(b->pObject())->pFromNode()->pRect()->x();
    // Orders by descending x of the source node, hence second before first. Both edges need a
    // source.
    return ascending(second, first);
}

void GRXOutEdgeSort::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

int GRXOutEdgeSort::vCompare(GRDListOb* a, GRDListOb* b)
{
    const long first = static_cast<GREdge*>(a->pObject())->pToNode()->pRect()->x();
    const long second = static_cast<GREdge*>(b->pObject())->pToNode()->pRect()->x();
    // The counterpart for target nodes, likewise by descending x.
    return ascending(second, first);
}

// ---- Array sorts ----

GRBaryQSDList::GRBaryQSDList(const GRBaryQSDList&) = default;
GRBaryQSDList& GRBaryQSDList::operator=(const GRBaryQSDList&) = default;

void GRBaryQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRBaryQSDList::vFirstLoop(GRQSDListRecord* record)
{
    // Each record gets the direction, since barycenterCompare cannot reach this object. It is
    // limited to 0 to 2 as in GRBaryDListQS.
    record->key = direction_ < 0 || direction_ > 2 ? 1 : direction_;
}

void GRBaryQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, barycenterCompare);
}

void GRDisconnectedNodeQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRDisconnectedNodeQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, disconnectedNodeCompare);
}

void GRExpQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// Digraphs on one gateway node become neighbours, as expandCompare groups them,
// but the groups keep the order in which their gateway nodes first appear (each
// record's key is that rank): in expandCompare's order of addresses the drawing
// would change with where the nodes happened to be allocated.
void GRExpQSDList::vqsort(void* array, long count, unsigned long)
{
    auto* records = static_cast<GRQSDListRecord*>(array);
    std::unordered_map<GRNode*, long> ranks;
    for (long i = 0; i < count; ++i) {
        GRNode* gateway = gatewayNodeOf(static_cast<GRDigraph*>(records[i].cell->pObject()));
        // A gateway met for the first time takes the current map size as its rank, and try_emplace
        // leaves an earlier rank alone. Gateways A, B, A, C get 0, 1, 0, 2 and sort to A, A, B, C.
        // Digraphs without a gateway share the null key and form one group.
        records[i].key = ranks.try_emplace(gateway, static_cast<long>(ranks.size())).first->second;
    }
    // Records of equal rank keep their list order, since the sort is stable.
    sortRecords(array, count,
        [](const void* a, const void* b) { return ascending(recordOf(a)->key, recordOf(b)->key); });
}

void GRFanDrawQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRFanDrawQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, fanDrawCompare);
}

void GRLSEQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRLSEQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, longSpanEdgeCompare);
}

void GRSortByYQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRSortByYQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, sortByYCompare);
}

void GRTileQSDList::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRTileQSDList::vqsort(void* array, long count, unsigned long)
{
    sortRecords(array, count, tileCompare);
}

// ---- Plain functions ----

extern "C" {

GR_PLAIN_CAST_DOWN(GRBaryDListQS)
GR_PLAIN_CAST_DOWN(GRBaryQSDList)
GR_PLAIN_CAST_DOWN(GRDisconnectedNodeQSDList)
GR_PLAIN_CAST_DOWN(GRExpQSDList)
GR_PLAIN_CAST_DOWN(GRFanDrawQSDList)
GR_PLAIN_CAST_DOWN(GRLSEQSDList)
GR_PLAIN_CAST_DOWN(GRSortByYQSDList)
GR_PLAIN_CAST_DOWN(GRTileQSDList)
GR_PLAIN_CAST_DOWN(GRXInEdgeSort)
GR_PLAIN_CAST_DOWN(GRXOutEdgeSort)
}
