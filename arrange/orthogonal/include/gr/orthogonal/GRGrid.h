#pragma once

#include "gr/GRBinTree.h"
#include "gr/GRDList.h"

#include <map>
#include <unordered_map>
#include <utility>

class GRColumn;
class GRDigraph;
class GRDividerRow;
class GREdge;
class GRGridLine;
class GRGridSegment;
class GRNode;
class GRRow;

// The orthogonal style's grid for one digraph: ordered columns (left to
// right) and rows (bottom to top), and the divider rows that close each slot
// of rows. The grid owns its lines; a line owns the segments it lists.
class GRGrid : public GRObject {
public:
    explicit GRGrid(GRDigraph* digraph);
    // A copy starts empty, for the same digraph.
    GRGrid(const GRGrid& other);
    GRGrid& operator=(const GRGrid& other);
    ~GRGrid() override;
    void vCopy(GRObject* other) override;

    GRDigraph* pDigraph() const { return digraph_; }
    GRBinTree* pRowBinTree() { return &rows_; }
    GRBinTree* pColumnBinTree() { return &columns_; }
    GRDList* pDividerRowDList() { return &dividers_; }
    long numberOfRows() const { return rows_.itemsInDList(); }
    long numberOfColumns() const { return columns_.itemsInDList(); }

    void emptyGrid();
    void discardRows();
    void discardColumns();

    // A null line means the top (right) end for after, the bottom (left) end
    // for before. Null when the given line forbids adding on that side.
    GRRow* addRowAfter(GRRow* row, int divider);
    GRRow* addRowBefore(GRRow* row, int divider);
    GRColumn* addColumnAfter(GRColumn* column);
    GRColumn* addColumnBefore(GRColumn* column);
    GRGridLine* addGridLineAfter(GRGridLine* line, int isRow, int divider);
    GRGridLine* addGridLineBefore(GRGridLine* line, int isRow, int divider);

    GRRow* pFirstRow() const;
    GRRow* pLastRow() const;
    GRRow* pPrevRow(GRRow* row) const;
    GRRow* pNextRow(GRRow* row) const;
    GRColumn* pFirstColumn() const;
    GRColumn* pLastColumn() const;
    GRColumn* pPrevColumn(GRColumn* column) const;
    GRColumn* pNextColumn(GRColumn* column) const;
    // Negative, 0 or positive as a lies before, at or after b in its tree.
    int compareLines(GRGridLine* a, GRGridLine* b);

    void setDividerRowAttributes(GRDividerRow* row);
    // Whether a probe from the first to the last column fits into the row and
    // every row below (above) it up to the next divider row.
    int noSegmentDownwardTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode);
    int noSegmentUpwardTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode);

    void removeEmptyRows();
    void removeEmptyColumns();
    void removeEmptyGridLines(GRBinTree* tree);

    // ---- Compression (defined with the compaction code) ----
    void shrinkRows();
    void shrinkColumns();
    void computeHorizontalSegmentDList(GRDList* list);
    void computeVerticalSegmentDList(GRDList* list);
    void computeSegmentDList(GRDList* list);
    void nullSegmentsGenPointers(GRDList* list);
    void computeRowConflictDigraph(GRDigraph* conflicts);
    void computeColumnConflictDigraph(GRDigraph* conflicts);
    void computeConflictDigraph(GRDigraph* conflicts, GRBinTree* lines, GRBinTree* crossingLines);
    void setConflictDigraphAttributes(GRDigraph* conflicts);
    void findConflicts(GRDigraph* conflicts, GRBinTree* lines);
    void findConflicts(GRGridSegment* probe, GRDigraph* conflicts);
    // The edge of the conflict digraph being built from one node to another;
    // null when there is none. Kept in a table, as a run may conflict with
    // a great many others.
    GREdge* pConflictEdge(GRNode* from, GRNode* to) const;
    void forgetConflictEdges()
    {
        conflictEdges_.clear();
        stretches_.clear();
    }
    void removeHorizontalSegmentsFromGrid();
    void removeVerticalSegmentsFromGrid();
    void convertLevelsToRows(GRDigraph* conflicts, GRDList* segments);
    void convertLevelsToColumns(GRDigraph* conflicts, GRDList* segments);
    void assignNewRows(GRRow** rows, long count);
    void assignNewColumns(GRColumn** columns, long count);
    void addSegmentsIntoRows(GRDList* segments, GRRow** rows, long firstLevel);
    void addSegmentsIntoColumns(GRDList* segments, GRColumn** columns, long firstLevel);
    void sortSegmentsInRows();
    void sortSegmentsInColumns();
    void findCoordinatesRowsAndColumns();

private:
    void discardLines(GRBinTree* tree);
    void labelAddedLine(GRGridLine* line);
    void dropDivider(GRGridLine* line);
    int noSegmentTillDividerRow(GRRow* row, GRColumn* first, GRColumn* last, int mode, bool upward);

    GRBinTree columns_;
    GRBinTree rows_;
    GRDigraph* digraph_ = nullptr;
    GRDList dividers_;
    struct NodePairHash {
        std::size_t operator()(const std::pair<GRNode*, GRNode*>& pair) const
        {
            return std::hash<GRNode*>()(pair.first) * 31 + std::hash<GRNode*>()(pair.second);
        }
    };
    std::unordered_map<std::pair<GRNode*, GRNode*>, GREdge*, NodePairHash> conflictEdges_;
    // While a conflict digraph is built, the crossing lines reached so far
    // as stretches of consecutive lines with the same current segment, by
    // the order label of each stretch's first line: a probe then costs the
    // stretches it meets, not every line it spans.
    struct Stretch {
        GRGridLine* last;
        GRGridSegment* current;
    };
    std::map<long, Stretch> stretches_;
};
