#include "gr/GRTailor.h"
#include "gr/GRCopy.h"

#include "gr/GRDigraph.h"

GRTailor::GRTailor(GRDigraph* digraph)
    : GRUpdateOwner(digraph)
    , leftFramePercent_(digraph)
    , rightFramePercent_(digraph)
    , bottomFramePercent_(digraph)
    , topFramePercent_(digraph)
{
    init();
}

GR_COPY_DEFINE(GRTailor, GRUpdateOwner(nullptr));

GRTailor::~GRTailor() = default;

void GRTailor::init()
{
    GRDigraph* digraph = pDigraph();
    const int disabled = digraph ? digraph->disableNeedsRecalculation() : 0;
    if (digraph)
        digraph->disableNeedsRecalculation(1);
    incrementalLayout_ = 0;
    tempIncrementalLayoutDisabled_ = 0;
    undirected_ = 0;
    randomize_ = 0;
    occlude_ = 1;
    forceRecalculation_ = 0;
    tileDisconnectedNodesByName_ = 1;
    tileDisconnectedNodesToGrid_ = 1;
    staggerDisconnectedNodes_ = 0;
    staggerDisconnectedNodesBy_ = 12;
    generateDrawingLists_ = 1;
    generatePathNodeDrawingLists_ = 0;
    magnifiedSpacing_ = 0;
    digraphLeftSpacing_ = digraphRightSpacing_ = digraphBottomSpacing_ = digraphTopSpacing_ = 40;
    GRFramePercent five;
    five.framePercent(5);
    pDigraphFramePercent(&five);
    if (digraph)
        digraph->disableNeedsRecalculation(disabled);
}

void GRTailor::GRTailormemberCopy(const GRTailor& other)
{
    if (&other == this)
        return;
    undirected(other.undirected_);
    randomize(other.randomize_);
    occlude(other.occlude_);
    tileDisconnectedNodesByName(other.tileDisconnectedNodesByName_);
    tileDisconnectedNodesToGrid(other.tileDisconnectedNodesToGrid_);
    staggerDisconnectedNodes(other.staggerDisconnectedNodes_);
    staggerDisconnectedNodesBy(other.staggerDisconnectedNodesBy_);
    forceRecalculation(other.forceRecalculation_);
    generateDrawingLists(other.generateDrawingLists_);
    generatePathNodeDrawingLists(other.generatePathNodeDrawingLists_);
    incrementalLayout(other.incrementalLayout_);
    tempIncrementalLayoutDisabled(other.tempIncrementalLayoutDisabled_);
    magnifiedSpacing_ = other.magnifiedSpacing_;
    digraphLeftSpacing_ = other.digraphLeftSpacing_;
    digraphRightSpacing_ = other.digraphRightSpacing_;
    digraphBottomSpacing_ = other.digraphBottomSpacing_;
    digraphTopSpacing_ = other.digraphTopSpacing_;
    leftFramePercent_ = other.leftFramePercent_;
    rightFramePercent_ = other.rightFramePercent_;
    bottomFramePercent_ = other.bottomFramePercent_;
    topFramePercent_ = other.topFramePercent_;
}

void GRTailor::digraphSpacing(long spacing)
{
    digraphLeftSpacing(spacing);
    digraphRightSpacing(spacing);
    digraphBottomSpacing(spacing);
    digraphTopSpacing(spacing);
}

void GRTailor::pDigraphFramePercent(GRFramePercent* percent)
{
    if (!percent)
        return;
    leftFramePercent_.vCopy(percent);
    rightFramePercent_.vCopy(percent);
    bottomFramePercent_.vCopy(percent);
    topFramePercent_.vCopy(percent);
}
