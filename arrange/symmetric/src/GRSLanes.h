#pragma once

namespace grs {

// Whether the spring passes take four nodes a step (eight in single
// precision) where the processor has the lanes; set from the processor when
// the library loads. The narrower code gives the same values, which tests
// check by switching this off.
extern bool wideLanes;
// Eight-lane doubles as well, where the processor has them and wideLanes
// is on; the same values again.
extern bool widestLanes;

} // namespace grs
