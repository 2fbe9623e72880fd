#pragma once

#include "gr/GRText.h"
#include "gr/GRTransform.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/files/GRPSColor.h"

class GRDigraph;
class GRDList;
class GREdge;
class GRNode;

// The PostScript settings of one digraph and the writer that prints it, on a
// grid of pages or as one encapsulated (EPSF) page. Every setting has a getter
// and a setter of the same name; a setter answers the value in force.
//
// The page geometry is derived from the settings and the digraph's frame at
// each output. It divides by the scale factor, the units per inch, the page
// grid and the page and world sizes: output refuses settings that make any of
// them zero or negative, rather than the setters refusing to store them.
class GRPSControl : public GRASCIIFile {
public:
    GRPSControl();
    // Every setting, the transform and the geometry; no stream.
    GR_COPY_PROTOCOL(GRPSControl);
    ~GRPSControl() override;

    // Output hooks: the base writes nothing and answers 0.
    virtual int printCommentsPS();
    virtual int printPrologPS();
    virtual int printSetupPS();
    // The node and edge procedures of the prolog.
    virtual int printNodePSProc();
    virtual int printNodePSLabelProc();
    virtual int printEdgePSProc();
    virtual int printNodePS(GRNode* node, int shadow);
    virtual int printEdgePS(GREdge* edge);
    virtual int printNodePSLabel(GRNode* node);
    // 4 for a null name or digraph, or for settings and a digraph that give
    // no drawable page (nothing is written then); otherwise 0 when written,
    // 3 when the file could not be opened or written.
    virtual int writePostScriptFile(GRDigraph* digraph, const char* name);
    virtual int writePostScriptPages(GRDigraph* digraph);
    // Draws the part of the digraph that lies in the world viewport, given in
    // the digraph's own coordinates.
    virtual int writePostScriptDigraph(GRDigraph* digraph, GRRect* worldViewport);
    virtual int printDigraphPS(GRDigraph* digraph, GRRect* worldViewport);
    virtual int printNodesPS(GRDList* nodes, int shadow);
    virtual int printNodePSRect(GRNode* node, int shadow);
    virtual int printEdgesPS(GRDList* edges);
    virtual int prePrintPS(GRDigraph* digraph, const char* name);
    virtual int prePrintPSProlog(GRDigraph* digraph);
    virtual int postPrintPS();
    virtual int prePrintSinglePagePS(int row, int column);
    virtual int printPageLabelPS(int row, int column);
    virtual int postPrintSinglePagePS();
    // 4 for a null digraph, 1 unless nodes are labelled inside and sized to
    // their labels, 0 after widening the named nodes and laying out again.
    virtual int resizeNodesToLabels(GRDigraph* digraph);
    // Computes the page geometry: 0, or 4 when a page size, a unit count, the
    // page grid or the printed world comes out zero or negative.
    virtual int setDevicePageInfo(GRDigraph* digraph);

    // The page, border and viewport from the page settings: 0, or 4 when the
    // page has no room inside its border.
    int setDevicePageSize();
    // Grows the printed world to at least a twentieth of the page.
    void setMinimumPostScriptWorldRect();
    int prePrintPageBorderPS(int row, int column);

    // Page geometry.
    GRTransform* pTransform() { return &transform_; }
    GRRect* pDevicePageBoundingRect() { return &devicePage_; }
    GRRect* pDeviceTotalBoundingRect() { return &deviceTotal_; }
    GRRect* pWorldTotalBoundingRect() { return &worldTotal_; }
    GRRect* pDeviceViewportRect() { return &deviceViewport_; }
    GRRect* pWorldViewportRect() { return &worldViewport_; }
    long devicePageBorder() const { return devicePageBorder_; }
    long devicePageBorder(long value) { return devicePageBorder_ = value; }
    double scalePS() const { return scale_; }
    double scalePS(double value) { return scale_ = value; }
    int numberOfPages() const { return numberOfPages_; }
    int numberOfPages(int value) { return numberOfPages_ = value; }

    GRPoint* pShadowOffsetWorldPoint() { return &shadowOffset_; }
    // 0 inches, 1 centimetres; switching converts the page size (not the
    // border). Any other value is refused.
    int units() const { return units_; }
    int units(int value);
    int EPSF() const { return epsf_; }
    int EPSF(int value) { return epsf_ = value; }
    int color() const { return color_; }
    int color(int value) { return color_ = value; }
    double edgeLineWidth() const { return edgeLineWidth_; }
    double edgeLineWidth(double value) { return edgeLineWidth_ = value; }
    double pageWidth() const { return pageWidth_; }
    double pageWidth(double value) { return pageWidth_ = value; }
    double pageHeight() const { return pageHeight_; }
    double pageHeight(double value) { return pageHeight_ = value; }
    double pageBorder() const { return pageBorder_; }
    double pageBorder(double value) { return pageBorder_ = value; }
    int drawNodesBeforeEdges() const { return drawNodesBeforeEdges_; }
    int drawNodesBeforeEdges(int value) { return drawNodesBeforeEdges_ = value; }
    int shadows() const { return shadows_; }
    int shadows(int value) { return shadows_ = value; }
    int worldUnitsPerInch() const { return worldUnitsPerInch_; }
    int worldUnitsPerInch(int value) { return worldUnitsPerInch_ = value; }
    int deviceUnitsPerInch() const { return deviceUnitsPerInch_; }
    int deviceUnitsPerInch(int value) { return deviceUnitsPerInch_ = value; }
    int scaleFactor() const { return scaleFactor_; }
    int scaleFactor(int value) { return scaleFactor_ = value; }
    int useScaleFactor() const { return useScaleFactor_; }
    int useScaleFactor(int value) { return useScaleFactor_ = value; }
    int numberOfPageColumns() const { return numberOfPageColumns_; }
    int numberOfPageColumns(int value) { return numberOfPageColumns_ = value; }
    int numberOfPageRows() const { return numberOfPageRows_; }
    int numberOfPageRows(int value) { return numberOfPageRows_ = value; }
    int rotate() const { return rotate_; }
    int rotate(int value) { return rotate_ = value; }
    int fillPages() const { return fillPages_; }
    int fillPages(int value) { return fillPages_ = value; }
    // 0 no labels, 1 inside the node, 2 below it.
    int labeledNodes() const { return labeledNodes_; }
    int labeledNodes(int value) { return labeledNodes_ = value; }
    int showNodeBorders() const { return showNodeBorders_; }
    int showNodeBorders(int value) { return showNodeBorders_ = value; }
    int sizeNodesToLabels() const { return sizeNodesToLabels_; }
    int sizeNodesToLabels(int value) { return sizeNodesToLabels_ = value; }
    GRPSColor* pNodeColor() { return &nodeColor_; }
    GRPSColor* pNodeBorderColor() { return &nodeBorderColor_; }
    GRPSColor* pNodeShadowColor() { return &nodeShadowColor_; }
    GRPSColor* pNodeFontColor() { return &nodeFontColor_; }
    GRText* pNodeFontText() { return &nodeFont_; }
    double nodeFontSizeWorld() const { return nodeFontSizeWorld_; }
    double nodeFontSizeWorld(double value) { return nodeFontSizeWorld_ = value; }
    GRPSColor* pEdgeColor() { return &edgeColor_; }
    double nodeGray() const { return nodeGray_; }
    double nodeGray(double value) { return nodeGray_ = value; }
    double nodeBorderGray() const { return nodeBorderGray_; }
    double nodeBorderGray(double value) { return nodeBorderGray_ = value; }
    double nodeShadowGray() const { return nodeShadowGray_; }
    double nodeShadowGray(double value) { return nodeShadowGray_ = value; }
    double nodeFontGray() const { return nodeFontGray_; }
    double nodeFontGray(double value) { return nodeFontGray_ = value; }
    double edgeGray() const { return edgeGray_; }
    double edgeGray(double value) { return edgeGray_ = value; }
    int showPageLabels() const { return showPageLabels_; }
    int showPageLabels(int value) { return showPageLabels_ = value; }
    GRText* pPageLabelText1() { return &pageLabel1_; }
    GRText* pPageLabelText2() { return &pageLabel2_; }
    GRText* pPageLabelFontText() { return &pageLabelFont_; }
    double pageLabelFontSize() const { return pageLabelFontSize_; }
    double pageLabelFontSize(double value) { return pageLabelFontSize_ = value; }
    int showPageNumbers() const { return showPageNumbers_; }
    int showPageNumbers(int value) { return showPageNumbers_ = value; }
    GRText* pPageNumberFontText() { return &pageNumberFont_; }
    double pageNumberFontSize() const { return pageNumberFontSize_; }
    double pageNumberFontSize(double value) { return pageNumberFontSize_ = value; }
    int showCropMarks() const { return showCropMarks_; }
    int showCropMarks(int value) { return showCropMarks_ = value; }
    int showGraphBorder() const { return showGraphBorder_; }
    int showGraphBorder(int value) { return showGraphBorder_ = value; }
    // Distance of crop marks and page numbers from the viewport, in points.
    double borderLineWidth() const { return borderLineWidth_; }
    double borderLineWidth(double value) { return borderLineWidth_ = value; }
    long arrowHeadLengthWorld() const { return arrowHeadLengthWorld_; }
    long arrowHeadLengthWorld(long value) { return arrowHeadLengthWorld_ = value; }
    int arrowTailThicknessPercent() const { return arrowTailThicknessPercent_; }
    int arrowTailThicknessPercent(int value) { return arrowTailThicknessPercent_ = value; }
    int arrowHeadThicknessPercent() const { return arrowHeadThicknessPercent_; }
    int arrowHeadThicknessPercent(int value) { return arrowHeadThicknessPercent_ = value; }
    int arrowHeadLengthPercent() const { return arrowHeadLengthPercent_; }
    int arrowHeadLengthPercent(int value) { return arrowHeadLengthPercent_ = value; }

    // Writes formatted output of any length; 0 or the write's code.
    [[gnu::format(printf, 2, 3)]] int writeFormat(const char* format, ...);

private:
    GRTransform transform_;
    GRPoint shadowOffset_{4, -4};
    int units_ = 0;
    int epsf_ = 0;
    int color_ = 0;
    double edgeLineWidth_ = 0.5;
    double pageWidth_ = 8.5;
    double pageHeight_ = 11.0;
    double pageBorder_ = 0.5;
    int drawNodesBeforeEdges_ = 1;
    int shadows_ = 1;
    int worldUnitsPerInch_ = 72;
    int deviceUnitsPerInch_ = 72;
    int scaleFactor_ = 100;
    int useScaleFactor_ = 0;
    int numberOfPages_ = 1;
    int numberOfPageColumns_ = 1;
    int numberOfPageRows_ = 1;
    int rotate_ = 0;
    int fillPages_ = 1;

    GRRect devicePage_;
    GRRect deviceTotal_;
    GRRect worldTotal_;
    GRRect deviceViewport_;
    GRRect worldViewport_;
    long devicePageBorder_ = 36;
    double scale_ = 1.0;

    int labeledNodes_ = 0;
    int showNodeBorders_ = 1;
    int sizeNodesToLabels_ = 0;
    GRPSColor nodeColor_{1, 1, 0};
    GRPSColor nodeBorderColor_{0, 0, 0};
    GRPSColor nodeShadowColor_{0.5, 0.5, 0};
    GRPSColor nodeFontColor_{0, 0, 0};
    GRText nodeFont_;
    double nodeFontSizeWorld_ = 20.0;
    GRPSColor edgeColor_{0, 0, 1};
    double nodeGray_ = 0.75;
    double nodeBorderGray_ = 0.0;
    double nodeShadowGray_ = 0.55;
    double nodeFontGray_ = 0.0;
    double edgeGray_ = 0.0;
    int showPageLabels_ = 1;
    GRText pageLabel1_;
    GRText pageLabel2_;
    GRText pageLabelFont_;
    double pageLabelFontSize_ = 12.0;
    int showPageNumbers_ = 1;
    GRText pageNumberFont_;
    double pageNumberFontSize_ = 8.0;
    int showCropMarks_ = 1;
    int showGraphBorder_ = 1;
    double borderLineWidth_ = 1.0;
    long arrowHeadLengthWorld_ = 10;
    int arrowTailThicknessPercent_ = 30;
    int arrowHeadThicknessPercent_ = 60;
    int arrowHeadLengthPercent_ = 80;
};
