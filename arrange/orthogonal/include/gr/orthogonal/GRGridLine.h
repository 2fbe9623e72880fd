#pragma once

#include "gr/GRDList.h"

class GRBinTreeOb;
class GRDividerRow;
class GRGrid;
class GRGridLineSort;
class GRGridSegment;
class GRGridSegmentSort;
class GRNode;

// A row or a column of the grid: its segments, sorted by begin and then end
// grid line, and three switches that forbid adding segments or neighbouring
// lines.
class GRGridLine : public GRObject {
public:
    explicit GRGridLine(GRGrid* grid);
    GR_COPY_PROTOCOL(GRGridLine);
    // Deletes the segments still listed.
    ~GRGridLine() override;

    virtual void treatToDeleteGridLine();
    virtual GRGridLineSort* newGridLineSort();
    virtual GRGridSegmentSort* newSegmentSort();
    virtual int isRow() const { return 0; }

    GRGrid* pGrid() const { return grid_; }
    GRDList* pSegmentDList() { return &segments_; }
    GRBinTreeOb* pBinTreeOb() const { return cell_; }
    GRBinTreeOb* pBinTreeOb(GRBinTreeOb* cell) { return cell_ = cell; }
    // Grows along the line's tree, so lines compare without climbing it; the
    // grid gives it as the line is added.
    long orderLabel() const { return orderLabel_; }
    long orderLabel(long label) { return orderLabel_ = label; }
    GRGridSegment* pCurrentSegment() const { return current_; }
    GRGridSegment* pCurrentSegment(GRGridSegment* segment) { return current_ = segment; }
    int allowAddSegments() const { return allowAddSegments_; }
    int allowAddSegments(int on) { return allowAddSegments_ = on; }
    int allowAddBefore() const { return allowAddBefore_; }
    int allowAddBefore(int on) { return allowAddBefore_ = on; }
    int allowAddAfter() const { return allowAddAfter_; }
    int allowAddAfter(int on) { return allowAddAfter_ = on; }

    // Inserts at the sorted place and flags conflicts with either neighbour;
    // null (and both flags 0) when the line takes no segments.
    GRDListOb* insertAndFindConflicts(GRGridSegment* segment, int mode, int& before, int& after);
    GRDListOb* tryInsert(GRGridSegment* segment, int mode);
    int queryInsert(GRGridSegment* segment, int mode);
    GRDListOb* forceInsert(GRGridSegment* segment, int mode);
    // Conflicts with segments of edges at the node do not count.
    GRDListOb* tryInsertIgnoreIncidentEdges(GRGridSegment* segment, int mode, GRNode* node);
    void removeSegmentsFromDList();

private:
    GRGrid* grid_ = nullptr;
    GRDList segments_;
    GRBinTreeOb* cell_ = nullptr;
    long orderLabel_ = 0;
    GRGridSegment* current_ = nullptr;
    int allowAddSegments_ = 1;
    int allowAddBefore_ = 1;
    int allowAddAfter_ = 1;
};

class GRColumn : public GRGridLine {
public:
    explicit GRColumn(GRGrid* grid);
    GRColumn(const GRColumn& other);
    GRColumn& operator=(const GRColumn& other);
    ~GRColumn() override;
    void vCopy(GRObject* other) override;

    GRGridLineSort* newGridLineSort() override;
    GRGridSegmentSort* newSegmentSort() override;

    long x() const { return x_; }
    long x(long value) { return x_ = value; }

private:
    long x_ = 0;
};

class GRRow : public GRGridLine {
public:
    explicit GRRow(GRGrid* grid);
    GRRow(const GRRow& other);
    GRRow& operator=(const GRRow& other);
    ~GRRow() override;
    void vCopy(GRObject* other) override;

    GRGridLineSort* newGridLineSort() override;
    GRGridSegmentSort* newSegmentSort() override;
    int isRow() const override { return 1; }
    // A plain row is a divider exactly when it refuses segments.
    virtual int isDividerRow() const;

    long y() const { return y_; }
    long y(long value) { return y_ = value; }
    // The divider row that closes this row's slot, cached on first use.
    GRDividerRow* pDividerRowAbove();
    GRDividerRow* pDividerRowAbove(GRDividerRow* row) { return dividerAbove_ = row; }
    long slotNumber();

private:
    long y_ = 0;
    GRDividerRow* dividerAbove_ = nullptr;
};

// The top row of a slot: it carries the slot's number and takes no segments.
class GRDividerRow : public GRRow {
public:
    explicit GRDividerRow(GRGrid* grid);
    GRDividerRow(const GRDividerRow& other);
    GRDividerRow& operator=(const GRDividerRow& other);
    ~GRDividerRow() override;
    void vCopy(GRObject* other) override;

    int isDividerRow() const override { return 1; }
    long dividerSlotNumber() const { return slotNumber_; }
    long dividerSlotNumber(long number) { return slotNumber_ = number; }
    GRDListOb* pDividerDListOb() const { return dividerCell_; }
    GRDListOb* pDividerDListOb(GRDListOb* cell) { return dividerCell_ = cell; }

private:
    long slotNumber_ = 0;
    GRDListOb* dividerCell_ = nullptr;
};
