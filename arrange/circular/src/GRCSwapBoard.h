#pragma once
// The board of an adjacent-swap run over a circle's order: which trade of two
// neighbours lowers the crossings between their edges.
#include "GRCSegments.h"
#include "GRCStarCrossings.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class GRDList;
class GRNode;

namespace grc {

// The nodes of an adjacent-swap run and the ends of their edges, numbered,
// with their centres read once and kept as the swaps exchange them.
class SwapBoard {
public:
    SwapBoard(GRDList* nodes, int kind);
    int numberOf(GRNode* node) const { return numbers_.at(node); }
    // Whether u and v at each other's centres would leave fewer crossings
    // between the edges of u and those of v than they have now. The pair's
    // last judgement, when neither node has moved since, keeps its count of
    // each two edges as they cross now and traded: only the edges with an end
    // that moved since are counted again.
    // The pair stands at `slot` in the list: what a trial there keeps is
    // used by the next trial there.
    bool tradeHelps(int u, int v, std::uint64_t pair, std::size_t slot, long time);
    // Whether a node at an end of an edge of u has moved since the time.
    bool movedSince(int u, long time) const;
    void trade(int u, int v, long time);
    long x(int n) const { return x_[n]; }
    long y(int n) const { return y_[n]; }

private:
    int number(GRNode* node);
    // The far ends of the edges of `of`, one of the two nodes u and v: all
    // of them when fresh, else only noted in `moved`: those whose node moved
    // since the time or became or stopped being one of the two. When the
    // other node stays too, the two are those of the last look and no end
    // changed whether it counts.
    void farEnds(int of, int u, int v, bool fresh, bool otherStays, long since, std::vector<StarEnd>& ends,
        std::vector<int>& moved) const;
    // Brings the moved far ends of the edges of `of` to where they are now.
    void moveEnds(int of, int u, int v, std::vector<StarEnd>& ends, const std::vector<int>& moved) const;
    void fill(int of, int u, int v, bool traded, std::vector<Segment>& segments) const;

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

} // namespace grc
