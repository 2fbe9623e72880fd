#include "gr/symmetric/GRSGraph.h"

#include "GRSRandom.h"
#include "gr/GRConstraint.h"
#include "gr/GRDList.h"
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
#include <cmath>
#include <ctime>
#include <limits>
#include <queue>
#include <unordered_map>

namespace {

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
constexpr long coordinateLimit = 1L << 30;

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

} // namespace

extern "C" void GRInstallSymmetricStyle()
{
    GRStyleFactories factories;
    factories.newDigraph = GRStyleFactories::make<GRSGraph, GRStyleDigraph>;
    factories.newNode = GRStyleFactories::make<GRSNode, GRStyleNode>;
    factories.newPathDigraph = GRStyleFactories::make<GRSPathDigraph, GRStylePathDigraph>;
    GRSetStyleFactories(2, factories);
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
    if (other)
        *this = *static_cast<GRSGraph*>(other);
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
    preprocessConnectedDigraphs();
    setDefaultParameters();
    preprocessMultiEdges();
    preprocessReflexiveEdges();
    preprocessDisconnectedNodes();
    reduceTrees();
    preprocessGraph();
    positionDraft();
    positionFinal();
    postprocessGraph();
    gatherTrees();
    stretchReducedGraphs();
    layoutTrees();
    expandTrees();
    preprocessGraph();
    positionFinal();
    postprocessGraph();
    postprocessReflexiveEdges();
    postprocessDisconnectedNodes();
    finishingSteps();
}

// The shared tail without a second positioning pass: the springs have placed
// every node already.
void GRSGraph::finishingSteps()
{
    pathsForEachEdge();
    postprocessMultiEdgesPassOne();
    sortNodesInPaths();
    disconnectConnectedPaths();
    connectDisconnectedEdges();
    setDrawingOrder();
    positionPads();
    postprocessMultiEdgesPassTwo();
    occlude();
    postprocessConnectedDigraphs();
    rotate();
    updateCollapsedDigraphs();
}

void GRSGraph::buildAllNodeList()
{
    nodes_.clear();
    GRDList list;
    pDigraph()->buildAllNodeDList(&list);
    nodes_.reserve(static_cast<std::size_t>(list.itemsInDList()));
    for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        nodes_.push_back(static_cast<GRNode*>(cell->pObject()));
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
        for (GRDListOb* cell = out->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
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

    hops_.assign(n * n, unreachable);
    lengths_.clear();
    unitLength_ = uniform ? double(std::max(firstLength, 0L)) : 0.0;
    if (!uniform)
        lengths_.assign(n * n, -1.0F);
    std::vector<std::size_t> queue(n);
    std::vector<std::uint32_t> distance(n);
    for (std::size_t s = 0; s < n; ++s) {
        std::fill(distance.begin(), distance.end(), std::numeric_limits<std::uint32_t>::max());
        distance[s] = 0;
        std::size_t head = 0;
        std::size_t tail = 0;
        queue[tail++] = s;
        while (head < tail) {
            const std::size_t u = queue[head++];
            for (const Arc& arc : adjacency[u]) {
                if (distance[arc.to] == std::numeric_limits<std::uint32_t>::max()) {
                    distance[arc.to] = distance[u] + 1;
                    queue[tail++] = arc.to;
                }
            }
        }
        std::uint16_t* row = hops_.data() + s * n;
        for (std::size_t t = 0; t < n; ++t) {
            // Hop counts beyond the table's range saturate: their springs are
            // all but slack anyway.
            if (distance[t] != std::numeric_limits<std::uint32_t>::max())
                row[t] = static_cast<std::uint16_t>(std::min<std::uint32_t>(distance[t], unreachable - 1));
        }
    }
    yield();
    if (!uniform) {
        std::vector<double> best(n);
        using Entry = std::pair<double, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
        for (std::size_t s = 0; s < n; ++s) {
            std::fill(best.begin(), best.end(), std::numeric_limits<double>::infinity());
            best[s] = 0.0;
            frontier.push({0.0, s});
            while (!frontier.empty()) {
                const auto [d, u] = frontier.top();
                frontier.pop();
                if (d > best[u])
                    continue;
                for (const Arc& arc : adjacency[u]) {
                    const double through = d + double(arc.length);
                    if (through < best[arc.to]) {
                        best[arc.to] = through;
                        frontier.push({through, arc.to});
                    }
                }
            }
            for (std::size_t t = 0; t < n; ++t) {
                if (std::isfinite(best[t]))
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
    if (digraph->lastLayoutStyle() == 2 && tailor->incrementalLayout() && previouslyLaid())
        return;
    const int seed = tailor->randomSeed();
    randomizePositions(seed < 0 ? static_cast<int>(std::time(nullptr)) : seed);
}

void GRSGraph::positionFinal()
{
    if (!allNodesConstrained())
        descend();
    GRStyleDigraph::positionFinal();
}
