#include "gr/orthogonal/GRODigraph.h"

void GRODigraph::embedNode(GRNode*)
{
}

void GRODigraph::tryEmbedInOldSlot(GRNode*)
{
}

void GRODigraph::embedNodeInNewSlot(GRNode*)
{
}

void GRODigraph::embedInSameSlot(GRNode*, GRNode*)
{
}

void GRODigraph::embedNodeWithParameters(GRNode*, GRRow*, GRColumn*, long, long)
{
}

GRNode* GRODigraph::findHighestPredecessor(GRNode*, int& tie)
{
    tie = 0;
    return nullptr;
}

void GRODigraph::reverseEdgesWithEmbedStatus(GRNode*)
{
}

void GRODigraph::removeAllEdgesBetween(GRNode*, GRNode*, GRDList*)
{
}

void GRODigraph::insertAllEdgesBetween(GRNode*, GRNode*, GRDList*)
{
}

void GRODigraph::connectAllEdgesToFromNode(GRNode*, GRNode*, GRDList*)
{
}

int GRODigraph::canEmbedNodeWithoutIncoming(GRNode*, GRNode*, GRDList*, GRColumn*&, int&, GRDListOb*&)
{
    return 0;
}

int GRODigraph::canEmbedNodeWithIncoming(GRNode*, GRNode*, GRDList*, GRColumn*&, int&, GRDListOb*&)
{
    return 0;
}

void GRODigraph::reserveRowSpaceAtOld(GRNode*, GRNode*, GRDList*, GRColumn*&, int, GRDListOb*&, GRRow*&)
{
}

GRColumn* GRODigraph::firstStepIncomingEdges(GRNode*, long, long)
{
    return nullptr;
}

long GRODigraph::medianOfInEdges(GRNode*, long, long)
{
    return 1;
}

void GRODigraph::secondStepIncomingEdges(GRNode*, long, long)
{
}

void GRODigraph::extendEdgeOutFromNode(GRDListOb*, int)
{
}

void GRODigraph::placeNode(GRNode*, GRRow*, GRColumn*)
{
}

void GRODigraph::findColumnsAndCreateSegments(GRNode*, GRColumn*)
{
}

void GRODigraph::findRowsAndCreateSegments(GRNode*, GRRow*)
{
}

long GRODigraph::computeFrameRowsBottom(GRNode*)
{
    return 0;
}

long GRODigraph::computeFrameRowsTop(GRNode*)
{
    return 0;
}

long GRODigraph::computeFrameColumnsLeft(GRNode*)
{
    return 0;
}

long GRODigraph::computeFrameColumnsRight(GRNode*)
{
    return 0;
}

long GRODigraph::computeRectRowsBySpacing(GRNode*)
{
    return 1;
}

long GRODigraph::computeRectColumnsBySpacing(GRNode*)
{
    return 1;
}

void GRODigraph::resizeNodesOrRows()
{
}

void GRODigraph::resizeRowSpacingByNodes()
{
}

void GRODigraph::resizeNodesByRowSpacing()
{
}

void GRODigraph::addExtraSegmentsForNodes()
{
}

void GRODigraph::addExtraHorizontalSegments(GRNode*)
{
}

void GRODigraph::addExtraColumns(GRNode*)
{
}

void GRODigraph::addExtraSegmentsIntoExistingColumns(GRNode*)
{
}
