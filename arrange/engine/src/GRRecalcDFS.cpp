/*
 * Lays out nested digraphs and refreshes the nodes they are collapsed into. The work is done in
 * postorder, so a digraph inside another is handled before the outer one, and GRListRecalcDFS
 * limits it to the digraphs in its own list.
 */
#include "gr/GRRecalcDFS.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"

// ---- GRRecalcDFS ----

GRRecalcDFS::GRRecalcDFS() = default;

GRRecalcDFS::GRRecalcDFS(GRDigraph* recalculation)
    : GRDFS(recalculation, 1, 0)
{
}

GR_COPY_DEFINE(GRRecalcDFS, GRDFS());

void GRRecalcDFS::GRRecalcDFSmemberCopy(const GRRecalcDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRRecalcDFS::postorderDepthFirstSearch(GRNode* node)
{
    if (GRDigraph* digraph = node->pRepresentedDigraph())
        layoutAndUpdateCollapsedNode(digraph);
}

void GRRecalcDFS::layoutAndUpdateCollapsedNode(GRDigraph* digraph)
{
    // Unless the layout succeeds, the collapsed node keeps its old geometry.
    if (!digraph || digraph->layout() != GR_LAYOUT_DONE)
        return;
    GRNavigationMgr* manager = digraph->pNavigationMgr();
    if (!manager || manager->topDown())
        return;
    if (GRNode* node = digraph->pCollapsedIntoNode())
        node->geometricCollapse();
}

// ---- GRListRecalcDFS ----

GRListRecalcDFS::GRListRecalcDFS() = default;

GRListRecalcDFS::GRListRecalcDFS(GRDigraph* recalculation, GRDList* digraphs)
    : GRRecalcDFS(recalculation)
{
    // A copy, so that taking cells out during the search leaves the caller's list alone.
    if (digraphs)
        digraphs_.copyDList(digraphs);
}

GR_COPY_DEFINE(GRListRecalcDFS, GRRecalcDFS());

void GRListRecalcDFS::GRListRecalcDFSmemberCopy(const GRListRecalcDFS& other)
{
    if (&other != this)
        GRRecalcDFS::operator=(other);
}

void GRListRecalcDFS::postorderDepthFirstSearch(GRNode* node)
{
    GRDigraph* digraph = node->pRepresentedDigraph();
    GRDListOb* cell = digraph ? digraphs_.searchAndRemoveFromDList(digraph) : nullptr;
    if (!cell)
        return;
    // The removed cell is ours to delete; with it gone, a digraph listed once is laid out once.
    delete cell;
    layoutAndUpdateCollapsedNode(digraph);
}
