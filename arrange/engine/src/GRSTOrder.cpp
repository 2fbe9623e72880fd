/*
 * Orders a digraph's nodes between two given end nodes. A bipolar orientation is built first, then
 * a topological traversal walks the result and its node list becomes stOrderDList_. Without a
 * digraph the order stays empty.
 */
#include "gr/GRSTOrder.h"

#include "GRExpertChoices.h"
#include "gr/GRABO.h"
#include "gr/GRBFS.h"
#include "gr/GRCopy.h"
#include "gr/GRDFS.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"

#include <memory>

GRSTOrder::GRSTOrder(GRDigraph* digraph)
    : abo_(std::make_unique<GRABO>(digraph))
{
}

GR_COPY_DEFINE(GRSTOrder, GRObject());

GRSTOrder::~GRSTOrder() = default;

void GRSTOrder::GRSTOrdermemberCopy(const GRSTOrder& other)
{
    if (&other == this)
        return;
    // Only the digraph is taken over; the order itself is cleared, so a copy needs its own
    // buildSTOrder() call.
    abo_ = std::make_unique<GRABO>(other.abo_ ? other.abo_->pDigraph() : nullptr);
    stOrderDList_.deleteAllFromDList();
}

void GRSTOrder::buildSTOrder(GRNode* s, GRNode* t)
{
    stOrderDList_.deleteAllFromDList();
    GRDigraph* digraph = abo_->pDigraph();
    if (!digraph)
        return;
    abo_->buildAcyclicBipolarOrientation(s, t, 0);
    std::unique_ptr<GRTraversal> traversal;
    if (expertStOrderType(digraph) == 0)
        traversal = std::make_unique<GRBFS>(digraph, 1, 1);
    else
        traversal = std::make_unique<GRDFS>(digraph, 1, 0);
    traversal->traverseTopologically();
    stOrderDList_.moveDList(stOrderDList_.pLastDListOb(), traversal->pTraversalDList());
    traversal.reset();
    digraph->yield();
}
