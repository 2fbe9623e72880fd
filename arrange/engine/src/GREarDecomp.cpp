#include "gr/GREarDecomp.h"

#include "GRExpertChoices.h"
#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREarBFS.h"
#include "gr/GREarEvTa.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSeedBFS.h"
#include "gr/GRTravInfo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// The digraph as an undirected graph of array indices, in node-list order.
struct Neighbours {
    std::vector<std::size_t> start;
    std::vector<std::size_t> next;
    std::size_t size() const { return start.size() - 1; }
};

// Answers false when a walk of the digraph would also reach bend nodes, nodes
// of other digraphs or nodes it cannot seed, where the plain graph would not
// measure what the walk measures.
bool neighboursOf(GRDigraph* digraph, const std::vector<GRNode*>& nodes, Neighbours& graph)
{
    if (digraph->pPathDigraphDList()->pFirstDListOb())
        return false;
    std::unordered_map<GRNode*, std::size_t> index;
    index.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->pDigraph() != digraph)
            return false;
        index.emplace(nodes[i], i);
    }
    graph.start.assign(1, 0);
    for (GRNode* node : nodes) {
        for (GRDList* edges : {node->pOutEdgeDList(), node->pInEdgeDList()}) {
            for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
                const auto other = index.find(otherEnd(edge, node));
                if (other != index.end() && other->second != graph.start.size() - 1)
                    graph.next.push_back(other->second);
            }
        }
        graph.start.push_back(graph.next.size());
    }
    return true;
}

// Hop distances from the source; answers the largest, or -1 when some node
// is not reached.
long distancesFrom(const Neighbours& graph, std::size_t source, std::vector<long>& distance)
{
    distance.assign(graph.size(), -1);
    std::vector<std::size_t> queue{source};
    distance[source] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t node = queue[head];
        for (std::size_t k = graph.start[node]; k < graph.start[node + 1]; ++k) {
            if (distance[graph.next[k]] < 0) {
                distance[graph.next[k]] = distance[node] + 1;
                queue.push_back(graph.next[k]);
            }
        }
    }
    return queue.size() == graph.size() ? distance[queue.back()] : -1;
}

// Hop distances from up to 64 sources at once, one bit of a word per source:
// each level passes the sources new to a node on to its neighbours, so a
// node is handled once per level that any of them reaches it at. A node's
// distances from the sources lie together (node v's from source j at
// v * sources + j), so a level writes each node's in one place; answers each
// source's largest distance. The graph is connected.
std::vector<long> distancesFromMany(
    const Neighbours& graph, const std::vector<std::size_t>& sources, std::vector<long>& distance)
{
    const std::size_t n = graph.size();
    const std::size_t k = sources.size();
    distance.assign(k * n, -1);
    std::vector<long> furthest(sources.size(), 0);
    std::vector<std::uint64_t> seen(n, 0);
    std::vector<std::uint64_t> reached(n, 0);
    std::vector<std::uint64_t> reaching(n, 0);
    std::vector<std::size_t> frontier;
    std::vector<std::size_t> following;
    for (std::size_t j = 0; j < sources.size(); ++j) {
        const std::size_t s = sources[j];
        if (!seen[s])
            frontier.push_back(s);
        seen[s] |= std::uint64_t(1) << j;
        reached[s] |= std::uint64_t(1) << j;
        distance[s * k + j] = 0;
    }
    for (long level = 1; !frontier.empty(); ++level) {
        following.clear();
        for (const std::size_t u : frontier) {
            const std::uint64_t from = reached[u];
            for (std::size_t k = graph.start[u]; k < graph.start[u + 1]; ++k) {
                const std::size_t v = graph.next[k];
                const std::uint64_t fresh = from & ~seen[v];
                if (fresh) {
                    if (!reaching[v])
                        following.push_back(v);
                    reaching[v] |= fresh;
                }
            }
        }
        for (const std::size_t u : frontier)
            reached[u] = 0;
        for (const std::size_t v : following) {
            std::uint64_t fresh = reaching[v];
            reaching[v] = 0;
            seen[v] |= fresh;
            reached[v] = fresh;
            for (; fresh; fresh &= fresh - 1) {
                const auto j = static_cast<std::size_t>(std::countr_zero(fresh));
                distance[v * k + j] = level;
                furthest[j] = level;
            }
        }
        frontier.swap(following);
    }
    return furthest;
}

// Whether no single node cuts the connected graph; an iterative depth-first
// search for low points.
bool biconnected(const Neighbours& graph)
{
    const std::size_t n = graph.size();
    if (n < 3)
        return true;
    std::vector<long> order(n, -1);
    std::vector<long> low(n, 0);
    struct Frame {
        std::size_t node;
        std::size_t parent;
        std::size_t edge;
    };
    std::vector<Frame> stack{{0, n, graph.start[0]}};
    order[0] = low[0] = 0;
    long counter = 1;
    std::size_t rootChildren = 0;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.edge < graph.start[frame.node + 1]) {
            const std::size_t next = graph.next[frame.edge++];
            if (next == frame.parent)
                continue;
            if (order[next] >= 0) {
                low[frame.node] = std::min(low[frame.node], order[next]);
                continue;
            }
            order[next] = low[next] = counter++;
            if (frame.node == 0)
                ++rootChildren;
            stack.push_back({next, frame.node, graph.start[next]});
            continue;
        }
        const Frame done = frame;
        stack.pop_back();
        if (stack.empty())
            break;
        const std::size_t parent = stack.back().node;
        low[parent] = std::min(low[parent], low[done.node]);
        if (parent != 0 && low[done.node] >= order[parent])
            return false;
    }
    return rootChildren == 1;
}

// The strategy the expert names; any value but 0 and 2 stands for the default.
int earStrategy(GRDigraph* digraph)
{
    const int type = expertEarDecompType(digraph);
    return type == 0 || type == 2 ? type : 1;
}

} // namespace

// The first node of the list whose furthest node lies furthest away, as the
// walk from every node would find it, but with bounds on each node's
// eccentricity narrowed by a few walks (from a node e away from everything,
// a node d from it is at least max(d, e - d) and at most e + d away from its
// furthest node). In a graph that no single node cuts, no two nodes are more
// than half the node count apart. Answers false when the plain graph does
// not stand for the walk (the caller then walks from every node); null when
// every node's furthest node is the node itself.
bool GREarDecomp::mostEccentricNode(GRNode*& found)
{
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(digraph_->pNodeDList());
    Neighbours graph;
    found = nullptr;
    if (nodes.empty() || !neighboursOf(digraph_, nodes, graph))
        return false;
    const std::size_t n = nodes.size();
    std::vector<long> distance;
    const long first = distancesFrom(graph, 0, distance);
    if (first < 0)
        return false;
    const long ceiling = biconnected(graph) ? static_cast<long>(n / 2) : static_cast<long>(n) - 1;
    std::vector<long> low(n, 0);
    std::vector<long> high(n, ceiling);
    long known = 0;
    auto narrow = [&](std::size_t from, long eccentricity, const long* distance) {
        known = std::max(known, eccentricity);
        for (std::size_t v = 0; v < n; ++v) {
            low[v] = std::max({low[v], distance[v], eccentricity - distance[v]});
            high[v] = std::min(high[v], eccentricity + distance[v]);
        }
        low[from] = high[from] = eccentricity;
    };
    narrow(0, first, distance.data());
    // As narrow from each source in turn; the bounds it leaves do not hang on
    // the order.
    auto narrowByMany = [&](const std::vector<std::size_t>& sources, const std::vector<long>& eccentricities,
                            const std::vector<long>& distances) {
        const std::size_t k = sources.size();
        for (std::size_t v = 0; v < n; ++v) {
            const long* from = distances.data() + v * k;
            long least = low[v];
            long most = high[v];
            for (std::size_t j = 0; j < k; ++j) {
                least = std::max({least, from[j], eccentricities[j] - from[j]});
                most = std::min(most, eccentricities[j] + from[j]);
            }
            low[v] = least;
            high[v] = most;
        }
        for (std::size_t j = 0; j < k; ++j) {
            known = std::max(known, eccentricities[j]);
            low[sources[j]] = high[sources[j]] = eccentricities[j];
        }
    };
    // Walks from the open nodes that may lie furthest out and from those that
    // may lie most central, by turns, a batch at a time, until no node can
    // beat the best found. A node that may beat it is still open.
    constexpr std::size_t batch = 64;
    std::vector<std::size_t> picks;
    std::vector<char> picked(n, 0);
    std::vector<std::size_t> open;
    std::vector<std::size_t> byHigh;
    std::vector<std::size_t> byLow;
    // The open nodes in each order a pick takes, first on ties; a batch takes
    // at most its size from either.
    auto firstOf = [&](std::vector<std::size_t>& order, auto before) {
        order = open;
        const std::size_t count = std::min(batch, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
            [&](std::size_t a, std::size_t b) { return before(a, b) || (!before(b, a) && a < b); });
        order.resize(count);
    };
    while (*std::max_element(high.begin(), high.end()) > known) {
        open.clear();
        for (std::size_t v = 0; v < n; ++v)
            if (low[v] != high[v])
                open.push_back(v);
        firstOf(byHigh, [&](std::size_t a, std::size_t b) { return high[a] > high[b]; });
        firstOf(byLow, [&](std::size_t a, std::size_t b) { return low[a] < low[b]; });
        picks.clear();
        std::size_t nextHigh = 0;
        std::size_t nextLow = 0;
        for (bool fromHigh = true; picks.size() < batch; fromHigh = !fromHigh) {
            const std::vector<std::size_t>& order = fromHigh ? byHigh : byLow;
            std::size_t& next = fromHigh ? nextHigh : nextLow;
            while (next < order.size() && picked[order[next]])
                ++next;
            if (next == order.size())
                break;
            picked[order[next]] = 1;
            picks.push_back(order[next]);
        }
        const std::vector<long> eccentricities = distancesFromMany(graph, picks, distance);
        narrowByMany(picks, eccentricities, distance);
        for (std::size_t pick : picks)
            picked[pick] = 0;
    }
    if (known == 0)
        return true;
    // The first node as far out as the best: the open ones are walked from a
    // batch at a time, in list order.
    for (std::size_t v = 0; v < n; ++v) {
        if (high[v] < known)
            continue;
        if (low[v] != high[v]) {
            picks.clear();
            for (std::size_t w = v; w < n && picks.size() < batch; ++w)
                if (high[w] >= known && low[w] != high[w])
                    picks.push_back(w);
            const std::vector<long> eccentricities = distancesFromMany(graph, picks, distance);
            for (std::size_t j = 0; j < picks.size(); ++j)
                low[picks[j]] = high[picks[j]] = eccentricities[j];
        }
        if (low[v] == known) {
            found = nodes[v];
            return true;
        }
    }
    return true;
}

GREarDecomp::GREarDecomp(GRDigraph* digraph)
    : digraph_(digraph)
{
    makeOwnTraversal();
}

GR_COPY_DEFINE(GREarDecomp, GRObject());

GREarDecomp::~GREarDecomp()
{
    deleteEars();
}

void GREarDecomp::GREarDecompmemberCopy(const GREarDecomp& other)
{
    if (&other == this)
        return;
    // Each decomposition owns its strategy: a copy makes its own.
    deleteEars();
    reachedDList_.deleteAllFromDList();
    potentialUnreachedDList_.deleteAllFromDList();
    earTraversal_.reset();
    digraph_ = other.digraph_;
    makeOwnTraversal();
    sNode_ = other.sNode_;
    tNode_ = other.tNode_;
}

void GREarDecomp::deleteEars()
{
    for (GRDList* ear : GRDListObjects<GRDList>(earDecompDList_))
        delete ear;
    earDecompDList_.deleteAllFromDList();
}

GRTraversal* GREarDecomp::newEarTraversal(GRDigraph* digraph)
{
    return digraph ? newEarTraversal(digraph, earStrategy(digraph)) : nullptr;
}

GRTraversal* GREarDecomp::newEarTraversal(GRDigraph* digraph, int strategy)
{
    if (strategy == 0) {
        auto* search = new GREarDFS(digraph);
        search->pEarDecomp(this);
        return search;
    }
    if (strategy == 2) {
        auto* search = new GREarEvTa(digraph);
        search->pEarDecomp(this);
        return search;
    }
    auto* search = new GREarBFS(digraph, 2, 0, nullptr);
    search->pEarDecomp(this);
    return search;
}

// The strategy is chosen once: a later change of the expert, or a strategy
// made for a caller, leaves the search this decomposition casts to as it is.
void GREarDecomp::makeOwnTraversal()
{
    if (!digraph_)
        return;
    strategy_ = earStrategy(digraph_);
    earTraversal_.reset(newEarTraversal(digraph_, strategy_));
}

GREarInfo* GREarDecomp::pEarInfo(GRNode* node) const
{
    return static_cast<GREarInfo*>(earTraversal_->pTravInfo(node));
}

void GREarDecomp::buildEarDecomp(GRNode* s, GRNode* t)
{
    if (!digraph_ || !earTraversal_)
        return;
    GRDList* nodes = digraph_->pNodeDList();
    if (nodes->itemsInDList() <= 1) {
        if (GRDListOb* only = nodes->pFirstDListOb()) {
            auto* ear = new GRDList;
            ear->addIntoDList(nullptr, only->pObject());
            earDecompDList_.addIntoDList(earDecompDList_.pLastDListOb(), ear);
        }
        return;
    }
    if (!s)
        setSAndTNode(s, t);
    else if (!t)
        setSAndTNode(t, s);
    sNode_ = s;
    tNode_ = t;
    findEars();
}

GRNode* GREarDecomp::furthestNodeFrom(GRNode* node)
{
    GRSeedBFS search(digraph_, node, 2, 0);
    return search.pFurthestNodeFrom(nullptr);
}

void GREarDecomp::setSAndTNode(GRNode*& first, GRNode*& second)
{
    GRDList* nodes = digraph_ ? digraph_->pNodeDList() : nullptr;
    if (!nodes || !nodes->pFirstDListOb())
        return;
    auto* firstNode = static_cast<GRNode*>(nodes->pFirstDListOb()->pObject());
    auto* lastNode = static_cast<GRNode*>(nodes->pLastDListOb()->pObject());

    // A block of a block tree starts and ends at copies of its cut vertices.
    GRNode* c1 = nullptr;
    GRNode* c2 = nullptr;
    if (GRNode* block = firstNode->pBlockTreeNode()) {
        GRDList* copies = block->pListOfCutvertices();
        if (GRDListOb* cell = copies->pFirstDListOb())
            c1 = static_cast<GRNode*>(cell->pObject());
        if (copies->itemsInDList() >= 2)
            c2 = static_cast<GRNode*>(copies->pLastDListOb()->pObject());
    }
    const int choice = expertStChoice(digraph_);

    if (!second) {
        if (c1) {
            second = c1;
        } else if (choice == 0) {
            first = firstNode;
            second = lastNode;
        } else if (choice == 1) {
            if (GRDListOb* cell = digraph_->pEdgeDList()->pFirstDListOb()) {
                auto* edge = static_cast<GREdge*>(cell->pObject());
                first = edge->pFromNode();
                second = edge->pToNode();
            }
        } else if (choice == 2) {
            for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
                second = pNonadjacentNode(node);
                if (second) {
                    first = node;
                    break;
                }
            }
        } else if (choice == 3) {
            first = firstNode;
            second = furthestNodeFrom(firstNode);
        } else if (choice == 4) {
            GRSeedBFS search(digraph_, static_cast<GRDList*>(nullptr), 2, 0);
            GRNode* widest = nullptr;
            if (mostEccentricNode(widest)) {
                if (widest) {
                    first = widest;
                    second = search.pFurthestNodeFrom(widest);
                }
            } else {
                int best = 0;
                for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
                    GRNode* furthest = search.pFurthestNodeFrom(node);
                    if (!furthest)
                        continue;
                    int distance = search.pDistInfo(furthest)->distance();
                    if (distance > best) {
                        best = distance;
                        first = node;
                        second = furthest;
                    }
                }
            }
        }
        if (!second)
            second = firstNode;
    }
    if (!first) {
        if (c2 && c2 != second) {
            first = c2;
        } else if (c1 && c1 != second) {
            first = c1;
        } else if (choice == 1) {
            if (GRDListOb* cell = second->pOutEdgeDList()->pFirstDListOb())
                first = static_cast<GREdge*>(cell->pObject())->pToNode();
            else if (GRDListOb* cell = second->pInEdgeDList()->pFirstDListOb())
                first = static_cast<GREdge*>(cell->pObject())->pFromNode();
        } else if (choice == 2) {
            first = pNonadjacentNode(second);
        } else if (choice == 3 || choice == 4) {
            first = furthestNodeFrom(second);
        }
        if (!first)
            first = second == firstNode ? lastNode : firstNode;
    }
}

GRNode* GREarDecomp::pNonadjacentNode(GRNode* node)
{
    digraph_->markAllNodesUnTouched();
    setTouched(node, true);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList()))
        setTouched(edge->pFromNode(), true);
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        setTouched(edge->pToNode(), true);
    GRNode* result = nullptr;
    for (GRNode* candidate : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (!isTouched(candidate)) {
            result = candidate;
            break;
        }
    }
    digraph_->markAllNodesUnTouched();
    return result;
}

void GREarDecomp::findEars()
{
    preEarDecomp();
    createFirstEar();
    while (!earDecompositionFinished()) {
        if (!createNextEars())
            break;
        digraph_->yield();
    }
}

void GREarDecomp::preEarDecomp()
{
    reachedDList_.deleteAllFromDList();
    digraph_->buildAllNodeDList(&potentialUnreachedDList_);
    if (strategy_ == 1)
        static_cast<GREarBFS*>(earTraversal_.get())->preEarDecomp();
    else
        static_cast<GREarDFS*>(earTraversal_.get())->preEarDecomp();
}

void GREarDecomp::createFirstEar()
{
    auto* ear = new GRDList;
    ear->addIntoDList(nullptr, sNode_);
    ear->addIntoDList(ear->pLastDListOb(), tNode_);
    earDecompDList_.addIntoDList(nullptr, ear);
    if (strategy_ == 1)
        static_cast<GREarBFS*>(earTraversal_.get())->createFirstEar();
    else
        static_cast<GREarDFS*>(earTraversal_.get())->createFirstEar();
}

int GREarDecomp::earDecompositionFinished()
{
    while (GRDListOb* cell = potentialUnreachedDList_.pFirstDListOb()) {
        if (!pEarInfo(static_cast<GRNode*>(cell->pObject()))->isInEar())
            return 0;
        delete potentialUnreachedDList_.removeFromDList(cell);
    }
    return 1;
}

int GREarDecomp::createNextEars()
{
    if (strategy_ == 1)
        return static_cast<GREarBFS*>(earTraversal_.get())->createNextEars();
    return static_cast<GREarDFS*>(earTraversal_.get())->createNextEars();
}
