#pragma once

#include "gr/framework/GRStyleEdge.h"

// The circular view of an edge. While a run disconnects and reconnects an
// edge, its nodes' circular edge lists follow, and the edge returns to the
// inner or outer list it was taken from.
class GRCEdge : public GRStyleEdge {
public:
    explicit GRCEdge(GRSharedView* sharedView);
    GRCEdge(const GRCEdge& other);
    GRCEdge& operator=(const GRCEdge& other);
    ~GRCEdge() override;
    void vCopy(GRObject* other) override;

    void preLayoutReset() override;
    void connect(GRNode* from, GRNode* to, int end) override;
    void disconnect(int end) override;

    // 1 the edge was in its node's inner list, 2 in its outer list, 0 in
    // neither, when it was last disconnected.
    int inOrOut() const { return inOrOut_; }
    int inOrOut(int value) { return inOrOut_ = value; }

private:
    void privateDisconnect(GRNode* node);
    // other is the node at the edge's other end, if any: a self-loop is
    // listed once, and only then is the list searched.
    void privateConnect(GRNode* node, GRNode* other);

    int inOrOut_ = 0;
};
