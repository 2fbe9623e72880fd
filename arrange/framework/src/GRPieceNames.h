#pragma once

#include "gr/GREdge.h"

#include <cstring>

namespace grframework {

// The pieces of a bent edge that a run makes by copying other pieces (a cut,
// a parallel edge's copy of the shared route) are named as copies of the
// edge once, not one "Copy Of " more for every level the edge crosses.
inline void nameAsOneCopy(GREdge* piece)
{
    static constexpr char twice[] = "Copy Of Copy Of ";
    const char* name = piece->pNameText()->pString();
    if (name && std::strncmp(name, twice, sizeof twice - 1) == 0)
        piece->pNameText()->pString(name + sizeof "Copy Of " - 1);
}

} // namespace grframework
