#pragma once

#include "gr/GRDList.h"

#include <cstdint>
#include <limits>

class GRNode;
class GRTraversal;

// The per-node record of a traversal. Records are stacked on a node's internal
// user field: each one keeps the field (and whether it held a record) that was
// there before, so traversals can nest.
class GRTravInfo : public GRObject {
public:
    explicit GRTravInfo(GRTraversal* owner);
    GR_COPY_PROTOCOL(GRTravInfo);

    // Resets the record for a new run of its traversal.
    virtual void emptyTravInfo();

    GRNode* pParent() const { return parent_; }
    GRNode* pParent(GRNode* parent) { return parent_ = parent; }
    void* pHistoryIUserField() const { return historyIUserField_; }
    void* pHistoryIUserField(void* field) { return historyIUserField_ = field; }
    int historyIsTravInfo() const { return flag(HistoryIsTravInfo); }
    int historyIsTravInfo(int value) { return flag(HistoryIsTravInfo, value); }
    GRTraversal* pOwnerTraversal() const { return owner_; }

protected:
    enum : std::uint32_t { HistoryIsTravInfo = 1u << 0, HasUnmarkedEdges = 1u << 1, IsInEar = 1u << 2 };
    int flag(std::uint32_t bit) const { return (flags_ & bit) ? 1 : 0; }
    int flag(std::uint32_t bit, int value)
    {
        flags_ = value ? (flags_ | bit) : (flags_ & ~bit);
        return flag(bit);
    }

private:
    friend class GRTraversal;
    friend class GRConn;

    std::uint32_t flags_ = 0;
    GRNode* parent_ = nullptr;
    void* historyIUserField_ = nullptr;
    GRTraversal* owner_ = nullptr;
    // Bookkeeping of the framework: the node's cell in the unfired queue, so
    // that firing a node does not search the queue, and the node's position in
    // its digraph's node list.
    GRDListOb* unFiredCell_ = nullptr;
    long sequence_ = 0;
};

// Record of the biconnectivity search: depth-first number, subtree size and the
// lowest ancestor reachable through one non-tree edge.
class GRBicInfo : public GRTravInfo {
public:
    explicit GRBicInfo(GRTraversal* owner);
    // The child list is not copied.
    GR_COPY_PROTOCOL(GRBicInfo);
    void emptyTravInfo() override;

    int hasUnmarkedEdges() const { return flag(HasUnmarkedEdges); }
    int hasUnmarkedEdges(int value) { return flag(HasUnmarkedEdges, value); }
    GRDList* pChildDList() { return &childDList_; }
    GRNode* pLowestAncestor() const { return lowestAncestor_; }
    GRNode* pLowestAncestor(GRNode* node) { return lowestAncestor_ = node; }
    int descendants() const { return descendants_; }
    int descendants(int value) { return descendants_ = value; }
    int travNumber() const { return travNumber_; }
    int travNumber(int value) { return travNumber_ = value; }

private:
    void reset();

    GRDList childDList_;
    GRNode* lowestAncestor_ = nullptr;
    int descendants_ = 1;
    int travNumber_ = 2147483647;
};

// Record of the seeded breadth-first searches: distance from the seed that
// reached the node.
class GRDistInfo : public GRBicInfo {
public:
    explicit GRDistInfo(GRTraversal* owner);
    GR_COPY_PROTOCOL(GRDistInfo);
    void emptyTravInfo() override;

    int distance() const { return distance_; }
    int distance(int value) { return distance_ = value; }
    GRNode* pSeedNode() const { return seedNode_; }
    GRNode* pSeedNode(GRNode* node) { return seedNode_ = node; }

private:
    int distance_ = 2147483647;
    GRNode* seedNode_ = nullptr;
};

// Record of the ear decompositions: whether the node lies on an ear and its
// cell in the list of reached nodes still to be searched.
class GREarInfo : public GRDistInfo {
public:
    explicit GREarInfo(GRTraversal* owner);
    // childToLowest is not copied.
    GR_COPY_PROTOCOL(GREarInfo);

    int isInEar() const { return flag(IsInEar); }
    int isInEar(int value) { return flag(IsInEar, value); }
    GRDListOb* pPlaceInReachedDList() const { return placeInReachedDList_; }
    // Setting a cell also puts the node on an ear; clearing it does not take it off.
    GRDListOb* pPlaceInReachedDList(GRDListOb* cell);
    bool reached() const { return placeInReachedDList_ != nullptr; }
    GRNode* pChildToLowest() const { return childToLowest_; }
    GRNode* pChildToLowest(GRNode* node) { return childToLowest_ = node; }
    // The breadth-first search's count of the node's edges to nodes on no ear
    // yet; -1 until it is first counted.
    long unreachedEdges() const { return unreachedEdges_; }
    long unreachedEdges(long count) { return unreachedEdges_ = count; }
    // The breadth-first search's place of a reached node among the seeds
    // (lower comes first), and at a node on no ear the first two reached
    // nodes next to it in that order: scratch of one decomposition, not copied.
    long seedKey() const { return seedKey_; }
    void seedKey(long key) { seedKey_ = key; }
    GRNode* pFirstWave() const { return firstWave_; }
    long firstWaveKey() const { return firstWaveKey_; }
    GRNode* pSecondWave() const { return secondWave_; }
    long secondWaveKey() const { return secondWaveKey_; }
    // Counts a reached node with the key next to this node; answers whether
    // that changed the second one.
    bool waveFrom(GRNode* node, long key);

private:
    GRDListOb* placeInReachedDList_ = nullptr;
    GRNode* childToLowest_ = nullptr;
    long unreachedEdges_ = -1;
    long seedKey_ = 0;
    GRNode* firstWave_ = nullptr;
    GRNode* secondWave_ = nullptr;
    long firstWaveKey_ = std::numeric_limits<long>::max();
    long secondWaveKey_ = std::numeric_limits<long>::max();
};

// Record of the Even-Tarjan ear search: the descendant whose back edge gives the
// low point, and cursors over the children and edges not yet examined.
class GREvTaInfo : public GREarInfo {
public:
    explicit GREvTaInfo(GRTraversal* owner);
    GR_COPY_PROTOCOL(GREvTaInfo);
    void emptyTravInfo() override;

    GRNode* pDescendantToLowest() const { return descendantToLowest_; }
    GRNode* pDescendantToLowest(GRNode* node) { return descendantToLowest_ = node; }
    GRDListOb* pUncheckedChildDListOb() const { return uncheckedChild_; }
    GRDListOb* pUncheckedChildDListOb(GRDListOb* cell) { return uncheckedChild_ = cell; }
    GRDListOb* pUncheckedInEdgeDListOb() const { return uncheckedInEdge_; }
    GRDListOb* pUncheckedInEdgeDListOb(GRDListOb* cell) { return uncheckedInEdge_ = cell; }
    GRDListOb* pUncheckedOutEdgeDListOb() const { return uncheckedOutEdge_; }
    GRDListOb* pUncheckedOutEdgeDListOb(GRDListOb* cell) { return uncheckedOutEdge_ = cell; }

private:
    void reset();

    GRNode* descendantToLowest_ = nullptr;
    GRDListOb* uncheckedChild_ = nullptr;
    GRDListOb* uncheckedInEdge_ = nullptr;
    GRDListOb* uncheckedOutEdge_ = nullptr;
};

// Record of the cluster walk over a block tree: the cluster of a block node.
class GRClusterInfo : public GRTravInfo {
public:
    explicit GRClusterInfo(GRTraversal* owner);
    GR_COPY_PROTOCOL(GRClusterInfo);
    void emptyTravInfo() override;

    GRDList* pCluster() const { return cluster_; }
    GRDList* pCluster(GRDList* cluster) { return cluster_ = cluster; }

private:
    GRDList* cluster_ = nullptr;
};
