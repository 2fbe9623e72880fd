/*
 * Runs a depth-first traversal on its own stack of frames instead of by recursion, so deep graphs
 * do not use up the call stack. traversalWrapper opens a frame for the start node; a child that is
 * ready gets a frame on top through actOnReadyChild, and the parent goes on when that frame is
 * popped. Subclasses hook into the steps before and after a node's subtree.
 */
#include "gr/GRDFS.h"

#include "gr/GRCopy.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

GRDFS::GRDFS() = default;

GRDFS::GRDFS(GRDigraph* digraph, int seedMode, int topological)
    : GRTraversal(digraph, seedMode, topological)
{
}

GR_COPY_DEFINE(GRDFS, GRTraversal());

void GRDFS::GRDFSmemberCopy(const GRDFS& other)
{
    if (&other != this)
        GRTraversal::operator=(other);
}

void GRDFS::preorderTraversal(GRNode* node)
{
    GRTraversal::preorderTraversal(node);
    preorderDepthFirstSearch(node);
}

void GRDFS::postorderTraversal(GRNode* node)
{
    postorderDepthFirstSearch(node);
}

void GRDFS::preorderDepthFirstSearch(GRNode*)
{
}

void GRDFS::postorderDepthFirstSearch(GRNode*)
{
}

void GRDFS::actOnReadyChild(GRNode* parent, GRNode* child, GREdge*)
{
    if (stack_.empty()) {
        traversalWrapper(child);
        vPostRecursion(parent, child);
        return;
    }
    // Inside a walk the child becomes the open node; its parent resumes with its
    // next edge once the child's subtree is finished.
    stack_.push_back({child, parent, nullptr, nullptr, {nullptr, nullptr}, 0, 0, false});
}

// Keeps the edge only while the child's frame is fresh on top, not started and holding no edge
// yet; false tells the caller that nothing was stored.
bool GRDFS::deferTouchedAfterChild(GRNode* parent, GRNode* child, GREdge* edge)
{
    if (stack_.empty())
        return false;
    Frame& top = stack_.back();
    if (top.started || top.node != child || top.parent != parent || top.deferredTouchedEdge)
        return false;
    top.deferredTouchedEdge = edge;
    return true;
}

void GRDFS::traversalWrapper(GRNode* node)
{
    // Only frames above base belong to this call, so a nested call stops before its caller's
    // frames.
    const std::size_t base = stack_.size();
    stack_.push_back({node, nullptr, nullptr, nullptr, {nullptr, nullptr}, 0, 0, false});
    while (stack_.size() > base) {
        const std::size_t top = stack_.size() - 1;
        if (!stack_[top].started) {
            stack_[top].started = true;
            preorderTraversal(stack_[top].node);
            // Fetched only now, because a push during preorderTraversal could invalidate a
            // reference taken earlier.
            Frame& frame = stack_[top];
            frame.listCount = edgeListsToFollow(frame.node, frame.lists);
            frame.cursor = frame.listCount ? frame.lists[0]->pFirstDListOb() : nullptr;
            continue;
        }
        Frame& frame = stack_[top];
        // When continueTraversal says stop, no more edges are followed, but each open node still
        // gets its postorder step.
        if (frame.list < frame.listCount && continueTraversal()) {
            if (GRDListOb* cell = frame.cursor) {
                // Advanced before the edge is followed, since followEdge may push the child's
                // frame and the parent must later resume at the next edge.
                frame.cursor = cell->pNextDListOb();
                followEdge(frame.node, static_cast<GREdge*>(cell->pObject()));
            } else if (++frame.list < frame.listCount) {
                frame.cursor = frame.lists[frame.list]->pFirstDListOb();
            }
            continue;
        }
        const Frame done = frame;
        stack_.pop_back();
        postorderTraversal(done.node);
        // Every frame above the first was opened by actOnReadyChild.
        if (stack_.size() > base) {
            vPostRecursion(done.parent, done.node);
            if (done.deferredTouchedEdge)
                vTouchedWithEdge(done.parent, done.node, done.deferredTouchedEdge);
        }
    }
}
