// Placing a cluster's nodes on its circle.
#include "GRCLists.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using grc::halfOf;

namespace {

std::vector<GRNode*> nodesOf(GRDList* list)
{
    std::vector<GRNode*> nodes;
    for (GRNode* node : GRDListObjects<GRNode>(*list))
        nodes.push_back(node);
    return nodes;
}

} // namespace

double GRCluster::clusterSpacing()
{
    const double parentRadius = parentCluster_ ? parentCluster_->radius() : 0.0;
    spacing_ = outAngle_ == 0.0 ? parentRadius + radius_ : parentRadius + radius_ * std::cos(outAngle_);
    return spacing_;
}

double GRCluster::calculateExtremeOutNodeAngle(GRDList* nodes)
{
    const std::vector<GRNode*> list = nodesOf(nodes);
    if (list.size() < 2)
        return outAngle_;
    double arc = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool end = i == 0 || i + 1 == list.size();
        arc += end ? halfOf(list[i]) : pICNode(list[i])->diagonalLengthPlus();
    }
    if (radius_ > 0.0)
        outAngle_ = arc / (2.0 * radius_);
    if (parentCluster_ && parentCluster_->radius() > 0.0)
        outAngleOnParent_ = arc / (2.0 * parentCluster_->radius());
    return outAngle_;
}

double GRCluster::calcThetaStartChildCluster(long px, long cx, long py, long cy)
{
    if (px == cx)
        return py >= cy ? 1.57079633 : 4.71238898;
    if (py == cy)
        return px >= cx ? 0.0 : 3.14159265;
    const double t
        = std::atan(static_cast<double>(std::labs(px - cx)) / static_cast<double>(std::labs(py - cy)));
    if (px > cx)
        return py >= cy ? 1.57079633 - t : 4.71238898 + t;
    return py >= cy ? 1.57079633 + t : 4.71238898 - t;
}

double GRCluster::placeAround(const std::vector<GRNode*>& nodes, double a, double previousHalf)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A ring of radius 0 (zero-sized members) keeps them at its centre.
        if (i > 0 || previousHalf > 0.0)
            a += radius_ > 0.0 ? (previousHalf + halfOf(nodes[i])) / radius_ : 0.0;
        nodes[i]->moveTo(centerX_ + static_cast<long>(std::cos(a) * radius_),
            centerY_ + static_cast<long>(std::sin(a) * radius_));
        previousHalf = halfOf(nodes[i]);
    }
    return a;
}

void GRCluster::positionSelf()
{
    if (numberOfNodes() == 1) {
        if (GRDListOb* first = outNodes_.pFirstDListOb())
            static_cast<GRNode*>(first->pObject())->moveTo(centerX_, centerY_);
        return;
    }
    const long px = parentCluster_ ? parentCluster_->centerX() : centerX_;
    const long py = parentCluster_ ? parentCluster_->centerY() : centerY_;
    const double t0 = calcThetaStartChildCluster(px, centerX_, py, centerY_);
    const std::vector<GRNode*> out = nodesOf(&outNodes_);
    std::vector<GRNode*> in = nodesOf(&inNodes_);
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub) {
        std::erase(in, hub);
        hub->moveTo(centerX_, centerY_);
    }
    const double start = t0 - calculateExtremeOutNodeAngle(&outNodes_);
    const double last = placeAround(out, start, 0.0);
    placeAround(in, last, out.empty() ? 0.0 : halfOf(out.back()));
}

void GRCluster::positionInNodes()
{
    std::vector<GRNode*> in = nodesOf(&inNodes_);
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub) {
        std::erase(in, hub);
        hub->moveTo(centerX_, centerY_);
    }
    if (in.empty())
        return;
    if (in.size() == 1) {
        placeAround(in, angle_, 0.0);
        return;
    }
    const GRDListOb* firstOut = outNodes_.pFirstDListOb();
    const double outHalf = firstOut ? halfOf(static_cast<GRNode*>(firstOut->pObject())) : 0.0;
    const double start
        = angle_ + 3.14159265 + outAngle_ + (radius_ > 0.0 ? (halfOf(in.front()) + outHalf) / radius_ : 0.0);
    placeAround(in, start, 0.0);
}

void GRCluster::positionMainSitesOutNodes(double)
{
    if (!parentCluster_ || !outNodes_.pFirstDListOb())
        return;
    // The out nodes take the arc of the site's own ring that faces the
    // centre, where it meets the ring of main sites. On the ring of main
    // sites itself they would stand off this ring wherever the two radii
    // differ, into the in nodes beside them. The first out node comes next
    // to the first in node, as it would on the big ring.
    std::vector<GRNode*> out = nodesOf(&outNodes_);
    std::reverse(out.begin(), out.end());
    // Swaps since the angle was last measured may have brought other nodes
    // to the ends of the list.
    calculateExtremeOutNodeAngle(&outNodes_);
    const double facing = angle_ + 3.14159265;
    placeAround(out, out.size() >= 2 ? facing - outAngle_ : facing, 0.0);
}
