/*
 * Copies a node's view by way of GRStyleNode, touching no field of its own here, and prints the
 * node's place and delta_ as one line for debugging.
 */
#include "gr/symmetric/GRSNode.h"

#include "gr/GRCopy.h"
#include "gr/GRNode.h"
#include "gr/GRText.h"

#include <cstdio>

GRSNode::GRSNode(GRSharedView* sharedView)
    : GRStyleNode(sharedView)
{
}

GRSNode::GRSNode(GRSNode& other)
    : GRStyleNode(other)
{
}

GRSNode& GRSNode::operator=(GRSNode& other)
{
    GRStyleNode::operator=(other);
    return *this;
}

GRSNode::~GRSNode() = default;

void GRSNode::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRSNode::print()
{
    GRNode* node = pNode();
    if (!node)
        return;
    // A missing or empty name is replaced by the node's address.
    const char* name = node->pNameText() ? node->pNameText()->pString() : nullptr;
    if (name && *name)
        std::printf("%s: @ (%ld, %ld) d:%.2f\n", name, node->x(), node->y(), delta_);
    else
        std::printf("D:%p: @ (%ld, %ld) d:%.2f\n", static_cast<void*>(node), node->x(), node->y(), delta_);
}
