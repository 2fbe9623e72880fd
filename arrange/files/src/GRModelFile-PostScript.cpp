// The PostScript section of the model file: one list of the settings, walked
// by the writer and by the reader alike.
#include "GRModelFileJournal.h"
#include "GRModelFileSupport.h"
#include "gr/GRDigraph.h"
#include "gr/files/GRModelFile.h"
#include "gr/files/GRPSControl.h"

#include <string_view>

using namespace grfiles;

namespace {

// Each entry passes the key line, the current value and a setter. Writer uses the first two,
// Reader the key and the setter, so one entry serves both directions. The order is the order in
// the file; reading does not depend on it, since Reader compares every entry with the current key.
// The setters capture locals by reference and must be called during the visit, not kept.
template <class Visitor> void visitSettings(GRPSControl& c, Visitor& v)
{
    v.flag("// drawNodesBeforeEdges", c.drawNodesBeforeEdges(), [&](int on) { c.drawNodesBeforeEdges(on); });
    v.flag("// EPSF", c.EPSF(), [&](int on) { c.EPSF(on); });
    v.flag("// shadows", c.shadows(), [&](int on) { c.shadows(on); });
    GRPoint* shadow = c.pShadowOffsetWorldPoint();
    // Coordinates and integers are both long; they differ on reading, where one goes through
    // parseCoordinate and the other through parseLong.
    v.coordinate("// shadowOffsetWorldX", shadow->x(), [&](long x) { shadow->x(x); });
    v.coordinate("// shadowOffsetWorldY", shadow->y(), [&](long y) { shadow->y(y); });
    // units and labeled get the control itself, because the file holds words for them and the
    // number behind a word is worked out in the visitor.
    v.units("// units", c);
    v.color("// nodeColor", *c.pNodeColor());
    v.color("// nodeBorderColor", *c.pNodeBorderColor());
    v.color("// nodeShadowColor", *c.pNodeShadowColor());
    v.color("// nodeFontColor", *c.pNodeFontColor());
    v.real("// nodeGray", c.nodeGray(), [&](double x) { c.nodeGray(x); });
    v.real("// nodeBorderGray", c.nodeBorderGray(), [&](double x) { c.nodeBorderGray(x); });
    v.real("// nodeShadowGray", c.nodeShadowGray(), [&](double x) { c.nodeShadowGray(x); });
    v.real("// nodeFontGray", c.nodeFontGray(), [&](double x) { c.nodeFontGray(x); });
    v.color("// edgeColor", *c.pEdgeColor());
    v.real("// edgeGray", c.edgeGray(), [&](double x) { c.edgeGray(x); });
    v.real("// edgeLineWidth", c.edgeLineWidth(), [&](double x) { c.edgeLineWidth(x); });
    v.real("// pageWidth", c.pageWidth(), [&](double x) { c.pageWidth(x); });
    v.real("// pageHeight", c.pageHeight(), [&](double x) { c.pageHeight(x); });
    v.real("// pageBorder", c.pageBorder(), [&](double x) { c.pageBorder(x); });
    v.real("// borderLineWidth", c.borderLineWidth(), [&](double x) { c.borderLineWidth(x); });
    v.text("// nodeFont", *c.pNodeFontText());
    v.real("// nodeFontSizeWorld", c.nodeFontSizeWorld(), [&](double x) { c.nodeFontSizeWorld(x); });
    v.text("// pageLabelFont", *c.pPageLabelFontText());
    v.real("// pageLabelFontSize", c.pageLabelFontSize(), [&](double x) { c.pageLabelFontSize(x); });
    v.text("// pageNumberFont", *c.pPageNumberFontText());
    v.real("// pageNumberFontSize", c.pageNumberFontSize(), [&](double x) { c.pageNumberFontSize(x); });
    v.labeled("// labeledNodes", c);
    v.flag("// sizeNodesToLabels", c.sizeNodesToLabels(), [&](int on) { c.sizeNodesToLabels(on); });
    v.integer(
        "// arrowHeadLengthWorld", c.arrowHeadLengthWorld(), [&](long x) { c.arrowHeadLengthWorld(x); });
    v.small("// arrowTailThicknessPercent", c.arrowTailThicknessPercent(),
        [&](int x) { c.arrowTailThicknessPercent(x); });
    v.small("// arrowHeadThicknessPercent", c.arrowHeadThicknessPercent(),
        [&](int x) { c.arrowHeadThicknessPercent(x); });
    v.small(
        "// arrowHeadLengthPercent", c.arrowHeadLengthPercent(), [&](int x) { c.arrowHeadLengthPercent(x); });
    v.small("// worldUnitsPerInch", c.worldUnitsPerInch(), [&](int x) { c.worldUnitsPerInch(x); });
    v.small("// deviceUnitsPerInch", c.deviceUnitsPerInch(), [&](int x) { c.deviceUnitsPerInch(x); });
    v.flag("// useScaleFactor", c.useScaleFactor(), [&](int on) { c.useScaleFactor(on); });
    v.small("// scaleFactor", c.scaleFactor(), [&](int x) { c.scaleFactor(x); });
    v.small("// numberOfPageColumns", c.numberOfPageColumns(), [&](int x) { c.numberOfPageColumns(x); });
    v.small("// numberOfPageRows", c.numberOfPageRows(), [&](int x) { c.numberOfPageRows(x); });
    v.flag("// rotate", c.rotate(), [&](int on) { c.rotate(on); });
    v.flag("// fillPages", c.fillPages(), [&](int on) { c.fillPages(on); });
    v.flag("// color", c.color(), [&](int on) { c.color(on); });
    v.flag("// showGraphBorder", c.showGraphBorder(), [&](int on) { c.showGraphBorder(on); });
    v.flag("// showCropMarks", c.showCropMarks(), [&](int on) { c.showCropMarks(on); });
    v.flag("// showPageLabels", c.showPageLabels(), [&](int on) { c.showPageLabels(on); });
    v.flag("// showPageNumbers", c.showPageNumbers(), [&](int on) { c.showPageNumbers(on); });
    // Read from files that have it, never written: the section has 46 pairs.
    v.readOnlyFlag("// showNodeBorders", [&](int on) { c.showNodeBorders(on); });
}

// The index is the value of units(): 0 writes INCHES and 1 CENTIMETERS. Writer and Reader share
// the table, so reordering it would change the meaning of files already written.
constexpr const char* unitWords[2] = {"INCHES", "CENTIMETERS"};

// Any value besides 1 and 2 becomes FALSE, which reads back as 0.
const char* labeledWord(int labeled)
{
    return labeled == 1 ? "INSIDE" : labeled == 2 ? "BELOW" : "FALSE";
}

// Writes each setting as a pair of lines, key and then value, and ignores the setters. The
// readOnlyFlag call is empty, which keeps that key out of the file.
class Writer {
public:
    explicit Writer(GRModelFile& file)
        : file_(file)
    {
    }
    template <class Set> void flag(const char* key, int value, Set&&)
    {
        file_.writeLine(key);
        file_.writeTrueOrFalse(value);
    }
    template <class Set> void readOnlyFlag(const char*, Set&&) { }
    template <class Set> void coordinate(const char* key, long value, Set&&) { line(key, value); }
    template <class Set> void integer(const char* key, long value, Set&&) { line(key, value); }
    template <class Set> void small(const char* key, int value, Set&&) { line(key, value); }
    template <class Set> void real(const char* key, double value, Set&&)
    {
        file_.writeLine(key);
        // %f asks for six decimals, so 0.1234567 becomes 0.123457 and finer differences do not
        // survive a save.
        file_.writeLine(value, "%f");
    }
    void color(const char* key, GRPSColor& color)
    {
        std::string text;
        color.setStringFromRGB(text);
        line(key, text);
    }
    void text(const char* key, GRText& text)
    {
        const char* value = text.pString();
        // A text that was not set is passed on as an empty value, so the key still has its
        // partner.
        line(key, value ? value : "");
    }
    // Anything but 1 counts as inches.
    void units(const char* key, GRPSControl& c) { line(key, unitWords[c.units() == 1 ? 1 : 0]); }
    void labeled(const char* key, GRPSControl& c) { line(key, labeledWord(c.labeledNodes())); }

private:
    template <class Value> void line(const char* key, const Value& value)
    {
        file_.writeLine(key);
        file_.writeLine(value);
    }

    GRModelFile& file_;
};

// Applies the value line to the setting whose key is the current key. A value
// that does not parse changes nothing.
class Reader {
public:
    // Made for one value line and dropped again: it holds a reference to the key and a bare
    // pointer to the value, neither of which it owns.
    Reader(GRModelFile& file, const char* value)
        : file_(file)
        , key_(file.doubleSlashText())
        , value_(value)
    {
    }
    template <class Set> void flag(const char* key, int, Set&& set)
    {
        // The whole key must match, so the entry for shadows does not take a value meant for
        // shadowOffsetWorldX.
        if (key_ == key)
            set(file_.readTrueOrFalse(value_));
    }
    template <class Set> void readOnlyFlag(const char* key, Set&& set) { flag(key, 0, set); }
    template <class Set> void coordinate(const char* key, long, Set&& set)
    {
        if (key_ == key)
            if (const auto value = parseCoordinate(value_))
                set(*value);
    }
    template <class Set> void integer(const char* key, long, Set&& set)
    {
        if (key_ == key)
            if (const auto value = parseLong(value_))
                set(*value);
    }
    template <class Set> void small(const char* key, int, Set&& set)
    {
        if (key_ == key)
            if (const auto value = parseInt(value_))
                set(*value);
    }
    template <class Set> void real(const char* key, double, Set&& set)
    {
        if (key_ == key)
            if (const auto value = parseDouble(value_))
                set(*value);
    }
    void color(const char* key, GRPSColor& color)
    {
        if (key_ == key)
            color.setRGBFromString(value_);
    }
    void text(const char* key, GRText& text)
    {
        if (key_ == key)
            text.pString(value_);
    }
    void units(const char* key, GRPSControl& c)
    {
        if (key_ != key)
            return;
        // The match is exact, and a word outside the table leaves the unit as it was.
        for (int unit = 0; unit < 2; ++unit)
            if (std::string_view(value_) == unitWords[unit])
                c.units(unit);
    }
    void labeled(const char* key, GRPSControl& c)
    {
        if (key_ != key)
            return;
        const std::string_view word = value_;
        // TRUE is accepted for 1 although Writer puts out INSIDE, so such a file changes its word
        // on the next save. Any other word gives 0.
        c.labeledNodes(word == "INSIDE" || word == "TRUE" ? 1 : word == "BELOW" ? 2 : 0);
    }

private:
    GRModelFile& file_;
    const std::string& key_;
    const char* value_;
};

} // namespace

// pPSControl() makes the control if the digraph has none, so the section is written in full even
// when nothing was set.
void GRModelFile::writePostScript()
{
    writeLine("// PostScript");
    Writer writer(*this);
    visitSettings(*digraph_->pPSControl(), writer);
}

// Called with one value line, its key being the current doubleSlashText. The journal is told
// before any setting changes. The whole list is then walked and the entry whose key matches takes
// the value: for the key scaleFactor and the value 50, small() parses 50 and calls
// c.scaleFactor(50). A key not in the list changes no setting.
void GRModelFile::readPostScript(const char* value)
{
    if (journal_)
        journal_->beforePostScript();
    Reader reader(*this, value);
    visitSettings(*digraph_->pPSControl(), reader);
}
