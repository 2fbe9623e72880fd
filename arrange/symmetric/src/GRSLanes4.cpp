// The spring sums four doubles a step, compiled for the lanes that take
// them and called only where the processor has those lanes.
#include "GRSLaneSums.h"

#if defined(GRS_WIDE_LANES)
#include <immintrin.h>

using namespace grs;

namespace {

// The springs' strengths and lengths by hop count, four nodes a step.
void gatherByHops(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l)
{
    const std::uint16_t* hops = row.hops;
    // Hop counts are widened without sign and cut to the last entry, so no index runs past the
    // tables: with last = 5, a count of 65535 reads entry 5.
    const __m128i lastHop = _mm_set1_epi32(row.last);
    // Every lane gathered, into a register that starts defined.
    const __m256d zero = _mm256_setzero_pd();
    // Zero equals zero in each lane, which sets all bits; the gather reads a lane only where the
    // mask's top bit is set.
    const __m256d all = _mm256_cmp_pd(zero, zero, _CMP_EQ_OQ);
    // Stops when fewer than four nodes remain and leaves i there for the caller: from 0 with n =
    // 10 it takes nodes 0 to 7 and leaves i = 8.
    for (; i + 4 <= n; i += 4) {
        const __m128i h = _mm_min_epu32(
            _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(hops + i))), lastHop);
        _mm256_storeu_pd(k + i, _mm256_mask_i32gather_pd(zero, row.ks, h, all, 8));
        _mm256_storeu_pd(l + i, _mm256_mask_i32gather_pd(zero, row.ls, h, all, 8));
    }
}

// Four doubles a register, for the loops of the sums.
struct FourLanes {
    using V = __m256d;
    using Mask = __m256d;
    static constexpr std::size_t width = 4;
    static V set(double v) { return _mm256_set1_pd(v); }
    // The intrinsic takes the highest lane first, so lane 0 holds 0.0.
    static V counting() { return _mm256_set_pd(3.0, 2.0, 1.0, 0.0); }
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    // The address must be a multiple of 32 bytes, which entries 0 and 4 of each row of PartialSums
    // are.
    static V loadAligned(const double* p) { return _mm256_load_pd(p); }
    static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static void storeAligned(double* p, V v) { _mm256_store_pd(p, v); }
    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V div(V a, V b) { return _mm256_div_pd(a, b); }
    static V sqrt(V v) { return _mm256_sqrt_pd(v); }
    // Unordered compare: a value that is not a number counts as non-zero, so it is carried into
    // the sums instead of passing for a node on the spot.
    static Mask nonZero(V v) { return _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_NEQ_UQ); }
    static Mask none() { return _mm256_setzero_pd(); }
    static Mask either(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    // A mask lane is all ones or all zeros, so the bitwise and gives either v or 0.0.
    static V keep(Mask m, V v) { return _mm256_and_pd(m, v); }
    // False where either side is not a number, which is why notANumber is a test of its own.
    static Mask greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    // The blend takes its second operand where the mask is set, hence b before a: a where m holds,
    // b elsewhere.
    static V select(Mask m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    static Mask notANumber(V v) { return _mm256_cmp_pd(v, v, _CMP_UNORD_Q); }
    static bool any(Mask m) { return _mm256_movemask_pd(m) != 0; }

    // Adds the changes to the gradients of four nodes at g; answers their
    // new deltas.
    static V addToGradients(double* g, V changeX, V changeY)
    {
        // (x, y) of nodes 0 and 2, then of 1 and 3, laid out as the
        // gradients are: nodes 0 and 1 in one register, 2 and 3 in the other.
        const __m256d change02 = _mm256_unpacklo_pd(changeX, changeY);
        const __m256d change13 = _mm256_unpackhi_pd(changeX, changeY);
        // 0x20 joins the low halves, (x0, y0) and (x1, y1); 0x31 below joins the high ones, (x2,
        // y2) and (x3, y3).
        const __m256d g01
            = _mm256_add_pd(_mm256_loadu_pd(g), _mm256_permute2f128_pd(change02, change13, 0x20));
        const __m256d g23
            = _mm256_add_pd(_mm256_loadu_pd(g + 4), _mm256_permute2f128_pd(change02, change13, 0x31));
        _mm256_storeu_pd(g, g01);
        _mm256_storeu_pd(g + 4, g23);
        // Lanes in the order 0, 2, 1, 3, put back in order.
        const __m256d gx = _mm256_unpacklo_pd(g01, g23);
        const __m256d gy = _mm256_unpackhi_pd(g01, g23);
        // 0xD8 swaps the two middle lanes, so that each delta lands in the lane of its own node.
        return _mm256_permute4x64_pd(
            _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(gx, gx), _mm256_mul_pd(gy, gy))), 0xD8);
    }

    template <bool ByHops> struct Springs {
        // The row is copied but its tables are not, so they must outlive this object.
        const SpringRow row;
        explicit Springs(const SpringRow& r)
            : row(r)
        {
        }
        V strengths(std::size_t i) const { return read(row.ks, i); }
        V lengths(std::size_t i) const { return read(row.ls, i); }
        V read(const double* table, std::size_t i) const
        {
            // A hop row needs four separate table reads, one for each node's count; a row by node
            // already has the four side by side.
            if constexpr (ByHops)
                return _mm256_set_pd(table[hopAt(row, i + 3)], table[hopAt(row, i + 2)],
                    table[hopAt(row, i + 1)], table[hopAt(row, i)]);
            else
                return _mm256_loadu_pd(table + i);
        }
    };
};

// floatSums eight nodes a step: each half of the eight goes into the same
// four running sums, one half after the other, as in the four-lane code.
template <bool ByHops>
void floatSumsWide(float mx, float my, const float* xs, const float* ys, const SpringRow& row, std::size_t& i,
    std::size_t n, float (*acc)[4])
{
    const __m256 cx = _mm256_set1_ps(mx);
    const __m256 cy = _mm256_set1_ps(my);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0F);
    const __m256 half = _mm256_set1_ps(0.5F);
    const __m256 threeHalves = _mm256_set1_ps(1.5F);
    __m256 lastHop = zero, spring = zero, unit = zero, farK = zero, farL = zero;
    // Hop rows are not looked up here but worked out from entry 1: strength ks[1] / h² and length
    // h * ls[1], so 8 and 50 give 2 and 100 at two hops. The tables must follow that law below the
    // last entry, and only the last may differ from it.
    if constexpr (ByHops) {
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
        if constexpr (ByHops) {
            const __m256 h = _mm256_cvtepi32_ps(
                _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.hops + i))));
            const __m256 beyond = _mm256_cmp_ps(h, lastHop, _CMP_GE_OS);
            // Counts at or past the last become 0 here; the division by zero that follows gives an
            // infinity, which the mask then drops in favour of farK.
            const __m256 near = _mm256_andnot_ps(beyond, h);
            k = _mm256_or_ps(_mm256_andnot_ps(beyond, _mm256_div_ps(spring, _mm256_mul_ps(near, near))),
                _mm256_and_ps(beyond, farK));
            l = _mm256_or_ps(
                _mm256_andnot_ps(beyond, _mm256_mul_ps(near, unit)), _mm256_and_ps(beyond, farL));
        } else {
            // The high half comes first in the argument list, hence nodes i + 4 to i + 7 before i
            // to i + 3.
            k = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_loadu_pd(row.ks + i + 4)),
                _mm256_cvtpd_ps(_mm256_loadu_pd(row.ks + i)));
            l = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_loadu_pd(row.ls + i + 4)),
                _mm256_cvtpd_ps(_mm256_loadu_pd(row.ls + i)));
        }
        // A rough reciprocal root, sharpened by one Newton step: for d2 = 4 a guess of 0.49
        // becomes 0.49 * (1.5 - 0.4802), about 0.4997.
        const __m256 r0 = _mm256_rsqrt_ps(d2);
        const __m256 r = _mm256_mul_ps(
            r0, _mm256_sub_ps(threeHalves, _mm256_mul_ps(_mm256_mul_ps(half, d2), _mm256_mul_ps(r0, r0))));
        const __m256 ratio = _mm256_mul_ps(l, r);
        // At distance 0 the reciprocal is not finite, so each term must be masked, either through
        // ka and cubed or as a whole; one unmasked lane would spoil its running sum for good.
        const __m256 apart = _mm256_cmp_ps(d2, zero, _CMP_NEQ_UQ);
        const __m256 ka = _mm256_and_ps(apart, k);
        const __m256 cubed = _mm256_and_ps(apart, _mm256_mul_ps(ratio, _mm256_mul_ps(r, r)));
        // In the order exx, eyy, exy, ex, ey, strength. With px = 3, py = 4, k = 1 and l = 10,
        // ratio is 2 and cubed 0.08, giving about -0.28, 0.28, 0.96, -3, -4 and 1.
        const __m256 terms[6] = {
            _mm256_mul_ps(ka, _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(cubed, py), py))),
            _mm256_mul_ps(ka, _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(cubed, px), px))),
            _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(ka, cubed), px), py),
            _mm256_and_ps(apart, _mm256_mul_ps(k, _mm256_sub_ps(px, _mm256_mul_ps(ratio, px)))),
            _mm256_and_ps(apart, _mm256_mul_ps(k, _mm256_sub_ps(py, _mm256_mul_ps(ratio, py)))),
            ka,
        };
        for (int s = 0; s < 6; ++s) {
            // Float adds round, so their order is part of the result: adding the two halves
            // together first could change the last bits.
            lanes[s] = _mm_add_ps(lanes[s], _mm256_castps256_ps128(terms[s]));
            lanes[s] = _mm_add_ps(lanes[s], _mm256_extractf128_ps(terms[s], 1));
        }
    }
    for (int s = 0; s < 6; ++s)
        _mm_storeu_ps(acc[s], lanes[s]);
}

} // namespace

// Needs a row with hops, since the counts are read without a test for null.
void grs::gatherFour(const SpringRow& row, std::size_t& i, std::size_t n, double* k, double* l)
{
    gatherByHops(row, i, n, k, l);
}

void grs::addSpringsFour(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    // FourLanes supplies the register operations to the shared loop; i goes by reference, so the
    // caller can finish the nodes left over.
    addTermsOfKind<FourLanes>(second, row, mx, my, xs, ys, i, n, rs, e);
}

void grs::addSpringsInFloatsFour(const SpringRow& row, float mx, float my, const float* xs, const float* ys,
    std::size_t& i, std::size_t n, float (*acc)[4])
{
    // The kind of row is settled once here, so the loop itself has no branch on it.
    if (row.hops)
        floatSumsWide<true>(mx, my, xs, ys, row, i, n, acc);
    else
        floatSumsWide<false>(mx, my, xs, ys, row, i, n, acc);
}

void grs::carrySpringsFour(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    carryTermsOfKind<FourLanes>(
        row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
}
#endif
