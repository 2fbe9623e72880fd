#pragma once

#include <cmath>
#include <pf/TextRuns.h>
#include <string>
#include <string_view>
#include <vector>

// What the RTF writer and reader agree on.
namespace pf::rtf {

// Private destinations, written as {\*\word payload}; payload fields are separated by tabs.
inline constexpr std::string_view ExactColor = "pfcolor";
inline constexpr std::string_view ExactSize = "pffs";
inline constexpr std::string_view ExactRuler = "pfruler";
// An embedded cell, archived, in hexadecimal; it goes to the cell character written after it.
inline constexpr std::string_view EmbeddedCell = "pfcell";

inline int twips(float points)
{
    return static_cast<int>(std::lround(static_cast<double>(points) * 20));
}
inline float fromTwips(int twips)
{
    return static_cast<float>(twips) / 20.0f;
}
inline int halfPoints(float points)
{
    return static_cast<int>(std::lround(static_cast<double>(points) * 2));
}
inline float fromHalfPoints(int halfPoints)
{
    return static_cast<float>(halfPoints) / 2.0f;
}

// The standard paragraph words, in twips: \li, \fi, \ri and the \tx stops.
struct StandardRuler {
    int leftIndent{0};
    int firstLineIndent{0};
    int rightIndent{0};
    std::vector<int> tabStops;
};

inline StandardRuler standardWords(const Ruler& ruler)
{
    StandardRuler words;
    words.leftIndent = twips(ruler.leftMargin + ruler.indent);
    words.firstLineIndent = twips(ruler.firstIndent - ruler.indent);
    words.rightIndent = twips(ruler.rightMargin);
    for (float stop : ruler.tabStops)
        words.tabStops.push_back(twips(ruler.leftMargin + stop));
    return words;
}

// What a reader makes of the standard words alone: no left margin, stops from the indent's edge.
inline Ruler rulerFromStandardWords(TextAlignment alignment, const StandardRuler& words)
{
    Ruler ruler;
    ruler.alignment = alignment;
    ruler.indent = fromTwips(words.leftIndent);
    ruler.firstIndent = fromTwips(words.leftIndent + words.firstLineIndent);
    ruler.rightMargin = fromTwips(words.rightIndent);
    for (int stop : words.tabStops)
        ruler.tabStops.push_back(fromTwips(stop));
    return ruler;
}

// A colour as an 8-bit RGB colour-table entry reads back.
Ref<Color> colorFromTableEntry(int red, int green, int blue);
// The colour's exact description and the colour it describes (null when malformed).
std::string exactColorPayload(const Color&);
Ref<Color> colorFromExactPayload(std::string_view);

// The cell archived and written as hexadecimal digits; empty for a cell that cannot be archived.
std::string cellPayload(const Object& cell);
// The cell the payload describes; null when it is malformed or names a class this process lacks.
Ref<Object> cellFromPayload(std::string_view);

std::string formatFloat(float);
bool parseFloat(std::string_view, float&);
std::vector<std::string_view> splitFields(std::string_view payload);

} // namespace pf::rtf
