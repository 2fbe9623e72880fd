// The greedy descent: the node under the largest force moves by Newton steps
// until no node feels more than epsilon.
#include "GRSLanes.h"
#include "gr/GRConstraint.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSTailor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GRS_WIDE 1
#define GRS_WIDE_TARGET __attribute__((target("avx2")))
#define GRS_WIDEST_TARGET __attribute__((target("avx512f")))
#endif

// Four-lane doubles and eight-lane floats where the processor has them: the
// same operations on each node as the narrower code, so the same values, at
// twice the rate of the divider.
#if defined(GRS_WIDE)
bool grs::wideLanes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
bool grs::widestLanes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();
#else
bool grs::wideLanes = false;
bool grs::widestLanes = false;
#endif

namespace {

using grs::wideLanes;
using grs::widestLanes;

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
constexpr double coordinateLimit = double(1L << 30);

#if defined(GRS_WIDE)

// The springs' strengths and lengths by hop count, four nodes a step.
GRS_WIDE_TARGET void gatherByHops(const std::uint16_t* hops, const double* ks, const double* ls,
    std::uint16_t last, std::size_t& i, std::size_t n, double* k, double* l)
{
    const __m128i lastHop = _mm_set1_epi32(last);
    // Every lane gathered, into a register that starts defined.
    const __m256d zero = _mm256_setzero_pd();
    const __m256d all = _mm256_cmp_pd(zero, zero, _CMP_EQ_OQ);
    for (; i + 4 <= n; i += 4) {
        const __m128i h = _mm_min_epu32(
            _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(hops + i))), lastHop);
        _mm256_storeu_pd(k + i, _mm256_mask_i32gather_pd(zero, ks, h, all, 8));
        _mm256_storeu_pd(l + i, _mm256_mask_i32gather_pd(zero, ls, h, all, 8));
    }
}
// gatherByHops eight nodes a step.
GRS_WIDEST_TARGET void gatherByHopsWidest(const std::uint16_t* hops, const double* ks, const double* ls,
    std::uint16_t last, std::size_t& i, std::size_t n, double* k, double* l);
#endif

// Strength and rest length of every spring, read from the run's tables.
class Springs {
public:
    Springs(const grs::HopTable& hops, const grs::LengthTable& lengths, double unit, std::size_t n, double k)
        : hops_(hops)
        , lengths_(lengths)
        , unit_(unit)
        , n_(n)
    {
        // Pairs that cannot reach each other are held a little beyond the
        // farthest pair that can, so separate parts neither attract nor drift.
        std::uint16_t farthest = 0;
        double longest = 0.0;
        if (lengths.empty()) {
            // Lengths grow with the hops: one plain maximum over the table,
            // with unreachable wrapping round to 0.
            std::uint16_t beyond = 0;
            for (const std::uint16_t h : hops)
                beyond = std::max(beyond, std::uint16_t(h + 1));
            farthest = beyond ? std::uint16_t(beyond - 1) : 0;
            longest = double(farthest) * unit;
        }
        for (std::size_t at = 0; !lengths.empty() && at < hops.size(); ++at) {
            if (hops[at] != unreachable) {
                farthest = std::max(farthest, hops[at]);
                longest = std::max(longest, length(at));
            }
        }
        const double step = farthest ? longest / farthest : 1.0;
        apartLength_ = longest + std::max(step, 1.0);
        strength_.resize(std::size_t(farthest) + 2);
        strength_[0] = 0.0;
        for (std::size_t h = 1; h < strength_.size(); ++h)
            strength_[h] = k / (double(h) * double(h));
        // Hop counts clamped to farthest + 1 index the springs directly, the
        // unreachable ones the last entry.
        if (lengths_.empty()) {
            lengthByHops_.resize(strength_.size());
            for (std::size_t h = 0; h + 1 < strength_.size(); ++h)
                lengthByHops_[h] = double(h) * unit_;
            lengthByHops_.back() = apartLength_;
        }
    }

    // The springs between m and every node, in one pass along m's row; the
    // spring of m to itself is none.
    void row(std::size_t m, std::vector<double>& k, std::vector<double>& l) const
    {
        const std::size_t first = m * n_;
        if (lengths_.empty()) {
            const std::uint16_t* hops = hops_.data() + first;
            const auto last = std::uint16_t(strength_.size() - 1);
            std::size_t i = 0;
#if defined(GRS_WIDE)
            if (wideLanes && widestLanes)
                gatherByHopsWidest(
                    hops, strength_.data(), lengthByHops_.data(), last, i, n_, k.data(), l.data());
            if (wideLanes)
                gatherByHops(hops, strength_.data(), lengthByHops_.data(), last, i, n_, k.data(), l.data());
#endif
            for (; i < n_; ++i) {
                const std::uint16_t h = std::min(hops[i], last);
                k[i] = strength_[h];
                l[i] = lengthByHops_[h];
            }
            k[m] = 0.0;
            l[m] = 0.0;
            return;
        }
        for (std::size_t i = 0; i < n_; ++i) {
            const std::uint16_t h = hops_[first + i];
            if (h == unreachable) {
                k[i] = strength_.back();
                l[i] = apartLength_;
            } else {
                k[i] = strength_[h];
                l[i] = length(first + i);
            }
        }
        k[m] = 0.0;
        l[m] = 0.0;
    }

    // With uniform lengths the springs come straight from the hop row through
    // small tables indexed by the clamped hop count.
    bool byHops() const
    {
        return lengths_.empty();
    }
    const std::uint16_t* hopRow(std::size_t m) const
    {
        return hops_.data() + m * n_;
    }
    const double* strengthByHops() const
    {
        return strength_.data();
    }
    const double* lengthByHops() const
    {
        return lengthByHops_.data();
    }
    std::uint16_t lastHop() const
    {
        return std::uint16_t(strength_.size() - 1);
    }

private:
    double length(std::size_t at) const
    {
        return lengths_.empty() ? double(hops_[at]) * unit_ : double(lengths_[at]);
    }

    const grs::HopTable& hops_;
    const grs::LengthTable& lengths_;
    double unit_;
    std::size_t n_;
    std::vector<double> strength_;
    double apartLength_ = 1.0;
    std::vector<double> lengthByHops_;
};

struct Gradient {
    double x = 0.0;
    double y = 0.0;
    double delta() const { return std::sqrt(x * x + y * y); }
};

// The gradient's term of the spring to a node at (dx, dy) from m, given the
// ratio of the spring's rest length to their distance; a node exactly on m
// contributes nothing.
Gradient termWithRatio(double k, double ratio, double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return {};
    return {k * (dx - ratio * dx), k * (dy - ratio * dy)};
}

// Sweeps of stress majorization before a descent from a coarse start.
constexpr int coarseSweeps = 10;

// The springs of one node to every other, gathered into rows of strengths
// and rest lengths.
struct GatheredRow {
    const double* ks;
    const double* ls;
    double strength(std::size_t i) const { return ks[i]; }
    double length(std::size_t i) const { return ls[i]; }
#if defined(__SSE2__)
    __m128d strengths(std::size_t i) const
    {
        return _mm_loadu_pd(ks + i);
    }
    __m128d lengths(std::size_t i) const
    {
        return _mm_loadu_pd(ls + i);
    }
#endif
};

// The same springs read through the tables by hop count, with no row to
// gather first.
struct HopRow {
    const std::uint16_t* hops;
    const double* ks;
    const double* ls;
    std::uint16_t last;
    std::size_t at(std::size_t i) const { return std::min(hops[i], last); }
    double strength(std::size_t i) const { return ks[at(i)]; }
    double length(std::size_t i) const { return ls[at(i)]; }
#if defined(__SSE2__)
    __m128d strengths(std::size_t i) const
    {
        return _mm_set_pd(ks[at(i + 1)], ks[at(i)]);
    }
    __m128d lengths(std::size_t i) const
    {
        return _mm_set_pd(ls[at(i + 1)], ls[at(i)]);
    }
#endif
};

// Running sums of the energy's derivatives at one node.
struct Sums {
    double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
};

// Each sum is kept as eight partial sums, node i adding to partial i % 8,
// and the eight are added up in one fixed order at the end: the adds of one
// node no longer wait on those of the node before, and every lane width
// gives the same bits.
constexpr std::size_t partials = 8;

struct PartialSums {
    // exx, eyy, exy, ex, ey and the strength, in that order.
    alignas(64) double at[6][partials] = {};

    Sums total() const
    {
        double s[6];
        for (int q = 0; q < 6; ++q) {
            const double* p = at[q];
            s[q] = ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
        }
        return Sums{s[0], s[1], s[2], s[3], s[4], s[5]};
    }
};

// The terms of node i as seen from (mx, my), added to its partials, and the
// ratio of its spring's rest length to their distance left in rs. A node on
// the spot adds nothing and gets a ratio of 0. With Second the second
// derivatives come from one reciprocal of the distance, which also gives the
// ratio; without, the ratio is one division.
template <bool Second, class Row>
void addTerm(double mx, double my, const double* xs, const double* ys, const Row& row, std::size_t i,
    double* rs, PartialSums& e)
{
    const double px = mx - xs[i];
    const double py = my - ys[i];
    if (px == 0.0 && py == 0.0) {
        if (rs)
            rs[i] = 0.0;
        return;
    }
    const std::size_t lane = i % partials;
    const double k = row.strength(i);
    const double d2 = px * px + py * py;
    double ratio;
    if constexpr (Second) {
        const double inverse = 1.0 / std::sqrt(d2);
        ratio = row.length(i) * inverse;
        const double cubed = ratio * inverse * inverse;
        e.at[0][lane] += k * (1.0 - cubed * py * py);
        e.at[1][lane] += k * (1.0 - cubed * px * px);
        e.at[2][lane] += k * cubed * px * py;
    } else {
        ratio = row.length(i) / std::sqrt(d2);
    }
    if (rs)
        rs[i] = ratio;
    e.at[3][lane] += k * (px - ratio * px);
    e.at[4][lane] += k * (py - ratio * py);
    e.at[5][lane] += k;
}

// addTerm over the nodes [i, n), two nodes a step where the processor has
// two-lane doubles; i is a multiple of eight.
template <bool Second, class Row>
void addTerms(double mx, double my, const double* xs, const double* ys, const Row& row, std::size_t i,
    std::size_t n, double* rs, PartialSums& e)
{
#if defined(__SSE2__)
    const __m128d cx = _mm_set1_pd(mx);
    const __m128d cy = _mm_set1_pd(my);
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    constexpr int sums = Second ? 6 : 3;
    constexpr int firstSum = Second ? 0 : 3;
    __m128d acc[6][4];
    for (int q = 0; q < sums; ++q) {
        for (int p = 0; p < 4; ++p)
            acc[q][p] = _mm_load_pd(e.at[firstSum + q] + 2 * p);
    }
    for (; i + partials <= n; i += partials) {
        for (int p = 0; p < 4; ++p) {
            const std::size_t at = i + 2 * std::size_t(p);
            const __m128d px = _mm_sub_pd(cx, _mm_loadu_pd(xs + at));
            const __m128d py = _mm_sub_pd(cy, _mm_loadu_pd(ys + at));
            // A node on the spot has its strength and ratios masked to 0,
            // so each of its terms is a zero.
            const __m128d apart = _mm_or_pd(_mm_cmpneq_pd(px, zero), _mm_cmpneq_pd(py, zero));
            const __m128d k = _mm_and_pd(apart, row.strengths(at));
            const __m128d d2 = _mm_add_pd(_mm_mul_pd(px, px), _mm_mul_pd(py, py));
            __m128d ratio;
            if constexpr (Second) {
                const __m128d inverse = _mm_and_pd(apart, _mm_div_pd(one, _mm_sqrt_pd(d2)));
                ratio = _mm_and_pd(apart, _mm_mul_pd(row.lengths(at), inverse));
                const __m128d cubed = _mm_mul_pd(_mm_mul_pd(ratio, inverse), inverse);
                acc[0][p] = _mm_add_pd(
                    acc[0][p], _mm_mul_pd(k, _mm_sub_pd(one, _mm_mul_pd(_mm_mul_pd(cubed, py), py))));
                acc[1][p] = _mm_add_pd(
                    acc[1][p], _mm_mul_pd(k, _mm_sub_pd(one, _mm_mul_pd(_mm_mul_pd(cubed, px), px))));
                acc[2][p] = _mm_add_pd(acc[2][p], _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(k, cubed), px), py));
            } else {
                ratio = _mm_and_pd(apart, _mm_div_pd(row.lengths(at), _mm_sqrt_pd(d2)));
            }
            if (rs)
                _mm_storeu_pd(rs + at, ratio);
            acc[sums - 3][p]
                = _mm_add_pd(acc[sums - 3][p], _mm_mul_pd(k, _mm_sub_pd(px, _mm_mul_pd(ratio, px))));
            acc[sums - 2][p]
                = _mm_add_pd(acc[sums - 2][p], _mm_mul_pd(k, _mm_sub_pd(py, _mm_mul_pd(ratio, py))));
            acc[sums - 1][p] = _mm_add_pd(acc[sums - 1][p], k);
        }
    }
    for (int q = 0; q < sums; ++q) {
        for (int p = 0; p < 4; ++p)
            _mm_store_pd(e.at[firstSum + q] + 2 * p, acc[q][p]);
    }
#endif
    for (; i < n; ++i)
        addTerm<Second>(mx, my, xs, ys, row, i, rs, e);
}

#if defined(GRS_WIDE)

GRS_WIDE_TARGET inline __m256d wideStrengths(const GatheredRow& row, std::size_t i)
{
    return _mm256_loadu_pd(row.ks + i);
}

GRS_WIDE_TARGET inline __m256d wideLengths(const GatheredRow& row, std::size_t i)
{
    return _mm256_loadu_pd(row.ls + i);
}

GRS_WIDE_TARGET inline __m256d wideStrengths(const HopRow& row, std::size_t i)
{
    return _mm256_set_pd(
        row.ks[row.at(i + 3)], row.ks[row.at(i + 2)], row.ks[row.at(i + 1)], row.ks[row.at(i)]);
}

GRS_WIDE_TARGET inline __m256d wideLengths(const HopRow& row, std::size_t i)
{
    return _mm256_set_pd(
        row.ls[row.at(i + 3)], row.ls[row.at(i + 2)], row.ls[row.at(i + 1)], row.ls[row.at(i)]);
}

// addTerms four nodes a step: each eight nodes in two halves, the first
// half adding to partials 0 to 3, the second to 4 to 7.
template <bool Second, class Row>
GRS_WIDE_TARGET void addTermsWide(double mx, double my, const double* xs, const double* ys, const Row& row,
    std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    const __m256d cx = _mm256_set1_pd(mx);
    const __m256d cy = _mm256_set1_pd(my);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    constexpr int sums = Second ? 6 : 3;
    constexpr int firstSum = Second ? 0 : 3;
    __m256d acc[6][2];
    for (int q = 0; q < sums; ++q) {
        for (int h = 0; h < 2; ++h)
            acc[q][h] = _mm256_load_pd(e.at[firstSum + q] + 4 * h);
    }
    for (; i + partials <= n; i += partials) {
        for (int h = 0; h < 2; ++h) {
            const std::size_t at = i + 4 * std::size_t(h);
            const __m256d px = _mm256_sub_pd(cx, _mm256_loadu_pd(xs + at));
            const __m256d py = _mm256_sub_pd(cy, _mm256_loadu_pd(ys + at));
            const __m256d apart
                = _mm256_or_pd(_mm256_cmp_pd(px, zero, _CMP_NEQ_UQ), _mm256_cmp_pd(py, zero, _CMP_NEQ_UQ));
            const __m256d k = _mm256_and_pd(apart, wideStrengths(row, at));
            const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(px, px), _mm256_mul_pd(py, py));
            __m256d ratio;
            if constexpr (Second) {
                const __m256d inverse = _mm256_and_pd(apart, _mm256_div_pd(one, _mm256_sqrt_pd(d2)));
                ratio = _mm256_and_pd(apart, _mm256_mul_pd(wideLengths(row, at), inverse));
                const __m256d cubed = _mm256_mul_pd(_mm256_mul_pd(ratio, inverse), inverse);
                acc[0][h] = _mm256_add_pd(acc[0][h],
                    _mm256_mul_pd(k, _mm256_sub_pd(one, _mm256_mul_pd(_mm256_mul_pd(cubed, py), py))));
                acc[1][h] = _mm256_add_pd(acc[1][h],
                    _mm256_mul_pd(k, _mm256_sub_pd(one, _mm256_mul_pd(_mm256_mul_pd(cubed, px), px))));
                acc[2][h]
                    = _mm256_add_pd(acc[2][h], _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(k, cubed), px), py));
            } else {
                ratio = _mm256_and_pd(apart, _mm256_div_pd(wideLengths(row, at), _mm256_sqrt_pd(d2)));
            }
            if (rs)
                _mm256_storeu_pd(rs + at, ratio);
            acc[sums - 3][h] = _mm256_add_pd(
                acc[sums - 3][h], _mm256_mul_pd(k, _mm256_sub_pd(px, _mm256_mul_pd(ratio, px))));
            acc[sums - 2][h] = _mm256_add_pd(
                acc[sums - 2][h], _mm256_mul_pd(k, _mm256_sub_pd(py, _mm256_mul_pd(ratio, py))));
            acc[sums - 1][h] = _mm256_add_pd(acc[sums - 1][h], k);
        }
    }
    for (int q = 0; q < sums; ++q) {
        for (int h = 0; h < 2; ++h)
            _mm256_store_pd(e.at[firstSum + q] + 4 * h, acc[q][h]);
    }
}

// The springs of eight nodes at a time from a gathered row.
struct WidestGathered {
    const GatheredRow& row;
    GRS_WIDEST_TARGET void springs(std::size_t i, __m512d& k, __m512d& l) const
    {
        k = _mm512_loadu_pd(row.ks + i);
        l = _mm512_loadu_pd(row.ls + i);
    }
};

// The springs of eight nodes at a time from a hop row. Tables of up to 32
// entries, as the hop counts of most digraphs give, are looked up in
// registers; longer ones are gathered from memory.
struct WidestHops {
    const HopRow& row;
    bool inRegisters;
    __m512d ks[4];
    __m512d ls[4];

    GRS_WIDEST_TARGET explicit WidestHops(const HopRow& r)
        : row(r)
        , inRegisters(std::size_t(r.last) + 1 <= 32)
    {
        const std::size_t size = std::size_t(r.last) + 1;
        for (std::size_t p = 0; p < 4; ++p) {
            const std::size_t from = 8 * p;
            const auto valid = __mmask8(
                inRegisters && size > from ? (size - from >= 8 ? 0xFF : (1U << (size - from)) - 1U) : 0U);
            ks[p] = _mm512_setzero_pd();
            ls[p] = _mm512_setzero_pd();
            if (valid) {
                ks[p] = _mm512_mask_loadu_pd(ks[p], valid, r.ks + from);
                ls[p] = _mm512_mask_loadu_pd(ls[p], valid, r.ls + from);
            }
        }
    }

    GRS_WIDEST_TARGET static __m512d look(const __m512d* table, __m512i at)
    {
        const __m512d low = _mm512_permutex2var_pd(table[0], at, table[1]);
        const __m512d high = _mm512_permutex2var_pd(table[2], at, table[3]);
        return _mm512_mask_blend_pd(_mm512_test_epi64_mask(at, _mm512_set1_epi64(16)), low, high);
    }

    GRS_WIDEST_TARGET void springs(std::size_t i, __m512d& k, __m512d& l) const
    {
        const __m256i at = _mm256_min_epu32(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.hops + i))),
            _mm256_set1_epi32(row.last));
        if (inRegisters) {
            const __m512i wide = _mm512_maskz_cvtepu32_epi64(0xFF, at);
            k = look(ks, wide);
            l = look(ls, wide);
        } else {
            k = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, at, row.ks, 8);
            l = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, at, row.ls, 8);
        }
    }
};

GRS_WIDEST_TARGET void gatherByHopsWidest(const std::uint16_t* hops, const double* ks, const double* ls,
    std::uint16_t last, std::size_t& i, std::size_t n, double* k, double* l)
{
    const HopRow row{hops, ks, ls, last};
    const WidestHops springs(row);
    for (; i + 8 <= n; i += 8) {
        __m512d strength;
        __m512d length;
        springs.springs(i, strength, length);
        _mm512_storeu_pd(k + i, strength);
        _mm512_storeu_pd(l + i, length);
    }
}

GRS_WIDEST_TARGET inline WidestGathered widest(const GatheredRow& row)
{
    return WidestGathered{row};
}

GRS_WIDEST_TARGET inline WidestHops widest(const HopRow& row)
{
    return WidestHops(row);
}

// addTerms eight nodes a step, one lane a partial.
template <bool Second, class Row>
GRS_WIDEST_TARGET void addTermsWidest(double mx, double my, const double* xs, const double* ys,
    const Row& row, std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    const __m512d cx = _mm512_set1_pd(mx);
    const __m512d cy = _mm512_set1_pd(my);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    constexpr int sums = Second ? 6 : 3;
    constexpr int firstSum = Second ? 0 : 3;
    const auto springs = widest(row);
    __m512d acc[6];
    for (int q = 0; q < sums; ++q)
        acc[q] = _mm512_load_pd(e.at[firstSum + q]);
    std::size_t at = i;
    for (; at + partials <= n; at += partials) {
        __m512d strength;
        __m512d length;
        springs.springs(at, strength, length);
        const __m512d px = _mm512_sub_pd(cx, _mm512_loadu_pd(xs + at));
        const __m512d py = _mm512_sub_pd(cy, _mm512_loadu_pd(ys + at));
        const __mmask8 apart
            = _mm512_cmp_pd_mask(px, zero, _CMP_NEQ_UQ) | _mm512_cmp_pd_mask(py, zero, _CMP_NEQ_UQ);
        const __m512d k = _mm512_mask_mov_pd(zero, apart, strength);
        const __m512d d2 = _mm512_add_pd(_mm512_mul_pd(px, px), _mm512_mul_pd(py, py));
        __m512d ratio;
        if constexpr (Second) {
            const __m512d inverse
                = _mm512_mask_mov_pd(zero, apart, _mm512_div_pd(one, _mm512_mask_sqrt_pd(zero, 0xFF, d2)));
            ratio = _mm512_mask_mov_pd(zero, apart, _mm512_mul_pd(length, inverse));
            const __m512d cubed = _mm512_mul_pd(_mm512_mul_pd(ratio, inverse), inverse);
            acc[0] = _mm512_add_pd(
                acc[0], _mm512_mul_pd(k, _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(cubed, py), py))));
            acc[1] = _mm512_add_pd(
                acc[1], _mm512_mul_pd(k, _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(cubed, px), px))));
            acc[2] = _mm512_add_pd(acc[2], _mm512_mul_pd(_mm512_mul_pd(_mm512_mul_pd(k, cubed), px), py));
        } else {
            ratio
                = _mm512_mask_mov_pd(zero, apart, _mm512_div_pd(length, _mm512_mask_sqrt_pd(zero, 0xFF, d2)));
        }
        if (rs)
            _mm512_storeu_pd(rs + at, ratio);
        acc[sums - 3]
            = _mm512_add_pd(acc[sums - 3], _mm512_mul_pd(k, _mm512_sub_pd(px, _mm512_mul_pd(ratio, px))));
        acc[sums - 2]
            = _mm512_add_pd(acc[sums - 2], _mm512_mul_pd(k, _mm512_sub_pd(py, _mm512_mul_pd(ratio, py))));
        acc[sums - 1] = _mm512_add_pd(acc[sums - 1], k);
    }
    i = at;
    for (int q = 0; q < sums; ++q)
        _mm512_store_pd(e.at[firstSum + q], acc[q]);
}
#endif

// The sums over every node but m, the widest lanes first; m itself lies on
// the spot and adds nothing.
template <bool Second, class Row>
Sums sumsAt(std::size_t m, double mx, double my, const double* xs, const double* ys, const Row& row,
    std::size_t n, double* rs)
{
    PartialSums e;
    std::size_t i = 0;
#if defined(GRS_WIDE)
    if (wideLanes && widestLanes)
        addTermsWidest<Second>(mx, my, xs, ys, row, i, n, rs, e);
    else if (wideLanes)
        addTermsWide<Second>(mx, my, xs, ys, row, i, n, rs, e);
#endif
    addTerms<Second>(mx, my, xs, ys, row, i, n, rs, e);
    if (rs)
        rs[m] = 0.0;
    return e.total();
}

#if defined(GRS_WIDE)
// floatSums eight nodes a step: each half of the eight goes into the same
// four running sums, one half after the other, as in the four-lane code.
template <class Row>
GRS_WIDE_TARGET void floatSumsWide(float mx, float my, const float* xs, const float* ys, const Row& row,
    std::size_t& i, std::size_t n, float (*acc)[4])
{
    const __m256 cx = _mm256_set1_ps(mx);
    const __m256 cy = _mm256_set1_ps(my);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0F);
    const __m256 half = _mm256_set1_ps(0.5F);
    const __m256 threeHalves = _mm256_set1_ps(1.5F);
    __m256 lastHop = zero, spring = zero, unit = zero, farK = zero, farL = zero;
    if constexpr (std::is_same_v<Row, HopRow>) {
        lastHop = _mm256_set1_ps(float(row.last));
        spring = _mm256_set1_ps(float(row.ks[1]));
        unit = _mm256_set1_ps(float(row.ls[1]));
        farK = _mm256_set1_ps(float(row.ks[row.last]));
        farL = _mm256_set1_ps(float(row.ls[row.last]));
    }
    __m128 lanes[6];
    for (int s = 0; s < 6; ++s)
        lanes[s] = _mm_loadu_ps(acc[s]);
    for (; i + 8 <= n; i += 8) {
        const __m256 px = _mm256_sub_ps(cx, _mm256_loadu_ps(xs + i));
        const __m256 py = _mm256_sub_ps(cy, _mm256_loadu_ps(ys + i));
        const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(px, px), _mm256_mul_ps(py, py));
        __m256 k;
        __m256 l;
        if constexpr (std::is_same_v<Row, HopRow>) {
            const __m256 h = _mm256_cvtepi32_ps(
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.hops + i))));
            const __m256 beyond = _mm256_cmp_ps(h, lastHop, _CMP_GE_OS);
            const __m256 near = _mm256_andnot_ps(beyond, h);
            k = _mm256_or_ps(_mm256_andnot_ps(beyond, _mm256_div_ps(spring, _mm256_mul_ps(near, near))),
                _mm256_and_ps(beyond, farK));
            l = _mm256_or_ps(
                _mm256_andnot_ps(beyond, _mm256_mul_ps(near, unit)), _mm256_and_ps(beyond, farL));
        } else {
            k = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_loadu_pd(row.ks + i + 4)),
                _mm256_cvtpd_ps(_mm256_loadu_pd(row.ks + i)));
            l = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_loadu_pd(row.ls + i + 4)),
                _mm256_cvtpd_ps(_mm256_loadu_pd(row.ls + i)));
        }
        const __m256 r0 = _mm256_rsqrt_ps(d2);
        const __m256 r = _mm256_mul_ps(
            r0, _mm256_sub_ps(threeHalves, _mm256_mul_ps(_mm256_mul_ps(half, d2), _mm256_mul_ps(r0, r0))));
        const __m256 ratio = _mm256_mul_ps(l, r);
        const __m256 apart = _mm256_cmp_ps(d2, zero, _CMP_NEQ_UQ);
        const __m256 ka = _mm256_and_ps(apart, k);
        const __m256 cubed = _mm256_and_ps(apart, _mm256_mul_ps(ratio, _mm256_mul_ps(r, r)));
        const __m256 terms[6] = {
            _mm256_mul_ps(ka, _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(cubed, py), py))),
            _mm256_mul_ps(ka, _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(cubed, px), px))),
            _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(ka, cubed), px), py),
            _mm256_and_ps(apart, _mm256_mul_ps(k, _mm256_sub_ps(px, _mm256_mul_ps(ratio, px)))),
            _mm256_and_ps(apart, _mm256_mul_ps(k, _mm256_sub_ps(py, _mm256_mul_ps(ratio, py)))),
            ka,
        };
        for (int s = 0; s < 6; ++s) {
            lanes[s] = _mm_add_ps(lanes[s], _mm256_castps256_ps128(terms[s]));
            lanes[s] = _mm_add_ps(lanes[s], _mm256_extractf128_ps(terms[s], 1));
        }
    }
    for (int s = 0; s < 6; ++s)
        _mm_storeu_ps(acc[s], lanes[s]);
}
#endif

// The sums of Sums in single precision, four nodes a step where the
// processor has four-lane floats. A node on the spot, m among them, adds
// nothing. They serve the search for saddles, which measures each node it
// finds again in double precision.
template <class Row>
Sums floatSums(float mx, float my, const float* xs, const float* ys, const Row& row, std::size_t n)
{
    std::size_t i = 0;
    float sums[6] = {};
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(mx);
    const __m128 cy = _mm_set1_ps(my);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0F);
    const __m128 half = _mm_set1_ps(0.5F);
    const __m128 threeHalves = _mm_set1_ps(1.5F);
    // From a hop row, the tables' entries as arithmetic.
    __m128 lastHop = zero, spring = zero, unit = zero, farK = zero, farL = zero;
    if constexpr (std::is_same_v<Row, HopRow>) {
        lastHop = _mm_set1_ps(float(row.last));
        spring = _mm_set1_ps(float(row.ks[1]));
        unit = _mm_set1_ps(float(row.ls[1]));
        farK = _mm_set1_ps(float(row.ks[row.last]));
        farL = _mm_set1_ps(float(row.ls[row.last]));
    }
    alignas(16) float acc[6][4] = {};
#if defined(GRS_WIDE)
    if (wideLanes)
        floatSumsWide(mx, my, xs, ys, row, i, n, acc);
#endif
    __m128 lanes[6];
    for (int s = 0; s < 6; ++s)
        lanes[s] = _mm_load_ps(acc[s]);
    for (; i + 4 <= n; i += 4) {
        const __m128 px = _mm_sub_ps(cx, _mm_loadu_ps(xs + i));
        const __m128 py = _mm_sub_ps(cy, _mm_loadu_ps(ys + i));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py));
        __m128 k;
        __m128 l;
        if constexpr (std::is_same_v<Row, HopRow>) {
            // Strength K / h^2 and length h units, the last entry for every
            // count beyond.
            const __m128i wide = _mm_unpacklo_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.hops + i)), _mm_setzero_si128());
            const __m128 h = _mm_cvtepi32_ps(wide);
            const __m128 beyond = _mm_cmpge_ps(h, lastHop);
            const __m128 near = _mm_andnot_ps(beyond, h);
            k = _mm_or_ps(
                _mm_andnot_ps(beyond, _mm_div_ps(spring, _mm_mul_ps(near, near))), _mm_and_ps(beyond, farK));
            l = _mm_or_ps(_mm_andnot_ps(beyond, _mm_mul_ps(near, unit)), _mm_and_ps(beyond, farL));
        } else {
            k = _mm_set_ps(float(row.strength(i + 3)), float(row.strength(i + 2)), float(row.strength(i + 1)),
                float(row.strength(i)));
            l = _mm_set_ps(float(row.length(i + 3)), float(row.length(i + 2)), float(row.length(i + 1)),
                float(row.length(i)));
        }
        // The reciprocal square root estimate, refined by one Newton step.
        const __m128 r0 = _mm_rsqrt_ps(d2);
        const __m128 r
            = _mm_mul_ps(r0, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(half, d2), _mm_mul_ps(r0, r0))));
        const __m128 ratio = _mm_mul_ps(l, r);
        const __m128 apart = _mm_cmpneq_ps(d2, zero);
        const __m128 ka = _mm_and_ps(apart, k);
        const __m128 cubed = _mm_and_ps(apart, _mm_mul_ps(ratio, _mm_mul_ps(r, r)));
        lanes[0]
            = _mm_add_ps(lanes[0], _mm_mul_ps(ka, _mm_sub_ps(one, _mm_mul_ps(_mm_mul_ps(cubed, py), py))));
        lanes[1]
            = _mm_add_ps(lanes[1], _mm_mul_ps(ka, _mm_sub_ps(one, _mm_mul_ps(_mm_mul_ps(cubed, px), px))));
        lanes[2] = _mm_add_ps(lanes[2], _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(ka, cubed), px), py));
        lanes[3]
            = _mm_add_ps(lanes[3], _mm_and_ps(apart, _mm_mul_ps(k, _mm_sub_ps(px, _mm_mul_ps(ratio, px)))));
        lanes[4]
            = _mm_add_ps(lanes[4], _mm_and_ps(apart, _mm_mul_ps(k, _mm_sub_ps(py, _mm_mul_ps(ratio, py)))));
        lanes[5] = _mm_add_ps(lanes[5], ka);
    }
    for (int s = 0; s < 6; ++s) {
        alignas(16) float four[4];
        _mm_store_ps(four, lanes[s]);
        sums[s] = (four[0] + four[1]) + (four[2] + four[3]);
    }
#endif
    for (; i < n; ++i) {
        const float px = mx - xs[i];
        const float py = my - ys[i];
        const float d2 = px * px + py * py;
        if (d2 == 0.0F)
            continue;
        const auto k = float(row.strength(i));
        const float ratio = float(row.length(i)) / std::sqrt(d2);
        const float cubed = ratio / d2;
        sums[0] += k * (1.0F - cubed * py * py);
        sums[1] += k * (1.0F - cubed * px * px);
        sums[2] += k * cubed * px * py;
        sums[3] += k * (px - ratio * px);
        sums[4] += k * (py - ratio * py);
        sums[5] += k;
    }
    return Sums{sums[0], sums[1], sums[2], sums[3], sums[4], sums[5]};
}

Gradient term(double k, double l, double dx, double dy)
{
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0)
        return {};
    return termWithRatio(k, l / d, dx, dy);
}

// Moves m's term in the gradients of the nodes [i, last), none of them
// fixed, from m's old place to its new one; each place comes with the ratios
// of the springs' rest lengths to the nodes' distances from it, or with null
// when they are to be measured here. Two nodes at a time where the processor
// has two-lane doubles, each value as the scalar arithmetic gives it: a node
// on the spot has a ratio of 0 and so a term of +0.0, as termWithRatio gives.
template <class Row>
void carryTerms(const Row& row, std::size_t i, std::size_t last, const double* xs, const double* ys,
    double oldX, double oldY, const double* oldRatios, double newX, double newY, const double* newRatios,
    Gradient* gradients, double* deltas)
{
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const auto ratiosFrom = [&](const double* ratios, std::size_t at, __m128d dx, __m128d dy) {
        if (ratios)
            return _mm_loadu_pd(ratios + at);
        const __m128d d2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        return _mm_and_pd(_mm_cmpneq_pd(d2, zero), _mm_div_pd(row.lengths(at), _mm_sqrt_pd(d2)));
    };
    for (; i + 2 <= last; i += 2) {
        const __m128d x = _mm_loadu_pd(xs + i);
        const __m128d y = _mm_loadu_pd(ys + i);
        const __m128d k = row.strengths(i);
        const __m128d oldDx = _mm_sub_pd(x, _mm_set1_pd(oldX));
        const __m128d oldDy = _mm_sub_pd(y, _mm_set1_pd(oldY));
        const __m128d oldRatio = ratiosFrom(oldRatios, i, oldDx, oldDy);
        const __m128d newDx = _mm_sub_pd(x, _mm_set1_pd(newX));
        const __m128d newDy = _mm_sub_pd(y, _mm_set1_pd(newY));
        const __m128d newRatio = ratiosFrom(newRatios, i, newDx, newDy);
        const __m128d beforeX = _mm_mul_pd(k, _mm_sub_pd(oldDx, _mm_mul_pd(oldRatio, oldDx)));
        const __m128d beforeY = _mm_mul_pd(k, _mm_sub_pd(oldDy, _mm_mul_pd(oldRatio, oldDy)));
        const __m128d afterX = _mm_mul_pd(k, _mm_sub_pd(newDx, _mm_mul_pd(newRatio, newDx)));
        const __m128d afterY = _mm_mul_pd(k, _mm_sub_pd(newDy, _mm_mul_pd(newRatio, newDy)));
        const __m128d changeX = _mm_sub_pd(afterX, beforeX);
        const __m128d changeY = _mm_sub_pd(afterY, beforeY);
        double* first = &gradients[i].x;
        double* second = &gradients[i + 1].x;
        const __m128d g0 = _mm_add_pd(_mm_loadu_pd(first), _mm_unpacklo_pd(changeX, changeY));
        const __m128d g1 = _mm_add_pd(_mm_loadu_pd(second), _mm_unpackhi_pd(changeX, changeY));
        _mm_storeu_pd(first, g0);
        _mm_storeu_pd(second, g1);
        const __m128d gx = _mm_unpacklo_pd(g0, g1);
        const __m128d gy = _mm_unpackhi_pd(g0, g1);
        _mm_storeu_pd(deltas + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy))));
    }
#endif
    for (; i < last; ++i) {
        const double k = row.strength(i);
        const Gradient before = oldRatios ? termWithRatio(k, oldRatios[i], xs[i] - oldX, ys[i] - oldY)
                                          : term(k, row.length(i), xs[i] - oldX, ys[i] - oldY);
        const Gradient after = newRatios ? termWithRatio(k, newRatios[i], xs[i] - newX, ys[i] - newY)
                                         : term(k, row.length(i), xs[i] - newX, ys[i] - newY);
        gradients[i].x += after.x - before.x;
        gradients[i].y += after.y - before.y;
        deltas[i] = gradients[i].delta();
    }
}

// The node with the largest delta among those offered, the first of them on
// ties, as a scan in node order finds it; a delta that is not a number
// leaves the answer to such a scan.
struct Largest {
    std::size_t node = 0;
    double delta = 0.0;
    bool any = false;
    bool unordered = false;
    void offer(std::size_t at, double d)
    {
        if (std::isnan(d))
            unordered = true;
        else if (!any || d > delta || (d == delta && at < node)) {
            node = at;
            delta = d;
            any = true;
        }
    }
};

#if defined(GRS_WIDE)
template <class Row>
GRS_WIDE_TARGET inline __m256d wideRatios(
    const Row& row, const double* ratios, std::size_t at, __m256d dx, __m256d dy)
{
    if (ratios)
        return _mm256_loadu_pd(ratios + at);
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
    return _mm256_and_pd(_mm256_cmp_pd(d2, _mm256_setzero_pd(), _CMP_NEQ_UQ),
        _mm256_div_pd(wideLengths(row, at), _mm256_sqrt_pd(d2)));
}

// carryTerms four nodes a step, each value as the two-lane code gives it.
// Each lane also keeps the first of its nodes with the largest new delta,
// and whether any delta was not a number.
template <class Row>
GRS_WIDE_TARGET void carryTermsWide(const Row& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    const std::size_t first = i;
    __m256d bestDelta = _mm256_set1_pd(-1.0);
    __m256d bestAt = _mm256_setzero_pd();
    __m256d at = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    __m256d unordered = _mm256_setzero_pd();
    for (; i + 4 <= last; i += 4) {
        const __m256d x = _mm256_loadu_pd(xs + i);
        const __m256d y = _mm256_loadu_pd(ys + i);
        const __m256d k = wideStrengths(row, i);
        const __m256d oldDx = _mm256_sub_pd(x, _mm256_set1_pd(oldX));
        const __m256d oldDy = _mm256_sub_pd(y, _mm256_set1_pd(oldY));
        const __m256d oldRatio = wideRatios(row, oldRatios, i, oldDx, oldDy);
        const __m256d newDx = _mm256_sub_pd(x, _mm256_set1_pd(newX));
        const __m256d newDy = _mm256_sub_pd(y, _mm256_set1_pd(newY));
        const __m256d newRatio = wideRatios(row, newRatios, i, newDx, newDy);
        const __m256d beforeX = _mm256_mul_pd(k, _mm256_sub_pd(oldDx, _mm256_mul_pd(oldRatio, oldDx)));
        const __m256d beforeY = _mm256_mul_pd(k, _mm256_sub_pd(oldDy, _mm256_mul_pd(oldRatio, oldDy)));
        const __m256d afterX = _mm256_mul_pd(k, _mm256_sub_pd(newDx, _mm256_mul_pd(newRatio, newDx)));
        const __m256d afterY = _mm256_mul_pd(k, _mm256_sub_pd(newDy, _mm256_mul_pd(newRatio, newDy)));
        const __m256d changeX = _mm256_sub_pd(afterX, beforeX);
        const __m256d changeY = _mm256_sub_pd(afterY, beforeY);
        // (x, y) of nodes 0 and 2, then of 1 and 3, laid out as the
        // gradients are: nodes 0 and 1 in one register, 2 and 3 in the other.
        const __m256d change02 = _mm256_unpacklo_pd(changeX, changeY);
        const __m256d change13 = _mm256_unpackhi_pd(changeX, changeY);
        double* first = &gradients[i].x;
        double* third = &gradients[i + 2].x;
        const __m256d g01
            = _mm256_add_pd(_mm256_loadu_pd(first), _mm256_permute2f128_pd(change02, change13, 0x20));
        const __m256d g23
            = _mm256_add_pd(_mm256_loadu_pd(third), _mm256_permute2f128_pd(change02, change13, 0x31));
        _mm256_storeu_pd(first, g01);
        _mm256_storeu_pd(third, g23);
        // Lanes in the order 0, 2, 1, 3, put back in order before the store.
        const __m256d gx = _mm256_unpacklo_pd(g01, g23);
        const __m256d gy = _mm256_unpackhi_pd(g01, g23);
        const __m256d d = _mm256_permute4x64_pd(
            _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy))), 0xD8);
        _mm256_storeu_pd(deltas + i, d);
        const __m256d larger = _mm256_cmp_pd(d, bestDelta, _CMP_GT_OQ);
        bestDelta = _mm256_blendv_pd(bestDelta, d, larger);
        bestAt = _mm256_blendv_pd(bestAt, at, larger);
        unordered = _mm256_or_pd(unordered, _mm256_cmp_pd(d, d, _CMP_UNORD_Q));
        at = _mm256_add_pd(at, _mm256_set1_pd(4.0));
    }
    if (i == first)
        return;
    alignas(32) double deltasOf[4];
    alignas(32) double atOf[4];
    _mm256_store_pd(deltasOf, bestDelta);
    _mm256_store_pd(atOf, bestAt);
    largest.unordered = largest.unordered || _mm256_movemask_pd(unordered) != 0;
    // The lanes' firsts in node order: on a tie the earlier node stays.
    for (int lane = 0; lane < 4; ++lane) {
        if (deltasOf[lane] < 0.0)
            continue;
        const std::size_t node = first + std::size_t(atOf[lane]);
        largest.offer(node, deltasOf[lane]);
    }
}
#endif

#if defined(GRS_WIDE)
// carryTerms eight nodes a step, each value as the narrower code gives it,
// and each lane keeping the first of its nodes with the largest new delta.
template <class Row>
GRS_WIDEST_TARGET void carryTermsWidest(const Row& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    const auto springs = widest(row);
    const std::size_t first = i;
    const __m512d zero = _mm512_setzero_pd();
    // Strengths and ratios of eight nodes from one place.
    const auto ratiosFrom = [&](const double* ratios, std::size_t at, __m512d length, __m512d dx,
                                __m512d dy) GRS_WIDEST_TARGET {
        if (ratios)
            return _mm512_loadu_pd(ratios + at);
        const __m512d d2 = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
        return _mm512_mask_mov_pd(zero, _mm512_cmp_pd_mask(d2, zero, _CMP_NEQ_UQ),
            _mm512_div_pd(length, _mm512_mask_sqrt_pd(zero, 0xFF, d2)));
    };
    // (x, y) of nodes 0 to 3 and of 4 to 7 from the lanes of x and of y, and
    // back.
    const __m512i firstFour = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i lastFour = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    const __m512i evens = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odds = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    __m512d bestDelta = _mm512_set1_pd(-1.0);
    __m512d bestAt = zero;
    __m512d at = _mm512_set_pd(7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0);
    __mmask8 unordered = 0;
    std::size_t node = i;
    for (; node + 8 <= last; node += 8) {
        __m512d k;
        __m512d l;
        springs.springs(node, k, l);
        const __m512d x = _mm512_loadu_pd(xs + node);
        const __m512d y = _mm512_loadu_pd(ys + node);
        const __m512d oldDx = _mm512_sub_pd(x, _mm512_set1_pd(oldX));
        const __m512d oldDy = _mm512_sub_pd(y, _mm512_set1_pd(oldY));
        const __m512d oldRatio = ratiosFrom(oldRatios, node, l, oldDx, oldDy);
        const __m512d newDx = _mm512_sub_pd(x, _mm512_set1_pd(newX));
        const __m512d newDy = _mm512_sub_pd(y, _mm512_set1_pd(newY));
        const __m512d newRatio = ratiosFrom(newRatios, node, l, newDx, newDy);
        const __m512d beforeX = _mm512_mul_pd(k, _mm512_sub_pd(oldDx, _mm512_mul_pd(oldRatio, oldDx)));
        const __m512d beforeY = _mm512_mul_pd(k, _mm512_sub_pd(oldDy, _mm512_mul_pd(oldRatio, oldDy)));
        const __m512d afterX = _mm512_mul_pd(k, _mm512_sub_pd(newDx, _mm512_mul_pd(newRatio, newDx)));
        const __m512d afterY = _mm512_mul_pd(k, _mm512_sub_pd(newDy, _mm512_mul_pd(newRatio, newDy)));
        const __m512d changeX = _mm512_sub_pd(afterX, beforeX);
        const __m512d changeY = _mm512_sub_pd(afterY, beforeY);
        double* low = &gradients[node].x;
        double* high = &gradients[node + 4].x;
        const __m512d g0
            = _mm512_add_pd(_mm512_loadu_pd(low), _mm512_permutex2var_pd(changeX, firstFour, changeY));
        const __m512d g1
            = _mm512_add_pd(_mm512_loadu_pd(high), _mm512_permutex2var_pd(changeX, lastFour, changeY));
        _mm512_storeu_pd(low, g0);
        _mm512_storeu_pd(high, g1);
        const __m512d gx = _mm512_permutex2var_pd(g0, evens, g1);
        const __m512d gy = _mm512_permutex2var_pd(g0, odds, g1);
        const __m512d d
            = _mm512_mask_sqrt_pd(zero, 0xFF, _mm512_add_pd(_mm512_mul_pd(gx, gx), _mm512_mul_pd(gy, gy)));
        _mm512_storeu_pd(deltas + node, d);
        const __mmask8 larger = _mm512_cmp_pd_mask(d, bestDelta, _CMP_GT_OQ);
        bestDelta = _mm512_mask_mov_pd(bestDelta, larger, d);
        bestAt = _mm512_mask_mov_pd(bestAt, larger, at);
        unordered = __mmask8(unordered | _mm512_cmp_pd_mask(d, d, _CMP_UNORD_Q));
        at = _mm512_add_pd(at, _mm512_set1_pd(8.0));
    }
    i = node;
    if (i == first)
        return;
    alignas(64) double deltasOf[8];
    alignas(64) double atOf[8];
    _mm512_store_pd(deltasOf, bestDelta);
    _mm512_store_pd(atOf, bestAt);
    largest.unordered = largest.unordered || unordered != 0;
    for (int lane = 0; lane < 8; ++lane) {
        if (deltasOf[lane] >= 0.0)
            largest.offer(first + std::size_t(atOf[lane]), deltasOf[lane]);
    }
}
#endif

// carryTerms with the widest lanes first, offering every new delta to
// largest.
template <class Row>
void carryAllTerms(const Row& row, std::size_t i, std::size_t last, const double* xs, const double* ys,
    double oldX, double oldY, const double* oldRatios, double newX, double newY, const double* newRatios,
    Gradient* gradients, double* deltas, Largest& largest)
{
#if defined(GRS_WIDE)
    if (wideLanes && widestLanes)
        carryTermsWidest(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
    if (wideLanes)
        carryTermsWide(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
#endif
    const std::size_t rest = i;
    carryTerms(row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas);
    for (std::size_t at = rest; at < last; ++at)
        largest.offer(at, deltas[at]);
}

} // namespace

// One greedy descent over the digraph's nodes: their places, gradients and
// the springs of the moving node, with a member for each step of the search.
class GRSGraph::Descent {
public:
    explicit Descent(GRSGraph& graph);
    void run();

private:
    // The gradient and second derivatives of the energy at one node.
    struct Local {
        double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
    };
    // The node and place from which the last pass measured every node.
    struct Measured {
        std::size_t node;
        double x;
        double y;
    };

    template <class F> auto withRow(std::size_t m, F&& f, bool gathered = false);
    void calcDelta(std::size_t m);
    std::size_t largest() const;
    Local local(std::size_t m);
    void newtonStep(std::size_t m, const Local& e, long& dx, long& dy) const;
    void place(std::size_t m, double nx, double ny);
    bool nudgeSaddles(bool alongTheWay);
    void partCoinciding();
    void sweeps(int count);
    void jump(std::size_t m);
    bool move(std::size_t m, Local here);
    std::size_t recalcOthers(std::size_t m, double oldX, double oldY, bool oldMeasured);
    void finish();

    GRSGraph& graph_;
    const std::size_t n_;
    GRSTailor* tailor_;
    const Springs springs_;
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<char> fixed_;
    bool anyFixed_ = false;
    std::vector<Gradient> gradient_;
    std::vector<double> delta_;
    // Every pass of one outer iteration reads the springs of the moving node
    // only: unless they come straight from the hop row, they are gathered
    // into one row once.
    std::vector<double> kRow_;
    std::vector<double> lRow_;
    std::size_t rowOf_;
    // Each pass also keeps, for every node, the ratio of its spring to m to
    // their distance: the first and the last pass of a move give the terms to
    // take out of and put into the other nodes' gradients without a square
    // root or a division each.
    std::vector<double> ratios_;
    std::vector<double> oldRatios_;
    // Half of each node's width and height, read when a node first jumps.
    std::vector<std::pair<double, double>> halves_;
    const Measured none_;
    Measured measured_;
};

GRSGraph::Descent::Descent(GRSGraph& graph)
    : graph_(graph)
    , n_(graph.nodes_.size())
    , tailor_(graph.pSTailor())
    , springs_(graph.hops_, graph.lengths_, graph.unitLength_, n_, tailor_->springConstant())
    , x_(n_)
    , y_(n_)
    , fixed_(n_)
    , gradient_(n_)
    , delta_(n_, 0.0)
    , kRow_(n_, 0.0)
    , lRow_(n_, 0.0)
    , rowOf_(n_)
    , ratios_(n_, 0.0)
    , oldRatios_(n_, 0.0)
    , none_{n_, 0.0, 0.0}
    , measured_(none_)
{
    for (std::size_t i = 0; i < n_; ++i) {
        GRNode* node = graph.nodes_[i];
        x_[i] = double(node->x());
        y_[i] = double(node->y());
        const auto* view = static_cast<GRSNode*>(node->pSNode());
        const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
        fixed_[i] = constraint && constraint->constrained();
        anyFixed_ = anyFixed_ || fixed_[i];
    }
}

// Calls f with m's springs to every node, gathered into one row if asked
// for: the steps of one move read the same row again and again.
template <class F> auto GRSGraph::Descent::withRow(std::size_t m, F&& f, bool gathered)
{
    if (springs_.byHops() && !gathered)
        return f(HopRow{
            springs_.hopRow(m), springs_.strengthByHops(), springs_.lengthByHops(), springs_.lastHop()});
    if (rowOf_ != m) {
        springs_.row(m, kRow_, lRow_);
        rowOf_ = m;
    }
    return f(GatheredRow{kRow_.data(), lRow_.data()});
}

void GRSGraph::Descent::calcDelta(std::size_t m)
{
    Gradient g;
    if (!fixed_[m]) {
        const Sums e = withRow(m, [&](const auto& row) {
            return sumsAt<false>(m, x_[m], y_[m], x_.data(), y_.data(), row, n_, nullptr);
        });
        g = {e.ex, e.ey};
    }
    gradient_[m] = g;
    delta_[m] = g.delta();
}

// The free node with the largest gradient, the first on ties; n when every
// node is fixed.
std::size_t GRSGraph::Descent::largest() const
{
    std::size_t best = n_;
    for (std::size_t i = 0; i < n_; ++i) {
        if (!fixed_[i] && (best == n_ || delta_[i] > delta_[best]))
            best = i;
    }
    return best;
}

// The gradient and second derivatives of the energy at m in one pass; nodes
// exactly on m are left out.
GRSGraph::Descent::Local GRSGraph::Descent::local(std::size_t m)
{
    const double mx = x_[m];
    const double my = y_[m];
    const Sums e = withRow(
        m,
        [&](const auto& row) {
            return sumsAt<true>(m, mx, my, x_.data(), y_.data(), row, n_, ratios_.data());
        },
        true);
    measured_ = {m, mx, my};
    return Local{e.exx, e.eyy, e.exy, e.ex, e.ey, e.strength};
}

// The Newton step of m. Where the energy is not convex around m a Newton step
// would climb to a saddle, so a plain gradient step is taken; a step that is
// not finite is no step.
void GRSGraph::Descent::newtonStep(std::size_t m, const Local& e, long& dx, long& dy) const
{
    dx = 0;
    dy = 0;
    if (fixed_[m])
        return;
    const double denominator = e.exx * e.eyy - e.exy * e.exy;
    double sx = 0.0;
    double sy = 0.0;
    if (denominator > 0.0 && e.exx > 0.0) {
        sy = (e.exy * e.ex - e.exx * e.ey) / denominator;
        sx = (-e.ex - sy * e.exy) / e.exx;
    } else if (e.strength > 0.0) {
        sx = -e.ex / e.strength;
        sy = -e.ey / e.strength;
    }
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    dx = long(std::clamp(sx, -coordinateLimit, coordinateLimit));
    dy = long(std::clamp(sy, -coordinateLimit, coordinateLimit));
}

void GRSGraph::Descent::place(std::size_t m, double nx, double ny)
{
    x_[m] = std::clamp(nx, -coordinateLimit, coordinateLimit);
    y_[m] = std::clamp(ny, -coordinateLimit, coordinateLimit);
}

// A node balanced on a saddle feels no force: each one is pushed off along
// its downhill direction. True when any node moved.
//
// alongTheWay (on large digraphs) keeps every gradient up to date as nodes
// are pushed, so that no full pass over all gradients follows, and first
// looks for saddles in single precision: only a node whose energy may curve
// downwards there is measured in double precision.
bool GRSGraph::Descent::nudgeSaddles(bool alongTheWay)
{
    bool nudged = false;
    std::vector<float> xs;
    std::vector<float> ys;
    if (alongTheWay) {
        xs.assign(x_.begin(), x_.end());
        ys.assign(y_.begin(), y_.end());
    }
    for (std::size_t m = 0; m < n_; ++m) {
        if (fixed_[m])
            continue;
        if (alongTheWay) {
            const Sums f = withRow(
                m, [&](const auto& row) { return floatSums(xs[m], ys[m], xs.data(), ys.data(), row, n_); });
            const double lowest
                = (f.exx + f.eyy) / 2.0 - std::sqrt((f.exx - f.eyy) * (f.exx - f.eyy) / 4.0 + f.exy * f.exy);
            if (!(lowest < 1e-3 * std::max(f.strength, 1e-12)))
                continue;
        }
        const Local e = local(m);
        const double half = (e.exx + e.eyy) / 2.0;
        const double root = std::sqrt((e.exx - e.eyy) * (e.exx - e.eyy) / 4.0 + e.exy * e.exy);
        const double lowest = half - root;
        if (!(lowest < -1e-6 * std::max(e.strength, 1e-12)))
            continue;
        double vx = e.exy;
        double vy = lowest - e.exx;
        if (std::hypot(vx, vy) < std::hypot(lowest - e.eyy, e.exy)) {
            vx = lowest - e.eyy;
            vy = e.exy;
        }
        const double norm = std::hypot(vx, vy);
        if (norm == 0.0 || !std::isfinite(norm))
            continue;
        // Far enough to leave the saddle, in a direction fixed by the
        // digraph alone.
        const double reach = std::max(4.0, std::sqrt(e.strength > 0.0 ? -lowest / e.strength : 0.0) * 40.0);
        const double oldX = x_[m];
        const double oldY = y_[m];
        place(m, std::trunc(x_[m] + vx / norm * reach), std::trunc(y_[m] + vy / norm * reach));
        nudged = true;
        if (alongTheWay && (x_[m] != oldX || y_[m] != oldY)) {
            measured_ = none_;
            recalcOthers(m, oldX, oldY, false);
            calcDelta(m);
            xs[m] = float(x_[m]);
            ys[m] = float(y_[m]);
        }
    }
    return nudged;
}

// Nodes on the same spot feel no force from each other: they are parted by a
// unit each, in list order, so the springs can take over.
void GRSGraph::Descent::partCoinciding()
{
    std::vector<std::size_t> order(n_);
    for (std::size_t i = 0; i < n_; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return x_[a] != x_[b] ? x_[a] < x_[b] : y_[a] != y_[b] ? y_[a] < y_[b] : a < b;
    });
    for (std::size_t at = 1; at < n_; ++at) {
        const std::size_t i = order[at];
        const std::size_t previous = order[at - 1];
        if (!fixed_[i] && x_[i] == x_[previous] && y_[i] == y_[previous]) {
            std::size_t run = at;
            while (run < n_ && x_[order[run]] == x_[i] && y_[order[run]] == y_[i])
                ++run;
            for (std::size_t j = at; j < run; ++j) {
                if (!fixed_[order[j]])
                    place(order[j], x_[order[j]] + double(j - at + 1), y_[order[j]] + double((j - at) % 2));
            }
            at = run - 1;
        }
    }
}

// A stuck node jumps to a random point of the drawing's extent.
void GRSGraph::Descent::jump(std::size_t m)
{
    if (halves_.empty()) {
        for (GRNode* node : graph_.nodes_)
            halves_.emplace_back(double(node->width()) / 2.0, double(node->height()) / 2.0);
    }
    double left = x_[0];
    double right = x_[0];
    double bottom = y_[0];
    double top = y_[0];
    for (std::size_t i = 0; i < n_; ++i) {
        const auto [hw, hh] = halves_[i];
        left = std::min(left, x_[i] - hw);
        right = std::max(right, x_[i] + hw);
        bottom = std::min(bottom, y_[i] - hh);
        top = std::max(top, y_[i] + hh);
    }
    // y draws first, whatever order a compiler gives two draws in one call.
    const double jumpY = std::trunc(bottom + graph_.randomUnit() * (top - bottom));
    const double jumpX = std::trunc(left + graph_.randomUnit() * (right - left));
    place(m, jumpX, jumpY);
    calcDelta(m);
}

// Newton steps of m from the derivatives here until its gradient falls to
// epsilon, it stops moving or it runs out of steps and jumps. True when it
// stopped moving.
bool GRSGraph::Descent::move(std::size_t m, Local here)
{
    const double epsilon = tailor_->epsilon();
    const long stepLimit = tailor_->maxMoveIterations();
    bool stalled = true;
    long steps = 0;
    while (delta_[m] > epsilon) {
        if (++steps > stepLimit) {
            jump(m);
            return false;
        }
        long dx;
        long dy;
        newtonStep(m, here, dx, dy);
        stalled = dx == 0 && dy == 0;
        if (stalled)
            break;
        place(m, x_[m] + double(dx), y_[m] + double(dy));
        // One pass gives the new gradient and the next step's second
        // derivatives.
        here = local(m);
        gradient_[m] = {here.ex, here.ey};
        delta_[m] = gradient_[m].delta();
    }
    return stalled;
}

// Only m's terms change in the other nodes' gradients. Answers the node
// largest() would, found on the way, or n where that was not possible.
std::size_t GRSGraph::Descent::recalcOthers(std::size_t m, double oldX, double oldY, bool oldMeasured)
{
    const bool newMeasured = measured_.node == m && measured_.x == x_[m] && measured_.y == y_[m];
    Largest found;
    withRow(
        m,
        [&](const auto& row) {
            const auto carry = [&](std::size_t first, std::size_t last) {
                carryAllTerms(row, first, last, x_.data(), y_.data(), oldX, oldY,
                    oldMeasured ? oldRatios_.data() : nullptr, x_[m], y_[m],
                    newMeasured ? ratios_.data() : nullptr, gradient_.data(), delta_.data(), found);
            };
            if (!anyFixed_) {
                carry(0, m);
                found.offer(m, delta_[m]);
                carry(m + 1, n_);
                return;
            }
            for (std::size_t i = 0; i < n_; ++i) {
                if (i == m)
                    continue;
                if (fixed_[i]) {
                    gradient_[i] = {};
                    delta_[i] = 0.0;
                    continue;
                }
                carry(i, i + 1);
            }
        },
        true);
    return anyFixed_ || found.unordered || !found.any ? n_ : found.node;
}

// Sweeps of stress majorization: each node in turn goes to the weighted mean
// of the places its springs would give it, the descent's gradient step.
void GRSGraph::Descent::sweeps(int count)
{
    for (int sweep = 0; sweep < count; ++sweep) {
        for (std::size_t m = 0; m < n_; ++m) {
            const double mx = x_[m];
            const double my = y_[m];
            const Sums e = withRow(m, [&](const auto& row) {
                return sumsAt<false>(m, mx, my, x_.data(), y_.data(), row, n_, nullptr);
            });
            if (e.strength > 0.0)
                place(m, mx - e.ex / e.strength, my - e.ey / e.strength);
        }
    }
}

void GRSGraph::Descent::run()
{
    partCoinciding();
    if (graph_.coarseStart_ && std::none_of(fixed_.begin(), fixed_.end(), [](char f) { return f != 0; })) {
        sweeps(coarseSweeps);
        // Back to whole units, as the steps keep them.
        for (std::size_t i = 0; i < n_; ++i)
            place(i, std::nearbyint(x_[i]), std::nearbyint(y_[i]));
        partCoinciding();
    }
    const double epsilon = tailor_->epsilon();
    const long movesAllowed = long(tailor_->maxNodesMovedMultiplier()) * long(n_);
    const long sameNodeLimit = tailor_->maxNodeIterations();
    long moves = 0;
    // Once the descent settles, nodes on saddles are pushed off and the
    // descent resumes, a few times at most.
    const bool alongTheWay = n_ >= coarseStartNodes;
    for (int round = 0; round < 4; ++round) {
        if (round > 0 && !nudgeSaddles(alongTheWay))
            break;
        if (round == 0 || !alongTheWay) {
            for (std::size_t i = 0; i < n_; ++i)
                calcDelta(i);
        }
        graph_.yield();
        std::size_t m = largest();
        if (m == n_)
            break;
        long sameNode = 0;
        while (delta_[m] > epsilon && moves <= movesAllowed && ++sameNode <= sameNodeLimit) {
            const double oldX = x_[m];
            const double oldY = y_[m];
            // The first pass measures from m's old place: its ratios
            // take m's old terms out of the other gradients.
            const Local here = local(m);
            oldRatios_.swap(ratios_);
            const bool oldMeasured = measured_.node == m && measured_.x == oldX && measured_.y == oldY;
            measured_ = none_;
            const bool stalled = move(m, here);
            ++moves;
            std::size_t next = x_[m] != oldX || y_[m] != oldY ? recalcOthers(m, oldX, oldY, oldMeasured) : n_;
            if (next == n_)
                next = largest();
            graph_.yield();
            if (next != m)
                sameNode = 0;
            else if (stalled)
                break;
            m = next;
            graph_.yield();
        }
    }
    graph_.yield();
    finish();
}

// The parted places go to the nodes, each gradient to its node's view.
void GRSGraph::Descent::finish()
{
    graph_.separate(x_, y_, fixed_);
    for (std::size_t i = 0; i < n_; ++i) {
        if (!fixed_[i])
            graph_.nodes_[i]->moveTo(long(x_[i]), long(y_[i]));
        if (auto* view = static_cast<GRSNode*>(graph_.nodes_[i]->pSNode()))
            view->gradient(gradient_[i].x, gradient_[i].y, delta_[i]);
    }
}

void GRSGraph::descend()
{
    if (nodes_.empty())
        return;
    Descent(*this).run();
}
