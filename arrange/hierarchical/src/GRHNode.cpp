/*
 * Holds what the layered layout knows about one node: its level, its ports and a frame, which is
 * the node's rectangle widened by the spacing along the level. Once a frame has been placed,
 * positionWithinFrame carries its centre over to the node. preLayoutReset clears the values of the
 * last run and rebuilds the frame. Levels run horizontally in working coordinates; with a sideways
 * orientation, width and height swap roles outside them. Constraints may pin the node across or
 * along the flow.
 */
#include "gr/hierarchical/GRHNode.h"

#include "GRHViews.h"
#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/hierarchical/GRExpNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHTailor.h"

#include <climits>
#include <cstdlib>

using grh::highHalf;
using grh::lowHalf;
using grh::viewOf;

GRHNode::GRHNode(GRSharedView* sharedView)
    : GRStyleNode(sharedView)
{
}

GRHNode::GRHNode(GRHNode& other)
    : GRStyleNode(static_cast<GRSharedView*>(nullptr))
{
    // Copied here rather than by the base: only now is the constraint made
    // on the way the hierarchical one.
    GRStyleNodememberCopy(other);
    GRHNodememberCopy(other);
}

GRHNode& GRHNode::operator=(GRHNode& other)
{
    GRStyleNode::operator=(other);
    GRHNodememberCopy(other);
    return *this;
}

GRHNode::~GRHNode()
{
    removeFromLevel();
}

void GRHNode::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

// expNode_ and levelCell_ are not copied: the first is owned by its view, the second is found
// again when needed.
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
    if (level_ || !other.level_)
        return;
    // The copy points at the level only once its node is listed there, and
    // only a node of the same digraph is listed.
    GRNode* node = pNode();
    GRNode* source = other.pNode();
    if (node && source && node->pDigraph() && node->pDigraph() == source->pDigraph())
        other.level_->insertNodeByPosition(node);
}

GRHLevel* GRHNode::pHLevel(GRHLevel* level)
{
    // The cached cell belongs to the old level's list, so a change of level drops it. Only the
    // pointers change here; neither level's node list is touched.
    if (level != level_)
        levelCell_ = nullptr;
    return level_ = level;
}

GRDListOb* GRHNode::findHLevelDListOb()
{
    // The list is searched once and the cell kept until pHLevel sets another level.
    if (!levelCell_ && level_)
        levelCell_ = level_->pHNodeDList()->searchDList(pNode());
    return levelCell_;
}

GRExpNode* GRHNode::pExpNode(GRExpNode* node)
{
    // expNode_ owns its object, so resetting it to the pointer it already holds would delete the
    // object and leave the pointer dangling.
    if (node != expNode_.get())
        expNode_.reset(node);
    return node;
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
    GRSharedView* shared = digraph ? digraph->pSharedView() : nullptr;
    return shared ? static_cast<GRHDigraph*>(shared->pQueryStyleView(0)) : nullptr;
}

GRHTailor* GRHNode::pHTailor() const
{
    GRHDigraph* digraph = pHDigraph();
    return digraph ? digraph->pHTailor() : nullptr;
}

int GRHNode::mark(int bit, int on)
{
    marks_ = on ? marks_ | (1u << bit) : marks_ & ~(1u << bit);
    return mark(bit);
}

namespace {

void markDigraphOf(GRNode* node)
{
    if (node && node->pDigraph())
        node->pDigraph()->needsRecalculation(1);
}

// The constraint only when one was made: asking must not make one.
const GRHConstraint* constraintOf(const GRHNode* view)
{
    return static_cast<const GRHConstraint*>(view->pQueryConstraint());
}

bool perpendicularFixed(const GRHNode* view)
{
    const GRHConstraint* constraint = constraintOf(view);
    return constraint && constraint->perpendicularToFlowConstrained();
}

bool parallelFixed(const GRHNode* view)
{
    const GRHConstraint* constraint = constraintOf(view);
    return constraint && constraint->parallelToFlowConstrained();
}

bool sidewaysOrientation(int orientation)
{
    return orientation == GR_LEFT_TO_RIGHT || orientation == GR_RIGHT_TO_LEFT;
}

} // namespace

int GRHNode::numberOfInPorts(int count)
{
    if (count != numberOfInPorts_) {
        numberOfInPorts_ = count;
        markDigraphOf(pNode());
    }
    return numberOfInPorts_;
}

int GRHNode::numberOfOutPorts(int count)
{
    if (count != numberOfOutPorts_) {
        numberOfOutPorts_ = count;
        markDigraphOf(pNode());
    }
    return numberOfOutPorts_;
}

// Upright orientations have the levels horizontal in any case, sideways ones only while the
// digraph is reoriented. A node without a digraph counts as being in the working frame.
bool GRHNode::inWorkingFrame() const
{
    GRHDigraph* digraph = pHDigraph();
    return !digraph || !sidewaysOrientation(digraph->pHTailor()->hlevelOrientation())
        || digraph->reoriented();
}

// ---- Run hooks ----

void GRHNode::preLayoutReset()
{
    // An incremental run builds on the levels already there, so the pointer stays. Otherwise it is
    // cleared before resizeFrame runs, which then leaves the old level's bounds alone.
    GRHTailor* tailor = pHTailor();
    if (!tailor || !tailor->incrementalLayout())
        pHLevel(nullptr);
    for (int& barycenter : barycenters_)
        barycenter = 0;
    temporarilyDisconnected(0);
    treeBalanced(0);
    resizeFrame();
    GRStyleNode::preLayoutReset();
}

void GRHNode::postLayoutReset()
{
    GRStyleNode::postLayoutReset();
}

void GRHNode::setOccludeState()
{
    GRStyleNode::setOccludeState();
    if (GRHTailor* tailor = pHTailor())
        occludeToCenters(tailor->occludeToCenters());
}

// ---- Frame and size ----

void GRHNode::resizeFrame()
{
    GRHTailor* tailor = pHTailor();
    GRNode* node = pNode();
    if (!tailor || !node)
        return;
    GRHLevel* level = level_;
    // The level first gives up the old frame and gets the new one at the end, so its bounds stay
    // in step; resizeOnRemove has to run while frame_ still holds the old size.
    if (level)
        level->resizeOnRemove(node);
    frame_ = *node->pRect();
    const bool sideways = !inWorkingFrame();
    const long size = sideways ? frame_.height() : frame_.width();
    // A width of 40 becomes 150 * 40 / 100 = 60 at 50 percent, or 40 + 20 = 60 with a fixed
    // spacing of 20.
    const long widened = tailor->magnifiedSpacing()
        ? static_cast<long>((tailor->pHNodeFramePercent()->framePercent() + 100LL) * size / 100)
        : size + tailor->hnodeSpacing();
    if (sideways)
        frame_.height(widened);
    else
        frame_.width(widened);
    if (level)
        level->resizeOnInsert(node);
}

void GRHNode::resize(long width, long height)
{
    GRStyleNode::resize(width, height);
    resizeFrame();
}

void GRHNode::scale(GRTransform* transform)
{
    GRStyleNode::scale(transform);
    if (transform)
        frame_.scale(transform);
}

void GRHNode::positionWithinFrame()
{
    GRNode* node = pNode();
    if (!node)
        return;
    if (!perpendicularFixed(this))
        node->pRect()->x(frame_.x());
    if (!parallelFixed(this))
        node->pRect()->y(frame_.y());
    if (level_)
        level_->crossingsChanged();
}

// The core node takes the stretched frame's width less the spacing and is
// centred in it, so a frame stretched on one side only moves the node with it.
void GRHNode::resizeStretchableNodeToFrame()
{
    GRHTailor* tailor = pHTailor();
    GRNode* node = pNode();
    if (!tailor || !node)
        return;
    // Undoes the widening of resizeFrame: a frame of 60 at 50 percent gives 60 * 100 / 150 = 40.
    const long width = tailor->magnifiedSpacing()
        ? static_cast<long>(frame_.width() * 100LL / (tailor->pHNodeFramePercent()->framePercent() + 100LL))
        : frame_.width() - tailor->hnodeSpacing();
    // GRHNode::resize rebuilds frame_ around the node's old place, so the stretched frame is saved
    // here and put back before the node is centred in it.
    const GRRect stretched = frame_;
    node->resize(width, node->pRect()->height());
    frame_ = stretched;
    positionWithinFrame();
}

// Makes the node span the wider of its two rows of neighbours, plus stretchableSize at both ends:
// frames of 40 and 60 above, 80 below and a size of 10 give 100 + 20 = 120. Returns 1 if it
// resized.
int GRHNode::resizeIfStretchable()
{
    GRHTailor* tailor = pHTailor();
    GRNode* node = pNode();
    if (!tailor || !node || !stretchable_ || node->degree() == 0)
        return 0;
    long long above = 0;
    long long below = 0;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        // An in-edge that points down comes from a neighbour above; for an out-edge the sides are
        // the other way round.
        const long width = viewOf(edge->pFromNode())->pFrame()->width();
        (viewOf(edge)->pointsDown() ? above : below) += width;
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        const long width = viewOf(edge->pToNode())->pFrame()->width();
        (viewOf(edge)->pointsDown() ? below : above) += width;
    }
    const long long width = std::max(above, below) + 2LL * tailor->stretchableSize();
    node->resize(static_cast<long>(width), node->pRect()->height());
    return 1;
}

void GRHNode::stretchableInit()
{
    GRHTailor* tailor = pHTailor();
    GRNode* node = pNode();
    // A node without edges has nothing to stretch between; resizing it would
    // also shrink the cells that stand for loose nodes below their nodes.
    if (tailor && node && stretchable_ && tailor->undirected() && node->degree() > 0)
        node->resize(tailor->stretchableSize(), node->pRect()->height());
}

// Every in-edge ends at this node, whose view this is: its own marks and
// place are read once.
int GRHNode::dyRequired(int percent)
{
    // Finds the vertical distance that keeps the in-edges at least as steep as percent asks: 200
    // sideways at 25 percent needs 50. INT_MIN means that no edge makes a demand, so a maximum
    // over several nodes ignores it. Edges with a stretchable node at either end do not count.
    GRNode* node = pNode();
    long long required = INT_MIN;
    if (!node || stretchable())
        return INT_MIN;
    const long x = node->pRect()->x();
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        GRNode* from = edge->pFromNode();
        if (viewOf(from)->stretchable())
            continue;
        const long dx = x - from->pRect()->x();
        const long long dy = std::llabs(static_cast<long long>(dx) * percent / 100);
        required = std::max(required, dy);
    }
    return static_cast<int>(std::min<long long>(required, INT_MAX));
}

void GRHNode::positionVertically(int justification)
{
    GRNode* node = pNode();
    if (!node || !level_)
        return;
    if (!node->isVisible())
        justification = GR_CENTER_JUSTIFIED;
    if (parallelFixed(this))
        return;
    const GRRect* bounds = level_->pBoundsRect();
    const long height = node->pRect()->height();
    long y = 0;
    switch (justification) {
    case GR_CENTER_JUSTIFIED:
        y = bounds->y();
        break;
    case GR_TOP_JUSTIFIED:
        // y is a centre and grows upwards: with the top at 100 and a height of 40 it becomes 100 -
        // 20 = 80.
        y = bounds->top() - highHalf(height);
        break;
    case GR_BOTTOM_JUSTIFIED:
        y = bounds->bottom() + lowHalf(height);
        break;
    default:
        return;
    }
    node->pRect()->y(y);
    frame_.y(y);
}

// ---- Moving and resizing under constraints ----

void GRHNode::move(long& dx, long& dy)
{
    if (!pHDigraph())
        return;
    // Pinned components are set to zero in the caller's variables, so the caller learns which part
    // of the move is allowed. Across the flow means x in working coordinates and y outside them.
    const bool working = inWorkingFrame();
    const bool fixesX = working ? perpendicularFixed(this) : parallelFixed(this);
    const bool fixesY = working ? parallelFixed(this) : perpendicularFixed(this);
    if (fixesX)
        dx = 0;
    if (fixesY)
        dy = 0;
    frame_.x(frame_.x() + dx);
    frame_.y(frame_.y() + dy);
    if (level_)
        level_->crossingsChanged();
}

void GRHNode::resizeWithoutTransformUpdate(long width, long height)
{
    GRNode* node = pNode();
    if (!node || !pHDigraph())
        return;
    markDigraphOf(node);
    const bool working = inWorkingFrame();
    // A constraint across the flow keeps the width in working coordinates and the height outside
    // them.
    const bool keepsHeight = working ? parallelFixed(this) : perpendicularFixed(this);
    const bool keepsWidth = working ? perpendicularFixed(this) : parallelFixed(this);
    if (!keepsHeight)
        node->pRect()->height(height);
    if (!keepsWidth)
        node->pRect()->width(width);
    node->movePadsComplex();
}

void GRHNode::justifyWithin(GRNode* other)
{
    // The base class step comes first; top and bottom justification then set y again and keep x,
    // while otherwise its result stands.
    GRStyleNode::justifyWithin(other);
    GRNode* node = pNode();
    GRHTailor* tailor = pHTailor();
    if (!other || !node || !tailor)
        return;
    const long height = other->pRect()->height();
    switch (tailor->hlevelJustification()) {
    case GR_TOP_JUSTIFIED:
        other->moveTo(other->pRect()->x(), node->pRect()->top() - highHalf(height));
        break;
    case GR_BOTTOM_JUSTIFIED:
        other->moveTo(other->pRect()->x(), node->pRect()->bottom() + lowHalf(height));
        break;
    default:
        break;
    }
}
