#pragma once

#include "gr/GRObject.h"

class GRDList;
class GRDigraph;
class GRNode;
class GRView;

// The link between a view or digraph and its node in a navigation manager's
// navigation digraph. The node is set exactly while the owner takes part in
// at least one navigation relationship. Copying a navigator copies nothing.
class GRNavigator : public GRObject {
public:
    GRNavigator() = default;
    GR_COPY_PROTOCOL(GRNavigator);
    ~GRNavigator() override;

    // Does nothing here; the from- and to-navigators discard their owner's.
    virtual void discardNavigationRelationships();
    virtual GRNode* setpNavigationNode(GRNode* node);
    virtual GRNode* getpNavigationNode();

protected:
    // Forgets the navigation node; the node forgets the owner when it stands for it.
    void releaseNavigationNode(GRObject* owner);

private:
    GRNode* navigationNode_ = nullptr;
};

// The navigator of a node or an edge: the digraphs it navigates to are the to
// nodes of its navigation node's out-edges.
class GRFromNavigator : public GRNavigator {
public:
    explicit GRFromNavigator(GRView* view = nullptr);
    GR_COPY_PROTOCOL(GRFromNavigator);
    ~GRFromNavigator() override;

    void discardNavigationRelationships() override;

    int hasNavigateToDigraphs();
    // Empties the list, then appends the navigated-to digraphs in out-edge order.
    void buildNavigateToDigraphDList(GRDList* digraphs);
    GRView* pView() const { return view_; }

private:
    GRView* view_ = nullptr;
};

// The navigator of a digraph: the views that navigate to it are the from nodes
// of its navigation node's in-edges.
class GRToNavigator : public GRNavigator {
public:
    explicit GRToNavigator(GRDigraph* digraph = nullptr);
    GR_COPY_PROTOCOL(GRToNavigator);
    ~GRToNavigator() override;

    void discardNavigationRelationships() override;

    int hasNavigateFromViews();
    // Empties the list, then appends the navigating views in in-edge order.
    void buildNavigateFromViewDList(GRDList* views);
    GRDigraph* pDigraph() const { return digraph_; }

private:
    GRDigraph* digraph_ = nullptr;
};
