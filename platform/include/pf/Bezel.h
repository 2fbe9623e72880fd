#pragma once

#include <pf/Geometry.h>

namespace pf {

// A white rectangle that looks pressed in: dark grey and black along the top and left edges, light
// grey and white along the bottom and right, light falling from the top left. Drawn into the current
// context within the clip rectangle; the top is the greater y unless the focused view is flipped.
void drawWhiteBezel(const Rect& rect, const Rect& clip);

} // namespace pf
