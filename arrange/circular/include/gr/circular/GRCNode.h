#pragma once

#include "gr/GRStyleNode.h"
#include "gr/circular/GRIPAddress.h"

// What the circular style attaches to one node: its network address and its
// group, both chosen by the client and kept in the model file.
class GRCNode : public GRStyleNode {
public:
    explicit GRCNode(GRSharedView* sharedView);
    GRCNode(const GRCNode&) = delete;
    GRCNode& operator=(const GRCNode&) = delete;
    ~GRCNode() override;
    long sizeOf() override;

    // The address marks the node's digraph when it changes.
    GRIPAddress* pIPAddress();
    int groupID() const { return groupID_; }
    // A different group marks the node's digraph first; answers the group.
    int groupID(int group);

private:
    GRIPAddress ipAddress_;
    int groupID_ = 0;
};
