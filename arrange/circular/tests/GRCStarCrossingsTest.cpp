#include "../src/GRCStarCrossings.h"

#include "../src/GRCLanes.h"
#include "../src/GRCSegments.h"
#include "../src/GRCSwapBoard.h"
#include "GRCLaneWidths.h"
#include "gr/GRDList.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/plain/GRCircular.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using grc::StarEnd;

// The edges of the ends from a centre at (x, y), as the crossing test takes
// them.
std::vector<grc::Segment> edgesFrom(const std::vector<StarEnd>& ends, long x, long y)
{
    std::vector<grc::Segment> edges;
    for (const StarEnd& end : ends)
        edges.push_back(end.outward ? grc::segment(x, y, end.x, end.y) : grc::segment(end.x, end.y, x, y));
    return edges;
}

// An end within `reach` of the origin on a grid of `step`: a coarse grid puts
// many ends in line, along the axes, on top of each other and on a centre.
StarEnd scattered(std::mt19937& random, long reach, long step)
{
    const auto along
        = [&] { return (long(random() % unsigned(2 * reach / step + 1)) - reach / step) * step; };
    const long x = along();
    return {x, along(), random() % 2 == 0, true};
}

TEST(StarCrossingsTest, CountsAgreeWithTheCrossingTestOfEveryPair)
{
    constexpr long reach = 100000;
    struct Case {
        long step;
        int ends;
    };
    // A few ends a node are counted pair by pair, many by the turns.
    const Case cases[] = {{1, 12}, {20000, 12}, {1, 90}, {1000, 90}, {25000, 90}};
    atEveryLaneWidth([&] {
        for (const Case& c : cases) {
            for (const unsigned seed : {1U, 2U, 3U}) {
                SCOPED_TRACE("step " + std::to_string(c.step) + ", " + std::to_string(c.ends) + " ends, seed "
                    + std::to_string(seed));
                std::mt19937 random(seed);
                // The two centres apart, each in a quarter of the span.
                StarEnd p = scattered(random, reach / 4, c.step);
                StarEnd q = scattered(random, reach / 4, c.step);
                p.x -= reach / 2;
                q.x += reach / 2;
                // An end of another node, never at either centre.
                const auto end = [&] {
                    for (;;) {
                        const StarEnd e = scattered(random, reach, c.step);
                        if ((e.x != p.x || e.y != p.y) && (e.x != q.x || e.y != q.y))
                            return e;
                    }
                };
                grc::StarMemo memo;
                for (int e = 0; e < c.ends; ++e) {
                    memo.a.push_back(end());
                    memo.b.push_back(end());
                }
                const auto expect = [&](long now, long traded) {
                    EXPECT_EQ(
                        now, grc::countCrossings(edgesFrom(memo.a, p.x, p.y), edgesFrom(memo.b, q.x, q.y)));
                    EXPECT_EQ(traded,
                        grc::countCrossings(edgesFrom(memo.a, q.x, q.y), edgesFrom(memo.b, p.x, p.y)));
                };
                grc::StarCrossings stars(reach);
                ASSERT_TRUE(stars.usable());

                grc::StarMemo every = memo;
                long now = -1;
                long traded = -1;
                stars.aim(p.x, p.y, q.x, q.y, every);
                stars.countEvery(now, traded);
                expect(now, traded);

                stars.aim(p.x, p.y, q.x, q.y, memo);
                stars.count(now, traded);
                expect(now, traded);

                // A few ends move: the counts change by the pairs they are in,
                // counted before and after the move.
                memo.freshA = false;
                memo.freshB = false;
                memo.movedA = {0, 3};
                memo.movedB = {1};
                long lostNow = 0;
                long lostTraded = 0;
                stars.aim(p.x, p.y, q.x, q.y, memo);
                stars.countMoved(lostNow, lostTraded, false);
                for (const int i : memo.movedA)
                    memo.a[std::size_t(i)] = end();
                for (const int j : memo.movedB)
                    memo.b[std::size_t(j)] = end();
                stars.lookAtMoved();
                long gainedNow = 0;
                long gainedTraded = 0;
                stars.countMoved(gainedNow, gainedTraded, true);
                expect(now - lostNow + gainedNow, traded - lostTraded + gainedTraded);
            }
        }
    });
}

TEST(SwapBoardTest, ATradeHelpsWhileItRemovesCrossings)
{
    GRDigraph digraph(nullptr, 1);
    pICGraph(&digraph);
    const auto at = [&](long x, long y) {
        GRNode* node = digraph.addNode();
        node->moveTo(x, y);
        return node;
    };
    // a and b on top, their partners below in the other order: the edges
    // cross, and would not with a and b traded.
    GRNode* a = at(0, 0);
    GRNode* b = at(10, 0);
    for (const auto& [from, to] : {std::pair{a, at(10, 10)}, std::pair{b, at(0, 10)}}) {
        GREdge* edge = digraph.addEdge(from, to);
        pICNode(from)->pInCEdgeDList()->addIntoDList(nullptr, edge);
    }
    GRDList list;
    list.addIntoDList(nullptr, b);
    list.addIntoDList(nullptr, a);
    grc::SwapBoard board(&list, 1);
    const int u = board.numberOf(a);
    const int v = board.numberOf(b);
    const std::uint64_t pair = std::uint64_t(u) << 32 | std::uint32_t(v);
    EXPECT_TRUE(board.tradeHelps(u, v, pair, 0, 0));
    EXPECT_FALSE(board.movedSince(u, 0));

    board.trade(u, v, 1);
    EXPECT_EQ(board.x(u), 10);
    EXPECT_EQ(board.x(v), 0);
    EXPECT_TRUE(board.movedSince(u, 0));
    EXPECT_FALSE(board.movedSince(u, 1));
    // Trading back would bring the crossing back; the nodes themselves stay.
    EXPECT_FALSE(board.tradeHelps(u, v, pair, 0, 1));
    EXPECT_EQ(a->x(), 0);
    list.deleteAllFromDList();
}

} // namespace
