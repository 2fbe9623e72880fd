#pragma once

#include "gr/GRDList.h"
#include "gr/GRStyleDigraph.h"

class GRCTailor;
class GRIPAddress;

// The circular style's view of a digraph: its tailoring, the networks with
// explicit subnet masks, and the private digraph whose settings govern the
// trees of sub sites.
class GRCGraph : public GRStyleDigraph {
public:
    explicit GRCGraph(GRSharedView* sharedView);
    GRCGraph(const GRCGraph&) = delete;
    GRCGraph& operator=(const GRCGraph&) = delete;
    ~GRCGraph() override;
    void vCopy(GRObject* other) override;

    GRTailor* newTailor(GRDigraph* digraph) override;
    GRStyleModelFile* newStyleModelFile() override;
    GRCTailor* pCTailor();

    // Made on first use: a layered digraph owned by the core digraph.
    GRDigraph* pSubsiteDigraph();
    GRDigraph* pQuerySubsiteDigraph() const { return subsiteDigraph_; }
    // Owned addresses of the networks whose masks were set explicitly.
    GRDList* pSubnetMaskDList() { return &subnetMaskDList_; }
    // Deletes this list's entries, then appends a copy of every entry of list.
    virtual void deepCopySubnetMaskDList(GRDList* list);
    // The first entry whose address octets equal those of address, or null.
    virtual GRIPAddress* searchSubNetDListForDuplicateIPOctet(GRIPAddress* address);

private:
    GRDigraph* subsiteDigraph_ = nullptr;
    GRDList subnetMaskDList_;
};

// Hands the circular views to the style registry as style 1.
extern "C" void GRInstallCircularStyle();
