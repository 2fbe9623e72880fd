#pragma once

#include "gr/GRDList.h"

#include <cstdint>

class GRDigraph;
class GREdge;
class GRNode;
class GRRect;
class GRSharedView;
class GRStyleBDigraph;

// The basic directed graph: nodes and edges in insertion order, the drawing
// lists beside them, and every change of topology, done so that edge ends stay
// consistently connected and every layout style's view hears of the change.
// GRDigraph and GRPathDigraph derive from it and supply the node, edge and
// shared-view factories.
//
// The digraph owns the nodes and edges of its node and edge lists. A node or
// edge leaves through a remove operation (the caller then owns it) or a
// discard operation (it is deleted). An edge with an end that is not
// connected is kept on the disconnected-edge list, from which it reattaches
// when the node it remembers is inserted.
//
// Nodes and edges know their cells in the node, edge and drawing lists, so
// taking them out is constant time. Those lists may be reordered, emptied and
// refilled freely; their cells must not be spliced into other lists.
class GRBDigraph : public GRObject {
public:
    GRBDigraph();
    // Empty lists and no shared view, then a deep copy of the other.
    GR_COPY_PROTOCOL(GRBDigraph);
    // Empties the topology, then the contents. Derived classes run these in
    // their own destructors, while their factories and views still work.
    ~GRBDigraph() override;

    virtual int edgeExists(GRNode* from, GRNode* to);
    // The edge from `from` to `to`; a segment of a bent edge stands for the
    // bent edge unless one of the nodes is a bend node. O(out-degree of from).
    virtual GREdge* pExistingEdge(GRNode* from, GRNode* to);
    virtual GREdge* addEdge(GRNode* from, GRNode* to);
    virtual GREdge* insertEdge(GREdge* edge, GRNode* from, GRNode* to);
    virtual void discardEdge(GREdge* edge);
    virtual GREdge* removeEdge(GREdge* edge);
    virtual GRNode* addNode();
    virtual GRNode* insertNode(GRNode* node);
    virtual void discardNode(GRNode* node);
    // The node leaves with its edges attached to it; their far ends are
    // disconnected but remember their nodes.
    virtual GRNode* removeNode(GRNode* node);
    virtual void emptyContents();
    virtual void emptyTopology();
    virtual void reverseReversedEdges();
    virtual void reverseAllEdges();
    // The copy of a node of `other` during a deep copy, or null.
    virtual GRNode* pPrimeNode(const GRBDigraph* other, GREdge* edge, GRNode* node);
    // Grows the rectangle over every node: a visible node's whole rectangle,
    // an invisible one's centre.
    virtual void updateBoundsOfRect(GRRect* rect);
    virtual void moveWithoutOcclude(long dx, long dy);
    virtual GREdge* newEdge();
    virtual GRNode* newNode();
    virtual void nullInternalUserFields();
    virtual void markAllNodesUnTouched();
    virtual void markAllEdgesUnTraversed();
    virtual GRSharedView* newSharedView(GRObject* subject);
    virtual GRNode* getFirstNode();
    virtual GREdge* getFirstEdge();
    virtual GRNode* getLastNode();
    virtual GREdge* getLastEdge();
    virtual void move(long dx, long dy);
    virtual void updatePointers(GRDigraph* digraph, GRBDigraph* parent);
    virtual void updateNodePointers(GRDigraph* digraph, GRBDigraph* parent);
    virtual void updateEdgePointers(GRDigraph* digraph, GRBDigraph* parent);
    // The style whose view pStyleBDigraph answers.
    virtual int vLayoutStyle();

    // Replaces this topology by a copy of the other's; each source node and
    // edge is left pointing at its copy through its internal user field.
    void deepCopy(const GRBDigraph* other);
    // The view of vLayoutStyle(), made on first use; null without a style.
    GRStyleBDigraph* pStyleBDigraph();
    GRSharedView* pSharedView() const { return sharedView_; }

    GRDList* pEdgeDList() { return &edges_; }
    GRDList* pDrawEdgeDList() { return &drawEdges_; }
    GRDList* pNodeDList() { return &nodes_; }
    GRDList* pDrawNodeDList() { return &drawNodes_; }
    // Edges of this digraph, not of a path, with an end that is not connected;
    // the most recently disconnected first.
    GRDList* pDisconnectedEdgeDList() { return &disconnectedEdges_; }
    long numberOfNodes() const { return nodes_.itemsInDList(); }
    long numberOfEdges() const { return edges_.itemsInDList(); }

    // Deletes the traversal records of every node.
    void deleteAllTravInfos();
    void discardEdges();
    // Discards the first edge of the list until it is empty or a pass
    // discards nothing (an edge of another digraph stays listed).
    void discardEdges(GRDList* edges);
    void discardNodes();

    long numberOfRoots();
    long numberOfLeaves();
    void buildListOfRoots(GRDList* list);
    void buildListOfLeaves(GRDList* list);
    GRNode* pHighestDegreeNode();
    void sumOfWidthsAndHeights(long& widths, long& heights);
    long sumOfWidths();
    long sumOfHeights();
    // Orients every listed edge between listed nodes from the earlier node to
    // the later one; a null list stands for the digraph's own.
    void reverseEdgesWithNodeDList(GRDList* nodes, GRDList* edges);
    void buildExistingEdgeDList(GRNode* from, GRNode* to, GRDList* result);
    long randMax() const { return 2147483647; }

    // The drawing lists through the cells their objects know.
    void appendToDrawNodeDList(GRNode* node);
    void appendToDrawEdgeDList(GREdge* edge);
    bool takeOffDrawNodeDList(GRNode* node);
    bool takeOffDrawEdgeDList(GREdge* edge);

protected:
    // Derived classes store the result of newSharedView once constructed.
    void pSharedView(GRSharedView* shared);
    // Puts the edge at the front of the disconnected-edge list, or takes it off.
    void listAsDisconnected(GREdge* edge);
    void unlistAsDisconnected(GREdge* edge);
    // Links an edge into the edge list after the position (null: at the
    // front) and answers its cell.
    GRDListOb* linkEdgeAfter(GRDListOb* after, GREdge* edge);
    // The cell of a listed node or edge, or null.
    GRDListOb* cellOfNode(GRNode* node);
    GRDListOb* cellOfEdge(GREdge* edge);

private:
    friend class GREdge;

    // Connects the remembered ends of disconnected edges that wait for the node.
    void reattachWaitingEdges(GRNode* node);

    GRSharedView* sharedView_ = nullptr;
    GRDList edges_;
    GRDList drawEdges_;
    GRDList nodes_;
    GRDList drawNodes_;
    GRDList disconnectedEdges_;
    // Orders the disconnected-edge list: a larger stamp is nearer the front.
    std::uint64_t disconnectStamp_ = 0;
};
