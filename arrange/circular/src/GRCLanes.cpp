// The lane width of the crossing count, and its loop two ends a step: the
// lanes every processor of the kind has.
#include "GRCLanes.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Chooses the widest step the processor can take and holds the narrowest loop of the crossing
// count, in SSE2 where the compiler has it and in plain doubles elsewhere. That loop settles a
// pair by the signs of its two turns and lists by index the pairs too close to settle. The wider
// loops mark such lanes for one end at a time and pass the marks to noteDoubtful, which appends
// them to a list shared by all their ends.
int grc::processorLaneWidth()
{
#if defined(GRC_WIDE_LANES)
    __builtin_cpu_init();
    // The widest is asked for first, since the first match answers. Both features are needed: the
    // loop of eight takes sign masks of whole words, which are in the dq set.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        return 8;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return 4;
#endif
    return 2;
}

// Set by a call at load, so a static initialiser in another file may still read 0 here.
int grc::laneWidth = grc::processorLaneWidth();

std::size_t grc::plainPairsTwo(const LaneColumns& lanes, const EndView& one, double want, double near,
    long& bothAhead, long& bothBehind, int* slow, std::size_t slowCount)
{
    const std::size_t n = lanes.size;
    const double* fromPX = lanes.fromPX;
    const double* fromPY = lanes.fromPY;
    const double* fromQX = lanes.fromQX;
    const double* fromQY = lanes.fromQY;
    const double* keyP = lanes.keyP;
    const double* keyQ = lanes.keyQ;
    const double* kind = lanes.kind;
    const double px = one.fromPX;
    const double py = one.fromPY;
    const double qx = one.fromQX;
    const double qy = one.fromQY;
    const double ownP = one.keyP;
    const double ownQ = one.keyQ;
#if defined(__SSE2__)
    // Two ends at a time: the lanes are padded to an even count. A
    // true comparison is all ones, minus one as a whole word.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d zero = _mm_setzero_pd();
    const __m128d angle = _mm_set1_pd(nearAngle);
    const __m128d turn = _mm_set1_pd(near);
    const __m128d wanted = _mm_set1_pd(want);
    const __m128d ownPX = _mm_set1_pd(px);
    const __m128d ownPY = _mm_set1_pd(py);
    const __m128d ownQX = _mm_set1_pd(qx);
    const __m128d ownQY = _mm_set1_pd(qy);
    const __m128d ownKeyP = _mm_set1_pd(ownP);
    const __m128d ownKeyQ = _mm_set1_pd(ownQ);
    __m128i ahead2 = _mm_setzero_si128();
    __m128i behind2 = _mm_setzero_si128();
    for (std::size_t k = 0; k < n; k += 2) {
        const __m128d turnP = _mm_sub_pd(
            _mm_mul_pd(ownPX, _mm_loadu_pd(fromPY + k)), _mm_mul_pd(ownPY, _mm_loadu_pd(fromPX + k)));
        const __m128d turnQ = _mm_sub_pd(
            _mm_mul_pd(ownQX, _mm_loadu_pd(fromQY + k)), _mm_mul_pd(ownQY, _mm_loadu_pd(fromQX + k)));
        const __m128d same = _mm_cmpeq_pd(_mm_loadu_pd(kind + k), wanted);
        // The keys are compared crosswise, own around p with the other's around q, then the
        // reverse. Keys 0.5000 and 0.5010 are 0.0010 apart, within nearAngle, so that pair is
        // doubtful.
        const __m128d apartP = _mm_andnot_pd(sign, _mm_sub_pd(ownKeyP, _mm_loadu_pd(keyQ + k)));
        const __m128d apartQ = _mm_andnot_pd(sign, _mm_sub_pd(ownKeyQ, _mm_loadu_pd(keyP + k)));
        const __m128d doubt = _mm_or_pd(_mm_or_pd(_mm_cmple_pd(apartP, angle), _mm_cmple_pd(apartQ, angle)),
            _mm_or_pd(_mm_cmple_pd(_mm_andnot_pd(sign, turnP), turn),
                _mm_cmple_pd(_mm_andnot_pd(sign, turnQ), turn)));
        const __m128d plain = _mm_andnot_pd(doubt, same);
        // Both turns must have the same sign; a plain pair with mixed signs counts in neither sum.
        const __m128d up
            = _mm_and_pd(plain, _mm_and_pd(_mm_cmpgt_pd(turnP, zero), _mm_cmpgt_pd(turnQ, zero)));
        const __m128d down
            = _mm_and_pd(plain, _mm_and_pd(_mm_cmplt_pd(turnP, zero), _mm_cmplt_pd(turnQ, zero)));
        ahead2 = _mm_sub_epi64(ahead2, _mm_castpd_si128(up));
        behind2 = _mm_sub_epi64(behind2, _mm_castpd_si128(down));
        // The doubtful ends on the same side go to countPair.
        if (const int doubtful = _mm_movemask_pd(_mm_and_pd(same, doubt))) {
            // Bit 0 stands for lane k and bit 1 for the next: at k = 6 a mask of 2 lists end 7.
            if (doubtful & 1)
                slow[slowCount++] = static_cast<int>(k);
            if (doubtful & 2)
                slow[slowCount++] = static_cast<int>(k) + 1;
        }
    }
    const auto sum = [](__m128i pair) {
        return static_cast<long>(_mm_cvtsi128_si64(pair) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(pair, pair)));
    };
    bothAhead = sum(ahead2);
    bothBehind = sum(behind2);
#else
    for (std::size_t k = 0; k < n; ++k) {
        const double turnP = px * fromPY[k] - py * fromPX[k];
        const double turnQ = qx * fromQY[k] - qy * fromQX[k];
        const bool same = kind[k] == want;
        const bool doubt = std::fabs(ownP - keyQ[k]) <= nearAngle || std::fabs(ownQ - keyP[k]) <= nearAngle
            || std::fabs(turnP) <= near || std::fabs(turnQ) <= near;
        bothAhead += same && !doubt && turnP > 0.0 && turnQ > 0.0;
        bothBehind += same && !doubt && turnP < 0.0 && turnQ < 0.0;
        // Written for every end but kept only when slowCount moves on, so `slow` needs a free slot
        // even after the last doubtful end.
        slow[slowCount] = static_cast<int>(k);
        slowCount += same && doubt;
    }
#endif
    return slowCount;
}

std::size_t grc::noteDoubtful(std::size_t fixed, const std::uint64_t* marks, const std::uint64_t* end,
    std::vector<std::uint64_t>& doubtful, std::size_t noted)
{
    const auto count = static_cast<std::size_t>(end - marks);
    // The vector's size is only room; the count returned says how many entries hold. With 10
    // noted, 6 new and a size of 12, it grows to 32.
    if (doubtful.size() < noted + count)
        doubtful.resize(2 * (noted + count));
    // The end takes the high half and the lane the low, so marks must stay below 2^32. End 3 with
    // lane 5 packs to 12884901893.
    const std::uint64_t high = std::uint64_t(fixed) << 32;
    for (std::size_t m = 0; m < count; ++m)
        doubtful[noted + m] = high | marks[m];
    return noted + count;
}
