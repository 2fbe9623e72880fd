// Writing a digraph as PostScript: the file, its pages, and the nodes and
// edges on each page.
#include "GRFilesFormat.h"
#include "GRPostScriptText.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSArrow.h"
#include "gr/files/GRPSControl.h"
#include "gr/framework/GRStyleDigraph.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

using namespace grfiles;

namespace {

// One digraph to draw on a page, with the page's part of the world in the
// digraph's own coordinates.
struct DrawnDigraph {
    GRDigraph* digraph;
    GRRect viewport;
};

// The collapsed transform has the outer digraph's coordinates on its device side, so xToWorld()
// and yToWorld() carry the rectangle inwards. An inner digraph without such a transform gets the
// outer rectangle unchanged.
GRRect toInner(const GRRect& outer, GRDigraph* inner)
{
    const GRTransform* collapsed = inner->pQueryCollapsedTransform();
    if (!collapsed)
        return outer;
    GRRect rect;
    rect.setCorners(collapsed->xToWorld(outer.left()), collapsed->yToWorld(outer.bottom()),
        collapsed->xToWorld(outer.right()), collapsed->yToWorld(outer.top()));
    return rect;
}

// The digraph, then the digraphs drawn inside it, then theirs in turn; a
// digraph that is drawn inside itself is listed once.
void appendInner(GRDigraph* digraph, const GRRect& viewport, std::vector<DrawnDigraph>& drawn)
{
    const std::size_t first = drawn.size();
    for (GRDigraph* inner : GRDListObjects<GRDigraph>(*digraph->pDrawDigraphDList())) {
        // The search covers the whole list, not just this level, which ends the recursion when
        // digraphs show each other in a cycle. Callers put the starting digraph in the list first,
        // so it is found too.
        const bool listed = std::any_of(
            drawn.begin(), drawn.end(), [&](const DrawnDigraph& entry) { return entry.digraph == inner; });
        if (inner && !listed)
            drawn.push_back({inner, toInner(viewport, inner)});
    }
    // The end is fixed before the recursion, because deeper calls append to the same list and
    // descend into their own additions. For a root showing A and B, where A shows C, the order is
    // root, A, B, C.
    const std::size_t last = drawn.size();
    for (std::size_t i = first; i < last; ++i)
        appendInner(drawn[i].digraph, drawn[i].viewport, drawn);
}

bool isNamed(GRNode* node)
{
    const char* name = node->pNameText()->pString();
    return name && *name;
}

} // namespace

// prePrintPS() calls this just before it writes %%EndComments, so text written here would land
// among the header comments. The result is OR-ed into the status there, and 0 adds no error bit.
int GRPSControl::printCommentsPS()
{
    return 0;
}

int GRPSControl::printPrologPS()
{
    return 0;
}

int GRPSControl::printSetupPS()
{
    return 0;
}

int GRPSControl::writeFormat(const char* format, ...)
{
    // The first formatting attempt uses up its argument list, so a copy is taken beforehand for
    // the second. Formats need a literal percent sign doubled, while text given to write() has it
    // single: "%%%%Page" here comes out as "%%Page".
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    // Most lines fit a small buffer; a longer one takes the general path.
    char buffer[512];
    const int length = GRFormatPlain(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    const int result = length >= 0 ? append(std::string_view(buffer, static_cast<std::size_t>(length)))
                                   : append(GRFormatList(format, again));
    va_end(again);
    return result;
}

int GRPSControl::writePostScriptFile(GRDigraph* digraph, const char* name)
{
    if (!name || !digraph)
        return GR_FILE_MISSING_ARGUMENT;
    // Settings that give no page are refused before the file is touched.
    if (setDevicePageInfo(digraph) != GR_FILE_OK)
        return GR_FILE_MISSING_ARGUMENT;
    if (open(name, 1) != GR_FILE_OK)
        return GR_FILE_CANNOT_CLOSE;
    prePrintPS(digraph, name);
    // The trailer follows only when the pages have succeeded. close() runs in either case, and its
    // status is what the caller receives.
    if (writePostScriptPages(digraph) == GR_FILE_OK)
        postPrintPS();
    return close();
}

// Cuts the world into viewport-sized tiles, row 1 at the top and column 1 at the left, and writes
// one page per tile. pWorldViewportRect() is moved to the tile of the current page and stays on
// the last one written, so its size and the world's corner are read before the loop.
int GRPSControl::writePostScriptPages(GRDigraph* digraph)
{
    const int rows = numberOfPageRows();
    const int columns = numberOfPageColumns();
    const GRRect world = *pWorldTotalBoundingRect();
    const long viewportW = pWorldViewportRect()->width();
    const long viewportH = pWorldViewportRect()->height();
    int result = GR_FILE_OK;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            result = prePrintSinglePagePS(row, column);
            // Brings the page's tile to the origin. With 2 rows, 3 columns and a viewport of 100
            // by 80, row 1, column 2 is shifted by -100 and -80. Rows count downwards while y
            // grows upwards, hence rows - row. The tile computed next starts at the matching
            // distance from the world's lower left corner.
            result
                |= writeFormat("%ld %ld translate\n", -(column - 1) * viewportW, -(rows - row) * viewportH);
            const long left = world.left() + (column - 1) * viewportW;
            const long bottom = world.bottom() + (rows - row) * viewportH;
            pWorldViewportRect()->setCorners(left, bottom, left + viewportW, bottom + viewportH);
            result |= write("%\n% output graph elements on this page\n%\n");
            std::vector<DrawnDigraph> drawn{{digraph, *pWorldViewportRect()}};
            appendInner(digraph, drawn.front().viewport, drawn);
            for (DrawnDigraph& entry : drawn) {
                // A failure stops the drawing but not the page's ending: GRPGEND is still written
                // to balance GRPGBEGIN, and after that the status leaves the page loop.
                if (const int status = writePostScriptDigraph(entry.digraph, &entry.viewport)) {
                    result |= status;
                    break;
                }
            }
            result |= postPrintSinglePagePS();
            if (result != GR_FILE_OK)
                return result;
        }
    }
    return result;
}

int GRPSControl::prePrintSinglePagePS(int row, int column)
{
    const int columns = numberOfPageColumns();
    const int rows = numberOfPageRows();
    // Pages count from 1 along the rows: with 3 columns, row 2, column 2 is page 5.
    const int page = (row - 1) * columns + column;
    int result = writeFormat("%%\n%%%%Page: \"%d\" %d\n", page, page);
    // This saves the state that GRPGEND restores, so it has to precede the transforms and the clip
    // below; otherwise they would carry over to the next page.
    result |= write("GRPGBEGIN\n");
    if (rotate()) {
        // After the turn the y axis points left, off the sheet, so the origin is moved back by the
        // page height. A page 792 wide and 612 high then covers 0 to 612 across and 0 to 792 up.
        result |= write("90 rotate\n");
        result |= writeFormat("0 %ld translate\n", -pDevicePageBoundingRect()->height());
    }
    const long border = devicePageBorder();
    if (border > 0) {
        if (showCropMarks() || showPageNumbers()) {
            const GRRect* viewport = pDeviceViewportRect();
            // Marks shrink with a narrow margin: a border of 20 gives a space of 2 and a length of
            // 10, while a border of 100 is held to 7 and 18.
            const long cropSpace = std::min(border / 10, 7L);
            const long cropLength = std::min(border / 2, 18L);
            const long away = psTrunc(borderLineWidth());
            const long numberAway = psTrunc(borderLineWidth() + pageNumberFontSize());
            const long middleX = (viewport->left() + viewport->right()) / 2;
            const long middleY = (viewport->bottom() + viewport->top()) / 2;
            auto vertical = [&](long x, long numberX, const char* side) {
                if (showCropMarks())
                    result |= writeFormat("%ld %ld %ld %ld %ld %ld GRCROPVERT\n", x, viewport->top(),
                        viewport->bottom(), cropSpace, cropLength, cropSpace + cropLength);
                if (showPageNumbers())
                    result |= writeFormat(
                        "([%d,%d]-%s) %ld %ld GRPGNUMVERT\n", row, column, side, numberX, middleY);
            };
            auto horizontal = [&](long y, long numberY, const char* side) {
                if (showCropMarks())
                    result |= writeFormat("%ld %ld %ld %ld %ld %ld GRCROPHORIZ\n", y, viewport->left(),
                        viewport->right(), cropSpace, cropLength, cropSpace + cropLength);
                if (showPageNumbers())
                    result |= writeFormat(
                        "([%d,%d]-%s) %ld %ld GRPGNUMHORIZ\n", row, column, side, middleX, numberY);
            };
            // Marks go on sides where another page adjoins. A grid of one page therefore calls
            // neither the crop nor the page number procedures, which the prolog defines only for
            // more than one page.
            if (column < columns)
                vertical(viewport->right() + away, viewport->right() + numberAway, "R");
            if (column > 1)
                vertical(viewport->left() - away, viewport->left() - numberAway, "L");
            if (row < rows)
                horizontal(viewport->bottom() - away, viewport->bottom() - numberAway, "B");
            if (row > 1)
                horizontal(viewport->top() + away, viewport->top() + numberAway, "T");
        }
        result |= write("%\n% page border\n%\n");
        result |= writeFormat("%ld %ld translate\n", border, border);
        if (showGraphBorder())
            result |= prePrintPageBorderPS(row, column);
        // The label lies at negative y, below the drawing area, so it has to be written before the
        // clip takes effect.
        if (showPageLabels())
            result |= printPageLabelPS(row, column);
        const long width = pDeviceViewportRect()->width();
        const long height = pDeviceViewportRect()->height();
        result |= write("%\n% page clip\n%\n");
        result |= writeFormat("%ld %ld %ld %ld %ld %ld GRCLIP\n", 0L, height, width, 0L, 0L, height);
    }
    result |= write("%\n% page transform\n%\n");
    // Scaling comes last, so that margin, border, label and clip stay in device units while the
    // tile shift and the drawing that follow are scaled.
    result |= writeFormat("%f %f scale\n", scalePS(), scalePS());
    return result;
}

int GRPSControl::prePrintPageBorderPS(int row, int column)
{
    const int rows = numberOfPageRows();
    const int columns = numberOfPageColumns();
    if (row != 1 && row != rows && column != 1 && column != columns)
        return GR_FILE_OK;
    const long width = pDeviceViewportRect()->width();
    const long height = pDeviceViewportRect()->height();
    int drawn = 0;
    // An inner side is crossed with rmoveto instead of being skipped, which keeps the current
    // point right for the next side. The path runs up the left, along the top, down the right and
    // back along the bottom.
    auto side = [&](bool outer, const char* line, const char* move, long length) {
        drawn += outer ? 1 : 0;
        return writeFormat(outer ? line : move, length);
    };
    int result = write("0 0 moveto\n");
    result |= side(column == 1, "0 %ld rlineto\n", "0 %ld rmoveto\n", height);
    result |= side(row == 1, "%ld 0 rlineto\n", "%ld 0 rmoveto\n", width);
    result |= side(column == columns, "0 %ld neg rlineto\n", "0 %ld neg rmoveto\n", height);
    result |= side(row == rows, "%ld neg 0 rlineto\n", "%ld neg 0 rmoveto\n", width);
    // Four outer sides occur only in a grid of one page. Closing the path joins the lines at the
    // starting corner, where an open path would have two loose ends.
    if (drawn == 4)
        result |= write("closepath\n");
    result |= write("stroke\n");
    return result;
}

int GRPSControl::printPageLabelPS(int row, int column)
{
    if (row != numberOfPageRows() || column != numberOfPageColumns())
        return GR_FILE_OK;
    int result = write("%\n% set page label font\n%\n");
    result |= write("GRPGLBLFONT setfont\n");
    const char* first = pPageLabelText1()->pString();
    if (!first || !*first)
        return result;
    const double size = pageLabelFontSize();
    const long width = pDeviceViewportRect()->width();
    // Right-aligns the text: the interpreter measures the string and subtracts its width from the
    // viewport width to get x. With a font size of 10 the two labels have their baselines 11 and
    // 21 below the drawing area.
    auto label = [&](const char* text, double below) {
        int status = writeFormat("%s dup stringwidth pop\n", psString(text).c_str());
        status |= writeFormat("%ld exch sub\n", width);
        status |= writeFormat("%ld neg moveto\n", psTrunc(below));
        status |= write("show\n");
        return status;
    };
    result |= label(first, size + size / 10);
    const char* second = pPageLabelText2()->pString();
    if (second && *second) {
        result |= write("0 0 moveto\n");
        result |= label(second, 2 * size + size / 10);
    }
    return result;
}

int GRPSControl::postPrintSinglePagePS()
{
    return write("GRPGEND\n");
}

int GRPSControl::postPrintPS()
{
    int result = write("%%Trailer\n");
    if (!EPSF())
        result |= write("%%EOF\n");
    return result;
}

int GRPSControl::writePostScriptDigraph(GRDigraph* digraph, GRRect* worldViewport)
{
    return digraph && worldViewport ? printDigraphPS(digraph, worldViewport) : GR_FILE_OK;
}

int GRPSControl::printDigraphPS(GRDigraph* digraph, GRRect* worldViewport)
{
    GRDList nodes;
    GRDList edges;
    digraph->copyWithinQueryRect(worldViewport, &nodes, &edges, 1);
    int result = GR_FILE_OK;
    // PostScript paint is opaque, so the order of the passes decides what covers what. Shadows go
    // first to lie beneath both nodes and edges, and the first pass that fails ends the digraph.
    if (shadows())
        result = printNodesPS(&nodes, 1);
    if (result == GR_FILE_OK) {
        if (drawNodesBeforeEdges()) {
            result = printNodesPS(&nodes, 0);
            if (result == GR_FILE_OK)
                result = printEdgesPS(&edges);
        } else {
            result = printEdgesPS(&edges);
            if (result == GR_FILE_OK)
                result = printNodesPS(&nodes, 0);
        }
    }
    return result;
}

int GRPSControl::printNodesPS(GRDList* nodes, int shadow)
{
    for (GRDListOb* cell = nodes->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (const int status = printNodePS(static_cast<GRNode*>(cell->pObject()), shadow))
            return status;
    return GR_FILE_OK;
}

int GRPSControl::printEdgesPS(GRDList* edges)
{
    for (GRDListOb* cell = edges->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (const int status = printEdgePS(static_cast<GREdge*>(cell->pObject())))
            return status;
    return GR_FILE_OK;
}

int GRPSControl::printNodePS(GRNode* node, int shadow)
{
    if (!node || !node->isVisible())
        return GR_FILE_OK;
    int result = printNodePSRect(node, shadow);
    if (!shadow && labeledNodes())
        result |= printNodePSLabel(node);
    return result;
}

int GRPSControl::printNodePSRect(GRNode* node, int shadow)
{
    const long dx = shadow ? pShadowOffsetWorldPoint()->x() : 0;
    const long dy = shadow ? pShadowOffsetWorldPoint()->y() : 0;
    const GRTransform* t = pTransform();
    // The corners go out as bottom left, top left, top right and bottom right, followed by the
    // paint values in the order in which GRNODE or GRNODEC takes them off the stack. The shadow
    // offset is added in world units, before the transform.
    const long left = t->xToDevice(node->left() + dx);
    const long right = t->xToDevice(node->right() + dx);
    const long bottom = t->yToDevice(node->bottom() + dy);
    const long top = t->yToDevice(node->top() + dy);
    const int border = shadow ? 0 : (showNodeBorders() ? 1 : 0);
    if (!color())
        return writeFormat("%ld %ld %ld %ld %ld %ld %ld %ld %.4f %.4f %d GRNODE\n", left, bottom, left, top,
            right, top, right, bottom, shadow ? nodeShadowGray() : nodeGray(), nodeBorderGray(), border);
    const GRPSColor* fill = shadow ? pNodeShadowColor() : pNodeColor();
    const GRPSColor* edge = pNodeBorderColor();
    return writeFormat("%ld %ld %ld %ld %ld %ld %ld %ld %.4f %.4f %.4f %.4f %.4f %.4f %d GRNODEC\n", left,
        bottom, left, top, right, top, right, bottom, fill->red(), fill->green(), fill->blue(), edge->red(),
        edge->green(), edge->blue(), border);
}

int GRPSControl::printNodePSLabel(GRNode* node)
{
    if (!isNamed(node))
        return GR_FILE_OK;
    const std::string name = psString(node->pNameText()->pString());
    const double size = nodeFontSizeWorld();
    const GRTransform* t = pTransform();
    const GRPSColor* font = pNodeFontColor();
    const double red = color() ? font->red() : nodeFontGray();
    const double green = color() ? font->green() : nodeFontGray();
    const double blue = color() ? font->blue() : nodeFontGray();
    if (labeledNodes() == 2) {
        // Places the baseline one font size under the node and moves it by the shadow's y offset:
        // bottom 100, size 10 and offset -3 give 87. The text height passed on is 0.8 of the size
        // and the white space 0.1. The final 1 asks the procedure for its background box.
        const long below = psTrunc(
            static_cast<double>(node->bottom()) - size + static_cast<double>(pShadowOffsetWorldPoint()->y()));
        const float pointSize = static_cast<float>(size) * 8 / 10;
        const float whiteSpace = static_cast<float>(size) / 10;
        return writeFormat("%s %.4f %.4f %.4f %ld %ld %f %f %d GRNODELBLBELOW\n", name.c_str(), red, green,
            blue, t->xToDevice(node->x()), t->yToDevice(below), static_cast<double>(pointSize),
            static_cast<double>(whiteSpace), 1);
    }
    // A node that shows an inner drawing has its label in its top-left corner.
    const bool inner = node->hasCollapsedDigraphs() != 0;
    // A centred label has its baseline lowered by 0.4 of the font size, so that the text and not
    // its baseline sits at the node's middle. With size 10, a corner label instead starts 1 right
    // of the left side and 9 below the top, with no further shift.
    const double ydelta = inner ? 0.0 : -0.4 * size;
    const long x = t->xToDevice(inner ? node->left() + psTrunc(size / 10) : node->x());
    const long y = t->yToDevice(inner ? node->top() - psTrunc(9 * size / 10) : node->y());
    const int justify = inner ? 1 : 0;
    if (!color())
        return writeFormat(
            "%.4f %s %.4f %ld %ld %d GRNODELBL\n", ydelta, name.c_str(), nodeFontGray(), x, y, justify);
    return writeFormat("%.4f %s %.4f %.4f %.4f %ld %ld %d GRNODELBLC\n", ydelta, name.c_str(), red, green,
        blue, x, y, justify);
}

int GRPSControl::printEdgePS(GREdge* edge)
{
    if (!edge)
        return GR_FILE_OK;
    // Both ends become whole device units first, so the length test below also drops an edge whose
    // ends differ in the world but meet at one device point.
    const GRTransform* t = pTransform();
    const long x1 = t->xToDevice(edge->pFromPad()->x());
    const long y1 = t->yToDevice(edge->pFromPad()->y());
    const long x2 = t->xToDevice(edge->pToPad()->x());
    const long y2 = t->yToDevice(edge->pToPad()->y());
    // An edge of no length (a self-loop a style leaves on its node) is not
    // drawn, and neither is its arrow, which would point nowhere and lie on
    // the node's label.
    if (x1 == x2 && y1 == y2)
        return GR_FILE_OK;
    const GRPSColor* c = pEdgeColor();
    int result = color()
        ? writeFormat("%ld %ld %ld %ld %.4f %.4f %.4f %.4f GREDGEC\n", x1, y1, x2, y2, edgeLineWidth(),
            c->red(), c->green(), c->blue())
        : writeFormat("%ld %ld %ld %ld %.4f %.4f GREDGE\n", x1, y1, x2, y2, edgeLineWidth(), edgeGray());
    if (edge->needsArrowHead())
        result |= GRPSArrow().printPS(this, edge);
    return result;
}

int GRPSControl::resizeNodesToLabels(GRDigraph* digraph)
{
    if (!digraph)
        return GR_FILE_MISSING_ARGUMENT;
    // Labels drawn below their nodes (mode 2) need no room inside, so nothing is resized for them,
    // and the result is 1 rather than GR_FILE_OK.
    if (labeledNodes() != 1 || !sizeNodesToLabels())
        return 1;
    std::vector<DrawnDigraph> drawn{{digraph, GRRect()}};
    appendInner(digraph, drawn.front().viewport, drawn);
    const double size = nodeFontSizeWorld();
    // The list is walked backwards because an inner digraph stands after the one it was reached
    // from. It is thus resized and laid out before geometricCollapse() runs on the node that shows
    // it.
    for (auto entry = drawn.rbegin(); entry != drawn.rend(); ++entry) {
        GRDigraph* each = entry->digraph;
        if (GRStyleDigraph* view = each->pStyleDigraph())
            view->preResizeNodesToLabels();
        for (GRNode* node : GRDListObjects<GRNode>(*each->pNodeDList())) {
            const bool named = isNamed(node);
            // The width is an estimate of 0.6 of the font size for each byte of the name, plus one
            // font size as padding: 5 bytes at size 10 give 40.
            const long width = named
                ? std::max(psTrunc(static_cast<double>(std::strlen(node->pNameText()->pString())) * 0.6 * size
                               + size),
                    0L)
                : 0;
            if (!node->hasCollapsedDigraphs()) {
                if (named)
                    node->resize(width, node->pRect()->height());
                continue;
            }
            // A node that shows an inner drawing keeps it, with room above it
            // for the label.
            const long height = node->pRect()->height();
            node->geometricCollapse();
            if (named)
                node->resize(std::max(node->pRect()->width(), width), node->pRect()->height() + height);
        }
        // Layout waits until the loop has been through the digraph's nodes, so that it works with
        // their new sizes.
        each->layout();
    }
    return GR_FILE_OK;
}
