#include "gr/GRDigraph.h"

#include "GRLinkedCell.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRSubjectView.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/GRView.h"
#include "gr/files/GRModelFile.h"
#include "gr/files/GRPSControl.h"
#include "gr/framework/GRStyleDigraph.h"

#include <string>

extern "C" const char* ZeltArrangeEngineVersion();

GRDigraph::GRDigraph(GRNavigationMgr* manager, int style)
{
    GRDigraphinit(manager, style);
}

GRDigraph::GRDigraph(GRDigraph& other)
    : GRBDigraph()
{
    // A copy needs its shared view and a style before the member copy can
    // empty and rebuild its topology.
    GRDigraphinit(nullptr, 0);
    GRDigraphmemberCopy(other);
}

GR_ASSIGN_DEFINE_FROM(GRDigraph, GRDigraph&);

GRDigraph::~GRDigraph()
{
    // A managed digraph deleted directly leaves its manager first.
    if (navigationMgr_)
        navigationMgr_->removeDigraph(this);
    emptyTopology();
    emptyContents();
    GRView::forgetDigraph(this);
}

void GRDigraph::GRDigraphinit(GRNavigationMgr* manager, int style)
{
    navigationMgr_ = manager;
    flags_ = 0;
    nullInternalUserFieldsPostMemberCopy(1);
    userField_ = nullptr;
    iUserField_ = nullptr;
    pSharedView(newSharedView(this));
    disableNeedsRecalculation_ = 0;
    layoutStyle_ = -1;
    lastLayoutStyle_ = -1;
    layoutStyle(style);
    running_ = 0;
    updateOriginalsOnResize_ = 1;
    transform_ = nullptr;
    collapsedTransform_ = nullptr;
    isCopyDependent_ = 0;
    toNavigator_ = nullptr;
    subjectView_ = nullptr;
    ownerDigraph_ = nullptr;
    yieldFunction_ = nullptr;
    beginPercentage_ = 0;
    percentage_ = 0;
    endPercentage_ = 100;
}

void GRDigraph::GRDigraphmemberCopy(GRDigraph& other)
{
    if (&other == this)
        return;
    nullInternalUserFields();
    other.nullInternalUserFields();
    deepCopy(&other);

    yieldFunction_ = other.yieldFunction_;
    beginPercentage_ = other.beginPercentage_;
    endPercentage_ = other.endPercentage_;
    userField_ = other.userField_;
    iUserField_ = other.iUserField_;
    isCopyDependent_ = other.isCopyDependent_;
    *pSubjectView() = *other.pSubjectView();

    name_ = other.name_;
    if (name_.pString() && *name_.pString())
        name_.prepend("Copy Of ");

    // Every style either digraph has a view of is carried over, so a copy
    // keeps the settings of all the source's styles.
    GRSharedView* mine = pSharedView();
    GRSharedView* theirs = other.pSharedView();
    if (mine && theirs) {
        for (int style = 0; style < GRSharedView::styleCount; ++style) {
            if (!IsLayoutStyleInstalled(style))
                continue;
            if (!mine->pQueryStyleView(style) && !theirs->pQueryStyleView(style))
                continue;
            GRStyleView* source = theirs->pStyleView(style);
            if (GRStyleView* target = mine->pStyleView(style))
                target->vCopy(source);
        }
    }
    layoutStyle(other.layoutStyle_);
    if (other.transform_)
        pTransform()->vCopy(other.transform_);
    if (other.psControl_)
        pPSControl()->vCopy(other.psControl_.get());
    copyDerivedDigraphs(other);
    boundingRect_ = other.boundingRect_;
    frameBoundingRect_ = other.frameBoundingRect_;
    copyPaths(&other.pathDigraphs_);
    // The copied paths come in joined to their edges' ends; they are let go
    // as a layout leaves them, while an edge left hanging stays so.
    disconnectConnectedPaths();
    setDrawingOrder();

    if (nullInternalUserFieldsPostMemberCopy())
        nullInternalUserFields();
    if (other.nullInternalUserFieldsPostMemberCopy())
        other.nullInternalUserFields();
}

int GRDigraph::nullInternalUserFieldsPostMemberCopy(int on)
{
    flags_ = on ? flags_ | kNullInternalUserFields : flags_ & ~kNullInternalUserFields;
    return nullInternalUserFieldsPostMemberCopy();
}

GRSubjectView* GRDigraph::pSubjectView()
{
    if (!subjectView_)
        subjectView_ = new GRSubjectView(this);
    return subjectView_;
}

void GRDigraph::discardDependentObject()
{
    // A digraph that names a manager without being held by it is deleted here.
    if (navigationMgr_)
        navigationMgr_->removeDigraph(this);
    delete this;
}

GRNavigator* GRDigraph::pNavigator()
{
    return pToNavigator();
}

int GRDigraph::isCopyDependent()
{
    if (navigationMgr_ && !ownerDigraph_)
        return navigationMgr_->isCopyDependent();
    return isCopyDependent_;
}

const char* GRDigraph::pARKVersion()
{
    static const std::string banner = std::string("Zelt layout engine ") + ZeltArrangeEngineVersion();
    return banner.c_str();
}

// ---- Factories ----

GREdge* GRDigraph::newEdge()
{
    return new GREdge(this);
}

GRNode* GRDigraph::newNode()
{
    return new GRNode(this);
}

GRSharedView* GRDigraph::newSharedView(GRObject* subject)
{
    return new GRSharedDigraph(subject);
}

GRDigraph* GRDigraph::newDigraph()
{
    return new GRDigraph(nullptr, 0);
}

GRPathDigraph* GRDigraph::newPathDigraph()
{
    return new GRPathDigraph(this);
}

GRTransform* GRDigraph::newTransform(GRDigraph*)
{
    return new GRTransform;
}

// ---- Contents ----

void GRDigraph::emptyTopology()
{
    if (GRStyleDigraph* view = pStyleDigraph())
        view->emptyTopology();
    pDrawNodeDList()->deleteAllFromDList();
    pDrawEdgeDList()->deleteAllFromDList();
    discardPathDigraphs();
    GRBDigraph::emptyTopology();
}

void GRDigraph::emptyContents()
{
    // Relationships go first: expanding the nodes they collapsed still needs
    // the style views and makes the collapsed transforms anew.
    discardNavigationInformation();
    if (GRStyleDigraph* view = pStyleDigraph())
        view->emptyContents();
    delete collapsedTransform_;
    collapsedTransform_ = nullptr;
    delete transform_;
    transform_ = nullptr;
    delete subjectView_;
    subjectView_ = nullptr;
    releaseDerivedDigraphs();
    emptyFileContents();
    // The field stays set while the navigator goes: its node reaches it
    // through this digraph to let go of it.
    delete toNavigator_;
    toNavigator_ = nullptr;
    GRBDigraph::emptyContents();
}

// ---- Style choice and layout ----

int GRDigraph::vLayoutStyle()
{
    return layoutStyle_;
}

int GRDigraph::isLayoutStyleInstalled(int style) const
{
    return IsLayoutStyleInstalled(style);
}

GRStyleDigraph* GRDigraph::pStyleDigraph(int style)
{
    GRSharedView* shared = pSharedView();
    if (!shared || !IsLayoutStyleInstalled(style))
        return nullptr;
    return static_cast<GRStyleDigraph*>(shared->pStyleView(style));
}

GRStyleDigraph* GRDigraph::pStyleDigraph()
{
    return pStyleDigraph(layoutStyle_);
}

GRStyleDigraph* GRDigraph::pHDigraph()
{
    return pStyleDigraph(0);
}

GRStyleDigraph* GRDigraph::pCGraph()
{
    return pStyleDigraph(1);
}

GRStyleDigraph* GRDigraph::pSGraph()
{
    return pStyleDigraph(2);
}

GRStyleDigraph* GRDigraph::pODigraph()
{
    return pStyleDigraph(3);
}

int GRDigraph::layoutStyle(int style)
{
    if (style < 0 || style >= GR_STYLE_COUNT || !IsLayoutStyleInstalled(style) || style == layoutStyle_)
        return layoutStyle_;
    layoutStyle_ = style;
    if (GRTailor* tailor = pTailor()) {
        if (tailor->tempIncrementalLayoutDisabled() && !tailor->incrementalLayout()) {
            tailor->incrementalLayout(1);
            tailor->tempIncrementalLayoutDisabled(0);
        }
        if (lastLayoutStyle_ != style && tailor->incrementalLayout()) {
            tailor->incrementalLayout(0);
            tailor->tempIncrementalLayoutDisabled(1);
        }
    }
    return layoutStyle_;
}

GRTailor* GRDigraph::pTailor()
{
    GRStyleDigraph* view = pStyleDigraph();
    return view ? view->pTailor() : nullptr;
}

GRExpert* GRDigraph::pExpert()
{
    GRStyleDigraph* view = pStyleDigraph();
    return view ? view->pExpert() : nullptr;
}

int GRDigraph::layout()
{
    GRStyleDigraph* view = pStyleDigraph();
    return view ? view->layout() : GR_LAYOUT_NOT_INSTALLED;
}

int GRDigraph::needsRecalculationOf(GRStyleDigraph* view) const
{
    return (view && view->needsRecalculation()) || layoutStyle_ != lastLayoutStyle_;
}

int GRDigraph::needsRecalculation()
{
    return needsRecalculationOf(pStyleDigraph());
}

int GRDigraph::needsRecalculation(int value)
{
    // Every insertion and removal marks the digraph: the view is found once.
    GRStyleDigraph* view = pStyleDigraph();
    if (view)
        view->needsRecalculation(value);
    return needsRecalculationOf(view);
}

int GRDigraph::running(int value)
{
    if (value)
        updateOriginalsOnResize(0);
    return running_ = value;
}

int GRDigraph::running() const
{
    return running_;
}

void GRDigraph::preLayoutReset()
{
}

void GRDigraph::postLayoutReset()
{
    updateOriginalsOnResize(1);
}

void GRDigraph::positionPads()
{
    if (GRStyleDigraph* view = pStyleDigraph())
        view->positionPads();
}

void GRDigraph::occlude()
{
    if (GRStyleDigraph* view = pStyleDigraph())
        view->occlude();
}

void GRDigraph::setDrawingOrder()
{
    if (GRStyleDigraph* view = pStyleDigraph())
        view->setDrawingOrder();
}

// ---- Progress ----

int GRDigraph::beginPercentageComplete(int value)
{
    if (value >= 0 && value <= 100)
        beginPercentage_ = value;
    return beginPercentage_;
}

int GRDigraph::endPercentageComplete(int value)
{
    if (value >= 0 && value <= 100)
        endPercentage_ = value;
    return endPercentage_;
}

int GRDigraph::percentageComplete(int value)
{
    if (value >= 0 && value <= 100 && running())
        percentage_ = value;
    return percentage_;
}

int GRDigraph::addToPercentageComplete(int delta)
{
    return percentageComplete(percentage_ + delta);
}

int GRDigraph::percentageComplete() const
{
    return beginPercentage_ + (endPercentage_ - beginPercentage_) * percentage_ / 100;
}

void GRDigraph::yield()
{
    if (yieldFunction_)
        yieldFunction_();
}

// ---- Bounds ----

GRTransform* GRDigraph::pTransform()
{
    if (!transform_)
        transform_ = newTransform(this);
    return transform_;
}

GRTransform* GRDigraph::pCollapsedTransform()
{
    if (!collapsedTransform_)
        collapsedTransform_ = newTransform(this);
    return collapsedTransform_;
}

void GRDigraph::updateBounds()
{
    GRNode* first = getFirstNode();
    if (!first) {
        boundingRect_ = GRRect();
    } else {
        boundingRect_ = *first->pRect();
        updateBoundsOfRect(&boundingRect_);
        if (GRStyleDigraph* view = pStyleDigraph())
            view->updateBoundsOfPaths(&boundingRect_);
    }
    resizeFrameBoundingRect();
}

int GRDigraph::incrementalUpdateBounds(GRNode* node)
{
    if (!node || !boundingRect_.updateBounds(node->pRect()))
        return 0;
    resizeFrameBoundingRect();
    return 1;
}

void GRDigraph::resizeFrameBoundingRect()
{
    GRTailor* tailor = pTailor();
    if (tailor && tailor->magnifiedSpacing())
        resizeWithMagnifiedSpacing();
    else
        resizeWithoutMagnifiedSpacing();
    GRTransform* transform = pTransform();
    if (transform->mappingMode() == 2)
        *transform->pWorldRect() = frameBoundingRect_;
    transform->finalSetup();
}

namespace {

// Places one axis of the frame: `low` is the distance from the bounds' centre
// to the frame's low side, `size` the frame's extent along the axis.
void placeFrameAxis(GRRect& frame, bool horizontal, long centre, long low, long size)
{
    if (horizontal) {
        frame.x(centre - low + size / 2);
        frame.width(size);
    } else {
        frame.y(centre - low + size / 2);
        frame.height(size);
    }
}

} // namespace

void GRDigraph::resizeWithoutMagnifiedSpacing()
{
    GRTailor* tailor = pTailor();
    const long leftSpacing = tailor ? tailor->digraphLeftSpacing() : 40;
    const long rightSpacing = tailor ? tailor->digraphRightSpacing() : 40;
    const long bottomSpacing = tailor ? tailor->digraphBottomSpacing() : 40;
    const long topSpacing = tailor ? tailor->digraphTopSpacing() : 40;
    const long w = boundingRect_.width();
    const long h = boundingRect_.height();

    const long left = w / 2 + leftSpacing;
    placeFrameAxis(frameBoundingRect_, true, boundingRect_.x(), left, w / 2 + w % 2 + rightSpacing + left);
    const long bottom = h / 2 + bottomSpacing;
    placeFrameAxis(frameBoundingRect_, false, boundingRect_.y(), bottom, h / 2 + h % 2 + topSpacing + bottom);
}

void GRDigraph::resizeWithMagnifiedSpacing()
{
    GRTailor* tailor = pTailor();
    if (!tailor) {
        resizeWithoutMagnifiedSpacing();
        return;
    }
    const long long w = boundingRect_.width();
    const long long h = boundingRect_.height();
    const long long leftPercent = tailor->pDigraphLeftFramePercent()->framePercent();
    const long long rightPercent = tailor->pDigraphRightFramePercent()->framePercent();
    const long long bottomPercent = tailor->pDigraphBottomFramePercent()->framePercent();
    const long long topPercent = tailor->pDigraphTopFramePercent()->framePercent();

    const long long left = (leftPercent + 100) * w / 200;
    placeFrameAxis(
        frameBoundingRect_, true, boundingRect_.x(), long(left), long(left + (rightPercent + 100) * w / 200));
    const long long bottom = (bottomPercent + 100) * h / 200;
    placeFrameAxis(frameBoundingRect_, false, boundingRect_.y(), long(bottom),
        long(bottom + (topPercent + 100) * h / 200));
}

// ---- Names ----

GRText* GRDigraph::pNameText()
{
    return &name_;
}

int GRDigraph::someNodesHaveNames()
{
    for (GRNode* node : GRDListObjects<GRNode>(*pNodeDList())) {
        if (node->pNameText()->pString())
            return 1;
    }
    return 0;
}
