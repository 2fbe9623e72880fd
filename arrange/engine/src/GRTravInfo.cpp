#include "gr/GRTravInfo.h"
#include "gr/GRCopy.h"

GRTravInfo::GRTravInfo(GRTraversal* owner)
    : owner_(owner)
{
}

GRTravInfo::GRTravInfo(const GRTravInfo& other)
    : GRObject()
{
    GRTravInfomemberCopy(other);
}

GRTravInfo& GRTravInfo::operator=(const GRTravInfo& other)
{
    GRTravInfomemberCopy(other);
    return *this;
}

void GRTravInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GRTravInfo::GRTravInfomemberCopy(const GRTravInfo& other)
{
    if (&other == this)
        return;
    flags_ = other.flags_;
    parent_ = other.parent_;
    historyIUserField_ = other.historyIUserField_;
    owner_ = other.owner_;
}

void GRTravInfo::emptyTravInfo()
{
    parent_ = nullptr;
    unFiredCell_ = nullptr;
}

GRBicInfo::GRBicInfo(GRTraversal* owner)
    : GRTravInfo(owner)
{
    hasUnmarkedEdges(1);
}

GRBicInfo::GRBicInfo(const GRBicInfo& other)
    : GRTravInfo(nullptr)
{
    GRBicInfomemberCopy(other);
}

GRBicInfo& GRBicInfo::operator=(const GRBicInfo& other)
{
    GRBicInfomemberCopy(other);
    return *this;
}

void GRBicInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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

GRDistInfo::GRDistInfo(const GRDistInfo& other)
    : GRBicInfo(nullptr)
{
    GRDistInfomemberCopy(other);
}

GRDistInfo& GRDistInfo::operator=(const GRDistInfo& other)
{
    GRDistInfomemberCopy(other);
    return *this;
}

void GRDistInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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

GREarInfo::GREarInfo(const GREarInfo& other)
    : GRDistInfo(nullptr)
{
    GREarInfomemberCopy(other);
}

GREarInfo& GREarInfo::operator=(const GREarInfo& other)
{
    GREarInfomemberCopy(other);
    return *this;
}

void GREarInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

void GREarInfo::GREarInfomemberCopy(const GREarInfo& other)
{
    if (&other == this)
        return;
    GRDistInfo::operator=(other);
    placeInReachedDList_ = other.placeInReachedDList_;
}

GRDListOb* GREarInfo::pPlaceInReachedDList(GRDListOb* cell)
{
    if (cell)
        isInEar(1);
    return placeInReachedDList_ = cell;
}

GREvTaInfo::GREvTaInfo(GRTraversal* owner)
    : GREarInfo(owner)
{
}

GREvTaInfo::GREvTaInfo(const GREvTaInfo& other)
    : GREarInfo(nullptr)
{
    GREvTaInfomemberCopy(other);
}

GREvTaInfo& GREvTaInfo::operator=(const GREvTaInfo& other)
{
    GREvTaInfomemberCopy(other);
    return *this;
}

void GREvTaInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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

GRClusterInfo::GRClusterInfo(const GRClusterInfo& other)
    : GRTravInfo(nullptr)
{
    GRClusterInfomemberCopy(other);
}

GRClusterInfo& GRClusterInfo::operator=(const GRClusterInfo& other)
{
    GRClusterInfomemberCopy(other);
    return *this;
}

void GRClusterInfo::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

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
