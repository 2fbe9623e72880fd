#include "gr/hierarchical/GRHLayered.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace grh {

namespace {

// The working graph: the nodes of the input followed by one bend node for
// every level an edge crosses; every segment joins neighbouring levels.
struct Work {
    int realCount = 0;
    std::vector<long> along;
    std::vector<long> across;
    std::vector<int> level;
    std::vector<int> piece;
    std::vector<std::vector<int>> up;
    std::vector<std::vector<int>> down;
    std::vector<std::vector<int>> rows;
    std::vector<int> pos;
    std::vector<double> x;

    int addNode(long a, long c, int lev, int pc)
    {
        along.push_back(a);
        across.push_back(c);
        level.push_back(lev);
        piece.push_back(pc);
        up.emplace_back();
        down.emplace_back();
        return static_cast<int>(along.size()) - 1;
    }
    int size() const { return static_cast<int>(along.size()); }
};

int findRoot(std::vector<int>& parent, int n)
{
    while (parent[n] != n) {
        parent[n] = parent[parent[n]];
        n = parent[n];
    }
    return n;
}

// Pieces numbered in order of their first node.
std::vector<int> numberPieces(int n, const std::vector<Input::Edge>& edges)
{
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& e : edges) {
        const int a = findRoot(parent, e.from);
        const int b = findRoot(parent, e.to);
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
    std::vector<int> piece(n, -1);
    std::vector<int> number(n, -1);
    int next = 0;
    for (int v = 0; v < n; ++v) {
        const int root = findRoot(parent, v);
        if (number[root] < 0)
            number[root] = next++;
        piece[v] = number[root];
    }
    return piece;
}

// Depth-first search from the roots first, then from any node left; an edge
// into a node still on the stack closes a cycle and is turned.
std::vector<char> breakCycles(int n, const std::vector<Input::Edge>& edges)
{
    std::vector<std::vector<int>> out(n);
    std::vector<int> indegree(n, 0);
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        out[edges[i].from].push_back(i);
        ++indegree[edges[i].to];
    }
    std::vector<char> reversed(edges.size(), 0);
    std::vector<char> state(n, 0); // 0 new, 1 on the stack, 2 done
    std::vector<std::pair<int, std::size_t>> stack;
    auto run = [&](int start) {
        state[start] = 1;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            if (next == out[v].size()) {
                state[v] = 2;
                stack.pop_back();
                continue;
            }
            const int e = out[v][next++];
            const int w = edges[e].to;
            if (state[w] == 1)
                reversed[e] = 1;
            else if (state[w] == 0) {
                state[w] = 1;
                stack.emplace_back(w, 0);
            }
        }
    };
    for (int v = 0; v < n; ++v)
        if (indegree[v] == 0 && state[v] == 0)
            run(v);
    for (int v = 0; v < n; ++v)
        if (state[v] == 0)
            run(v);
    return reversed;
}

// Longest path from the roots, then every node with more edges below than
// above sinks to just above its nearest child, which shortens long edges.
std::vector<int> assignLevels(int n, const std::vector<std::pair<int, int>>& arcs)
{
    std::vector<std::vector<int>> out(n), in(n);
    std::vector<int> indegree(n, 0);
    for (const auto& [a, b] : arcs) {
        out[a].push_back(b);
        in[b].push_back(a);
        ++indegree[b];
    }
    std::vector<int> order;
    order.reserve(n);
    for (int v = 0; v < n; ++v)
        if (indegree[v] == 0)
            order.push_back(v);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int w : out[order[i]])
            if (--indegree[w] == 0)
                order.push_back(w);
    std::vector<int> level(n, 0);
    for (int v : order)
        for (int w : out[v])
            level[w] = std::max(level[w], level[v] + 1);
    // Then each node in turn moves, within the room its neighbours leave it,
    // to the median of the levels its edges would like: the total length of
    // the edges only shrinks, and with it the number of bend nodes.
    std::vector<int> wishes;
    for (int pass = 0; pass < 40; ++pass) {
        bool moved = false;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int v = pass % 2 ? order[order.size() - 1 - k] : order[k];
            if (in[v].empty() && out[v].empty())
                continue;
            int low = 0;
            int high = n;
            wishes.clear();
            for (int u : in[v]) {
                low = std::max(low, level[u] + 1);
                wishes.push_back(level[u] + 1);
            }
            for (int w : out[v]) {
                high = std::min(high, level[w] - 1);
                wishes.push_back(level[w] - 1);
            }
            // Between the two middle wishes every level costs the same: take
            // the one nearer the side that pulls harder downwards on odd passes.
            std::sort(wishes.begin(), wishes.end());
            const std::size_t middle = pass % 2 ? wishes.size() / 2 : (wishes.size() - 1) / 2;
            const int wish = std::clamp(wishes[middle], low, std::max(low, high));
            if (wish != level[v]) {
                level[v] = wish;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    const int top = n ? *std::min_element(level.begin(), level.end()) : 0;
    for (int& l : level)
        l -= top;
    return level;
}

// Crossings between the rows l and l + 1.
long crossingsBelow(const Work& g, int l)
{
    const auto& upper = g.rows[l];
    const auto& lower = g.rows[l + 1];
    std::vector<std::pair<int, int>> pairs;
    for (int u : upper)
        for (int w : g.down[u])
            pairs.emplace_back(g.pos[u], g.pos[w]);
    return countCrossings(std::move(pairs), static_cast<int>(lower.size()));
}

long totalCrossings(const Work& g)
{
    long total = 0;
    for (int l = 0; l + 1 < static_cast<int>(g.rows.size()); ++l)
        total += crossingsBelow(g, l);
    return total;
}

void renumber(Work& g, int l)
{
    const auto& row = g.rows[l];
    for (int i = 0; i < static_cast<int>(row.size()); ++i)
        g.pos[row[i]] = i;
}

// One row sorted by the barycentres of its neighbours in the row before it
// (direction 0) or after it (2). A node without such neighbours keeps its
// place; pieces never mix.
// The weighted median of the neighbours' positions: with an even number the
// middle pair is weighted towards the side where the positions lie closer.
double medianOf(const Work& g, const std::vector<int>& near, std::vector<int>& scratch)
{
    scratch.clear();
    for (int w : near)
        scratch.push_back(g.pos[w]);
    std::sort(scratch.begin(), scratch.end());
    const std::size_t n = scratch.size();
    const std::size_t m = n / 2;
    if (n % 2 == 1)
        return scratch[m];
    if (n == 2)
        return (scratch[0] + scratch[1]) / 2.0;
    const double left = scratch[m - 1] - scratch[0];
    const double right = scratch[n - 1] - scratch[m];
    if (left + right == 0)
        return (scratch[m - 1] + scratch[m]) / 2.0;
    return (scratch[m - 1] * right + scratch[m] * left) / (left + right);
}

void sortRow(Work& g, int l, int direction)
{
    std::vector<int> scratch;
    auto& row = g.rows[l];
    const int n = static_cast<int>(row.size());
    std::vector<double> key(n);
    for (int i = 0; i < n; ++i) {
        const int v = row[i];
        const auto& near = direction == 0 ? g.up[v] : g.down[v];
        if (near.empty()) {
            key[i] = -1;
            continue;
        }
        key[i] = medianOf(g, near, scratch);
    }
    // Nodes without neighbours stay where they are: fill their keys from the
    // nearest keyed node on their left so the stable sort leaves them put.
    double last = -1;
    for (int i = 0; i < n; ++i) {
        if (key[i] < 0)
            key[i] = last;
        else
            last = key[i];
    }
    std::vector<int> index(n);
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
        const int pa = g.piece[row[a]];
        const int pb = g.piece[row[b]];
        if (pa != pb)
            return pa < pb;
        return key[a] < key[b];
    });
    std::vector<int> sorted(n);
    for (int i = 0; i < n; ++i)
        sorted[i] = row[index[i]];
    row = std::move(sorted);
    renumber(g, l);
}

// Crossings among the edges of u and v (u left of v) into one neighbour row,
// given sorted neighbour positions.
long pairCrossings(const std::vector<int>& nu, const std::vector<int>& nv)
{
    long count = 0;
    std::size_t j = 0;
    for (int a : nu) {
        while (j < nv.size() && nv[j] < a)
            ++j;
        count += static_cast<long>(j);
    }
    return count;
}

void sortedPositions(const Work& g, const std::vector<int>& near, std::vector<int>& into)
{
    into.clear();
    for (int w : near)
        into.push_back(g.pos[w]);
    std::sort(into.begin(), into.end());
}

// Swaps neighbours of a row while that lowers the crossings on both sides.
bool transposeRow(Work& g, int l)
{
    auto& row = g.rows[l];
    bool improved = false;
    std::vector<int> uu, vu, ud, vd;
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        for (int i = 0; i + 1 < static_cast<int>(row.size()); ++i) {
            const int u = row[i];
            const int v = row[i + 1];
            if (g.piece[u] != g.piece[v])
                continue;
            sortedPositions(g, g.up[u], uu);
            sortedPositions(g, g.up[v], vu);
            sortedPositions(g, g.down[u], ud);
            sortedPositions(g, g.down[v], vd);
            const long now = pairCrossings(uu, vu) + pairCrossings(ud, vd);
            const long swapped = pairCrossings(vu, uu) + pairCrossings(vd, ud);
            if (swapped < now) {
                std::swap(row[i], row[i + 1]);
                g.pos[row[i]] = i;
                g.pos[row[i + 1]] = i + 1;
                changed = improved = true;
            }
        }
        if (!changed)
            break;
    }
    return improved;
}

// A first order from a depth-first walk from the top row down, or from the
// bottom row up.
void initialOrder(Work& g, bool fromTop)
{
    const int rows = static_cast<int>(g.rows.size());
    std::vector<int> seen(g.size(), -1);
    int counter = 0;
    std::vector<int> stack;
    for (int k = 0; k < rows; ++k) {
        const int l = fromTop ? k : rows - 1 - k;
        for (int start : g.rows[l]) {
            if (seen[start] >= 0)
                continue;
            stack.push_back(start);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                if (seen[v] >= 0)
                    continue;
                seen[v] = counter++;
                const auto& next = fromTop ? g.down[v] : g.up[v];
                for (auto it = next.rbegin(); it != next.rend(); ++it)
                    if (seen[*it] < 0)
                        stack.push_back(*it);
            }
        }
    }
    for (int l = 0; l < rows; ++l) {
        std::stable_sort(g.rows[l].begin(), g.rows[l].end(), [&](int a, int b) {
            if (g.piece[a] != g.piece[b])
                return g.piece[a] < g.piece[b];
            return seen[a] < seen[b];
        });
        renumber(g, l);
    }
}

// Median sweeps down and up with transpositions, keeping the best order seen;
// stops early once several sweeps bring nothing.
long sweepRows(Work& g, int sweeps, int patience)
{
    const int rows = static_cast<int>(g.rows.size());
    long best = totalCrossings(g);
    auto bestRows = g.rows;
    int stale = 0;
    for (int sweep = 0; sweep < sweeps && best > 0; ++sweep) {
        if (sweep % 2 == 0) {
            for (int l = 1; l < rows; ++l) {
                sortRow(g, l, 0);
                transposeRow(g, l);
            }
        } else {
            for (int l = rows - 2; l >= 0; --l) {
                sortRow(g, l, 2);
                transposeRow(g, l);
            }
        }
        const long now = totalCrossings(g);
        if (now < best) {
            best = now;
            bestRows = g.rows;
            stale = 0;
        } else if (++stale >= patience) {
            break;
        }
    }
    g.rows = std::move(bestRows);
    for (int l = 0; l < rows; ++l)
        renumber(g, l);
    return best;
}

// Draft: one start from the top. High quality: also a start from the bottom,
// longer patience, and the better of the two.
void orderRows(Work& g, int highQuality)
{
    initialOrder(g, true);
    if (g.rows.size() < 2)
        return;
    const int sweeps = highQuality ? 40 : 12;
    const int patience = highQuality ? 10 : 4;
    const long fromTop = sweepRows(g, sweeps, patience);
    if (!highQuality || fromTop == 0)
        return;
    auto topRows = g.rows;
    initialOrder(g, false);
    if (sweepRows(g, sweeps, patience) >= fromTop) {
        g.rows = std::move(topRows);
        for (int l = 0; l < static_cast<int>(g.rows.size()); ++l)
            renumber(g, l);
    }
}

long leftHalf(long w)
{
    return w / 2;
}

long rightHalf(long w)
{
    return w / 2 + w % 2;
}

// Places one row as near to the wished centres as the frames allow, in the
// least-squares sense: pooling adjacent violators over the offsets.
void placeRow(
    Work& g, int l, const std::vector<double>& wish, const std::vector<double>& weight, long spacing)
{
    const auto& row = g.rows[l];
    const int n = static_cast<int>(row.size());
    if (n == 0)
        return;
    std::vector<long> offset(n, 0);
    for (int i = 1; i < n; ++i)
        offset[i]
            = offset[i - 1] + rightHalf(g.along[row[i - 1]] + spacing) + leftHalf(g.along[row[i]] + spacing);
    struct Block {
        double weight;
        double sum;
        int count;
        double mean() const { return sum / weight; }
    };
    std::vector<Block> blocks;
    for (int i = 0; i < n; ++i) {
        Block b{weight[i], weight[i] * (wish[i] - static_cast<double>(offset[i])), 1};
        while (!blocks.empty() && blocks.back().mean() >= b.mean()) {
            b.weight += blocks.back().weight;
            b.sum += blocks.back().sum;
            b.count += blocks.back().count;
            blocks.pop_back();
        }
        blocks.push_back(b);
    }
    int i = 0;
    for (const Block& b : blocks) {
        const double z = std::round(b.mean());
        for (int k = 0; k < b.count; ++k, ++i)
            g.x[row[i]] = z + static_cast<double>(offset[i]);
    }
}

void placeRows(Work& g, long spacing)
{
    const int rows = static_cast<int>(g.rows.size());
    g.x.assign(g.size(), 0);
    std::vector<double> wish, weight;
    auto placeAll = [&](int direction) {
        auto pass = [&](int l) {
            const auto& row = g.rows[l];
            wish.assign(row.size(), 0);
            weight.assign(row.size(), 1);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int v = row[i];
                double sum = 0;
                long count = 0;
                if (direction != 2)
                    for (int w : g.up[v]) {
                        sum += g.x[w];
                        ++count;
                    }
                if (direction != 0)
                    for (int w : g.down[v]) {
                        sum += g.x[w];
                        ++count;
                    }
                wish[i] = count ? sum / static_cast<double>(count) : g.x[v];
                // Bend nodes weigh more, so long edges run straight.
                weight[i] = (v >= g.realCount ? 8.0 : 1.0) * (count ? 1.0 : 0.25);
            }
            placeRow(g, l, wish, weight, spacing);
        };
        if (direction == 2)
            for (int l = rows - 1; l >= 0; --l)
                pass(l);
        else
            for (int l = 0; l < rows; ++l)
                pass(l);
    };
    // Start from each row packed about 0.
    for (int l = 0; l < rows; ++l) {
        const auto& row = g.rows[l];
        wish.assign(row.size(), 0);
        weight.assign(row.size(), 1);
        placeRow(g, l, wish, weight, spacing);
    }
    for (int round = 0; round < 4; ++round) {
        placeAll(0);
        placeAll(2);
    }
    placeAll(1);
}

} // namespace

long countCrossings(std::vector<std::pair<int, int>> edges, int lowerCount)
{
    if (edges.size() < 2 || lowerCount < 2)
        return 0;
    std::sort(edges.begin(), edges.end());
    int first = 1;
    while (first < lowerCount)
        first *= 2;
    std::vector<long> tree(2 * static_cast<std::size_t>(first) - 1, 0);
    --first;
    long crossings = 0;
    for (const auto& e : edges) {
        std::size_t index = static_cast<std::size_t>(e.second + first);
        ++tree[index];
        while (index > 0) {
            if (index % 2)
                crossings += tree[index + 1];
            index = (index - 1) / 2;
            ++tree[index];
        }
    }
    return crossings;
}

void layout(const Input& input, Result& result)
{
    const int n = static_cast<int>(input.along.size());
    const auto& edges = input.edges;
    result = Result{};
    result.centre.assign(n, Point{});
    result.bends.assign(edges.size(), {});
    result.reversed = breakCycles(n, edges);

    std::vector<std::pair<int, int>> arcs;
    arcs.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        arcs.emplace_back(result.reversed[i] ? edges[i].to : edges[i].from,
            result.reversed[i] ? edges[i].from : edges[i].to);
    result.level = assignLevels(n, arcs);
    const std::vector<int> piece = numberPieces(n, edges);

    Work g;
    g.realCount = n;
    for (int v = 0; v < n; ++v)
        g.addNode(input.along[v], input.across[v], result.level[v], piece[v]);
    int levels = 0;
    for (int v = 0; v < n; ++v)
        levels = std::max(levels, result.level[v] + 1);
    result.levels = levels;

    // Bend nodes are three quarters of the mean width and as thick as the
    // thinnest node.
    long bendAlong = 40;
    long bendAcross = 40;
    if (n > 0) {
        long long sum = 0;
        long thinnest = input.across[0];
        for (int v = 0; v < n; ++v) {
            sum += input.along[v];
            thinnest = std::min(thinnest, input.across[v]);
        }
        bendAlong = static_cast<long>(75 * sum / (100LL * n));
        bendAcross = thinnest;
    }
    std::vector<std::vector<int>> chains(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto [top, bottom] = arcs[i];
        int previous = top;
        for (int l = result.level[top] + 1; l < result.level[bottom]; ++l) {
            const int bend = g.addNode(bendAlong, bendAcross, l, piece[top]);
            chains[i].push_back(bend);
            g.down[previous].push_back(bend);
            g.up[bend].push_back(previous);
            previous = bend;
        }
        g.down[previous].push_back(bottom);
        g.up[bottom].push_back(previous);
    }
    g.rows.assign(levels, {});
    for (int v = 0; v < g.size(); ++v)
        g.rows[g.level[v]].push_back(v);
    g.pos.assign(g.size(), 0);

    orderRows(g, input.highQuality);
    result.crossings = totalCrossings(g);
    placeRows(g, input.nodeSpacing);

    // Level lines: each level as thick as its thickest node; neighbouring
    // levels apart by the spacing, or more where an edge would be flatter
    // than the minimum slope.
    std::vector<long> thickness(levels, 0);
    for (int v = 0; v < g.size(); ++v)
        thickness[g.level[v]] = std::max(thickness[g.level[v]], g.across[v]);
    std::vector<long long> widest(levels, 0);
    if (input.minimumSlopePercent >= 0)
        for (int v = 0; v < g.size(); ++v)
            for (int w : g.down[v]) {
                const long long dx = std::llabs(std::llround(g.x[w] - g.x[v]));
                widest[g.level[v]] = std::max(widest[g.level[v]], dx * input.minimumSlopePercent / 100);
            }
    std::vector<long> line(levels, 0);
    for (int l = 1; l < levels; ++l) {
        const long long base
            = rightHalf(thickness[l - 1] + input.levelSpacing) + leftHalf(thickness[l] + input.levelSpacing);
        line[l] = line[l - 1] - static_cast<long>(std::max(base, widest[l - 1]));
    }
    auto placeY = [&](int v) {
        const int l = g.level[v];
        const long h = g.across[v];
        const long top = line[l] + rightHalf(thickness[l]);
        const long bottom = line[l] - leftHalf(thickness[l]);
        switch (input.justification) {
        case 1:
            return top - rightHalf(h);
        case 2:
            return bottom + leftHalf(h);
        default:
            return line[l];
        }
    };
    for (int v = 0; v < n; ++v)
        result.centre[v] = Point{std::lround(g.x[v]), placeY(v)};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto& bends = result.bends[i];
        for (int b : chains[i])
            bends.push_back(Point{std::lround(g.x[b]), line[g.level[b]]});
        if (result.reversed[i])
            std::reverse(bends.begin(), bends.end());
    }
    // Parallel edges between neighbouring levels bend apart halfway.
    std::vector<std::size_t> order(edges.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto ends = [&](std::size_t i) { return std::minmax(edges[i].from, edges[i].to); };
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ends(a) < ends(b); });
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && ends(order[j]) == ends(order[i]))
            ++j;
        const long count = static_cast<long>(j - i);
        if (count > 1 && chains[order[i]].empty()) {
            for (std::size_t k = i; k < j; ++k) {
                const auto& e = edges[order[k]];
                const Point a = result.centre[e.from];
                const Point b = result.centre[e.to];
                const long shift = (2 * static_cast<long>(k - i) - (count - 1)) * input.parallelSpacing / 2;
                if (shift != 0)
                    result.bends[order[k]].push_back(
                        Point{a.x + (b.x - a.x) / 2 + shift, a.y + (b.y - a.y) / 2});
            }
        }
        i = j;
    }
}

} // namespace grh
