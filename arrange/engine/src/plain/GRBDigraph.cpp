/*
 * Lets C callers read and change a digraph's nodes and edges through free functions that take the
 * digraph as first argument. The written-out functions go straight to the member function; a null
 * digraph leaves everything untouched and yields null, or 0 for the edge test. They do not test
 * the node and edge arguments, which reach the member functions as given.
 */
#include "gr/plain/GRBDigraph.h"

#include "gr/GRBDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_GETTER(GRDList*, GRBDigraph, pEdgeDList, pEdgeDList, nullptr)
GR_PLAIN_GETTER(GRDList*, GRBDigraph, pDrawEdgeDList, pDrawEdgeDList, nullptr)
GR_PLAIN_GETTER(GRDList*, GRBDigraph, pNodeDList, pNodeDList, nullptr)
GR_PLAIN_GETTER(GRDList*, GRBDigraph, pDrawNodeDList, pDrawNodeDList, nullptr)

GREdge* addEdge(GRBDigraph* digraph, GRNode* from, GRNode* to)
{
    return digraph ? digraph->addEdge(from, to) : nullptr;
}

GREdge* insertEdge(GRBDigraph* digraph, GREdge* edge, GRNode* from, GRNode* to)
{
    return digraph ? digraph->insertEdge(edge, from, to) : nullptr;
}

GRBDigraph* discardEdge(GRBDigraph* digraph, GREdge* edge)
{
    // The digraph comes back whether or not a discard took place, so calls can be chained.
    if (digraph)
        digraph->discardEdge(edge);
    return digraph;
}

GRBDigraph* discardNode(GRBDigraph* digraph, GRNode* node)
{
    if (digraph)
        digraph->discardNode(node);
    return digraph;
}

GREdge* removeEdge(GRBDigraph* digraph, GREdge* edge)
{
    return digraph ? digraph->removeEdge(edge) : nullptr;
}

GR_PLAIN_GETTER(GRNode*, GRBDigraph, addNode, addNode, nullptr)

GRNode* insertNode(GRBDigraph* digraph, GRNode* node)
{
    return digraph ? digraph->insertNode(node) : nullptr;
}

GRNode* removeNode(GRBDigraph* digraph, GRNode* node)
{
    return digraph ? digraph->removeNode(node) : nullptr;
}

int edgeExists(GRBDigraph* digraph, GRNode* from, GRNode* to)
{
    return digraph ? digraph->edgeExists(from, to) : 0;
}

GREdge* pExistingEdge(GRBDigraph* digraph, GRNode* from, GRNode* to)
{
    return digraph ? digraph->pExistingEdge(from, to) : nullptr;
}

GRDList* buildExistingEdgeDList(GRBDigraph* digraph, GRNode* from, GRNode* to, GRDList* result)
{
    // The answer is the caller's own list, so null means that the digraph was null or that the
    // caller passed null as result.
    if (!digraph)
        return nullptr;
    digraph->buildExistingEdgeDList(from, to, result);
    return result;
}

GR_PLAIN_CAST_DOWN(GRBDigraph)
}
