// The adjacent-swap board: the nodes' centres and edge ends numbered, and
// each trial trade judged by the crossings it changes.
#include "GRCSwapBoard.h"

#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

using namespace grc;

// The private members are inline, as they were in the class body: only this
// file calls them, and the loops of a trial want them inlined.

namespace {

// A kind other than 1, 2 or 3 gives null, which the constructor takes as a node without edges.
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

} // namespace

// Numbers the listed nodes and the far nodes of their edges, reading each centre once; later
// trades change only the board's copies. The star counter is made last because it needs the
// largest coordinate of all numbered nodes.
grc::SwapBoard::SwapBoard(GRDList* nodes, int kind)
{
    for (GRNode* node : GRDListObjects<GRNode>(*nodes)) {
        const int at = number(node);
        // A node listed twice would otherwise get its edges twice and have each of their crossings
        // counted double.
        if (!ends_[at].empty() || listed_[at])
            continue;
        listed_[at] = true;
        GRDList* edges = edgesOfKind(node, kind);
        for (GRDListOb* e = edges ? edges->pFirstDListOb() : nullptr; e; e = e->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(e->pObject());
            // Numbering can grow the per-node vectors, so ends_[at] is looked up again for each
            // edge instead of being held by reference across these calls.
            const int from = number(edge->pFromNode());
            const int to = number(edge->pToNode());
            ends_[at].push_back({from, to});
            // Kept in step with ends_, so one index names the same edge in both. A loop has itself
            // as its far end.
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

// Tells whether exchanging the centres of u and v would leave strictly fewer crossings; a tie
// gives false. No centre is changed here. Large enough stars are counted through the memo of the
// slot, other pairs through a judgement kept per pair key.
bool grc::SwapBoard::tradeHelps(int u, int v, std::uint64_t pair, std::size_t slot, long time)
{
    // Two stars of a few edges each are counted faster pair by pair.
    if (stars_->usable() && starShaped_[static_cast<std::size_t>(u)]
        && starShaped_[static_cast<std::size_t>(v)] && ends_[u].size() * ends_[v].size() >= 16) {
        if (memos_.size() <= slot)
            memos_.resize(slot + 1);
        StarMemo& memo = memos_[slot];
        // What was kept depends on both centres, so it holds only if they are the same as in the
        // last trial; u of -1 marks a memo not used yet.
        const bool samePlace = memo.u >= 0 && memo.u != memo.v && u != v && memo.px == x_[u]
            && memo.py == y_[u] && memo.qx == x_[v] && memo.qy == y_[v];
        // A node of the last pair that now stands at the other end takes
        // its ends along; the turns say which end is whose.
        if (samePlace && (u == memo.v || v == memo.u)) {
            // If the last pair was (3, 7) and was traded, the pair now comes as (7, 3): the sides
            // are exchanged and both stay known. With (7, 5) only the side of 7 is kept. The moved
            // lists need no exchange, since farEnds clears them.
            std::swap(memo.u, memo.v);
            std::swap(memo.a, memo.b);
            std::swap(memo.viewsA, memo.viewsB);
            std::swap(memo.lanesA, memo.lanesB);
            // The test takes the two lists in order, so the counts of the
            // pair the other way round are not the old ones exchanged.
            memo.counted = false;
            // The lowest bit names the side: place 5 of a is packed as 10 and becomes 11, place 5
            // of b.
            for (auto& turn : memo.turns)
                for (int& packed : turn)
                    packed ^= 1;
        }
        memo.freshA = !samePlace || memo.u != u;
        memo.freshB = !samePlace || memo.v != v;
        memo.lanesA.laid = memo.lanesA.laid && !memo.freshA;
        memo.lanesB.laid = memo.lanesB.laid && !memo.freshB;
        const bool kept = !memo.freshA && !memo.freshB && memo.counted;
        // Both calls must come before memo.time is overwritten below, as they look for moves since
        // the last trial. On a side that is kept they only list the changed ends and leave the old
        // places in the memo, which the count before the move still needs.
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
        // With 40 ends in all, up to 10 may have moved for this way to be taken.
        if (kept && 4 * moved <= memo.a.size() + memo.b.size()) {
            long lostNow = 0;
            long lostTraded = 0;
            // The order matters: count the moved ends at their old places, move them, renew their
            // views, then count them again.
            stars_->countMoved(lostNow, lostTraded, false);
            moveEnds(u, u, v, memo.a, memo.movedA);
            moveEnds(v, u, v, memo.b, memo.movedB);
            stars_->lookAtMoved();
            stars_->countMoved(now, traded, true);
            // If the last count was 12, the moved ends took part in 5 of those crossings and now
            // take part in 3, the new count is 12 - 5 + 3 = 10.
            now += memo.now - lostNow;
            traded += memo.traded - lostTraded;
        } else {
            // For a fresh side the moved list is empty and farEnds has already filled in the
            // present places, so this changes nothing there.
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
        // Debug builds count both arrangements again from plain segments and compare.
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
    // When u or v itself moved, every edge ending there moved too, so the kept pairs are dropped
    // and all are counted again.
    const bool whole = fresh || movedAt_[u] > judgement.time || movedAt_[v] > judgement.time;
    if (whole) {
        judgement.crossing.assign(2 * rows * columns, 0);
        judgement.now = 0;
        judgement.traded = 0;
    }
    // The present crossings come first, the traded ones after them, both row by row. With 3 rows
    // and 4 columns, pair (1, 2) is at 6 and its traded twin at 18. The pointers are taken after
    // the assign above, which may move the bytes.
    std::uint8_t* now = judgement.crossing.data();
    std::uint8_t* traded = now + rows * columns;
    // Counts the two edges again as they cross now, or traded.
    const auto countNow = [&](std::size_t i, std::size_t j) {
        const std::size_t at = i * columns + j;
        const std::uint8_t cross = crossingOf(first_[i], second_[j]) != 0;
        // Adds 1, 0 or -1 against the byte kept for the pair, so the sum stays equal to the number
        // of set bytes and counting a pair twice does no harm.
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
        // Both ends are tested, because an edge here need not end at u or v.
        const auto moved = [&](const std::pair<int, int>& ends) {
            return movedAt_[ends.first] > judgement.time || movedAt_[ends.second] > judgement.time;
        };
        // Spares pairs whose row and column both moved a second crossing test.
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
        // Moves made while the traded count is skipped are not entered in its bytes, so it must be
        // rebuilt in full once there are crossings again.
        judgement.tradedKnown = false;
    } else if (whole || !judgement.tradedKnown) {
        // countTraded only adds differences, so bytes and sum have to start from zero together.
        std::fill(traded, traded + rows * columns, 0);
        judgement.traded = 0;
        everyPair(countTraded);
        judgement.tradedKnown = true;
    } else {
        movedPairs(countTraded);
    }
    // Set only after both counts, since movedPairs compares against the time of the previous
    // judgement.
    judgement.time = time;
    return judgement.traded < judgement.now;
}

// A move of u itself counts as well when one of its edges ends there; a node without edges gives
// false.
bool grc::SwapBoard::movedSince(int u, long time) const
{
    for (const auto& [from, to] : ends_[u])
        if (movedAt_[from] > time || movedAt_[to] > time)
            return true;
    return false;
}

// The time must be later than that of the trials before it: ends count as moved only if their time
// is greater than the one kept with a trial.
void grc::SwapBoard::trade(int u, int v, long time)
{
    std::swap(x_[u], x_[v]);
    std::swap(y_[u], y_[v]);
    movedAt_[u] = movedAt_[v] = time;
}

// The number is the node's index in all these vectors, so they must grow together; a further
// per-node vector has to be extended here too.
inline int grc::SwapBoard::number(GRNode* node)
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

// On a fresh side this fills all ends and lists none as moved; otherwise it lists the changed ones
// and leaves the ends to moveEnds.
inline void grc::SwapBoard::farEnds(int of, int u, int v, bool fresh, bool otherStays, long since,
    std::vector<StarEnd>& ends, std::vector<int>& moved) const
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
    // With both nodes of the pair staying, no end can change its validity, so comparing times is
    // enough. The list is given room for all n ends and then cut to the number found.
    if (otherStays && grc::laneWidth >= 4) {
        const std::size_t had = moved.size();
        moved.resize(had + n);
        moved.resize(had + grc::movedSinceFour(farOf, movedAt, since, n, moved.data() + had));
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
        const int far = farOf[i];
        // An end can change without moving: one at node 7 is not valid in the pair (3, 7) but
        // becomes so in (3, 5). The single bars and ampersands evaluate both sides and so avoid
        // branches.
        if ((movedAt[far] > since) | (end[i].valid != ((far != u) & (far != v))))
            moved.push_back(static_cast<int>(i));
    }
}

inline void grc::SwapBoard::moveEnds(
    int of, int u, int v, std::vector<StarEnd>& ends, const std::vector<int>& moved) const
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

// Trades the numbers u and v while looking up centres, leaving the centres alone: an edge from u
// to w is drawn from the centre of v. Segments keep the order of ends_, so an index means the same
// edge in the plain and the traded list.
inline void grc::SwapBoard::fill(int of, int u, int v, bool traded, std::vector<Segment>& segments) const
{
    const auto seen = [&](int n) { return traded && n == u ? v : traded && n == v ? u : n; };
    segments.clear();
    for (const auto& [from, to] : ends_[of]) {
        const int a = seen(from);
        const int b = seen(to);
        segments.push_back(segment(x_[a], y_[a], x_[b], y_[b]));
    }
}
