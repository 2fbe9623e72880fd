/*
 * Exercises cutting, copying, pasting, duplicating, clearing and moving parts of a digraph, with a
 * second digraph serving as the clip. Selections are passed as one list of nodes and one of edges,
 * and the tests count what ends up on each side. Much of the attention goes to edges with only one
 * end selected, and to operations whose source and destination are the same digraph. The final
 * tests cover selection by rectangle and by the bends of an edge.
 */
#include "GRTestGraphs.h"
#include "gr/GRPathDigraph.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order given. The list refers to the objects and does not own them.
GRDList listOf(std::initializer_list<GRObject*> objects)
{
    GRDList list;
    for (GRObject* object : objects)
        list.addIntoDList(list.pLastDListOb(), object);
    return list;
}

TEST(GRDigraphEditing, CopyTakesOnlyNamedEdgesBetweenSelectedNodes)
{
    auto graph = makeGraph("abc", "ab bc");
    GRDigraph clip(nullptr, 0);
    GRDList nodes = listOf({(*graph)['a'], (*graph)['b']});
    // Both ends of ab are selected, but copy takes only edges that are named, so the clip gets
    // none.
    GRDList noEdges;
    graph->digraph->copy(&nodes, &noEdges, &clip);
    EXPECT_EQ(clip.numberOfNodes(), 2);
    EXPECT_EQ(clip.numberOfEdges(), 0);

    // Now both edges are named, but bc is left out because c is not selected. The clip still has 2
    // nodes rather than 4, so a copy replaces what it held before.
    GRDList edges = listOf({graph->edges[0], graph->edges[1]});
    graph->digraph->copy(&nodes, &edges, &clip);
    EXPECT_EQ(clip.numberOfNodes(), 2);
    EXPECT_EQ(clip.numberOfEdges(), 1);
    EXPECT_EQ(graph->digraph->numberOfNodes(), 3);
    for (GRNode* node : GRDListObjects<GRNode>(*graph->digraph->pNodeDList()))
        EXPECT_EQ(node->pIUserField(), nullptr);
}

// a to b, with a alone cut into the clip: the edge leaves with it, hanging.
struct CutOneEnd : testing::Test {
    // Must be declared before digraph, whose initializer reads it.
    std::unique_ptr<TestGraph> graph = makeGraph("ab", "ab");
    GRDigraph* digraph = graph->digraph.get();
    GRDigraph clip{nullptr, 0};

    CutOneEnd()
    {
        GRDList nodes = listOf({(*graph)['a']});
        // Left empty on purpose: unlike copy, cut takes along an edge that was not named, because
        // its end a is leaving.
        GRDList edges;
        digraph->cut(&nodes, &edges, &clip);
    }
};

TEST_F(CutOneEnd, CutEdgeToAnUnselectedNodeReattachesOnPasteBack)
{
    EXPECT_EQ(digraph->numberOfNodes(), 1);
    EXPECT_EQ(digraph->numberOfEdges(), 0);
    EXPECT_EQ(clip.numberOfNodes(), 1);
    ASSERT_EQ(clip.numberOfEdges(), 1);
    auto* held = static_cast<GREdge*>(clip.pEdgeDList()->pFirstDListOb()->pObject());
    // Only the end at a is still attached. The other pad is loose, but the edge remembers b, and
    // that lets a later paste join it up again.
    EXPECT_EQ(held->pFromPad()->connected(), 1);
    EXPECT_EQ(held->pToPad()->connected(), 0);
    EXPECT_EQ(held->pToNode(), (*graph)['b']);

    GRDList newNodes;
    GRDList newEdges;
    digraph->paste(&clip, 0, 0, &newNodes, &newEdges);
    EXPECT_EQ(digraph->numberOfNodes(), 2);
    EXPECT_EQ(digraph->numberOfEdges(), 1);
    EXPECT_EQ(newNodes.itemsInDList(), 1);
    EXPECT_EQ((*graph)['b']->inDegree(), 1);
    EXPECT_EQ(digraph->validTopology(), 1);

    GRDigraph elsewhere(nullptr, 0);
    // The clip can be pasted a second time. b is not in this digraph, so the node arrives without
    // its edge, and the clip drops the edge too. Null is accepted for the lists of new objects.
    elsewhere.paste(&clip, 0, 0, nullptr, nullptr);
    EXPECT_EQ(elsewhere.numberOfNodes(), 1);
    EXPECT_EQ(elsewhere.numberOfEdges(), 0);
    EXPECT_EQ(clip.numberOfEdges(), 0);
}

TEST_F(CutOneEnd, PasteAfterTheRememberedNodeWasDeleted)
{
    // Deletes the node that the held edge remembers. The paste must then bring in a alone and not
    // connect to the deleted b.
    digraph->discardNode((*graph)['b']);
    digraph->paste(&clip, 0, 0, nullptr, nullptr);
    EXPECT_EQ(digraph->numberOfNodes(), 1);
    EXPECT_EQ(digraph->numberOfEdges(), 0);
    EXPECT_EQ(digraph->validTopology(), 1);
}

TEST(GRDigraphEditing, EditingIntoItselfDoesNothing)
{
    auto graph = makeGraph("ab", "ab");
    GRDigraph* digraph = graph->digraph.get();
    GRDList nodes = listOf({(*graph)['a'], (*graph)['b']});
    GRDList edges = listOf({graph->edges[0]});
    // Source and destination are the same digraph, so carrying any of these out would remove or
    // double its own contents.
    digraph->cut(&nodes, &edges, digraph);
    digraph->copy(&nodes, &edges, digraph);
    digraph->moveDigraph(digraph);
    EXPECT_EQ(digraph->numberOfNodes(), 2);
    EXPECT_EQ(digraph->numberOfEdges(), 1);
    EXPECT_EQ(digraph->validTopology(), 1);
}

TEST(GRDigraphEditing, DuplicateOffsetsByHalfTheAverageSize)
{
    auto graph = makeGraph("a", "");
    GRNode* a = (*graph)['a'];
    a->moveTo(100, 50);
    GRDList nodes = listOf({a});
    GRDList edges;
    GRDList newNodes;
    GRDList newEdges;
    graph->digraph->duplicate(&nodes, &edges, &newNodes, &newEdges);
    ASSERT_EQ(newNodes.itemsInDList(), 1);
    auto* copy = static_cast<GRNode*>(newNodes.pFirstDListOb()->pObject());
    // The copy lands 20 to the right in x and 20 lower in y than the original at 100, 50.
    EXPECT_EQ(copy->x(), 120);
    EXPECT_EQ(copy->y(), 30);
    EXPECT_EQ(graph->digraph->numberOfNodes(), 2);
}

TEST(GRDigraphEditing, ClearDeletesTheSelectionWithItsEdges)
{
    auto graph = makeGraph("abc", "ab bc");
    // Selecting b is enough to delete both edges, as each has an end there; a stays with degree 0.
    GRDList nodes = listOf({(*graph)['b']});
    GRDList edges;
    graph->digraph->clear(&nodes, &edges);
    EXPECT_EQ(graph->digraph->numberOfNodes(), 2);
    EXPECT_EQ(graph->digraph->numberOfEdges(), 0);
    EXPECT_EQ((*graph)['a']->degree(), 0);
}

TEST(GRDigraphEditing, MoveDigraphTakesEverythingOver)
{
    auto from = makeGraph("abc", "ab bc");
    GRDigraph into(nullptr, 0);
    into.moveDigraph(from->digraph.get());
    EXPECT_EQ(from->digraph->numberOfNodes(), 0);
    EXPECT_EQ(into.numberOfNodes(), 3);
    EXPECT_EQ(into.numberOfEdges(), 2);
    EXPECT_EQ(into.validTopology(), 1);
    // The nodes themselves change owner and are not copied, so the old graph's lookup still finds
    // a, now in the new digraph.
    EXPECT_EQ((*from)['a']->pDigraph(), &into);
}

TEST(GRDigraphEditing, MovingAndQueryRectangles)
{
    auto graph = makeGraph("ab", "ab");
    (*graph)['a']->moveTo(-100, 0);
    (*graph)['b']->moveTo(100, 0);
    // The nodes lie evenly on both sides of 0, so the bounding rectangle is already centred there
    // and nothing shifts.
    graph->digraph->moveTo(0, 0);
    EXPECT_EQ(graph->digraph->pBoundingRect()->x(), 0);
    EXPECT_EQ((*graph)['a']->x(), -100);

    GRRect query(GRPoint(-100, 0), 10, 10);
    GRDList nodes = listOf({(*graph)['b']});
    GRDList edges;
    // With 0 the selected b stays in front and a, inside the rectangle, joins it. With 1 below,
    // the earlier a and the edge are gone and only b, outside the rectangle, is left.
    graph->digraph->copyWithinQueryRect(&query, &nodes, &edges, 0);
    EXPECT_EQ(graph->namesOf(&nodes), "ba");
    EXPECT_EQ(edges.itemsInDList(), 1);
    graph->digraph->copyNotWithinQueryRect(&query, &nodes, &edges, 1);
    EXPECT_EQ(graph->namesOf(&nodes), "b");
    EXPECT_EQ(edges.itemsInDList(), 0);
}

TEST(GRDigraphEditing, SelectingBendsSelectsTheBentEdgeOnce)
{
    auto graph = makeGraph("ab", "ab");
    GREdge* edge = graph->edges[0];
    GRPathDigraph* path = graph->digraph->addPathDigraph(edge);
    ASSERT_NE(path, nullptr);
    GRNode* bend1 = path->addNode();
    GRNode* bend2 = path->addNode();
    GRDList nodes = listOf({bend1, bend2});
    // The edge is named directly and also reached through each of its two bends, but must come out
    // once. The bends themselves are not returned as nodes.
    GRDList edges = listOf({edge});
    GRDList nodesOut;
    GRDList edgesOut;
    graph->digraph->buildTopologicalObjectLists(&nodes, &edges, &nodesOut, &edgesOut, 1, 1);
    EXPECT_EQ(nodesOut.itemsInDList(), 0);
    ASSERT_EQ(edgesOut.itemsInDList(), 1);
    EXPECT_EQ(edgesOut.pFirstDListOb()->pObject(), edge);
}

} // namespace
