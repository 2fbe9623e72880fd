#pragma once

#include <cstdint>

namespace pf {

// How source pixels combine with destination pixels. The numbers are the platform's own.
enum class CompositingOperation {
    Clear = 0,
    Copy = 1,
    SourceOver = 2,
    SourceIn = 3,
    SourceOut = 4,
    SourceAtop = 5,
    DestinationOver = 6,
    DestinationIn = 7,
    DestinationOut = 8,
    DestinationAtop = 9,
    XOR = 10,
    PlusLighter = 13,
};

enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };
enum class LineCap { Butt = 0, Round = 1, Square = 2 };

// What a context draws for: the screen (windows, offscreen windows and images), a printed page, or
// encapsulated PostScript.
enum class Destination { Screen, Printer, EPS };

// The output formats of a document context.
enum class DocumentFormat { PostScript, EPS, PDF };

// The platform's grey levels.
namespace gray {
inline constexpr float Black = 0.0f;
inline constexpr float DarkGray = 1.0f / 3.0f;
inline constexpr float LightGray = 2.0f / 3.0f;
inline constexpr float White = 1.0f;
} // namespace gray

// The operators of a user path, numbered as the platform numbers them. SetBBox takes four
// coordinates, the moves and lines two, the curves six, the arcs five and closepath none.
enum class UserPathOp : std::uint8_t {
    SetBBox = 0,
    MoveTo = 1,
    RMoveTo = 2,
    LineTo = 3,
    RLineTo = 4,
    CurveTo = 5,
    RCurveTo = 6,
    Arc = 7,
    ArcN = 8,
    ArcT = 9,
    ClosePath = 10,
};

// What a user path does once built: paint it, replace the current path by the outline its stroke
// would paint, append it to the current path, or intersect the clip with it (leaving no path).
enum class UserPathAction { Fill, EOFill, Stroke, StrokePath, Append, Clip };

} // namespace pf
