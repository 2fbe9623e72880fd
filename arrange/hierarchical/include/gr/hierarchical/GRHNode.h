#pragma once

#include "gr/GRGeometry.h"
#include "gr/GRStyleNode.h"

class GRHConstraint;
class GRHDigraph;

// What the layered style attaches to one node: its frame (the core rectangle
// widened by the node spacing), its level, its ports and its marks. Level
// numbers live here, never in the node's user field, which belongs to the
// client.
class GRHNode : public GRStyleNode {
public:
    explicit GRHNode(GRSharedView* sharedView);
    GRHNode(GRHNode& other);
    GRHNode& operator=(GRHNode& other);
    ~GRHNode() override;
    void vCopy(GRObject* other) override;
    void GRHNodememberCopy(GRHNode& other);

    GRConstraint* newConstraint() override;
    long sizeOf() override;
    // The core digraph's layered view, when it has one.
    GRHDigraph* pHDigraph() const;
    GRHConstraint* pHConstraint();

    GRRect* pFrame() { return &frame_; }
    int barycenter(int direction) const { return barycenters_[direction]; }
    int barycenter(int direction, int value) { return barycenters_[direction] = value; }
    // The level number of the last run; -1 while unplaced.
    long level() const { return level_; }
    long level(long value) { return level_ = value; }

    int numberOfInPorts() const { return numberOfInPorts_; }
    int numberOfInPorts(int count);
    int numberOfOutPorts() const { return numberOfOutPorts_; }
    int numberOfOutPorts(int count);
    int stretchable() const { return stretchable_; }
    int stretchable(int value) { return stretchable_ = value; }
    long initialDegree() const { return initialDegree_; }
    long initialDegree(long value) { return initialDegree_ = value; }

    int temporarilyDisconnected() const { return mark(0); }
    int temporarilyDisconnected(int on) { return mark(0, on); }
    int occludeToCenters() const { return mark(1); }
    int occludeToCenters(int on) { return mark(1, on); }
    int treeBalanced() const { return mark(2); }
    int treeBalanced(int on) { return mark(2, on); }
    int invertible() const { return mark(3); }
    int invertible(int on) { return mark(3, on); }
    int needsRecalculation() const { return mark(4); }
    int needsRecalculation(int on) { return mark(4, on); }
    int isDummyNode() const { return mark(5); }
    int isDummyNode(int on) { return mark(5, on); }
    int touchedInHLevel() const { return mark(6); }
    int touchedInHLevel(int on) { return mark(6, on); }
    int isPreviouslyLaid() const { return mark(7); }
    int isPreviouslyLaid(int on) { return mark(7, on); }

    // The frame becomes the core rectangle widened along the level by the
    // node spacing (the height instead in a sideways flow).
    void resizeFrame();
    void setOccludeState() override;

private:
    int mark(int bit) const { return (marks_ >> bit) & 1u; }
    int mark(int bit, int on);

    GRRect frame_;
    int barycenters_[3] = {0, 0, 0};
    long level_ = -1;
    int numberOfInPorts_ = 0;
    int numberOfOutPorts_ = 0;
    int stretchable_ = 0;
    long initialDegree_ = 0;
    unsigned marks_ = 1u << 1;
};

// A group of adjacent nodes of one level placed together.
class GRHClump : public GRHNode {
public:
    GRHClump();
    long massCenter() const { return massCenter_; }
    long massCenter(long value) { return massCenter_ = value; }
    long sumMasses() const { return sumMasses_; }
    long sumMasses(long value) { return sumMasses_ = value; }

private:
    long massCenter_ = 0;
    long sumMasses_ = 0;
};
