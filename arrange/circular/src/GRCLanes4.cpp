// The crossing count's loops four ends a step, compiled for the lanes that
// take them and called only where the processor has those lanes.
#include "GRCLanes.h"

#if defined(GRC_WIDE_LANES)
#include <cstring>
#include <immintrin.h>

using namespace grc;

namespace {

// A long below 2^51 as a double: its bits added to those of 1.5 * 2^52.
__m256d asDouble(__m256i v)
{
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(v, _mm256_castpd_si256(magic))), magic);
}
// tameApart four at a time.
__m256d tameFour(__m256d apartX, __m256d apartY, __m256d zero, __m256d skew)
{
    const __m256d least = _mm256_min_pd(apartX, apartY);
    return _mm256_and_pd(_mm256_cmp_pd(least, zero, _CMP_GT_OQ),
        _mm256_cmp_pd(_mm256_max_pd(apartX, apartY), _mm256_mul_pd(skew, least), _CMP_LE_OQ));
}
// keyAround four at a time, with one division.
__m256d keyFour(__m256d along, __m256d across, __m256d one, __m256d zero)
{
    const __m256d ahead = _mm256_cmp_pd(along, zero, _CMP_GE_OQ);
    const __m256d over = _mm256_blendv_pd(along, across, ahead);
    const __m256d under = _mm256_blendv_pd(_mm256_sub_pd(across, along), _mm256_add_pd(along, across), ahead);
    const __m256d part = _mm256_div_pd(over, under);
    return _mm256_blendv_pd(_mm256_sub_pd(one, part), part, ahead);
}

} // namespace

// What the counter's `view` makes of each end. Below 2^25 the places, their
// products and the turns are exact in doubles, fused or not, so the
// views are the same; the angle estimates of an end on the line are
// never read.
void grc::viewsFour(const StarAim& aim, const StarEnd* ends, const int* at, std::size_t count, EndView* views)
{
    static_assert(sizeof(StarEnd) == 24 && offsetof(StarEnd, y) == 8 && offsetof(StarEnd, valid) == 17);
    static_assert(offsetof(EndView, fromPY) == offsetof(EndView, fromPX) + 8
        && offsetof(EndView, fromQX) == offsetof(EndView, fromPX) + 16
        && offsetof(EndView, fromQY) == offsetof(EndView, fromPX) + 24
        && offsetof(EndView, keyQ) == offsetof(EndView, keyP) + 8);
    const auto* words = reinterpret_cast<const long long*>(ends);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d skew = _mm256_set1_pd(double(maxSkew));
    const __m256d safe = _mm256_set1_pd(aim.safe);
    const __m256d low = _mm256_set1_pd(nearAngle);
    const __m256d high = _mm256_set1_pd(2.0 - nearAngle);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d px = _mm256_set1_pd(aim.px);
    const __m256d py = _mm256_set1_pd(aim.py);
    const __m256d qx = _mm256_set1_pd(aim.qx);
    const __m256d qy = _mm256_set1_pd(aim.qy);
    const __m256d lx = _mm256_set1_pd(aim.lineX);
    const __m256d ly = _mm256_set1_pd(aim.lineY);
    // The bytes valid, whole, along and partner of a view, as one word.
    const __m256i validBit = _mm256_set1_epi64x(1);
    const __m256i wholeBit = _mm256_set1_epi64x(1 << 8);
    const __m256i belowP = _mm256_set1_epi64x(1 << 16 | 8 << 24);
    const __m256i aboveP = _mm256_set1_epi64x(2 << 16 | 4 << 24);
    const __m256i belowQ = _mm256_set1_epi64x(4 << 16 | 2 << 24);
    const __m256i aboveQ = _mm256_set1_epi64x(8 << 16 | 1 << 24);
    const __m128i stride = _mm_setr_epi32(0, 3, 6, 9);
    constexpr int validShift = 8 * (offsetof(StarEnd, valid) - 16);
    for (std::size_t k = 0; k < count; k += 4) {
        const long long* base = words;
        __m128i places;
        EndView* seen[4];
        if (k + 4 > count) {
            // The last few: the lanes past the end look at the last end
            // again, which writes the same view.
            int listed[4];
            for (std::size_t l = 0; l < 4; ++l) {
                const std::size_t h = k + l < count ? k + l : count - 1;
                listed[l] = at ? at[h] : static_cast<int>(h);
                seen[l] = views + listed[l];
            }
            const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(listed));
            places = _mm_add_epi32(_mm_slli_epi32(own, 1), own);
        } else if (at) {
            const __m128i listed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
            places = _mm_add_epi32(_mm_slli_epi32(listed, 1), listed);
            for (std::size_t l = 0; l < 4; ++l)
                seen[l] = views + at[k + l];
        } else {
            base = words + 3 * k;
            places = stride;
            for (std::size_t l = 0; l < 4; ++l)
                seen[l] = views + k + l;
        }
        const __m256d x = asDouble(_mm256_i32gather_epi64(base, places, 8));
        const __m256d y = asDouble(_mm256_i32gather_epi64(base + 1, places, 8));
        const __m256i flags = _mm256_i32gather_epi64(base + 2, places, 8);
        const __m256i valid = _mm256_and_si256(_mm256_srli_epi64(flags, validShift), validBit);
        const __m256d fromPX = _mm256_sub_pd(x, px);
        const __m256d fromPY = _mm256_sub_pd(y, py);
        const __m256d fromQX = _mm256_sub_pd(x, qx);
        const __m256d fromQY = _mm256_sub_pd(y, qy);
        const __m256d side = _mm256_sub_pd(_mm256_mul_pd(lx, fromPY), _mm256_mul_pd(ly, fromPX));
        const __m256d apartPX = _mm256_andnot_pd(sign, fromPX);
        const __m256d apartPY = _mm256_andnot_pd(sign, fromPY);
        const __m256d apartQX = _mm256_andnot_pd(sign, fromQX);
        const __m256d apartQY = _mm256_andnot_pd(sign, fromQY);
        const __m256d across = _mm256_andnot_pd(sign, side);
        const __m256d reach = _mm256_max_pd(_mm256_add_pd(apartPX, apartPY), _mm256_add_pd(apartQX, apartQY));
        const __m256d whole = _mm256_or_pd(
            _mm256_andnot_pd(
                _mm256_and_pd(tameFour(apartPX, apartPY, zero, skew), tameFour(apartQX, apartQY, zero, skew)),
                _mm256_castsi256_pd(_mm256_set1_epi64x(-1))),
            _mm256_cmp_pd(across, _mm256_mul_pd(safe, reach), _CMP_LE_OQ));
        // Off the line, the turn from either centre is the side itself.
        const __m256d keyP
            = keyFour(_mm256_add_pd(_mm256_mul_pd(lx, fromPX), _mm256_mul_pd(ly, fromPY)), across, one, zero);
        const __m256d keyQ
            = keyFour(_mm256_add_pd(_mm256_mul_pd(lx, fromQX), _mm256_mul_pd(ly, fromQY)), across, one, zero);
        const __m256i off = _mm256_castpd_si256(_mm256_cmp_pd(side, zero, _CMP_NEQ_OQ));
        const __m256i bits = _mm256_or_si256(
            _mm256_or_si256(
                _mm256_and_si256(_mm256_castpd_si256(_mm256_cmp_pd(keyP, low, _CMP_LT_OQ)), belowP),
                _mm256_and_si256(_mm256_castpd_si256(_mm256_cmp_pd(keyP, high, _CMP_GT_OQ)), aboveP)),
            _mm256_or_si256(
                _mm256_and_si256(_mm256_castpd_si256(_mm256_cmp_pd(keyQ, low, _CMP_LT_OQ)), belowQ),
                _mm256_and_si256(_mm256_castpd_si256(_mm256_cmp_pd(keyQ, high, _CMP_GT_OQ)), aboveQ)));
        const __m256i isValid = _mm256_cmpeq_epi64(valid, validBit);
        const __m256i word = _mm256_or_si256(valid,
            _mm256_and_si256(isValid,
                _mm256_or_si256(
                    _mm256_and_si256(_mm256_castpd_si256(whole), wholeBit), _mm256_and_si256(off, bits))));
        // Each end's four places together, and its two estimates.
        const __m256d lowPairs = _mm256_unpacklo_pd(fromPX, fromPY);
        const __m256d highPairs = _mm256_unpackhi_pd(fromPX, fromPY);
        const __m256d lowQPairs = _mm256_unpacklo_pd(fromQX, fromQY);
        const __m256d highQPairs = _mm256_unpackhi_pd(fromQX, fromQY);
        const __m256d lowKeys = _mm256_unpacklo_pd(keyP, keyQ);
        const __m256d highKeys = _mm256_unpackhi_pd(keyP, keyQ);
        alignas(32) double sides[4];
        alignas(32) long long words4[4];
        _mm256_store_pd(sides, _mm256_and_pd(side, _mm256_castsi256_pd(isValid)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(words4), word);
        _mm256_storeu_pd(&seen[0]->fromPX, _mm256_permute2f128_pd(lowPairs, lowQPairs, 0x20));
        _mm256_storeu_pd(&seen[1]->fromPX, _mm256_permute2f128_pd(highPairs, highQPairs, 0x20));
        _mm256_storeu_pd(&seen[2]->fromPX, _mm256_permute2f128_pd(lowPairs, lowQPairs, 0x31));
        _mm256_storeu_pd(&seen[3]->fromPX, _mm256_permute2f128_pd(highPairs, highQPairs, 0x31));
        _mm_storeu_pd(&seen[0]->keyP, _mm256_castpd256_pd128(lowKeys));
        _mm_storeu_pd(&seen[1]->keyP, _mm256_castpd256_pd128(highKeys));
        _mm_storeu_pd(&seen[2]->keyP, _mm256_extractf128_pd(lowKeys, 1));
        _mm_storeu_pd(&seen[3]->keyP, _mm256_extractf128_pd(highKeys, 1));
        for (std::size_t l = 0; l < 4; ++l) {
            seen[l]->side = sides[l];
            std::memcpy(&seen[l]->valid, &words4[l], 4);
        }
    }
}

// The branchless loop of the two-lane form, with the same operations on
// each pair, so the same counts (the turns are exact, fused or not).
std::size_t grc::plainPairsFour(const LaneColumns& lanes, const EndView* views, const int* listed,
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
    const double* sameSide = lanes.same[side];
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d none = _mm256_setzero_pd();
    // Hidden from the compiler, which would make the blends of a known
    // zero compares again.
    asm("" : "+x"(none));
    const __m256d angle = _mm256_set1_pd(nearAngle);
    const __m256d turn = _mm256_set1_pd(near);
    __m256i back = _mm256_setzero_si256();
    __m256i agree = _mm256_setzero_si256();
    for (std::size_t e = 0; e < count; ++e) {
        const auto fixed = static_cast<std::size_t>(listed[e]);
        const EndView& one = views[fixed];
        // The end's doubtful lanes go to the marks, room for all of them
        // and the padding, so that the loop calls nothing.
        std::uint64_t* out = marks;
        const __m256d ownPX = _mm256_set1_pd(one.fromPX);
        const __m256d ownPY = _mm256_set1_pd(one.fromPY);
        const __m256d ownQX = _mm256_set1_pd(one.fromQX);
        const __m256d ownQY = _mm256_set1_pd(one.fromQY);
        const __m256d ownKeyP = _mm256_set1_pd(one.keyP);
        const __m256d ownKeyQ = _mm256_set1_pd(one.keyQ);
        for (std::size_t k = 0; k < n; k += 4) {
            const __m256d turnP = _mm256_fmsub_pd(
                ownPX, _mm256_loadu_pd(fromPY + k), _mm256_mul_pd(ownPY, _mm256_loadu_pd(fromPX + k)));
            const __m256d turnQ = _mm256_fmsub_pd(
                ownQX, _mm256_loadu_pd(fromQY + k), _mm256_mul_pd(ownQY, _mm256_loadu_pd(fromQX + k)));
            const __m256d same = _mm256_loadu_pd(sameSide + k);
            const __m256d apartP = _mm256_andnot_pd(sign, _mm256_sub_pd(ownKeyP, _mm256_loadu_pd(keyQ + k)));
            const __m256d apartQ = _mm256_andnot_pd(sign, _mm256_sub_pd(ownKeyQ, _mm256_loadu_pd(keyP + k)));
            // Either key within the angle, or either turn within the
            // distance: the smaller of the two is.
            const __m256d doubt
                = _mm256_or_pd(_mm256_cmp_pd(_mm256_min_pd(apartP, apartQ), angle, _CMP_LE_OQ),
                    _mm256_cmp_pd(_mm256_min_pd(_mm256_andnot_pd(sign, turnP), _mm256_andnot_pd(sign, turnQ)),
                        turn, _CMP_LE_OQ));
            const __m256d plain = _mm256_andnot_pd(doubt, same);
            // A plain pair's turns are not zero: both ahead or both
            // behind when their signs agree, behind when the first is
            // negative. The blends pick by the sign bits alone.
            const __m256d agreeing = _mm256_blendv_pd(plain, none, _mm256_xor_pd(turnP, turnQ));
            const __m256d down = _mm256_blendv_pd(none, agreeing, turnP);
            back = _mm256_sub_epi64(back, _mm256_castpd_si256(down));
            agree = _mm256_sub_epi64(agree, _mm256_castpd_si256(agreeing));
            if (const int flagged = _mm256_movemask_pd(_mm256_and_pd(same, doubt))) {
                for (std::size_t bit = 0; bit < 4; ++bit) {
                    *out = k + bit;
                    out += flagged >> bit & 1;
                }
            }
        }
        if (out != marks)
            noted = noteDoubtful(fixed, marks, out, doubtful, noted);
    }
    alignas(32) long long parts[2][4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(parts[0]), back);
    _mm256_store_si256(reinterpret_cast<__m256i*>(parts[1]), agree);
    for (int h = 0; h < 4; ++h) {
        behind += static_cast<long>(parts[0][h]);
        ahead += static_cast<long>(parts[1][h] - parts[0][h]);
    }
    return noted;
}

std::size_t grc::movedSinceFour(const int* farOf, const long* movedAt, long since, std::size_t n, int* moved)
{
    const __m256i after = _mm256_set1_epi64x(since);
    std::size_t i = 0;
    std::size_t found = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i far = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farOf + i));
        const __m256i at = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(movedAt), far, 8);
        for (int bits = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(at, after))); bits != 0;
             bits &= bits - 1)
            moved[found++] = static_cast<int>(i) + __builtin_ctz(static_cast<unsigned>(bits));
    }
    for (; i < n; ++i)
        if (movedAt[farOf[i]] > since)
            moved[found++] = static_cast<int>(i);
    return found;
}
#endif
