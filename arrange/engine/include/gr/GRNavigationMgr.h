#pragma once

#include "gr/GRDList.h"

class GRDigraph;
class GREdge;
class GRNavigationFile;
class GRNode;
class GRSubjectView;
class GRView;

// Holds a set of digraphs that belong together, such as a network drawn on
// several levels. A node or edge of one digraph can navigate to another
// digraph of the same manager, its inner drawing; the manager records these
// relationships in its navigation digraph, orders re-layout, collapsing and
// expanding through its recalculation digraph (inner drawings first), and
// keeps the edges between nodes of different digraphs in its inter digraph.
// Those three digraphs are made on first use and owned, as are the managed
// digraphs.
//
// Recalculation answers 6 when something was laid out and 7 otherwise.
// Relationship changes answer the manager, or null when refused.
class GRNavigationMgr : public GRObject {
public:
    GRNavigationMgr();
    // The copy manages copies of the other's digraphs with the same
    // relationships and collapses.
    GR_COPY_PROTOCOL_FROM(GRNavigationMgr, GRNavigationMgr&);
    ~GRNavigationMgr() override;

    GRSubjectView* pSubjectView() override;
    int isCopyDependent() override;

    virtual GRDigraph* addDigraph();
    // Null for the manager's own digraphs and for a digraph of another
    // manager; a digraph already held is answered and not listed again.
    virtual GRDigraph* insertDigraph(GRDigraph* digraph);
    virtual void discardDigraph(GRDigraph* digraph);
    // Every relationship of the digraph and of its views goes; the caller owns
    // the answer, which no longer names this manager. Null when not held here.
    virtual GRDigraph* removeDigraph(GRDigraph* digraph);
    virtual GRNavigationMgr* addNavigationRelationship(GRView* view, GRDigraph* digraph);
    // Expands the view first when the digraph is collapsed into it.
    virtual GRNavigationMgr* discardNavigationRelationship(GRView* view, GRDigraph* digraph);
    virtual int recalculateAll();
    virtual int recalculateGraphs(GRDList* digraphs);
    virtual void collapseAll();
    virtual void expandAll();
    virtual int readNavigationFile(const char* name);
    // The two names form the model file names of digraphs that have none.
    virtual int writeNavigationFile(const char* name, const char* prefix, const char* suffix);
    virtual void emptyNavigationMgr();
    // A hook: answers 0.
    virtual int peekModelFile(const char* name);
    virtual GRNavigationMgr* addNavigationRelationshipNoSearch(GRView* view, GRDigraph* digraph);
    virtual void addToRecalculationDigraph(GRDigraph* recalculation, GREdge* navigationEdge);
    virtual void discardFromRecalculationDigraph(GRDigraph* recalculation, GREdge* navigationEdge);
    virtual GRDigraph* pFindFromView(GRView* view);
    virtual GRDigraph* pFindToDigraph(GRDigraph* digraph);
    virtual GRDigraph* newDigraph();
    virtual GRNavigationFile* newNavigationFile();

    // The relationship that a navigation edge of another manager stands for,
    // between the copies of its view and digraph.
    GRNavigationMgr* addNavigationRelationship(GRNavigationMgr* source, GREdge* navigationEdge);
    // Joins nodes of two held digraphs; an edge between different digraphs
    // lives in the inter digraph, remembering its nodes without being listed
    // at either of them.
    GREdge* addEdge(GRNode* from, GRNode* to);
    void discardDigraphs();
    int hasNavigationInformationToDiscard(GRDigraph* digraph) const;

    GRNode* pFromRecalculationNode(GRDigraph* recalculation, GREdge* navigationEdge);
    GRNode* pToRecalculationNode(GRDigraph* recalculation, GREdge* navigationEdge);
    GRNode* pFindRecalculationNode(GRDigraph* recalculation, GRDigraph* digraph);

    GRDList* pDigraphDList() { return &digraphs_; }
    // Each made on first use; storing one does not delete the one held.
    GRDigraph* pRecalculationDigraph();
    GRDigraph* pNavigationDigraph();
    GRDigraph* pInterDigraph();
    GRDigraph* pRecalculationDigraph(GRDigraph* digraph) { return recalculation_ = digraph; }
    GRDigraph* pNavigationDigraph(GRDigraph* digraph) { return navigation_ = digraph; }
    GRDigraph* pInterDigraph(GRDigraph* digraph) { return inter_ = digraph; }
    GRDigraph* pQueryRecalculationDigraph() const { return recalculation_; }
    GRDigraph* pQueryNavigationDigraph() const { return navigation_; }
    GRDigraph* pQueryInterDigraph() const { return inter_; }
    GRNavigationFile* pNavigationFile();
    GRNavigationFile* pNavigationFile(GRNavigationFile* file) { return navigationFile_ = file; }

    int topDown(int value) { return topDown_ = value; }
    int topDown() const { return topDown_; }
    long untitledIndex(long value) { return untitledIndex_ = value; }
    long untitledIndex() const { return untitledIndex_; }
    int layoutNavigateToDigraphsOnCollapse(int value) { return layoutOnCollapse_ = value; }
    int layoutNavigateToDigraphsOnCollapse() const { return layoutOnCollapse_; }
    int restoreNodeSizesOnExpand(int value) { return restoreNodeSizes_ = value; }
    int restoreNodeSizesOnExpand() const { return restoreNodeSizes_; }
    int generateAllGraphDrawingLists(int value) { return generateAllDrawingLists_ = value; }
    int generateAllGraphDrawingLists() const { return generateAllDrawingLists_; }
    int isCopyDependent(int value) { return isCopyDependent_ = value; }
    void* pUserField(void* value) { return userField_ = value; }
    void* pUserField() const { return userField_; }

private:
    // A digraph of the manager's own, that draws nothing.
    GRDigraph* newServiceDigraph();
    void deleteNavigationFile();

    GRDList digraphs_;
    GRDigraph* recalculation_ = nullptr;
    GRDigraph* navigation_ = nullptr;
    GRDigraph* inter_ = nullptr;
    int topDown_ = 0;
    long untitledIndex_ = 1;
    int layoutOnCollapse_ = 0;
    int restoreNodeSizes_ = 1;
    int generateAllDrawingLists_ = 1;
    int isCopyDependent_ = 0;
    GRSubjectView* subjectView_ = nullptr;
    void* userField_ = nullptr;
    GRNavigationFile* navigationFile_ = nullptr;
};
