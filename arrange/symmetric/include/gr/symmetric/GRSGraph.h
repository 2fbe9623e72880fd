#pragma once

#include "gr/GRStyleDigraph.h"

#include <cstdint>
#include <utility>
#include <vector>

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
    void positionDraft() override;
    void positionFinal() override;

    void preprocessGraph();
    void postprocessGraph();
    void scaleDown();
    void scaleUp();
    int allNodesConstrained();
    int anyNodesConstrained();
    int previouslyLaid();
    void emptyArrays();
    GRSTailor* pSTailor();

    long scaleFactor() const { return scaleFactor_; }
    long maxDegree() const { return maxDegree_; }
    long numberOfSpringNodes() const { return static_cast<long>(nodes_.size()); }
    // Rest length and hop count between two nodes of the last prepared
    // tables; -1 when they cannot reach each other.
    double restLength(long i, long j) const;
    long hops(long i, long j) const;

protected:
    void layoutSteps() override;
    void finishingSteps() override;

private:
    struct Tables;
    void buildAllNodeList();
    void descend();
    void separate(std::vector<double>& x, std::vector<double>& y, const std::vector<char>& fixed);

    std::vector<GRNode*> nodes_;
    // Upper triangles of the hop and rest-length tables, row by row.
    std::vector<std::uint16_t> hops_;
    std::vector<float> lengths_;
    std::vector<std::pair<long, long>> sizes_;
    long scaleFactor_ = 1;
    long maxDegree_ = 0;
    std::uint64_t seed_ = 1;
};

// Installs the symmetric views as style 2 of the style registry and its
// model-file section; done once when the library is loaded.
extern "C" void GRInstallSymmetricStyle();
