/*
 * Defines the records a traversal hangs on nodes, in a chain of classes where each adds the fields
 * its kind of run needs. Copying and emptying go through the base class first and then handle the
 * added fields. The owning traversal and the saved user field outlive emptying, because they are
 * needed to take the record off its node again.
 */
#include "gr/GRTravInfo.h"

#include "gr/GRCopy.h"

GRTravInfo::GRTravInfo(GRTraversal* owner)
    : owner_(owner)
{
}

GR_COPY_DEFINE(GRTravInfo, GRObject());

void GRTravInfo::GRTravInfomemberCopy(const GRTravInfo& other)
{
    if (&other == this)
        return;
    // unFiredCell_ is not copied: it names a list cell that belongs to the other record's node.
    flags_ = other.flags_;
    parent_ = other.parent_;
    historyIUserField_ = other.historyIUserField_;
    owner_ = other.owner_;
}

void GRTravInfo::emptyTravInfo()
{
    parent_ = nullptr;
    // Only the reference is dropped; the cell itself belongs to the waiting list of the traversal.
    unFiredCell_ = nullptr;
}

GRBicInfo::GRBicInfo(GRTraversal* owner)
    : GRTravInfo(owner)
{
    hasUnmarkedEdges(1);
}

GR_COPY_DEFINE(GRBicInfo, GRTravInfo(nullptr));

void GRBicInfo::GRBicInfomemberCopy(const GRBicInfo& other)
{
    if (&other == this)
        return;
    GRTravInfo::operator=(other);
    lowestAncestor_ = other.lowestAncestor_;
    descendants_ = other.descendants_;
    travNumber_ = other.travNumber_;
}

void GRBicInfo::emptyTravInfo()
{
    GRTravInfo::emptyTravInfo();
    reset();
}

void GRBicInfo::reset()
{
    hasUnmarkedEdges(1);
    childDList_.deleteAllFromDList();
    lowestAncestor_ = nullptr;
    descendants_ = 1;
    travNumber_ = 2147483647;
}

GRDistInfo::GRDistInfo(GRTraversal* owner)
    : GRBicInfo(owner)
{
}

GR_COPY_DEFINE(GRDistInfo, GRBicInfo(nullptr));

void GRDistInfo::GRDistInfomemberCopy(const GRDistInfo& other)
{
    if (&other == this)
        return;
    GRBicInfo::operator=(other);
    distance_ = other.distance_;
    seedNode_ = other.seedNode_;
}

void GRDistInfo::emptyTravInfo()
{
    GRBicInfo::emptyTravInfo();
    distance_ = 2147483647;
    seedNode_ = nullptr;
}

GREarInfo::GREarInfo(GRTraversal* owner)
    : GRDistInfo(owner)
{
}

GR_COPY_DEFINE(GREarInfo, GRDistInfo(nullptr));

void GREarInfo::GREarInfomemberCopy(const GREarInfo& other)
{
    if (&other == this)
        return;
    GRDistInfo::operator=(other);
    placeInReachedDList_ = other.placeInReachedDList_;
    unreachedEdges_ = other.unreachedEdges_;
}

// Keeps the two different nodes with the smallest keys and returns true when a second one was set
// or replaced. With A at 5 and B at 9, C at 3 makes C first and A second and returns true; D at 7
// is then refused, as 7 is not below 5.
bool GREarInfo::waveFrom(GRNode* node, long key)
{
    // A node already held is refused even with a lower key, so both places never name the same
    // node.
    if (node == firstWave_ || node == secondWave_)
        return false;
    // The comparison is strict, so on equal keys the earlier node stays first.
    if (key < firstWaveKey_) {
        secondWave_ = firstWave_;
        secondWaveKey_ = firstWaveKey_;
        firstWave_ = node;
        firstWaveKey_ = key;
        // The very first node only fills the first place, which leaves no second wave to report.
        return secondWave_ != nullptr;
    }
    if (key >= secondWaveKey_)
        return false;
    secondWave_ = node;
    secondWaveKey_ = key;
    return true;
}

GRDListOb* GREarInfo::pPlaceInReachedDList(GRDListOb* cell)
{
    // A null cell clears the place but leaves the isInEar mark as it was.
    if (cell)
        isInEar(1);
    return placeInReachedDList_ = cell;
}

GREvTaInfo::GREvTaInfo(GRTraversal* owner)
    : GREarInfo(owner)
{
}

GR_COPY_DEFINE(GREvTaInfo, GREarInfo(nullptr));

void GREvTaInfo::GREvTaInfomemberCopy(const GREvTaInfo& other)
{
    if (&other == this)
        return;
    GREarInfo::operator=(other);
    descendantToLowest_ = other.descendantToLowest_;
    uncheckedChild_ = other.uncheckedChild_;
    uncheckedInEdge_ = other.uncheckedInEdge_;
    uncheckedOutEdge_ = other.uncheckedOutEdge_;
}

void GREvTaInfo::emptyTravInfo()
{
    GREarInfo::emptyTravInfo();
    reset();
}

void GREvTaInfo::reset()
{
    descendantToLowest_ = nullptr;
    uncheckedChild_ = nullptr;
    uncheckedInEdge_ = nullptr;
    uncheckedOutEdge_ = nullptr;
}

GRClusterInfo::GRClusterInfo(GRTraversal* owner)
    : GRTravInfo(owner)
{
}

GR_COPY_DEFINE(GRClusterInfo, GRTravInfo(nullptr));

void GRClusterInfo::GRClusterInfomemberCopy(const GRClusterInfo& other)
{
    if (&other == this)
        return;
    GRTravInfo::operator=(other);
    cluster_ = other.cluster_;
}

void GRClusterInfo::emptyTravInfo()
{
    GRTravInfo::emptyTravInfo();
    cluster_ = nullptr;
}
