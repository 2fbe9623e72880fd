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

GRRecalcDFS::GRRecalcDFS(const GRRecalcDFS& other)
    : GRDFS()
{
    GRRecalcDFSmemberCopy(other);
}

GRRecalcDFS& GRRecalcDFS::operator=(const GRRecalcDFS& other)
{
    GRRecalcDFSmemberCopy(other);
    return *this;
}

void GRRecalcDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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
    if (digraphs)
        digraphs_.copyDList(digraphs);
}

GRListRecalcDFS::GRListRecalcDFS(const GRListRecalcDFS& other)
    : GRRecalcDFS()
{
    GRListRecalcDFSmemberCopy(other);
}

GRListRecalcDFS& GRListRecalcDFS::operator=(const GRListRecalcDFS& other)
{
    GRListRecalcDFSmemberCopy(other);
    return *this;
}

void GRListRecalcDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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
    delete cell;
    layoutAndUpdateCollapsedNode(digraph);
}
