// The greedy descent: the node under the largest force moves by Newton steps
// until no node feels more than epsilon.
#include "GRSLanes.h"
#include "gr/GRConstraint.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSNode.h"
#include "gr/symmetric/GRSTailor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using grs::Gradient;
using grs::Largest;

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
constexpr double coordinateLimit = double(1L << 30);

// Strength and rest length of every spring, read from the run's tables.
class Springs {
public:
    Springs(const grs::HopTable& hops, const grs::LengthTable& lengths, double unit, std::size_t n, double k)
        : hops_(hops)
        , lengths_(lengths)
        , unit_(unit)
        , n_(n)
    {
        // Pairs that cannot reach each other are held a little beyond the
        // farthest pair that can, so separate parts neither attract nor drift.
        std::uint16_t farthest = 0;
        double longest = 0.0;
        if (lengths.empty()) {
            // Lengths grow with the hops: one plain maximum over the table,
            // with unreachable wrapping round to 0.
            std::uint16_t beyond = 0;
            for (const std::uint16_t h : hops)
                beyond = std::max(beyond, std::uint16_t(h + 1));
            farthest = beyond ? std::uint16_t(beyond - 1) : 0;
            longest = double(farthest) * unit;
        } else {
            for (std::size_t at = 0; at < hops.size(); ++at) {
                if (hops[at] != unreachable) {
                    farthest = std::max(farthest, hops[at]);
                    longest = std::max(longest, double(lengths[at]));
                }
            }
        }
        const double step = farthest ? longest / farthest : 1.0;
        apartLength_ = longest + std::max(step, 1.0);
        strength_.resize(std::size_t(farthest) + 2);
        strength_[0] = 0.0;
        for (std::size_t h = 1; h < strength_.size(); ++h)
            strength_[h] = k / (double(h) * double(h));
        // Hop counts clamped to farthest + 1 index the springs directly, the
        // unreachable ones the last entry.
        if (lengths_.empty()) {
            lengthByHops_.resize(strength_.size());
            for (std::size_t h = 0; h + 1 < strength_.size(); ++h)
                lengthByHops_[h] = double(h) * unit_;
            lengthByHops_.back() = apartLength_;
        }
    }

    // The springs between m and every node, in one pass along m's row; the
    // spring of m to itself is none.
    void row(std::size_t m, std::vector<double>& k, std::vector<double>& l) const
    {
        const std::size_t first = m * n_;
        if (lengths_.empty()) {
            const std::uint16_t* hops = hops_.data() + first;
            const auto last = std::uint16_t(strength_.size() - 1);
            grs::gatherSprings({hops, strength_.data(), lengthByHops_.data(), last}, n_, k.data(), l.data());
            k[m] = 0.0;
            l[m] = 0.0;
            return;
        }
        const std::uint16_t* hops = hops_.data() + first;
        const float* lengths = lengths_.data() + first;
        const double* strength = strength_.data();
        const double apartStrength = strength_.back();
        double* ks = k.data();
        double* ls = l.data();
        for (std::size_t i = 0; i < n_; ++i) {
            if (hops[i] == unreachable) {
                ks[i] = apartStrength;
                ls[i] = apartLength_;
            } else {
                ks[i] = strength[hops[i]];
                ls[i] = double(lengths[i]);
            }
        }
        k[m] = 0.0;
        l[m] = 0.0;
    }

    // With uniform lengths the springs come straight from the hop row through
    // small tables indexed by the clamped hop count.
    bool byHops() const { return lengths_.empty(); }
    const std::uint16_t* hopRow(std::size_t m) const { return hops_.data() + m * n_; }
    const double* strengthByHops() const { return strength_.data(); }
    const double* lengthByHops() const { return lengthByHops_.data(); }
    std::uint16_t lastHop() const { return std::uint16_t(strength_.size() - 1); }

private:
    const grs::HopTable& hops_;
    const grs::LengthTable& lengths_;
    double unit_;
    std::size_t n_;
    std::vector<double> strength_;
    double apartLength_ = 1.0;
    std::vector<double> lengthByHops_;
};

// Sweeps of stress majorization before a descent from a coarse start.
constexpr int coarseSweeps = 10;

// Running sums of the energy's derivatives at one node.
struct Sums {
    double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
};

// The partial sums added up in one fixed order.
Sums total(const grs::PartialSums& e)
{
    double s[6];
    for (int q = 0; q < 6; ++q) {
        const double* p = e.at[q];
        s[q] = ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
    }
    return Sums{s[0], s[1], s[2], s[3], s[4], s[5]};
}

// The sums over every node but m, the widest lanes first; m itself lies on
// the spot and adds nothing.
template <bool Second>
Sums sumsAt(std::size_t m, double mx, double my, const double* xs, const double* ys,
    const grs::SpringRow& row, std::size_t n, double* rs)
{
    grs::PartialSums e;
    grs::addSprings(Second, row, mx, my, xs, ys, n, rs, e);
    if (rs)
        rs[m] = 0.0;
    return total(e);
}

// The sums of Sums in single precision. A node on the spot, m among them,
// adds nothing.
Sums floatSums(float mx, float my, const float* xs, const float* ys, const grs::SpringRow& row, std::size_t n)
{
    float s[6];
    grs::addSpringsInFloats(row, mx, my, xs, ys, n, s);
    return Sums{s[0], s[1], s[2], s[3], s[4], s[5]};
}

} // namespace

// One greedy descent over the digraph's nodes: their places, gradients and
// the springs of the moving node, with a member for each step of the search.
class GRSGraph::Descent {
public:
    explicit Descent(GRSGraph& graph);
    void run();

private:
    // The gradient and second derivatives of the energy at one node.
    struct Local {
        double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
    };
    // The node and place from which the last pass measured every node.
    struct Measured {
        std::size_t node;
        double x;
        double y;
    };

    template <class F> auto withRow(std::size_t m, F&& f, bool gathered = false);
    void calcDelta(std::size_t m);
    std::size_t largest() const;
    Local local(std::size_t m);
    void newtonStep(std::size_t m, const Local& e, long& dx, long& dy) const;
    void place(std::size_t m, double nx, double ny);
    bool nudgeSaddles(bool alongTheWay);
    void partCoinciding();
    void sweeps(int count);
    void jump(std::size_t m);
    bool move(std::size_t m, Local here);
    std::size_t recalcOthers(std::size_t m, double oldX, double oldY, bool oldMeasured);
    void finish();

    GRSGraph& graph_;
    const std::size_t n_;
    GRSTailor* tailor_;
    const Springs springs_;
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<char> fixed_;
    bool anyFixed_ = false;
    std::vector<Gradient> gradient_;
    std::vector<double> delta_;
    // Every pass of one outer iteration reads the springs of the moving node
    // only: unless they come straight from the hop row, they are gathered
    // into one row once.
    std::vector<double> kRow_;
    std::vector<double> lRow_;
    std::size_t rowOf_;
    // Each pass also keeps, for every node, the ratio of its spring to m to
    // their distance: the first and the last pass of a move give the terms to
    // take out of and put into the other nodes' gradients without a square
    // root or a division each.
    std::vector<double> ratios_;
    std::vector<double> oldRatios_;
    // Half of each node's width and height, read when a node first jumps.
    std::vector<std::pair<double, double>> halves_;
    const Measured none_;
    Measured measured_;
};

GRSGraph::Descent::Descent(GRSGraph& graph)
    : graph_(graph)
    , n_(graph.nodes_.size())
    , tailor_(graph.pSTailor())
    , springs_(graph.hops_, graph.lengths_, graph.unitLength_, n_, tailor_->springConstant())
    , x_(n_)
    , y_(n_)
    , fixed_(n_)
    , gradient_(n_)
    , delta_(n_, 0.0)
    , kRow_(n_, 0.0)
    , lRow_(n_, 0.0)
    , rowOf_(n_)
    , ratios_(n_, 0.0)
    , oldRatios_(n_, 0.0)
    , none_{n_, 0.0, 0.0}
    , measured_(none_)
{
    for (std::size_t i = 0; i < n_; ++i) {
        GRNode* node = graph.nodes_[i];
        x_[i] = double(node->x());
        y_[i] = double(node->y());
        const auto* view = static_cast<GRSNode*>(node->pSNode());
        const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
        fixed_[i] = constraint && constraint->constrained();
        anyFixed_ = anyFixed_ || fixed_[i];
    }
}

// Calls f with m's springs to every node, gathered into one row if asked
// for: the steps of one move read the same row again and again.
template <class F> auto GRSGraph::Descent::withRow(std::size_t m, F&& f, bool gathered)
{
    if (springs_.byHops() && !gathered)
        return f(grs::SpringRow{
            springs_.hopRow(m), springs_.strengthByHops(), springs_.lengthByHops(), springs_.lastHop()});
    if (rowOf_ != m) {
        springs_.row(m, kRow_, lRow_);
        rowOf_ = m;
    }
    return f(grs::SpringRow{nullptr, kRow_.data(), lRow_.data(), 0});
}

void GRSGraph::Descent::calcDelta(std::size_t m)
{
    Gradient g;
    if (!fixed_[m]) {
        const Sums e = withRow(m, [&](const auto& row) {
            return sumsAt<false>(m, x_[m], y_[m], x_.data(), y_.data(), row, n_, nullptr);
        });
        g = {e.ex, e.ey};
    }
    gradient_[m] = g;
    delta_[m] = g.delta();
}

// The free node with the largest gradient, the first on ties; n when every
// node is fixed.
std::size_t GRSGraph::Descent::largest() const
{
    std::size_t best = n_;
    for (std::size_t i = 0; i < n_; ++i) {
        if (!fixed_[i] && (best == n_ || delta_[i] > delta_[best]))
            best = i;
    }
    return best;
}

// The gradient and second derivatives of the energy at m in one pass; nodes
// exactly on m are left out.
GRSGraph::Descent::Local GRSGraph::Descent::local(std::size_t m)
{
    const double mx = x_[m];
    const double my = y_[m];
    const Sums e = withRow(
        m,
        [&](const auto& row) {
            return sumsAt<true>(m, mx, my, x_.data(), y_.data(), row, n_, ratios_.data());
        },
        true);
    measured_ = {m, mx, my};
    return Local{e.exx, e.eyy, e.exy, e.ex, e.ey, e.strength};
}

// The Newton step of m. Where the energy is not convex around m a Newton step
// would climb to a saddle, so a plain gradient step is taken; a step that is
// not finite is no step.
void GRSGraph::Descent::newtonStep(std::size_t m, const Local& e, long& dx, long& dy) const
{
    dx = 0;
    dy = 0;
    if (fixed_[m])
        return;
    const double denominator = e.exx * e.eyy - e.exy * e.exy;
    double sx = 0.0;
    double sy = 0.0;
    if (denominator > 0.0 && e.exx > 0.0) {
        sy = (e.exy * e.ex - e.exx * e.ey) / denominator;
        sx = (-e.ex - sy * e.exy) / e.exx;
    } else if (e.strength > 0.0) {
        sx = -e.ex / e.strength;
        sy = -e.ey / e.strength;
    }
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    dx = long(std::clamp(sx, -coordinateLimit, coordinateLimit));
    dy = long(std::clamp(sy, -coordinateLimit, coordinateLimit));
}

void GRSGraph::Descent::place(std::size_t m, double nx, double ny)
{
    x_[m] = std::clamp(nx, -coordinateLimit, coordinateLimit);
    y_[m] = std::clamp(ny, -coordinateLimit, coordinateLimit);
}

// A node balanced on a saddle feels no force: each one is pushed off along
// its downhill direction. True when any node moved.
//
// alongTheWay (on large digraphs) keeps every gradient up to date as nodes
// are pushed, so that no full pass over all gradients follows, and first
// looks for saddles in single precision: only a node whose energy may curve
// downwards there is measured in double precision.
bool GRSGraph::Descent::nudgeSaddles(bool alongTheWay)
{
    bool nudged = false;
    std::vector<float> xs;
    std::vector<float> ys;
    if (alongTheWay) {
        xs.assign(x_.begin(), x_.end());
        ys.assign(y_.begin(), y_.end());
    }
    for (std::size_t m = 0; m < n_; ++m) {
        if (fixed_[m])
            continue;
        if (alongTheWay) {
            const Sums f = withRow(
                m, [&](const auto& row) { return floatSums(xs[m], ys[m], xs.data(), ys.data(), row, n_); });
            const double lowest
                = (f.exx + f.eyy) / 2.0 - std::sqrt((f.exx - f.eyy) * (f.exx - f.eyy) / 4.0 + f.exy * f.exy);
            if (!(lowest < 1e-3 * std::max(f.strength, 1e-12)))
                continue;
        }
        const Local e = local(m);
        const double half = (e.exx + e.eyy) / 2.0;
        const double root = std::sqrt((e.exx - e.eyy) * (e.exx - e.eyy) / 4.0 + e.exy * e.exy);
        const double lowest = half - root;
        if (!(lowest < -1e-6 * std::max(e.strength, 1e-12)))
            continue;
        double vx = e.exy;
        double vy = lowest - e.exx;
        if (std::hypot(vx, vy) < std::hypot(lowest - e.eyy, e.exy)) {
            vx = lowest - e.eyy;
            vy = e.exy;
        }
        const double norm = std::hypot(vx, vy);
        if (norm == 0.0 || !std::isfinite(norm))
            continue;
        // Far enough to leave the saddle, in a direction fixed by the
        // digraph alone.
        const double reach = std::max(4.0, std::sqrt(e.strength > 0.0 ? -lowest / e.strength : 0.0) * 40.0);
        const double oldX = x_[m];
        const double oldY = y_[m];
        place(m, std::trunc(x_[m] + vx / norm * reach), std::trunc(y_[m] + vy / norm * reach));
        nudged = true;
        if (alongTheWay && (x_[m] != oldX || y_[m] != oldY)) {
            measured_ = none_;
            recalcOthers(m, oldX, oldY, false);
            calcDelta(m);
            xs[m] = float(x_[m]);
            ys[m] = float(y_[m]);
        }
    }
    return nudged;
}

// Nodes on the same spot feel no force from each other: they are parted by a
// unit each, in list order, so the springs can take over.
void GRSGraph::Descent::partCoinciding()
{
    std::vector<std::size_t> order(n_);
    for (std::size_t i = 0; i < n_; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return x_[a] != x_[b] ? x_[a] < x_[b] : y_[a] != y_[b] ? y_[a] < y_[b] : a < b;
    });
    for (std::size_t at = 1; at < n_; ++at) {
        const std::size_t i = order[at];
        const std::size_t previous = order[at - 1];
        if (!fixed_[i] && x_[i] == x_[previous] && y_[i] == y_[previous]) {
            std::size_t run = at;
            while (run < n_ && x_[order[run]] == x_[i] && y_[order[run]] == y_[i])
                ++run;
            for (std::size_t j = at; j < run; ++j) {
                if (!fixed_[order[j]])
                    place(order[j], x_[order[j]] + double(j - at + 1), y_[order[j]] + double((j - at) % 2));
            }
            at = run - 1;
        }
    }
}

// A stuck node jumps to a random point of the drawing's extent.
void GRSGraph::Descent::jump(std::size_t m)
{
    if (halves_.empty()) {
        for (GRNode* node : graph_.nodes_)
            halves_.emplace_back(double(node->width()) / 2.0, double(node->height()) / 2.0);
    }
    double left = x_[0];
    double right = x_[0];
    double bottom = y_[0];
    double top = y_[0];
    for (std::size_t i = 0; i < n_; ++i) {
        const auto [hw, hh] = halves_[i];
        left = std::min(left, x_[i] - hw);
        right = std::max(right, x_[i] + hw);
        bottom = std::min(bottom, y_[i] - hh);
        top = std::max(top, y_[i] + hh);
    }
    // y draws first, whatever order a compiler gives two draws in one call.
    const double jumpY = std::trunc(bottom + graph_.randomUnit() * (top - bottom));
    const double jumpX = std::trunc(left + graph_.randomUnit() * (right - left));
    place(m, jumpX, jumpY);
    calcDelta(m);
}

// Newton steps of m from the derivatives here until its gradient falls to
// epsilon, it stops moving or it runs out of steps and jumps. True when it
// stopped moving.
bool GRSGraph::Descent::move(std::size_t m, Local here)
{
    const double epsilon = tailor_->epsilon();
    const long stepLimit = tailor_->maxMoveIterations();
    bool stalled = true;
    long steps = 0;
    while (delta_[m] > epsilon) {
        if (++steps > stepLimit) {
            jump(m);
            return false;
        }
        long dx;
        long dy;
        newtonStep(m, here, dx, dy);
        stalled = dx == 0 && dy == 0;
        if (stalled)
            break;
        place(m, x_[m] + double(dx), y_[m] + double(dy));
        // One pass gives the new gradient and the next step's second
        // derivatives.
        here = local(m);
        gradient_[m] = {here.ex, here.ey};
        delta_[m] = gradient_[m].delta();
    }
    return stalled;
}

// Only m's terms change in the other nodes' gradients. Answers the node
// largest() would, found on the way, or n where that was not possible.
std::size_t GRSGraph::Descent::recalcOthers(std::size_t m, double oldX, double oldY, bool oldMeasured)
{
    const bool newMeasured = measured_.node == m && measured_.x == x_[m] && measured_.y == y_[m];
    Largest found;
    withRow(
        m,
        [&](const auto& row) {
            const auto carry = [&](std::size_t first, std::size_t last) {
                grs::carrySprings(row, first, last, x_.data(), y_.data(), oldX, oldY,
                    oldMeasured ? oldRatios_.data() : nullptr, x_[m], y_[m],
                    newMeasured ? ratios_.data() : nullptr, gradient_.data(), delta_.data(), found);
            };
            if (!anyFixed_) {
                carry(0, m);
                found.offer(m, delta_[m]);
                carry(m + 1, n_);
                return;
            }
            for (std::size_t i = 0; i < n_; ++i) {
                if (i == m)
                    continue;
                if (fixed_[i]) {
                    gradient_[i] = {};
                    delta_[i] = 0.0;
                    continue;
                }
                carry(i, i + 1);
            }
        },
        true);
    return anyFixed_ || found.unordered || !found.any ? n_ : found.node;
}

// Sweeps of stress majorization: each node in turn goes to the weighted mean
// of the places its springs would give it, the descent's gradient step.
void GRSGraph::Descent::sweeps(int count)
{
    for (int sweep = 0; sweep < count; ++sweep) {
        for (std::size_t m = 0; m < n_; ++m) {
            const double mx = x_[m];
            const double my = y_[m];
            const Sums e = withRow(m, [&](const auto& row) {
                return sumsAt<false>(m, mx, my, x_.data(), y_.data(), row, n_, nullptr);
            });
            if (e.strength > 0.0)
                place(m, mx - e.ex / e.strength, my - e.ey / e.strength);
        }
    }
}

void GRSGraph::Descent::run()
{
    partCoinciding();
    if (graph_.coarseStart_ && std::none_of(fixed_.begin(), fixed_.end(), [](char f) { return f != 0; })) {
        sweeps(coarseSweeps);
        // Back to whole units, as the steps keep them.
        for (std::size_t i = 0; i < n_; ++i)
            place(i, std::nearbyint(x_[i]), std::nearbyint(y_[i]));
        partCoinciding();
    }
    const double epsilon = tailor_->epsilon();
    const long movesAllowed = long(tailor_->maxNodesMovedMultiplier()) * long(n_);
    const long sameNodeLimit = tailor_->maxNodeIterations();
    long moves = 0;
    // Once the descent settles, nodes on saddles are pushed off and the
    // descent resumes, a few times at most.
    const bool alongTheWay = n_ >= coarseStartNodes;
    for (int round = 0; round < 4; ++round) {
        if (round > 0 && !nudgeSaddles(alongTheWay))
            break;
        if (round == 0 || !alongTheWay) {
            for (std::size_t i = 0; i < n_; ++i)
                calcDelta(i);
        }
        graph_.yield();
        std::size_t m = largest();
        if (m == n_)
            break;
        long sameNode = 0;
        while (delta_[m] > epsilon && moves <= movesAllowed && ++sameNode <= sameNodeLimit) {
            const double oldX = x_[m];
            const double oldY = y_[m];
            // The first pass measures from m's old place: its ratios
            // take m's old terms out of the other gradients.
            const Local here = local(m);
            oldRatios_.swap(ratios_);
            const bool oldMeasured = measured_.node == m && measured_.x == oldX && measured_.y == oldY;
            measured_ = none_;
            const bool stalled = move(m, here);
            ++moves;
            std::size_t next = x_[m] != oldX || y_[m] != oldY ? recalcOthers(m, oldX, oldY, oldMeasured) : n_;
            if (next == n_)
                next = largest();
            graph_.yield();
            if (next != m)
                sameNode = 0;
            else if (stalled)
                break;
            m = next;
            graph_.yield();
        }
    }
    graph_.yield();
    finish();
}

// The parted places go to the nodes, each gradient to its node's view.
void GRSGraph::Descent::finish()
{
    graph_.separate(x_, y_, fixed_);
    for (std::size_t i = 0; i < n_; ++i) {
        if (!fixed_[i])
            graph_.nodes_[i]->moveTo(long(x_[i]), long(y_[i]));
        if (auto* view = static_cast<GRSNode*>(graph_.nodes_[i]->pSNode()))
            view->gradient(gradient_[i].x, gradient_[i].y, delta_[i]);
    }
}

void GRSGraph::descend()
{
    if (nodes_.empty())
        return;
    Descent(*this).run();
}
