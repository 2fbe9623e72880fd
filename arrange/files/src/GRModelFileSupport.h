#pragma once

#include "gr/plain/GRCodes.h"

#include <optional>
#include <string>
#include <string_view>

class GRDigraph;
class GRStyleDigraph;

namespace grfiles {

// The section and record keys of the model file.
inline constexpr const char* styleHeaders[4]
    = {"// Hierarchical Layout", "// Circular Layout", "// Symmetric Layout", "// Orthogonal Layout"};
inline constexpr const char* styleWords[4] = {"HIERARCHICAL", "CIRCULAR", "SYMMETRIC", "ORTHOGONAL"};

// The key lines the reader acts on; the four style headers in style order.
enum class Key {
    other,
    arkplan,
    hierarchicalLayout,
    circularLayout,
    symmetricLayout,
    orthogonalLayout,
    topology,
    nodes,
    node,
    edges,
    edge,
    digraph,
    postScript,
    drawNodesBeforeEdges,
    name,
    x,
    y,
    width,
    height,
    originalWidth,
    originalHeight,
    visible,
    occlude,
    historyWidth,
    historyHeight,
    fromNodeName,
    toNodeName,
    fromPadX,
    fromPadY,
    toPadX,
    toPadY,
    path,
    coordinates,
    foldFilename,
    lastLayoutStyle,
    layoutStyle,
};

// The key a line is, compared whole; earlier spellings give the same key.
Key keyOf(std::string_view line);

// The style whose section header the key is, or -1.
inline int styleOfHeader(Key key)
{
    const int style = static_cast<int>(key) - static_cast<int>(Key::hierarchicalLayout);
    return style >= 0 && style < GR_STYLE_COUNT ? style : -1;
}

// No real setting goes near this; written with "%f" it still fits a line.
inline constexpr double largestReal = 1e15;

// Numbers as the reader takes them: the leading number of the line, 0 when it
// has none. A number too large for what it sets is no value at all.
std::optional<long> parseLong(const char* text);
std::optional<int> parseInt(const char* text);
// Coordinates and sizes are kept in 32 bits.
std::optional<long> parseCoordinate(const char* text);
std::optional<double> parseDouble(const char* text);

// The value of a text that is only an optional '-' and at most nine digits,
// which every parse above reads alike; nullopt for any other text.
std::optional<long> parseShortInteger(const char* text);

// Whether the text is a number (a real one included, "nan" and "inf" too)
// that no coordinate or size can take: one of 32 bits at most.
bool isOutOfCoordinateRange(const char* text);

// One line on standard error: the engine's files tell what they ignored or
// refused there and answer only their status codes.
void logLine(const std::string& text);

// Whether the name is a regular file: devices and pipes are never read.
bool isRegularFile(const std::string& name);

// The style a word names, or -1.
int styleOfWord(std::string_view word);

// Whether the text can be written as a value line and read back as the same
// value: no line break, not a key line.
bool isWritableValue(const char* text);

GRStyleDigraph* styleDigraphOf(GRDigraph* digraph, int style);

// The canonical name of a file (which need not exist), or the name as given.
std::string canonicalName(const std::string& name);

// Marks a file as being read or written for as long as it lives, so a file
// that leads back to itself through the files it names is found out.
class FileInUse {
public:
    explicit FileInUse(std::string canonical);
    ~FileInUse();
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

    // False when the file was in use already.
    bool taken() const { return taken_; }

private:
    std::string name_;
    bool taken_ = false;
};

} // namespace grfiles
