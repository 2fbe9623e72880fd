#pragma once

#include "gr/GRDFS.h"

class GRBicInfo;

// Depth-first numbering, subtree sizes, low points, cut vertices and block
// marks. Every edge of a block gets a GRInt with the block's number (from 1) in
// its internal user field; the marks and records stay until the search is
// destroyed. buildBlockTreeFromMarkings then splits every cut vertex into one
// copy per block and builds the digraph's block tree. A search is used for one
// run.
class GRBiconn : public GRDFS {
public:
    GRBiconn(GRDigraph* digraph, int seedMode);
    GR_COPY_PROTOCOL(GRBiconn);
    ~GRBiconn() override;

    void vTouched(GRNode* parent, GRNode* child) override;
    void vUnTouched(GRNode* parent, GRNode* child) override;
    void deleteBDigraphTravInfos(GRBDigraph* digraph) override;
    GRTravInfo* newTravInfo() override;
    void preInitTopologicalSort() override;
    void postInitTopologicalSort() override;
    void vPostRecursion(GRNode* parent, GRNode* child) override;
    void preorderDepthFirstSearch(GRNode* node) override;

    // The parent took its lowest ancestor from a finished child.
    virtual void newLowFromBelow(GRNode* parent, GRNode* child);
    // A non-tree edge gave the node a lower ancestor.
    virtual void newLowFromAbove(GRNode* node, GRNode* ancestor);
    virtual void vNewBlock(GRNode* parent, GRNode* child);
    // The edge received the block number.
    virtual void vMark(GREdge* edge, int block);

    // The depth-first number of the node's lowest ancestor (2147483647 for none).
    int low(GRNode* node) const;
    void markEdgesBelow(GRNode* node);
    void markIncidentEdges(GRNode* node);
    void findEdgesInOneBlock(GRNode* node, GRDList* result);
    void buildBlockTreeFromMarkings();
    void deleteBDigraphEdgeTravInfos(GRBDigraph* digraph);
    void deleteTravInfo(GREdge* edge);

    GRBicInfo* pBicInfo(GRNode* node) const;
    GRDList* pRootDList() { return &rootDList_; }
    GRDList* pCutverticesDList() { return &cutverticesDList_; }
    int blockNumber() const { return blockNumber_; }
    int blockNumber(int value) { return blockNumber_ = value; }
    // Adds 1 and answers the value before.
    int increaseBlockNumber() { return blockNumber_++; }

private:
    void markEdge(GREdge* edge);
    void markCutvertex(GRNode* node);
    void splitCutvertex(GRNode* cutvertex);

    GRDList rootDList_;
    GRDList cutverticesDList_;
    int blockNumber_ = 0;
    int travCounter_ = 0;
};
