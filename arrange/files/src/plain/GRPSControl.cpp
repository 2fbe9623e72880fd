/*
 * Exposes the PostScript settings, colours and arrows as functions with C linkage. Nearly all of
 * them come from macros that pair a plain name with a member of the C++ class, so adding a setting
 * means adding a row. Two functions are written out by hand because they take a second object, and
 * they test the control for null themselves. The settings live in the C++ objects; nothing is
 * stored here.
 */
#include "gr/files/plain/GRPSControl.h"

#include "gr/GRPlain.h"
#include "gr/files/GRPSArrow.h"
#include "gr/files/GRPSControl.h"

extern "C" {

// The columns are the value type, the class, the plain name, the C++ member and a last value of
// the same type. The last values fit together and should be changed together: at 72 device units
// an inch, a page border of 0.5 is the device page border of 36, and 8.5 by 11 is a size in
// inches, the unit that Units 0 stands for. Plain and member names mostly differ in the first
// letter alone, but among the getters below pPSTransform reaches pTransform, and getScalePS
// reaches scalePS.
GR_PLAIN_SETTING(int, GRPSControl, SizeNodesToLabels, sizeNodesToLabels, 1)
GR_PLAIN_SETTING(int, GRPSControl, LabeledNodes, labeledNodes, 0)
GR_PLAIN_SETTING(int, GRPSControl, ShowNodeBorders, showNodeBorders, 1)
GR_PLAIN_SETTING(long, GRPSControl, ArrowHeadLengthWorld, arrowHeadLengthWorld, 10)
GR_PLAIN_SETTING(int, GRPSControl, ArrowTailThicknessPercent, arrowTailThicknessPercent, 30)
GR_PLAIN_SETTING(int, GRPSControl, ArrowHeadThicknessPercent, arrowHeadThicknessPercent, 60)
GR_PLAIN_SETTING(int, GRPSControl, ArrowHeadLengthPercent, arrowHeadLengthPercent, 80)
GR_PLAIN_SETTING(double, GRPSControl, NodeFontSizeWorld, nodeFontSizeWorld, 20.0)
GR_PLAIN_SETTING(double, GRPSControl, NodeGray, nodeGray, 0.75)
GR_PLAIN_SETTING(double, GRPSControl, NodeBorderGray, nodeBorderGray, 0.0)
GR_PLAIN_SETTING(double, GRPSControl, NodeShadowGray, nodeShadowGray, 0.55)
GR_PLAIN_SETTING(double, GRPSControl, NodeFontGray, nodeFontGray, 0.0)
GR_PLAIN_SETTING(double, GRPSControl, EdgeGray, edgeGray, 0.0)
GR_PLAIN_SETTING(int, GRPSControl, EPSF, EPSF, 0)
GR_PLAIN_SETTING(int, GRPSControl, Units, units, 0)
GR_PLAIN_SETTING(double, GRPSControl, PageBorder, pageBorder, 0.5)
GR_PLAIN_SETTING(double, GRPSControl, PageWidth, pageWidth, 8.5)
GR_PLAIN_SETTING(double, GRPSControl, PageHeight, pageHeight, 11.0)
GR_PLAIN_SETTING(double, GRPSControl, EdgeLineWidth, edgeLineWidth, 0.5)
GR_PLAIN_SETTING(int, GRPSControl, DrawNodesBeforeEdges, drawNodesBeforeEdges, 1)
GR_PLAIN_SETTING(int, GRPSControl, Shadows, shadows, 1)
GR_PLAIN_SETTING(int, GRPSControl, WorldUnitsPerInch, worldUnitsPerInch, 72)
GR_PLAIN_SETTING(int, GRPSControl, DeviceUnitsPerInch, deviceUnitsPerInch, 72)
GR_PLAIN_SETTING(int, GRPSControl, Rotate, rotate, 0)
GR_PLAIN_SETTING(int, GRPSControl, FillPages, fillPages, 1)
GR_PLAIN_SETTING(long, GRPSControl, DevicePageBorder, devicePageBorder, 36)
GR_PLAIN_SETTING(int, GRPSControl, NumberOfPageColumns, numberOfPageColumns, 1)
GR_PLAIN_SETTING(int, GRPSControl, NumberOfPageRows, numberOfPageRows, 1)
GR_PLAIN_SETTING(int, GRPSControl, ScaleFactor, scaleFactor, 100)
GR_PLAIN_SETTING(int, GRPSControl, UseScaleFactor, useScaleFactor, 0)
GR_PLAIN_SETTING(int, GRPSControl, Color, color, 0)
GR_PLAIN_SETTING(int, GRPSControl, ShowGraphBorder, showGraphBorder, 1)
GR_PLAIN_SETTING(int, GRPSControl, ShowPageNumbers, showPageNumbers, 0)
GR_PLAIN_SETTING(int, GRPSControl, ShowPageLabels, showPageLabels, 0)
GR_PLAIN_SETTING(int, GRPSControl, ShowCropMarks, showCropMarks, 0)
GR_PLAIN_SETTING(double, GRPSControl, PageNumberFontSize, pageNumberFontSize, 0.0)
GR_PLAIN_SETTING(double, GRPSControl, PageLabelFontSize, pageLabelFontSize, 0.0)
GR_PLAIN_SETTING(double, GRPSControl, BorderLineWidth, borderLineWidth, 1.0)

GR_PLAIN_GETTER(double, GRPSControl, getScalePS, scalePS, 1.0)
GR_PLAIN_GETTER(int, GRPSControl, getNumberOfPages, numberOfPages, 1)
GR_PLAIN_GETTER(GRPSColor*, GRPSControl, pNodeColor, pNodeColor, nullptr)
GR_PLAIN_GETTER(GRPSColor*, GRPSControl, pNodeBorderColor, pNodeBorderColor, nullptr)
GR_PLAIN_GETTER(GRPSColor*, GRPSControl, pNodeShadowColor, pNodeShadowColor, nullptr)
GR_PLAIN_GETTER(GRPSColor*, GRPSControl, pNodeFontColor, pNodeFontColor, nullptr)
GR_PLAIN_GETTER(GRPSColor*, GRPSControl, pEdgeColor, pEdgeColor, nullptr)
GR_PLAIN_GETTER(GRRect*, GRPSControl, pDevicePageBoundingRect, pDevicePageBoundingRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRPSControl, pDeviceTotalBoundingRect, pDeviceTotalBoundingRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRPSControl, pWorldTotalBoundingRect, pWorldTotalBoundingRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRPSControl, pDeviceViewportRect, pDeviceViewportRect, nullptr)
GR_PLAIN_GETTER(GRRect*, GRPSControl, pWorldViewportRect, pWorldViewportRect, nullptr)
GR_PLAIN_GETTER(GRText*, GRPSControl, pNodeFontText, pNodeFontText, nullptr)
GR_PLAIN_GETTER(GRText*, GRPSControl, pPageNumberFontText, pPageNumberFontText, nullptr)
GR_PLAIN_GETTER(GRText*, GRPSControl, pPageLabelText1, pPageLabelText1, nullptr)
GR_PLAIN_GETTER(GRText*, GRPSControl, pPageLabelText2, pPageLabelText2, nullptr)
GR_PLAIN_GETTER(GRText*, GRPSControl, pPageLabelFontText, pPageLabelFontText, nullptr)
GR_PLAIN_GETTER(GRTransform*, GRPSControl, pPSTransform, pTransform, nullptr)

int resizeNodesToLabels(GRPSControl* control, GRDigraph* digraph)
{
    // A null control answers the status 4 and leaves the digraph untouched. The digraph itself is
    // not examined here but passed on as it is.
    return control ? control->resizeNodesToLabels(digraph) : 4;
}

// Nothing is constructed here, whatever the name suggests: control must already exist, and other
// is handed to its vCopy.
void GRPSControlVCopyConstructor(GRPSControl* control, GRPSControl* other)
{
    // With a null control the call does nothing, and the caller cannot tell, since there is no
    // status to return.
    if (control)
        control->vCopy(other);
}

// The colour functions that follow use the same setting macro, one row for each component; their
// last values of 0.0 together make black.
GR_PLAIN_CAST_DOWN(GRPSControl)

GR_PLAIN_SETTING(double, GRPSColor, Red, red, 0.0)
GR_PLAIN_SETTING(double, GRPSColor, Green, green, 0.0)
GR_PLAIN_SETTING(double, GRPSColor, Blue, blue, 0.0)

GR_PLAIN_VCOPY(GRPSColor)

GR_PLAIN_CAST_DOWN(GRPSColor)
GR_PLAIN_CAST_DOWN(GRPSArrow)
}
