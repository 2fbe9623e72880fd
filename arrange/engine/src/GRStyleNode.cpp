/*
 * Ties a node to its constraint for one style and supplies empty defaults for the move, resize and
 * occlude hooks. The constraint is created on the first pConstraint() call, owned here and deleted
 * with the view.
 */
#include "gr/GRStyleNode.h"

#include "gr/GRConstraint.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"

GRStyleNode::GRStyleNode(GRSharedView* sharedView)
    : GRStyleView(sharedView)
{
}

GRStyleNode::GRStyleNode(GRStyleNode& other)
    : GRStyleView(nullptr)
{
    GRStyleNodememberCopy(other);
}

GRStyleNode& GRStyleNode::operator=(GRStyleNode& other)
{
    GRStyleNodememberCopy(other);
    return *this;
}

GRStyleNode::~GRStyleNode()
{
    delete constraint_;
}

void GRStyleNode::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRStyleNode*>(other);
}

void GRStyleNode::GRStyleNodememberCopy(GRStyleNode& other)
{
    if (&other == this)
        return;
    // pConstraint() creates what is missing on either side, so a copy can also add a constraint to
    // the source, and other therefore cannot be const.
    GRConstraint* theirs = other.pConstraint();
    GRConstraint* mine = pConstraint();
    if (mine && theirs)
        mine->vCopy(theirs);
}

GRNode* GRStyleNode::pNode() const
{
    return static_cast<GRNode*>(pSubject());
}

GRConstraint* GRStyleNode::pConstraint()
{
    if (!constraint_)
        constraint_ = newConstraint();
    return constraint_;
}

GRConstraint* GRStyleNode::newConstraint()
{
    GRNode* node = pNode();
    // The constraint gets the node's digraph as it is at this moment;
    // GRSharedNode::setpDigraphOfConstraints() can update it later.
    return new GRConstraint(node ? node->pDigraph() : nullptr);
}

void GRStyleNode::scale(GRTransform* transform)
{
    GRNode* node = pNode();
    if (node && transform)
        node->pRect()->scale(transform);
}

void GRStyleNode::resize(long, long)
{
}

void GRStyleNode::move(long&, long&)
{
}

void GRStyleNode::preMoveAndResizeReset()
{
}

void GRStyleNode::postMoveAndResizeReset()
{
}

void GRStyleNode::recordOriginalSize(long, long)
{
}

void GRStyleNode::setOccludeState()
{
}

long GRStyleNode::sizeOf()
{
    return long(sizeof(GRStyleNode));
}
