#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GRONode.h"

void GRODigraph::compressDrawing()
{
}

void GRODigraph::positionNodesAtGridLines()
{
}

void GRODigraph::clipExtraNodeSegments()
{
}

void GRODigraph::computePadOffsets()
{
}

int GRODigraph::validInvariants()
{
    return 1;
}

void GRGrid::shrinkRows()
{
}

void GRGrid::shrinkColumns()
{
}

void GRGrid::computeHorizontalSegmentDList(GRDList*)
{
}

void GRGrid::computeVerticalSegmentDList(GRDList*)
{
}

void GRGrid::computeSegmentDList(GRDList*)
{
}

void GRGrid::nullSegmentsGenPointers(GRDList*)
{
}

void GRGrid::computeRowConflictDigraph(GRDigraph*)
{
}

void GRGrid::computeColumnConflictDigraph(GRDigraph*)
{
}

void GRGrid::computeConflictDigraph(GRDigraph*, GRBinTree*, GRBinTree*)
{
}

void GRGrid::setConflictDigraphAttributes(GRDigraph*)
{
}

void GRGrid::findConflicts(GRDigraph*, GRBinTree*)
{
}

void GRGrid::findConflicts(GRGridSegment*, GRDigraph*)
{
}

void GRGrid::removeHorizontalSegmentsFromGrid()
{
}

void GRGrid::removeVerticalSegmentsFromGrid()
{
}

void GRGrid::convertLevelsToRows(GRDigraph*, GRDList*)
{
}

void GRGrid::convertLevelsToColumns(GRDigraph*, GRDList*)
{
}

void GRGrid::assignNewRows(GRRow**, long)
{
}

void GRGrid::assignNewColumns(GRColumn**, long)
{
}

void GRGrid::addSegmentsIntoRows(GRDList*, GRRow**, long)
{
}

void GRGrid::addSegmentsIntoColumns(GRDList*, GRColumn**, long)
{
}

void GRGrid::sortSegmentsInRows()
{
}

void GRGrid::sortSegmentsInColumns()
{
}

void GRGrid::findCoordinatesRowsAndColumns()
{
}

void GRONode::markStrongEdges(GRDigraph*, GRDList*)
{
}

void GRONode::mapLogicalToReal()
{
}

int GRONode::validSegments(GRDList*, GRDList*)
{
    return 0;
}
