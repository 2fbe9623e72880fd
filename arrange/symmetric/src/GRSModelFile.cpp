/*
 * Writes the settings of the symmetric layout to a model file as keywords with values, and reads
 * them back. Both directions reach the settings through the tailor of the digraph's view and do
 * nothing without one. Reading answers 1 for a keyword handled here and passes unknown ones to the
 * base class; writing puts the base class's settings after its own. The integer settings share one
 * table for both directions, so what is written under a keyword is read back under the same one.
 */
#include "gr/symmetric/GRSModelFile.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/files/GRASCIIFile.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/symmetric/GRSTailor.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

// Null or text without digits gives 0, and numbers outside the range of int stop at its ends:
// 3000000000 becomes 2147483647.
int readInt(const char* value)
{
    const long number = value ? std::strtol(value, nullptr, 10) : 0;
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
}

// Any finite decimal number; "inf", "nan" and numbers beyond the largest
// double are no numbers to lay out with, and keep the parameter's value.
bool readDouble(const char* value, double& number)
{
    // Null, or text that does not start with a number, reads as 0.0 and is stored as such.
    const double read = value ? std::strtod(value, nullptr) : 0.0;
    if (!std::isfinite(read))
        return false;
    number = read;
    return true;
}

// As the other settings, with "%f", when that reads back as the same number;
// otherwise (a small epsilon, say) the shortest text that does, such as
// "1e-07", so that every finite value is written back as it was read.
void writeExactDouble(GRASCIIFile* file, const char* key, double value)
{
    file->writeLine(key);
    // Room for the longest fixed form: a sign, 309 digits, the point and six decimals.
    char text[512];
    const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    double back = 0.0;
    // 0.25 gives 0.250000, which reads back equal; 1e-07 gives 0.000000, which reads back as 0 and
    // so takes the shortest form.
    if (fixed.ec == std::errc() && std::from_chars(text, fixed.ptr, back).ec == std::errc()
        && back == value) {
        file->writeLine(value, "%f");
        return;
    }
    const auto shortest = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no closing zero, so the length must go along with the text.
    file->writeLine(std::string_view(text, static_cast<std::size_t>(shortest.ptr - text)));
}

struct IntKeyword {
    const char* key;
    int (GRSTailor::*get)() const;
    int (GRSTailor::*set)(int);
};

// Getter and setter share a name; the member types of IntKeyword pick the overload for each
// column.
constexpr IntKeyword intKeywords[] = {
    {"// maxNodeIterations", &GRSTailor::maxNodeIterations, &GRSTailor::maxNodeIterations},
    {"// maxMoveIterations", &GRSTailor::maxMoveIterations, &GRSTailor::maxMoveIterations},
    {"// maxNodesMovedMultiplier", &GRSTailor::maxNodesMovedMultiplier, &GRSTailor::maxNodesMovedMultiplier},
    {"// shrinkagePercent", &GRSTailor::shrinkagePercent, &GRSTailor::shrinkagePercent},
    {"// regularNodeFramePercent", &GRSTailor::regularNodeFramePercent, &GRSTailor::regularNodeFramePercent},
    {"// dummyNodeFramePercent", &GRSTailor::dummyNodeFramePercent, &GRSTailor::dummyNodeFramePercent},
    {"// randomSeed", &GRSTailor::randomSeed, &GRSTailor::randomSeed},
};

} // namespace

GRSModelFile::GRSModelFile(GRDigraph* digraph)
    : GRStyleModelFile(digraph)
{
}

GRSModelFile::GRSModelFile(const GRSModelFile& other) = default;
GRSModelFile& GRSModelFile::operator=(const GRSModelFile& other) = default;
GRSModelFile::~GRSModelFile() = default;

void GRSModelFile::vCopy(GRObject* other)
{
    assignFrom(*this, other);
}

GRSTailor* GRSModelFile::tailor() const
{
    GRStyleDigraph* view = pDigraph() ? pDigraph()->pSGraph() : nullptr;
    // The cast is unchecked: the view of this digraph must carry a GRSTailor.
    return view ? static_cast<GRSTailor*>(view->pTailor()) : nullptr;
}

void GRSModelFile::writeHeader()
{
    if (pFile())
        pFile()->writeLine("// Symmetric Layout");
}

void GRSModelFile::writeTailoring()
{
    GRSTailor* t = tailor();
    if (!t || !pFile())
        return;
    writeExactDouble(pFile(), "// springConstant", t->springConstant());
    writeExactDouble(pFile(), "// epsilon", t->epsilon());
    for (const IntKeyword& keyword : intKeywords)
        writeInt(keyword.key, (t->*keyword.get)());
    GRStyleModelFile::writeTailoring();
}

int GRSModelFile::readTailoring(const char* value)
{
    GRSTailor* t = tailor();
    if (!t)
        return 0;
    const std::string_view k = key();
    double number = 0.0;
    if (k == "// springConstant") {
        // A value that is refused leaves the old setting, yet the keyword still counts as handled.
        if (readDouble(value, number))
            t->springConstant(number);
        return 1;
    }
    if (k == "// epsilon") {
        if (readDouble(value, number))
            t->epsilon(number);
        return 1;
    }
    for (const IntKeyword& keyword : intKeywords) {
        if (k == keyword.key) {
            (t->*keyword.set)(readInt(value));
            return 1;
        }
    }
    if (k == "// saveCoordinates") {
        // Only the exact text TRUE switches this on; null, or true in small letters, switches it
        // off.
        t->saveCoordinates(value && std::strcmp(value, "TRUE") == 0 ? 1 : 0);
        return 1;
    }
    // These keywords are accepted and their values dropped, so they do not reach the base class.
    if (k == "// degreeBasedSpacing" || k == "// degreeBasedSpacingEquationConstant")
        return 1;
    return GRStyleModelFile::readTailoring(value);
}
