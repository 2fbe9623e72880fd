#pragma once
// The crossings between the edges of two star-shaped nodes, as they stand and
// with the two nodes' centres traded, for the adjacent swaps of a circle's
// order.
#include "GRCLanes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace grc {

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
    explicit StarCrossings(long largest);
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
    void countMoved(long& now, long& traded, bool afterMoves);
    // Counts the whole trial pair by pair as countMoved does, which for a
    // few ends a side costs less than the sorts. The turns are not kept.
    void countEvery(long& now, long& traded);
    // Counts the whole trial afresh.
    void count(long& now, long& traded);
    // Looks at the ends of a fresh side, else at those that moved.
    void lookAtMoved();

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
    template <class T> static T* room(std::vector<T>& items, std::size_t n);
    // At least the length of the segment from the centre to the point.
    template <class End> static long reach(const End& end, long cx, long cy);
    // Whether a segment that far apart along the axes is neither close to
    // one axis nor to the other.
    static bool tameApart(long apartX, long apartY);
    // Edges to one and the same place share an end and never cross.
    void doubt(std::size_t i, std::size_t j);
    // Counts a pair, now and traded, as the full count does: by the test
    // where one of its ends goes through the test whole or the pair is
    // doubtful there, else by the turns around both centres.
    void countPair(std::size_t i, std::size_t j, long& now, long& traded) const;
    // The test's verdict on a pair, now and traded.
    void test(std::size_t i, std::size_t j, long& now, long& traded) const;
    // Replaces the exact verdict on a pair, now and traded, by the test's.
    void settle(std::size_t i, std::size_t j, long& now, long& traded) const;
    // Looks at the end against the line p-q. Segments close to an axis, or
    // with an end almost on the line p-q, go through the test whole. Inlined
    // in the loops that look at the ends one by one.
    __attribute__((always_inline)) void view(const StarEnd& end, EndView& seen) const;
    // An estimate of the angle of the point (dx, dy) from a centre against
    // the line p-q, from 0 to 2 on the point's side, its slope at most 1.
    double keyAround(double dx, double dy, double sigma) const;
    // Pairs of a row and a column whose directions, from their own centres,
    // lie within the slope tolerance; the angles differ at least as much as
    // the slopes and the estimates at most as much as the angles. Both come
    // in their turn orders.
    void markNearParallel(std::span<const Keyed> rows, std::span<const Keyed> columns);
    // Sorts the points into the exact turn around c from an order close to
    // it, and notes the turn between each point and the one before.
    void settleOrder(long cx, long cy, int sigma);
    // Notes the turn between each point and the one before it, and where it
    // is small; whether every point turns from the one before it the way
    // sigma goes, or not at all.
    bool noteGaps(long cx, long cy, int sigma);
    // Pairs of a row's end and a column's end almost in line with the centre.
    void markNearTurns(long cx, long cy);
    // The counts of sideCounts when the ranks around q never fall along the
    // turn around p: the ends before one, not tied with it around p, rank
    // below it around q unless they tie with it there.
    void countAlong(long& now, long& traded) const;
    // Calls `visit(first, end)` for each run of ends that tie in the turn
    // around p (no gap between them), in turn order.
    template <class Visit> void forEachTie(Visit visit) const;
    // The exact crossings among the ends on one side of the line p-q: now a
    // row's end before a column's in both turns, traded the other way round.
    void sideCounts(int sigma, long& now, long& traded);

    static void layOne(Lanes& lanes, const EndView& seen, std::size_t k);
    static void lay(Lanes& lanes, const std::vector<EndView>& views);
    // Lays out again the moved ends of laid out lanes.
    static void relay(Lanes& lanes, const std::vector<EndView>& views, const std::vector<int>& moved);
    static void noteApart(Lanes& lanes);
    // Counts the pairs of each listed end, rows' when `ofRow`, with the laid
    // out ends of the other node, as `against` does.
    template <bool ofRow>
    void againstAll(const std::vector<int>& listed, Lanes& lanes, long& now, long& traded);
    // Counts the pairs of one end, a row's when `ofRow`, with the laid out
    // ends of the other node, as countPair does. Most pairs are plain: both
    // ends on one side, neither whole nor doubtful; one loop without
    // branches counts them, and the others go to countPair.
    template <bool ofRow> void against(std::size_t fixed, Lanes& lanes, long& now, long& traded) const;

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

} // namespace grc
