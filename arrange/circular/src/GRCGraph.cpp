#include "gr/circular/GRCGraph.h"

#include "gr/GRDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRIPAddress.h"

namespace {

GRStyleDigraph* makeDigraph(GRSharedView* shared)
{
    return new GRCGraph(shared);
}

GRStyleNode* makeNode(GRSharedView* shared)
{
    return new GRCNode(shared);
}

} // namespace

extern "C" void GRInstallCircularStyle()
{
    GRStyleFactories factories;
    factories.newDigraph = makeDigraph;
    factories.newNode = makeNode;
    GRSetStyleFactories(1, factories);
}

GRCGraph::GRCGraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
}

GRCGraph::~GRCGraph()
{
    subnetMaskDList_.deepDeleteAllFromDList();
    delete subsiteDigraph_;
}

void GRCGraph::vCopy(GRObject* other)
{
    if (!other || other == this)
        return;
    auto* source = static_cast<GRCGraph*>(other);
    deepCopySubnetMaskDList(source->pSubnetMaskDList());
}

GRTailor* GRCGraph::newTailor(GRDigraph* digraph)
{
    return new GRCTailor(digraph);
}

GRStyleModelFile* GRCGraph::newStyleModelFile()
{
    return new GRCModelFile(pDigraph());
}

GRCTailor* GRCGraph::pCTailor()
{
    return static_cast<GRCTailor*>(pTailor());
}

GRDigraph* GRCGraph::pSubsiteDigraph()
{
    if (subsiteDigraph_)
        return subsiteDigraph_;
    GRDigraph* core = pDigraph();
    if (!core)
        return nullptr;
    subsiteDigraph_ = core->newDigraph();
    subsiteDigraph_->layoutStyle(0);
    subsiteDigraph_->pOwnerOfDigraph(core);
    if (GRTailor* tailor = subsiteDigraph_->pTailor())
        tailor->undirected(0);
    return subsiteDigraph_;
}

void GRCGraph::deepCopySubnetMaskDList(GRDList* list)
{
    if (list == &subnetMaskDList_)
        return;
    subnetMaskDList_.deepDeleteAllFromDList();
    if (!list)
        return;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        GRIPAddress* copy = entry->newIPAddress();
        copy->vCopy(entry);
        subnetMaskDList_.addIntoDList(subnetMaskDList_.pLastDListOb(), copy);
    }
}

GRIPAddress* GRCGraph::searchSubNetDListForDuplicateIPOctet(GRIPAddress* address)
{
    if (!address)
        return nullptr;
    for (GRDListOb* cell = subnetMaskDList_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        if (entry->isTBYTEEqual(entry->pIPOctet(), address->pIPOctet()))
            return entry;
    }
    return nullptr;
}
