#pragma once
// The spring sums of the descent, at each lane width: two nodes a step
// everywhere, four and eight where the processor has the lanes. Each width
// has a file of its own, compiled for those lanes and called only when the
// processor has them; the files see plain memory only, so that no code they
// share with the rest of the program is compiled for wider lanes than the
// program may run on. Every width makes the same operations on each node, so
// gives the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRS_WIDE_LANES 1
#endif

namespace grs {

// How many doubles a step the sums take: two, four or eight. Set from the
// processor when the library loads; every width the processor has gives the
// same values, which the tests check by setting each.
extern int laneWidth;
// The widest the processor has.
int processorLaneWidth();

// The springs of one node to every other: with `hops`, the strengths and
// rest lengths by hop count clamped to `last`; without, by node.
struct SpringRow {
    const std::uint16_t* hops;
    const double* ks;
    const double* ls;
    std::uint16_t last;
};

// Each sum is kept as eight partial sums, node i adding to partial i % 8,
// and the eight are added up in one fixed order at the end: the adds of one
// node no longer wait on those of the node before, and every lane width
// gives the same bits.
constexpr std::size_t partials = 8;

struct PartialSums {
    // exx, eyy, exy, ex, ey and the strength, in that order.
    alignas(64) double at[6][partials] = {};
};

// A node's gradient; the lanes take the two as neighbours in memory.
struct Gradient {
    double x = 0.0;
    double y = 0.0;
    double delta() const { return std::sqrt(x * x + y * y); }
};

// The node with the largest delta among those offered, the first of them on
// ties, as a scan in node order finds it; a delta that is not a number
// leaves the answer to such a scan.
struct Largest {
    std::size_t node = 0;
    double delta = 0.0;
    bool any = false;
    bool unordered = false;
    void offer(std::size_t at, double d);
};

// The springs of the row, by hop count, as rows by node in k and l.
void gatherSprings(const SpringRow& row, std::size_t n, double* k, double* l);

// Adds the terms of the nodes [0, n) as seen from (mx, my) to their
// partials, and leaves the ratio of each node's spring's rest length to
// their distance in rs, where given. A node on the spot adds nothing and
// gets a ratio of 0. With `second` the second derivatives too, from one
// reciprocal of the distance, which also gives the ratio; without, the ratio
// is one division.
void addSprings(bool second, const SpringRow& row, double mx, double my, const double* xs, const double* ys,
    std::size_t n, double* rs, PartialSums& e);

// The six sums in single precision, over the nodes [0, n); a node on the
// spot adds nothing.
void addSpringsInFloats(
    const SpringRow& row, float mx, float my, const float* xs, const float* ys, std::size_t n, float* sums);

// Moves a node's term in the gradients of the nodes [i, last), none of them
// fixed, from its old place to its new one; each place comes with the
// ratios of the springs' rest lengths to the nodes' distances from it, or
// with null when they are to be measured here. Every new delta is offered
// to largest.
void carrySprings(const SpringRow& row, std::size_t i, std::size_t last, const double* xs, const double* ys,
    double oldX, double oldY, const double* oldRatios, double newX, double newY, const double* newRatios,
    Gradient* gradients, double* deltas, Largest& largest);

#if defined(GRS_WIDE_LANES)
// The same four and eight doubles a step, from node i on; each leaves i at
// the first node it did not take. The partial sums are taken eight nodes a
// step, and the single-precision ones eight floats, the width of four
// doubles.
void gatherFour(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l);
void gatherEight(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l);
void addSpringsFour(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t& i, std::size_t n, double* rs, PartialSums& e);
void addSpringsEight(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t& i, std::size_t n, double* rs, PartialSums& e);
void addSpringsInFloatsFour(const SpringRow& row, float mx, float my, const float* xs, const float* ys,
    std::size_t& i, std::size_t n, float (*acc)[4]);
void carrySpringsFour(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest);
void carrySpringsEight(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest);
#endif

} // namespace grs
