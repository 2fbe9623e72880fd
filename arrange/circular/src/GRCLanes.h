#pragma once
// The inner loops of the crossing count between the edges of two nodes, at
// each lane width: two ends a step everywhere, four and eight where the
// processor has the lanes. Each width has a file of its own, compiled for
// those lanes and called only when the processor has them; the files see
// plain memory only, so that no code they share with the rest of the program
// is compiled for wider lanes than the program may run on.
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRC_WIDE_LANES 1
#endif

namespace grc {

// How many ends a step the crossing count takes: two, four or eight. Set from
// the processor when the library loads; every width the processor has gives
// the same counts, which the tests check by setting each.
extern int laneWidth;
// The widest the processor has.
int processorLaneWidth();

// Segments steeper or flatter than this go through the crossing test whole.
constexpr long maxSkew = 8192;
// Wider than the test's slope tolerance, so that rounding cannot leave a pair
// it calls parallel outside.
constexpr double nearAngle = 0.0012;

// The far end of an edge from its node, whether the edge runs from the node,
// and whether the end counts: an end at one of the two nodes traded shares
// an end with every other edge, or has none.
struct StarEnd {
    long x;
    long y;
    bool outward;
    bool valid;
};

// What the counter makes of an end: its side of the line between the two
// centres, whether it goes through the test whole, its angle estimates
// around the two centres and whether they lie nearly along that line.
struct EndView {
    // Exact in a double below 2^25, as the lanes take it.
    double side = 0.0;
    // The end's place from p and from q, as the lanes take it (exact below
    // 2^25).
    double fromPX = 0.0;
    double fromPY = 0.0;
    double fromQX = 0.0;
    double fromQY = 0.0;
    double keyP = 0.0;
    double keyQ = 0.0;
    // Whether the end counts at all: it is at neither of the two nodes.
    bool valid = false;
    bool whole = false;
    // Bits: the key around p nearly along the line p-q forwards (1) or
    // backwards (2), the key around q (4, 8); `partner` holds the bits an
    // end of the other node needs to be doubtful with this one.
    std::uint8_t along = 0;
    std::uint8_t partner = 0;
};
// The flag bytes are read together.
static_assert(offsetof(EndView, whole) == offsetof(EndView, valid) + 1
    && offsetof(EndView, along) == offsetof(EndView, valid) + 2
    && offsetof(EndView, partner) == offsetof(EndView, valid) + 3);

// The two centres traded and the line between them, as the lanes take them,
// and how far from a segment's line an end must be, per unit of its length,
// for the crossing test's rounding to be safe.
struct StarAim {
    double px;
    double py;
    double qx;
    double qy;
    double lineX;
    double lineY;
    double safe;
};

// The ends of one node laid out field by field, padded to a multiple of
// eight with ends that never count: the places from p and q, the angle
// estimates, and the kind (0 above the line p-q, 1 below, 2 whole or nearly
// along it, 3 not counted), with all bits set in `same[side]` where the kind
// is that side.
struct LaneColumns {
    const double* fromPX;
    const double* fromPY;
    const double* fromQX;
    const double* fromQY;
    const double* keyP;
    const double* keyQ;
    const double* kind;
    const double* same[2];
    std::size_t size;
};

// Adds up the pairs of one plain end (valid, neither whole nor along the
// line) with the laid out ends on its side that turn ahead, and behind, from
// it around both centres; lists after `slowCount` the laid out ends whose
// pair with it is doubtful and answers how many are listed. Two ends a step.
std::size_t plainPairsTwo(const LaneColumns& lanes, const EndView& one, double want, double near,
    long& bothAhead, long& bothBehind, int* slow, std::size_t slowCount);

// Adds `count` marked lanes, after the first `noted`, to the doubtful pairs
// of the listed end `fixed`, packed as that end and the lane; answers how
// many are noted.
std::size_t noteDoubtful(std::size_t fixed, const std::uint64_t* marks, const std::uint64_t* end,
    std::vector<std::uint64_t>& doubtful, std::size_t noted);

#if defined(GRC_WIDE_LANES)
// What the counter makes of the ends, four at a time, of the first `count`
// ends or of those at the places listed in `at`.
void viewsFour(const StarAim& aim, const StarEnd* ends, const int* at, std::size_t count, EndView* views);

// For each of the `count` listed plain ends, all on one side of the line,
// adds up the pairs with the laid out ends on that side turning ahead and
// behind, and notes after the first `noted` the doubtful ones; answers how
// many are noted. `marks` has room for a mark on every lane. Four and eight
// laid out ends a step, with the same operations on each pair, so the same
// counts.
std::size_t plainPairsFour(const LaneColumns& lanes, const EndView* views, const int* listed,
    std::size_t count, std::size_t side, double near, long& ahead, long& behind, std::uint64_t* marks,
    std::vector<std::uint64_t>& doubtful, std::size_t noted);
std::size_t plainPairsEight(const LaneColumns& lanes, const EndView* views, const int* listed,
    std::size_t count, std::size_t side, double near, long& ahead, long& behind, std::uint64_t* marks,
    std::vector<std::uint64_t>& doubtful, std::size_t noted);

// Writes to `moved` the places of the `n` ends whose far node moved after
// `since`, four ends at a time; answers how many it wrote.
std::size_t movedSinceFour(const int* farOf, const long* movedAt, long since, std::size_t n, int* moved);
#endif

} // namespace grc
