// Trees hanging off the digraph: gathered at a proxy of their gateway node,
// laid out in the layered style pointing away from the drawing's centre, and
// grown back before the last spring pass.
#include "gr/GRConstraint.h"
#include "gr/GRDList.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/symmetric/GRSGraph.h"
#include "gr/symmetric/GRSTailor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint16_t unreachable = std::numeric_limits<std::uint16_t>::max();
// A tree's start sweeps a level once it has this many times the nodes of the
// last level swept; the last level gets lastLevelSweeps, a coarser one more
// in proportion to its smaller cost, up to levelSweeps.
constexpr double grownBy = 1.5;
constexpr double lastLevelSweeps = 20.0;
constexpr int levelSweeps = 40;
// New siblings start this many degrees apart, close enough that the sweeps
// rather than the start decide which way each subtree unfolds: a wide fan
// folds subtrees over each other.
constexpr double siblingDegrees = 7.2;

long toCoordinate(float value)
{
    constexpr double limit = double(1L << 30);
    return std::isfinite(value) ? long(std::lround(std::clamp(double(value), -limit, limit))) : 0L;
}

GREdge* gatewayEdgeOf(GRDigraph* tree)
{
    auto* view = tree ? tree->pStyleDigraph() : nullptr;
    return view ? view->findGatewayEdge() : nullptr;
}

// The end of the edge that is not `node`, when the edge is open at `node`.
GRNode* farEndFrom(GREdge* edge, GRNode* node)
{
    if (!edge)
        return nullptr;
    if (edge->pFromNode() == node && !edge->pFromPad()->connected())
        return edge->pToNode();
    if (edge->pToNode() == node && !edge->pToPad()->connected())
        return edge->pFromNode();
    return nullptr;
}

// Moves the end of the edge that waits for `from` onto `to`, keeping the
// edge's direction.
void reattach(GREdge* edge, GRNode* from, GRNode* to)
{
    if (edge->pFromNode() == from && !edge->pFromPad()->connected())
        edge->connect(to, nullptr, 1);
    else if (edge->pToNode() == from && !edge->pToPad()->connected())
        edge->connect(nullptr, to, 2);
}

// Turns an edge around without marking it reversed, so that no later step
// turns it back on its own.
void flip(GREdge* edge)
{
    edge->privateReverse();
    edge->toggleReversed();
}

// The tree's edges that point towards its root, turned to point away: the
// layered style then draws every tree from its root outwards, whatever the
// directions of its edges.
std::vector<GREdge*> orientAwayFrom(GRDigraph* tree, GRNode* root)
{
    std::vector<GREdge*> flipped;
    std::unordered_set<GRNode*> seen{root};
    std::vector<GRNode*> queue{root};
    for (std::size_t at = 0; at < queue.size(); ++at) {
        GRNode* node = queue[at];
        for (GREdge* edge : GRDListSnapshot<GREdge>(node->pOutEdgeDList())) {
            GRNode* next = edge->pToNode();
            if (next && next->pParentBDigraph() == tree && seen.insert(next).second)
                queue.push_back(next);
        }
        for (GREdge* edge : GRDListSnapshot<GREdge>(node->pInEdgeDList())) {
            GRNode* next = edge->pFromNode();
            if (next && next->pParentBDigraph() == tree && seen.insert(next).second) {
                queue.push_back(next);
                flipped.push_back(edge);
            }
        }
    }
    for (GREdge* edge : flipped)
        flip(edge);
    return flipped;
}

// The springs' pull on a node at (mx, my) from count nodes (a multiple of
// eight) with the given hop counts and, where they are not hops times unit,
// rest lengths: the sums of their terms of the gradient, each divided by its
// spring's strength, in four lanes of floats added up at the end, the same
// with or without the processor's vector lanes. A node on the spot and a hop
// count of 0 (the node itself, or padding) pull nothing.
std::pair<float, float> pullOn(float mx, float my, const float* xs, const float* ys,
    const std::uint16_t* hops, const float* lengths, float unit, std::size_t count)
{
    alignas(16) float ex[4];
    alignas(16) float ey[4];
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(mx);
    const __m128 cy = _mm_set1_ps(my);
    const __m128 u = _mm_set1_ps(unit);
    const __m128 zero = _mm_setzero_ps();
    const __m128i none = _mm_setzero_si128();
    __m128 sx = zero;
    __m128 sy = zero;
    auto add = [&](std::size_t i, __m128 h) {
        const __m128 px = _mm_sub_ps(cx, _mm_loadu_ps(xs + i));
        const __m128 py = _mm_sub_ps(cy, _mm_loadu_ps(ys + i));
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)));
        const __m128 l = lengths ? _mm_loadu_ps(lengths + i) : _mm_mul_ps(h, u);
        const __m128 below = _mm_mul_ps(_mm_mul_ps(h, h), d);
        const __m128 c = _mm_and_ps(_mm_cmpneq_ps(below, zero), _mm_div_ps(_mm_sub_ps(d, l), below));
        sx = _mm_add_ps(sx, _mm_mul_ps(c, px));
        sy = _mm_add_ps(sy, _mm_mul_ps(c, py));
    };
    for (std::size_t i = 0; i < count; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hops + i));
        add(i, _mm_cvtepi32_ps(_mm_unpacklo_epi16(h, none)));
        add(i + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(h, none)));
    }
    _mm_store_ps(ex, sx);
    _mm_store_ps(ey, sy);
#else
    for (int lane = 0; lane < 4; ++lane)
        ex[lane] = ey[lane] = 0.0F;
    for (std::size_t i = 0; i < count; ++i) {
        const float px = mx - xs[i];
        const float py = my - ys[i];
        const float d = std::sqrt(px * px + py * py);
        const float h = float(hops[i]);
        const float l = lengths ? lengths[i] : h * unit;
        const float below = h * h * d;
        if (below == 0.0F)
            continue;
        const float c = (d - l) / below;
        ex[i % 4] += c * px;
        ey[i % 4] += c * py;
    }
#endif
    return {(ex[0] + ex[1]) + (ex[2] + ex[3]), (ey[0] + ey[1]) + (ey[2] + ey[3])};
}

} // namespace

int GRSGraph::reduceAllow(GRNode* node)
{
    const auto* view = node ? node->pSNode() : nullptr;
    const GRConstraint* constraint = view ? view->pQueryConstraint() : nullptr;
    return constraint && constraint->constrained() ? 0 : 1;
}

void GRSGraph::gatherTrees()
{
    GRDigraph* core = pDigraph();
    GRDList* reduced = pReducedDigraphDList();
    proxies_.clear();
    if (!core || reduced->itemsInDList() == 0) {
        yield();
        return;
    }
    findGatewayNodes(reduced);
    const std::vector<GRNode*> gateways = GRDListSnapshot<GRNode>(pGatewayNodeDList());
    pGatewayNodeDList()->deleteAllFromDList();
    // The expansion finds the gateway edges again, at the gateway nodes.
    for (GRNode* gateway : gateways) {
        if (GRStyleNode* view = gateway->pStyleNode())
            view->pGatewayEdgeDList()->deleteAllFromDList();
    }
    for (GRNode* gateway : gateways) {
        GRNode* proxy = core->addNode();
        if (!proxy)
            continue;
        proxy->vCopy(gateway);
        // The copy stands in for the gateway only inside this run: none of
        // the caller's data goes with it.
        proxy->pUserField(nullptr);
        GREdge* joint = core->addEdge(gateway, proxy);
        proxies_.emplace_back(proxy, joint);
        if (!allowGroupingToContinue(gateway))
            continue;
        GRDigraph* home = nullptr;
        GREdge* homeGateway = nullptr;
        for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(reduced)) {
            GREdge* edge = gatewayEdgeOf(tree);
            GRNode* inner = farEndFrom(edge, gateway);
            if (inner && allowGroupingToContinue(inner)) {
                home = tree;
                homeGateway = edge;
                break;
            }
        }
        if (!home)
            continue;
        core->removeNode(proxy);
        home->insertNode(proxy);
        reattach(homeGateway, gateway, proxy);
        for (GRDListOb* cell : GRDListCells(*reduced)) {
            auto* tree = static_cast<GRDigraph*>(cell->pObject());
            GREdge* edge = tree != home ? gatewayEdgeOf(tree) : nullptr;
            if (edge && farEndFrom(edge, gateway)) {
                home->moveDigraph(tree);
                reattach(edge, gateway, proxy);
                delete reduced->removeFromDList(cell);
                delete tree;
            }
        }
    }
    yield();
}

void GRSGraph::layoutTrees()
{
    GRDigraph* core = pDigraph();
    if (!core)
        return;
    core->updateBounds();
    const double cx = double(core->pBoundingRect()->x());
    const double cy = double(core->pBoundingRect()->y());
    const int percent = pSTailor()->regularNodeFramePercent();
    for (GRDigraph* tree : GRDListSnapshot<GRDigraph>(pReducedDigraphDList())) {
        GREdge* gateway = gatewayEdgeOf(tree);
        if (!gateway)
            continue;
        const bool fromOutside = gateway->pFromNode()->pParentBDigraph() != tree;
        GRNode* outer = fromOutside ? gateway->pFromNode() : gateway->pToNode();
        GRNode* root = fromOutside ? gateway->pToNode() : gateway->pFromNode();
        // atan2 answers for a gateway straight above or below the centre too.
        const double angle = std::atan2(double(outer->y()) - cy, double(outer->x()) - cx);

        tree->layoutStyle(GR_STYLE_HIERARCHICAL);
        auto* view = static_cast<GRHDigraph*>(tree->pHDigraph());
        GRHExpert* expert = view->pHExpert();
        GRHTailor* tailor = view->pHTailor();
        expert->rotationAngle(angle);
        const int resize = expert->resizeStretchableNodes();
        expert->resizeStretchableNodes(0);
        tailor->discardHLevels(1);
        tailor->magnifiedSpacing(1);
        tailor->pHNodeFramePercent()->framePercent(percent);
        tailor->pHLevelFramePercent()->framePercent(percent);
        tailor->hlevelOrientation(GR_LEFT_TO_RIGHT);

        tree->removeEdge(gateway);
        const std::vector<GREdge*> flipped = orientAwayFrom(tree, root);
        tree->layout();
        tree->discardPathDigraphs();
        for (GREdge* edge : flipped)
            flip(edge);
        tree->insertEdge(gateway, gateway->pFromNode(), gateway->pToNode());
        tree->move(outer->x() - root->x(), outer->y() - root->y());
        expert->resizeStretchableNodes(resize);
        yield();
    }
}

void GRSGraph::expandTrees()
{
    for (auto [proxy, joint] : proxies_) {
        GRNode* gateway = joint ? joint->pFromNode() : nullptr;
        if (joint) {
            if (auto* holder = static_cast<GRDigraph*>(joint->pParentBDigraph()))
                holder->discardEdge(joint);
            else
                delete joint;
        }
        // The proxy's edges wait for the gateway node again: they are the
        // gateway edges of the laid-out trees.
        if (gateway) {
            for (GREdge* edge : GRDListSnapshot<GREdge>(proxy->pInEdgeDList())) {
                edge->connect(edge->pFromNode(), gateway, 2);
                edge->disconnect(2, 1);
            }
            for (GREdge* edge : GRDListSnapshot<GREdge>(proxy->pOutEdgeDList())) {
                edge->connect(gateway, edge->pToNode(), 1);
                edge->disconnect(1, 1);
            }
        }
        if (auto* holder = static_cast<GRDigraph*>(proxy->pParentBDigraph()))
            holder->discardNode(proxy);
        else
            delete proxy;
    }
    proxies_.clear();
    GRStyleDigraph::expandTrees();
}

// A tree is grown from its centre a level at a time, each level the nodes
// that many hops above their deepest leaf: the new nodes fan out from their
// parents away from the grandparents at their rest lengths, and sweeps of
// stress majorization over the nodes so far bring the level near the
// springs' minimum. A tree's hop counts between the nodes of a level are
// those of the whole tree, so every level reads the run's own table, and the
// sweeps at the coarse levels, cheap as they are, settle the drawing's shape.
bool GRSGraph::placeTreeByLevels()
{
    const std::size_t n = nodes_.size();
    if (n < 3 || hops_.size() != n * n || arcFirst_.size() != n + 1 || arcTo_.size() != 2 * (n - 1)
        || anyNodesConstrained())
        return false;
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> parent(n);
    std::vector<std::uint32_t> order;
    order.reserve(n);
    // Breadth first from one node: false when it does not reach them all.
    auto search = [&](std::uint32_t from) {
        std::fill(parent.begin(), parent.end(), none);
        order.assign(1, from);
        parent[from] = from;
        for (std::size_t at = 0; at < order.size(); ++at) {
            const std::uint32_t u = order[at];
            for (std::uint32_t a = arcFirst_[u]; a < arcFirst_[u + 1]; ++a) {
                const std::uint32_t v = arcTo_[a];
                if (parent[v] == none) {
                    parent[v] = u;
                    order.push_back(v);
                }
            }
        }
        return order.size() == n;
    };
    if (!search(0))
        return false;
    // The centre: the middle of a longest path, found from its far end.
    const std::uint32_t end = order.back();
    search(end);
    std::vector<std::uint32_t> path;
    for (std::uint32_t at = order.back(); at != end; at = parent[at])
        path.push_back(at);
    path.push_back(end);
    const std::uint32_t centre = path[path.size() / 2];
    search(centre);
    std::vector<int> height(n, 0);
    for (std::size_t at = n; at-- > 1;) {
        const std::uint32_t v = order[at];
        height[parent[v]] = std::max(height[parent[v]], height[v] + 1);
    }
    // Highest first, breadth first among equals: every level is a prefix,
    // and the new nodes of one parent stand together.
    std::vector<std::uint32_t> byHeight = order;
    std::stable_sort(byHeight.begin(), byHeight.end(),
        [&](std::uint32_t a, std::uint32_t b) { return height[a] > height[b]; });
    std::vector<std::uint32_t> slot(n);
    for (std::size_t i = 0; i < n; ++i)
        slot[byHeight[i]] = std::uint32_t(i);
    std::vector<double> weightByHops(std::size_t(unreachable) + 1, 0.0);
    for (std::size_t h = 1; h < weightByHops.size(); ++h)
        weightByHops[h] = 1.0 / (double(h) * double(h));

    // Places in the order of byHeight, and at the last level in the nodes'
    // own, padded for the pull's lanes.
    const std::size_t padded = (n + 7) / 8 * 8;
    std::vector<float> xs(padded, 0.0F);
    std::vector<float> ys(padded, 0.0F);
    std::vector<std::uint16_t> table;
    std::vector<std::uint16_t> hopRow(padded, 0);
    std::vector<float> lengthRow(lengths_.empty() ? 0 : padded, 0.0F);
    std::vector<float> strength;
    std::size_t count = 1;
    std::size_t swept = 1;
    for (int level = height[centre] - 1; level >= 0; --level) {
        std::size_t grown = count;
        while (grown < n && height[byHeight[grown]] >= level)
            ++grown;
        for (std::size_t first = count; first < grown;) {
            const std::uint32_t p = parent[byHeight[first]];
            std::size_t last = first;
            while (last < grown && parent[byHeight[last]] == p)
                ++last;
            const std::size_t k = last - first;
            const float px = xs[slot[p]];
            const float py = ys[slot[p]];
            double angle = 0.0;
            double fan = 2.0 * std::numbers::pi / 3.0;
            if (p != centre) {
                const std::uint32_t g = slot[parent[p]];
                angle = std::atan2(double(py - ys[g]), double(px - xs[g]));
                fan = std::min(fan, siblingDegrees * std::numbers::pi / 180.0 * double(k - 1));
            } else {
                // Away from the centre's children so far, or all round.
                double sx = 0.0;
                double sy = 0.0;
                for (std::size_t i = 1; i < count; ++i) {
                    if (parent[byHeight[i]] == p) {
                        sx += double(xs[i] - px);
                        sy += double(ys[i] - py);
                    }
                }
                if (sx == 0.0 && sy == 0.0)
                    fan = 2.0 * std::numbers::pi * (1.0 - 1.0 / double(k));
                else
                    angle = std::atan2(-sy, -sx);
            }
            for (std::size_t i = 0; i < k; ++i) {
                const double a = k == 1 ? angle : angle - fan / 2.0 + fan * double(i) / double(k - 1);
                const double l = restLength(long(p), long(byHeight[first + i]));
                xs[first + i] = float(double(px) + l * std::cos(a));
                ys[first + i] = float(double(py) + l * std::sin(a));
            }
            first = last;
        }
        count = grown;
        // Levels that add few nodes (a long path adds two) are swept together.
        const std::size_t m = count;
        const bool last = m == n;
        if (!last && double(m) < grownBy * double(swept))
            continue;
        swept = m;
        const std::size_t lanes = (m + 7) / 8 * 8;
        if (last) {
            std::vector<float> x(padded, 0.0F);
            std::vector<float> y(padded, 0.0F);
            for (std::size_t i = 0; i < n; ++i) {
                x[byHeight[i]] = xs[i];
                y[byHeight[i]] = ys[i];
            }
            xs.swap(x);
            ys.swap(y);
            table = {};
        } else {
            table.assign(m * lanes, 0);
            for (std::size_t i = 0; i < m; ++i) {
                const std::uint16_t* row = hops_.data() + std::size_t(byHeight[i]) * n;
                for (std::size_t j = 0; j < m; ++j)
                    table[i * lanes + j] = row[byHeight[j]];
            }
        }
        // The last level reads the hop table's rows as they stand; a coarser
        // one reads its own compact table.
        auto hopsOf = [&](std::size_t i) { return last ? hops_.data() + i * n : table.data() + i * lanes; };
        auto id = [&](std::size_t i) { return last ? i : std::size_t(byHeight[i]); };
        strength.assign(m, 0.0F);
        for (std::size_t i = 0; i < m; ++i) {
            const std::uint16_t* row = hopsOf(i);
            double sum = 0.0;
            for (std::size_t j = 0; j < m; ++j)
                sum += weightByHops[row[j]];
            strength[i] = float(sum);
        }
        const double share = double(n) / double(m);
        const int sweeps = int(std::min(double(levelSweeps), std::ceil(lastLevelSweeps * share * share)));
        // Sweeps stop early once no node moves by more than half a unit.
        float moved = 1.0F;
        for (int sweep = 0; sweep < sweeps && moved > 0.25F; ++sweep) {
            moved = 0.0F;
            for (std::size_t i = 0; i < m; ++i) {
                const std::uint16_t* row = hopsOf(i);
                if (last && n != lanes) {
                    std::copy(row, row + n, hopRow.begin());
                    row = hopRow.data();
                }
                if (!lengths_.empty()) {
                    const std::size_t from = id(i) * n;
                    for (std::size_t j = 0; j < m; ++j)
                        lengthRow[j] = lengths_[from + id(j)];
                }
                const auto [ex, ey] = pullOn(xs[i], ys[i], xs.data(), ys.data(), row,
                    lengths_.empty() ? nullptr : lengthRow.data(), float(unitLength_), lanes);
                if (strength[i] > 0.0F) {
                    const float dx = ex / strength[i];
                    const float dy = ey / strength[i];
                    xs[i] -= dx;
                    ys[i] -= dy;
                    moved = std::max(moved, dx * dx + dy * dy);
                }
            }
        }
        yield();
    }
    for (std::size_t i = 0; i < n; ++i)
        nodes_[i]->moveTo(toCoordinate(xs[i]), toCoordinate(ys[i]));
    yield();
    return true;
}
