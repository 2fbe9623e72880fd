// The order of nodes on a cluster's circle: crossing counts, adjacent swaps
// and the placing of tree nodes beside their parents.
#include "GRCLanes.h"
#include "GRCListRanks.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool strictlyBetween(double v, double a, double b)
{
    return std::min(a, b) < v && v < std::max(a, b);
}

GRDList* edgesOfKind(GRNode* node, int kind)
{
    GRCNode* view = pICNode(node);
    switch (kind) {
    case 1:
        return view->pInCEdgeDList();
    case 2:
        return view->pOutCEdgeDList();
    case 3:
        return view->pSubSiteOutEdgeDList();
    default:
        return nullptr;
    }
}

long positionOf(GRDList* list, GRObject* object)
{
    long position = 1;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb(), ++position)
        if (cell->pObject() == object)
            return position;
    return 0;
}

} // namespace

namespace {

// The crossing test on coordinates: the segment p-q of slope other against
// (x1, y1)-(x2, y2) of slope m. A slope is (from y - to y) / (from x - to x),
// used only for a segment that is not vertical.
int segmentsCross(
    long px, long py, long qx, long qy, long x1, long y1, long x2, long y2, double m, double other)
{
    if ((px == x1 && py == y1) || (px == x2 && py == y2) || (qx == x1 && qy == y1) || (qx == x2 && qy == y2))
        return 0;
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    const bool otherVertical = px == qx;
    const bool otherHorizontal = py == qy;
    if ((vertical && otherVertical) || (horizontal && otherHorizontal) || (vertical && horizontal)
        || (otherVertical && otherHorizontal))
        return 0;
    // Where a segment along an axis meets the other's line, in doubles.
    const auto yOnLine = [](long ax, long ay, long bx, long by, long x) {
        return static_cast<double>(ay)
            + static_cast<double>(x - ax) * static_cast<double>(by - ay) / static_cast<double>(bx - ax);
    };
    const auto xOnLine = [](long ax, long ay, long bx, long by, long y) {
        return static_cast<double>(ax)
            + static_cast<double>(y - ay) * static_cast<double>(bx - ax) / static_cast<double>(by - ay);
    };
    if (vertical)
        return strictlyBetween(x1, px, qx) && strictlyBetween(yOnLine(px, py, qx, qy, x1), y1, y2) ? 1 : 0;
    if (otherVertical)
        return strictlyBetween(px, x1, x2) && strictlyBetween(yOnLine(x1, y1, x2, y2, px), py, qy) ? 1 : 0;
    if (horizontal)
        return strictlyBetween(y1, py, qy) && strictlyBetween(xOnLine(px, py, qx, qy, y1), x1, x2) ? 1 : 0;
    if (otherHorizontal)
        return strictlyBetween(py, y1, y2) && strictlyBetween(xOnLine(x1, y1, x2, y2, py), px, qx) ? 1 : 0;
    if (std::fabs(m - other) <= 0.001)
        return 0;
    const double x = (static_cast<double>(py - y1) + m * x1 - other * px) / (m - other);
    const double xLow = std::max(std::min(x1, x2), std::min(px, qx));
    const double xHigh = std::min(std::max(x1, x2), std::max(px, qx));
    if (!(xLow < x && x < xHigh))
        return 0;
    const double y = y1 + m * (x - x1);
    const double yLow = std::max(std::min(y1, y2), std::min(py, qy));
    const double yHigh = std::min(std::max(y1, y2), std::max(py, qy));
    return yLow < y && y < yHigh ? 1 : 0;
}

// An edge between two centres, with its bounding box: segments whose boxes
// are apart cannot cross, so the box saves the full test for most pairs.
double slopeOf(long x1, long y1, long x2, long y2)
{
    return x1 == x2 ? 0.0 : static_cast<double>(y1 - y2) / static_cast<double>(x1 - x2);
}

struct Segment {
    long x1;
    long y1;
    long x2;
    long y2;
    long left;
    long right;
    long bottom;
    long top;
    double slope;
};

Segment segment(long x1, long y1, long x2, long y2)
{
    return {x1, y1, x2, y2, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
        slopeOf(x1, y1, x2, y2)};
}

// The ends' centres of every edge of the list, read once: a node's centre
// goes through its collapse transforms.
void segmentsOf(GRDList* edges, std::vector<Segment>& segments)
{
    segments.clear();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        segments.push_back(segment(
            edge->pFromNode()->x(), edge->pFromNode()->y(), edge->pToNode()->x(), edge->pToNode()->y()));
    }
}

// Whether the segment e of the first list crosses f of the second, as the
// crossing counts take them.
int crossingOf(const Segment& e, const Segment& f)
{
    // A crossing lies strictly inside both boxes.
    if (f.right < e.left || e.right < f.left || f.top < e.bottom || e.top < f.bottom)
        return 0;
    return segmentsCross(f.x1, f.y1, f.x2, f.y2, e.x1, e.y1, e.x2, e.y2, e.slope, f.slope);
}

long crossOf(long ax, long ay, long bx, long by)
{
    return ax * by - ay * bx;
}

// Whether segments p-a and q-b cross at a point inside both, exactly.
bool crossProperly(long px, long py, long ax, long ay, long qx, long qy, long bx, long by)
{
    const auto side = [](long x1, long y1, long x2, long y2, long x3, long y3) {
        const long c = crossOf(x2 - x1, y2 - y1, x3 - x1, y3 - y1);
        return (c > 0) - (c < 0);
    };
    return side(px, py, ax, ay, qx, qy) * side(px, py, ax, ay, bx, by) < 0
        && side(qx, qy, bx, by, px, py) * side(qx, qy, bx, by, ax, ay) < 0;
}

using grc::EndView;
using grc::maxSkew;
using grc::nearAngle;
using grc::StarEnd;

// The ends of one node laid out field by field for the loop of a moved
// end against all of them: the places from p and q as doubles (exact
// below 2^25, and so are the turns), the angle estimates, and what the
// end is: 0 above the line p-q, 1 below, 2 whole or nearly along the
// line (every pair with it goes to countPair), 3 not counted.
struct Lanes {
    std::vector<double> fromPX;
    std::vector<double> fromPY;
    std::vector<double> fromQX;
    std::vector<double> fromQY;
    std::vector<double> keyP;
    std::vector<double> keyQ;
    std::vector<double> kind;
    // For each side, all bits set where the kind is that side: a mask the
    // four-at-a-time loop takes as it is.
    std::array<std::vector<double>, 2> same;
    // The pairs left to countPair, and the ends of kind 2.
    std::vector<int> slow;
    std::vector<int> apart;
    std::size_t size = 0;
    // Whether the lanes hold the views as they are.
    bool laid = false;
};

// The laid out ends as the lane loops take them.
grc::LaneColumns columnsOf(const Lanes& lanes)
{
    return {lanes.fromPX.data(), lanes.fromPY.data(), lanes.fromQX.data(), lanes.fromQY.data(),
        lanes.keyP.data(), lanes.keyQ.data(), lanes.kind.data(), {lanes.same[0].data(), lanes.same[1].data()},
        lanes.size};
}

// One trial at a place in the list kept for the next trial there. The
// centres of a place never change, so a node of the last pair keeps the
// views of its ends but for those whose node moved since or became one of
// the pair, wherever it stands in the pair now; when both nodes stay, the
// last turn orders start the sorts, so that the few ends that moved one
// place along the ring are all the sorts have to move.
struct StarMemo {
    int u = -1;
    int v = -1;
    long time = 0;
    long px = 0;
    long py = 0;
    long qx = 0;
    long qy = 0;
    // Whether nothing is kept of the ends of a, of b: all are looked at.
    bool freshA = true;
    bool freshB = true;
    // The last trial's counts, now and traded, when it was of the same two
    // nodes at the same ends of the pair.
    bool counted = false;
    long now = 0;
    long traded = 0;
    std::vector<StarEnd> a;
    std::vector<StarEnd> b;
    std::vector<EndView> viewsA;
    std::vector<EndView> viewsB;
    // The views laid out, while they stay as they are.
    Lanes lanesA;
    Lanes lanesB;
    // The ends that moved, by their places in a and b.
    std::vector<int> movedA;
    std::vector<int> movedB;
    // Each side's ends in their last turn around q: place * 2, plus 1 for
    // an end of b.
    std::array<std::vector<int>, 2> turns;
};

// The crossings between the edges of two nodes, every edge with one end at
// its node, as they stand and with the two nodes' centres traded: for many
// edges in n log n of them, for a few pair by pair four pairs a step.
//
// Segments p-a and q-b cross exactly when, of the ends on one side of the
// line p-q, a comes before b both in the turn around p and in the turn
// around q, which a sweep in the one order with a tree over the ranks of the
// other counts. The crossing test on doubles agrees with that except for
// near-parallel pairs (its slope tolerance) and where its rounding could
// tip a comparison: a segment close to an axis, or an end almost on the
// other segment's line. Rounding moves the meeting point by a few units in
// the last place of the largest coordinate over the sine of the angle
// between the lines, and the meeting point lies the distance of that end
// from the other line over the same sine away from the end, so an end
// farther than a small multiple of that from the line is safe. The doubtful
// pairs, found beside each end in the turn orders, are counted by the test
// itself.
class StarCrossings {
public:
    // The largest coordinate: trades only exchange centres, so it holds for
    // a whole run of swaps. Up to 2^25 the products of the angle estimates
    // are exact in doubles.
    explicit StarCrossings(long largest)
        : usable_(largest < (1L << 25))
    {
        constexpr double skew = double(maxSkew + 1);
        const double c = double(std::max(largest, 1L));
        safe_ = 3e-14 * c * skew * skew;
        near_ = static_cast<long>(std::ceil(safe_ * 3.0 * c));
    }
    bool usable() const { return usable_; }
    // The rows are the edges of the node at p, the columns those of the node
    // at q; the memo holds their ends, a and b, with what is kept of them.
    void aim(long px, long py, long qx, long qy, StarMemo& memo)
    {
        px_ = px;
        py_ = py;
        qx_ = qx;
        qy_ = qy;
        lineX_ = qx - px;
        lineY_ = qy - py;
        lineWX_ = double(lineX_);
        lineWY_ = double(lineY_);
        memo_ = &memo;
        a_ = &memo.a;
        b_ = &memo.b;
    }
    // The crossings of the pairs with an end among the moved ones, each
    // pair as the full count takes it: by the test where that count doubts
    // the exact verdict, else exactly. What a trial's counts lose and gain
    // by a few moved ends. The other node's ends are laid out once and kept
    // while their views stay; after the moves only the moved ones are laid
    // out again.
    void countMoved(long& now, long& traded, bool afterMoves)
    {
        StarMemo& memo = *memo_;
        const std::vector<int>& movedA = memo.movedA;
        const std::vector<int>& movedB = memo.movedB;
        Lanes& rows = memo.lanesA;
        Lanes& columns = memo.lanesB;
        if (afterMoves) {
            relay(columns, memo.viewsB, movedB);
        } else {
            if (!movedA.empty() && !columns.laid)
                lay(columns, memo.viewsB);
            // A pair of two moved ends is counted with the row.
            if (!movedB.empty()) {
                if (!rows.laid)
                    lay(rows, memo.viewsA);
                bool apart = false;
                for (const int i : movedA) {
                    apart = apart || rows.kind[static_cast<std::size_t>(i)] == 2.0;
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
        if (afterMoves)
            relay(rows, memo.viewsA, movedA);
    }
    // Counts the whole trial pair by pair as countMoved does, which for a
    // few ends a side costs less than the sorts. The turns are not kept.
    void countEvery(long& now, long& traded)
    {
        StarMemo& memo = *memo_;
        lookAtMoved();
        for (auto& turn : memo.turns)
            turn.clear();
        relay(memo.lanesA, memo.viewsA, memo.movedA);
        relay(memo.lanesB, memo.viewsB, memo.movedB);
        now = 0;
        traded = 0;
        // The node with fewer ends walks the other's laid out ends.
        const bool byRows = memo.viewsA.size() <= memo.viewsB.size();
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
    // Counts the whole trial afresh.
    void count(long& now, long& traded)
    {
        StarMemo& memo = *memo_;
        doubtful_.clear();
        const std::vector<StarEnd>& a = memo.a;
        const std::vector<StarEnd>& b = memo.b;
        lookAtMoved();
        relay(memo.lanesA, memo.viewsA, memo.movedA);
        relay(memo.lanesB, memo.viewsB, memo.movedB);
        if (memo.freshA || memo.freshB)
            for (auto& turn : memo.turns)
                turn.clear();
        const EndView* rows = memo.viewsA.data();
        const EndView* columns = memo.viewsB.data();
        now = 0;
        traded = 0;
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
        std::sort(doubtful_.begin(), doubtful_.end());
        doubtful_.erase(std::unique(doubtful_.begin(), doubtful_.end()), doubtful_.end());
        for (const std::uint64_t at : doubtful_) {
            const auto i = static_cast<std::size_t>(at >> 32);
            const auto j = static_cast<std::size_t>(at & 0xffffffffU);
            if (!rows[i].whole && !columns[j].whole)
                settle(i, j, now, traded);
        }
    }
    // Looks at the ends of a fresh side, else at those that moved.
    void lookAtMoved()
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
            const grc::StarAim aim{
                double(px_), double(py_), double(qx_), double(qy_), lineWX_, lineWY_, safe_};
            const auto lookFour = [&aim](bool fresh, const std::vector<StarEnd>& ends,
                                      std::vector<EndView>& views, const std::vector<int>& moved) {
                if (fresh)
                    views.resize(ends.size());
                const std::size_t count = fresh ? ends.size() : moved.size();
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

private:
    struct Point {
        // Left as it is: the scratch grows and shrinks at every count, and
        // every point is written before it is read.
        Point() { }
        Point(long atX, long atY, double p, double q, int at, bool ofColumn)
            : x(atX)
            , y(atY)
            , keyP(p)
            , keyQ(q)
            , index(at)
            , rankQ(0)
            , column(ofColumn)
        {
        }
        long x;
        long y;
        double keyP;
        double keyQ;
        int index;
        int rankQ;
        bool column;
    };
    struct Keyed {
        double key;
        int index;
    };
    // Scratch of at least n items, grown only, so that no call clears it.
    template <class T> static T* room(std::vector<T>& items, std::size_t n)
    {
        if (items.size() < n)
            items.resize(n);
        return items.data();
    }
    // At least the length of the segment from the centre to the point.
    template <class End> static long reach(const End& end, long cx, long cy)
    {
        return std::labs(end.x - cx) + std::labs(end.y - cy);
    }
    // Whether a segment that far apart along the axes is neither close to
    // one axis nor to the other.
    static bool tameApart(long apartX, long apartY)
    {
        const long low = std::min(apartX, apartY);
        const long high = std::max(apartX, apartY);
        return low > 0 && high <= maxSkew * low;
    }
    // Edges to one and the same place share an end and never cross.
    void doubt(std::size_t i, std::size_t j)
    {
        const StarEnd& a = (*a_)[i];
        const StarEnd& b = (*b_)[j];
        if (a.x != b.x || a.y != b.y)
            doubtful_.push_back(std::uint64_t(i) << 32 | j);
    }
    // Counts a pair, now and traded, as the full count does: by the test
    // where one of its ends goes through the test whole or the pair is
    // doubtful there, else by the turns around both centres.
    void countPair(std::size_t i, std::size_t j, long& now, long& traded) const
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
            if ((a.x != b.x || a.y != b.y)
                && ((row.partner & column.along) || std::fabs(row.keyP - column.keyQ) <= nearAngle
                    || std::fabs(row.keyQ - column.keyP) <= nearAngle || nearTurn(turnP, px_, py_)
                    || nearTurn(turnQ, qx_, qy_))) {
                test(i, j, now, traded);
                return;
            }
        }
        if (row.side > 0) {
            now += turnP > 0 && turnQ > 0;
            traded += turnP < 0 && turnQ < 0;
        } else {
            now += turnP < 0 && turnQ < 0;
            traded += turnP > 0 && turnQ > 0;
        }
    }
    // The test's verdict on a pair, now and traded.
    void test(std::size_t i, std::size_t j, long& now, long& traded) const
    {
        const StarEnd& a = (*a_)[i];
        const StarEnd& b = (*b_)[j];
        const auto edge = [](const StarEnd& end, long x, long y) {
            return end.outward ? segment(x, y, end.x, end.y) : segment(end.x, end.y, x, y);
        };
        now += crossingOf(edge(a, px_, py_), edge(b, qx_, qy_));
        traded += crossingOf(edge(a, qx_, qy_), edge(b, px_, py_));
    }
    // Replaces the exact verdict on a pair, now and traded, by the test's.
    void settle(std::size_t i, std::size_t j, long& now, long& traded) const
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
    // Looks at the end against the line p-q. Segments close to an axis, or
    // with an end almost on the line p-q, go through the test whole. Inlined
    // in the loops that look at the ends one by one.
    __attribute__((always_inline)) void view(const StarEnd& end, EndView& seen) const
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
        seen.whole = !tameApart(apartPX, apartPY) || !tameApart(apartQX, apartQY)
            || double(std::labs(side)) <= safe_ * double(std::max(apartPX + apartPY, apartQX + apartQY));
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
        const auto along = static_cast<unsigned>((keyP < nearAngle) | (keyP > 2.0 - nearAngle) << 1
            | (keyQ < nearAngle) << 2 | (keyQ > 2.0 - nearAngle) << 3);
        // Rows from p against columns from q, and rows from q against
        // columns from p, each low against high: the bits reversed.
        static constexpr std::uint8_t reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        seen.along = static_cast<std::uint8_t>(along);
        seen.partner = reversed[along];
    }
    // An estimate of the angle of the point (dx, dy) from a centre against
    // the line p-q, from 0 to 2 on the point's side, its slope at most 1.
    double keyAround(double dx, double dy, double sigma) const
    {
        const double along = lineWX_ * dx + lineWY_ * dy;
        const double across = sigma * (lineWX_ * dy - lineWY_ * dx);
        return along >= 0.0 ? across / (along + across) : 1.0 - along / (across - along);
    }
    // Pairs of a row and a column whose directions, from their own centres,
    // lie within the slope tolerance; the angles differ at least as much as
    // the slopes and the estimates at most as much as the angles. Both come
    // in their turn orders.
    void markNearParallel(std::span<const Keyed> rows, std::span<const Keyed> columns)
    {
        const std::size_t count = columns.size();
        const Keyed* column = columns.data();
        std::size_t first = 0;
        for (const Keyed& row : rows) {
            while (first < count && column[first].key < row.key - nearAngle)
                ++first;
            for (std::size_t k = first; k < count && column[k].key <= row.key + nearAngle; ++k)
                doubt(static_cast<std::size_t>(row.index), static_cast<std::size_t>(column[k].index));
        }
    }
    // Sorts the points into the exact turn around c from an order close to
    // it, and notes the turn between each point and the one before.
    void settleOrder(long cx, long cy, int sigma)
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
        for (std::size_t k = 1; k < n; ++k) {
            if (!before(points[k], points[k - 1]))
                continue;
            const Point held = points[k];
            std::size_t at = k;
            for (; at > 0 && before(held, points[at - 1]); --at)
                points[at] = points[at - 1];
            points[at] = held;
            moves += k - at;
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
        noteGaps(cx, cy, sigma);
    }
    // Notes the turn between each point and the one before it, and where it
    // is small; whether every point turns from the one before it the way
    // sigma goes, or not at all.
    bool noteGaps(long cx, long cy, int sigma)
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
    // Pairs of a row's end and a column's end almost in line with the centre.
    void markNearTurns(long cx, long cy)
    {
        const std::size_t n = points_.size();
        const Point* points = points_.data();
        const long near = near_;
        for (const std::size_t next : nearGaps_) {
            const std::size_t k = next - 1;
            const Point& first = points[k];
            for (std::size_t l = k + 1; l < n; ++l) {
                const Point& second = points[l];
                const long turn
                    = std::labs(crossOf(first.x - cx, first.y - cy, second.x - cx, second.y - cy));
                if (turn > near)
                    break;
                if (first.column != second.column
                    && double(turn) <= safe_ * double(std::max(reach(first, cx, cy), reach(second, cx, cy))))
                    doubt(static_cast<std::size_t>(first.column ? second.index : first.index),
                        static_cast<std::size_t>(first.column ? first.index : second.index));
            }
        }
    }
    // The counts of sideCounts when the ranks around q never fall along the
    // turn around p: the ends before one, not tied with it around p, rank
    // below it around q unless they tie with it there.
    void countAlong(long& now, long& traded) const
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
    // Calls `visit(first, end)` for each run of ends that tie in the turn
    // around p (no gap between them), in turn order.
    template <class Visit> void forEachTie(Visit visit) const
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
    // The exact crossings among the ends on one side of the line p-q: now a
    // row's end before a column's in both turns, traded the other way round.
    void sideCounts(int sigma, long& now, long& traded)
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
            std::uint32_t* listed = room(listed_, 2 * std::max(rowCount, columnCount));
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
            if (seen.side * sigma <= 0)
                continue;
            const StarEnd& end = ends[column][index];
            *point++ = Point(end.x, end.y, seen.keyP, seen.keyQ, index, column != 0);
            if (seen.along) {
                std::size_t kind = column ? 4 : 0;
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
        for (const auto& [rows, columns] :
            {std::pair<std::size_t, std::size_t>{0, 7}, {1, 6}, {2, 5}, {3, 4}})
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
        settleOrder(qx_, qy_, sigma);
        // The turn kept for the next trial, the ranks around q and the keys
        // split, in one walk.
        turn.resize(n);
        Keyed* rowQ = room(rowsQ_, n);
        Keyed* columnQ = room(columnsQ_, n);
        int rank = 0;
        for (std::size_t k = 0; k < n; ++k) {
            Point& point = points_[k];
            rank += k > 0 && gaps_[k] != 0;
            point.rankQ = rank;
            turn[k] = point.index * 2 + (point.column ? 1 : 0);
            *(point.column ? columnQ++ : rowQ++) = {point.keyQ, point.index};
        }
        const std::span<const Keyed> rowsQ{rowsQ_.data(), rowQ};
        const std::span<const Keyed> columnsQ{columnsQ_.data(), columnQ};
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
            agree = agree && (k == 0 || points_[k - 1].rankQ <= point.rankQ);
            *(point.column ? columnP++ : rowP++) = {point.keyP, point.index};
        }
        markNearParallel({rowsP_.data(), rowP}, columnsQ);
        markNearParallel(rowsQ, {columnsP_.data(), columnP});
        if (agree) {
            countAlong(now, traded);
            return;
        }
        const std::size_t ranks = static_cast<std::size_t>(rank) + 1;
        treeRows_.assign(ranks + 1, 0);
        treeColumns_.assign(ranks + 1, 0);
        const auto add = [ranks](std::vector<int>& tree, int at) {
            for (std::size_t i = static_cast<std::size_t>(at) + 1; i <= ranks; i += i & (~i + 1))
                ++tree[i];
        };
        // How many of the ends in the tree rank below `at`.
        const auto below = [](const std::vector<int>& tree, int at) {
            long sum = 0;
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

    static void layOne(Lanes& lanes, const EndView& seen, std::size_t k)
    {
        lanes.fromPX[k] = seen.fromPX;
        lanes.fromPY[k] = seen.fromPY;
        lanes.fromQX[k] = seen.fromQX;
        lanes.fromQY[k] = seen.fromQY;
        lanes.keyP[k] = seen.keyP;
        lanes.keyQ[k] = seen.keyQ;
        // Whole or along the line: their two bytes at once.
        std::uint16_t slow;
        std::memcpy(&slow, &seen.whole, sizeof slow);
        const double kind = !seen.valid ? 3.0 : slow != 0 ? 2.0 : seen.side > 0 ? 0.0 : 1.0;
        lanes.kind[k] = kind;
        constexpr double all = std::bit_cast<double>(~std::uint64_t(0));
        lanes.same[0][k] = kind == 0.0 ? all : 0.0;
        lanes.same[1][k] = kind == 1.0 ? all : 0.0;
    }
    static void lay(Lanes& lanes, const std::vector<EndView>& views)
    {
        const std::size_t n = views.size();
        lanes.size = n;
        // Padded to a multiple of eight with ends that never count.
        const std::size_t padded = (n + 7) & ~std::size_t(7);
        for (auto* field : {&lanes.fromPX, &lanes.fromPY, &lanes.fromQX, &lanes.fromQY, &lanes.keyP,
                 &lanes.keyQ, &lanes.kind, &lanes.same[0], &lanes.same[1]}) {
            room(*field, padded);
            std::fill(field->begin() + static_cast<std::ptrdiff_t>(n),
                field->begin() + static_cast<std::ptrdiff_t>(padded), 0.0);
        }
        std::fill(lanes.kind.begin() + static_cast<std::ptrdiff_t>(n),
            lanes.kind.begin() + static_cast<std::ptrdiff_t>(padded), 3.0);
        room(lanes.slow, n);
        for (std::size_t k = 0; k < n; ++k)
            layOne(lanes, views[k], k);
        noteApart(lanes);
        lanes.laid = true;
    }
    // Lays out again the moved ends of laid out lanes.
    static void relay(Lanes& lanes, const std::vector<EndView>& views, const std::vector<int>& moved)
    {
        if (!lanes.laid)
            return;
        // The ends of kind 2 change only with an end that was or is of it.
        bool apart = false;
        for (const int k : moved) {
            const auto at = static_cast<std::size_t>(k);
            apart = apart || lanes.kind[at] == 2.0;
            layOne(lanes, views[at], at);
            apart = apart || lanes.kind[at] == 2.0;
        }
        if (apart)
            noteApart(lanes);
    }
    static void noteApart(Lanes& lanes)
    {
        lanes.apart.clear();
        for (std::size_t k = 0; k < lanes.size; ++k)
            if (lanes.kind[k] == 2.0)
                lanes.apart.push_back(static_cast<int>(k));
    }
    // Counts the pairs of each listed end, rows' when `ofRow`, with the laid
    // out ends of the other node, as `against` does.
    template <bool ofRow>
    void againstAll(const std::vector<int>& listed, Lanes& lanes, long& now, long& traded)
    {
#if defined(GRC_WIDE_LANES)
        if (grc::laneWidth >= 4) {
            const grc::LaneColumns columns = columnsOf(lanes);
            const std::vector<EndView>& views = ofRow ? memo_->viewsA : memo_->viewsB;
            // The plain ends above the line p-q from the front, those below
            // from the back: each side takes one run of the lane loop.
            const std::size_t size = listed.size();
            int* plain = room(plain_, size);
            std::size_t upper = 0;
            std::size_t lower = size;
            for (const int k : listed) {
                const EndView& one = views[static_cast<std::size_t>(k)];
                // Valid, neither whole nor along the line: its bytes at once.
                std::uint32_t flags;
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
                noted = grc::laneWidth == 8
                    ? grc::plainPairsEight(columns, views.data(), ends, count, side, double(near_),
                        ahead[side], behind[side], marks, doubtfulPairs_, noted)
                    : grc::plainPairsFour(columns, views.data(), ends, count, side, double(near_),
                        ahead[side], behind[side], marks, doubtfulPairs_, noted);
            }
            // The turns of a row against a column, and of a column against a
            // row the other way round; on the lower side the turns run the
            // other way.
            now += ofRow ? ahead[0] + behind[1] : behind[0] + ahead[1];
            traded += ofRow ? behind[0] + ahead[1] : ahead[0] + behind[1];
            for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, upper}, {lower, size}})
                for (std::size_t e = first; e < last; ++e) {
                    const auto fixed = static_cast<std::size_t>(plain[e]);
                    for (const int at : lanes.apart) {
                        const auto k = static_cast<std::size_t>(at);
                        countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
                    }
                }
            for (const std::uint64_t pair : std::span<const std::uint64_t>(doubtfulPairs_.data(), noted)) {
                const auto fixed = static_cast<std::size_t>(pair >> 32);
                const auto k = static_cast<std::size_t>(pair & 0xffffffffU);
                countPair(ofRow ? fixed : k, ofRow ? k : fixed, now, traded);
            }
            return;
        }
#endif
        for (const int k : listed)
            against<ofRow>(static_cast<std::size_t>(k), lanes, now, traded);
    }
    // Counts the pairs of one end, a row's when `ofRow`, with the laid out
    // ends of the other node, as countPair does. Most pairs are plain: both
    // ends on one side, neither whole nor doubtful; one loop without
    // branches counts them, and the others go to countPair.
    template <bool ofRow> void against(std::size_t fixed, Lanes& lanes, long& now, long& traded) const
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
                slow[slowCount] = static_cast<int>(k);
                slowCount += kind[k] != 3.0;
            }
        } else {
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

    bool usable_;
    // How far from another segment's line an end must be for the test's
    // rounding to be safe, per unit of that segment's length.
    double safe_ = 0.0;
    // The largest such distance times the longest segment.
    long near_ = 0;
    long px_ = 0;
    long py_ = 0;
    long qx_ = 0;
    long qy_ = 0;
    // The line from p to q, and as doubles.
    long lineX_ = 0;
    long lineY_ = 0;
    double lineWX_ = 0.0;
    double lineWY_ = 0.0;
    StarMemo* memo_ = nullptr;
    const std::vector<StarEnd>* a_ = nullptr;
    const std::vector<StarEnd>* b_ = nullptr;
    // Which ends the kept turn holds, by their packed places: those marked
    // with the current listing.
    std::vector<std::uint32_t> listed_;
    std::uint32_t listing_ = 0;
    std::vector<int> candidates_;
    // The rows' and then the columns' ends whose direction from p, then
    // from q, lies nearly along the line p-q, forwards and backwards.
    std::array<std::vector<int>, 8> alongLine_;
    std::vector<Keyed> rowsP_;
    std::vector<Keyed> columnsP_;
    std::vector<Keyed> rowsQ_;
    std::vector<Keyed> columnsQ_;
    std::vector<Point> points_;
    std::vector<Point> sorted_;
    std::vector<Keyed> order_;
    std::vector<int> places_;
    // The turn between each point and the one before it, and the points
    // where it is small.
    std::vector<long> gaps_;
    std::vector<std::size_t> nearGaps_;
    std::vector<int> treeRows_;
    std::vector<int> treeColumns_;
    std::vector<std::uint64_t> doubtful_;
    // The batch of plain ends against laid out lanes, and its doubtful pairs.
    std::vector<int> plain_;
    std::vector<int> everyEnd_;
    std::vector<std::uint64_t> doubtfulPairs_;
    // The doubtful lanes of one end of the batch.
    std::vector<std::uint64_t> marks_;
};

// The crossings of segments of the first list with those of the second,
// counted up to the limit at most.
long countCrossings(const std::vector<Segment>& first, const std::vector<Segment>& second,
    long limit = std::numeric_limits<long>::max())
{
    long crossings = 0;
    for (const Segment& e : first) {
        for (const Segment& f : second)
            crossings += crossingOf(e, f);
        if (crossings >= limit)
            return crossings;
    }
    return crossings;
}

// The nodes of an adjacent-swap run and the ends of their edges, numbered,
// with their centres read once and kept as the swaps exchange them.
class SwapBoard {
public:
    SwapBoard(GRDList* nodes, int kind)
    {
        for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
            const int at = number(node);
            if (!ends_[at].empty() || listed_[at])
                continue;
            listed_[at] = true;
            GRDList* edges = edgesOfKind(node, kind);
            for (GRDListOb* e = edges ? edges->pFirstDListOb() : nullptr; e; e = e->pNextDListOb()) {
                auto* edge = static_cast<GREdge*>(e->pObject());
                const int from = number(edge->pFromNode());
                const int to = number(edge->pToNode());
                ends_[at].push_back({from, to});
                farOf_[at].push_back(from == at ? to : from);
                if (from != at && to != at)
                    starShaped_[static_cast<std::size_t>(at)] = false;
            }
        }
        long largest = 0;
        for (std::size_t n = 0; n < x_.size(); ++n)
            largest = std::max({largest, std::labs(x_[n]), std::labs(y_[n])});
        stars_.emplace(largest);
    }
    int numberOf(GRNode* node) const { return numbers_.at(node); }
    // Whether u and v at each other's centres would leave fewer crossings
    // between the edges of u and those of v than they have now. The pair's
    // last judgement, when neither node has moved since, keeps its count of
    // each two edges as they cross now and traded: only the edges with an end
    // that moved since are counted again.
    // The pair stands at `slot` in the list: what a trial there keeps is
    // used by the next trial there.
    bool tradeHelps(int u, int v, std::uint64_t pair, std::size_t slot, long time)
    {
        // Two stars of a few edges each are counted faster pair by pair.
        if (stars_->usable() && starShaped_[static_cast<std::size_t>(u)]
            && starShaped_[static_cast<std::size_t>(v)] && ends_[u].size() * ends_[v].size() >= 16) {
            if (memos_.size() <= slot)
                memos_.resize(slot + 1);
            StarMemo& memo = memos_[slot];
            const bool samePlace = memo.u >= 0 && memo.u != memo.v && u != v && memo.px == x_[u]
                && memo.py == y_[u] && memo.qx == x_[v] && memo.qy == y_[v];
            // A node of the last pair that now stands at the other end takes
            // its ends along; the turns say which end is whose.
            if (samePlace && (u == memo.v || v == memo.u)) {
                std::swap(memo.u, memo.v);
                std::swap(memo.a, memo.b);
                std::swap(memo.viewsA, memo.viewsB);
                std::swap(memo.lanesA, memo.lanesB);
                // The test takes the two lists in order, so the counts of the
                // pair the other way round are not the old ones exchanged.
                memo.counted = false;
                for (auto& turn : memo.turns)
                    for (int& packed : turn)
                        packed ^= 1;
            }
            memo.freshA = !samePlace || memo.u != u;
            memo.freshB = !samePlace || memo.v != v;
            memo.lanesA.laid = memo.lanesA.laid && !memo.freshA;
            memo.lanesB.laid = memo.lanesB.laid && !memo.freshB;
            const bool kept = !memo.freshA && !memo.freshB && memo.counted;
            farEnds(u, u, v, memo.freshA, !memo.freshB, memo.time, memo.a, memo.movedA);
            farEnds(v, u, v, memo.freshB, !memo.freshA, memo.time, memo.b, memo.movedB);
            memo.u = u;
            memo.v = v;
            memo.time = time;
            memo.px = x_[u];
            memo.py = y_[u];
            memo.qx = x_[v];
            memo.qy = y_[v];
            long now = 0;
            long traded = 0;
            stars_->aim(x_[u], y_[u], x_[v], y_[v], memo);
            // With a few ends moved, the last counts change only by the pairs
            // they are in: those are counted before and after the move, which
            // pays up to one end in four.
            const std::size_t moved = memo.movedA.size() + memo.movedB.size();
            if (kept && 4 * moved <= memo.a.size() + memo.b.size()) {
                long lostNow = 0;
                long lostTraded = 0;
                stars_->countMoved(lostNow, lostTraded, false);
                moveEnds(u, u, v, memo.a, memo.movedA);
                moveEnds(v, u, v, memo.b, memo.movedB);
                stars_->lookAtMoved();
                stars_->countMoved(now, traded, true);
                now += memo.now - lostNow;
                traded += memo.traded - lostTraded;
            } else {
                moveEnds(u, u, v, memo.a, memo.movedA);
                moveEnds(v, u, v, memo.b, memo.movedB);
                // Up to about five dozen ends a side, pair by pair costs less.
                if (memo.a.size() * memo.b.size() <= 30 * (memo.a.size() + memo.b.size()))
                    stars_->countEvery(now, traded);
                else
                    stars_->count(now, traded);
            }
            memo.counted = true;
            memo.now = now;
            memo.traded = traded;
#ifndef NDEBUG
            fill(u, u, v, false, first_);
            fill(v, u, v, false, second_);
            fill(u, u, v, true, firstTraded_);
            fill(v, u, v, true, secondTraded_);
            assert(now == countCrossings(first_, second_));
            assert(traded == countCrossings(firstTraded_, secondTraded_));
#endif
            return traded < now;
        }
        fill(u, u, v, false, first_);
        fill(v, u, v, false, second_);
        fill(u, u, v, true, firstTraded_);
        fill(v, u, v, true, secondTraded_);
        const std::size_t rows = first_.size();
        const std::size_t columns = second_.size();
        auto [found, fresh] = judgements_.try_emplace(pair);
        Judgement& judgement = found->second;
        const bool whole = fresh || movedAt_[u] > judgement.time || movedAt_[v] > judgement.time;
        if (whole) {
            judgement.crossing.assign(2 * rows * columns, 0);
            judgement.now = 0;
            judgement.traded = 0;
        }
        std::uint8_t* now = judgement.crossing.data();
        std::uint8_t* traded = now + rows * columns;
        // Counts the two edges again as they cross now, or traded.
        const auto countNow = [&](std::size_t i, std::size_t j) {
            const std::size_t at = i * columns + j;
            const std::uint8_t cross = crossingOf(first_[i], second_[j]) != 0;
            judgement.now += cross - now[at];
            now[at] = cross;
        };
        const auto countTraded = [&](std::size_t i, std::size_t j) {
            const std::size_t at = i * columns + j;
            const std::uint8_t cross = crossingOf(firstTraded_[i], secondTraded_[j]) != 0;
            judgement.traded += cross - traded[at];
            traded[at] = cross;
        };
        const auto everyPair = [&](const auto& count) {
            for (std::size_t i = 0; i < rows; ++i)
                for (std::size_t j = 0; j < columns; ++j)
                    count(i, j);
        };
        // The pairs with an end that moved since the judgement.
        const auto movedPairs = [&](const auto& count) {
            const auto moved = [&](const std::pair<int, int>& ends) {
                return movedAt_[ends.first] > judgement.time || movedAt_[ends.second] > judgement.time;
            };
            rowDone_.assign(rows, false);
            for (std::size_t i = 0; i < rows; ++i) {
                if (moved(ends_[u][i])) {
                    rowDone_[i] = true;
                    for (std::size_t j = 0; j < columns; ++j)
                        count(i, j);
                }
            }
            for (std::size_t j = 0; j < columns; ++j)
                if (moved(ends_[v][j]))
                    for (std::size_t i = 0; i < rows; ++i)
                        if (!rowDone_[i])
                            count(i, j);
        };
        if (whole)
            everyPair(countNow);
        else
            movedPairs(countNow);
        // Without crossings now no trade can help, and the traded count waits
        // until there are some.
        if (judgement.now == 0) {
            judgement.tradedKnown = false;
        } else if (whole || !judgement.tradedKnown) {
            std::fill(traded, traded + rows * columns, 0);
            judgement.traded = 0;
            everyPair(countTraded);
            judgement.tradedKnown = true;
        } else {
            movedPairs(countTraded);
        }
        judgement.time = time;
        return judgement.traded < judgement.now;
    }
    // Whether a node at an end of an edge of u has moved since the time.
    bool movedSince(int u, long time) const
    {
        for (const auto& [from, to] : ends_[u])
            if (movedAt_[from] > time || movedAt_[to] > time)
                return true;
        return false;
    }
    void trade(int u, int v, long time)
    {
        std::swap(x_[u], x_[v]);
        std::swap(y_[u], y_[v]);
        movedAt_[u] = movedAt_[v] = time;
    }
    long x(int n) const
    {
        return x_[n];
    }
    long y(int n) const
    {
        return y_[n];
    }

private:
    int number(GRNode* node)
    {
        const auto [at, fresh] = numbers_.try_emplace(node, static_cast<int>(x_.size()));
        if (fresh) {
            x_.push_back(node->x());
            y_.push_back(node->y());
            movedAt_.push_back(0);
            ends_.emplace_back();
            farOf_.emplace_back();
            listed_.push_back(false);
            starShaped_.push_back(true);
        }
        return at->second;
    }
    // The far ends of the edges of `of`, one of the two nodes u and v: all
    // of them when fresh, else only noted in `moved`: those whose node moved
    // since the time or became or stopped being one of the two. When the
    // other node stays too, the two are those of the last look and no end
    // changed whether it counts.
    void farEnds(int of, int u, int v, bool fresh, bool otherStays, long since, std::vector<StarEnd>& ends,
        std::vector<int>& moved) const
    {
        const auto& edges = ends_[static_cast<std::size_t>(of)];
        moved.clear();
        if (fresh) {
            ends.resize(edges.size());
            StarEnd* end = ends.data();
            for (const auto& [from, to] : edges) {
                const int far = from == of ? to : from;
                *end++ = {x_[static_cast<std::size_t>(far)], y_[static_cast<std::size_t>(far)], from == of,
                    far != u && far != v};
            }
            return;
        }
        const int* farOf = farOf_[static_cast<std::size_t>(of)].data();
        const long* movedAt = movedAt_.data();
        const StarEnd* end = ends.data();
        const std::size_t n = edges.size();
#if defined(GRC_WIDE_LANES)
        if (otherStays && grc::laneWidth >= 4) {
            const std::size_t had = moved.size();
            moved.resize(had + n);
            moved.resize(had + grc::movedSinceFour(farOf, movedAt, since, n, moved.data() + had));
            return;
        }
#endif
        for (std::size_t i = 0; i < n; ++i) {
            const int far = farOf[i];
            if ((movedAt[far] > since) | (end[i].valid != ((far != u) & (far != v))))
                moved.push_back(static_cast<int>(i));
        }
    }
    // Brings the moved far ends of the edges of `of` to where they are now.
    void moveEnds(int of, int u, int v, std::vector<StarEnd>& ends, const std::vector<int>& moved) const
    {
        const auto& edges = ends_[static_cast<std::size_t>(of)];
        for (const int i : moved) {
            const auto [from, to] = edges[static_cast<std::size_t>(i)];
            const int far = from == of ? to : from;
            const auto at = static_cast<std::size_t>(far);
            StarEnd& end = ends[static_cast<std::size_t>(i)];
            end.x = x_[at];
            end.y = y_[at];
            end.valid = far != u && far != v;
        }
    }
    void fill(int of, int u, int v, bool traded, std::vector<Segment>& segments) const
    {
        const auto seen = [&](int n) { return traded && n == u ? v : traded && n == v ? u : n; };
        segments.clear();
        for (const auto& [from, to] : ends_[of]) {
            const int a = seen(from);
            const int b = seen(to);
            segments.push_back(segment(x_[a], y_[a], x_[b], y_[b]));
        }
    }

    std::unordered_map<GRNode*, int> numbers_;
    std::vector<long> x_;
    std::vector<long> y_;
    std::vector<long> movedAt_;
    std::vector<std::vector<std::pair<int, int>>> ends_;
    // The node at the other end of each edge of a star-shaped node.
    std::vector<std::vector<int>> farOf_;
    std::vector<bool> listed_;
    // Whether every edge of the node has an end at it.
    std::vector<bool> starShaped_;
    std::optional<StarCrossings> stars_;
    // What the last trial at each place in the list keeps.
    std::vector<StarMemo> memos_;
    std::vector<Segment> first_;
    std::vector<Segment> second_;
    std::vector<Segment> firstTraded_;
    std::vector<Segment> secondTraded_;
    struct Judgement {
        long time = 0;
        long now = 0;
        long traded = 0;
        bool tradedKnown = false;
        // Whether each edge of the one node crosses each of the other's,
        // now and then traded.
        std::vector<std::uint8_t> crossing;
    };
    std::vector<bool> rowDone_;
    std::unordered_map<std::uint64_t, Judgement> judgements_;
};

// What numberOfCrossings(edges, edges) counts among the pairs of which at
// least one edge meets a or b: all that exchanging a and b can change, as
// the other edges keep their ends.
long crossingsMeeting(GRDList* edges, GRNode* a, GRNode* b)
{
    thread_local std::vector<Segment> meeting;
    thread_local std::vector<Segment> rest;
    meeting.clear();
    rest.clear();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        const bool meets = from == a || from == b || to == a || to == b;
        (meets ? meeting : rest).push_back(segment(from->x(), from->y(), to->x(), to->y()));
    }
    // Both ways round, as the full count takes every pair.
    return countCrossings(meeting, meeting) + countCrossings(meeting, rest) + countCrossings(rest, meeting);
}

// A cluster's in nodes without its star's hub, numbered from 1, for the
// sub-site out nodes looking for places: read once for a whole pass and kept
// as the nodes trade cells.
class InRing {
public:
    explicit InRing(GRDList& inNodes)
    {
        for (GRDListOb* cell : GRDListCells(inNodes)) {
            cells_.push_back(cell);
            unique_ = at_.try_emplace(static_cast<GRNode*>(cell->pObject()), static_cast<long>(cells_.size()))
                          .second
                && unique_;
        }
    }
    long count() const { return static_cast<long>(cells_.size()); }
    GRDListOb* cell(long position) const { return cells_[static_cast<std::size_t>(position - 1)]; }
    // The first place of the node, 0 when it is not there.
    long positionOf(GRNode* node) const
    {
        if (unique_) {
            const auto found = at_.find(node);
            return found == at_.end() ? 0 : found->second;
        }
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i]->pObject() == node)
                return static_cast<long>(i) + 1;
        return 0;
    }
    // The objects of the cells at the two places trade cells.
    void trade(long first, long second)
    {
        GRCGraph::swapObjectPointers(cell(first), cell(second));
        if (unique_) {
            at_[static_cast<GRNode*>(cell(first)->pObject())] = first;
            at_[static_cast<GRNode*>(cell(second)->pObject())] = second;
        }
    }

private:
    std::vector<GRDListOb*> cells_;
    std::unordered_map<GRNode*, long> at_;
    bool unique_ = true;
};

// Tries the sub-site out node at the places from the middle of the ring out
// toward its own, taking the first that adds no crossings among the edges.
int betterPlaceFor(InRing& ring, GRNode* node, GRDList* edges)
{
    const long count = ring.count();
    const long mid = count / 2 + 1;
    const long f = ring.positionOf(node);
    const long limit = f ? std::labs(f - mid) : 0;
    // Positions mid, mid + 1, mid - 1, mid + 2, ...; once a sub-site out node
    // is met, only its direction is followed.
    int onlyDirection = 0;
    long forward = 0;
    long backward = 0;
    for (long tried = 0; tried < limit; ++tried) {
        long position = 0;
        int direction = 0;
        if (tried == 0) {
            position = mid;
            direction = 1;
        } else if (onlyDirection >= 0 && (onlyDirection > 0 || tried % 2 == 1)) {
            position = mid + ++forward;
            direction = 1;
        } else {
            position = mid - ++backward;
            direction = -1;
        }
        if (position < 1 || position > count)
            break;
        auto* candidate = static_cast<GRNode*>(ring.cell(position)->pObject());
        if (candidate == node)
            break;
        if (pICNode(candidate)->subSiteOutNode()) {
            onlyDirection = direction;
            continue;
        }
        const long before = crossingsMeeting(edges, node, candidate);
        GRCGraph::swapNodeCenters(node, candidate);
        if (crossingsMeeting(edges, node, candidate) <= before) {
            ring.trade(f, position);
            return 1;
        }
        GRCGraph::swapNodeCenters(node, candidate);
    }
    return 0;
}

} // namespace

int GRCGraph::checkIfEdgesCross(GRNode* p, GRNode* q, long x1, long y1, long x2, long y2, double m)
{
    return segmentsCross(
        p->x(), p->y(), q->x(), q->y(), x1, y1, x2, y2, m, slopeOf(p->x(), p->y(), q->x(), q->y()));
}

long GRCGraph::numberOfCrossings(GRDList* a, GRDList* b)
{
    if (!a || !b)
        return 0;
    thread_local std::vector<Segment> first;
    thread_local std::vector<Segment> second;
    segmentsOf(a, first);
    segmentsOf(b, second);
    return countCrossings(first, second);
}

void GRCGraph::swapNodeCenters(GRNode* a, GRNode* b)
{
    const long ax = a->x();
    const long ay = a->y();
    a->moveTo(b->x(), b->y());
    b->moveTo(ax, ay);
}

void GRCGraph::swapObjectPointers(GRDListOb* a, GRDListOb* b)
{
    const GRDListOb held(*a);
    *a = *b;
    *b = held;
}

int GRCGraph::swapCNodePositions(GRDList* nodes, int kind)
{
    // A swap lowers the crossings between the two nodes' edges only, which
    // may raise them elsewhere, so passes can go round in circles; as many
    // passes as there are nodes sort any order a bubble sort can.
    int swapped = 0;
    long passes = nodes->itemsInDList();
    SwapBoard board(nodes, kind);
    // Nodes of one size only ever stand where one of them stood, so they can
    // go to their last places once at the end: every move places all the
    // node's pads again.
    bool oneSize = true;
    for (GRDListOb* cell = nodes->pFirstDListOb(); cell && oneSize; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        auto* first = static_cast<GRNode*>(nodes->pFirstDListOb()->pObject());
        oneSize = node->width() == first->width() && node->height() == first->height();
    }
    // A pair that kept its order is judged again only after a node at an end
    // of its edges has moved: until then the counts would come out the same.
    long clock = 0;
    std::unordered_map<std::uint64_t, long> judgedAt;
    do {
        swapped = 0;
        std::size_t slot = 0;
        for (GRDListOb* cell = nodes->pFirstDListOb(); cell && cell->pNextDListOb();
             cell = cell->pNextDListOb(), ++slot) {
            GRDListOb* next = cell->pNextDListOb();
            auto* u = static_cast<GRNode*>(cell->pObject());
            auto* v = static_cast<GRNode*>(next->pObject());
            const int iu = board.numberOf(u);
            const int iv = board.numberOf(v);
            const std::uint64_t pair = static_cast<std::uint64_t>(iu) << 32 | static_cast<std::uint32_t>(iv);
            const auto [judged, fresh] = judgedAt.try_emplace(pair, clock);
            if (!fresh) {
                if (!board.movedSince(iu, judged->second) && !board.movedSince(iv, judged->second))
                    continue;
                judged->second = clock;
            }
            // The trial exchange of centres is counted in place: moving the
            // nodes there and back would move all their pads twice.
            if (board.tradeHelps(iu, iv, pair, slot, clock)) {
                if (!oneSize)
                    swapNodeCenters(u, v);
                swapObjectPointers(cell, next);
                swapped = 1;
                board.trade(iu, iv, ++clock);
            }
        }
    } while (swapped && --passes > 0);
    if (oneSize) {
        for (GRDListOb* cell = nodes->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* node = static_cast<GRNode*>(cell->pObject());
            const int at = board.numberOf(node);
            if (node->x() != board.x(at) || node->y() != board.y(at))
                node->moveTo(board.x(at), board.y(at));
        }
    }
    return swapped;
}

long GRCluster::positionIn(
    GRDList& list, GRDListIndex& cells, std::unique_ptr<GRCListRanks>& ranks, GRNode* n)
{
    if (list.itemsInDList() < 32)
        return positionOf(&list, n);
    if (!ranks)
        ranks = std::make_unique<GRCListRanks>();
    return ranks->position(list, cells.find(list, n));
}

void GRCluster::placeNode(GRNode* node, GRNode* parent)
{
    GRCGraph* graph = pParentCGraph();
    const bool asSubSite = graph && isMainSite_ && graph->pMainSiteDList()->itemsInDList() == 1
        && graph->pSubSiteDList()->pFirstDListOb();
    if (asSubSite)
        isMainSite_ = 0;
    GRDList* edgeNodes = asSubSite ? &subSiteOutNodes_ : &outNodes_;
    GRCNode* parentView = pICNode(parent);
    const long inCount = inNodes_.itemsInDList();
    // The in nodes change beside the parent at every call: a large cluster
    // keeps the ranks of its lists instead of counting along them each time.
    const auto inPosition = [this](GRNode* n) { return positionIn(inNodes_, inCells_, inRanks_, n); };
    const auto takeOut = [this](GRNode* n) { delete takeRanked(inNodes_, inCells_, inRanks_.get(), n); };
    const auto putAfter
        = [this](GRDListOb* after, GRNode* n) { addRanked(inNodes_, inCells_, inRanks_.get(), after, n); };
    const auto decideKey = [&] {
        if (parentView->placeKey() != 3)
            return;
        if (const long position = inPosition(parent))
            parentView->placeKey(position > inCount / 2 ? 1 : 2);
    };
    const long inEdgeNodes = asSubSite ? positionIn(subSiteOutNodes_, subSiteCells_, subSiteRanks_, parent)
                                       : positionIn(outNodes_, outCells_, outRanks_, parent);
    if (!inEdgeNodes) {
        if (GRDListOb* cell = inCells_.find(inNodes_, parent)) {
            decideKey();
            pICNode(node)->placeKey(parentView->placeKey());
            takeOut(node);
            putAfter(parentView->placeKey() == 1 ? cell->pPrevDListOb() : cell, node);
            parentView->togglePlaceKey();
        }
    } else if (edgeNodes->itemsInDList() <= 1) {
        decideKey();
        pICNode(node)->placeKey(parentView->placeKey());
        takeOut(node);
        const bool atFront = parentView->placeKey() == 2;
        putAfter(atFront ? nullptr : inNodes_.pLastDListOb(), node);
        parentView->togglePlaceKey();
    } else {
        // Beside the out node's end of the ring: the first out nodes lead the
        // order of a main site and close that of a sub site.
        const long count = edgeNodes->itemsInDList();
        const bool mainSite = isMainSite_ != 0;
        bool front = false;
        if (inEdgeNodes == 1)
            front = mainSite;
        else if (inEdgeNodes == count)
            front = !mainSite;
        else if (count > 3)
            front = inEdgeNodes > (count + 1) / 2 ? !mainSite : mainSite;
        takeOut(node);
        putAfter(front ? nullptr : inNodes_.pLastDListOb(), node);
    }
    if (asSubSite)
        isMainSite_ = 1;
}

void GRCluster::centreSubSiteOutNodes()
{
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub)
        delete inNodes_.searchAndRemoveFromDList(hub);
    std::vector<GRNode*> subSite;
    std::vector<GRNode*> others;
    for (GRNode* n : GRDListObjects<GRNode>(inNodes_)) {
        (pICNode(n)->subSiteOutNode() ? subSite : others).push_back(n);
    }
    if (subSite.empty())
        return;
    const long count = static_cast<long>(subSite.size() + others.size());
    const long lead
        = std::clamp(count / 2 - static_cast<long>(subSite.size()) / 2, 0L, static_cast<long>(others.size()));
    inNodes_.deleteAllFromDList();
    const auto add = [this](GRNode* n) { inNodes_.addIntoDList(inNodes_.pLastDListOb(), n); };
    std::for_each(others.begin(), others.begin() + lead, add);
    std::for_each(subSite.begin(), subSite.end(), add);
    std::for_each(others.begin() + lead, others.end(), add);
    if (hub)
        add(hub);
}

void GRCluster::orderInNodes()
{
    if (!inNodes_.pFirstDListOb())
        return;
    // Each node's cell is moved, never remade, so the walk costs no searches.
    std::unordered_map<GRNode*, GRDListOb*> cellOf;
    for (GRDListOb* cell : GRDListCells(inNodes_))
        cellOf.emplace(static_cast<GRNode*>(cell->pObject()), cell);
    std::unordered_map<GRNode*, std::vector<GRNode*>> neighbours;
    std::unordered_set<GREdge*> seen;
    for (const auto& [node, cell] : cellOf) {
        GRCNode* view = pICNode(node);
        for (GRDListOb* e = view->pInCEdgeDList()->pFirstDListOb(); e; e = e->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(e->pObject());
            GRNode* other = view->pOther(edge);
            if (other == node || !cellOf.count(other) || !seen.insert(edge).second)
                continue;
            neighbours[node].push_back(other);
            neighbours[other].push_back(node);
        }
    }
    // Neighbour lists follow the in-node order, so the walk does not depend on
    // how the map happens to be ordered.
    std::unordered_map<GRNode*, long> rank;
    long r = 0;
    for (GRNode* node : GRDListObjects<GRNode>(inNodes_))
        rank[node] = r++;
    for (auto& [node, list] : neighbours)
        std::stable_sort(
            list.begin(), list.end(), [&rank](GRNode* a, GRNode* b) { return rank[a] < rank[b]; });

    std::unordered_set<GRNode*> visited;
    const auto moveBefore = [&](GRNode* node, GRNode* from) {
        GRDListOb* cell = inNodes_.removeFromDList(cellOf[node]);
        inNodes_.insertIntoDList(from ? cellOf[from]->pPrevDListOb() : nullptr, cell);
    };
    const auto nextSeed = [&]() -> GRNode* {
        for (GRNode* node : GRDListObjects<GRNode>(outNodes_)) {
            GRCNode* view = pICNode(node);
            for (GREdge* edge : GRDListObjects<GREdge>(*view->pInCEdgeDList())) {
                GRNode* other = view->pOther(edge);
                if (cellOf.count(other) && !visited.count(other))
                    return other;
            }
        }
        for (GRDListOb* cell = inNodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            if (auto* node = static_cast<GRNode*>(cell->pObject()); !visited.count(node))
                return node;
        return nullptr;
    };
    struct Frame {
        GRNode* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    while (GRNode* seed = nextSeed()) {
        visited.insert(seed);
        moveBefore(seed, nullptr);
        stack.push_back({seed, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<GRNode*>& list = neighbours[top.node];
            if (top.next == list.size()) {
                stack.pop_back();
                continue;
            }
            GRNode* to = list[top.next++];
            if (visited.insert(to).second) {
                moveBefore(to, top.node);
                stack.push_back({to, 0});
            }
        }
    }
    centreSubSiteOutNodes();
}

void GRCluster::createEdgeDList()
{
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        GRDList* edges = pICNode(node)->pCEdgeDList();
        edges->deleteAllFromDList();
        for (GRDList* list : {node->pInEdgeDList(), node->pOutEdgeDList()})
            for (GRDListOb* e = list->pFirstDListOb(); e; e = e->pNextDListOb())
                edges->addIntoDList(edges->pLastDListOb(), e->pObject());
    }
}

void GRCluster::buildAllInCEdgesDList(GRDList* edges)
{
    std::unordered_set<GREdge*> listed;
    for (GRDListOb* cell = nodes_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        GRCNode* view = pICNode(static_cast<GRNode*>(cell->pObject()));
        for (GRDListOb* e = view->pCEdgeDList()->pFirstDListOb(); e; e = e->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(e->pObject());
            if (pICNode(view->pOther(edge))->pCluster() == this && listed.insert(edge).second)
                edges->addIntoDList(edges->pLastDListOb(), edge);
        }
    }
}

int GRCluster::positionSubSiteOutNodes()
{
    const std::vector<GRNode*> order = [this] {
        std::vector<GRNode*> all;
        for (GRNode* node : GRDListObjects<GRNode>(inNodes_))
            all.push_back(node);
        return all;
    }();
    // From the middle forward to the last, then from before the middle back
    // to the first.
    std::vector<GRNode*> visits;
    const std::size_t middle = order.size() / 2;
    for (std::size_t i = middle; i < order.size(); ++i)
        visits.push_back(order[i]);
    for (std::size_t i = middle; i-- > 0;)
        visits.push_back(order[i]);
    GRDList inner;
    std::optional<InRing> ring;
    GRNode* hub = isStar_ ? hub_ : nullptr;
    int moved = 0;
    for (GRNode* node : visits) {
        if (!pICNode(node)->subSiteOutNode())
            continue;
        if (!ring) {
            createEdgeDList();
            if (parentCluster_)
                buildAllInCEdgesDList(&inner);
            // The hub stays out of the ring for the whole pass and closes it
            // afterwards, as it would after each node's turn.
            if (hub)
                delete inNodes_.searchAndRemoveFromDList(hub);
            ring.emplace(inNodes_);
        }
        moved |= betterPlaceFor(*ring, node, &inner);
    }
    if (ring && hub)
        inNodes_.addIntoDList(inNodes_.pLastDListOb(), hub);
    inner.deleteAllFromDList();
    return moved;
}

int GRCluster::findBetterPositionForSubSiteNode(GRNode* node, GRDList* edges)
{
    GRNode* hub = isStar_ ? hub_ : nullptr;
    if (hub)
        delete inNodes_.searchAndRemoveFromDList(hub);
    InRing ring(inNodes_);
    const int moved = betterPlaceFor(ring, node, edges);
    if (hub)
        inNodes_.addIntoDList(inNodes_.pLastDListOb(), hub);
    return moved;
}
