// Parallel edges, two-cycles and self-loops: taken out before a style
// positions the digraph and put back, spread or bent, afterwards.
#include "GRPieceNames.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStylePathDigraph.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Copies the edges into a vector, so callers can remove, insert or reverse edges while they walk
// the copy instead of the live list.
std::vector<GREdge*> edgesOf(GRDList* list)
{
    std::vector<GREdge*> edges;
    edges.reserve(static_cast<std::size_t>(list->itemsInDList()));
    for (GREdge* edge : GRDListObjects<GREdge>(*list))
        edges.push_back(edge);
    return edges;
}

// An edge with a non-empty member list is a representative: it stands in the digraph for the
// parallel edges stored in that list.
bool hasMembers(GREdge* edge)
{
    return edge->pMultiEdgeDList()->itemsInDList() > 0;
}

bool isIn(GREdge* edge, GRDigraph* digraph)
{
    return edge->pParentBDigraph() == digraph;
}

} // namespace

// ---- Grouping ----

void GRStyleDigraph::preprocessMultiEdges()
{
    // Grouping leaves one representative in the digraph for a bundle of parallel edges and parks
    // the others in its member list. postprocessMultiEdges() later reads those lists, so they must
    // survive the positioning in between.
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectMultiEdges() && digraph->numberOfNodes() > 0) {
        // The spacing has to be set before slotsAvailable() is first called below, because the
        // number of slots is derived from it.
        setDefaultMultiEdgeSpacing();
        const int undirected = pTailor()->undirected();
        std::vector<GREdge*> waiting;
        // Each representative e gathers parallel candidates into `waiting`;
        // the set keeps an edge from counting twice when it is both an
        // out-edge and an in-edge of the node.
        std::unordered_set<GREdge*> counted;
        auto group = [&](GREdge* edge, std::span<GREdge* const> candidates) {
            // The groups are copies and may still name an edge that an earlier representative has
            // absorbed. Such an edge is out of the digraph and must not start a bundle of its own.
            if (!isIn(edge, digraph))
                return;
            GRDList* members = edge->pMultiEdgeDList();
            // The representative takes one slot itself, so the members get the rest. With 4 slots
            // it can hold 3 members; with 1 slot the limit is 0 and nothing is absorbed.
            const long limit = slotsAvailable(edge) - 1;
            waiting.clear();
            if (counted.bucket_count() > 64)
                counted = decltype(counted)();
            else
                counted.clear();
            // In the undirected case the same edge can come here twice, first with its out-edge
            // group and then with the in-edges. Members from the first call are entered as
            // counted, and they use up part of the limit.
            for (GRDListOb* cell = members->pFirstDListOb(); cell; cell = cell->pNextDListOb())
                counted.insert(static_cast<GREdge*>(cell->pObject()));
            for (GREdge* candidate : candidates) {
                if (members->itemsInDList() + static_cast<long>(waiting.size()) >= limit)
                    break;
                if (candidate == edge || !isIn(candidate, digraph) || counted.count(candidate))
                    continue;
                // A candidate that already has members is passed over, which keeps bundles one
                // level deep: a member never carries members of its own.
                if (edge->isMultiEdge(candidate, undirected) && !hasMembers(candidate)) {
                    waiting.push_back(candidate);
                    counted.insert(candidate);
                }
            }
            if (waiting.empty())
                return;
            for (GREdge* member : waiting) {
                if (members->itemsInDList() >= limit)
                    break;
                members->addIntoDList(members->pLastDListOb(), member);
                // Out of the digraph, the member is held by the representative's list until
                // postprocessMultiEdgePassOne() inserts it again.
                digraph->removeEdge(member);
            }
        };
        // Only edges that share both ends can be parallel: among a node's
        // out-edges those with the same head, among its in-edges (for an
        // out-edge taken both ways) those whose tail is the out-edge's head.
        // Grouping them by that end, in list order, keeps a star's centre
        // from comparing every pair of its edges.
        std::vector<std::vector<GREdge*>> groups;
        std::unordered_map<GRNode*, std::size_t> groupOf;
        // Fills groups with one vector for each distinct end and groupOf with that vector's index.
        // Out-edges e1, e2, e3 with heads A, B, A give {e1, e3} and {e2}. Both tables are shared
        // and overwritten by the next call.
        const auto groupByEnd = [&](GRDList* edges, bool byHead) {
            groups.clear();
            // Clearing a table costs its buckets: after a star's centre the
            // table starts afresh, or every later node would pay for it.
            if (groupOf.bucket_count() > 64)
                groupOf = decltype(groupOf)();
            else
                groupOf.clear();
            for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
                // The index offered is the current size of groups, so it is right exactly when a
                // new vector is appended straight after.
                const auto [at, made]
                    = groupOf.try_emplace(byHead ? edge->pToNode() : edge->pFromNode(), groups.size());
                if (made)
                    groups.emplace_back();
                groups[at->second].push_back(edge);
            }
        };
        for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
            groupByEnd(node->pOutEdgeDList(), true);
            // An edge is compared just with those after it, since earlier ones had their turn.
            // With a limit of 1 and parallel e1, e2, e3, e1 absorbs e2, e2 is then skipped as
            // removed, and e3 stays as a second edge between the same nodes.
            for (const std::vector<GREdge*>& edges : groups)
                for (std::size_t i = 0; i < edges.size(); ++i)
                    group(edges[i], std::span<GREdge* const>(edges).subspan(i + 1));
            // Without directions, B to A is parallel to A to B. The table is rebuilt from the
            // in-edges that are left, and an out-edge then looks up those whose tail is its own
            // head.
            if (undirected) {
                groupByEnd(node->pInEdgeDList(), false);
                for (GREdge* edge : edgesOf(node->pOutEdgeDList()))
                    if (const auto tails = groupOf.find(edge->pToNode()); tails != groupOf.end())
                        group(edge, groups[tails->second]);
            }
        }
        // Bundles cut short by the limit leave several edges between the same nodes, so members
        // are evened out after the grouping of the whole digraph is done.
        aggregateMultiEdges();
    }
    progress(1);
}

// Tells how many edges fit side by side across the narrower end node. Widths 45 and 80 with
// spacing 10 give 45 / 10 = 4; a width of 8 gives 0, which is raised to 1 so that the edge itself
// has a place. A missing edge or end, or a spacing below 1, also gives 1 and avoids a division by
// zero.
int GRStyleDigraph::slotsAvailable(GREdge* edge)
{
    const long spacing = multiEdgeSpacing();
    GRNode* from = edge ? edge->pFromNode() : nullptr;
    GRNode* to = edge ? edge->pToNode() : nullptr;
    if (spacing < 1 || !from || !to)
        return 1;
    const long slots = std::min(from->width(), to->width()) / spacing;
    return slots == 0 ? 1 : static_cast<int>(slots);
}

// Finds the edges still in the digraph that share an end pair and deals their pooled members out
// evenly. Without this the first representative would be full while a later one stood almost
// alone.
void GRStyleDigraph::aggregateMultiEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    const int undirected = pTailor()->undirected();
    // Representatives in order of discovery, each once.
    std::vector<GREdge*> found;
    std::unordered_set<GREdge*> seen;
    auto add = [&](GREdge* edge) {
        if (seen.insert(edge).second)
            found.push_back(edge);
    };
    const std::vector<GREdge*> edges = edgesOf(digraph->pEdgeDList());
    // Representatives with members go in first. The scan below relies on this: when it meets one,
    // it has just the single edge left to add.
    for (GREdge* edge : edges) {
        if (hasMembers(edge))
            add(edge);
    }
    // A node's out-edges grouped by their head and in-edges by their tail, in
    // list order, made when the node is first met: an edge's candidates are
    // then only the edges that share both its ends.
    struct Groups {
        std::unordered_map<GRNode*, std::vector<GREdge*>> byHead;
        std::unordered_map<GRNode*, std::vector<GREdge*>> byTail;
    };
    std::unordered_map<GRNode*, Groups> groupsAt;
    auto groupsOf = [&](GRNode* node) -> Groups& {
        auto [at, made] = groupsAt.try_emplace(node);
        if (made) {
            for (GREdge* edge : edgesOf(node->pOutEdgeDList()))
                at->second.byHead[edge->pToNode()].push_back(edge);
            if (undirected) {
                for (GREdge* edge : edgesOf(node->pInEdgeDList()))
                    at->second.byTail[edge->pFromNode()].push_back(edge);
            }
        }
        return at->second;
    };
    // An edge without members counts too if it has a partner between the same nodes, because it
    // can take over part of the partner's members.
    for (GREdge* single : edges) {
        if (hasMembers(single) || !single->pFromNode())
            continue;
        bool addedOther = false;
        bool stopped = false;
        auto scan = [&](const std::unordered_map<GRNode*, std::vector<GREdge*>>& groups) {
            const auto group = groups.find(single->pToNode());
            if (group == groups.end())
                return;
            for (GREdge* other : group->second) {
                if (stopped)
                    return;
                if (!other->isAggregateMultiEdge(single, undirected))
                    continue;
                if (hasMembers(other)) {
                    add(single);
                    // One partner with members settles the matter, so the rest of this group and
                    // the in-edge scan are both skipped.
                    stopped = true;
                } else if (other != single) {
                    add(other);
                    addedOther = true;
                }
            }
        };
        Groups& groups = groupsOf(single->pFromNode());
        scan(groups.byHead);
        // Edges running the opposite way sit among the node's in-edges, filed under their tail,
        // which is the head of this edge.
        if (undirected && !stopped)
            scan(groups.byTail);
        if (addedOther)
            add(single);
    }

    // Partitions by end pair (unordered when undirected), in order of discovery.
    using Ends = std::pair<GRNode*, GRNode*>;
    struct EndsHash {
        std::size_t operator()(const Ends& ends) const
        {
            return std::hash<GRNode*>()(ends.first) * 31 + std::hash<GRNode*>()(ends.second);
        }
    };
    std::vector<std::vector<GREdge*>> partitions;
    std::unordered_map<Ends, std::size_t, EndsHash> partitionOf;
    for (GREdge* edge : found) {
        Ends ends{edge->pFromNode(), edge->pToNode()};
        // Ordering the two pointers makes A to B and B to A the same key, so both land in one
        // partition. std::less gives a total order even for unrelated pointers, which a plain
        // comparison does not promise.
        if (undirected && std::less<GRNode*>()(ends.second, ends.first))
            std::swap(ends.first, ends.second);
        auto [at, made] = partitionOf.try_emplace(ends, partitions.size());
        if (made)
            partitions.emplace_back();
        partitions[at->second].push_back(edge);
    }

    GRDList partitionList;
    for (auto& partition : partitions) {
        // The pool keeps hold of the members while the representatives' lists are emptied; they
        // are dealt out again right after.
        std::vector<GRObject*> pool;
        for (GREdge* representative : partition) {
            GRDList* members = representative->pMultiEdgeDList();
            for (GRDListOb* cell : GRDListCells(*members))
                pool.push_back(cell->pObject());
            members->deleteAllFromDList();
        }
        std::size_t next = 0;
        for (GRObject* member : pool) {
            GRDList* members = partition[next]->pMultiEdgeDList();
            members->addIntoDList(members->pLastDListOb(), member);
            // Dealing goes round in turn, so list lengths differ by at most one. Two
            // representatives with 3 and 0 members pool 3 and receive 2 and 1.
            next = (next + 1) % partition.size();
        }
        // The same scratch list serves each partition and is emptied first, so that it holds the
        // representatives of one end pair at a time.
        partitionList.deleteAllFromDList();
        for (GREdge* representative : partition)
            partitionList.addIntoDList(partitionList.pLastDListOb(), representative);
        aggregateMultiEdge(&partitionList);
    }
}

void GRStyleDigraph::aggregateMultiEdge(GRDList*)
{
}

// ---- Spreading ----

void GRStyleDigraph::postprocessMultiEdges()
{
    // Pass one puts the members back with a copy of the representative's path; pass two shifts
    // those paths apart and empties the member lists. The order matters, since pass two needs the
    // copied paths and pass one needs the lists.
    postprocessMultiEdgesPassOne();
    postprocessMultiEdgesPassTwo();
    yield();
}

void GRStyleDigraph::postprocessMultiEdgesPassOne()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectMultiEdges()) {
        // Pass one inserts members into the digraph's edge list, so it walks a copy taken
        // beforehand and does not meet the edges it has just added.
        const std::vector<GREdge*> edges = edgesOf(digraph->pEdgeDList());
        for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge)
            postprocessMultiEdgePassOne(*edge);
    }
    progress(2);
}

void GRStyleDigraph::postprocessMultiEdgesPassTwo()
{
    GRDigraph* digraph = pDigraph();
    if (digraph && pExpert()->detectMultiEdges()) {
        // This list includes the members put back by pass one. They have no members themselves, so
        // the call returns at once for them and they are moved through their representative.
        for (GREdge* edge : edgesOf(digraph->pEdgeDList()))
            postprocessMultiEdgePassTwo(edge);
    }
    progress(1);
}

namespace {

// The flag can just be toggled here, so both values are compared as true or false first; a toggle
// on equal states would turn the flag the wrong way.
void setReversed(GREdge* edge, int reversed)
{
    if ((edge->reversed() != 0) != (reversed != 0))
        edge->toggleReversed();
}

} // namespace

void GRStyleDigraph::postprocessMultiEdgePassOne(GREdge* edge)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !edge || !hasMembers(edge))
        return;
    // The representative needs its path before the loop, because the path is the pattern copied
    // for each member.
    GRPathDigraph* route = pathForEdge(edge, 0);
    if (!route)
        return;
    const int undirected = pTailor()->undirected();
    for (GREdge* member : edgesOf(edge->pMultiEdgeDList())) {
        const int wasReversed = member->reversed();
        // Members share the representative's two ends, so when both ends differ the member runs
        // the other way. For a representative A to B, a member B to A differs at both.
        const bool opposite
            = undirected && member->pFromNode() != edge->pFromNode() && member->pToNode() != edge->pToNode();
        if (opposite) {
            // The member is turned to run like its representative while it is inserted and given
            // the copied path, whose segments run that way. Afterwards it is turned back and its
            // flag restored from wasReversed.
            member->reverse();
            setReversed(member, edge->reversed());
        }
        digraph->insertEdge(member, member->pFromNode(), member->pToNode());
        // An end that is loose on the representative is made loose on the member too, so that both
        // are attached alike.
        if (!edge->pFromPad()->connected())
            member->disconnect(1, 1);
        if (!edge->pToPad()->connected())
            member->disconnect(2, 1);
        GRPathDigraph* copy = digraph->addPathDigraph(member);
        if (copy) {
            copy->vCopy(route);
            for (GREdge* segment : edgesOf(copy->pEdgeDList()))
                grframework::nameAsOneCopy(segment);
        }
        if (opposite) {
            member->reverse();
            setReversed(member, wasReversed);
            if (copy) {
                // The copied segments carry the representative's flag, so they are set to the
                // member's own value once it has been turned back.
                for (GREdge* segment : edgesOf(copy->pEdgeDList()))
                    setReversed(segment, wasReversed);
            }
        }
    }
}

void GRStyleDigraph::postprocessMultiEdgePassTwo(GREdge* edge)
{
    if (!edge || !hasMembers(edge))
        return;
    GRDList* members = edge->pMultiEdgeDList();
    // The representative counts as one of the edges to spread and takes index 0; the members
    // follow from 1.
    const int count = static_cast<int>(members->itemsInDList()) + 1;
    moveMultiEdgePath(edge, 0, count);
    int index = 1;
    for (GRDListOb* cell = members->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        moveMultiEdgePath(static_cast<GREdge*>(cell->pObject()), index++, count);
    // With the list empty the edge is an ordinary one again, and a repeated pass does not shift
    // the paths a second time.
    members->deleteAllFromDList();
}

void GRStyleDigraph::moveMultiEdgePath(GREdge* edge, int index, int count)
{
    if (GRPathDigraph* path = edge ? edge->pChildPathDigraph() : nullptr)
        path->move(xMultiEdgeMove(edge, index, count), yMultiEdgeMove(edge, index, count));
}

namespace {

struct Offset {
    // Signed distance from the middle of the bundle. Spacing 10 gives -10, 0, 10 for three edges
    // and -5, 5 for two, so the bundle stays centred on the original line.
    double along; // s * i - s * (n - 1) / 2
    double dx;
    double dy;
    double length;
};

Offset offsetOf(GREdge* edge, long spacing, int index, int count)
{
    const double dx = static_cast<double>(edge->dxNodes());
    const double dy = static_cast<double>(edge->dyNodes());
    const double s = static_cast<double>(spacing);
    return {s * index - s * (count - 1) * 0.5, dx, dy, std::sqrt(dx * dx + dy * dy)};
}

} // namespace

// Horizontal part of a shift at right angles to the line between the end nodes. With dx 30, dy 40
// and 10 along, the length is 50 and the result is -8, while yMultiEdgeMove() gives 6; -8 * 30 + 6
// * 40 = 0 confirms the right angle. Fractions are cut toward zero.
int GRStyleDigraph::xMultiEdgeMove(GREdge* edge, int index, int count)
{
    if (!edge)
        return 0;
    const Offset o = offsetOf(edge, multiEdgeSpacing(), index, count);
    // Ends at the same point give no direction to shift across, and the division below would be by
    // zero.
    if (o.length == 0.0)
        return 0;
    const int x = static_cast<int>(std::fabs(o.dy / o.length) * o.along);
    // When dx and dy have the same sign, x has to go against y to stay perpendicular. Just x
    // carries this sign; yMultiEdgeMove() has no such case, and the two must be changed together.
    const bool negate = (o.dx >= 1 && o.dy >= 1) || (o.dx < 0 && o.dy < 0);
    return negate ? -x : x;
}

int GRStyleDigraph::yMultiEdgeMove(GREdge* edge, int index, int count)
{
    if (!edge)
        return 0;
    const Offset o = offsetOf(edge, multiEdgeSpacing(), index, count);
    if (o.length == 0.0)
        return 0;
    return static_cast<int>(std::fabs(o.dx / o.length) * o.along);
}

// ---- Two-cycles ----

void GRStyleDigraph::breakTwoCycles()
{
    GRDigraph* digraph = pDigraph();
    // Without directions there are no two-cycles to tell apart, so nothing is bent.
    if (!digraph || pTailor()->undirected())
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        // The order of these two loops is the test. Sources are set to 1, then successors to 0, so
        // a node that is both ends up at 0 and a plain source keeps 1.
        for (GREdge* edge : edgesOf(node->pInEdgeDList()))
            edge->pFromNode()->touched(1);
        for (GREdge* edge : edgesOf(node->pOutEdgeDList()))
            edge->pToNode()->touched(0);
        // A source still unmarked is also a successor: the two edges form a
        // two-cycle.
        const std::vector<GREdge*> in = edgesOf(node->pInEdgeDList());
        // A segment already belongs to a bent path; bending it again would
        // hang a path on a path.
        for (auto edge = in.rbegin(); edge != in.rend(); ++edge) {
            if (!(*edge)->isPathEdge() && !(*edge)->pFromNode()->touched())
                pathForEdge(*edge, 2);
        }
        // The in-edge list is read again after the bending. A segment in it leads back through its
        // path to the node where that path starts, which is marked so that the loop below bends
        // the edge in return. For A to B and B to A, seen from B, A goes 1, 0 and then 1 again.
        for (GREdge* edge : edgesOf(node->pInEdgeDList())) {
            if (!edge->isPathEdge())
                continue;
            GRPathDigraph* path = edge->pParentPathDigraph();
            GRStylePathDigraph* view = path ? path->pStylePathDigraph() : nullptr;
            GREdge* first = view ? view->pSourceEdge() : nullptr;
            if (first && first->pFromNode())
                first->pFromNode()->touched(1);
        }
        const std::vector<GREdge*> out = edgesOf(node->pOutEdgeDList());
        for (auto edge = out.rbegin(); edge != out.rend(); ++edge) {
            if (!(*edge)->isPathEdge() && (*edge)->pToNode()->touched())
                pathForEdge(*edge, 2);
        }
    }
    // The marks live on the nodes themselves, so they are cleared before other code uses them.
    digraph->markAllNodesUnTouched();
}

// ---- Self-loops ----

void GRStyleDigraph::preprocessReflexiveEdges()
{
    GRDigraph* digraph = pDigraph();
    if (digraph) {
        GRDList* loops = pReflexiveEdgeDList();
        // Loops are collected first and removed in a second walk over the holding list, which
        // postprocessReflexiveEdges() empties later.
        for (GREdge* edge : edgesOf(digraph->pEdgeDList())) {
            if (edge->isReflexive())
                loops->addIntoDList(loops->pLastDListOb(), edge);
        }
        for (GRDListOb* cell = loops->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            auto* edge = static_cast<GREdge*>(cell->pObject());
            digraph->removeEdge(edge);
            markTemporarilyDisconnected(edge->pFromNode());
        }
    }
    progress(1);
}

void GRStyleDigraph::markTemporarilyDisconnected(GRNode*)
{
}

void GRStyleDigraph::prePostProcessReflexiveEdges()
{
}

void GRStyleDigraph::postprocessReflexiveEdges()
{
    prePostProcessReflexiveEdges();
    GRDList* loops = pReflexiveEdgeDList();
    for (GREdge* edge : GRDListObjects<GREdge>(*loops))
        postprocessReflexiveEdge(edge);
    loops->deleteAllFromDList();
    yield();
}

void GRStyleDigraph::postprocessReflexiveEdge(GREdge* edge)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !edge)
        return;
    // A removed loop still knows its node, so it can go back to the same place without other
    // records.
    digraph->insertEdge(edge, edge->pFromNode(), edge->pToNode());
    edge->disconnectIfConnected();
}
