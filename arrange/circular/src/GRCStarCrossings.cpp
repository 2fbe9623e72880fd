// The crossing count of two star-shaped nodes: exact by the turns around the
// two centres, by the crossing test where that count doubts.
#include "GRCStarCrossings.h"

#include "GRCSegments.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

using namespace grc;

// The private members are inline, as they were in the class body: only this
// file calls them, and the loops of a count want them inlined.

namespace {

// The laid out ends as the lane loops take them.
LaneColumns columnsOf(const Lanes& lanes)
{
    // The result holds bare pointers into the vectors of the lanes, so it has to be taken after
    // the lanes are laid; a later lay may grow the vectors and leave it dangling.
    return {lanes.fromPX.data(), lanes.fromPY.data(), lanes.fromQX.data(), lanes.fromQY.data(),
        lanes.keyP.data(), lanes.keyQ.data(), lanes.kind.data(), {lanes.same[0].data(), lanes.same[1].data()},
        lanes.size};
}

} // namespace

// Below 2^25 the turns are exact: the difference of two coordinates stays under 2^26, a product
// under 2^52 and a turn, the difference of two products, under 2^53, which a double still holds
// without rounding. The counts below do not look at usable_ themselves.
grc::StarCrossings::StarCrossings(long largest)
    : usable_(largest < (1L << 25))
{
    constexpr double skew = double(maxSkew + 1);
    // At least 1, so that safe_ and near_ stay above zero even when the largest value is 0.
    const double c = double(std::max(largest, 1L));
    // safe_ is a bound per unit of distance: a turn is in doubt when its size is at most safe_
    // times the reach of the farther end.
    safe_ = 3e-14 * c * skew * skew;
    // One whole number for a quick first look. A turn above near_ is taken as clear without
    // working out any reach; only a turn at or below it is held against the finer bound of safe_.
    near_ = static_cast<long>(std::ceil(safe_ * 3.0 * c));
}

// Adds up the pairs with at least one moved end, so a caller can count before and after a move and
// take the difference. The first call, with afterMoves false, uses the old views and lays the
// lanes it needs. The views must then be renewed before the second call, which relies on those
// lanes. Both counts are added to, not reset, unlike in count and countEvery.
void grc::StarCrossings::countMoved(long& now, long& traded, bool afterMoves)
{
    StarMemo& memo = *memo_;
    const std::vector<int>& movedA = memo.movedA;
    const std::vector<int>& movedB = memo.movedB;
    Lanes& rows = memo.lanesA;
    Lanes& columns = memo.lanesB;
    if (afterMoves) {
        // The moved rows are about to be counted against the columns, so the columns must show
        // their new places first. The rows are left as the first call masked them until both
        // counts are done.
        relay(columns, memo.viewsB, movedB);
    } else {
        if (!movedA.empty() && !columns.laid)
            lay(columns, memo.viewsB);
        // A pair of two moved ends is counted with the row.
        if (!movedB.empty()) {
            if (!rows.laid)
                lay(rows, memo.viewsA);
            // Masking a row of kind 2 makes the apart list stale. That list is walked without
            // another look at the kind, so it has to be rebuilt, or the pair of two moved ends
            // would be counted twice.
            bool apart = false;
            for (const int i : movedA) {
                apart = apart || rows.kind[static_cast<std::size_t>(i)] == 2.0;
                // Kind 3 with both masks zero is how layOne leaves an invalid end, so the moved
                // rows drop out when the moved columns are counted.
                rows.kind[static_cast<std::size_t>(i)] = 3.0;
                rows.same[0][static_cast<std::size_t>(i)] = 0.0;
                rows.same[1][static_cast<std::size_t>(i)] = 0.0;
            }
            if (apart)
                noteApart(rows);
        }
    }
    againstAll<true>(movedA, columns, now, traded);
    againstAll<false>(movedB, rows, now, traded);
    // Last, because this lifts the masks: the moved rows get their kinds back from the new views
    // and are ready for the next trial.
    if (afterMoves)
        relay(rows, memo.viewsA, movedA);
}

// Counts all pairs afresh by walking them one against the other, without the sorted turns. It
// gives the same two numbers as count, at a cost that grows with the product of the two sizes.
void grc::StarCrossings::countEvery(long& now, long& traded)
{
    StarMemo& memo = *memo_;
    lookAtMoved();
    // The turns hold indices of ends. Clearing them costs the next count one full sort, but leaves
    // it no index from an earlier set of ends.
    for (auto& turn : memo.turns)
        turn.clear();
    relay(memo.lanesA, memo.viewsA, memo.movedA);
    relay(memo.lanesB, memo.viewsB, memo.movedB);
    now = 0;
    traded = 0;
    // The node with fewer ends walks the other's laid out ends.
    const bool byRows = memo.viewsA.size() <= memo.viewsB.size();
    // With 3 rows and 20 columns the columns are laid and walked 3 times, rather than 3 rows 20
    // times.
    Lanes& lanes = byRows ? memo.lanesB : memo.lanesA;
    if (!lanes.laid)
        lay(lanes, byRows ? memo.viewsB : memo.viewsA);
    std::vector<int>& ends = everyEnd_;
    ends.resize(byRows ? memo.viewsA.size() : memo.viewsB.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        ends[i] = static_cast<int>(i);
    if (byRows)
        againstAll<true>(ends, lanes, now, traded);
    else
        againstAll<false>(ends, lanes, now, traded);
}

// First counts each side of the line p-q by the order of the ends around the two centres, doubtful
// pairs included, then corrects the doubtful ones. The correction in settle is a difference, so it
// must be made exactly once for a pair: rows that are whole take all their columns, columns that
// are whole take the remaining rows, and the listed doubts cover pairs where neither is whole.
void grc::StarCrossings::count(long& now, long& traded)
{
    StarMemo& memo = *memo_;
    doubtful_.clear();
    const std::vector<StarEnd>& a = memo.a;
    const std::vector<StarEnd>& b = memo.b;
    lookAtMoved();
    relay(memo.lanesA, memo.viewsA, memo.movedA);
    relay(memo.lanesB, memo.viewsB, memo.movedB);
    // A kept turn may name ends beyond the size of a new node, so it cannot serve as a starting
    // order after a fresh start.
    if (memo.freshA || memo.freshB)
        for (auto& turn : memo.turns)
            turn.clear();
    const EndView* rows = memo.viewsA.data();
    const EndView* columns = memo.viewsB.data();
    now = 0;
    traded = 0;
    // The sides are counted apart, since two ends on different sides of the line cannot make their
    // edges cross. Ends exactly on the line belong to neither side; view marks them whole, so the
    // loops below settle them.
    for (const int sigma : {-1, 1})
        sideCounts(sigma, now, traded);
    // The doubtful pairs by the test itself, each once.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (rows[i].whole)
            for (std::size_t j = 0; j < b.size(); ++j)
                settle(i, j, now, traded);
    for (std::size_t j = 0; j < b.size(); ++j)
        if (columns[j].whole)
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!rows[i].whole)
                    settle(i, j, now, traded);
    // One pair can be noted several times, for example near in line with p and also near in line
    // with q. Settling it twice would add its correction twice.
    std::sort(doubtful_.begin(), doubtful_.end());
    doubtful_.erase(std::unique(doubtful_.begin(), doubtful_.end()), doubtful_.end());
    for (const std::uint64_t at : doubtful_) {
        const auto i = static_cast<std::size_t>(at >> 32);
        const auto j = static_cast<std::size_t>(at & 0xffffffffU);
        // Pairs with a whole end were settled in the loops above.
        if (!rows[i].whole && !columns[j].whole)
            settle(i, j, now, traded);
    }
}

// Brings the views up to date with the ends and the two centres: all of them for a fresh node, the
// listed ones otherwise. It has to run before any count that follows a move, because the counts
// read the views and not the ends for sides, turns and keys.
void grc::StarCrossings::lookAtMoved()
{
    StarMemo& memo = *memo_;
    const auto look = [this](bool fresh, const std::vector<StarEnd>& ends, std::vector<EndView>& views,
                          const std::vector<int>& moved) {
        if (fresh) {
            views.resize(ends.size());
            for (std::size_t i = 0; i < ends.size(); ++i)
                view(ends[i], views[i]);
        } else {
            for (const int i : moved)
                view(ends[static_cast<std::size_t>(i)], views[static_cast<std::size_t>(i)]);
        }
    };
#if defined(GRC_WIDE_LANES)
    if (grc::laneWidth >= 4) {
        // The same centres, line and bound that view reads from the members. Both ways must give
        // the same views, since the counts choose between turn and test by them.
        const grc::StarAim aim{double(px_), double(py_), double(qx_), double(qy_), lineWX_, lineWY_, safe_};
        const auto lookFour = [&aim](bool fresh, const std::vector<StarEnd>& ends,
                                  std::vector<EndView>& views, const std::vector<int>& moved) {
            if (fresh)
                views.resize(ends.size());
            const std::size_t count = fresh ? ends.size() : moved.size();
            // A null list with the full count stands for every end in order.
            if (count != 0)
                grc::viewsFour(aim, ends.data(), fresh ? nullptr : moved.data(), count, views.data());
        };
        lookFour(memo.freshA, memo.a, memo.viewsA, memo.movedA);
        lookFour(memo.freshB, memo.b, memo.viewsB, memo.movedB);
        return;
    }
#endif
    look(memo.freshA, memo.a, memo.viewsA, memo.movedA);
    look(memo.freshB, memo.b, memo.viewsB, memo.movedB);
}

// Grows a scratch vector but never shrinks it, so repeated counts need no new memory. The size of
// the vector is therefore not the number of items in use, and items past those just written are
// left from earlier calls; callers keep their own count.
template <class T> inline T* grc::StarCrossings::room(std::vector<T>& items, std::size_t n)
{
    if (items.size() < n)
        items.resize(n);
    return items.data();
}

// The distance by steps along the axes, in whole numbers: from centre (1, 1) to an end at (5, -2)
// it is 4 + 3 = 7.
template <class End> inline long grc::StarCrossings::reach(const End& end, long cx, long cy)
{
    return std::labs(end.x - cx) + std::labs(end.y - cy);
}

// True when the direction is neither flat nor upright, nor close to it. A zero on either axis
// fails at once; otherwise the longer part may be at most maxSkew times the shorter.
inline bool grc::StarCrossings::tameApart(long apartX, long apartY)
{
    const long low = std::min(apartX, apartY);
    const long high = std::max(apartX, apartY);
    return low > 0 && high <= maxSkew * low;
}

// Packs the pair with the row in the upper half and the column in the lower, as count unpacks it.
// Duplicates are allowed here and removed there. Two edges that share their outer end are left to
// the turns, which come out as zero and add nothing.
inline void grc::StarCrossings::doubt(std::size_t i, std::size_t j)
{
    const StarEnd& a = (*a_)[i];
    const StarEnd& b = (*b_)[j];
    if (a.x != b.x || a.y != b.y)
        doubtful_.push_back(std::uint64_t(i) << 32 | j);
}

// Counts one pair from its views and must come to the same result as count does for it, as
// countMoved yields differences that are applied to full counts. The conditions for doubt are
// therefore those that sideCounts marks by; a change to one needs the same change to the other.
inline void grc::StarCrossings::countPair(std::size_t i, std::size_t j, long& now, long& traded) const
{
    const EndView& row = memo_->viewsA[i];
    const EndView& column = memo_->viewsB[j];
    if (!row.valid || !column.valid)
        return;
    if (row.whole || column.whole) {
        test(i, j, now, traded);
        return;
    }
    // Ends on either side of the line p-q never cross, and the full
    // count has no doubt about them.
    if ((row.side > 0) != (column.side > 0))
        return;
    // The views hold whole numbers as doubles, so going back to long loses nothing and the turns
    // are exact.
    const auto exact = [](double w) { return static_cast<long>(w); };
    const long turnP
        = crossOf(exact(row.fromPX), exact(row.fromPY), exact(column.fromPX), exact(column.fromPY));
    const long turnQ
        = crossOf(exact(row.fromQX), exact(row.fromQY), exact(column.fromQX), exact(column.fromQY));
    // Doubtful as the full count finds pairs: both nearly along the line
    // p-q, nearly parallel, or almost in line with a centre; an end
    // shared is never doubted.
    if ((row.partner & column.along) || std::fabs(row.keyP - column.keyQ) <= nearAngle
        || std::fabs(row.keyQ - column.keyP) <= nearAngle || std::labs(turnP) <= near_
        || std::labs(turnQ) <= near_) {
        const StarEnd& a = (*a_)[i];
        const StarEnd& b = (*b_)[j];
        const auto nearTurn = [this, &a, &b](long turn, long cx, long cy) {
            const long apart = std::labs(turn);
            return apart <= near_
                && double(apart) <= safe_ * double(std::max(reach(a, cx, cy), reach(b, cx, cy)));
        };
        // A shared end gives two turns of 0. It goes past the test and then adds nothing, since
        // the signs below are asked strictly.
        if ((a.x != b.x || a.y != b.y)
            && ((row.partner & column.along) || std::fabs(row.keyP - column.keyQ) <= nearAngle
                || std::fabs(row.keyQ - column.keyP) <= nearAngle || nearTurn(turnP, px_, py_)
                || nearTurn(turnQ, qx_, qy_))) {
            test(i, j, now, traded);
            return;
        }
    }
    // Take p (0, 0), q (10, 0), row end (8, 5) and column end (2, 5), above the line. turnP is 8*5
    // - 5*2 = 30 and turnQ is -2*5 + 5*8 = 30, both positive, so the edges cross now. With the two
    // ends exchanged both turns are negative, and the edges would cross once the centres trade
    // places. Below the line the signs swap.
    if (row.side > 0) {
        now += turnP > 0 && turnQ > 0;
        traded += turnP < 0 && turnQ < 0;
    } else {
        now += turnP < 0 && turnQ < 0;
        traded += turnP > 0 && turnQ > 0;
    }
}

// Decides one pair by the crossing test alone, first with the centres as they are, then with p and
// q exchanged. Each segment keeps the direction of its edge, so the test gets the points in the
// edge's own order.
inline void grc::StarCrossings::test(std::size_t i, std::size_t j, long& now, long& traded) const
{
    const StarEnd& a = (*a_)[i];
    const StarEnd& b = (*b_)[j];
    const auto edge = [](const StarEnd& end, long x, long y) {
        return end.outward ? segment(x, y, end.x, end.y) : segment(end.x, end.y, x, y);
    };
    now += crossingOf(edge(a, px_, py_), edge(b, qx_, qy_));
    traded += crossingOf(edge(a, qx_, qy_), edge(b, px_, py_));
}

// Turns the count by order into the count by test for one pair. The turns have already added 1
// where the edges cross properly, so that is taken off and the answer of the test put in its
// place: test 1 and proper 0 adds 1, while agreement adds 0. Unlike test, it must not be used on a
// pair the turns have not counted.
inline void grc::StarCrossings::settle(std::size_t i, std::size_t j, long& now, long& traded) const
{
    const StarEnd& a = (*a_)[i];
    const StarEnd& b = (*b_)[j];
    if (!a.valid || !b.valid)
        return;
    const auto edge = [](const StarEnd& end, long x, long y) {
        return end.outward ? segment(x, y, end.x, end.y) : segment(end.x, end.y, x, y);
    };
    now += crossingOf(edge(a, px_, py_), edge(b, qx_, qy_))
        - crossProperly(px_, py_, a.x, a.y, qx_, qy_, b.x, b.y);
    traded += crossingOf(edge(a, qx_, qy_), edge(b, px_, py_))
        - crossProperly(qx_, qy_, a.x, a.y, px_, py_, b.x, b.y);
}

// Works out what the counts need to know of one end: its offsets from both centres, its side of
// the line, its keys and the marks that send it to the slower ways. An invalid end keeps old
// offsets and keys, so valid has to be asked before they are used.
inline __attribute__((always_inline)) void grc::StarCrossings::view(const StarEnd& end, EndView& seen) const
{
    seen.along = 0;
    seen.partner = 0;
    seen.valid = end.valid;
    if (!end.valid) {
        seen.side = 0;
        seen.whole = false;
        return;
    }
    const long fromPX = end.x - px_;
    const long fromPY = end.y - py_;
    const long fromQX = end.x - qx_;
    const long fromQY = end.y - qy_;
    const long side = crossOf(lineX_, lineY_, fromPX, fromPY);
    const double wPX = double(fromPX);
    const double wPY = double(fromPY);
    const double wQX = double(fromQX);
    const double wQY = double(fromQY);
    seen.fromPX = wPX;
    seen.fromPY = wPY;
    seen.fromQX = wQX;
    seen.fromQY = wQY;
    seen.side = double(side);
    const long apartPX = std::labs(fromPX);
    const long apartPY = std::labs(fromPY);
    const long apartQX = std::labs(fromQX);
    const long apartQY = std::labs(fromQY);
    // The turns are not relied on for an end that lies too flat or too steep from either centre,
    // or almost on the line p-q. All its pairs go to the crossing test.
    seen.whole = !tameApart(apartPX, apartPY) || !tameApart(apartQX, apartQY)
        || double(std::labs(side)) <= safe_ * double(std::max(apartPX + apartPY, apartQX + apartQY));
    // An end on the line was just marked whole, as 0 is within any bound, so its keys are not
    // needed. Leaving here also keeps keyAround from dividing by zero for an end that sits on a
    // centre.
    if (side == 0)
        return;
    const double sigma = side > 0 ? 1.0 : -1.0;
    const double keyP = keyAround(wPX, wPY, sigma);
    const double keyQ = keyAround(wQX, wQY, sigma);
    seen.keyP = keyP;
    seen.keyQ = keyQ;
    // Directions nearly along the line p-q, one way and the other, are
    // nearly parallel too. No key is both.
    if (keyP >= nearAngle && keyP <= 2.0 - nearAngle && keyQ >= nearAngle && keyQ <= 2.0 - nearAngle)
        return;
    // Bit 0 is keyP low, bit 1 keyP high, bit 2 keyQ low and bit 3 keyQ high.
    const auto along = static_cast<unsigned>((keyP < nearAngle) | (keyP > 2.0 - nearAngle) << 1
        | (keyQ < nearAngle) << 2 | (keyQ > 2.0 - nearAngle) << 3);
    // Rows from p against columns from q, and rows from q against
    // columns from p, each low against high: the bits reversed.
    static constexpr std::uint8_t reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    seen.along = static_cast<std::uint8_t>(along);
    // A low and a high key differ by almost 2, though both directions lie nearly on one line, so
    // comparing keys does not find them; the bits do. A row with along 1, keyP low, gets partner 8
    // and so meets columns whose keyQ is high.
    seen.partner = reversed[along];
}

inline double grc::StarCrossings::keyAround(double dx, double dy, double sigma) const
{
    const double along = lineWX_ * dx + lineWY_ * dy;
    const double across = sigma * (lineWX_ * dy - lineWY_ * dx);
    return along >= 0.0 ? across / (along + across) : 1.0 - along / (across - along);
}

// Doubts each row and column whose keys lie within nearAngle of each other. Both lists must come
// with rising keys, as the order around a centre gives them: the lower edge of the window then
// moves forward only, and the work is the two lengths plus the pairs found.
inline void grc::StarCrossings::markNearParallel(std::span<const Keyed> rows, std::span<const Keyed> columns)
{
    const std::size_t count = columns.size();
    const Keyed* column = columns.data();
    std::size_t first = 0;
    for (const Keyed& row : rows) {
        while (first < count && column[first].key < row.key - nearAngle)
            ++first;
        // Starts again from the lower edge for each row, as the windows of neighbouring rows
        // overlap.
        for (std::size_t k = first; k < count && column[k].key <= row.key + nearAngle; ++k)
            doubt(static_cast<std::size_t>(row.index), static_cast<std::size_t>(column[k].index));
    }
}

// Sorts points_ by the exact turn around the centre and leaves gaps_ and nearGaps_ matching that
// order. The points must lie strictly on one side of a line through the centre; the directions
// then span less than half a turn, and the sign of the cross product is a proper order.
inline void grc::StarCrossings::settleOrder(long cx, long cy, int sigma)
{
    const auto before = [cx, cy, sigma](const Point& s, const Point& t) {
        return sigma * crossOf(s.x - cx, s.y - cy, t.x - cx, t.y - cy) > 0;
    };
    // Mostly the points come in order: the turns between neighbours,
    // needed anyway, show it.
    if (noteGaps(cx, cy, sigma))
        return;
    const std::size_t n = points_.size();
    Point* points = points_.data();
    std::size_t moves = 0;
    // Sorting by insertion costs little when few points are out of place, which is what a kept
    // turn or a sort by keys leaves.
    for (std::size_t k = 1; k < n; ++k) {
        if (!before(points[k], points[k - 1]))
            continue;
        const Point held = points[k];
        std::size_t at = k;
        for (; at > 0 && before(held, points[at - 1]); --at)
            points[at] = points[at - 1];
        points[at] = held;
        moves += k - at;
        // Too far out of order for insertion: with 100 points, once more than 400 shifts are made,
        // a full sort takes over. The held point is back in its place by now, so the copy has
        // every point.
        if (moves > 4 * n) {
            // By their places, as sorting the points themselves would
            // order them.
            sorted_.assign(points_.begin(), points_.end());
            int* places = room(places_, n);
            for (std::size_t h = 0; h < n; ++h)
                places[h] = static_cast<int>(h);
            const Point* snapshot = sorted_.data();
            std::sort(places, places + n,
                [snapshot, &before](int s, int t) { return before(snapshot[s], snapshot[t]); });
            for (std::size_t h = 0; h < n; ++h)
                points[h] = snapshot[places[h]];
            break;
        }
    }
    // The gaps from the first look belong to the old order, and the ranks, the ties and the near
    // turns read them next.
    noteGaps(cx, cy, sigma);
}

// Sets gaps_[k] to the turn from point k - 1 to point k and lists the small ones in nearGaps_.
// gaps_[0] is not set, so readers start at 1. Returns true when no gap runs against sigma, which
// holds for no points or one point too.
inline bool grc::StarCrossings::noteGaps(long cx, long cy, int sigma)
{
    const std::size_t n = points_.size();
    const Point* points = points_.data();
    long* gaps = room(gaps_, n);
    nearGaps_.clear();
    std::size_t against = 0;
    long lastX = n ? points[0].x - cx : 0;
    long lastY = n ? points[0].y - cy : 0;
    for (std::size_t k = 1; k < n; ++k) {
        const long x = points[k].x - cx;
        const long y = points[k].y - cy;
        const long gap = crossOf(lastX, lastY, x, y);
        gaps[k] = gap;
        against += sigma * gap < 0;
        if (std::labs(gap) <= near_)
            nearGaps_.push_back(k);
        lastX = x;
        lastY = y;
    }
    return against == 0;
}

// Doubts rows and columns almost in line with the centre. It must follow settleOrder for the same
// centre, since it starts from the places in nearGaps_ and goes on from there until a turn exceeds
// near_.
inline void grc::StarCrossings::markNearTurns(long cx, long cy)
{
    const std::size_t n = points_.size();
    const Point* points = points_.data();
    const long near = near_;
    for (const std::size_t next : nearGaps_) {
        const std::size_t k = next - 1;
        const Point& first = points[k];
        for (std::size_t l = k + 1; l < n; ++l) {
            const Point& second = points[l];
            const long turn = std::labs(crossOf(first.x - cx, first.y - cy, second.x - cx, second.y - cy));
            if (turn > near)
                break;
            // Two rows, or two columns, start at the same centre and are no pair to count. Of a
            // mixed pair the row is handed over first, whichever comes first in the turn.
            if (first.column != second.column
                && double(turn) <= safe_ * double(std::max(reach(first, cx, cy), reach(second, cx, cy))))
                doubt(static_cast<std::size_t>(first.column ? second.index : first.index),
                    static_cast<std::size_t>(first.column ? first.index : second.index));
        }
    }
}

// Counts in one walk around p when the ranks around q do not fall along it. The ends before a
// point that also rank lower are then those before it less those at its own rank. After rows of
// rank 0 and 1, a column of rank 1 has 2 before it and 1 at its rank, so it adds 1 to now.
inline void grc::StarCrossings::countAlong(long& now, long& traded) const
{
    // Rows and columns before the current group, and of those the ones
    // at the last rank seen.
    std::array<long, 2> before{0, 0};
    std::array<long, 2> atRank{0, 0};
    int rank = -1;
    forEachTie([&](std::size_t first, std::size_t end) {
        for (std::size_t h = first; h < end; ++h) {
            const Point& point = points_[h];
            const std::size_t other = point.column ? 0 : 1;
            const long below = before[other] - (point.rankQ == rank ? atRank[other] : 0);
            (point.column ? now : traded) += below;
        }
        // Entered only after the whole group is counted, so ends in line with p do not count each
        // other.
        for (std::size_t h = first; h < end; ++h) {
            const Point& point = points_[h];
            if (point.rankQ != rank) {
                rank = point.rankQ;
                atRank = {0, 0};
            }
            const std::size_t own = point.column ? 1 : 0;
            ++before[own];
            ++atRank[own];
        }
    });
}

// Calls visit with the half-open range of each group of points in line with the centre of the last
// settleOrder. For four points with gaps 5, 0, 7 the groups are [0, 1), [1, 3) and [3, 4).
template <class Visit> inline void grc::StarCrossings::forEachTie(Visit visit) const
{
    const std::size_t n = points_.size();
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first + 1;
        while (end < n && gaps_[end] == 0)
            ++end;
        visit(first, end);
        first = end;
    }
}

// Counts one side by two orders. The ends are sorted around q and ranked, then sorted around p; a
// row before a column in both orders is a crossing now, a column before a row in both one after
// the trade. Doubtful pairs are counted like the others and noted on the way. The order around q
// is kept as a start for the next call and does not affect the result.
inline void grc::StarCrossings::sideCounts(int sigma, long& now, long& traded)
{
    points_.clear();
    for (auto& ends : alongLine_)
        ends.clear();
    std::vector<int>& turn = memo_->turns[sigma > 0 ? 1 : 0];
    const std::size_t rowCount = a_->size();
    const std::size_t columnCount = b_->size();
    const EndView* views[2] = {memo_->viewsA.data(), memo_->viewsB.data()};
    const StarEnd* ends[2] = {a_->data(), b_->data()};
    // The ends to look at, packed: the last turn first, then the ends
    // that came to this side since; without a turn, the rows and then
    // the columns.
    const bool kept = !turn.empty();
    // Row i is packed as 2i and column j as 2j + 1.
    int* candidates = room(candidates_, rowCount + columnCount);
    std::size_t count = 0;
    const auto addMissing = [&](const std::uint32_t* listed) {
        for (std::size_t i = 0; i < rowCount; ++i)
            if (!listed || listed[2 * i] != listing_)
                candidates[count++] = static_cast<int>(2 * i);
        for (std::size_t j = 0; j < columnCount; ++j)
            if (!listed || listed[2 * j + 1] != listing_)
                candidates[count++] = static_cast<int>(2 * j + 1);
    };
    if (kept) {
        // Twice the larger size makes room for both the even and the odd packed numbers.
        std::uint32_t* listed = room(listed_, 2 * std::max(rowCount, columnCount));
        // An end is listed when it carries the current stamp, so the marks need no clearing
        // between calls. When the stamp wraps round to 0 the old marks are wiped, or they could
        // match again.
        if (++listing_ == 0) {
            std::fill(listed_.begin(), listed_.end(), 0);
            listing_ = 1;
        }
        for (const int packed : turn) {
            candidates[count++] = packed;
            listed[packed] = listing_;
        }
        addMissing(listed);
    } else {
        addMissing(nullptr);
    }
    points_.resize(count);
    Point* point = points_.data();
    for (std::size_t c = 0; c < count; ++c) {
        const int packed = candidates[c];
        const int column = packed & 1;
        const int index = packed >> 1;
        const EndView& seen = views[column][index];
        // Drops ends that have left this side since the turn was kept, and also invalid ends and
        // those on the line, whose side is 0.
        if (seen.side * sigma <= 0)
            continue;
        const StarEnd& end = ends[column][index];
        *point++ = Point(end.x, end.y, seen.keyP, seen.keyQ, index, column != 0);
        if (seen.along) {
            std::size_t kind = column ? 4 : 0;
            // Lists 0 to 3 are for rows and 4 to 7 for columns, in the order of the bits. A column
            // with along 8 starts at 4, has nothing in its first two bits, goes on to 6 and lands
            // in list 7, keyQ high.
            for (std::uint8_t bits = seen.along; bits; bits = std::uint8_t(bits >> 2), kind += 2)
                if (bits & 3)
                    alongLine_[kind + ((bits & 2) ? 1 : 0)].push_back(index);
        }
    }
    points_.resize(static_cast<std::size_t>(point - points_.data()));
    const std::size_t n = points_.size();
    if (n == 0) {
        turn.clear();
        return;
    }
    // Rows from p against columns from q, and rows from q against
    // columns from p, each low against high.
    for (const auto& [rows, columns] : {std::pair<std::size_t, std::size_t>{0, 7}, {1, 6}, {2, 5}, {3, 4}})
        for (const int row : alongLine_[rows])
            for (const int column : alongLine_[columns])
                doubt(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    if (!kept) {
        // Sorting the keys alone makes the same comparisons, so the same
        // order, and moves a third of the bytes.
        Keyed* order = room(order_, n);
        for (std::size_t k = 0; k < n; ++k)
            order[k] = {points_[k].keyQ, static_cast<int>(k)};
        std::sort(order, order + n, [](const Keyed& s, const Keyed& t) { return s.key < t.key; });
        sorted_.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            sorted_[k] = points_[static_cast<std::size_t>(order[k].index)];
        points_.swap(sorted_);
    }
    // The keys are rounded and a kept turn is out of date, so the exact turns have the last word
    // on the order.
    settleOrder(qx_, qy_, sigma);
    // The turn kept for the next trial, the ranks around q and the keys
    // split, in one walk.
    turn.resize(n);
    Keyed* rowQ = room(rowsQ_, n);
    Keyed* columnQ = room(columnsQ_, n);
    int rank = 0;
    for (std::size_t k = 0; k < n; ++k) {
        Point& point = points_[k];
        // The rank rises only where the gap is not zero, so ends in line with q share one: gaps 5,
        // 0, 7 give ranks 0, 1, 1, 2.
        rank += k > 0 && gaps_[k] != 0;
        point.rankQ = rank;
        turn[k] = point.index * 2 + (point.column ? 1 : 0);
        *(point.column ? columnQ++ : rowQ++) = {point.keyQ, point.index};
    }
    const std::span<const Keyed> rowsQ{rowsQ_.data(), rowQ};
    const std::span<const Keyed> columnsQ{columnsQ_.data(), columnQ};
    // Before the next sort, which overwrites the order and the gaps around q.
    markNearTurns(qx_, qy_);
    // The turn around p differs from that around q only near the two.
    settleOrder(px_, py_, sigma);
    markNearTurns(px_, py_);
    // Mostly the two turns agree; then counts along the one do.
    Keyed* rowP = room(rowsP_, n);
    Keyed* columnP = room(columnsP_, n);
    bool agree = true;
    for (std::size_t k = 0; k < n; ++k) {
        const Point& point = points_[k];
        // Asks whether the ranks around q never fall along the order around p, which is what
        // countAlong needs.
        agree = agree && (k == 0 || points_[k - 1].rankQ <= point.rankQ);
        *(point.column ? columnP++ : rowP++) = {point.keyP, point.index};
    }
    // Rows seen from p with columns seen from q are the edges as they stand; the next call takes
    // the edges after the trade.
    markNearParallel({rowsP_.data(), rowP}, columnsQ);
    markNearParallel(rowsQ, {columnsP_.data(), columnP});
    if (agree) {
        countAlong(now, traded);
        return;
    }
    const std::size_t ranks = static_cast<std::size_t>(rank) + 1;
    // Two binary indexed trees over the ranks, one for the rows passed so far and one for the
    // columns. They start counting at 1, hence the extra place.
    treeRows_.assign(ranks + 1, 0);
    treeColumns_.assign(ranks + 1, 0);
    const auto add = [ranks](std::vector<int>& tree, int at) {
        // Adding the lowest set bit climbs to the next sum that covers the place: with 8 ranks,
        // rank 4 goes in at 5, 6 and 8.
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i <= ranks; i += i & (~i + 1))
            ++tree[i];
    };
    // How many of the ends in the tree rank below `at`.
    const auto below = [](const std::vector<int>& tree, int at) {
        long sum = 0;
        // Taking off the lowest set bit adds up the ranks 0 to at - 1. For rank 6 it reads places
        // 6 and 4, so an end of equal rank is not counted.
        for (std::size_t i = static_cast<std::size_t>(at); i > 0; i -= i & (~i + 1))
            sum += tree[i];
        return sum;
    };
    // Ends in line with p tie: none of them comes before another.
    forEachTie([&](std::size_t first, std::size_t end) {
        for (std::size_t h = first; h < end; ++h) {
            const Point& point = points_[h];
            if (point.column)
                now += below(treeRows_, point.rankQ);
            else
                traded += below(treeColumns_, point.rankQ);
        }
        for (std::size_t h = first; h < end; ++h)
            add(points_[h].column ? treeColumns_ : treeRows_, points_[h].rankQ);
    });
}

// Sorts the end into a kind: 0 plain above the line, 1 plain below, 2 valid but needing a closer
// look, 3 not to be counted. The lane loops count plain ends; kind 2 goes through countPair.
inline void grc::StarCrossings::layOne(Lanes& lanes, const EndView& seen, std::size_t k)
{
    lanes.fromPX[k] = seen.fromPX;
    lanes.fromPY[k] = seen.fromPY;
    lanes.fromQX[k] = seen.fromQX;
    lanes.fromQY[k] = seen.fromQY;
    lanes.keyP[k] = seen.keyP;
    lanes.keyQ[k] = seen.keyQ;
    // Whole or along the line: their two bytes at once.
    std::uint16_t slow;
    // Needs whole and along to stay next to each other, in that order, in EndView.
    std::memcpy(&slow, &seen.whole, sizeof slow);
    const double kind = !seen.valid ? 3.0 : slow != 0 ? 2.0 : seen.side > 0 ? 0.0 : 1.0;
    lanes.kind[k] = kind;
    // All bits set is not a number when read as a double; it serves as a mask for the lanes.
    constexpr double all = std::bit_cast<double>(~std::uint64_t(0));
    lanes.same[0][k] = kind == 0.0 ? all : 0.0;
    lanes.same[1][k] = kind == 1.0 ? all : 0.0;
}

// Lays out every end anew. Later moves are written over it by relay, as long as the number of ends
// stays the same.
inline void grc::StarCrossings::lay(Lanes& lanes, const std::vector<EndView>& views)
{
    const std::size_t n = views.size();
    lanes.size = n;
    // Padded to a multiple of eight with ends that never count.
    const std::size_t padded = (n + 7) & ~std::size_t(7);
    for (auto* field : {&lanes.fromPX, &lanes.fromPY, &lanes.fromQX, &lanes.fromQY, &lanes.keyP, &lanes.keyQ,
             &lanes.kind, &lanes.same[0], &lanes.same[1]}) {
        room(*field, padded);
        // With 13 ends the places 13 to 15 are cleared, since the vectors may still hold values of
        // a larger node.
        std::fill(field->begin() + static_cast<std::ptrdiff_t>(n),
            field->begin() + static_cast<std::ptrdiff_t>(padded), 0.0);
    }
    std::fill(lanes.kind.begin() + static_cast<std::ptrdiff_t>(n),
        lanes.kind.begin() + static_cast<std::ptrdiff_t>(padded), 3.0);
    // One place for each end is enough for against, which notes an end at most once.
    room(lanes.slow, n);
    for (std::size_t k = 0; k < n; ++k)
        layOne(lanes, views[k], k);
    noteApart(lanes);
    lanes.laid = true;
}

// Lanes not yet laid need nothing here, as lay will read the current views when they are first
// wanted.
inline void grc::StarCrossings::relay(
    Lanes& lanes, const std::vector<EndView>& views, const std::vector<int>& moved)
{
    if (!lanes.laid)
        return;
    // The ends of kind 2 change only with an end that was or is of it.
    bool apart = false;
    for (const int k : moved) {
        const auto at = static_cast<std::size_t>(k);
        apart = apart || lanes.kind[at] == 2.0;
        layOne(lanes, views[at], at);
        // Asked before and after the write, since an end can leave kind 2 as well as enter it.
        apart = apart || lanes.kind[at] == 2.0;
    }
    if (apart)
        noteApart(lanes);
}

inline void grc::StarCrossings::noteApart(Lanes& lanes)
{
    lanes.apart.clear();
    for (std::size_t k = 0; k < lanes.size; ++k)
        if (lanes.kind[k] == 2.0)
            lanes.apart.push_back(static_cast<int>(k));
}

// Counts the listed ends against all laid out ends. With ofRow the listed ends are rows and the
// lanes columns, without it the other way round. Wide lanes take the plain ends in bulk and hand
// special ends to against; otherwise against takes them one by one.
template <bool ofRow>
inline void grc::StarCrossings::againstAll(
    const std::vector<int>& listed, Lanes& lanes, long& now, long& traded)
{
#if defined(GRC_WIDE_LANES)
    if (grc::laneWidth >= 4) {
        const grc::LaneColumns columns = columnsOf(lanes);
        const std::vector<EndView>& views = ofRow ? memo_->viewsA : memo_->viewsB;
        // The plain ends above the line p-q from the front, those below
        // from the back: each side takes one run of the lane loop.
        const std::size_t size = listed.size();
        // With 5 ends, 3 plain above, 1 plain below and 1 special, the places 0 to 2 and 4 are
        // filled and place 3 stays unused.
        int* plain = room(plain_, size);
        std::size_t upper = 0;
        std::size_t lower = size;
        for (const int k : listed) {
            const EndView& one = views[static_cast<std::size_t>(k)];
            // Valid, neither whole nor along the line: its bytes at once.
            std::uint32_t flags;
            // The low three bytes must be valid, whole and along, in this order, on a machine that
            // stores the low byte first. They equal 1 when the end is valid and has no mark.
            std::memcpy(&flags, &one.valid, sizeof flags);
            if ((flags & 0xffffffU) == 1U)
                plain[one.side > 0 ? upper++ : --lower] = k;
            else
                against<ofRow>(static_cast<std::size_t>(k), lanes, now, traded);
        }
        std::array<long, 2> ahead{0, 0};
        std::array<long, 2> behind{0, 0};
        std::size_t noted = 0;
        std::uint64_t* marks = room(marks_, lanes.size + 8);
        for (std::size_t side = 0; side < 2; ++side) {
            const int* ends = side == 0 ? plain : plain + lower;
            const std::size_t count = side == 0 ? upper : size - lower;
            if (count == 0)
                continue;
            // The number noted so far is passed on, so the pairs of the second side are added
            // behind those of the first.
            noted = grc::laneWidth == 8
                ? grc::plainPairsEight(columns, views.data(), ends, count, side, double(near_), ahead[side],
                    behind[side], marks, doubtfulPairs_, noted)
                : grc::plainPairsFour(columns, views.data(), ends, count, side, double(near_), ahead[side],
                    behind[side], marks, doubtfulPairs_, noted);
        }
        // The turns of a row against a column, and of a column against a
        // row the other way round; on the lower side the turns run the
        // other way.
        now += ofRow ? ahead[0] + behind[1] : behind[0] + ahead[1];
        traded += ofRow ? behind[0] + ahead[1] : ahead[0] + behind[1];
        for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, upper}, {lower, size}})
            for (std::size_t e = first; e < last; ++e) {
                const auto fixed = static_cast<std::size_t>(plain[e]);
                // The ends of kind 2 belong to neither run of the lane loop and are paired one by
                // one.
                for (const int at : lanes.apart) {
                    const auto k = static_cast<std::size_t>(at);
                    countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
                }
            }
        for (const std::uint64_t pair : std::span<const std::uint64_t>(doubtfulPairs_.data(), noted)) {
            const auto fixed = static_cast<std::size_t>(pair >> 32);
            const auto k = static_cast<std::size_t>(pair & 0xffffffffU);
            // The lane loop knows only the loose bound near_; countPair holds these pairs against
            // the finer one and counts them by turn or by test.
            countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
        }
        return;
    }
#endif
    for (const int k : listed)
        against<ofRow>(static_cast<std::size_t>(k), lanes, now, traded);
}

// Counts one fixed end against the lanes. Pairs that the loop cannot decide are gathered in
// lanes.slow, which this overwrites, and then go to countPair with the row first.
template <bool ofRow>
inline void grc::StarCrossings::against(std::size_t fixed, Lanes& lanes, long& now, long& traded) const
{
    const EndView& one = (ofRow ? memo_->viewsA : memo_->viewsB)[fixed];
    if (!one.valid)
        return;
    const std::size_t n = lanes.size;
    const double* kind = lanes.kind.data();
    int* slow = lanes.slow.data();
    std::size_t slowCount = 0;
    if (one.whole || one.along) {
        for (std::size_t k = 0; k < n; ++k) {
            // Written each time and kept only when the kind is not 3, which spares a branch. The
            // place written is never past k, so the list cannot overrun.
            slow[slowCount] = static_cast<int>(k);
            slowCount += kind[k] != 3.0;
        }
    } else {
        // The kind of the plain ends on the same side; plain ends on the other side cannot cross
        // with this one.
        const double want = one.side > 0 ? 0.0 : 1.0;
        // The turns from this end to the other; the pair's doubt does not
        // depend on which of the two is the row.
        long bothAhead = 0;
        long bothBehind = 0;
        slowCount = grc::plainPairsTwo(
            columnsOf(lanes), one, want, double(near_), bothAhead, bothBehind, slow, slowCount);
        // The turns of a row against a column; on the lower side the
        // turns run the other way.
        const long ahead = ofRow ? bothAhead : bothBehind;
        const long behind = ofRow ? bothBehind : bothAhead;
        now += want == 0.0 ? ahead : behind;
        traded += want == 0.0 ? behind : ahead;
        for (const int at : lanes.apart) {
            const auto k = static_cast<std::size_t>(at);
            countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
        }
    }
    for (std::size_t s = 0; s < slowCount; ++s) {
        const auto k = static_cast<std::size_t>(slow[s]);
        countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
    }
}
