#include "gr/hierarchical/GRHNode.h"

#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"

GRHNode::GRHNode(GRSharedView* sharedView)
    : GRStyleNode(sharedView)
{
}

GRHNode::GRHNode(GRHNode& other)
    : GRStyleNode(other)
{
    GRHNodememberCopy(other);
}

GRHNode& GRHNode::operator=(GRHNode& other)
{
    GRStyleNode::operator=(other);
    GRHNodememberCopy(other);
    return *this;
}

GRHNode::~GRHNode() = default;

void GRHNode::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRHNode*>(other);
}

void GRHNode::GRHNodememberCopy(GRHNode& other)
{
    if (&other == this)
        return;
    for (int d = 0; d < 3; ++d)
        barycenters_[d] = other.barycenters_[d];
    frame_ = other.frame_;
    occludeToCenters(other.occludeToCenters());
    treeBalanced(other.treeBalanced());
    numberOfInPorts_ = other.numberOfInPorts_;
    numberOfOutPorts_ = other.numberOfOutPorts_;
    invertible(other.invertible());
    stretchable_ = other.stretchable_;
    initialDegree_ = other.initialDegree_;
}

GRConstraint* GRHNode::newConstraint()
{
    GRNode* node = pNode();
    return new GRHConstraint(node ? node->pDigraph() : nullptr);
}

GRHConstraint* GRHNode::pHConstraint()
{
    return static_cast<GRHConstraint*>(pConstraint());
}

long GRHNode::sizeOf()
{
    return static_cast<long>(sizeof(GRHNode));
}

GRHDigraph* GRHNode::pHDigraph() const
{
    GRNode* node = pNode();
    GRDigraph* digraph = node ? node->pDigraph() : nullptr;
    return digraph ? static_cast<GRHDigraph*>(digraph->pHDigraph()) : nullptr;
}

int GRHNode::mark(int bit, int on)
{
    marks_ = on ? marks_ | (1u << bit) : marks_ & ~(1u << bit);
    return mark(bit);
}

int GRHNode::numberOfInPorts(int count)
{
    if (count != numberOfInPorts_) {
        numberOfInPorts_ = count;
        if (GRNode* node = pNode(); node && node->pDigraph())
            node->pDigraph()->needsRecalculation(1);
    }
    return numberOfInPorts_;
}

int GRHNode::numberOfOutPorts(int count)
{
    if (count != numberOfOutPorts_) {
        numberOfOutPorts_ = count;
        if (GRNode* node = pNode(); node && node->pDigraph())
            node->pDigraph()->needsRecalculation(1);
    }
    return numberOfOutPorts_;
}

void GRHNode::resizeFrame()
{
    GRHDigraph* view = pHDigraph();
    GRNode* node = pNode();
    if (!view || !node)
        return;
    GRHTailor* tailor = view->pHTailor();
    frame_ = *node->pRect();
    const int orientation = tailor->hlevelOrientation();
    const bool sideways
        = (orientation == GR_LEFT_TO_RIGHT || orientation == GR_RIGHT_TO_LEFT) && !view->reoriented();
    const long size = sideways ? frame_.height() : frame_.width();
    const long widened = tailor->magnifiedSpacing()
        ? static_cast<long>((tailor->pHNodeFramePercent()->framePercent() + 100LL) * size / 100)
        : size + tailor->hnodeSpacing();
    if (sideways)
        frame_.height(widened);
    else
        frame_.width(widened);
}

void GRHNode::setOccludeState()
{
    GRStyleNode::setOccludeState();
    if (GRHDigraph* view = pHDigraph())
        occludeToCenters(view->pHTailor()->occludeToCenters());
}

GRHClump::GRHClump()
    : GRHNode(nullptr)
{
}
