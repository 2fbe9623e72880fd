#include "gr/orthogonal/GROEdge.h"

#include "gr/GREdge.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

GROEdge::GROEdge(GRSharedView* sharedView)
    : GRStyleEdge(sharedView)
{
}

GROEdge::GROEdge(const GROEdge& other)
    : GRStyleEdge(other)
{
    GROEdgememberCopy(other);
}

GROEdge& GROEdge::operator=(const GROEdge& other)
{
    GRStyleEdge::operator=(other);
    GROEdgememberCopy(other);
    return *this;
}

GROEdge::~GROEdge()
{
    deletePlaceInformation();
}

void GROEdge::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GROEdge*>(other);
}

void GROEdge::GROEdgememberCopy(const GROEdge& other)
{
    if (&other == this)
        return;
    fixedXCoordinate(other.fixedXCoordinate());
    fromOffset_ = other.fromOffset_;
    toOffset_ = other.toOffset_;
}

void GROEdge::preLayoutReset()
{
    GRStyleEdge::preLayoutReset();
    emptyPlaceInformation();
}

void GROEdge::postLayoutReset()
{
    GRStyleEdge::postLayoutReset();
    emptyPlaceInformation();
}

void GROEdge::positionPads()
{
    GRStyleEdge::positionPads();
}

void GROEdge::occlude()
{
    GRStyleEdge::occlude();
}

void GROEdge::deleteSegment(GRGridSegment*)
{
    emptyPlaceInformation();
}

GRGridSegment* GROEdge::pSegment(GRGridSegment* segment, int owns)
{
    ownsSegment(owns);
    return segment_ = segment;
}

int GROEdge::direction() const
{
    return segment_ ? segment_->direction() : GR_DIRECTION_NONE;
}

int GROEdge::horizontal() const
{
    return direction() == GR_DIRECTION_RIGHT || direction() == GR_DIRECTION_LEFT;
}

int GROEdge::vertical() const
{
    return direction() == GR_DIRECTION_UP || direction() == GR_DIRECTION_DOWN;
}

int GROEdge::withStandardDirection() const
{
    return direction() == GR_DIRECTION_RIGHT || direction() == GR_DIRECTION_UP;
}

int GROEdge::againstStandardDirection() const
{
    return direction() == GR_DIRECTION_LEFT || direction() == GR_DIRECTION_DOWN;
}

int GROEdge::isEmbedded()
{
    return flag(kEmbedded);
}

int GROEdge::isEmbedded(int on)
{
    return flag(kEmbedded, on);
}

void GROEdge::emptyPlaceInformation()
{
    segment_ = nullptr;
    ownsSegment(0);
}

void GROEdge::deletePlaceInformation()
{
    GRGridSegment* segment = ownsSegment() ? segment_ : nullptr;
    emptyPlaceInformation();
    if (segment) {
        segment->pOwnerView(nullptr);
        delete segment;
    }
}

GRNode* GROEdge::pLastPathNode()
{
    return pEdge() ? pEdge()->pFromNode() : nullptr;
}

GRColumn* GROEdge::pLastColumn()
{
    return nullptr;
}

GRRow* GROEdge::pLastRow()
{
    return nullptr;
}

void GROEdge::extendPathOneEdge(int, GRGridLine*, GRGridLine*)
{
}

void GROEdge::finishPath(int, GRGridLine*)
{
}

GRColumn* GROEdge::findLastColumnAndFinish()
{
    return nullptr;
}

void GROEdge::treatNewInsertedEdge(int, GRGridLine*)
{
}

void GROEdge::setSegmentByDirection(int, GRGridLine*)
{
}

void GROEdge::treatDiagonalEdge()
{
}

void GROEdge::addSegmentIntoGridLine()
{
}

int GROEdge::validSegment(GRDList*, GRDList*)
{
    return 0;
}

void GROEdge::clipExtraNodeSegments()
{
}

void GROEdge::computePadOffsets()
{
}

void GROEdge::setOrientation()
{
}

void GROEdge::postprocessOrientationRotation()
{
}

void GROEdge::postprocessOrientationTranslation()
{
}

void GROEdge::postprocEndOrientRot(GRNode*, GRPad*)
{
}

void GROEdge::postprocEndOrientTrans(GRNode*, GRPad*)
{
}

extern "C" {

GROEdge* newOEdge(GRSharedView* shared)
{
    return new GROEdge(shared);
}

GROEdge* pIOEdge(GREdge* edge)
{
    return edge ? static_cast<GROEdge*>(edge->pOEdge()) : nullptr;
}

GROEdge* GROEdgeCastDown(void* pointer)
{
    return static_cast<GROEdge*>(pointer);
}

} // extern "C"
