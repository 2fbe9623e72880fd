/*
 * Walks a recalculation digraph depth first and collapses or expands the digraph each node
 * represents. Collapsing happens in postorder, so what lies below a node is done before the node
 * itself; expanding happens in preorder, from the top down. Nodes that represent no digraph are
 * passed over. The file variant instead collapses listed nodes inside those digraphs and uses up
 * each list entry it meets.
 */
#include "gr/GRCollapseDFS.h"

#include "GRDigraphModelFile.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

namespace {

GRDigraph* representedBy(GRNode* node)
{
    return node ? node->pRepresentedDigraph() : nullptr;
}

} // namespace

// ---- GRCollapseDFS ----

GRCollapseDFS::GRCollapseDFS() = default;

GRCollapseDFS::GRCollapseDFS(GRDigraph* recalculation)
    : GRDFS(recalculation, 1, 0)
{
}

GR_COPY_DEFINE(GRCollapseDFS, GRDFS());

void GRCollapseDFS::GRCollapseDFSmemberCopy(const GRCollapseDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRCollapseDFS::postorderDepthFirstSearch(GRNode* node)
{
    if (GRDigraph* digraph = representedBy(node))
        digraph->collapse();
}

// ---- GRDepCollapseDFS ----

GRDepCollapseDFS::GRDepCollapseDFS() = default;

GRDepCollapseDFS::GRDepCollapseDFS(GRDigraph* recalculation)
    : GRDFS(recalculation, 1, 0)
{
}

GR_COPY_DEFINE(GRDepCollapseDFS, GRDFS());

void GRDepCollapseDFS::GRDepCollapseDFSmemberCopy(const GRDepCollapseDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRDepCollapseDFS::postorderDepthFirstSearch(GRNode* node)
{
    if (GRDigraph* digraph = representedBy(node))
        digraph->collapseDependent();
}

// ---- GRExpandDFS ----

GRExpandDFS::GRExpandDFS() = default;

GRExpandDFS::GRExpandDFS(GRDigraph* recalculation)
    : GRDFS(recalculation, 1, 0)
{
}

GR_COPY_DEFINE(GRExpandDFS, GRDFS());

void GRExpandDFS::GRExpandDFSmemberCopy(const GRExpandDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

// Preorder matters here: GRDFS calls this before it looks up the node's edges, so a digraph is
// expanded before the walk goes below its node.
void GRExpandDFS::preorderDepthFirstSearch(GRNode* node)
{
    if (GRDigraph* digraph = representedBy(node))
        digraph->expand();
}

// ---- GRFHCCollapseDFS ----

GRFHCCollapseDFS::GRFHCCollapseDFS() = default;

GRFHCCollapseDFS::GRFHCCollapseDFS(GRDigraph* recalculation)
    : GRDFS(recalculation, 1, 0)
{
}

GR_COPY_DEFINE(GRFHCCollapseDFS, GRDFS());

void GRFHCCollapseDFS::GRFHCCollapseDFSmemberCopy(const GRFHCCollapseDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRFHCCollapseDFS::postorderDepthFirstSearch(GRNode* node)
{
    if (GRDigraph* digraph = representedBy(node))
        digraph->fileHasCoordinatesCollapse();
}

// ---- GRFileCollapseDFS ----

GRFileCollapseDFS::GRFileCollapseDFS() = default;

GRFileCollapseDFS::GRFileCollapseDFS(GRDigraph* recalculation, GRDList* nodes)
    : GRDFS(recalculation, 1, 0)
{
    // Copies the cells, not the nodes, so removing entries during the walk leaves the caller's
    // list whole.
    if (nodes)
        nodes_.copyDList(nodes);
}

GR_COPY_DEFINE(GRFileCollapseDFS, GRDFS());

// Copies the base state only; the nodes still waiting in nodes_ stay with the source.
void GRFileCollapseDFS::GRFileCollapseDFSmemberCopy(const GRFileCollapseDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRFileCollapseDFS::postorderDepthFirstSearch(GRNode* node)
{
    GRDigraph* digraph = representedBy(node);
    if (!digraph)
        return;
    const bool keepGeometry = modelFileHasCoordinates(digraph);
    for (GRNode* listed : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        // Taking the cell out uses the entry up, so a node listed once is collapsed at most once.
        // The unlinked cell is ours to delete.
        GRDListOb* cell = nodes_.searchAndRemoveFromDList(listed);
        if (!cell)
            continue;
        delete cell;
        if (!keepGeometry) {
            listed->collapse(1);
            continue;
        }
        // The node keeps the size and pads it was read with.
        const int clipping = listed->disableClipping();
        // The changed setting lasts only for the collapse; the saved value goes back whichever
        // result comes out.
        listed->disableClipping(1);
        const int result = listed->topologicalCollapse();
        if (result == 7 || result == 9)
            listed->geometricCollapse();
        listed->disableClipping(clipping);
    }
}
