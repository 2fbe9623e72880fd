// The document header and the prolog of the PostScript output: comments,
// fonts and the procedures that the pages call.
#include "GRPostScriptText.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRTailor.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSArrow.h"
#include "gr/files/GRPSControl.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace grfiles;

namespace {

// GRPGBEGIN leaves its save object on the operand stack and GRPGEND's restore expects it on top,
// so whatever a page calls in between must consume exactly its operands. GRDict is open during the
// page, and the names that procedures define go into it; restore undoes them. It does not erase
// painted marks, so showpage can come last.
constexpr const char* pageProcedures = "%\n"
                                       "% GRDict\n"
                                       "%\n"
                                       "/GRDict 200 dict def\n"
                                       "%\n"
                                       "% GRPGBEGIN\n"
                                       "/GRPGBEGIN\n"
                                       "{\n"
                                       "GRDict begin\n"
                                       "save\n"
                                       "} def\n"
                                       "%\n"
                                       "% GRPGEND\n"
                                       "/GRPGEND\n"
                                       "{\n"
                                       "restore\n"
                                       "end\n"
                                       "showpage\n"
                                       "} def\n";

// Both procedures centre the text by stepping back half its measured width: a string 30 wide
// starts 15 before the given point. The vertical one moves and turns the coordinate system so that
// the text reads upwards, and needs gsave and grestore to undo that. The horizontal one merely
// moves the current point.
constexpr const char* pageNumberProcedures = "%\n"
                                             "% GRPGNUMVERT\n"
                                             "% pagenumstring xtextcenter ytextcenter\n"
                                             "/GRPGNUMVERT\n"
                                             "{\n"
                                             "gsave\n"
                                             "translate\n"
                                             "90 rotate\n"
                                             "GRPGNUMFONT setfont\n"
                                             "dup stringwidth pop 2 div neg 0 moveto\n"
                                             "show\n"
                                             "grestore\n"
                                             "} def\n"
                                             "%\n"
                                             "% GRPGNUMHORIZ\n"
                                             "% pagenumstring xtextcenter ytextcenter\n"
                                             "/GRPGNUMHORIZ\n"
                                             "{\n"
                                             "moveto\n"
                                             "GRPGNUMFONT setfont\n"
                                             "dup stringwidth pop 2 div neg 0 rmoveto\n"
                                             "show\n"
                                             "} def\n";

// Two ticks on the line, each the crop space in from one end of the side.
constexpr const char* cropProcedures = "%\n"
                                       "% GRCROPVERT\n"
                                       "% x ytop ybottom cropspace croplength cropsum\n"
                                       "/GRCROPVERT\n"
                                       "{\n"
                                       "gsave\n"
                                       "0.0 setgray\n"
                                       "0.5 setlinewidth\n"
                                       "pop\n"
                                       "/croplength exch def\n"
                                       "/cropspace exch def\n"
                                       "/cropend exch def\n"
                                       "/cropstart exch def\n"
                                       "/cropat exch def\n"
                                       "newpath\n"
                                       "cropat cropstart cropspace sub moveto\n"
                                       "0 croplength neg rlineto\n"
                                       "cropat cropend cropspace add moveto\n"
                                       "0 croplength rlineto\n"
                                       "stroke\n"
                                       "grestore\n"
                                       "} def\n"
                                       "%\n"
                                       "% GRCROPHORIZ\n"
                                       "% y xleft xright cropspace croplength cropsum\n"
                                       "/GRCROPHORIZ\n"
                                       "{\n"
                                       "gsave\n"
                                       "0.0 setgray\n"
                                       "0.5 setlinewidth\n"
                                       "pop\n"
                                       "/croplength exch def\n"
                                       "/cropspace exch def\n"
                                       "/cropend exch def\n"
                                       "/cropstart exch def\n"
                                       "/cropat exch def\n"
                                       "newpath\n"
                                       "cropstart cropspace add cropat moveto\n"
                                       "croplength 0 rlineto\n"
                                       "cropend cropspace sub cropat moveto\n"
                                       "croplength neg 0 rlineto\n"
                                       "stroke\n"
                                       "grestore\n"
                                       "} def\n";

// The operands are consumed from the right: 0 height draws up, width 0 draws right, and neg turns
// the remaining height into a line down before closepath returns to the origin. The clip operator
// leaves its path in place, so newpath discards it before later drawing could stroke or fill it.
// The clip itself lasts until GRPGEND restores the state.
constexpr const char* clipProcedure = "%\n"
                                      "% GRCLIP\n"
                                      "% 0 height width 0 0 height\n"
                                      "/GRCLIP\n"
                                      "{\n"
                                      "newpath\n"
                                      "0 0 moveto\n"
                                      "rlineto\n"
                                      "rlineto\n"
                                      "neg rlineto\n"
                                      "closepath\n"
                                      "clip\n"
                                      "newpath\n"
                                      "} def\n";

// Operands come off the stack in reverse, so the last one is named first. The eight coordinates
// stay on the stack, where moveto takes the fourth corner and the linetos go back to the first.
// Filling uses up the path, so it happens inside gsave and grestore, which keep the outline for
// the border. The last newpath clears it when no border is drawn.
constexpr const char* grayNodeProcedure
    = "%\n"
      "% GRNODE\n"
      "% x1 y1 x2 y2 x3 y3 x4 y4 fillgray bordergray showborder\n"
      "/GRNODE\n"
      "{\n"
      "/showborder exch def\n"
      "/bordergray exch def\n"
      "/fillgray exch def\n"
      "newpath\n"
      "moveto lineto lineto lineto closepath\n"
      "gsave fillgray setgray fill grestore\n"
      "showborder 1 eq { bordergray setgray 0.2 setlinewidth stroke } if\n"
      "newpath\n"
      "} def\n";

// Works like GRNODE with three components for each paint. The order of the definitions has to
// mirror the argument order in printNodePSRect(): swapping two there would exchange colour
// components without a PostScript error.
constexpr const char* colorNodeProcedure
    = "%\n"
      "% GRNODEC\n"
      "% x1 y1 x2 y2 x3 y3 x4 y4 rfill gfill bfill rborder gborder bborder showborder\n"
      "/GRNODEC\n"
      "{\n"
      "/showborder exch def\n"
      "/bborder exch def\n"
      "/gborder exch def\n"
      "/rborder exch def\n"
      "/bfill exch def\n"
      "/gfill exch def\n"
      "/rfill exch def\n"
      "newpath\n"
      "moveto lineto lineto lineto closepath\n"
      "gsave rfill gfill bfill setrgbcolor fill grestore\n"
      "showborder 1 eq { rborder gborder bborder setrgbcolor 0.2 setlinewidth stroke } if\n"
      "newpath\n"
      "} def\n";

// The label's offset from its point, centred or starting there.
constexpr const char* labelPlacement = "labeljustify 0 eq { dup stringwidth pop 2 div neg } { 0 } ifelse\n"
                                       "3 -1 roll rmoveto\n"
                                       "show\n"
                                       "} def\n";

// The justify flag, the point and the gray are taken off first, which leaves the y offset and the
// name. labelPlacement continues from that stack: it adds an x offset, rolls the y offset above it
// for rmoveto, and shows the name that is left. This text therefore ends inside the procedure
// body, with no closing brace.
constexpr const char* grayLabelProcedure = "%\n"
                                           "% GRNODELBL\n"
                                           "% ymoveto nodename fontgray x y labeljustify\n"
                                           "/GRNODELBL\n"
                                           "{\n"
                                           "/labeljustify exch def\n"
                                           "moveto\n"
                                           "setgray\n"
                                           "GRNODEFONT setfont\n";

// Differs from the gray version in taking three colour components, and leaves the same two
// operands, so labelPlacement suits both.
constexpr const char* colorLabelProcedure = "%\n"
                                            "% GRNODELBLC\n"
                                            "% ydelta nodename rfont gfont bfont x y labeljustify\n"
                                            "/GRNODELBLC\n"
                                            "{\n"
                                            "/labeljustify exch def\n"
                                            "moveto\n"
                                            "setrgbcolor\n"
                                            "GRNODEFONT setfont\n";

// The box is centred on labx and is as wide as the text plus the white space: at labx 100, a text
// 30 wide with white space 2 gives 84 to 116. It reaches from whtspc below the baseline to ptsize
// less 0.5 above it. The text stops after pushing the four corners, because the node call that
// consumes them depends on the colour setting and is written separately.
constexpr const char* belowLabelProcedureStart
    = "%%\n"
      "% GRNODELBLBELOW\n"
      "% nodename rfont gfont bfont x y ptsize whtspc bckgrnd\n"
      "/GRNODELBLBELOW\n"
      "{\n"
      "/bckgrnd exch def\n"
      "/whtspc exch def\n"
      "/ptsize exch def\n"
      "/laby exch def\n"
      "/labx exch def\n"
      "/bfont exch def\n"
      "/gfont exch def\n"
      "/rfont exch def\n"
      "/labname exch def\n"
      "GRNODEFONT setfont\n"
      "/labwidth labname stringwidth pop def\n"
      "/boxleft labx labwidth whtspc add 2 div sub def\n"
      "/boxright labx labwidth whtspc add 2 div add def\n"
      "/boxbottom laby whtspc sub def\n"
      "/boxtop laby ptsize add 0.5 sub def\n"
      "bckgrnd 1 eq {\n"
      "boxleft boxbottom boxleft boxtop boxright boxtop boxright boxbottom\n";

// The font colour is set after the box, since the node procedure changes the current colour. The
// name is centred without the white space, so in the example of 30 wide at 100 it starts at 85,
// inside the box.
constexpr const char* belowLabelProcedureEnd = "} if\n"
                                               "rfont gfont bfont setrgbcolor\n"
                                               "labx labwidth 2 div sub laby moveto\n"
                                               "labname show\n"
                                               "} def\n";

// Once gray and width are taken, the stack holds x1 y1 x2 y2. The roll brings the first pair to
// the top for moveto and leaves the second for lineto, so the line runs from the first point to
// the second.
constexpr const char* grayEdgeProcedure = "%\n"
                                          "% GREDGE\n"
                                          "% x1 y1 x2 y2 linewidth gray\n"
                                          "/GREDGE\n"
                                          "{\n"
                                          "setgray\n"
                                          "setlinewidth\n"
                                          "newpath\n"
                                          "4 2 roll moveto lineto\n"
                                          "stroke\n"
                                          "} def\n";

// The colour components lie above the line width on the stack, so setrgbcolor has to run before
// setlinewidth.
constexpr const char* colorEdgeProcedure = "%\n"
                                           "% GREDGEC\n"
                                           "% x1 y1 x2 y2 linewidth redge gedge bedge\n"
                                           "/GREDGEC\n"
                                           "{\n"
                                           "setrgbcolor\n"
                                           "setlinewidth\n"
                                           "newpath\n"
                                           "4 2 roll moveto lineto\n"
                                           "stroke\n"
                                           "} def\n";

bool isDirected(GRDigraph* digraph)
{
    // A digraph without a tailor counts as directed.
    GRTailor* tailor = digraph->pTailor();
    return !tailor || !tailor->undirected();
}

// The digraph and every digraph drawn inside it.
bool anyDirected(GRDigraph* digraph)
{
    // A stack of pending digraphs replaces recursion. The visiting order does not matter, as one
    // directed digraph settles the answer.
    std::vector<GRDigraph*> pending{digraph};
    std::vector<GRDigraph*> seen;
    while (!pending.empty()) {
        GRDigraph* each = pending.back();
        pending.pop_back();
        // A digraph can be queued more than once, through several parents or a cycle. Skipping
        // those already seen keeps the loop finite.
        if (std::find(seen.begin(), seen.end(), each) != seen.end())
            continue;
        seen.push_back(each);
        if (isDirected(each))
            return true;
        for (GRDigraph* drawn : GRDListObjects<GRDigraph>(*each->pDrawDigraphDList()))
            pending.push_back(drawn);
    }
    return false;
}

} // namespace

int GRPSControl::prePrintPS(GRDigraph* digraph, const char* name)
{
    if (!digraph)
        return GR_FILE_MISSING_ARGUMENT;
    // write() takes its text literally, so the percent signs here are single, unlike in the
    // formats below. The status values are OR-ed, so an early failure stays visible in the result
    // while the rest of the header is still attempted.
    int result = write(EPSF() ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
    result |= writeFormat("%%%%Title: %s\n", psCommentText(name).c_str());
    result |= writeFormat("%%%%Creator: %s\n", psCommentText(pPageLabelText1()->pString()).c_str());
    // The box is in the default coordinates, where a rotated page is upright.
    const GRRect* page = pDevicePageBoundingRect();
    // A page with left and bottom 0, right 792 and top 612 gives 0 0 612 792 when rotated. This
    // matches the 90 degree turn and shift that prePrintSinglePagePS() writes on each page.
    if (rotate())
        result |= writeFormat(
            "%%%%BoundingBox: %ld %ld %ld %ld\n", page->bottom(), page->left(), page->top(), page->right());
    else
        result |= writeFormat(
            "%%%%BoundingBox: %ld %ld %ld %ld\n", page->left(), page->bottom(), page->right(), page->top());
    if (!EPSF()) {
        result |= writeFormat("%%%%Pages: %d\n", numberOfPages());
        result |= write(rotate() ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n");
    }
    // The conditions repeat those under which prePrintPSProlog() defines its fonts, so a change to
    // one has to be made in the other, or a font would be used without being declared. The list
    // serves twice, for the header comments and for the setup section. Two settings that name the
    // same font list it twice.
    std::vector<std::string> fonts;
    if (labeledNodes())
        fonts.push_back(psCommentText(pNodeFontText()->pString()));
    if (showPageLabels())
        fonts.push_back(psCommentText(pPageLabelFontText()->pString()));
    if (showPageNumbers() && numberOfPages() > 1)
        fonts.push_back(psCommentText(pPageNumberFontText()->pString()));
    for (const std::string& font : fonts)
        result |= writeFormat("%%%%DocumentNeededResources: font %s\n", font.c_str());
    result |= printCommentsPS();
    result |= write("%%EndComments\n");
    // The sections have a fixed order: header comments, prolog, setup, then the pages. The prolog
    // has to come before the pages because they call its procedures by name.
    result |= prePrintPSProlog(digraph);
    result |= write("%\n%%BeginSetup\n");
    for (const std::string& font : fonts)
        result |= writeFormat("%%%%IncludeResource: font %s\n", font.c_str());
    result |= printSetupPS();
    result |= write("%%EndSetup\n");
    return result;
}

int GRPSControl::prePrintPSProlog(GRDigraph* digraph)
{
    int result = write("%\n%%BeginProlog\n");
    result |= write(pageProcedures);
    // Binds a short name to a font already scaled, as in "/GRNODEFONT ... findfont 12.0000
    // scalefont def", so the pages need just setfont. The format puts no slash before the font
    // name, so psFontName() has to return a complete name token.
    auto font = [&](const char* procedure, GRText* name, double size) {
        return writeFormat("%%\n%% %s\n/%s %s findfont %.4f scalefont def\n", procedure, procedure,
            psFontName(name->pString()).c_str(), size);
    };
    // With a single page no side adjoins another, so the page number font and procedures would go
    // unused and are left out.
    const bool pageNumbers = showPageNumbers() && numberOfPages() > 1;
    if (labeledNodes())
        result |= font("GRNODEFONT", pNodeFontText(), nodeFontSizeWorld());
    if (showPageLabels())
        result |= font("GRPGLBLFONT", pPageLabelFontText(), pageLabelFontSize());
    if (pageNumbers) {
        result |= font("GRPGNUMFONT", pPageNumberFontText(), pageNumberFontSize());
        result |= write(pageNumberProcedures);
    }
    // On a side from 0 to 500, a space of 3 and a length of 18 draw ticks from 497 down to 479 and
    // from 3 up to 21. The sixth operand, the sum of space and length, is popped unused, but
    // callers must still push it.
    if (showCropMarks() && numberOfPages() > 1)
        result |= write(cropProcedures);
    // Written without a condition, since a page with a margin calls GRCLIP whatever the other
    // settings are.
    result |= write(clipProcedure);
    // The search includes inner digraphs because their edges are drawn on the same pages and may
    // need arrows even if the outer digraph is undirected.
    if (anyDirected(digraph))
        result |= GRPSArrow().printPSArrowProc(this);
    result |= printNodePSProc();
    result |= printNodePSLabelProc();
    result |= printEdgePSProc();
    result |= printPrologPS();
    result |= write("%%EndProlog\n");
    return result;
}

int GRPSControl::printNodePSProc()
{
    // One of the two node procedures is defined, so color() has to give the same answer here and
    // while the pages are written; otherwise a page would call an undefined name.
    return write(color() ? colorNodeProcedure : grayNodeProcedure);
}

int GRPSControl::printNodePSLabelProc()
{
    if (labeledNodes() == 2) {
        // The background box is drawn white with the node procedure in use.
        int result = write(belowLabelProcedureStart);
        // The corners are already on the stack when this line runs, so it adds just the paint
        // values: white fill, white border and 0 for no border. PostScript looks the procedure
        // name up when the label is drawn, and printNodePSProc() chooses its definition by the
        // same color() test.
        result |= write(color() ? "1 1 1 1 1 1 0 GRNODEC\n" : "1.0 1.0 0 GRNODE\n");
        return result | write(belowLabelProcedureEnd);
    }
    if (labeledNodes() == 1)
        return write(color() ? colorLabelProcedure : grayLabelProcedure) | write(labelPlacement);
    return GR_FILE_OK;
}

int GRPSControl::printEdgePSProc()
{
    // Follows the same color() choice as printEdgePS(), whose calls differ in name and in the
    // number of operands.
    return write(color() ? colorEdgeProcedure : grayEdgeProcedure);
}
