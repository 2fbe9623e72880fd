#include "gr/files/plain/GRPSControl.h"

#include "gr/files/GRPSArrow.h"
#include "gr/files/GRPSControl.h"

extern "C" {

int setSizeNodesToLabels(GRPSControl* control, int value)
{
    return control ? control->sizeNodesToLabels(value) : 1;
}

int getSizeNodesToLabels(GRPSControl* control)
{
    return control ? control->sizeNodesToLabels() : 1;
}

int setLabeledNodes(GRPSControl* control, int value)
{
    return control ? control->labeledNodes(value) : 0;
}

int getLabeledNodes(GRPSControl* control)
{
    return control ? control->labeledNodes() : 0;
}

int setShowNodeBorders(GRPSControl* control, int value)
{
    return control ? control->showNodeBorders(value) : 1;
}

int getShowNodeBorders(GRPSControl* control)
{
    return control ? control->showNodeBorders() : 1;
}

long setArrowHeadLengthWorld(GRPSControl* control, long value)
{
    return control ? control->arrowHeadLengthWorld(value) : 10;
}

long getArrowHeadLengthWorld(GRPSControl* control)
{
    return control ? control->arrowHeadLengthWorld() : 10;
}

int setArrowTailThicknessPercent(GRPSControl* control, int value)
{
    return control ? control->arrowTailThicknessPercent(value) : 30;
}

int getArrowTailThicknessPercent(GRPSControl* control)
{
    return control ? control->arrowTailThicknessPercent() : 30;
}

int setArrowHeadThicknessPercent(GRPSControl* control, int value)
{
    return control ? control->arrowHeadThicknessPercent(value) : 60;
}

int getArrowHeadThicknessPercent(GRPSControl* control)
{
    return control ? control->arrowHeadThicknessPercent() : 60;
}

int setArrowHeadLengthPercent(GRPSControl* control, int value)
{
    return control ? control->arrowHeadLengthPercent(value) : 80;
}

int getArrowHeadLengthPercent(GRPSControl* control)
{
    return control ? control->arrowHeadLengthPercent() : 80;
}

double setNodeFontSizeWorld(GRPSControl* control, double value)
{
    return control ? control->nodeFontSizeWorld(value) : 20.0;
}

double getNodeFontSizeWorld(GRPSControl* control)
{
    return control ? control->nodeFontSizeWorld() : 20.0;
}

double setNodeGray(GRPSControl* control, double value)
{
    return control ? control->nodeGray(value) : 0.75;
}

double getNodeGray(GRPSControl* control)
{
    return control ? control->nodeGray() : 0.75;
}

double setNodeBorderGray(GRPSControl* control, double value)
{
    return control ? control->nodeBorderGray(value) : 0.0;
}

double getNodeBorderGray(GRPSControl* control)
{
    return control ? control->nodeBorderGray() : 0.0;
}

double setNodeShadowGray(GRPSControl* control, double value)
{
    return control ? control->nodeShadowGray(value) : 0.55;
}

double getNodeShadowGray(GRPSControl* control)
{
    return control ? control->nodeShadowGray() : 0.55;
}

double setNodeFontGray(GRPSControl* control, double value)
{
    return control ? control->nodeFontGray(value) : 0.0;
}

double getNodeFontGray(GRPSControl* control)
{
    return control ? control->nodeFontGray() : 0.0;
}

double setEdgeGray(GRPSControl* control, double value)
{
    return control ? control->edgeGray(value) : 0.0;
}

double getEdgeGray(GRPSControl* control)
{
    return control ? control->edgeGray() : 0.0;
}

int setEPSF(GRPSControl* control, int value)
{
    return control ? control->EPSF(value) : 0;
}

int getEPSF(GRPSControl* control)
{
    return control ? control->EPSF() : 0;
}

int setUnits(GRPSControl* control, int value)
{
    return control ? control->units(value) : 0;
}

int getUnits(GRPSControl* control)
{
    return control ? control->units() : 0;
}

double setPageBorder(GRPSControl* control, double value)
{
    return control ? control->pageBorder(value) : 0.5;
}

double getPageBorder(GRPSControl* control)
{
    return control ? control->pageBorder() : 0.5;
}

double setPageWidth(GRPSControl* control, double value)
{
    return control ? control->pageWidth(value) : 8.5;
}

double getPageWidth(GRPSControl* control)
{
    return control ? control->pageWidth() : 8.5;
}

double setPageHeight(GRPSControl* control, double value)
{
    return control ? control->pageHeight(value) : 11.0;
}

double getPageHeight(GRPSControl* control)
{
    return control ? control->pageHeight() : 11.0;
}

double setEdgeLineWidth(GRPSControl* control, double value)
{
    return control ? control->edgeLineWidth(value) : 0.5;
}

double getEdgeLineWidth(GRPSControl* control)
{
    return control ? control->edgeLineWidth() : 0.5;
}

int setDrawNodesBeforeEdges(GRPSControl* control, int value)
{
    return control ? control->drawNodesBeforeEdges(value) : 1;
}

int getDrawNodesBeforeEdges(GRPSControl* control)
{
    return control ? control->drawNodesBeforeEdges() : 1;
}

int setShadows(GRPSControl* control, int value)
{
    return control ? control->shadows(value) : 1;
}

int getShadows(GRPSControl* control)
{
    return control ? control->shadows() : 1;
}

int setWorldUnitsPerInch(GRPSControl* control, int value)
{
    return control ? control->worldUnitsPerInch(value) : 72;
}

int getWorldUnitsPerInch(GRPSControl* control)
{
    return control ? control->worldUnitsPerInch() : 72;
}

int setDeviceUnitsPerInch(GRPSControl* control, int value)
{
    return control ? control->deviceUnitsPerInch(value) : 72;
}

int getDeviceUnitsPerInch(GRPSControl* control)
{
    return control ? control->deviceUnitsPerInch() : 72;
}

int setRotate(GRPSControl* control, int value)
{
    return control ? control->rotate(value) : 0;
}

int getRotate(GRPSControl* control)
{
    return control ? control->rotate() : 0;
}

int setFillPages(GRPSControl* control, int value)
{
    return control ? control->fillPages(value) : 1;
}

int getFillPages(GRPSControl* control)
{
    return control ? control->fillPages() : 1;
}

long setDevicePageBorder(GRPSControl* control, long value)
{
    return control ? control->devicePageBorder(value) : 36;
}

long getDevicePageBorder(GRPSControl* control)
{
    return control ? control->devicePageBorder() : 36;
}

int setNumberOfPageColumns(GRPSControl* control, int value)
{
    return control ? control->numberOfPageColumns(value) : 1;
}

int getNumberOfPageColumns(GRPSControl* control)
{
    return control ? control->numberOfPageColumns() : 1;
}

int setNumberOfPageRows(GRPSControl* control, int value)
{
    return control ? control->numberOfPageRows(value) : 1;
}

int getNumberOfPageRows(GRPSControl* control)
{
    return control ? control->numberOfPageRows() : 1;
}

int setScaleFactor(GRPSControl* control, int value)
{
    return control ? control->scaleFactor(value) : 100;
}

int getScaleFactor(GRPSControl* control)
{
    return control ? control->scaleFactor() : 100;
}

int setUseScaleFactor(GRPSControl* control, int value)
{
    return control ? control->useScaleFactor(value) : 0;
}

int getUseScaleFactor(GRPSControl* control)
{
    return control ? control->useScaleFactor() : 0;
}

int setColor(GRPSControl* control, int value)
{
    return control ? control->color(value) : 0;
}

int getColor(GRPSControl* control)
{
    return control ? control->color() : 0;
}

int setShowGraphBorder(GRPSControl* control, int value)
{
    return control ? control->showGraphBorder(value) : 1;
}

int getShowGraphBorder(GRPSControl* control)
{
    return control ? control->showGraphBorder() : 1;
}

int setShowPageNumbers(GRPSControl* control, int value)
{
    return control ? control->showPageNumbers(value) : 0;
}

int getShowPageNumbers(GRPSControl* control)
{
    return control ? control->showPageNumbers() : 0;
}

int setShowPageLabels(GRPSControl* control, int value)
{
    return control ? control->showPageLabels(value) : 0;
}

int getShowPageLabels(GRPSControl* control)
{
    return control ? control->showPageLabels() : 0;
}

int setShowCropMarks(GRPSControl* control, int value)
{
    return control ? control->showCropMarks(value) : 0;
}

int getShowCropMarks(GRPSControl* control)
{
    return control ? control->showCropMarks() : 0;
}

double setPageNumberFontSize(GRPSControl* control, double value)
{
    return control ? control->pageNumberFontSize(value) : 0.0;
}

double getPageNumberFontSize(GRPSControl* control)
{
    return control ? control->pageNumberFontSize() : 0.0;
}

double setPageLabelFontSize(GRPSControl* control, double value)
{
    return control ? control->pageLabelFontSize(value) : 0.0;
}

double getPageLabelFontSize(GRPSControl* control)
{
    return control ? control->pageLabelFontSize() : 0.0;
}

double setBorderLineWidth(GRPSControl* control, double value)
{
    return control ? control->borderLineWidth(value) : 1.0;
}

double getBorderLineWidth(GRPSControl* control)
{
    return control ? control->borderLineWidth() : 1.0;
}

double getScalePS(GRPSControl* control)
{
    return control ? control->scalePS() : 1.0;
}

int getNumberOfPages(GRPSControl* control)
{
    return control ? control->numberOfPages() : 1;
}

GRPSColor* pNodeColor(GRPSControl* control)
{
    return control ? control->pNodeColor() : nullptr;
}

GRPSColor* pNodeBorderColor(GRPSControl* control)
{
    return control ? control->pNodeBorderColor() : nullptr;
}

GRPSColor* pNodeShadowColor(GRPSControl* control)
{
    return control ? control->pNodeShadowColor() : nullptr;
}

GRPSColor* pNodeFontColor(GRPSControl* control)
{
    return control ? control->pNodeFontColor() : nullptr;
}

GRPSColor* pEdgeColor(GRPSControl* control)
{
    return control ? control->pEdgeColor() : nullptr;
}

GRRect* pDevicePageBoundingRect(GRPSControl* control)
{
    return control ? control->pDevicePageBoundingRect() : nullptr;
}

GRRect* pDeviceTotalBoundingRect(GRPSControl* control)
{
    return control ? control->pDeviceTotalBoundingRect() : nullptr;
}

GRRect* pWorldTotalBoundingRect(GRPSControl* control)
{
    return control ? control->pWorldTotalBoundingRect() : nullptr;
}

GRRect* pDeviceViewportRect(GRPSControl* control)
{
    return control ? control->pDeviceViewportRect() : nullptr;
}

GRRect* pWorldViewportRect(GRPSControl* control)
{
    return control ? control->pWorldViewportRect() : nullptr;
}

GRText* pNodeFontText(GRPSControl* control)
{
    return control ? control->pNodeFontText() : nullptr;
}

GRText* pPageNumberFontText(GRPSControl* control)
{
    return control ? control->pPageNumberFontText() : nullptr;
}

GRText* pPageLabelText1(GRPSControl* control)
{
    return control ? control->pPageLabelText1() : nullptr;
}

GRText* pPageLabelText2(GRPSControl* control)
{
    return control ? control->pPageLabelText2() : nullptr;
}

GRText* pPageLabelFontText(GRPSControl* control)
{
    return control ? control->pPageLabelFontText() : nullptr;
}

GRTransform* pPSTransform(GRPSControl* control)
{
    return control ? control->pTransform() : nullptr;
}

int resizeNodesToLabels(GRPSControl* control, GRDigraph* digraph)
{
    return control ? control->resizeNodesToLabels(digraph) : 4;
}

void GRPSControlVCopyConstructor(GRPSControl* control, GRPSControl* other)
{
    if (control)
        control->vCopy(other);
}

GRPSControl* GRPSControlCastDown(void* pointer)
{
    return static_cast<GRPSControl*>(pointer);
}

double setRed(GRPSColor* color, double value)
{
    return color ? color->red(value) : 0.0;
}

double getRed(GRPSColor* color)
{
    return color ? color->red() : 0.0;
}

double setGreen(GRPSColor* color, double value)
{
    return color ? color->green(value) : 0.0;
}

double getGreen(GRPSColor* color)
{
    return color ? color->green() : 0.0;
}

double setBlue(GRPSColor* color, double value)
{
    return color ? color->blue(value) : 0.0;
}

double getBlue(GRPSColor* color)
{
    return color ? color->blue() : 0.0;
}

void GRPSColorVCopy(GRPSColor* color, GRPSColor* other)
{
    if (color)
        color->vCopy(other);
}

GRPSColor* GRPSColorCastDown(void* pointer)
{
    return static_cast<GRPSColor*>(pointer);
}

GRPSArrow* GRPSArrowCastDown(void* pointer)
{
    return static_cast<GRPSArrow*>(pointer);
}
}
