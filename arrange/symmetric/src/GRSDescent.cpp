// The greedy descent: the node under the largest force moves by Newton steps
// until no node feels more than epsilon.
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

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
constexpr double coordinateLimit = double(1L << 30);

// Strength and rest length of every spring, read from the run's tables.
class Springs {
public:
    Springs(const std::vector<std::uint16_t>& hops, const std::vector<float>& lengths, double unit,
        std::size_t n, double k)
        : hops_(hops)
        , lengths_(lengths)
        , unit_(unit)
        , n_(n)
    {
        // Pairs that cannot reach each other are held a little beyond the
        // farthest pair that can, so separate parts neither attract nor drift.
        std::uint16_t farthest = 0;
        double longest = 0.0;
        for (std::size_t at = 0; at < hops.size(); ++at) {
            if (hops[at] != unreachable) {
                farthest = std::max(farthest, hops[at]);
                longest = std::max(longest, length(at));
            }
        }
        const double step = farthest ? longest / farthest : 1.0;
        apartLength_ = longest + std::max(step, 1.0);
        strength_.resize(std::size_t(farthest) + 2);
        strength_[0] = 0.0;
        for (std::size_t h = 1; h < strength_.size(); ++h)
            strength_[h] = k / (double(h) * double(h));
    }

    // The springs between m and every node, in one pass along m's row; the
    // spring of m to itself is none.
    void row(std::size_t m, std::vector<double>& k, std::vector<double>& l) const
    {
        const std::size_t first = m * n_;
        for (std::size_t i = 0; i < n_; ++i) {
            const std::uint16_t h = hops_[first + i];
            if (h == unreachable) {
                k[i] = strength_.back();
                l[i] = apartLength_;
            } else {
                k[i] = strength_[h];
                l[i] = length(first + i);
            }
        }
        k[m] = 0.0;
        l[m] = 0.0;
    }

private:
    double length(std::size_t at) const
    {
        return lengths_.empty() ? double(hops_[at]) * unit_ : double(lengths_[at]);
    }

    const std::vector<std::uint16_t>& hops_;
    const std::vector<float>& lengths_;
    double unit_;
    std::size_t n_;
    std::vector<double> strength_;
    double apartLength_ = 1.0;
};

struct Gradient {
    double x = 0.0;
    double y = 0.0;
    double delta() const { return std::sqrt(x * x + y * y); }
};

// The gradient's term of the spring to a node at (dx, dy) from m; a node
// exactly on m contributes nothing.
// The same with the distance known; a distance of 0 stands for the same spot.
Gradient termAt(double k, double l, double dx, double dy, double d)
{
    if (d == 0.0 || (dx == 0.0 && dy == 0.0))
        return {};
    const double ratio = l / d;
    return {k * (dx - ratio * dx), k * (dy - ratio * dy)};
}

Gradient term(double k, double l, double dx, double dy)
{
    return termAt(k, l, dx, dy, std::sqrt(dx * dx + dy * dy));
}

} // namespace

void GRSGraph::descend()
{
    const std::size_t n = nodes_.size();
    if (n < 1)
        return;
    GRSTailor* tailor = pSTailor();
    const Springs springs(hops_, lengths_, unitLength_, n, tailor->springConstant());

    std::vector<double> x(n);
    std::vector<double> y(n);
    std::vector<char> fixed(n);
    std::vector<Gradient> gradient(n);
    std::vector<double> delta(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        GRNode* node = nodes_[i];
        x[i] = double(node->x());
        y[i] = double(node->y());
        const auto* view = static_cast<GRSNode*>(node->pSNode());
        const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
        fixed[i] = constraint && constraint->constrained();
    }

    // Every pass of one outer iteration reads the springs of the moving node
    // only: they are gathered into one row once.
    std::vector<double> kRow(n, 0.0);
    std::vector<double> lRow(n, 0.0);
    std::size_t rowOf = n;
    auto loadRow = [&](std::size_t m) {
        if (rowOf == m)
            return;
        springs.row(m, kRow, lRow);
        rowOf = m;
    };
    auto calcDelta = [&](std::size_t m) {
        Gradient g;
        if (!fixed[m]) {
            loadRow(m);
            for (std::size_t i = 0; i < n; ++i) {
                if (i == m)
                    continue;
                const Gradient t = term(kRow[i], lRow[i], x[m] - x[i], y[m] - y[i]);
                g.x += t.x;
                g.y += t.y;
            }
        }
        gradient[m] = g;
        delta[m] = g.delta();
    };
    auto largest = [&]() {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (!fixed[i] && (best == n || delta[i] > delta[best]))
                best = i;
        }
        return best;
    };
    // The gradient and second derivatives of the energy at m in one pass;
    // nodes exactly on m are left out.
    struct Local {
        double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
    };
    // Each pass also keeps the distances from m's place to every node: the
    // first and the last pass of a move give the terms to take out of and
    // put into the other nodes' gradients without a square root each.
    std::vector<double> distances(n, 0.0);
    std::vector<double> oldDistances(n, 0.0);
    struct Measured {
        std::size_t node;
        double x;
        double y;
    };
    const Measured none{n, 0.0, 0.0};
    Measured measured = none;
    auto local = [&](std::size_t m) {
        loadRow(m);
        const double mx = x[m];
        const double my = y[m];
        // Sums in locals: the stores of the distances could alias them.
        double exx = 0.0, eyy = 0.0, exy = 0.0, ex = 0.0, ey = 0.0, strength = 0.0;
        const double* xs = x.data();
        const double* ys = y.data();
        const double* ks = kRow.data();
        const double* ls = lRow.data();
        double* ds = distances.data();
        for (std::size_t i = 0; i < n; ++i) {
            const double px = mx - xs[i];
            const double py = my - ys[i];
            if (i == m || (px == 0.0 && py == 0.0)) {
                ds[i] = 0.0;
                continue;
            }
            const double k = ks[i];
            const double l = ls[i];
            const double d2 = px * px + py * py;
            const double d = std::sqrt(d2);
            ds[i] = d;
            const double ratio = l / d;
            const double cubed = ratio / d2;
            exx += k * (1.0 - cubed * py * py);
            eyy += k * (1.0 - cubed * px * px);
            exy += k * cubed * px * py;
            ex += k * (px - ratio * px);
            ey += k * (py - ratio * py);
            strength += k;
        }
        measured = {m, mx, my};
        return Local{exx, eyy, exy, ex, ey, strength};
    };
    // The Newton step of m. Where the energy is not convex around m a Newton
    // step would climb to a saddle, so a plain gradient step is taken; a step
    // that is not finite is no step.
    auto newtonStep = [&](std::size_t m, const Local& e, long& dx, long& dy) {
        dx = 0;
        dy = 0;
        if (fixed[m])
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
    };
    auto place = [&](std::size_t m, double nx, double ny) {
        x[m] = std::clamp(nx, -coordinateLimit, coordinateLimit);
        y[m] = std::clamp(ny, -coordinateLimit, coordinateLimit);
    };
    auto nudgeSaddles = [&]() {
        bool nudged = false;
        for (std::size_t m = 0; m < n; ++m) {
            if (fixed[m])
                continue;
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
            const double reach
                = std::max(4.0, std::sqrt(e.strength > 0.0 ? -lowest / e.strength : 0.0) * 40.0);
            place(m, std::trunc(x[m] + vx / norm * reach), std::trunc(y[m] + vy / norm * reach));
            nudged = true;
        }
        return nudged;
    };

    // Nodes on the same spot feel no force from each other: part them by a
    // unit each, in list order, so the springs can take over.
    {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return x[a] != x[b] ? x[a] < x[b] : y[a] != y[b] ? y[a] < y[b] : a < b;
        });
        for (std::size_t at = 1; at < n; ++at) {
            const std::size_t i = order[at];
            const std::size_t previous = order[at - 1];
            if (!fixed[i] && x[i] == x[previous] && y[i] == y[previous]) {
                std::size_t run = at;
                while (run < n && x[order[run]] == x[i] && y[order[run]] == y[i])
                    ++run;
                for (std::size_t j = at; j < run; ++j) {
                    if (!fixed[order[j]])
                        place(order[j], x[order[j]] + double(j - at + 1), y[order[j]] + double((j - at) % 2));
                }
                at = run - 1;
            }
        }
    }
    const double epsilon = tailor->epsilon();
    const long movesAllowed = long(tailor->maxNodesMovedMultiplier()) * long(n);
    const long sameNodeLimit = tailor->maxNodeIterations();
    const long stepLimit = tailor->maxMoveIterations();
    long moves = 0;
    // A node balanced on a saddle feels no force; once the descent settles,
    // such nodes are pushed off along their downhill direction and the
    // descent resumes, a few times at most.
    for (int round = 0; round < 4; ++round) {
        if (round > 0 && !nudgeSaddles())
            break;
        for (std::size_t i = 0; i < n; ++i)
            calcDelta(i);
        yield();
        std::size_t m = largest();
        if (m == n)
            break;
        long sameNode = 0;
        while (delta[m] > epsilon && moves <= movesAllowed && ++sameNode <= sameNodeLimit) {
            const double oldX = x[m];
            const double oldY = y[m];
            bool stalled = true;
            long steps = 0;
            Local here = local(m);
            oldDistances.swap(distances);
            const bool oldMeasured = measured.node == m && measured.x == oldX && measured.y == oldY;
            measured = none;
            while (delta[m] > epsilon) {
                if (++steps > stepLimit) {
                    // Stuck: jump to a random point of the drawing's extent.
                    double left = x[0];
                    double right = x[0];
                    double bottom = y[0];
                    double top = y[0];
                    for (std::size_t i = 0; i < n; ++i) {
                        const double hw = double(nodes_[i]->width()) / 2.0;
                        const double hh = double(nodes_[i]->height()) / 2.0;
                        left = std::min(left, x[i] - hw);
                        right = std::max(right, x[i] + hw);
                        bottom = std::min(bottom, y[i] - hh);
                        top = std::max(top, y[i] + hh);
                    }
                    // y draws first, whatever order a compiler gives two draws in one call.
                    const double jumpY = std::trunc(bottom + randomUnit() * (top - bottom));
                    const double jumpX = std::trunc(left + randomUnit() * (right - left));
                    place(m, jumpX, jumpY);
                    calcDelta(m);
                    stalled = false;
                    break;
                }
                long dx;
                long dy;
                newtonStep(m, here, dx, dy);
                stalled = dx == 0 && dy == 0;
                if (stalled)
                    break;
                place(m, x[m] + double(dx), y[m] + double(dy));
                // One pass gives the new gradient and the next step's
                // second derivatives.
                here = local(m);
                gradient[m] = {here.ex, here.ey};
                delta[m] = gradient[m].delta();
            }
            ++moves;

            // Only m's terms change in the other nodes' gradients.
            const bool newMeasured = measured.node == m && measured.x == x[m] && measured.y == y[m];
            if (x[m] != oldX || y[m] != oldY) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (i == m)
                        continue;
                    if (fixed[i]) {
                        gradient[i] = {};
                        delta[i] = 0.0;
                        continue;
                    }
                    const double k = kRow[i];
                    const double l = lRow[i];
                    const Gradient before = oldMeasured ? termAt(k, l, x[i] - oldX, y[i] - oldY, oldDistances[i])
                                                        : term(k, l, x[i] - oldX, y[i] - oldY);
                    const Gradient after = newMeasured ? termAt(k, l, x[i] - x[m], y[i] - y[m], distances[i])
                                                       : term(k, l, x[i] - x[m], y[i] - y[m]);
                    gradient[i].x += after.x - before.x;
                    gradient[i].y += after.y - before.y;
                    delta[i] = gradient[i].delta();
                }
            }
            yield();
            const std::size_t next = largest();
            if (next != m)
                sameNode = 0;
            else if (stalled)
                break;
            m = next;
            yield();
        }
    }
    yield();

    separate(x, y, fixed);
    for (std::size_t i = 0; i < n; ++i) {
        if (!fixed[i])
            nodes_[i]->moveTo(long(x[i]), long(y[i]));
        if (auto* view = static_cast<GRSNode*>(nodes_[i]->pSNode()))
            view->gradient(gradient[i].x, gradient[i].y, delta[i]);
    }
}
