#include "gr/symmetric/GRSGraph.h"

#include "GRSRandom.h"
#include "gr/GRConstraint.h"
#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/files/GRModelFileSection.h"
#include "gr/symmetric/GRSModelFile.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSPathDigraph.h"
#include "gr/symmetric/GRSTailor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <numeric>
#include <queue>
#include <unordered_map>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
constexpr long coordinateLimit = 1L << 30;
// The most the hop and length tables may take: a digraph that would need
// more is started by pivots and only has its overlaps parted, as its spring
// passes would take far too long anyway.
constexpr double tableBudget = 512.0 * 1024.0 * 1024.0;

GRSNode* symmetricView(GRNode* node)
{
    return static_cast<GRSNode*>(node->pSNode());
}

bool constrained(GRNode* node)
{
    const GRSNode* view = symmetricView(node);
    const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
    return constraint && constraint->constrained();
}

long halfDiagonal(GRNode* node)
{
    const double w = static_cast<double>(node->width());
    const double h = static_cast<double>(node->height());
    return static_cast<long>(std::sqrt(w * w + h * h) / 2.0);
}

long clampCoordinate(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<long>(std::clamp(value, -double(coordinateLimit), double(coordinateLimit)));
}

// Hands `visit` the drawn distance and the rest length of each pair with a
// spring between a node of up to 64 rows spread over the drawing and any other.
template <class Visit>
void forSampledPairs(const GRSGraph& graph, const std::vector<GRNode*>& nodes, Visit visit)
{
    const std::size_t n = nodes.size();
    const std::size_t rows = std::min<std::size_t>(n, 64);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t s = r * n / rows;
        for (std::size_t i = 0; i < n; ++i) {
            const double l = graph.restLength(long(s), long(i));
            if (i == s || l <= 0.0)
                continue;
            visit(
                std::hypot(double(nodes[i]->x() - nodes[s]->x()), double(nodes[i]->y() - nodes[s]->y())), l);
        }
    }
}

} // namespace

namespace grs {

namespace {

#if defined(__linux__)
constexpr std::size_t hugePage = std::size_t(2) << 20;
// Smaller tables come from the heap.
constexpr std::size_t mappedFrom = 8 * hugePage;

std::size_t mappedBytes(std::size_t bytes)
{
    return (bytes + hugePage - 1) / hugePage * hugePage;
}
#endif

} // namespace

void* allocateTable(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= mappedFrom) {
        // A huge page must start on its own boundary: map one page more and
        // give back what lies before and after the aligned block.
        const std::size_t size = mappedBytes(bytes);
        void* mapped
            = mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (start + hugePage > aligned)
            munmap(reinterpret_cast<void*>(aligned + size), start + hugePage - aligned);
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void freeTable(void* block, std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= mappedFrom) {
        munmap(block, mappedBytes(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace grs

extern "C" void GRInstallSymmetricStyle()
{
    GRSetStyleFactories(GR_STYLE_SYMMETRIC, GRStyleFactories::of<GRSGraph, GRSNode, void, GRSPathDigraph>());
}

GRSGraph::GRSGraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
}

GRSGraph::GRSGraph(GRSGraph& other)
    : GRStyleDigraph(static_cast<GRSharedView*>(nullptr))
{
    // Copied here rather than by the base: only now is the tailor made on
    // the way the symmetric one.
    GRStyleDigraphmemberCopy(other);
}

GRSGraph& GRSGraph::operator=(GRSGraph& other)
{
    GRStyleDigraph::operator=(other);
    return *this;
}

GRSGraph::~GRSGraph() = default;

void GRSGraph::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRTailor* GRSGraph::newTailor(GRDigraph* digraph)
{
    return new GRSTailor(digraph);
}

GRSTailor* GRSGraph::pSTailor()
{
    return static_cast<GRSTailor*>(pTailor());
}

GRStyleModelFile* GRSGraph::newStyleModelFile()
{
    return new GRSModelFile(pDigraph());
}

void GRSGraph::emptyArrays()
{
    hops_ = {};
    lengths_ = {};
    unitLength_ = 0.0;
    arcFirst_ = {};
    arcTo_ = {};
    arcLength_ = {};
}

void GRSGraph::emptyTopology()
{
    emptyArrays();
    nodes_.clear();
    proxies_.clear();
}

void GRSGraph::postLayoutReset()
{
    GRStyleDigraph::postLayoutReset();
    emptyTopology();
}

int GRSGraph::layout()
{
    if (GRSTailor* tailor = pSTailor()) {
        const int seed = tailor->randomSeed();
        randomState_ = seed < 0 ? std::uint64_t(std::time(nullptr)) : std::uint64_t(seed) * 2654435761ULL + 7;
    }
    return runLayout();
}

std::uint64_t GRSGraph::nextRandom()
{
    return grs::splitMix(randomState_);
}

double GRSGraph::randomUnit()
{
    return double(nextRandom() >> 11) * 0x1.0p-53;
}

long GRSGraph::randomBelow(long range)
{
    return range > 0 ? long(nextRandom() % std::uint64_t(range)) : 0;
}

void GRSGraph::layoutSteps()
{
    runNodes_ = 0;
    if (GRDigraph* digraph = pDigraph()) {
        GRDList all;
        digraph->buildAllNodeDList(&all);
        runNodes_ = std::size_t(std::max(all.itemsInDList(), 0L));
    }
    preprocessConnectedDigraphs();
    setDefaultParameters();
    preprocessMultiEdges();
    preprocessReflexiveEdges();
    preprocessDisconnectedNodes();
    reduceTrees();
    preprocessGraph();
    freshStart_ = false;
    coarseStart_ = false;
    firstPassNodes_ = nodes_.size();
    positionDraft();
    positionFinal();
    postprocessGraph();
    gatherTrees();
    stretchReducedGraphs();
    layoutTrees();
    expandTrees();
    preprocessGraph();
    // When trees are all there is, the first pass placed next to nothing and
    // the layered drawings of the trees are far from the springs' lengths: a
    // fresh start places them by the springs instead.
    if (freshStart_ && firstPassNodes_ <= 2)
        startNearerTheSprings();
    else if (freshStart_ && tablesSkipped_)
        placeByPivots();
    positionFinal();
    postprocessGraph();
    postprocessReflexiveEdges();
    postprocessDisconnectedNodes();
}

// The springs have placed every node already: no second positioning pass.
void GRSGraph::positionAfterPaths()
{
}

// The drawing lists are taken from the edges as they are drawn: connected to
// their nodes, the paths detached.
bool GRSGraph::ordersDrawingAfterReconnecting() const
{
    return true;
}

void GRSGraph::buildAllNodeList()
{
    nodes_.clear();
    GRDList list;
    pDigraph()->buildAllNodeDList(&list);
    nodes_.reserve(static_cast<std::size_t>(list.itemsInDList()));
    for (GRNode* node : GRDListObjects<GRNode>(list))
        nodes_.push_back(node);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (GRSNode* view = symmetricView(nodes_[i]))
            view->index(static_cast<long>(i));
    }
}

int GRSGraph::anyNodesConstrained()
{
    return std::any_of(nodes_.begin(), nodes_.end(), constrained) ? 1 : 0;
}

int GRSGraph::allNodesConstrained()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || digraph->layoutStyle() != digraph->lastLayoutStyle())
        return 0;
    return std::all_of(nodes_.begin(), nodes_.end(), constrained) ? 1 : 0;
}

int GRSGraph::previouslyLaid()
{
    return std::any_of(
               nodes_.begin(), nodes_.end(), [](GRNode* node) { return node->x() != 0 || node->y() != 0; })
        ? 1
        : 0;
}

void GRSGraph::scaleDown()
{
    scaleFactor_ = 1;
    if (nodes_.empty() || anyNodesConstrained())
        return;
    long smallest = std::numeric_limits<long>::max();
    for (GRNode* node : nodes_)
        smallest = std::min({smallest, node->width(), node->height()});
    // A node without extent leaves nothing to divide by.
    if (smallest < 1)
        return;
    long factor = pSTailor()->shrinkagePercent() * (smallest - 1) / 100 + 1;
    factor = std::min(std::max(factor, 1L), smallest);
    scaleFactor_ = factor;
    if (factor > 1) {
        sizes_.clear();
        for (GRNode* node : nodes_) {
            sizes_.emplace_back(node->width(), node->height());
            node->resize(node->width() / factor, node->height() / factor);
        }
    }
    yield();
}

void GRSGraph::scaleUp()
{
    if (scaleFactor_ <= 1 || anyNodesConstrained())
        return;
    // Each node gets back its exact size, not a multiple of the factor.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        GRNode* node = nodes_[i];
        if (i < sizes_.size())
            node->resize(sizes_[i].first, sizes_[i].second);
        node->moveTo(node->x() * scaleFactor_, node->y() * scaleFactor_);
    }
    sizes_.clear();
}

double GRSGraph::restLength(long i, long j) const
{
    const std::size_t n = nodes_.size();
    if (i < 0 || j < 0 || std::size_t(i) >= n || std::size_t(j) >= n || hops_.empty())
        return -1.0;
    const std::size_t at = std::size_t(i) * n + std::size_t(j);
    if (hops_[at] == unreachable)
        return -1.0;
    return lengths_.empty() ? double(hops_[at]) * unitLength_ : double(lengths_[at]);
}

long GRSGraph::hops(long i, long j) const
{
    const std::size_t n = nodes_.size();
    if (i < 0 || j < 0 || std::size_t(i) >= n || std::size_t(j) >= n || hops_.empty())
        return -1;
    const std::uint16_t h = hops_[std::size_t(i) * n + std::size_t(j)];
    return h == unreachable ? -1 : long(h);
}

// Hop counts come from one breadth-first search per node and rest lengths from
// one shortest-path search per node (a single multiplication when every edge
// has the same spring length).
void GRSGraph::preprocessGraph()
{
    tablesSkipped_ = false;
    buildAllNodeList();
    yield();
    if (allNodesConstrained())
        return;
    scaleDown();
    const std::size_t n = nodes_.size();
    std::unordered_map<GRNode*, std::size_t> index;
    index.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        index.emplace(nodes_[i], i);

    GRSTailor* tailor = pSTailor();
    struct Arc {
        std::size_t to;
        long length;
    };
    std::vector<std::vector<Arc>> adjacency(n);
    std::vector<long> degree(n, 0);
    bool uniform = true;
    long firstLength = -1;
    for (std::size_t i = 0; i < n; ++i) {
        GRDList* out = nodes_[i]->pOutEdgeDList();
        for (GREdge* edge : GRDListObjects<GREdge>(*out)) {
            GRNode* to = edge->pToNode();
            const auto found = to ? index.find(to) : index.end();
            if (found == index.end() || found->second == i)
                continue;
            GRNode* from = nodes_[i];
            const long percent = (from->isPathNode() || to->isPathNode()) ? tailor->dummyNodeFramePercent()
                                                                          : tailor->regularNodeFramePercent();
            const long sum = halfDiagonal(from) + halfDiagonal(to);
            const long length = std::max(0L, sum * (100 + percent) / 100);
            adjacency[i].push_back({found->second, length});
            adjacency[found->second].push_back({i, length});
            ++degree[i];
            ++degree[found->second];
            if (firstLength < 0)
                firstLength = length;
            uniform = uniform && length == firstLength;
        }
    }
    maxDegree_ = n ? *std::max_element(degree.begin(), degree.end()) : 0;

    hops_.clear();
    lengths_.clear();
    unitLength_ = uniform ? double(std::max(firstLength, 0L)) : 0.0;
    // The searches read the neighbours from one flat array, kept for the
    // rows a digraph too large for tables computes when it needs them.
    arcFirst_.assign(n + 1, 0);
    arcTo_.clear();
    arcLength_.clear();
    arcTo_.reserve(std::size_t(std::accumulate(degree.begin(), degree.end(), 0L)));
    for (std::size_t u = 0; u < n; ++u) {
        for (const Arc& arc : adjacency[u]) {
            arcTo_.push_back(std::uint32_t(arc.to));
            arcLength_.push_back(arc.length);
        }
        arcFirst_[u + 1] = std::uint32_t(arcTo_.size());
    }
    const double bytes = double(n) * double(n) * (uniform ? 2.0 : 6.0);
    tablesSkipped_ = bytes > tableBudget;
    if (tablesSkipped_) {
        yield();
        return;
    }
    // Every entry is written below: reached ones by the searches, the rest
    // after each batch.
    const std::size_t run = std::max(n, runNodes_);
    const double runBytes = double(run) * double(run) * (uniform ? 2.0 : 6.0);
    if (runBytes <= tableBudget) {
        hops_.reserve(run * run);
        if (!uniform)
            lengths_.reserve(run * run);
    }
    hops_.resize(n * n);
    if (!uniform)
        lengths_.assign(n * n, -1.0F);
    const std::vector<std::uint32_t>& first = arcFirst_;
    const std::vector<std::uint32_t>& neighbours = arcTo_;
    // The searches go 64 at a time, one bit of a word per search: a node
    // keeps the searches that have reached it, and each level passes on
    // from the nodes it reached the searches new to their neighbours, so a
    // node is handled once per level at which any of the 64 reaches it, not
    // once per search. A batch writes only its own 64 rows, which stay in
    // the cache.
    std::vector<std::uint64_t> seen(n, 0);
    std::vector<std::uint64_t> reached(n, 0);
    std::vector<std::uint64_t> reaching(n, 0);
    std::vector<std::uint32_t> frontier;
    std::vector<std::uint32_t> following;
    for (std::size_t base = 0; base < n; base += 64) {
        const std::size_t count = std::min<std::size_t>(64, n - base);
        std::fill(seen.begin(), seen.end(), 0);
        frontier.clear();
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t s = base + j;
            seen[s] = reached[s] = std::uint64_t(1) << j;
            frontier.push_back(std::uint32_t(s));
            hops_[s * n + s] = 0;
        }
        for (int level = 1; !frontier.empty(); ++level) {
            // Hop counts beyond the table's range saturate: their springs
            // are all but slack anyway.
            const auto hop = static_cast<std::uint16_t>(std::min<int>(level, unreachable - 1));
            following.clear();
            // A wide level is passed on without a branch per edge, and the
            // nodes it reaches are then found in node order, so that each of
            // the batch's rows is written front to back rather than at random.
            const bool wide = frontier.size() * 2 >= n;
            for (const std::uint32_t u : frontier) {
                const std::uint64_t from = reached[u];
                for (std::uint32_t at = first[u]; at < first[u + 1]; ++at) {
                    const std::uint32_t v = neighbours[at];
                    const std::uint64_t fresh = from & ~seen[v];
                    if (wide) {
                        reaching[v] |= fresh;
                    } else if (fresh) {
                        if (!reaching[v])
                            following.push_back(v);
                        reaching[v] |= fresh;
                    }
                }
            }
            for (const std::uint32_t u : frontier)
                reached[u] = 0;
            for (std::uint32_t v = 0; wide && v < n; ++v) {
                if (reaching[v])
                    following.push_back(v);
            }
            for (const std::uint32_t v : following) {
                std::uint64_t fresh = reaching[v];
                reaching[v] = 0;
                seen[v] |= fresh;
                reached[v] = fresh;
                std::uint16_t* column = hops_.data() + base * n + v;
                for (; fresh; fresh &= fresh - 1)
                    column[std::size_t(std::countr_zero(fresh)) * n] = hop;
            }
            frontier.swap(following);
        }
        const std::uint64_t batch = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
        for (std::size_t v = 0; v < n; ++v) {
            std::uint16_t* column = hops_.data() + base * n + v;
            for (std::uint64_t missed = batch & ~seen[v]; missed; missed &= missed - 1)
                column[std::size_t(std::countr_zero(missed)) * n] = unreachable;
        }
    }
    yield();
    // Spring lengths are whole numbers, mostly small: a ring of buckets, one
    // for each length up to the longest spring, holds a search's frontier, so
    // each search takes time linear in the edges and the farthest length
    // rather than a heap's logarithm per edge. Springs too long for a ring
    // are searched with the heap.
    const long longestArc = arcLength_.empty() ? 0 : *std::max_element(arcLength_.begin(), arcLength_.end());
    constexpr long longestForRing = 1L << 16;
    if (!uniform && longestArc > longestForRing) {
        std::vector<double> row;
        std::vector<std::uint16_t> hopRow;
        for (std::size_t s = 0; s < n; ++s) {
            lengthsFrom(s, row, hopRow);
            for (std::size_t t = 0; t < n; ++t) {
                if (row[t] >= 0.0)
                    lengths_[s * n + t] = static_cast<float>(row[t]);
            }
        }
    } else if (!uniform) {
        std::vector<std::vector<std::uint32_t>> ring(std::size_t(longestArc) + 1);
        std::vector<long> best(n);
        constexpr long none = std::numeric_limits<long>::max();
        for (std::size_t s = 0; s < n; ++s) {
            std::fill(best.begin(), best.end(), none);
            best[s] = 0;
            ring[0].push_back(std::uint32_t(s));
            std::size_t waiting = 1;
            for (long d = 0; waiting > 0; ++d) {
                std::vector<std::uint32_t>& bucket = ring[std::size_t(d % long(ring.size()))];
                // Nodes added to this bucket while it is read are a length 0
                // away and are read in the same sweep.
                for (std::size_t at = 0; at < bucket.size(); ++at) {
                    const std::uint32_t u = bucket[at];
                    --waiting;
                    if (best[u] != d)
                        continue;
                    for (std::uint32_t a = first[u]; a < first[u + 1]; ++a) {
                        const std::uint32_t v = neighbours[a];
                        const long through = d + arcLength_[a];
                        if (through < best[v]) {
                            best[v] = through;
                            ring[std::size_t(through % long(ring.size()))].push_back(v);
                            ++waiting;
                        }
                    }
                }
                bucket.clear();
            }
            for (std::size_t t = 0; t < n; ++t) {
                if (best[t] != none)
                    lengths_[s * n + t] = static_cast<float>(best[t]);
            }
        }
    }
    yield();
}

void GRSGraph::postprocessGraph()
{
    if (allNodesConstrained())
        return;
    scaleUp();
    yield();
}

void GRSGraph::randomizePositions(int seed)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    if (nodes_.empty())
        buildAllNodeList();
    if (nodes_.empty())
        return;
    double widths = 0.0;
    double heights = 0.0;
    for (GRNode* node : nodes_) {
        widths += double(node->width());
        heights += double(node->height());
    }
    const double root = std::sqrt(double(nodes_.size()));
    // Springs started far shorter than their rest lengths fold the drawing
    // over itself: the start spreads at least as far as the longest spring.
    double longest = 0.0;
    for (std::size_t at = 0; at < hops_.size(); ++at) {
        if (hops_[at] != unreachable)
            longest = std::max(
                longest, lengths_.empty() ? double(hops_[at]) * unitLength_ : double(lengths_[at]));
    }
    const double width = std::max(2.0 * widths / root, longest);
    const double height = std::max(2.0 * heights / root, longest);
    grs::Random random(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
    for (GRNode* node : nodes_) {
        if (constrained(node))
            continue;
        const double x = random.unit() * width - width / 2.0;
        const double y = random.unit() * height - height / 2.0;
        node->moveTo(clampCoordinate(x), clampCoordinate(y));
    }
    yield();
}

void GRSGraph::positionDraft()
{
    GRStyleDigraph::positionDraft();
    if (allNodesConstrained())
        return;
    GRDigraph* digraph = pDigraph();
    GRSTailor* tailor = pSTailor();
    if (digraph->lastLayoutStyle() == GR_STYLE_SYMMETRIC && tailor->incrementalLayout() && previouslyLaid())
        return;
    freshStart_ = true;
    if (tablesSkipped_ && placeByPivots())
        return;
    if (nodes_.size() >= coarseStartNodes && placeByPivots()) {
        coarseStart_ = true;
        return;
    }
    const int seed = tailor->randomSeed();
    randomizePositions(seed < 0 ? static_cast<int>(std::time(nullptr)) : seed);
}

// Each node is placed by its rest lengths to the pivots: the squared lengths,
// centred, span the layout's two main directions, found by power iteration on
// the pivots' small matrix. The pivots are chosen farthest first. Parts that
// cannot reach each other stand one step beyond the longest spring.
bool GRSGraph::placeByPivots()
{
    const std::size_t n = nodes_.size();
    const bool tables = hops_.size() == n * n;
    if (n < 3 || (!tables && !tablesSkipped_) || anyNodesConstrained())
        return false;
    const std::size_t k = std::min<std::size_t>(n, 50);
    double longest = 0.0;
    std::uint16_t farthest = 0;
    auto length = [&](std::size_t at) {
        return lengths_.empty() ? double(hops_[at]) * unitLength_ : double(lengths_[at]);
    };
    std::vector<std::size_t> pivots;
    pivots.reserve(k);
    std::vector<double> nearest(n, std::numeric_limits<double>::infinity());
    std::vector<double> columns(n * k);
    std::vector<std::vector<double>> rows;
    std::vector<std::uint16_t> hopRow;
    std::size_t next = 0;
    for (std::size_t p = 0; p < k; ++p) {
        pivots.push_back(next);
        rows.emplace_back();
        std::vector<double>& lengths = rows.back();
        if (tables) {
            lengths.assign(n, -1.0);
            hopRow.assign(
                hops_.begin() + std::ptrdiff_t(next * n), hops_.begin() + std::ptrdiff_t(next * n + n));
            for (std::size_t i = 0; i < n; ++i) {
                if (hopRow[i] != unreachable)
                    lengths[i] = length(next * n + i);
            }
        } else {
            lengthsFrom(next, lengths, hopRow);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (hopRow[i] != unreachable) {
                longest = std::max(longest, lengths[i]);
                farthest = std::max(farthest, hopRow[i]);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double d = lengths[i];
            columns[i * k + p] = d;
            if (d >= 0.0)
                nearest[i] = std::min(nearest[i], d);
        }
        // The next pivot is the node farthest from all pivots so far; a node
        // no pivot reaches comes first.
        double best = -1.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double d = std::isfinite(nearest[i]) ? nearest[i] : std::numeric_limits<double>::max();
            if (d > best) {
                best = d;
                next = i;
            }
        }
    }
    if (longest <= 0.0)
        return false;
    const double apart = longest + std::max(farthest ? longest / farthest : 1.0, 1.0);
    // Where the descent follows on a large digraph, each pivot stands for
    // the nodes nearest to it, so that pivots crowded in one part (as
    // farthest-first leaves them on a ring whose size is no power of two) do
    // not pull the start out of shape: its column weighs by the share of
    // nodes it stands for.
    std::vector<double> weight(k, 1.0);
    double weights = double(k);
    if (tables && n >= coarseStartNodes) {
        std::vector<std::size_t> nearer(k, 0);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t best = k;
            for (std::size_t p = 0; p < k; ++p) {
                const double d = columns[i * k + p];
                if (d >= 0.0 && (best == k || d < columns[i * k + best]))
                    best = p;
            }
            if (best < k)
                ++nearer[best];
        }
        for (std::size_t p = 0; p < k; ++p)
            weight[p] = double(std::max<std::size_t>(nearer[p], 1)) * double(k) / double(n);
        weights = std::accumulate(weight.begin(), weight.end(), 0.0);
    }
    // Squared lengths, then centred by row, column and overall means.
    std::vector<double> rowMean(n, 0.0);
    std::vector<double> columnMean(k, 0.0);
    double mean = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < k; ++p) {
            double& c = columns[i * k + p];
            const double d = c < 0.0 ? apart : c;
            c = d * d;
            rowMean[i] += weight[p] * c / weights;
            columnMean[p] += c / double(n);
            mean += weight[p] * c / (double(n) * weights);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < k; ++p) {
            columns[i * k + p] = -0.5 * (columns[i * k + p] - rowMean[i] - columnMean[p] + mean);
            if (weight[p] != 1.0)
                columns[i * k + p] *= std::sqrt(weight[p]);
        }
    }
    // The k by k matrix C'C, its two leading eigenvectors by power iteration
    // (the second kept orthogonal to the first), and the nodes at C v.
    std::vector<double> square(k * k, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double* c = columns.data() + i * k;
        for (std::size_t p = 0; p < k; ++p) {
            for (std::size_t q = p; q < k; ++q)
                square[p * k + q] += c[p] * c[q];
        }
    }
    for (std::size_t p = 0; p < k; ++p) {
        for (std::size_t q = 0; q < p; ++q)
            square[p * k + q] = square[q * k + p];
    }
    std::vector<std::vector<double>> vectors;
    for (int which = 0; which < 2; ++which) {
        std::vector<double> v(k);
        for (std::size_t p = 0; p < k; ++p)
            v[p] = 1.0 + double((p * 7 + std::size_t(which) * 3) % 11) / 11.0;
        std::vector<double> w(k);
        for (int round = 0; round < 200; ++round) {
            for (const auto& u : vectors) {
                double dot = 0.0;
                for (std::size_t p = 0; p < k; ++p)
                    dot += u[p] * v[p];
                for (std::size_t p = 0; p < k; ++p)
                    v[p] -= dot * u[p];
            }
            double norm = 0.0;
            for (std::size_t p = 0; p < k; ++p) {
                double sum = 0.0;
                for (std::size_t q = 0; q < k; ++q)
                    sum += square[p * k + q] * v[q];
                w[p] = sum;
                norm += sum * sum;
            }
            norm = std::sqrt(norm);
            if (!(norm > 0.0) || !std::isfinite(norm))
                return false;
            double change = 0.0;
            for (std::size_t p = 0; p < k; ++p) {
                change = std::max(change, std::fabs(w[p] / norm - v[p]));
                v[p] = w[p] / norm;
            }
            if (change < 1e-9)
                break;
        }
        vectors.push_back(std::move(v));
    }
    std::vector<double> x(n, 0.0);
    std::vector<double> y(n, 0.0);
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double* c = columns.data() + i * k;
        for (std::size_t p = 0; p < k; ++p) {
            x[i] += c[p] * vectors[0][p];
            y[i] += c[p] * vectors[1][p];
        }
        sx += x[i] * x[i];
        sy += y[i] * y[i];
    }
    if (!(sx > 0.0) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    // C v has length sqrt(lambda) times that of the coordinates sought, with
    // a factor for the share of the nodes the pivots stand for that both axes
    // share: the axes are scaled by their eigenvalues, read off as the norms
    // of C v, and then together so that the lengths to the pivots fit best
    // in the springs' weighting.
    const double scaleX = 1.0 / std::sqrt(std::sqrt(sx));
    const double scaleY = sy > 0.0 ? 1.0 / std::sqrt(std::sqrt(sy)) : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        x[i] *= scaleX;
        y[i] *= scaleY;
    }
    double drawn = 0.0;
    double fit = 0.0;
    for (std::size_t p = 0; p < k; ++p) {
        for (std::size_t i = 0; i < n; ++i) {
            // Weighted as the springs are, by the inverse square of their
            // length, so near pairs count most.
            const double l = rows[p][i];
            if (l <= 0.0)
                continue;
            const double d = std::hypot(x[i] - x[pivots[p]], y[i] - y[pivots[p]]);
            drawn += d * d / (l * l);
            fit += d / l;
        }
    }
    if (!(drawn > 0.0) || !(fit > 0.0))
        return false;
    const double scale = fit / drawn;
    for (std::size_t i = 0; i < n; ++i)
        nodes_[i]->moveTo(clampCoordinate(x[i] * scale), clampCoordinate(y[i] * scale));
    yield();
    return true;
}

void GRSGraph::positionFinal()
{
    if (allNodesConstrained()) {
        // Nothing moves.
    } else if (tablesSkipped_) {
        partOnly();
    } else {
        descend();
    }
    GRStyleDigraph::positionFinal();
}

// A digraph too large for the spring tables keeps its start, by pivots where
// that could be made, and only has its overlaps parted.
void GRSGraph::partOnly()
{
    const std::size_t n = nodes_.size();
    std::vector<double> x(n);
    std::vector<double> y(n);
    std::vector<char> fixed(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(nodes_[i]->x());
        y[i] = double(nodes_[i]->y());
        fixed[i] = constrained(nodes_[i]);
    }
    separate(x, y, fixed);
    for (std::size_t i = 0; i < n; ++i) {
        if (!fixed[i])
            nodes_[i]->moveTo(long(x[i]), long(y[i]));
    }
}

// The rest lengths from one node, -1 where it does not reach: a search over
// the flat arcs, for digraphs that have no tables.
void GRSGraph::lengthsFrom(
    std::size_t s, std::vector<double>& into, std::vector<std::uint16_t>& hopsInto) const
{
    const std::size_t n = nodes_.size();
    into.assign(n, -1.0);
    hopsInto.assign(n, unreachable);
    if (s >= n || arcFirst_.size() != n + 1)
        return;
    if (unitLength_ > 0.0 || lengthsUniform()) {
        std::vector<std::uint32_t> queue{std::uint32_t(s)};
        hopsInto[s] = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t u = queue[head];
            for (std::uint32_t at = arcFirst_[u]; at < arcFirst_[u + 1]; ++at) {
                const std::uint32_t v = arcTo_[at];
                if (hopsInto[v] == unreachable) {
                    hopsInto[v] = std::uint16_t(std::min<int>(hopsInto[u] + 1, unreachable - 1));
                    queue.push_back(v);
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            into[i] = hopsInto[i] == unreachable ? -1.0 : double(hopsInto[i]) * unitLength_;
        return;
    }
    std::vector<double> best(n, std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    best[s] = 0.0;
    hopsInto[s] = 0;
    frontier.push({0.0, std::uint32_t(s)});
    while (!frontier.empty()) {
        const auto [d, u] = frontier.top();
        frontier.pop();
        if (d > best[u])
            continue;
        for (std::uint32_t at = arcFirst_[u]; at < arcFirst_[u + 1]; ++at) {
            const std::uint32_t v = arcTo_[at];
            const double through = d + double(arcLength_[at]);
            if (through < best[v]) {
                best[v] = through;
                hopsInto[v] = std::uint16_t(std::min<int>(hopsInto[u] + 1, unreachable - 1));
                frontier.push({through, v});
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        into[i] = std::isfinite(best[i]) ? best[i] : -1.0;
}

bool GRSGraph::lengthsUniform() const
{
    return std::all_of(arcLength_.begin(), arcLength_.end(), [&](long l) { return l == arcLength_.front(); });
}

// Scales the drawing about its centre so that its distances fit the rest
// lengths best, weighted as the springs are; rows of a few nodes spread over
// the drawing stand for all pairs.
bool GRSGraph::fitToSprings()
{
    const std::size_t n = nodes_.size();
    if (n < 2 || hops_.size() != n * n || anyNodesConstrained())
        return false;
    double cx = 0.0;
    double cy = 0.0;
    for (GRNode* node : nodes_) {
        cx += double(node->x()) / double(n);
        cy += double(node->y()) / double(n);
    }
    double drawn = 0.0;
    double fit = 0.0;
    forSampledPairs(*this, nodes_, [&](double d, double l) {
        drawn += d * d / (l * l);
        fit += d / l;
    });
    if (!(drawn > 0.0) || !(fit > 0.0))
        return false;
    const double scale = fit / drawn;
    for (GRNode* node : nodes_)
        node->moveTo(clampCoordinate(cx + (double(node->x()) - cx) * scale),
            clampCoordinate(cy + (double(node->y()) - cy) * scale));
    return true;
}

// The strain of the drawing against the springs, weighted as they are, over
// rows of a few nodes spread over the drawing.
double GRSGraph::sampledStrain() const
{
    double strain = 0.0;
    forSampledPairs(*this, nodes_, [&](double d, double l) { strain += (d - l) * (d - l) / (l * l); });
    return strain;
}

// A large tree grows from its centre by levels; otherwise, of the drawing as
// it stands, the same scaled to the springs, and the start by pivots, the one
// that strains the springs least.
void GRSGraph::startNearerTheSprings()
{
    if (tablesSkipped_) {
        placeByPivots();
        return;
    }
    if (nodes_.size() >= coarseStartNodes && placeTreeByLevels())
        return;
    std::vector<std::pair<long, long>> kept;
    for (GRNode* node : nodes_)
        kept.emplace_back(node->x(), node->y());
    auto restore = [&](const std::vector<std::pair<long, long>>& places) {
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            nodes_[i]->moveTo(places[i].first, places[i].second);
    };
    double best = sampledStrain();
    std::vector<std::pair<long, long>> chosen = kept;
    for (int way = 0; way < 2; ++way) {
        restore(kept);
        if (!(way == 0 ? fitToSprings() : placeByPivots()))
            continue;
        const double strain = sampledStrain();
        if (strain < best) {
            best = strain;
            chosen.clear();
            for (GRNode* node : nodes_)
                chosen.emplace_back(node->x(), node->y());
        }
    }
    restore(chosen);
}
