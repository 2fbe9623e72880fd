#include "gr/files/GRPSControl.h"
#include "gr/GRCopy.h"

GRPSControl::GRPSControl()
{
    nodeFont_.pString("Helvetica");
    pageLabelFont_.pString("Helvetica-Bold");
    pageNumberFont_.pString("Helvetica");
}

GR_COPY_DEFINE(GRPSControl, GRPSControl());

GRPSControl::~GRPSControl() = default;

void GRPSControl::GRPSControlmemberCopy(const GRPSControl& other)
{
    if (&other == this)
        return;
    GRASCIIFilememberCopy(other);
    transform_ = other.transform_;
    shadowOffset_ = other.shadowOffset_;
    units_ = other.units_;
    epsf_ = other.epsf_;
    color_ = other.color_;
    edgeLineWidth_ = other.edgeLineWidth_;
    pageWidth_ = other.pageWidth_;
    pageHeight_ = other.pageHeight_;
    pageBorder_ = other.pageBorder_;
    drawNodesBeforeEdges_ = other.drawNodesBeforeEdges_;
    shadows_ = other.shadows_;
    worldUnitsPerInch_ = other.worldUnitsPerInch_;
    deviceUnitsPerInch_ = other.deviceUnitsPerInch_;
    scaleFactor_ = other.scaleFactor_;
    useScaleFactor_ = other.useScaleFactor_;
    numberOfPages_ = other.numberOfPages_;
    numberOfPageColumns_ = other.numberOfPageColumns_;
    numberOfPageRows_ = other.numberOfPageRows_;
    rotate_ = other.rotate_;
    fillPages_ = other.fillPages_;
    devicePage_ = other.devicePage_;
    deviceTotal_ = other.deviceTotal_;
    worldTotal_ = other.worldTotal_;
    deviceViewport_ = other.deviceViewport_;
    worldViewport_ = other.worldViewport_;
    devicePageBorder_ = other.devicePageBorder_;
    scale_ = other.scale_;
    labeledNodes_ = other.labeledNodes_;
    showNodeBorders_ = other.showNodeBorders_;
    sizeNodesToLabels_ = other.sizeNodesToLabels_;
    nodeColor_ = other.nodeColor_;
    nodeBorderColor_ = other.nodeBorderColor_;
    nodeShadowColor_ = other.nodeShadowColor_;
    nodeFontColor_ = other.nodeFontColor_;
    nodeFont_ = other.nodeFont_;
    nodeFontSizeWorld_ = other.nodeFontSizeWorld_;
    edgeColor_ = other.edgeColor_;
    nodeGray_ = other.nodeGray_;
    nodeBorderGray_ = other.nodeBorderGray_;
    nodeShadowGray_ = other.nodeShadowGray_;
    nodeFontGray_ = other.nodeFontGray_;
    edgeGray_ = other.edgeGray_;
    showPageLabels_ = other.showPageLabels_;
    pageLabel1_ = other.pageLabel1_;
    pageLabel2_ = other.pageLabel2_;
    pageLabelFont_ = other.pageLabelFont_;
    pageLabelFontSize_ = other.pageLabelFontSize_;
    showPageNumbers_ = other.showPageNumbers_;
    pageNumberFont_ = other.pageNumberFont_;
    pageNumberFontSize_ = other.pageNumberFontSize_;
    showCropMarks_ = other.showCropMarks_;
    showGraphBorder_ = other.showGraphBorder_;
    borderLineWidth_ = other.borderLineWidth_;
    arrowHeadLengthWorld_ = other.arrowHeadLengthWorld_;
    arrowTailThicknessPercent_ = other.arrowTailThicknessPercent_;
    arrowHeadThicknessPercent_ = other.arrowHeadThicknessPercent_;
    arrowHeadLengthPercent_ = other.arrowHeadLengthPercent_;
}

int GRPSControl::units(int value)
{
    if ((value != 0 && value != 1) || value == units_)
        return units_;
    constexpr double centimetresPerInch = 2.54;
    if (value == 1) {
        pageWidth_ *= centimetresPerInch;
        pageHeight_ *= centimetresPerInch;
    } else {
        pageWidth_ /= centimetresPerInch;
        pageHeight_ /= centimetresPerInch;
    }
    return units_ = value;
}
