#include "gr/GRCollapseDFS.h"
#include "gr/GRCopy.h"

#include "GRDigraphModelFile.h"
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

GRCollapseDFS::GRCollapseDFS(const GRCollapseDFS& other)
    : GRDFS()
{
    GRCollapseDFSmemberCopy(other);
}

GRCollapseDFS& GRCollapseDFS::operator=(const GRCollapseDFS& other)
{
    GRCollapseDFSmemberCopy(other);
    return *this;
}

void GRCollapseDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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

GRDepCollapseDFS::GRDepCollapseDFS(const GRDepCollapseDFS& other)
    : GRDFS()
{
    GRDepCollapseDFSmemberCopy(other);
}

GRDepCollapseDFS& GRDepCollapseDFS::operator=(const GRDepCollapseDFS& other)
{
    GRDepCollapseDFSmemberCopy(other);
    return *this;
}

void GRDepCollapseDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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

GRExpandDFS::GRExpandDFS(const GRExpandDFS& other)
    : GRDFS()
{
    GRExpandDFSmemberCopy(other);
}

GRExpandDFS& GRExpandDFS::operator=(const GRExpandDFS& other)
{
    GRExpandDFSmemberCopy(other);
    return *this;
}

void GRExpandDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRExpandDFS::GRExpandDFSmemberCopy(const GRExpandDFS& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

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

GRFHCCollapseDFS::GRFHCCollapseDFS(const GRFHCCollapseDFS& other)
    : GRDFS()
{
    GRFHCCollapseDFSmemberCopy(other);
}

GRFHCCollapseDFS& GRFHCCollapseDFS::operator=(const GRFHCCollapseDFS& other)
{
    GRFHCCollapseDFSmemberCopy(other);
    return *this;
}

void GRFHCCollapseDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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
    if (nodes)
        nodes_.copyDList(nodes);
}

GRFileCollapseDFS::GRFileCollapseDFS(const GRFileCollapseDFS& other)
    : GRDFS()
{
    GRFileCollapseDFSmemberCopy(other);
}

GRFileCollapseDFS& GRFileCollapseDFS::operator=(const GRFileCollapseDFS& other)
{
    GRFileCollapseDFSmemberCopy(other);
    return *this;
}

void GRFileCollapseDFS::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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
        listed->disableClipping(1);
        const int result = listed->topologicalCollapse();
        if (result == 7 || result == 9)
            listed->geometricCollapse();
        listed->disableClipping(clipping);
    }
}
