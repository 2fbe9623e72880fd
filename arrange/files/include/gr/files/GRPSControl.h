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
    GRTransform* pTransform() { return &settings_.transform; }
    GRRect* pDevicePageBoundingRect() { return &settings_.devicePage; }
    GRRect* pDeviceTotalBoundingRect() { return &settings_.deviceTotal; }
    GRRect* pWorldTotalBoundingRect() { return &settings_.worldTotal; }
    GRRect* pDeviceViewportRect() { return &settings_.deviceViewport; }
    GRRect* pWorldViewportRect() { return &settings_.worldViewport; }
    long devicePageBorder() const { return settings_.devicePageBorder; }
    long devicePageBorder(long value) { return settings_.devicePageBorder = value; }
    double scalePS() const { return settings_.scale; }
    double scalePS(double value) { return settings_.scale = value; }
    int numberOfPages() const { return settings_.numberOfPages; }
    int numberOfPages(int value) { return settings_.numberOfPages = value; }

    GRPoint* pShadowOffsetWorldPoint() { return &settings_.shadowOffset; }
    // 0 inches, 1 centimetres; switching converts the page size (not the
    // border). Any other value is refused.
    int units() const { return settings_.units; }
    int units(int value);
    int EPSF() const { return settings_.epsf; }
    int EPSF(int value) { return settings_.epsf = value; }
    int color() const { return settings_.color; }
    int color(int value) { return settings_.color = value; }
    double edgeLineWidth() const { return settings_.edgeLineWidth; }
    double edgeLineWidth(double value) { return settings_.edgeLineWidth = value; }
    double pageWidth() const { return settings_.pageWidth; }
    double pageWidth(double value) { return settings_.pageWidth = value; }
    double pageHeight() const { return settings_.pageHeight; }
    double pageHeight(double value) { return settings_.pageHeight = value; }
    double pageBorder() const { return settings_.pageBorder; }
    double pageBorder(double value) { return settings_.pageBorder = value; }
    int drawNodesBeforeEdges() const { return settings_.drawNodesBeforeEdges; }
    int drawNodesBeforeEdges(int value) { return settings_.drawNodesBeforeEdges = value; }
    int shadows() const { return settings_.shadows; }
    int shadows(int value) { return settings_.shadows = value; }
    int worldUnitsPerInch() const { return settings_.worldUnitsPerInch; }
    int worldUnitsPerInch(int value) { return settings_.worldUnitsPerInch = value; }
    int deviceUnitsPerInch() const { return settings_.deviceUnitsPerInch; }
    int deviceUnitsPerInch(int value) { return settings_.deviceUnitsPerInch = value; }
    int scaleFactor() const { return settings_.scaleFactor; }
    int scaleFactor(int value) { return settings_.scaleFactor = value; }
    int useScaleFactor() const { return settings_.useScaleFactor; }
    int useScaleFactor(int value) { return settings_.useScaleFactor = value; }
    int numberOfPageColumns() const { return settings_.numberOfPageColumns; }
    int numberOfPageColumns(int value) { return settings_.numberOfPageColumns = value; }
    int numberOfPageRows() const { return settings_.numberOfPageRows; }
    int numberOfPageRows(int value) { return settings_.numberOfPageRows = value; }
    int rotate() const { return settings_.rotate; }
    int rotate(int value) { return settings_.rotate = value; }
    int fillPages() const { return settings_.fillPages; }
    int fillPages(int value) { return settings_.fillPages = value; }
    // 0 no labels, 1 inside the node, 2 below it.
    int labeledNodes() const { return settings_.labeledNodes; }
    int labeledNodes(int value) { return settings_.labeledNodes = value; }
    int showNodeBorders() const { return settings_.showNodeBorders; }
    int showNodeBorders(int value) { return settings_.showNodeBorders = value; }
    int sizeNodesToLabels() const { return settings_.sizeNodesToLabels; }
    int sizeNodesToLabels(int value) { return settings_.sizeNodesToLabels = value; }
    GRPSColor* pNodeColor() { return &settings_.nodeColor; }
    GRPSColor* pNodeBorderColor() { return &settings_.nodeBorderColor; }
    GRPSColor* pNodeShadowColor() { return &settings_.nodeShadowColor; }
    GRPSColor* pNodeFontColor() { return &settings_.nodeFontColor; }
    GRText* pNodeFontText() { return &settings_.nodeFont; }
    double nodeFontSizeWorld() const { return settings_.nodeFontSizeWorld; }
    double nodeFontSizeWorld(double value) { return settings_.nodeFontSizeWorld = value; }
    GRPSColor* pEdgeColor() { return &settings_.edgeColor; }
    double nodeGray() const { return settings_.nodeGray; }
    double nodeGray(double value) { return settings_.nodeGray = value; }
    double nodeBorderGray() const { return settings_.nodeBorderGray; }
    double nodeBorderGray(double value) { return settings_.nodeBorderGray = value; }
    double nodeShadowGray() const { return settings_.nodeShadowGray; }
    double nodeShadowGray(double value) { return settings_.nodeShadowGray = value; }
    double nodeFontGray() const { return settings_.nodeFontGray; }
    double nodeFontGray(double value) { return settings_.nodeFontGray = value; }
    double edgeGray() const { return settings_.edgeGray; }
    double edgeGray(double value) { return settings_.edgeGray = value; }
    int showPageLabels() const { return settings_.showPageLabels; }
    int showPageLabels(int value) { return settings_.showPageLabels = value; }
    GRText* pPageLabelText1() { return &settings_.pageLabel1; }
    GRText* pPageLabelText2() { return &settings_.pageLabel2; }
    GRText* pPageLabelFontText() { return &settings_.pageLabelFont; }
    double pageLabelFontSize() const { return settings_.pageLabelFontSize; }
    double pageLabelFontSize(double value) { return settings_.pageLabelFontSize = value; }
    int showPageNumbers() const { return settings_.showPageNumbers; }
    int showPageNumbers(int value) { return settings_.showPageNumbers = value; }
    GRText* pPageNumberFontText() { return &settings_.pageNumberFont; }
    double pageNumberFontSize() const { return settings_.pageNumberFontSize; }
    double pageNumberFontSize(double value) { return settings_.pageNumberFontSize = value; }
    int showCropMarks() const { return settings_.showCropMarks; }
    int showCropMarks(int value) { return settings_.showCropMarks = value; }
    int showGraphBorder() const { return settings_.showGraphBorder; }
    int showGraphBorder(int value) { return settings_.showGraphBorder = value; }
    // Distance of crop marks and page numbers from the viewport, in points.
    double borderLineWidth() const { return settings_.borderLineWidth; }
    double borderLineWidth(double value) { return settings_.borderLineWidth = value; }
    long arrowHeadLengthWorld() const { return settings_.arrowHeadLengthWorld; }
    long arrowHeadLengthWorld(long value) { return settings_.arrowHeadLengthWorld = value; }
    int arrowTailThicknessPercent() const { return settings_.arrowTailThicknessPercent; }
    int arrowTailThicknessPercent(int value) { return settings_.arrowTailThicknessPercent = value; }
    int arrowHeadThicknessPercent() const { return settings_.arrowHeadThicknessPercent; }
    int arrowHeadThicknessPercent(int value) { return settings_.arrowHeadThicknessPercent = value; }
    int arrowHeadLengthPercent() const { return settings_.arrowHeadLengthPercent; }
    int arrowHeadLengthPercent(int value) { return settings_.arrowHeadLengthPercent = value; }

    // Writes formatted output of any length; 0 or the write's code.
    [[gnu::format(printf, 2, 3)]] int writeFormat(const char* format, ...);

private:
    // Every setting, the transform and the page geometry, with their defaults;
    // a copy takes them whole.
    struct Settings {
        GRTransform transform;
        GRPoint shadowOffset{4, -4};
        int units = 0;
        int epsf = 0;
        int color = 0;
        double edgeLineWidth = 0.5;
        double pageWidth = 8.5;
        double pageHeight = 11.0;
        double pageBorder = 0.5;
        int drawNodesBeforeEdges = 1;
        int shadows = 1;
        int worldUnitsPerInch = 72;
        int deviceUnitsPerInch = 72;
        int scaleFactor = 100;
        int useScaleFactor = 0;
        int numberOfPages = 1;
        int numberOfPageColumns = 1;
        int numberOfPageRows = 1;
        int rotate = 0;
        int fillPages = 1;

        GRRect devicePage;
        GRRect deviceTotal;
        GRRect worldTotal;
        GRRect deviceViewport;
        GRRect worldViewport;
        long devicePageBorder = 36;
        double scale = 1.0;

        int labeledNodes = 0;
        int showNodeBorders = 1;
        int sizeNodesToLabels = 0;
        GRPSColor nodeColor{1, 1, 0};
        GRPSColor nodeBorderColor{0, 0, 0};
        GRPSColor nodeShadowColor{0.5, 0.5, 0};
        GRPSColor nodeFontColor{0, 0, 0};
        GRText nodeFont;
        double nodeFontSizeWorld = 20.0;
        GRPSColor edgeColor{0, 0, 1};
        double nodeGray = 0.75;
        double nodeBorderGray = 0.0;
        double nodeShadowGray = 0.55;
        double nodeFontGray = 0.0;
        double edgeGray = 0.0;
        int showPageLabels = 1;
        GRText pageLabel1;
        GRText pageLabel2;
        GRText pageLabelFont;
        double pageLabelFontSize = 12.0;
        int showPageNumbers = 1;
        GRText pageNumberFont;
        double pageNumberFontSize = 8.0;
        int showCropMarks = 1;
        int showGraphBorder = 1;
        double borderLineWidth = 1.0;
        long arrowHeadLengthWorld = 10;
        int arrowTailThicknessPercent = 30;
        int arrowHeadThicknessPercent = 60;
        int arrowHeadLengthPercent = 80;
    };
    Settings settings_;
};
