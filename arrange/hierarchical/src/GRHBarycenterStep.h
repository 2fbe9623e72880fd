#pragma once

// One barycentre step of a node: the mean place of its neighbours on one
// side, as a sequence of the far ends of its edges gives them. The node's own
// step walks its edge list; the crossing reduction's sweeps walk a copy of
// the lists in arrays.

#include "GRHViews.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <optional>

namespace grh {

// The far end of an edge: the neighbour, its layered view and the edge.
struct FarEnd {
    GRNode* node;
    GRHNode* view;
    GREdge* edge;
};

// `Walk` gives first(), last(), next(c), prev(c), valid(c) and at(c) over
// cursors c; `o` is 0, 1 or 2.
template <class Walk>
int barycenterStep(GRHNode& self, GRNode& node, const Walk& walk, int d, int usePorts, int o)
{
    const auto* constraint = static_cast<const GRHConstraint*>(self.pQueryConstraint());
    if ((constraint && constraint->perpendicularToFlowConstrained()) || node.degree() == 0) {
        self.needsRecalculation(0);
        self.barycenter(d, static_cast<int>(node.pRect()->x()));
        return self.barycenter(o);
    }
    // Only stretchable neighbours need the tailor's margin, and finding the
    // tailor walks up to the digraph: it is looked up once, when needed.
    std::optional<long> margin;
    auto stretchMargin = [&] {
        if (!margin) {
            GRHTailor* tailor = self.pHTailor();
            margin = tailor ? tailor->stretchableSize() : 0;
        }
        return *margin;
    };
    auto marked = [&](auto cursor) { return walk.at(cursor).view->needsRecalculation() != 0; };

    enum class Role { Front, Back, Met };
    auto contribution = [&](const FarEnd& far, Role role) -> long long {
        const GRRect* rect = far.node->pRect();
        const int ports = d == 0 ? far.view->numberOfOutPorts() : far.view->numberOfInPorts();
        if (usePorts && ports >= 1 && !far.node->isPathNode()) {
            GRHEdge* edgeView = viewOf(far.edge);
            const int port
                = d == 0 ? edgeView->fromPortNumberOfOwnerEdge() : edgeView->toPortNumberOfOwnerEdge();
            if (port >= 1 && port <= ports)
                return rect->left() + static_cast<long long>(rect->width()) * port / (ports + 1);
        }
        if (!far.view->stretchable() || role == Role::Met)
            return rect->x();
        return role == Role::Front ? rect->right() - stretchMargin() : rect->left() + stretchMargin();
    };

    long long sum = 0;
    long count = 0;
    auto front = walk.first();
    auto back = walk.last();
    while (walk.valid(front)) {
        while (front != back && marked(front))
            front = walk.next(front);
        while (back != front && marked(back))
            back = walk.prev(back);
        if (front == back) {
            sum += contribution(walk.at(front), Role::Met);
            ++count;
            break;
        }
        sum += contribution(walk.at(front), Role::Front) + contribution(walk.at(back), Role::Back);
        count += 2;
        front = walk.next(front);
        if (front == back)
            break;
        back = walk.prev(back);
    }
    if (count > 0) {
        self.needsRecalculation(0);
        self.barycenter(o == 1 ? d : o, static_cast<int>(sum / count));
    }
    if (o == 1) {
        self.needsRecalculation(0);
        const long long in = node.inDegree();
        const long long out = node.outDegree();
        self.barycenter(
            1, static_cast<int>((out * self.barycenter(2) + in * self.barycenter(0)) / (in + out)));
    }
    return self.barycenter(o);
}

} // namespace grh
