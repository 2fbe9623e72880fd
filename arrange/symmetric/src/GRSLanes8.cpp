// The spring sums eight doubles a step, compiled for the lanes that take
// them and called only where the processor has those lanes.
#include "GRSLaneSums.h"

#if defined(GRS_WIDE_LANES)
#include <immintrin.h>
#include <type_traits>

using namespace grs;

namespace {

// The springs of eight nodes at a time from a gathered row.
struct RowSprings {
    const SpringRow row;
    explicit RowSprings(const SpringRow& r)
        : row(r)
    {
    }
    __m512d strengths(std::size_t i) const { return _mm512_loadu_pd(row.ks + i); }
    __m512d lengths(std::size_t i) const { return _mm512_loadu_pd(row.ls + i); }
};

// The springs of eight nodes at a time from a hop row. Tables of up to 32
// entries, as the hop counts of most digraphs give, are looked up in
// registers; longer ones are gathered from memory.
struct HopSprings {
    const SpringRow row;
    bool inRegisters;
    __m512d ks[4];
    __m512d ls[4];

    explicit HopSprings(const SpringRow& r)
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

    static __m512d look(const __m512d* table, __m512i at)
    {
        const __m512d low = _mm512_permutex2var_pd(table[0], at, table[1]);
        const __m512d high = _mm512_permutex2var_pd(table[2], at, table[3]);
        return _mm512_mask_blend_pd(_mm512_test_epi64_mask(at, _mm512_set1_epi64(16)), low, high);
    }

    // The hop counts of nodes i to i + 7, clamped to the last.
    __m256i hopsAt(std::size_t i) const
    {
        return _mm256_min_epu32(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.hops + i))),
            _mm256_set1_epi32(row.last));
    }
    __m512d pick(const __m512d* inRegister, const double* inMemory, __m256i at) const
    {
        if (inRegisters)
            return look(inRegister, _mm512_maskz_cvtepu32_epi64(0xFF, at));
        return _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, at, inMemory, 8);
    }
    __m512d strengths(std::size_t i) const { return pick(ks, row.ks, hopsAt(i)); }
    __m512d lengths(std::size_t i) const { return pick(ls, row.ls, hopsAt(i)); }
};

// Eight doubles a register, for the loops of the sums.
struct EightLanes {
    using V = __m512d;
    using Mask = __mmask8;
    static constexpr std::size_t width = 8;
    static V set(double v) { return _mm512_set1_pd(v); }
    static V counting() { return _mm512_set_pd(7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0); }
    static V load(const double* p) { return _mm512_loadu_pd(p); }
    static V loadAligned(const double* p) { return _mm512_load_pd(p); }
    static void store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static void storeAligned(double* p, V v) { _mm512_store_pd(p, v); }
    static V add(V a, V b) { return _mm512_add_pd(a, b); }
    static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V div(V a, V b) { return _mm512_div_pd(a, b); }
    // The plain forms of some of these leave lanes undefined to the
    // compiler's eye.
    static V sqrt(V v) { return _mm512_mask_sqrt_pd(_mm512_setzero_pd(), 0xFF, v); }
    static Mask nonZero(V v) { return _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_NEQ_UQ); }
    static Mask none() { return 0; }
    static Mask either(Mask a, Mask b) { return Mask(a | b); }
    static V keep(Mask m, V v) { return _mm512_mask_mov_pd(_mm512_setzero_pd(), m, v); }
    static Mask greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static V select(Mask m, V a, V b) { return _mm512_mask_mov_pd(b, m, a); }
    static Mask notANumber(V v) { return _mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q); }
    static bool any(Mask m) { return m != 0; }

    // Adds the changes to the gradients of eight nodes at g; answers their
    // new deltas.
    static V addToGradients(double* g, V changeX, V changeY)
    {
        // (x, y) of nodes 0 to 3 and of 4 to 7 from the lanes of x and of y,
        // and back.
        const __m512i firstFour = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
        const __m512i lastFour = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
        const __m512i evens = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
        const __m512i odds = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
        const __m512d g0
            = _mm512_add_pd(_mm512_loadu_pd(g), _mm512_permutex2var_pd(changeX, firstFour, changeY));
        const __m512d g1
            = _mm512_add_pd(_mm512_loadu_pd(g + 8), _mm512_permutex2var_pd(changeX, lastFour, changeY));
        _mm512_storeu_pd(g, g0);
        _mm512_storeu_pd(g + 8, g1);
        const __m512d gx = _mm512_permutex2var_pd(g0, evens, g1);
        const __m512d gy = _mm512_permutex2var_pd(g0, odds, g1);
        return sqrt(_mm512_add_pd(_mm512_mul_pd(gx, gx), _mm512_mul_pd(gy, gy)));
    }

    template <bool ByHops> using Springs = std::conditional_t<ByHops, HopSprings, RowSprings>;
};

void gatherByHopsWidest(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l)
{
    const HopSprings springs(row);
    for (; i + 8 <= n; i += 8) {
        const __m256i at = springs.hopsAt(i);
        _mm512_storeu_pd(k + i, springs.pick(springs.ks, row.ks, at));
        _mm512_storeu_pd(l + i, springs.pick(springs.ls, row.ls, at));
    }
}

} // namespace

void grs::gatherEight(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l)
{
    gatherByHopsWidest(row, i, n, k, l);
}

void grs::addSpringsEight(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    addTermsOfKind<EightLanes>(second, row, mx, my, xs, ys, i, n, rs, e);
}

void grs::carrySpringsEight(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    carryTermsOfKind<EightLanes>(
        row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
}
#endif
