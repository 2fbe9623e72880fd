#pragma once

#include <cstddef>
#include <pf/GraphicsTypes.h>
#include <span>

namespace pf::detail {

// The number of coordinates an operator takes; -1 for a value that names no operator.
int userPathOperandCount(UserPathOp);
// Raises the range exception unless the operators take exactly `count` coordinates.
void checkUserPath(std::size_t count, std::span<const UserPathOp> operators);
// Raises the invalid-argument exception for a pattern setdash refuses.
void checkDashPattern(std::span<const float> pattern);

} // namespace pf::detail
