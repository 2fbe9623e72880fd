/* Plain functions of the PostScript settings, colours and arrows; usable from C and C++. */
#ifndef GR_FILES_PLAIN_GRPSCONTROL_H
#define GR_FILES_PLAIN_GRPSCONTROL_H

#include "gr/plain/GRPlainTypes.h"

typedef GR_PLAIN_CLASS GRDigraph GRDigraph;
/* No definition is given here, so a C caller holds these types by pointer only and reaches their
   contents through the functions below. */
typedef GR_PLAIN_CLASS GRPSArrow GRPSArrow;
typedef GR_PLAIN_CLASS GRPSColor GRPSColor;
typedef GR_PLAIN_CLASS GRPSControl GRPSControl;
typedef GR_PLAIN_CLASS GRRect GRRect;
typedef GR_PLAIN_CLASS GRText GRText;
typedef GR_PLAIN_CLASS GRTransform GRTransform;

#ifdef __cplusplus
extern "C" {
#endif

/* A null control: getters and setters answer the default of the setting (1 for the
 * size-to-labels pair, 0 for the page number, page label and crop mark functions), pointer
 * getters null. */
int setSizeNodesToLabels(GRPSControl* control, int value);
/* A new control holds 0, so the 1 answered for a null control is not the stored default. The
   setting counts only together with inside labels (labeled nodes 1): set both before calling
   resizeNodesToLabels, which otherwise answers 1. */
int getSizeNodesToLabels(GRPSControl* control);
/* Takes 0 for no labels, 1 for labels inside the node and 2 for labels below it. The class stores
   the number without a range check. */
int setLabeledNodes(GRPSControl* control, int value);
int getLabeledNodes(GRPSControl* control);
int setShowNodeBorders(GRPSControl* control, int value);
int getShowNodeBorders(GRPSControl* control);
/* Starts at 10. The arrow covers this length of the edge, measured back from its target end. */
long setArrowHeadLengthWorld(GRPSControl* control, long value);
long getArrowHeadLengthWorld(GRPSControl* control);
int setArrowTailThicknessPercent(GRPSControl* control, int value);
int getArrowTailThicknessPercent(GRPSControl* control);
int setArrowHeadThicknessPercent(GRPSControl* control, int value);
int getArrowHeadThicknessPercent(GRPSControl* control);
int setArrowHeadLengthPercent(GRPSControl* control, int value);
int getArrowHeadLengthPercent(GRPSControl* control);
double setNodeFontSizeWorld(GRPSControl* control, double value);
double getNodeFontSizeWorld(GRPSControl* control);
double setNodeGray(GRPSControl* control, double value);
double getNodeGray(GRPSControl* control);
double setNodeBorderGray(GRPSControl* control, double value);
double getNodeBorderGray(GRPSControl* control);
double setNodeShadowGray(GRPSControl* control, double value);
double getNodeShadowGray(GRPSControl* control);
double setNodeFontGray(GRPSControl* control, double value);
double getNodeFontGray(GRPSControl* control);
double setEdgeGray(GRPSControl* control, double value);
double getEdgeGray(GRPSControl* control);
/* Nonzero prints one encapsulated page instead of the grid of pages; the setting starts at 0. */
int setEPSF(GRPSControl* control, int value);
int getEPSF(GRPSControl* control);
/* Accepts 0 for inches and 1 for centimetres; another value is refused and the unit in force is
   answered. Switching converts page width and height but not the border: the default 8.5 by 11.0
   becomes 21.59 by 27.94 while the border stays 0.5. Set the unit first, then the border. */
int setUnits(GRPSControl* control, int value);
int getUnits(GRPSControl* control);
double setPageBorder(GRPSControl* control, double value);
double getPageBorder(GRPSControl* control);
double setPageWidth(GRPSControl* control, double value);
double getPageWidth(GRPSControl* control);
double setPageHeight(GRPSControl* control, double value);
double getPageHeight(GRPSControl* control);
double setEdgeLineWidth(GRPSControl* control, double value);
double getEdgeLineWidth(GRPSControl* control);
int setDrawNodesBeforeEdges(GRPSControl* control, int value);
int getDrawNodesBeforeEdges(GRPSControl* control);
int setShadows(GRPSControl* control, int value);
int getShadows(GRPSControl* control);
/* Both unit counts start at 72. Zero or a negative count is stored here without complaint, and the
   refusal comes only at output, as 4. */
int setWorldUnitsPerInch(GRPSControl* control, int value);
int getWorldUnitsPerInch(GRPSControl* control);
int setDeviceUnitsPerInch(GRPSControl* control, int value);
int getDeviceUnitsPerInch(GRPSControl* control);
int setRotate(GRPSControl* control, int value);
int getRotate(GRPSControl* control);
int setFillPages(GRPSControl* control, int value);
int getFillPages(GRPSControl* control);
/* Starts at 36, which is the 0.5 inch page border at 72 units per inch. It belongs to the geometry
   worked out again from the page settings at output, so change the page border to get a lasting
   effect. */
long setDevicePageBorder(GRPSControl* control, long value);
long getDevicePageBorder(GRPSControl* control);
/* Columns and rows both start at 1 and must be positive by the time of output. With 2 columns and
   3 rows the grid has 6 pages. */
int setNumberOfPageColumns(GRPSControl* control, int value);
int getNumberOfPageColumns(GRPSControl* control);
int setNumberOfPageRows(GRPSControl* control, int value);
int getNumberOfPageRows(GRPSControl* control);
/* Starts at 100 while its use is switched off (0). The geometry divides by it, so output refuses
   zero or less even though the setter stores it. */
int setScaleFactor(GRPSControl* control, int value);
int getScaleFactor(GRPSControl* control);
int setUseScaleFactor(GRPSControl* control, int value);
int getUseScaleFactor(GRPSControl* control);
int setColor(GRPSControl* control, int value);
int getColor(GRPSControl* control);
int setShowGraphBorder(GRPSControl* control, int value);
int getShowGraphBorder(GRPSControl* control);
/* A new control holds 1 for page numbers, page labels and crop marks, so the 0 answered for a null
   control differs from the stored default. */
int setShowPageNumbers(GRPSControl* control, int value);
int getShowPageNumbers(GRPSControl* control);
int setShowPageLabels(GRPSControl* control, int value);
int getShowPageLabels(GRPSControl* control);
int setShowCropMarks(GRPSControl* control, int value);
int getShowCropMarks(GRPSControl* control);
double setPageNumberFontSize(GRPSControl* control, double value);
double getPageNumberFontSize(GRPSControl* control);
double setPageLabelFontSize(GRPSControl* control, double value);
double getPageLabelFontSize(GRPSControl* control);
/* In the class this is the distance in points of crop marks and page numbers from the viewport,
   not a pen width. It starts at 1.0. */
double setBorderLineWidth(GRPSControl* control, double value);
double getBorderLineWidth(GRPSControl* control);
/* Has no setter among these functions, like the number of pages. Both belong to the page geometry,
   so read them after an output has worked it out. */
double getScalePS(GRPSControl* control);
int getNumberOfPages(GRPSControl* control);
/* The class hands out the address of a member of its settings here and in the other pointer
   getters. The caller must not free it, must not use it after the control is gone, and changes the
   control by writing through it. */
GRPSColor* pNodeColor(GRPSControl* control);
GRPSColor* pNodeBorderColor(GRPSControl* control);
GRPSColor* pNodeShadowColor(GRPSControl* control);
GRPSColor* pNodeFontColor(GRPSControl* control);
GRPSColor* pEdgeColor(GRPSControl* control);
GRRect* pDevicePageBoundingRect(GRPSControl* control);
GRRect* pDeviceTotalBoundingRect(GRPSControl* control);
GRRect* pWorldTotalBoundingRect(GRPSControl* control);
GRRect* pDeviceViewportRect(GRPSControl* control);
GRRect* pWorldViewportRect(GRPSControl* control);
GRText* pNodeFontText(GRPSControl* control);
GRText* pPageNumberFontText(GRPSControl* control);
GRText* pPageLabelText1(GRPSControl* control);
GRText* pPageLabelText2(GRPSControl* control);
GRText* pPageLabelFontText(GRPSControl* control);
GRTransform* pPSTransform(GRPSControl* control);
/* 4 for a null control or digraph, 1 when nodes are not sized to inside labels, else 0. */
int resizeNodesToLabels(GRPSControl* control, GRDigraph* digraph);
/* Copies every setting of the second control into the first. */
void GRPSControlVCopyConstructor(GRPSControl* control, GRPSControl* other);
GRPSControl* GRPSControlCastDown(void* pointer);

/* A null colour answers 0.0. */
double setRed(GRPSColor* color, double value);
/* Components normally run from 0 to 1, but the class stores values outside that range unchanged. */
double getRed(GRPSColor* color);
double setGreen(GRPSColor* color, double value);
double getGreen(GRPSColor* color);
double setBlue(GRPSColor* color, double value);
double getBlue(GRPSColor* color);
void GRPSColorVCopy(GRPSColor* color, GRPSColor* other);
GRPSColor* GRPSColorCastDown(void* pointer);
GRPSArrow* GRPSArrowCastDown(void* pointer);

#ifdef __cplusplus
}
#endif

#endif
