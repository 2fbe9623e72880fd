// The lane width of the spring sums, their loops two nodes a step (the
// lanes every processor of the kind has), and the running of each sum at the
// widest lanes first.
#include "GRSLaneSums.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace grs;

int grs::processorLaneWidth()
{
#if defined(GRS_WIDE_LANES)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f"))
        return 8;
    if (__builtin_cpu_supports("avx2"))
        return 4;
#endif
    return 2;
}

int grs::laneWidth = grs::processorLaneWidth();

void Largest::offer(std::size_t at, double d)
{
    if (std::isnan(d))
        unordered = true;
    else if (!any || d > delta || (d == delta && at < node)) {
        node = at;
        delta = d;
        any = true;
    }
}

namespace {

// The gradient's term of the spring to a node at (dx, dy) from m, given the
// ratio of the spring's rest length to their distance; a node exactly on m
// contributes nothing.
Gradient termWithRatio(double k, double ratio, double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return {};
    return {k * (dx - ratio * dx), k * (dy - ratio * dy)};
}

// The springs of one node to every other, gathered into rows of strengths
// and rest lengths.
struct GatheredRow {
    const double* ks;
    const double* ls;
    double strength(std::size_t i) const { return ks[i]; }
    double length(std::size_t i) const { return ls[i]; }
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
};

#if defined(__SSE2__)
// Two doubles a register, for the loops of the sums.
struct TwoLanes {
    using V = __m128d;
    using Mask = __m128d;
    static constexpr std::size_t width = 2;
    static V set(double v) { return _mm_set1_pd(v); }
    static V counting() { return _mm_set_pd(1.0, 0.0); }
    static V load(const double* p) { return _mm_loadu_pd(p); }
    static V loadAligned(const double* p) { return _mm_load_pd(p); }
    static void store(double* p, V v) { _mm_storeu_pd(p, v); }
    static void storeAligned(double* p, V v) { _mm_store_pd(p, v); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V div(V a, V b) { return _mm_div_pd(a, b); }
    static V sqrt(V v) { return _mm_sqrt_pd(v); }
    static Mask nonZero(V v) { return _mm_cmpneq_pd(v, _mm_setzero_pd()); }
    static Mask none() { return _mm_setzero_pd(); }
    static Mask either(Mask a, Mask b) { return _mm_or_pd(a, b); }
    static V keep(Mask m, V v) { return _mm_and_pd(m, v); }
    static Mask greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static V select(Mask m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
    static Mask notANumber(V v) { return _mm_cmpunord_pd(v, v); }
    static bool any(Mask m) { return _mm_movemask_pd(m) != 0; }

    // Adds the changes to the gradients of two nodes at g; answers their new
    // deltas.
    static V addToGradients(double* g, V changeX, V changeY)
    {
        const __m128d g0 = _mm_add_pd(_mm_loadu_pd(g), _mm_unpacklo_pd(changeX, changeY));
        const __m128d g1 = _mm_add_pd(_mm_loadu_pd(g + 2), _mm_unpackhi_pd(changeX, changeY));
        _mm_storeu_pd(g, g0);
        _mm_storeu_pd(g + 2, g1);
        const __m128d gx = _mm_unpacklo_pd(g0, g1);
        const __m128d gy = _mm_unpackhi_pd(g0, g1);
        return _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy)));
    }

    template <bool ByHops> struct Springs {
        const SpringRow row;
        explicit Springs(const SpringRow& r)
            : row(r)
        {
        }
        V strengths(std::size_t i) const { return read(row.ks, i); }
        V lengths(std::size_t i) const { return read(row.ls, i); }
        V read(const double* table, std::size_t i) const
        {
            if constexpr (ByHops)
                return _mm_set_pd(table[hopAt(row, i + 1)], table[hopAt(row, i)]);
            else
                return _mm_loadu_pd(table + i);
        }
    };
};
#endif

// Calls f with the row as the one-node code takes it.
template <class F> void withRow(const SpringRow& row, F&& f)
{
    if (row.hops)
        f(HopRow{row.hops, row.ks, row.ls, row.last});
    else
        f(GatheredRow{row.ks, row.ls});
}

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

// The six sums in single precision, four nodes a step where the processor
// has four-lane floats. They serve the search for saddles, which measures
// each node it finds again in double precision.
template <bool ByHops>
void floatSums(
    const SpringRow& springs, float mx, float my, const float* xs, const float* ys, std::size_t n, float* out)
{
    const SpringRow& row = springs;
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
    if constexpr (ByHops) {
        lastHop = _mm_set1_ps(float(row.last));
        spring = _mm_set1_ps(float(row.ks[1]));
        unit = _mm_set1_ps(float(row.ls[1]));
        farK = _mm_set1_ps(float(row.ks[row.last]));
        farL = _mm_set1_ps(float(row.ls[row.last]));
    }
    alignas(16) float acc[6][4] = {};
#if defined(GRS_WIDE_LANES)
    if (laneWidth >= 4)
        addSpringsInFloatsFour(springs, mx, my, xs, ys, i, n, acc);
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
        if constexpr (ByHops) {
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
            k = _mm_set_ps(
                float(row.ks[i + 3]), float(row.ks[i + 2]), float(row.ks[i + 1]), float(row.ks[i]));
            l = _mm_set_ps(
                float(row.ls[i + 3]), float(row.ls[i + 2]), float(row.ls[i + 1]), float(row.ls[i]));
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
        const auto k = float(ByHops ? row.ks[hopAt(row, i)] : row.ks[i]);
        const float ratio = float(ByHops ? row.ls[hopAt(row, i)] : row.ls[i]) / std::sqrt(d2);
        const float cubed = ratio / d2;
        sums[0] += k * (1.0F - cubed * py * py);
        sums[1] += k * (1.0F - cubed * px * px);
        sums[2] += k * cubed * px * py;
        sums[3] += k * (px - ratio * px);
        sums[4] += k * (py - ratio * py);
        sums[5] += k;
    }
    for (int s = 0; s < 6; ++s)
        out[s] = sums[s];
}

Gradient term(double k, double l, double dx, double dy)
{
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0)
        return {};
    return termWithRatio(k, l / d, dx, dy);
}

// carrySprings one node at a time. The lanes give each value as this
// arithmetic does: a node on the spot has a ratio of 0 and so a term of +0.0,
// as termWithRatio gives.
template <class Row>
void carryTerms(const Row& row, std::size_t i, std::size_t last, const double* xs, const double* ys,
    double oldX, double oldY, const double* oldRatios, double newX, double newY, const double* newRatios,
    Gradient* gradients, double* deltas)
{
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

} // namespace

void grs::gatherSprings(const SpringRow& row, std::size_t n, double* k, double* l)
{
    std::size_t i = 0;
#if defined(GRS_WIDE_LANES)
    if (laneWidth == 8)
        gatherEight(row, i, n, k, l);
    if (laneWidth >= 4)
        gatherFour(row, i, n, k, l);
#endif
    for (; i < n; ++i) {
        const std::uint16_t h = std::min(row.hops[i], row.last);
        k[i] = row.ks[h];
        l[i] = row.ls[h];
    }
}

void grs::addSprings(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t n, double* rs, PartialSums& e)
{
    std::size_t i = 0;
#if defined(GRS_WIDE_LANES)
    if (laneWidth == 8)
        addSpringsEight(second, row, mx, my, xs, ys, i, n, rs, e);
    else if (laneWidth == 4)
        addSpringsFour(second, row, mx, my, xs, ys, i, n, rs, e);
#endif
#if defined(__SSE2__)
    addTermsOfKind<TwoLanes>(second, row, mx, my, xs, ys, i, n, rs, e);
#endif
    withRow(row, [&](const auto& one) {
        for (; i < n; ++i) {
            if (second)
                addTerm<true>(mx, my, xs, ys, one, i, rs, e);
            else
                addTerm<false>(mx, my, xs, ys, one, i, rs, e);
        }
    });
}

void grs::addSpringsInFloats(
    const SpringRow& row, float mx, float my, const float* xs, const float* ys, std::size_t n, float* sums)
{
    if (row.hops)
        floatSums<true>(row, mx, my, xs, ys, n, sums);
    else
        floatSums<false>(row, mx, my, xs, ys, n, sums);
}

void grs::carrySprings(const SpringRow& row, std::size_t i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
#if defined(GRS_WIDE_LANES)
    if (laneWidth == 8)
        carrySpringsEight(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
    if (laneWidth >= 4)
        carrySpringsFour(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
#endif
#if defined(__SSE2__)
    carryTermsOfKind<TwoLanes>(
        row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
#endif
    const std::size_t rest = i;
    withRow(row, [&](const auto& one) {
        carryTerms(one, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas);
    });
    for (std::size_t at = rest; at < last; ++at)
        largest.offer(at, deltas[at]);
}
