#include "gr/GRExpert.h"
#include "gr/GRCopy.h"

GRExpert::GRExpert(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
{
}

GR_COPY_DEFINE(GRExpert, GRUpdateOwner(nullptr));

GRExpert::~GRExpert() = default;

void GRExpert::GRExpertmemberCopy(const GRExpert& other)
{
    if (&other == this)
        return;
    highQuality_ = other.highQuality_;
    detectConnectedGraphs_ = other.detectConnectedGraphs_;
    detectDisconnectedNodes_ = other.detectDisconnectedNodes_;
    detectMultiEdges_ = other.detectMultiEdges_;
    detectTrees_ = other.detectTrees_;
    generatePaths_ = other.generatePaths_;
    rotationAngle_ = other.rotationAngle_;
    stChoice_ = other.stChoice_;
    blockTChoice_ = other.blockTChoice_;
    earDecompType_ = other.earDecompType_;
    aboType_ = other.aboType_;
    mergeEarType_ = other.mergeEarType_;
    stOrderType_ = other.stOrderType_;
    saveDetectMultiEdges_ = other.saveDetectMultiEdges_;
}
