/*
 * Holds the helpers that turn the text of a model file into numbers, keys, styles and file names.
 * The parsers share one convention: text that does not start with a number gives 0 where a default
 * makes sense, and an empty optional means the number is out of range. parseShortInteger differs,
 * as its empty result only sends the caller on to the general parsing. FileInUse keeps a list for
 * each thread of the files being read, so that a nested read can notice its own file.
 */
#include "GRModelFileSupport.h"

#include "gr/GRDigraph.h"
#include "gr/files/GRASCIIFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <vector>

namespace grfiles {

std::optional<long> parseLong(const char* text)
{
    // strtol leaves errno alone on success, so an old ERANGE would otherwise look like an
    // overflow. Text after the number is ignored: "12abc" gives 12.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0L;
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(const char* text)
{
    const std::optional<long> value = parseLong(text);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<long> parseCoordinate(const char* text)
{
    const std::optional<long> value = parseLong(text);
    // long has 64 bits on some platforms, so a value can pass strtol and still not fit a
    // coordinate.
    if (!value || *value < std::numeric_limits<std::int32_t>::min()
        || *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

std::optional<double> parseDouble(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text)
        return 0.0;
    // strtod also accepts "inf" and "nan", which the first test turns away.
    if (!std::isfinite(value) || std::fabs(value) > largestReal)
        return std::nullopt;
    return value;
}

// Takes an optional minus and one to nine digits, with nothing before or after. Nine digits reach
// at most 999999999, which fits 32 bits, so no range test is needed. "-42" gives -42; "+5", "4.0"
// and a number of ten digits give no value.
std::optional<long> parseShortInteger(const char* text)
{
    const bool negative = *text == '-';
    const char* at = text + (negative ? 1 : 0);
    long value = 0;
    int digits = 0;
    for (; *at >= '0' && *at <= '9' && digits < 10; ++at, ++digits)
        value = value * 10 + (*at - '0');
    if (*at || digits == 0 || digits > 9)
        return std::nullopt;
    return negative ? -value : value;
}

bool isOutOfCoordinateRange(const char* text)
{
    char* end = nullptr;
    // Read as a double so that exponents count: strtol would see only the 1 of "1e12". Text
    // without a number is not out of range and is left to parseCoordinate.
    const double value = std::strtod(text, &end);
    if (end == text)
        return false;
    return !std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max();
}

void logLine(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool isRegularFile(const std::string& name)
{
    // With an error_code a missing or unreadable name gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
}

Key keyOf(std::string_view line)
{
    // The whole line has to match, including case and spaces. Two spellings may share a key, as
    // "// fromPadX" and "// From Pad x" do. The views point to literals, which outlive the map.
    static const std::unordered_map<std::string_view, Key> keys{{"// Arkplan", Key::arkplan},
        {"// Hierarchical Layout", Key::hierarchicalLayout}, {"// Circular Layout", Key::circularLayout},
        {"// Symmetric Layout", Key::symmetricLayout}, {"// Orthogonal Layout", Key::orthogonalLayout},
        {"// Topology", Key::topology}, {"// Nodes", Key::nodes}, {"// Node", Key::node},
        {"// Edges", Key::edges}, {"// Edge", Key::edge}, {"// Digraph", Key::digraph},
        {"// PostScript", Key::postScript}, {"// drawNodesBeforeEdges", Key::drawNodesBeforeEdges},
        {"// name", Key::name}, {"// x", Key::x}, {"// y", Key::y}, {"// width", Key::width},
        {"// height", Key::height}, {"// originalWidth", Key::originalWidth},
        {"// originalHeight", Key::originalHeight}, {"// visible", Key::visible},
        {"// occlude", Key::occlude}, {"// historyWidth", Key::historyWidth},
        {"// history width", Key::historyWidth}, {"// historyHeight", Key::historyHeight},
        {"// history height", Key::historyHeight}, {"// fromNodeName", Key::fromNodeName},
        {"// toNodeName", Key::toNodeName}, {"// fromPadX", Key::fromPadX}, {"// From Pad x", Key::fromPadX},
        {"// fromPadY", Key::fromPadY}, {"// From Pad y", Key::fromPadY}, {"// toPadX", Key::toPadX},
        {"// To Pad x", Key::toPadX}, {"// toPadY", Key::toPadY}, {"// To Pad y", Key::toPadY},
        {"// Path", Key::path}, {"// coordinates", Key::coordinates},
        {"// Fold digraph filename", Key::foldFilename}, {"// lastLayoutStyle", Key::lastLayoutStyle},
        {"// layoutStyle", Key::layoutStyle}};
    const auto found = keys.find(line);
    return found == keys.end() ? Key::other : found->second;
}

int styleOfWord(std::string_view word)
{
    for (int style = 0; style < GR_STYLE_COUNT; ++style)
        if (word == styleWords[style])
            return style;
    return -1;
}

bool isWritableValue(const char* text)
{
    if (!text)
        return false;
    // Such text would not come back as one value: a newline splits it into two lines, and a
    // leading double slash makes it a key line.
    return std::strchr(text, '\n') == nullptr && !(text[0] == '/' && text[1] == '/');
}

GRStyleDigraph* styleDigraphOf(GRDigraph* digraph, int style)
{
    switch (style) {
    case 0:
        return digraph->pHDigraph();
    case 1:
        return digraph->pCGraph();
    case 2:
        return digraph->pSGraph();
    case 3:
        return digraph->pODigraph();
    default:
        return nullptr;
    }
}

std::string canonicalName(const std::string& name)
{
    std::error_code error;
    // The weak form also resolves a name whose last parts do not exist. On an error the name is
    // returned as given, so comparisons then go by spelling.
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? name : path.string();
}

namespace {

std::vector<std::string>& filesInUse()
{
    // One list per thread, so two threads may read the same file at once.
    thread_local std::vector<std::string> files;
    return files;
}

} // namespace

FileInUse::FileInUse(std::string canonical)
    : name_(std::move(canonical))
{
    auto& files = filesInUse();
    if (std::find(files.begin(), files.end(), name_) != files.end())
        return;
    files.push_back(name_);
    taken_ = true;
}

FileInUse::~FileInUse()
{
    // An object that found the name already listed must not remove it, because the entry belongs
    // to the outer read.
    if (!taken_)
        return;
    auto& files = filesInUse();
    files.erase(std::find(files.begin(), files.end(), name_));
}

} // namespace grfiles
