// The graph algorithms on a few hundred seeded random digraphs, checked against
// invariants and against plain brute-force answers.
#include "OrientationCheck.h"
#include "gr/GRBiconn.h"
#include "gr/GRConn.h"
#include "gr/GREarDecomp.h"
#include "gr/GRExpert.h"
#include "gr/GRKLSplit.h"
#include "gr/GRSTOrder.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Components of the digraph taken as undirected, without the node left out.
int countComponents(TestGraph& graph, const GRNode* without)
{
    // A union-find: a root points to itself, and an edge between two sets joins them. The node
    // left out gets no entry, so its edges must be skipped too, or parent[] would create an entry
    // with a null parent.
    std::map<const GRNode*, const GRNode*> parent;
    std::function<const GRNode*(const GRNode*)> root = [&](const GRNode* node) {
        // Each step also points the node at its grandparent, which shortens later walks without
        // changing the root.
        while (parent[node] != node)
            node = parent[node] = parent[parent[node]];
        return node;
    };
    for (auto& [name, node] : graph.byName) {
        if (node != without)
            parent[node] = node;
    }
    for (GREdge* edge : graph.edges) {
        const GRNode* a = edge->pFromNode();
        const GRNode* b = edge->pToNode();
        if (a != without && b != without)
            parent[root(a)] = root(b);
    }
    // One root stands for one component: nodes a, b and c with the edge a-b give 2, and without b
    // they also give 2.
    int count = 0;
    for (auto& [node, up] : parent)
        count += root(node) == node;
    return count;
}

constexpr unsigned kGraphs = 300;

TEST(AlgorithmProperties, ComponentsMatchAUnionFind)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 1 + seed % 25, seed % 40, true);
        const int expected = countComponents(*graph, nullptr);
        // Counted first, because the search moves nodes out of the digraph into component
        // digraphs.
        const long nodes = graph->digraph->numberOfNodes();
        {
            GRConn components(graph->digraph.get(), 2);
            components.depthFirstSearch();
        }
        const long held = graph->digraph->pDigraphOfConnectedDigraphs()->numberOfNodes();
        // A connected digraph stays whole and makes no holder nodes, so 0 held means one
        // component.
        EXPECT_EQ(held == 0 ? 1 : held, expected);
        long moved = held == 0 ? graph->digraph->numberOfNodes() : 0;
        for (GRNode* holder :
            GRDListObjects<GRNode>(*graph->digraph->pDigraphOfConnectedDigraphs()->pNodeDList())) {
            GRDigraph* component = holder->pConnectedDigraph();
            moved += component->numberOfNodes();
            for (GREdge* edge : GRDListObjects<GREdge>(*component->pEdgeDList())) {
                EXPECT_EQ(edge->pFromNode()->pDigraph(), component);
                EXPECT_EQ(edge->pToNode()->pDigraph(), component);
            }
        }
        EXPECT_EQ(moved, nodes);
    }
}

// Compares the search with trying out each node: leave it out, count the components again and see
// whether the number rose. The second half builds the block tree and undoes it, after which nodes
// and edge ends must be as before.
TEST(AlgorithmProperties, CutVerticesMatchBruteForceAndBlocksRestore)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 1 + seed % 20, seed % 35, seed % 3 == 0);
        const int components = countComponents(*graph, nullptr);
        std::set<const GRNode*> expected;
        for (auto& [name, node] : graph->byName) {
            // Removing a cut vertex leaves more components (an isolated node
            // disappears with itself, so it is no cut vertex).
            if (node->degree() > 0 && countComponents(*graph, node) > components)
                expected.insert(node);
            // A loop on a node with other edges is a block of its own.
            bool loop = false;
            for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
                loop = loop || edge->isReflexive();
            // A lone loop gives the degree 2, so a degree above 2 means a further edge, which may
            // be another loop.
            if (loop && node->degree() > 2)
                expected.insert(node);
        }
        std::set<const GRNode*> found;
        {
            GRBiconn search(graph->digraph.get(), 2);
            search.depthFirstSearch();
            // insert answers false for a node already in the set, so a cut vertex listed twice
            // fails here; the set comparison would not show it.
            for (GRNode* node : GRDListObjects<GRNode>(*search.pCutverticesDList()))
                EXPECT_TRUE(found.insert(node).second);
        }
        EXPECT_EQ(found, expected);

        // The ends must be noted before the block tree is built, as the restored edges are checked
        // against them.
        std::vector<std::tuple<GREdge*, GRNode*, GRNode*>> ends;
        for (GREdge* edge : graph->edges)
            ends.emplace_back(edge, edge->pFromNode(), edge->pToNode());
        const long nodes = graph->digraph->numberOfNodes();
        graph->digraph->buildBlockTree();
        GRDigraph* tree = graph->digraph->pBlockTree();
        // A forest: every block tree edge joins a cut vertex to a block.
        long treeNodes = tree->numberOfNodes();
        // A forest has at most one edge less than it has nodes: two blocks sharing one cut vertex
        // make 3 nodes and 2 edges. An empty tree is allowed 0 edges, not -1.
        EXPECT_LE(tree->numberOfEdges(), treeNodes == 0 ? 0 : treeNodes - 1);
        graph->digraph->restoreGraphFromBlockTree();
        EXPECT_EQ(graph->digraph->numberOfNodes(), nodes);
        for (auto& [edge, from, to] : ends) {
            EXPECT_EQ(edge->pFromNode(), from);
            EXPECT_EQ(edge->pToNode(), to);
        }
        EXPECT_EQ(graph->digraph->validTopology(), 1);
    }
}

// A random biconnected digraph: a cycle through every node plus chords.
std::unique_ptr<TestGraph> makeBiconnected(unsigned seed)
{
    // The generator gives the same numbers everywhere for a seed, but shuffle and
    // uniform_int_distribution may differ between standard libraries, so a failing seed can stand
    // for another graph elsewhere.
    std::mt19937 random(seed);
    // From 3 to 20 nodes, for instance 20 for seed 17 and 3 for seed 18. Three is the least that
    // closes a cycle without a parallel edge or a loop.
    const int n = 3 + static_cast<int>(seed % 18);
    auto graph = std::make_unique<TestGraph>();
    std::vector<GRNode*> nodes;
    for (int i = 0; i < n; ++i)
        nodes.push_back(graph->node(static_cast<char>(33 + i)));
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < n; ++i) {
        bool forward = random() % 2;
        GRNode* a = nodes[order[i]];
        // The remainder closes the cycle: with n = 3 the last step, i = 2, joins order[2] to
        // order[0]. The random direction does not matter to the undirected cycle.
        GRNode* b = nodes[order[(i + 1) % n]];
        graph->edges.push_back(graph->digraph->addEdge(forward ? a : b, forward ? b : a));
    }
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int chords = static_cast<int>(seed % 7); chords > 0; --chords) {
        int a = pick(random);
        int b = pick(random);
        // A draw of two equal ends is dropped without a new draw, so seed % 7 is an upper limit; a
        // chord may run parallel to another edge.
        if (a != b)
            graph->edges.push_back(graph->digraph->addEdge(nodes[a], nodes[b]));
    }
    return graph;
}

TEST(AlgorithmProperties, EarsReachEveryNodeAlongDistinctEdges)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeBiconnected(seed);
        graph->digraph->pExpert()->earDecompType(static_cast<int>(seed % 3));
        graph->digraph->pExpert()->stChoice(static_cast<int>(seed % 5));
        GREarDecomp decomp(graph->digraph.get());
        decomp.buildEarDecomp(nullptr, nullptr);
        // Edges are kept as node pairs without direction, in a multiset so that parallel edges
        // count separately. std::minmax returns references, so the pair has to be copied within
        // the same statement, as insert does.
        std::multiset<std::pair<GRNode*, GRNode*>> edges;
        for (GREdge* edge : graph->edges)
            edges.insert(std::minmax(edge->pFromNode(), edge->pToNode()));
        std::set<GRNode*> onEars;
        std::multiset<std::pair<GRNode*, GRNode*>> used;
        bool first = true;
        for (GRDList* ear : GRDListObjects<GRDList>(*decomp.pEarDecompDList())) {
            auto* front = static_cast<GRNode*>(ear->pFirstDListOb()->pObject());
            auto* back = static_cast<GRNode*>(ear->pLastDListOb()->pObject());
            // The first ear just supplies the two starting nodes; the ears after it must begin and
            // end on nodes already reached.
            if (first) {
                onEars = {front, back};
                first = false;
                continue;
            }
            EXPECT_TRUE(onEars.count(front) && onEars.count(back));
            for (GRDListOb* cell = ear->pFirstDListOb(); cell->pNextDListOb(); cell = cell->pNextDListOb()) {
                auto* a = static_cast<GRNode*>(cell->pObject());
                auto* b = static_cast<GRNode*>(cell->pNextDListOb()->pObject());
                // For an ear a, x, y, b the loop takes a, x and y in turn. Skipping the front
                // leaves x and y, which must be new; the back has no next cell and is not taken.
                if (cell != ear->pFirstDListOb()) {
                    EXPECT_TRUE(onEars.insert(a).second);
                }
                EXPECT_TRUE(edges.count(std::minmax(a, b)));
                if (ear->itemsInDList() > 2)
                    used.insert(std::minmax(a, b));
            }
        }
        EXPECT_EQ(onEars.size(), static_cast<std::size_t>(graph->digraph->numberOfNodes()));
        for (const auto& pair : used)
            EXPECT_LE(used.count(pair), edges.count(pair));
    }
}

// The breadth-first ears as one full search per ear finds them: every reached
// node a seed, in the reached list's order (new ear nodes at its front), each
// node's out-edges then in-edges, each edge once; the first meeting of two
// waves that is not of two seeds gives the ear.
std::vector<std::vector<GRNode*>> fullSearchEars(GRNode* s, GRNode* t, long nodes)
{
    std::vector<std::vector<GRNode*>> ears{{s, t}};
    std::deque<GRNode*> reached{s, t};
    std::set<GRNode*> onEar{s, t};
    while (static_cast<long>(onEar.size()) < nodes) {
        std::map<GRNode*, GRNode*> seedOf;
        std::map<GRNode*, GRNode*> parentOf;
        std::deque<GRNode*> queue(reached.begin(), reached.end());
        for (GRNode* node : reached)
            seedOf[node] = node;
        std::set<GREdge*> followed;
        std::deque<GRNode*> ear;
        while (!queue.empty() && ear.empty()) {
            GRNode* node = queue.front();
            queue.pop_front();
            for (GRDList* list : {node->pOutEdgeDList(), node->pInEdgeDList()}) {
                for (GREdge* edge : GRDListObjects<GREdge>(*list)) {
                    // Once an ear is found the rest of this node's edges are passed over. The
                    // followed test comes last, since its insert also marks the edge as used.
                    if (!ear.empty() || edge->isReflexive() || !followed.insert(edge).second)
                        continue;
                    GRNode* other = edge->pFromNode() == node ? edge->pToNode() : edge->pFromNode();
                    if (!seedOf.count(other)) {
                        seedOf[other] = seedOf[node];
                        parentOf[other] = node;
                        queue.push_back(other);
                        continue;
                    }
                    // Equal seeds mean that a wave met itself, which would give a closed path.
                    // Without a parent on either side both ends are seeds, and the ear would be
                    // that single edge.
                    if (seedOf[node] == seedOf[other] || (!parentOf[node] && !parentOf[other]))
                        continue;
                    // Up from each end to the first node on an ear.
                    for (GRNode* end : {node, other}) {
                        // One path is pushed to the front and the other to the back, so the ear
                        // comes out in order. If node n has the parent s and other o the parent t,
                        // the ear grows from n to s, n, then to s, n, o, t, while reached turns
                        // from s, t into o, n, s, t.
                        for (GRNode* walk = end;; walk = parentOf[walk]) {
                            end == node ? ear.push_front(walk) : ear.push_back(walk);
                            if (onEar.count(walk))
                                break;
                            onEar.insert(walk);
                            reached.push_front(walk);
                        }
                    }
                }
            }
        }
        // No ear while nodes remain means the graph is not biconnected; leaving here prevents an
        // endless loop.
        if (ear.empty())
            break;
        ears.emplace_back(ear.begin(), ear.end());
    }
    return ears;
}

TEST(AlgorithmProperties, BreadthFirstEarsAreThoseOfAFullSearchPerEar)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeBiconnected(seed);
        auto* first = static_cast<GRNode*>(graph->digraph->pNodeDList()->pFirstDListOb()->pObject());
        if (seed % 4 == 0)
            graph->digraph->addEdge(first, first);
        graph->digraph->pExpert()->earDecompType(1);
        graph->digraph->pExpert()->stChoice(static_cast<int>(seed % 5));
        GREarDecomp decomp(graph->digraph.get());
        decomp.buildEarDecomp(nullptr, nullptr);
        std::vector<std::vector<GRNode*>> ears;
        for (GRDList* ear : GRDListObjects<GRDList>(*decomp.pEarDecompDList())) {
            ears.emplace_back();
            for (GRNode* node : GRDListObjects<GRNode>(*ear))
                ears.back().push_back(node);
        }
        // The reference starts from the s and t that the decomposition chose, and the comparison
        // includes the order of the ears and of their nodes.
        EXPECT_EQ(ears, fullSearchEars(decomp.pSNode(), decomp.pTNode(), graph->digraph->numberOfNodes()));
    }
}

TEST(AlgorithmProperties, StOrderingsAreBipolarAndTopological)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 2 + seed % 20, seed % 40, false);
        GRDigraph* digraph = graph->digraph.get();
        digraph->pExpert()->earDecompType(static_cast<int>(seed % 3));
        digraph->pExpert()->aboType(static_cast<int>(seed % 2));
        digraph->pExpert()->stChoice(static_cast<int>(seed % 5));
        // A temporary sink (blockTChoice 1) puts every other cut vertex of a
        // block before the block's end, and may leave some of them as sinks.
        const int temporarySink = static_cast<int>(seed / 3 % 2);
        // Seeds 1, 2, 3 and 4 give 0, 0, 1 and 1 here and 1, 0, 1 and 0 for aboType, so all four
        // pairs of the two settings occur.
        digraph->pExpert()->blockTChoice(temporarySink);
        GRSTOrder order(digraph);
        order.buildSTOrder(nullptr, nullptr);
        EXPECT_TRUE(isAcyclic(digraph));
        std::string perBlock = sourcesAndSinksPerBlock(digraph);
        if (!temporarySink) {
            EXPECT_EQ(perBlock, bipolarBlocks(perBlock.size() / 4));
        }
        for (std::size_t i = 0; i < perBlock.size(); i += 4)
            EXPECT_EQ(perBlock[i], '1') << perBlock;
        std::map<GRNode*, std::size_t> at;
        // at.size() is taken before the insertion, so positions run 0, 1, 2. A node listed twice
        // keeps its first position and adds no entry, so it does not count towards the size
        // checked below.
        for (GRNode* node : GRDListObjects<GRNode>(*order.pSTOrderDList()))
            at.emplace(node, at.size());
        EXPECT_EQ(at.size(), static_cast<std::size_t>(digraph->numberOfNodes()));
        // The ends are read after the ordering has oriented the edges, and the strict test would
        // fail on a loop.
        for (GREdge* edge : graph->edges)
            EXPECT_LT(at[edge->pFromNode()], at[edge->pToNode()]);
    }
}

TEST(AlgorithmProperties, SplitNeverWidensTheCut)
{
    for (unsigned seed = 1; seed <= kGraphs; ++seed) {
        SCOPED_TRACE(seed);
        auto graph = makeRandomGraph(seed, 1 + seed % 24, seed % 50, true);
        GRKLSplit split(graph->digraph.get(), nullptr, nullptr);
        // The first call comes before split(), so it measures the starting partition. Parallel
        // edges count one by one and loops not at all.
        auto cut = [&] {
            long crossing = 0;
            for (GREdge* edge : graph->edges) {
                if (!edge->isReflexive())
                    crossing += split.pPartition(edge->pFromNode()) != split.pPartition(edge->pToNode());
            }
            return crossing;
        };
        const long before = cut();
        const long sizeA = split.pPartitionA()->itemsInDList();
        split.split();
        EXPECT_LE(cut(), before);
        // Swaps exchange nodes between the sides, so the size of A has to stay the same.
        EXPECT_EQ(split.pPartitionA()->itemsInDList(), sizeA);
        // The counts kept by the swaps agree with a recount.
        for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList())) {
            long same = 0;
            long other = 0;
            for (GREdge* edge : graph->edges) {
                // Recounts from the edge list: a node with two edges to its own side and one
                // across must give 2 and 1.
                if (edge->isReflexive() || (edge->pFromNode() != node && edge->pToNode() != node))
                    continue;
                GRNode* far = edge->pFromNode() == node ? edge->pToNode() : edge->pFromNode();
                (split.pPartition(far) == split.pPartition(node) ? same : other) += 1;
            }
            EXPECT_EQ(split.edgesThisPartition(node), same);
            EXPECT_EQ(split.edgesOtherPartition(node), other);
        }
    }
}

} // namespace
