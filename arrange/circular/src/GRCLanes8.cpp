// The crossing count's loop eight ends a step, compiled for the lanes that
// take it and called only where the processor has those lanes.
#include "GRCLanes.h"

#if defined(GRC_WIDE_LANES)
#include <immintrin.h>

using namespace grc;

// Counts, for each listed end, the laid out ends on one side that turn ahead or behind around both
// centres, eight lanes at a time. Comparisons give bit masks, which steer the running sums and
// pick the lanes to mark as doubtful. The sums run on over all listed ends and are folded into the
// caller's totals once, while the marks are passed to noteDoubtful after each end.
std::size_t grc::plainPairsEight(const LaneColumns& lanes, const EndView* views, const int* listed,
    std::size_t count, std::size_t side, double near, long& ahead, long& behind, std::uint64_t* marks,
    std::vector<std::uint64_t>& doubtful, std::size_t noted)
{
    const std::size_t n = lanes.size;
    const double* fromPX = lanes.fromPX;
    const double* fromPY = lanes.fromPY;
    const double* fromQX = lanes.fromQX;
    const double* fromQY = lanes.fromQY;
    const double* keyP = lanes.keyP;
    const double* keyQ = lanes.keyQ;
    const double* kind = lanes.kind;
    const __m512d sign = _mm512_set1_pd(-0.0);
    const __m512d angle = _mm512_set1_pd(nearAngle);
    const __m512d turn = _mm512_set1_pd(near);
    const __m512i one64 = _mm512_set1_epi64(1);
    // The plain forms of some of these leave lanes undefined to the
    // compiler's eye.
    const __mmask8 all = 0xff;
    // Padding has kind 3, so it never equals a side of 0 or 1 and drops out of every mask.
    const __m512d wanted = _mm512_set1_pd(double(side));
    __m512i back = _mm512_setzero_si512();
    __m512i agree = _mm512_setzero_si512();
    for (std::size_t e = 0; e < count; ++e) {
        const auto fixed = static_cast<std::size_t>(listed[e]);
        const EndView& one = views[fixed];
        std::uint64_t* out = marks;
        const __m512d ownPX = _mm512_set1_pd(one.fromPX);
        const __m512d ownPY = _mm512_set1_pd(one.fromPY);
        const __m512d ownQX = _mm512_set1_pd(one.fromQX);
        const __m512d ownQY = _mm512_set1_pd(one.fromQY);
        const __m512d ownKeyP = _mm512_set1_pd(one.keyP);
        const __m512d ownKeyQ = _mm512_set1_pd(one.keyQ);
        // Each step loads eight doubles from every column, so the size must be a multiple of
        // eight.
        for (std::size_t k = 0; k < n; k += 8) {
            const __m512d turnP = _mm512_fmsub_pd(
                ownPX, _mm512_loadu_pd(fromPY + k), _mm512_mul_pd(ownPY, _mm512_loadu_pd(fromPX + k)));
            const __m512d turnQ = _mm512_fmsub_pd(
                ownQX, _mm512_loadu_pd(fromQY + k), _mm512_mul_pd(ownQY, _mm512_loadu_pd(fromQX + k)));
            const __mmask8 same = _mm512_cmp_pd_mask(_mm512_loadu_pd(kind + k), wanted, _CMP_EQ_OQ);
            const __m512d apartP = _mm512_andnot_pd(sign, _mm512_sub_pd(ownKeyP, _mm512_loadu_pd(keyQ + k)));
            const __m512d apartQ = _mm512_andnot_pd(sign, _mm512_sub_pd(ownKeyQ, _mm512_loadu_pd(keyP + k)));
            // Both compares are masked by `same`, so a set bit is already on the right side and
            // needs no further test below.
            const __mmask8 doubt = static_cast<__mmask8>(
                _mm512_mask_cmp_pd_mask(same, _mm512_maskz_min_pd(all, apartP, apartQ), angle, _CMP_LE_OQ)
                | _mm512_mask_cmp_pd_mask(same,
                    _mm512_maskz_min_pd(all, _mm512_andnot_pd(sign, turnP), _mm512_andnot_pd(sign, turnQ)),
                    turn, _CMP_LE_OQ));
            // The sign bit of the xor is set where the turns differ in sign, as for 5 and -2.
            // Signs alone suffice because a turn of zero is already doubtful for any `near` of
            // zero or more.
            const __mmask8 differ = _mm512_movepi64_mask(_mm512_castpd_si512(_mm512_xor_pd(turnP, turnQ)));
            const auto agreeing = static_cast<__mmask8>(same & ~doubt & ~differ);
            const auto down
                = static_cast<__mmask8>(agreeing & _mm512_movepi64_mask(_mm512_castpd_si512(turnP)));
            back = _mm512_mask_add_epi64(back, down, back, one64);
            agree = _mm512_mask_add_epi64(agree, agreeing, agree, one64);
            if (doubt) {
                // Every lane is written, but `out` advances only past flagged ones. With k = 8 and
                // bits 2 and 5 set, the marks are 10 and 13. At most k + bit marks come before a
                // write, so n slots are enough.
                for (std::size_t bit = 0; bit < 8; ++bit) {
                    *out = k + bit;
                    out += doubt >> bit & 1;
                }
            }
        }
        // Must come before the next end, which starts again at the front of `marks`.
        if (out != marks)
            noted = noteDoubtful(fixed, marks, out, doubtful, noted);
    }
    alignas(64) long long parts[2][8];
    _mm512_store_si512(parts[0], back);
    _mm512_store_si512(parts[1], agree);
    for (int h = 0; h < 8; ++h) {
        behind += static_cast<long>(parts[0][h]);
        // Pairs that agree but are not behind are ahead: a lane with 7 agreeing and 3 behind adds
        // 4 here.
        ahead += static_cast<long>(parts[1][h] - parts[0][h]);
    }
    return noted;
}
#endif
