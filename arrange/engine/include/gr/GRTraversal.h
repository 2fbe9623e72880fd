#pragma once

#include "gr/GRDList.h"

class GRBDigraph;
class GRDigraph;
class GREdge;
class GRNode;
class GRTravInfo;

// The traversal engine. A run walks a digraph (its nodes and the bend nodes of
// its connected paths) from seed nodes along out-edges (seed mode 1), in-edges
// (mode 3) or both (mode 2), restarting in every component the seeds did not
// reach. In topological mode (modes 1 and 3) a node is expanded only once all
// its incoming (mode 1) or outgoing (mode 3) edges have been traversed; a cycle
// is broken by reversing edges for the run. Every step is a virtual hook that
// the algorithms override. Breadth-first by default.
//
// Each traversal puts one record on every node (stacked on the node's internal
// user field) on its first run, reuses them emptied on later runs and takes them
// off when destroyed. The node and edge marks are shared state of the digraph,
// so traversals of one digraph run one after another.
class GRTraversal : public GRObject {
public:
    GRTraversal();
    GRTraversal(GRDigraph* digraph, int seedMode, int topological);
    // A copy takes the digraph, the seed mode and the topological option; it
    // starts with empty lists and no records.
    GR_COPY_PROTOCOL(GRTraversal);
    ~GRTraversal() override;

    // An edge led to a node already reached.
    virtual void vTouched(GRNode* parent, GRNode* child);
    // A node is reached for the first time (no parent for seeds and component roots).
    virtual void vUnTouched(GRNode* parent, GRNode* child);
    virtual void newTravInfos(GRDigraph* digraph);
    virtual void newBDigraphTravInfos(GRBDigraph* digraph);
    virtual void deleteTravInfos(GRDigraph* digraph);
    virtual void deleteBDigraphTravInfos(GRBDigraph* digraph);
    virtual GRTravInfo* newTravInfo();
    virtual void emptyTravInfos(GRDigraph* digraph);
    virtual void emptyBDigraphTravInfos(GRBDigraph* digraph);
    virtual void preInitTopologicalSort();
    virtual void emptyInformation();
    virtual void seedTraversalQDList();
    virtual void undirectedSeedTraversalQDList();
    virtual void buildListOfPseudoRoots(GRDList* list);
    virtual void postInitTopologicalSort();
    virtual int continueTraversal();
    virtual GRDListOb* moreUnTouchedNodes();
    virtual void preorderTraversal(GRNode* node);
    virtual void postorderTraversal(GRNode* node);
    virtual void traversalWrapper(GRNode* node);
    virtual void traversalBody(GRNode* node, GRDList* edges);
    virtual void vUnTouchedWithEdge(GRNode* parent, GRNode* child, GREdge* edge);
    virtual void actOnUnFiredChild(GRNode* parent, GRNode* child, GREdge* edge);
    virtual void actOnReadyChild(GRNode* parent, GRNode* child, GREdge* edge);
    virtual void actOnNowReadyChild(GRNode* parent, GRNode* child, GREdge* edge);
    virtual void vTouchedWithEdge(GRNode* parent, GRNode* child, GREdge* edge);
    // The subtree of the child is finished.
    virtual void vPostRecursion(GRNode* parent, GRNode* child);
    // A stalled topological run fired this node to break a cycle.
    virtual void vConnectedSubDigraph(GRNode* node);
    // A new component starts at the node; null once no untouched node is left.
    virtual void vDisconnectedSubDigraph(GRNode* node);
    virtual GRDListOb* chooseDisconnectedSubDigraphRoot();

    void traverse();
    // One run of traverse() with the topological option set.
    void traverseTopologically();
    void traversalAllInQueue();
    int connectedSubDigraph();
    void disconnectedSubDigraph();
    GREdge* findLocalCycleEdge();
    GREdge* findLocalCycleEdge(GRNode* start, GRNode* from);
    void markTouched(GRDList* nodes);
    void markAllReflexivesTraversed(GRBDigraph* digraph);
    void unTouched(GRNode* parent, GRNode* child, GREdge* edge);
    void touched(GRNode* parent, GRNode* child, GREdge* edge);

    // The node's current record, unchecked.
    GRTravInfo* pTravInfo(GRNode* node) const;
    void pTravInfo(GRNode* node, GRTravInfo* record);
    void deleteTravInfoOfNode(GRNode* node);

    GRDigraph* pDigraph() const { return digraph_; }
    GRDigraph* pDigraph(GRDigraph* digraph) { return digraph_ = digraph; }
    int seedMode() const { return seedMode_; }
    int seedMode(int mode) { return seedMode_ = mode; }
    int topological() const { return topological_; }
    int topological(int value) { return topological_ = value; }
    int travInfosMade() const { return travInfosMade_; }
    GRDList* pTraversalDList() { return &traversalDList_; }
    GRDList* pTraversalQDList() { return &traversalQDList_; }
    GRDList* pPotentialRootDList() { return &potentialRootDList_; }
    GRDList* pUnFiredQDList() { return &unFiredQDList_; }
    GRDList* pReversedEdgeDList() { return &reversedEdgeDList_; }
    GRDList* pLocalTouchedNodeDList() { return &localTouchedNodeDList_; }

protected:
    // Follows one edge from the node: the common step of every edge list walk.
    void followEdge(GRNode* node, GREdge* edge);
    // The edge lists a visit walks, in order, for the seed mode.
    int edgeListsToFollow(GRNode* node, GRDList* lists[2]) const;
    // Lets a depth-first search run the touched hook after the subtree that the
    // edge just made ready; answers whether it took over the call.
    virtual bool deferTouchedAfterChild(GRNode* parent, GRNode* child, GREdge* edge);

private:
    void removeFromUnFired(GRNode* node);
    // Breaks the cycles through the node for the run: its untraversed edges
    // towards the nodes it waits for are reversed (and listed for restoring).
    void reverseWaitingEdges(GRNode* node);

    GRDigraph* digraph_ = nullptr;
    int seedMode_ = 1;
    int topological_ = 0;
    GRDList traversalDList_;
    int travInfosMade_ = 0;
    GRDList traversalQDList_;
    GRDList potentialRootDList_;
    GRDList unFiredQDList_;
    GRDList reversedEdgeDList_;
    GRDList localTouchedNodeDList_;
};
