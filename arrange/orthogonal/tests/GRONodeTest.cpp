// Node boxes in the grid: their segments, side choice, growth and slide mode.
#include "gr/orthogonal/GRONode.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPad.h"
#include "gr/orthogonal/GRGrid.h"
#include "gr/orthogonal/GRGridLine.h"
#include "gr/orthogonal/GRGridSegment.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROEdge.h"
#include "gr/orthogonal/GROTailor.h"
#include "gr/orthogonal/plain/GROrthogonal.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A digraph in the orthogonal style with a grid of its own.
struct Fixture {
    // Ties the grid to the digraph without a layout run; box() or the test itself then fills it
    // with segments.
    Fixture()
        : grid(&digraph)
    {
        digraph.lastLayoutStyle(3);
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
    }

    // A box on fresh columns and rows: frame counts at each end, rect lines
    // between them.
    GRONode* box(GRNode* node, int left, int rectColumns, int right, int bottom, int rectRows, int top)
    {
        GRONode* view = pIONode(node);
        std::vector<GRGridSegment*> vertical;
        std::vector<GRGridSegment*> horizontal;
        const int columns = left + rectColumns + right;
        const int rows = bottom + rectRows + top;
        for (int i = 0; i < columns; ++i) {
            // A null predecessor appends, so successive columns run left to right, and successive
            // boxes stand side by side.
            GRColumn* column = grid.addColumnAfter(nullptr);
            // The ends stay null for now because the rows they refer to do not exist yet; the last
            // loop sets them.
            auto* segment = new GRGridSegment(column, nullptr, nullptr, GR_DIRECTION_UP);
            segment->pOwnerNode(view);
            // With left 1 and three rect columns, indices 1 to 3 are rect and indices 0 and 4 are
            // frame.
            segment->isFrameSegment(i < left || i >= left + rectColumns);
            column->forceInsert(segment, 0);
            // Adding after the last cell keeps the list in grid order, on which the first, last
            // and middle lookups of the view depend.
            view->pVerSegmentDList()->addIntoDList(view->pVerSegmentDList()->pLastDListOb(), segment);
            vertical.push_back(segment);
        }
        for (int i = 0; i < rows; ++i) {
            GRRow* row = grid.addRowAfter(nullptr, 0);
            // Each row spans the whole box, from its first column to its last, so at least one
            // column is required.
            auto* segment = new GRGridSegment(row, vertical.front(), vertical.back(), GR_DIRECTION_RIGHT);
            segment->pOwnerNode(view);
            segment->isFrameSegment(i < bottom || i >= bottom + rectRows);
            row->forceInsert(segment, 0);
            view->pHorSegmentDList()->addIntoDList(view->pHorSegmentDList()->pLastDListOb(), segment);
            horizontal.push_back(segment);
        }
        for (GRGridSegment* segment : vertical) {
            // Closes the box by letting each column run from the lowest row to the highest. At
            // least one row is required, since front() and back() of an empty vector are
            // undefined.
            segment->pBeginSegment(horizontal.front());
            segment->pEndSegment(horizontal.back());
        }
        view->isEmbedded(1);
        return view;
    }

    // The digraph must be declared before the grid: members are initialised in this order, and the
    // grid's constructor takes the digraph's address.
    GRDigraph digraph{nullptr, 3};
    GRGrid grid;
};

GRGridSegment* segmentOf(GRDListOb* cell)
{
    return cell ? static_cast<GRGridSegment*>(cell->pObject()) : nullptr;
}

TEST(GRONodeTest, TheBoxIsFrameRectAndFrameInBothDirections)
{
    Fixture f;
    GRONode* view = f.box(f.digraph.addNode(), 1, 3, 1, 1, 2, 1);
    EXPECT_EQ(view->numberFrameLeft(), 1);
    EXPECT_EQ(view->numberFrameRight(), 1);
    EXPECT_EQ(view->numberRectVerSegments(), 3);
    EXPECT_EQ(view->numberFrameBottom(), 1);
    EXPECT_EQ(view->numberFrameTop(), 1);
    EXPECT_EQ(view->numberRectHorSegments(), 2);
    EXPECT_EQ(view->pMiddleColumn(), f.grid.pNextColumn(f.grid.pNextColumn(f.grid.pFirstColumn())));
    EXPECT_EQ(view->pRectBottomRow(), f.grid.pNextRow(f.grid.pFirstRow()));
    EXPECT_EQ(view->pFrameTopRow(), f.grid.pLastRow());
    // The walk over rect rows ends at the rect top, even though a frame row follows it in the
    // list.
    EXPECT_EQ(view->pNextRectSegmentDListOb(view->pRectTopSegmentDListOb()), nullptr);
    EXPECT_EQ(
        view->pNextRectSegmentDListOb(view->pRectBottomSegmentDListOb()), view->pRectTopSegmentDListOb());

    // Forcing past the rect top adds a rect row under the frame-top row.
    GRDListOb* next = view->pForceNextRectSegmentDListOb(view->pRectTopSegmentDListOb());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(view->numberRectHorSegments(), 3);
    EXPECT_EQ(view->numberFrameTop(), 1);
    EXPECT_EQ(next, view->pRectTopSegmentDListOb());
}

TEST(GRONodeTest, GrowingOnTopForbidsRowsBetweenAndStretchesTheColumns)
{
    Fixture f;
    // With a single row and no frame rows, that row answers as frame bottom, rect row and frame
    // top at once.
    GRONode* view = f.box(f.digraph.addNode(), 0, 1, 0, 0, 1, 0);
    GRRow* oldTop = view->pFrameTopRow();
    GRGridSegment* added = view->addSegmentOnTop(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->isFrameSegment(), 1);
    EXPECT_EQ(f.grid.pNextRow(oldTop), added->pGridLine());
    // Closing the gap from both sides keeps other rows from being inserted between two rows of the
    // same box.
    EXPECT_EQ(oldTop->allowAddAfter(), 0);
    EXPECT_EQ(added->pGridLine()->allowAddBefore(), 0);
    // The columns must reach the new top row, while their begin stays at the old bottom.
    EXPECT_EQ(view->pMiddleSegment()->pEndSegment(), added);
    EXPECT_EQ(view->pMiddleSegment()->pBeginSegment(), view->pFrameBottomSegment());

    // Kind 0 under a frame top: the old frame top turns rect, the new top is frame.
    view->addSegmentOnTop(0);
    EXPECT_EQ(view->numberRectHorSegments(), 2);
    EXPECT_EQ(view->numberFrameTop(), 1);

    // Deleting a frame top keeps a frame top; keeping the frame flag does not.
    view->deleteSegmentOnTop(0);
    EXPECT_EQ(view->numberFrameTop(), 1);
    EXPECT_EQ(view->numberRectHorSegments(), 1);
    EXPECT_EQ(view->pMiddleSegment()->pEndSegment(), view->pFrameTopSegment());
    // Removes the remaining rect row without giving the role to its neighbour, so a lone frame row
    // is left as both bottom and top.
    view->deleteSegmentOnBottom(1);
    EXPECT_EQ(view->numberRectHorSegments(), 0);
    EXPECT_EQ(view->pMiddleSegment()->pBeginSegment(), view->pFrameBottomSegment());
}

TEST(GRONodeTest, AFrameBottomRowTurnsTheLowestRectRow)
{
    Fixture f;
    GRONode* view = f.box(f.digraph.addNode(), 0, 1, 0, 0, 1, 0);
    view->addSegmentOnTop(0);
    view->addSegmentOnTop(1);
    // Kind 1 also adds a row, but the frame role goes to the lowest one: the three rows end as
    // frame, rect, rect.
    EXPECT_EQ(view->numberFrameBottom(), 1);
    EXPECT_EQ(view->numberRectHorSegments(), 2);
    EXPECT_EQ(view->pHorSegmentDList()->itemsInDList(), 3);
}

TEST(GRONodeTest, ANewTopRowGoesAboveABoxThatForbidsRowsBetween)
{
    Fixture f;
    GRONode* left = f.box(f.digraph.addNode(), 0, 1, 0, 0, 1, 0);
    GRRow* shared = left->pFrameTopRow();
    GRONode* right = pIONode(f.digraph.addNode());
    // The right box shares the left one's row and has already grown above it.
    GRColumn* column = f.grid.addColumnAfter(nullptr);
    // Built by hand because box() makes fresh rows, and this box has to sit on a row that another
    // box already uses.
    auto* middle = new GRGridSegment(column, nullptr, nullptr, GR_DIRECTION_UP);
    middle->pOwnerNode(right);
    column->forceInsert(middle, 0);
    right->pVerSegmentDList()->addIntoDList(nullptr, middle);
    auto* bottom = new GRGridSegment(shared, middle, middle, GR_DIRECTION_RIGHT);
    bottom->pOwnerNode(right);
    shared->forceInsert(bottom, 0);
    right->pHorSegmentDList()->addIntoDList(nullptr, bottom);
    // With one row in the box, its column begins and ends at the same segment.
    middle->pBeginSegment(bottom);
    middle->pEndSegment(bottom);
    right->isEmbedded(1);
    right->addSegmentOnTop(0);
    GRRow* rightTop = right->pFrameTopRow();
    // Block the row above the shared one for the left box.
    auto* blocker
        = new GRGridSegment(rightTop, left->pMiddleSegment(), left->pMiddleSegment(), GR_DIRECTION_RIGHT);
    // The blocker lies in the left box's column, so that box cannot take this row. A new row
    // directly above the shared one is ruled out as well, because it would split the right box.
    rightTop->forceInsert(blocker, 0);

    GRGridSegment* grown = left->addSegmentOnTop(0);
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(f.grid.compareLines(grown->pGridLine(), rightTop), 0);
    // The left box's growth must leave the right box's top where it was.
    EXPECT_EQ(right->pFrameTopRow(), rightTop);
}

TEST(GRONodeTest, SideChoice)
{
    Fixture f;
    GRNode* node = f.digraph.addNode();
    GRNode* a = f.digraph.addNode();
    GRNode* b = f.digraph.addNode();
    GREdge* first = f.digraph.addEdge(node, a);
    f.digraph.addEdge(node, b);
    GRONode* view = f.box(node, 0, 1, 0, 0, 2, 0);
    int preferred = 0;
    int side = -1;

    // The last edge still to leave takes the upward exit while it is free.
    pIOEdge(first)->isEmbedded(1);
    EXPECT_EQ(view->pFreeSegmentDListOb(preferred, side, nullptr), nullptr);
    EXPECT_EQ(side, 2);
    pIOEdge(first)->isEmbedded(0);

    GRDListOb* bottom = view->pRectBottomSegmentDListOb();
    // With both edges still to leave, the lowest free row on the right, side 0, is chosen.
    EXPECT_EQ(view->pFreeSegmentDListOb(preferred, side, nullptr), bottom);
    EXPECT_EQ(side, 0);

    // Right side full: the upward exit, then the left side once it is used.
    for (GRDListOb* cell = bottom; cell; cell = view->pNextRectSegmentDListOb(cell))
        segmentOf(cell)->freeAtEnd(0);
    preferred = 0;
    EXPECT_EQ(view->pFreeSegmentDListOb(preferred, side, nullptr), nullptr);
    EXPECT_EQ(side, 2);
    view->pEdgeLeavingUpward(first);
    // The preference is passed by reference and can be rewritten by the call, as the last case
    // shows, so it is set again before each query.
    preferred = 0;
    // On the left, side 1, the highest rect row is offered first, whereas the right side starts
    // from the lowest.
    EXPECT_EQ(view->pFreeSegmentDListOb(preferred, side, nullptr), view->pRectTopSegmentDListOb());
    EXPECT_EQ(side, 1);

    // Forced right with no free row: a rect row grows on top.
    preferred = 3;
    GRDListOb* grown = view->pFreeSegmentDListOb(preferred, side, nullptr);
    EXPECT_EQ(side, 0);
    // The box had two rect rows, both blocked on the right; the third is added to satisfy the
    // forced side.
    EXPECT_EQ(view->numberRectHorSegments(), 3);
    EXPECT_EQ(grown, view->pRectTopSegmentDListOb());

    // Either side: the lowest row with a free side decides, right before left.
    preferred = 2;
    // The bottom row is free only on its left, and that is enough to win over the row just grown
    // above it. The preference is narrowed from 2 to 1 to match.
    EXPECT_EQ(view->pFreeSegmentDListOb(preferred, side, nullptr), bottom);
    EXPECT_EQ(preferred, 1);
    EXPECT_EQ(side, 1);
}

TEST(GRONodeTest, EdgeColumnsBesideTheBoxReachTheFarthestAbuttingSegment)
{
    Fixture f;
    GRONode* view = f.box(f.digraph.addNode(), 0, 1, 0, 0, 2, 0);
    GRColumn* near = f.grid.addColumnAfter(nullptr);
    GRColumn* far = f.grid.addColumnAfter(nullptr);
    // Gives the leaving segment something to end at in the far column; the near column stays empty
    // and must not stop the search.
    auto* marker = new GRGridSegment(far, nullptr, nullptr, GR_DIRECTION_UP);
    far->forceInsert(marker, 0);
    // With no segment abutting the box, the answer falls back to its own frame column.
    EXPECT_EQ(view->pRightmostColumnOfEdges(nullptr), view->pFrameRightColumn());
    GRRow* top = view->pRectTopRow();
    auto* leaving = new GRGridSegment(top, view->pFrameRightSegment(), marker, GR_DIRECTION_RIGHT);
    top->forceInsert(leaving, 0);
    EXPECT_EQ(view->pRightmostColumnOfEdges(nullptr), far);
    EXPECT_EQ(view->pRightmostColumnOfEdges(view->pRectTopSegmentDListOb()), far);
    // The segment leaves on the right, so the left side still reports the box's own column.
    EXPECT_EQ(view->pLeftmostColumnOfEdges(nullptr), view->pFrameLeftColumn());
    EXPECT_NE(near, nullptr);
}

TEST(GRONodeTest, SegmentsOfIncidentEdgesDoNotBlockAnInsertion)
{
    Fixture f;
    GRNode* node = f.digraph.addNode();
    GRNode* other = f.digraph.addNode();
    GREdge* edge = f.digraph.addEdge(node, other);
    GRONode* view = f.box(node, 0, 3, 0, 0, 1, 0);
    GRRow* row = f.grid.addRowAfter(nullptr, 0);
    GRGridSegment* left = view->pFrameLeftSegment();
    GRGridSegment* right = view->pFrameRightSegment();
    // Covers the same columns as the probe below, so the two cannot share the row under the
    // ordinary check.
    auto* piece = new GRGridSegment(row, left, right, GR_DIRECTION_RIGHT);
    piece->pOwnerEdge(pIOEdge(edge));
    pIOEdge(edge)->pSegment(piece, 1);
    row->forceInsert(piece, 0);

    GRGridSegment probe(row, left, right, GR_DIRECTION_RIGHT);
    EXPECT_EQ(row->tryInsert(&probe, 0), nullptr);
    // A node that is not an end of the edge gets no exemption, and the insertion fails as with
    // tryInsert().
    EXPECT_EQ(row->tryInsertIgnoreIncidentEdges(&probe, 0, f.digraph.addNode()), nullptr);
    for (GRNode* end : {node, other}) {
        GRDListOb* cell = row->tryInsertIgnoreIncidentEdges(&probe, 0, end);
        ASSERT_NE(cell, nullptr);
        // Takes the probe out again, or it would itself block the insertion tried for the other
        // end. Only the list cell is deleted, as the probe is a local.
        delete row->pSegmentDList()->removeFromDList(cell);
    }
    // The probe is no longer in the row's list, so its link to the row is cleared before it goes
    // out of scope.
    probe.pGridLine(nullptr);
}

TEST(GRONodeTest, TurningSwapsTheSizeAndQuarterTurnsTheCentre)
{
    Fixture f;
    GRNode* node = f.digraph.addNode();
    node->resize(60, 20);
    node->moveTo(30, 10);
    GRONode* view = pIONode(node);
    // Maps the centre (x, y) to (y, -x), here (30, 10) to (10, -30). The postprocessing applies
    // the inverse, (x, y) to (-y, x), and so restores the start.
    view->preprocessOrientation();
    EXPECT_EQ(node->width(), 20);
    EXPECT_EQ(node->height(), 60);
    EXPECT_EQ(node->x(), 10);
    EXPECT_EQ(node->y(), -30);
    view->postprocessOrientation();
    EXPECT_EQ(node->width(), 60);
    EXPECT_EQ(node->x(), 30);
    EXPECT_EQ(node->y(), 10);
}

TEST(GRONodeTest, DeletingTheEmbeddingFreesTheGridLines)
{
    Fixture f;
    GRONode* view = f.box(f.digraph.addNode(), 1, 1, 1, 1, 1, 1);
    // Fetched beforehand because the box has no rows to ask for after the deletion; the row itself
    // belongs to the grid and remains.
    GRRow* row = view->pRectBottomRow();
    // Marks the upward exit as used, so that the reset of this flag can be seen below.
    view->pEdgeLeavingUpward(f.digraph.addEdge(f.digraph.addNode(), f.digraph.addNode()));
    view->deleteEmbeddingInformation();
    EXPECT_EQ(row->pSegmentDList()->itemsInDList(), 0);
    EXPECT_EQ(view->isEmbedded(), 0);
    EXPECT_EQ(view->upwardExitUsed(), 0);
    // A slot number of -1 stands for no slot.
    EXPECT_EQ(view->slotNumber(), -1);
}

// Two nodes joined by a vertical edge, as a finished layout leaves them.
struct Column {
    // With nodes 40 high, the pads sit on the facing sides: y 20 is the top of a, and y 80 the
    // bottom of b. The orientation flag is set by hand since no layout has run.
    Column()
    {
        f.digraph.pTailor()->occlude(0);
        a = f.digraph.addNode();
        b = f.digraph.addNode();
        a->moveTo(0, 0);
        b->moveTo(0, 100);
        edge = f.digraph.addEdge(a, b);
        edge->pFromPad()->pPoint()->x(0);
        edge->pFromPad()->pPoint()->y(20);
        edge->pToPad()->pPoint()->x(0);
        edge->pToPad()->pPoint()->y(80);
        pIOEdge(edge)->fixedXCoordinate(1);
    }
    Fixture f;
    GRNode* a = nullptr;
    GRNode* b = nullptr;
    GREdge* edge = nullptr;
};

TEST(GRONodeTest, PadsSlideWhileTheFarEndStaysAcrossAndMoveRigidlyOtherwise)
{
    Column c;
    GRONode* view = pIONode(c.a);
    // The rectangle spans x from -10 to 30 and still covers the far pad at x 0, so the near pad
    // can stay and the edge remains vertical.
    GRRect across(GRPoint(10, 0), 40, 40);
    view->movePads(&across);
    EXPECT_EQ(view->slideMode(), 1);
    EXPECT_EQ(c.edge->pFromPad()->pPoint()->x(), 0);
    EXPECT_EQ(c.edge->pFromPad()->pPoint()->y(), 20);

    // Spanning x from 80 to 120, the box no longer covers the far pad. The pad then shifts by the
    // full 100 between the node's centre and the rectangle's.
    GRRect away(GRPoint(100, 0), 40, 40);
    view->movePads(&away);
    EXPECT_EQ(view->slideMode(), 0);
    EXPECT_EQ(c.edge->pFromPad()->pPoint()->x(), 100);

    view->disableSlideMode(1);
    // The previous call left the pad at x 100, so it is put back before the same small move is
    // tried without sliding.
    c.edge->pFromPad()->pPoint()->x(0);
    view->movePads(&across);
    // The pad now follows the node by 10, although the far pad is still within the box's width.
    EXPECT_EQ(c.edge->pFromPad()->pPoint()->x(), 10);
}

TEST(GRONodeTest, AMovedNodeStraightensThePadsOfItsNeighbours)
{
    Column c;
    GRONode* view = pIONode(c.a);
    view->beingMovedOrResizedInteractively(1);
    long dx = 8;
    long dy = 0;
    // The offsets are passed by reference and could come back changed. After a move by 8 the node
    // spans x from -12 to 28, so both pads can stay at x 0.
    view->move(dx, dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(c.edge->pFromPad()->pPoint()->x(), 0);
    EXPECT_EQ(c.edge->pToPad()->pPoint()->x(), 0);

    // A bend node moves as a 1 by 1 rectangle, so its far pads leave its range.
    GRONode* other = pIONode(c.b);
    EXPECT_EQ(other->isMoveInRange(c.b->pRect()), 1);
    GRRect shifted(GRPoint(30, 100), 40, 40);
    // Centred at x 30, the box spans 10 to 50 and loses the other pad at x 0, so the combined test
    // fails while the horizontal one still passes.
    EXPECT_EQ(other->isMoveInRange(&shifted), 0);
    EXPECT_EQ(other->isMoveInHorizontalRange(&shifted), 1);
}

} // namespace
