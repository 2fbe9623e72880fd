#pragma once

#include "gr/GRDList.h"
#include "gr/GRGeometry.h"
#include "gr/framework/GRStyleNode.h"

#include <memory>

class GREdge;
class GRExpNode;
class GRHConstraint;
class GRHDigraph;
class GRHLevel;
class GRHTailor;

// What the layered style attaches to one node: its frame (the core rectangle
// widened by the node spacing, which is what a level lines up), its three
// barycentres, its level, the ports on its upper and lower sides, and the
// marks of a run. Levels live here, never in the node's user field, which
// belongs to the client.
//
// Directions: 0 the level above (in-edges), 1 both, 2 the level below
// (out-edges). Operations that need the digraph's layered view do nothing
// while it has none.
class GRHNode : public GRStyleNode {
public:
    explicit GRHNode(GRSharedView* sharedView);
    // A copy takes the level of the other, and its node joins that level
    // only when both nodes belong to the same digraph.
    GRHNode(GRHNode& other);
    GRHNode& operator=(GRHNode& other);
    // Leaves the level and deletes the expansion node.
    ~GRHNode() override;
    void vCopy(GRObject* other) override;
    void GRHNodememberCopy(GRHNode& other);

    GRConstraint* newConstraint() override;
    void preLayoutReset() override;
    void postLayoutReset() override;
    void justifyWithin(GRNode* other) override;
    void scale(GRTransform* transform) override;
    void resize(long width, long height) override;
    void move(long& dx, long& dy) override;
    void setOccludeState() override;
    long sizeOf() override;
    virtual void resizeWithoutTransformUpdate(long width, long height);

    // The core digraph's layered view, when it has one.
    GRHDigraph* pHDigraph() const;
    GRHTailor* pHTailor() const;
    GRHConstraint* pHConstraint();

    GRRect* pFrame() { return &frame_; }
    int barycenter(int direction) const { return barycenters_[direction]; }
    int barycenter(int direction, int value) { return barycenters_[direction] = value; }
    GRHLevel* pHLevel() const { return level_; }
    // A new level forgets the cell the node had in the old one.
    GRHLevel* pHLevel(GRHLevel* level);
    // The cell of the level's node list that holds the node, as the level
    // left it; null when the level was set by hand.
    GRDListOb* pHLevelDListOb() const { return levelCell_; }
    GRDListOb* pHLevelDListOb(GRDListOb* cell) { return levelCell_ = cell; }
    // That cell, looked up in the level's list when the level was set by hand.
    GRDListOb* findHLevelDListOb();
    GRExpNode* pExpNode() const { return expNode_.get(); }
    // Takes the expansion node over, deleting the one held before.
    GRExpNode* pExpNode(GRExpNode* node);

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

    // Barycentres and neighbours.
    int computeBarycenter(int d, int usePorts, int o);
    int hasAsStrongChild(int strength);
    int hasAsStrongParent(int strength);
    int hasAsStrongEdgeInDList(int strength, GRDList* edges);
    GRNode* pNearestChildNode();
    GRNode* pNearestParentNode();
    GRNode* pExtremeNeighbor(int d, int side);
    long numberOfNeighborsToTheSide(long x, int d, int side);
    void touchedInHLevelAllNeighbors(int on);

    // Levels.
    void removeFromLevel();
    void moveParentsUpToNewLevels();
    GRHLevel* pHillFlattenerHLevel();
    GRHLevel* pValleyRaiserHLevel();

    // Placement and size.
    void positionWithinFrame();
    void positionVertically(int justification);
    // The frame becomes the core rectangle widened along the level by the
    // node spacing (the height instead in a sideways flow).
    void resizeFrame();
    void resizeStretchableNodeToFrame();
    int resizeIfStretchable();
    void stretchableInit();
    // The rise an in-edge needs for the minimum slope; INT_MIN when none.
    int dyRequired(int percent);

    // Orientation: into the top-to-bottom working frame and back.
    void preprocessOrientation(int orientation);
    void orientationReflectionAboutX();
    void orientationReflectionAboutY();
    void orientationRotationClockwise();
    void orientationRotationCounterClockwise();
    void orientationRotationRect(GRRect* rect);
    void postprocessOrientationReflection();
    void postprocessOrientationRotation();

    // Drawing order and staggering.
    void setEdgeDrawingOrder();
    void addRightEdgeToDrawingList(GRDList* list, GREdge* edge, int pointsDown);
    void staggerAround(GRHLevel* previous, GRHLevel* next);

private:
    int mark(int bit) const { return (marks_ >> bit) & 1u; }
    int mark(int bit, int on);
    void moveParentsUpToNewLevels(long stepsLeft);
    // Whether the flow runs along y for the node right now.
    bool inWorkingFrame() const;

    GRRect frame_;
    int barycenters_[3] = {0, 0, 0};
    GRHLevel* level_ = nullptr;
    GRDListOb* levelCell_ = nullptr;
    std::unique_ptr<GRExpNode> expNode_;
    int numberOfInPorts_ = 0;
    int numberOfOutPorts_ = 0;
    int stretchable_ = 0;
    long initialDegree_ = 0;
    unsigned marks_ = 1u << 1;
};

// A group of adjacent nodes of one level that a level places together; its
// frame and barycentres are those it inherits. It owns its list cells, not
// the nodes.
class GRHClump : public GRHNode {
public:
    GRHClump();
    GRHClump(GRHClump& other);
    GRHClump& operator=(GRHClump& other);
    ~GRHClump() override;
    void vCopy(GRObject* other) override;
    void GRHClumpmemberCopy(GRHClump& other);

    GRDList* pNodeDList() { return &nodes_; }
    long massCenter() const { return massCenter_; }
    long massCenter(long value) { return massCenter_ = value; }
    long sumMasses() const { return sumMasses_; }
    long sumMasses(long value) { return sumMasses_ = value; }
    // The place of its last node in the level: clumps merge into their right
    // neighbour, so the rank stays with the clump and orders the clump list.
    long rank() const { return rank_; }
    long rank(long value) { return rank_ = value; }

    // Lays the nodes out from the left side that barycentre d asks for.
    void position(int d);

private:
    GRDList nodes_;
    long massCenter_ = 0;
    long sumMasses_ = 0;
    long rank_ = 0;
};
