// Overlap removal after the springs have settled.
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace {

constexpr double coordinateLimit = double(1L << 30);
// Room kept between two node rectangles.
constexpr long margin = 2;

// The cells of a square grid that rectangles fall into, so that a place is
// tested only against the nodes near it. A rectangle spanning many cells is
// kept aside and tested against every place instead: a few nodes far larger
// than the others would otherwise fill the grid with their cells.
class Grid {
public:
    explicit Grid(long cell)
        : cell_(cell)
    {
    }

    template <class F> bool anyNear(long x, long y, long w, long h, F test) const
    {
        for (std::size_t j : large_) {
            if (test(j))
                return true;
        }
        if (spansMany(x, y, w, h)) {
            for (const auto& [key, listed] : cells_) {
                for (std::size_t j : listed) {
                    if (test(j))
                        return true;
                }
            }
            return false;
        }
        for (long cx = cellOf(x - w / 2 - margin); cx <= cellOf(x + w / 2 + margin); ++cx) {
            for (long cy = cellOf(y - h / 2 - margin); cy <= cellOf(y + h / 2 + margin); ++cy) {
                const auto found = cells_.find(key(cx, cy));
                if (found == cells_.end())
                    continue;
                for (std::size_t j : found->second) {
                    if (test(j))
                        return true;
                }
            }
        }
        return false;
    }

    void add(std::size_t i, long x, long y, long w, long h)
    {
        if (spansMany(x, y, w, h)) {
            large_.push_back(i);
            return;
        }
        for (long cx = cellOf(x - w / 2 - margin); cx <= cellOf(x + w / 2 + margin); ++cx) {
            for (long cy = cellOf(y - h / 2 - margin); cy <= cellOf(y + h / 2 + margin); ++cy)
                cells_[key(cx, cy)].push_back(i);
        }
    }

private:
    long cellOf(long v) const { return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_); }
    bool spansMany(long x, long y, long w, long h) const
    {
        constexpr long most = 256;
        const long across = cellOf(x + w / 2 + margin) - cellOf(x - w / 2 - margin) + 1;
        const long down = cellOf(y + h / 2 + margin) - cellOf(y - h / 2 - margin) + 1;
        return across > most || down > most || across * down > most;
    }
    static std::uint64_t key(long cx, long cy)
    {
        return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint64_t(std::uint32_t(cy));
    }

    long cell_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
    std::vector<std::size_t> large_;
};

// Overlapping pairs pushed apart along the axis where they overlap least,
// each by half, for a few sweeps: this parts small crowds evenly.
void push(std::vector<long>& px, std::vector<long>& py, const std::vector<long>& w,
    const std::vector<long>& h, const std::vector<char>& fixed, int sweeps)
{
    const std::size_t n = px.size();
    std::vector<std::size_t> order(n);
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        // Only pairs whose x ranges meet can overlap.
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const long left = px[a] - w[a] / 2 - margin;
            const long right = px[b] - w[b] / 2 - margin;
            return left != right ? left < right : a < b;
        });
        bool moved = false;
        for (std::size_t at = 0; at < n; ++at) {
            const std::size_t i = order[at];
            for (std::size_t next = at + 1; next < n; ++next) {
                const std::size_t j = order[next];
                if (px[j] - w[j] / 2 - margin > px[i] + w[i] / 2 + margin + 1)
                    break;
                const long dx = px[j] - px[i];
                const long dy = py[j] - py[i];
                const long ox = (w[i] + w[j] + 2 * margin + 1) / 2 - std::abs(dx);
                const long oy = (h[i] + h[j] + 2 * margin + 1) / 2 - std::abs(dy);
                if (ox <= 0 || oy <= 0 || (fixed[i] && fixed[j]))
                    continue;
                const bool alongX = ox <= oy;
                const long gap = (alongX ? ox : oy) + 1;
                const long d = alongX ? dx : dy;
                const long sign = d > 0 || (d == 0 && i < j) ? 1 : -1;
                const long share = fixed[i] || fixed[j] ? gap : (gap + 1) / 2;
                long& pi = alongX ? px[i] : py[i];
                long& pj = alongX ? px[j] : py[j];
                if (!fixed[j])
                    pj += sign * share;
                if (!fixed[i])
                    pi -= sign * share;
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

// Scaling the whole drawing about its centre frees a crowded node of its
// worst overlap once the factor reaches that overlap's own: the factor that
// frees a quarter of all nodes, at most maxSpread; 1 when fewer than three
// quarters of them overlap at all.
double crowding(const std::vector<long>& px, const std::vector<long>& py, const std::vector<long>& w,
    const std::vector<long>& h, long cell)
{
    constexpr double maxSpread = 10.0;
    const std::size_t n = px.size();
    Grid grid(cell);
    for (std::size_t i = 0; i < n; ++i)
        grid.add(i, px[i], py[i], w[i], h[i]);
    std::vector<double> factors(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        grid.anyNear(px[i], py[i], w[i], h[i], [&](std::size_t j) {
            if (j == i)
                return false;
            const double dx = std::fabs(double(px[i] - px[j]));
            const double dy = std::fabs(double(py[i] - py[j]));
            const double fx = dx > 0.0 ? (double(w[i] + w[j]) / 2.0 + margin) / dx : maxSpread;
            const double fy = dy > 0.0 ? (double(h[i] + h[j]) / 2.0 + margin) / dy : maxSpread;
            factors[i] = std::max(factors[i], std::min({fx, fy, maxSpread}));
            // No factor passes the largest: a crowd on one spot is not
            // searched through for each of its nodes.
            return factors[i] >= maxSpread;
        });
    }
    std::nth_element(factors.begin(), factors.begin() + long(n / 4), factors.end());
    return factors[n / 4];
}

// Whether any two node rectangles share some area: touching sides, and
// nodes without width or height, part nothing.
bool anyOverlap(const std::vector<long>& px, const std::vector<long>& py, const std::vector<long>& w,
    const std::vector<long>& h, long cell)
{
    Grid grid(cell);
    for (std::size_t i = 0; i < px.size(); ++i) {
        const bool found = grid.anyNear(px[i], py[i], w[i], h[i], [&](std::size_t j) {
            const long left = std::max(px[i] - w[i] / 2, px[j] - w[j] / 2);
            const long right = std::min(px[i] + w[i] - w[i] / 2, px[j] + w[j] - w[j] / 2);
            const long bottom = std::max(py[i] - h[i] / 2, py[j] - h[j] / 2);
            const long top = std::min(py[i] + h[i] - h[i] / 2, py[j] + h[j] - h[j] / 2);
            return left < right && bottom < top;
        });
        if (found)
            return true;
        grid.add(i, px[i], py[i], w[i], h[i]);
    }
    return false;
}

} // namespace

// For every node, the other end of each of its edges and that edge's spring
// length.
std::vector<std::vector<std::pair<std::size_t, double>>> GRSGraph::edgeEnds()
{
    const std::size_t n = nodes_.size();
    std::vector<std::vector<std::pair<std::size_t, double>>> ends(n);
    for (std::size_t i = 0; i < n; ++i) {
        GRDList* out = nodes_[i]->pOutEdgeDList();
        for (GREdge* edge : GRDListObjects<GREdge>(*out)) {
            GRNode* to = edge->pToNode();
            const auto* view = to ? static_cast<GRSNode*>(to->pSNode()) : nullptr;
            if (!view || view->index() < 0 || std::size_t(view->index()) >= n
                || nodes_[std::size_t(view->index())] != to)
                continue;
            const std::size_t j = std::size_t(view->index());
            const double length = restLength(long(i), long(j));
            if (j == i || length < 0.0)
                continue;
            ends[i].emplace_back(j, length);
            ends[j].emplace_back(i, length);
        }
    }
    return ends;
}

// Springs hold nodes apart only on the average: nodes that stand alike to all
// others come to rest on one spot. A drawing without overlaps is left as the
// descent made it, within its limits. A drawing where most nodes overlap is
// first spread about its centre (unless some node is fixed), so that crowds
// thin out evenly instead of pushing each other outwards; a drawing with few
// overlaps has them pushed apart. Then every node keeps its place when that
// is free, or else takes a free place close around it that strains its edges
// least. Fixed nodes stay and go first, then the others from the centre
// outwards: a crowd spreads around where it stood, and nodes already apart
// stay. Last, the nodes the parting moved go in small steps towards even
// edge lengths wherever that overlaps nothing.
void GRSGraph::separate(std::vector<double>& x, std::vector<double>& y, const std::vector<char>& fixed)
{
    const std::size_t n = nodes_.size();
    if (n < 2)
        return;
    std::vector<long> px(n);
    std::vector<long> py(n);
    std::vector<long> w(n);
    std::vector<long> h(n);
    double cx = 0.0;
    double cy = 0.0;
    double sides = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        px[i] = long(std::clamp(x[i], -coordinateLimit, coordinateLimit));
        py[i] = long(std::clamp(y[i], -coordinateLimit, coordinateLimit));
        w[i] = std::max(0L, nodes_[i]->width());
        h[i] = std::max(0L, nodes_[i]->height());
        cx += double(px[i]) / double(n);
        cy += double(py[i]) / double(n);
        sides += double(w[i] + h[i]) / double(2 * n);
    }
    const long cell = std::max(8L, long(sides));
    if (!anyOverlap(px, py, w, h, cell)) {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = double(px[i]);
            y[i] = double(py[i]);
        }
        return;
    }
    const std::vector<long> startX = px;
    const std::vector<long> startY = py;
    const bool anyFixed = std::any_of(fixed.begin(), fixed.end(), [](char f) { return f != 0; });
    bool crowded = false;
    if (!anyFixed) {
        const double factor = crowding(px, py, w, h, cell);
        if (factor > 1.0) {
            crowded = true;
            for (std::size_t i = 0; i < n; ++i) {
                px[i]
                    = long(std::clamp(cx + (double(px[i]) - cx) * factor, -coordinateLimit, coordinateLimit));
                py[i]
                    = long(std::clamp(cy + (double(py[i]) - cy) * factor, -coordinateLimit, coordinateLimit));
            }
        }
    }
    // Few overlaps are parted evenly by pushing; in a crowd pushing spreads
    // from node to node across the drawing.
    if (!crowded)
        push(px, py, w, h, fixed, 30);
    std::vector<std::size_t> order(n);
    std::vector<double> away(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
        away[i] = std::hypot(double(px[i]) - cx, double(py[i]) - cy);
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (fixed[a] != fixed[b])
            return fixed[a] > fixed[b];
        return away[a] != away[b] ? away[a] < away[b] : a < b;
    });

    Grid grid(cell);
    auto clashes = [&](std::size_t i, long at, long bt) {
        return grid.anyNear(at, bt, w[i], h[i], [&](std::size_t j) {
            return j != i && std::abs(at - px[j]) * 2 < w[i] + w[j] + 2 * margin
                && std::abs(bt - py[j]) * 2 < h[i] + h[j] + 2 * margin;
        });
    };
    // Each node's edges, with the length each should have: its spring's
    // length times the drawing's own ratio of edge lengths to spring lengths,
    // so that evening out the edges neither shrinks nor swells the drawing.
    std::vector<std::vector<std::pair<std::size_t, double>>> ends = edgeEnds();
    double actual = 0.0;
    double wanted = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        for (auto [j, length] : ends[i]) {
            actual += std::hypot(double(px[i] - px[j]), double(py[i] - py[j]));
            wanted += length;
        }
    }
    const double ratio = actual > 0.0 && wanted > 0.0 ? actual / wanted : 1.0;
    for (auto& edges : ends) {
        for (auto& end : edges)
            end.second *= ratio;
    }
    // How far a place is from giving the node's edges those lengths.
    auto strain = [&](std::size_t i, long at, long bt) {
        double sum = 0.0;
        for (auto [j, length] : ends[i]) {
            const double d = std::hypot(double(at - px[j]), double(bt - py[j])) - length;
            sum += d * d;
        }
        return sum;
    };
    // A crowd of n nodes parts within a few times the square root of n
    // rings; a node that finds no free place by then (one far larger or
    // thinner than its neighbours) goes right of every node placed so far.
    const long maxRings = 64 + 4 * long(std::ceil(std::sqrt(double(n))));
    long placedRight = std::numeric_limits<long>::min();
    // Places only fill up: a node of the same size and spot as one placed
    // before finds no free place on the rings inside the first ring that one
    // found free, so its search starts there (past maxRings: found none).
    std::map<std::array<long, 4>, long> firstFreeRing;
    for (std::size_t i : order) {
        if (!fixed[i] && clashes(i, px[i], py[i])) {
            // Rings of places around the node's own, each tried from the
            // direction away from the centre round. Of the free places on
            // the first ring that has any and on the ring after it, the one
            // that strains the node's edges least is taken.
            const double step = double(std::max(2L, (std::min(w[i], h[i]) + 1) / 2));
            const double outwards = away[i] > 0.0 ? std::atan2(double(py[i]) - cy, double(px[i]) - cx) : 0.0;
            long lastRing = maxRings;
            long bestX = px[i];
            long bestY = py[i];
            double best = std::numeric_limits<double>::infinity();
            long& firstRing = firstFreeRing.try_emplace({px[i], py[i], w[i], h[i]}, 1).first->second;
            long firstFree = 0;
            for (long ring = firstRing; ring <= lastRing; ++ring) {
                const double radius = step * double(ring);
                const long places = std::max(8L, long(std::ceil(2.0 * std::numbers::pi * radius / step)));
                for (long k = 0; k < places; ++k) {
                    const double angle = outwards + 2.0 * std::numbers::pi * double(k) / double(places);
                    const long at = long(std::clamp(std::round(double(px[i]) + radius * std::cos(angle)),
                        -coordinateLimit, coordinateLimit));
                    const long bt = long(std::clamp(std::round(double(py[i]) + radius * std::sin(angle)),
                        -coordinateLimit, coordinateLimit));
                    if (clashes(i, at, bt))
                        continue;
                    if (firstFree == 0)
                        firstFree = ring;
                    const double cost = strain(i, at, bt);
                    if (cost < best) {
                        best = cost;
                        bestX = at;
                        bestY = bt;
                    }
                    lastRing = std::min(lastRing, ring + 1);
                }
            }
            firstRing = firstFree > 0 ? firstFree : maxRings + 1;
            if (best == std::numeric_limits<double>::infinity()) {
                bestX = long(std::clamp(double(placedRight) + double(margin) + 1.0 + double(w[i] - w[i] / 2),
                    -coordinateLimit, coordinateLimit));
                bestY = py[i];
            }
            px[i] = bestX;
            py[i] = bestY;
        }
        grid.add(i, px[i], py[i], w[i], h[i]);
        placedRight = std::max(placedRight, px[i] + w[i] - w[i] / 2);
    }
    // Then each node the parting moved goes in turn part of the way to where
    // its edges would have their lengths, where that place is free: the
    // parting's unevenness is smoothed out without a new overlap, and the
    // nodes it left alone stay where the descent put them.
    std::vector<char> parted(n);
    for (std::size_t i = 0; i < n; ++i)
        parted[i] = px[i] != startX[i] || py[i] != startY[i];
    constexpr int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i : order) {
            if (!parted[i] || ends[i].empty())
                continue;
            double tx = 0.0;
            double ty = 0.0;
            for (auto [j, length] : ends[i]) {
                const double dx = double(px[i] - px[j]);
                const double dy = double(py[i] - py[j]);
                const double d = std::hypot(dx, dy);
                tx += d > 0.0 ? double(px[j]) + length * dx / d : double(px[i]);
                ty += d > 0.0 ? double(py[j]) + length * dy / d : double(py[i]);
            }
            tx /= double(ends[i].size());
            ty /= double(ends[i].size());
            const double limit = double(std::max(2L, std::min(w[i], h[i]) / 2));
            const long at = px[i] + long(std::clamp(tx - double(px[i]), -limit, limit));
            const long bt = py[i] + long(std::clamp(ty - double(py[i]), -limit, limit));
            if ((at != px[i] || bt != py[i]) && !clashes(i, at, bt)) {
                px[i] = at;
                py[i] = bt;
                grid.add(i, at, bt, w[i], h[i]);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(px[i]);
        y[i] = double(py[i]);
    }
}
