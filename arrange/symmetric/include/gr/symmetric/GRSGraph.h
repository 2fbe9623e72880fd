#pragma once

#include "gr/framework/GRStyleDigraph.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace grs {

// Blocks for the n-by-n tables: large ones come in huge pages where the
// system has them (a table of hundreds of megabytes would otherwise cost a
// page fault every few kilobytes), and an element made without a value is
// left as it is, so a table its run fills whole is not filled twice.
void* allocateTable(std::size_t bytes);
void freeTable(void* block, std::size_t bytes);

template <class T> struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U> TableAllocator(const TableAllocator<U>&) noexcept { }
    T* allocate(std::size_t count) { return static_cast<T*>(allocateTable(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { freeTable(block, count * sizeof(T)); }
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... A> void construct(U* at, A&&... values)
    {
        ::new (static_cast<void*>(at)) U(std::forward<A>(values)...);
    }
    friend bool operator==(const TableAllocator&, const TableAllocator&) { return true; }
};

using HopTable = std::vector<std::uint16_t, TableAllocator<std::uint16_t>>;
using LengthTable = std::vector<float, TableAllocator<float>>;

} // namespace grs

class GRDList;
class GREdge;
class GRNode;
class GRSTailor;

// The symmetric style's view of a digraph: every pair of nodes is joined by a
// spring whose rest length is their graph distance and whose strength falls
// with the square of the hops between them. Nodes move one at a time, always
// the one under the largest force, by Newton steps towards lower energy.
class GRSGraph : public GRStyleDigraph {
public:
    explicit GRSGraph(GRSharedView* sharedView);
    // A copy shares only the style digraph part; its run tables start empty.
    GRSGraph(GRSGraph& other);
    GRSGraph& operator=(GRSGraph& other);
    ~GRSGraph() override;
    void vCopy(GRObject* other) override;

    void emptyTopology() override;
    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid.
    int layout() override;
    GRTailor* newTailor(GRDigraph* digraph) override;
    void postLayoutReset() override;
    GRStyleModelFile* newStyleModelFile() override;
    void randomizePositions(int seed) override;
    // A start from the rest lengths to a few far-apart pivot nodes, so the
    // descent begins near its end; false (nothing moved) where it cannot
    // help: a fixed node, fewer than three nodes, or no spread at all. Taken
    // when the digraph is all trees, whose layered drawings are far from the
    // springs' lengths.
    bool placeByPivots();
    // Scales the drawing about its centre to the springs' lengths; false
    // (nothing moved) with a fixed node or nothing to scale.
    bool fitToSprings();
    double sampledStrain() const;
    // A start for a digraph that is one tree, grown from its centre by
    // levels; false (nothing moved) for any other digraph, one with a fixed
    // node or one without tables.
    bool placeTreeByLevels();
    void startNearerTheSprings();
    void positionDraft() override;
    void positionFinal() override;
    // Self-loops keep their place in the digraph and get their bent paths at
    // once, so their bends take part in the springs.
    void preprocessReflexiveEdges() override;
    // Two or more parallel representatives each get a bend of their own.
    void aggregateMultiEdge(GRDList* partition) override;
    // A twice-bent self-loop is moved as a whole, by the offset the edge to
    // the middle of its bends would get.
    void moveMultiEdgePath(GREdge* edge, int index, int count) override;
    // Nodes without edges come back in rows under the drawing rather than all
    // on its centre.
    void prePostprocessDisconnectedNodes() override;
    // A constrained node stays where it is: it is never cut off with a tree
    // that is laid out anew.
    int reduceAllow(GRNode* node) override;
    // The proxies of gatherTrees go, their edges return to the gateway nodes,
    // and the framework grows the laid-out trees back.
    void expandTrees() override;

    // Gives each gateway node a proxy that gathers the trees hanging there
    // into one reduced digraph.
    void gatherTrees();
    // Lays each reduced digraph out in the layered style, turned away from the
    // drawing's centre, with its gateway end on the gateway node.
    void layoutTrees();

    void preprocessGraph();
    void postprocessGraph();
    void scaleDown();
    void scaleUp();
    int allNodesConstrained();
    int anyNodesConstrained();
    int previouslyLaid();
    void emptyArrays();
    GRSTailor* pSTailor();

    // The run's own generator, seeded from the tailor at the start of every
    // run: the same digraph and parameters give the same drawing.
    std::uint64_t nextRandom();
    double randomUnit();
    // Uniform in [0, range); 0 for an empty range.
    long randomBelow(long range);

    long scaleFactor() const { return scaleFactor_; }
    long maxDegree() const { return maxDegree_; }
    long numberOfSpringNodes() const { return static_cast<long>(nodes_.size()); }
    // Whether the last spring pass went without tables, its digraph too large.
    bool tablesSkipped() const { return tablesSkipped_; }
    // Rest length and hop count between two nodes of the last prepared
    // tables; -1 when they cannot reach each other, or when the digraph was
    // too large for tables (tablesSkipped).
    double restLength(long i, long j) const;
    long hops(long i, long j) const;

protected:
    void layoutSteps() override;
    void positionAfterPaths() override;
    bool ordersDrawingAfterReconnecting() const override;

private:
    class Descent;

    void buildAllNodeList();
    void descend();
    void partOnly();
    void lengthsFrom(std::size_t s, std::vector<double>& into, std::vector<std::uint16_t>& hopsInto) const;
    bool lengthsUniform() const;
    void separate(std::vector<double>& x, std::vector<double>& y, const std::vector<char>& fixed);
    std::vector<std::vector<std::pair<std::size_t, double>>> edgeEnds();

    std::vector<GRNode*> nodes_;
    // The hop table, n rows of n, so that the descent reads a node's springs
    // from one contiguous row. Rest lengths are hops times unitLength_ when
    // every edge has the same spring length; only otherwise do they get a
    // table of their own, shaped alike.
    grs::HopTable hops_;
    grs::LengthTable lengths_;
    double unitLength_ = 0.0;
    // The nodes of the whole digraph when the run began: the first pass's
    // tables are made large enough for the second, which covers them all,
    // so that the second reuses the pages the first already had cleared.
    std::size_t runNodes_ = 0;
    // Every node's neighbours and spring lengths in flat arrays; a digraph
    // too large for the tables keeps only these.
    std::vector<std::uint32_t> arcFirst_;
    std::vector<std::uint32_t> arcTo_;
    std::vector<long> arcLength_;
    bool tablesSkipped_ = false;
    std::vector<std::pair<long, long>> sizes_;
    long scaleFactor_ = 1;
    long maxDegree_ = 0;
    // Whether this run's start was made afresh rather than kept from the
    // last drawing, and how many nodes the first spring pass had.
    bool freshStart_ = false;
    std::size_t firstPassNodes_ = 0;
    // From this size on a fresh start is made by pivots and brought near the
    // springs' minimum by sweeps before each descent: a random start costs
    // the descent far more moves. Smaller digraphs keep the random start.
    static constexpr std::size_t coarseStartNodes = 2000;
    bool coarseStart_ = false;
    // Each proxy made by gatherTrees, with the edge that joins it to its
    // gateway node.
    std::vector<std::pair<GRNode*, GREdge*>> proxies_;
    std::uint64_t randomState_ = 1;
};

// Installs the symmetric views as style 2 of the style registry (the digraph
// view makes the model-file section); done once when the library is loaded.
extern "C" void GRInstallSymmetricStyle();
