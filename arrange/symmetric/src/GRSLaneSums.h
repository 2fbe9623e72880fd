#pragma once
// The loops of the spring sums, written once for every lane width: the file
// of each width instantiates them with its own `Lanes`, a type of that file,
// so that each width's code is compiled for that width alone. A `Lanes`
// gives the register `V` of `width` doubles and its `Mask`, the operations on
// them, and `Springs<ByHops>`, which reads the strengths and rest lengths of
// `width` nodes from node i on. Each node goes through the same operations
// at every width, so every width gives the same bits.
#include "GRSLanes.h"

namespace grs {

static_assert(sizeof(Gradient) == 2 * sizeof(double), "the lanes take a gradient as two doubles");

// The hop count of node i clamped to the row's last. Static, so that each
// lane file keeps a copy compiled for its own lanes.
static inline std::size_t hopAt(const SpringRow& row, std::size_t i)
{
    return row.hops[i] < row.last ? row.hops[i] : row.last;
}

// The terms of the nodes from i on, eight a step, added to their partials as
// addSprings does; leaves i at the first node not taken.
template <class Lanes, bool Second, bool ByHops>
void addTermsByLanes(double mx, double my, const double* xs, const double* ys, const SpringRow& row,
    std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    using V = typename Lanes::V;
    constexpr std::size_t width = Lanes::width;
    constexpr std::size_t groups = partials / width;
    const V cx = Lanes::set(mx);
    const V cy = Lanes::set(my);
    const V one = Lanes::set(1.0);
    constexpr int sums = Second ? 6 : 3;
    constexpr int firstSum = Second ? 0 : 3;
    const typename Lanes::template Springs<ByHops> springs(row);
    // Group g of each eight nodes adds to the partials g * width on.
    V acc[6][groups];
    for (int q = 0; q < sums; ++q) {
        for (std::size_t g = 0; g < groups; ++g)
            acc[q][g] = Lanes::loadAligned(e.at[firstSum + q] + width * g);
    }
    for (; i + partials <= n; i += partials) {
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t at = i + width * g;
            const V px = Lanes::sub(cx, Lanes::load(xs + at));
            const V py = Lanes::sub(cy, Lanes::load(ys + at));
            // A node on the spot has its strength and ratios masked to 0,
            // so each of its terms is a zero.
            const typename Lanes::Mask apart = Lanes::either(Lanes::nonZero(px), Lanes::nonZero(py));
            const V k = Lanes::keep(apart, springs.strengths(at));
            const V d2 = Lanes::add(Lanes::mul(px, px), Lanes::mul(py, py));
            V ratio;
            if constexpr (Second) {
                const V inverse = Lanes::keep(apart, Lanes::div(one, Lanes::sqrt(d2)));
                ratio = Lanes::keep(apart, Lanes::mul(springs.lengths(at), inverse));
                const V cubed = Lanes::mul(Lanes::mul(ratio, inverse), inverse);
                acc[0][g] = Lanes::add(
                    acc[0][g], Lanes::mul(k, Lanes::sub(one, Lanes::mul(Lanes::mul(cubed, py), py))));
                acc[1][g] = Lanes::add(
                    acc[1][g], Lanes::mul(k, Lanes::sub(one, Lanes::mul(Lanes::mul(cubed, px), px))));
                acc[2][g] = Lanes::add(acc[2][g], Lanes::mul(Lanes::mul(Lanes::mul(k, cubed), px), py));
            } else {
                ratio = Lanes::keep(apart, Lanes::div(springs.lengths(at), Lanes::sqrt(d2)));
            }
            if (rs)
                Lanes::store(rs + at, ratio);
            acc[sums - 3][g]
                = Lanes::add(acc[sums - 3][g], Lanes::mul(k, Lanes::sub(px, Lanes::mul(ratio, px))));
            acc[sums - 2][g]
                = Lanes::add(acc[sums - 2][g], Lanes::mul(k, Lanes::sub(py, Lanes::mul(ratio, py))));
            acc[sums - 1][g] = Lanes::add(acc[sums - 1][g], k);
        }
    }
    for (int q = 0; q < sums; ++q) {
        for (std::size_t g = 0; g < groups; ++g)
            Lanes::storeAligned(e.at[firstSum + q] + width * g, acc[q][g]);
    }
}

// A moved node's term carried in the gradients of the nodes from i on, a
// register of nodes a step, as carrySprings does; leaves i at the first node
// not taken. Each lane keeps the first of its nodes with the largest new
// delta, and whether any delta was not a number, for largest.
template <class Lanes, bool ByHops>
void carryTermsByLanes(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    using V = typename Lanes::V;
    using Mask = typename Lanes::Mask;
    constexpr std::size_t width = Lanes::width;
    const typename Lanes::template Springs<ByHops> springs(row);
    const std::size_t first = i;
    // The ratios given, or measured here with the rest lengths read only then.
    const auto ratiosFrom = [&springs](const double* ratios, std::size_t at, V dx, V dy) {
        if (ratios)
            return Lanes::load(ratios + at);
        const V d2 = Lanes::add(Lanes::mul(dx, dx), Lanes::mul(dy, dy));
        return Lanes::keep(Lanes::nonZero(d2), Lanes::div(springs.lengths(at), Lanes::sqrt(d2)));
    };
    V bestDelta = Lanes::set(-1.0);
    V bestAt = Lanes::set(0.0);
    V at = Lanes::counting();
    Mask unordered = Lanes::none();
    for (; i + width <= last; i += width) {
        const V k = springs.strengths(i);
        const V x = Lanes::load(xs + i);
        const V y = Lanes::load(ys + i);
        const V oldDx = Lanes::sub(x, Lanes::set(oldX));
        const V oldDy = Lanes::sub(y, Lanes::set(oldY));
        const V oldRatio = ratiosFrom(oldRatios, i, oldDx, oldDy);
        const V newDx = Lanes::sub(x, Lanes::set(newX));
        const V newDy = Lanes::sub(y, Lanes::set(newY));
        const V newRatio = ratiosFrom(newRatios, i, newDx, newDy);
        const V beforeX = Lanes::mul(k, Lanes::sub(oldDx, Lanes::mul(oldRatio, oldDx)));
        const V beforeY = Lanes::mul(k, Lanes::sub(oldDy, Lanes::mul(oldRatio, oldDy)));
        const V afterX = Lanes::mul(k, Lanes::sub(newDx, Lanes::mul(newRatio, newDx)));
        const V afterY = Lanes::mul(k, Lanes::sub(newDy, Lanes::mul(newRatio, newDy)));
        const V d = Lanes::addToGradients(
            &gradients[i].x, Lanes::sub(afterX, beforeX), Lanes::sub(afterY, beforeY));
        Lanes::store(deltas + i, d);
        const Mask larger = Lanes::greater(d, bestDelta);
        bestDelta = Lanes::select(larger, d, bestDelta);
        bestAt = Lanes::select(larger, at, bestAt);
        unordered = Lanes::either(unordered, Lanes::notANumber(d));
        at = Lanes::add(at, Lanes::set(double(width)));
    }
    if (i == first)
        return;
    alignas(64) double deltasOf[width];
    alignas(64) double atOf[width];
    Lanes::storeAligned(deltasOf, bestDelta);
    Lanes::storeAligned(atOf, bestAt);
    largest.unordered = largest.unordered || Lanes::any(unordered);
    // The lanes' firsts in node order: on a tie the earlier node stays.
    for (std::size_t lane = 0; lane < width; ++lane) {
        if (deltasOf[lane] >= 0.0)
            largest.offer(first + std::size_t(atOf[lane]), deltasOf[lane]);
    }
}

} // namespace grs

namespace grs {

// addTermsByLanes for the kind of sum asked for and the row's springs.
template <class Lanes>
void addTermsOfKind(bool second, const SpringRow& row, double mx, double my, const double* xs,
    const double* ys, std::size_t& i, std::size_t n, double* rs, PartialSums& e)
{
    if (second) {
        if (row.hops)
            addTermsByLanes<Lanes, true, true>(mx, my, xs, ys, row, i, n, rs, e);
        else
            addTermsByLanes<Lanes, true, false>(mx, my, xs, ys, row, i, n, rs, e);
    } else {
        if (row.hops)
            addTermsByLanes<Lanes, false, true>(mx, my, xs, ys, row, i, n, rs, e);
        else
            addTermsByLanes<Lanes, false, false>(mx, my, xs, ys, row, i, n, rs, e);
    }
}

// carryTermsByLanes for the row's springs.
template <class Lanes>
void carryTermsOfKind(const SpringRow& row, std::size_t& i, std::size_t last, const double* xs,
    const double* ys, double oldX, double oldY, const double* oldRatios, double newX, double newY,
    const double* newRatios, Gradient* gradients, double* deltas, Largest& largest)
{
    if (row.hops)
        carryTermsByLanes<Lanes, true>(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
    else
        carryTermsByLanes<Lanes, false>(
            row, i, last, xs, ys, oldX, oldY, oldRatios, newX, newY, newRatios, gradients, deltas, largest);
}

} // namespace grs
