#pragma once

#include "gr/GRObject.h"

#include <cstdint>

class GRDList;

// One cell of a GRDList: it points at a listed object it does not own.
class GRDListOb : public GRObject {
public:
    GRDListOb() = default;
    explicit GRDListOb(GRObject* object);
    // A copy holds the same object and is never linked.
    GR_COPY_PROTOCOL(GRDListOb);
    ~GRDListOb() override;

    // Cells are made and dropped by the million as objects move between
    // lists: a freed cell is kept for the next one its thread makes.
    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size) noexcept;

    GRDListOb* pPrevDListOb() const { return previous_; }
    GRDListOb* pNextDListOb() const { return next_; }
    GRObject* pObject() const { return object_; }

private:
    friend class GRDList;

    GRDListOb* previous_ = nullptr;
    GRDListOb* next_ = nullptr;
    GRObject* object_ = nullptr;
};

// A doubly linked list of cells. It owns its cells, never their objects unless
// asked for a deep delete. Positions count from 1 at the front.
class GRDList : public GRObject {
public:
    GRDList() = default;
    // Empties this list and copies the other's objects; nothing for itself.
    GR_COPY_PROTOCOL(GRDList);
    ~GRDList() override;

    GRDListOb* pFirstDListOb() const { return first_; }
    GRDListOb* pLastDListOb() const { return last_; }
    long itemsInDList() const { return count_; }
    // Changes whenever a cell joins or leaves the list, to a value no list
    // has had before: a side index of the list is current while it matches.
    std::uint64_t stamp() const { return stamp_; }

    // Links the cell after the position, which must be null (the front) or in
    // this list; debug builds check the positions and cells given.
    GRDListOb* insertIntoDList(GRDListOb* after, GRDListOb* cell);
    GRDListOb* addIntoDList(GRDListOb* after, GRObject* object);
    GRDListOb* setAddIntoDList(GRDListOb* after, GRObject* object);
    GRDListOb* setInsertIntoDList(GRDListOb* after, GRDListOb* cell);
    // Unlinks the cell (which must be in this list) without deleting it.
    GRDListOb* removeFromDList(GRDListOb* cell);
    GRDListOb* searchAndRemoveFromDList(GRObject* object);
    void deleteAllFromDList();
    void deepDeleteAllFromDList();

    GRDListOb* searchDList(GRObject* object) const;
    GRDListOb* searchDListForDListOb(GRDListOb* cell) const;
    long locationInDList(GRDListOb* cell) const;
    long locationOfObjectInDList(GRObject* object) const;
    GRDListOb* pDListObInLocation(long position) const;

    // Splices every cell of the other list in after the position (null or in
    // this list), emptying the other list; splicing a list into itself does
    // nothing.
    void moveDList(GRDListOb* after, GRDList* other);
    // Appends the other list's objects; null when the other list is this one.
    GRDList* copyDList(const GRDList* other);
    void reverseDList();

private:
    // Whether the cell's links agree with this list: O(1), for debug checks.
    bool linksCell(const GRDListOb* cell) const;

    GRDListOb* first_ = nullptr;
    GRDListOb* last_ = nullptr;
    std::int32_t count_ = 0;
    std::uint64_t stamp_ = 0;

    // Each thread counts in its own range, so stamping takes no lock; the
    // counter is plain thread-local data, cheap to reach on every link and
    // unlink.
    static inline thread_local std::uint64_t lastStamp_ = 0;
    static void startStamps();
    void restamp()
    {
        if (lastStamp_ == 0) [[unlikely]]
            startStamps();
        stamp_ = ++lastStamp_;
    }
};

// What the two cursors over a list share: the cell they stand at.
class GRDListCursor : public GRObject {
public:
    GRDListOb* pDListOb() const { return current_; }
    GRObject* pObject() const { return current_ ? current_->pObject() : nullptr; }

protected:
    GRDListCursor() = default;
    explicit GRDListCursor(GRDListOb* current)
        : current_(current)
    {
    }
    // The first cell for direction 1, the last for any other; null without a
    // list.
    static GRDListOb* end(GRDList* list, int direction);

    GRDListOb* current_ = nullptr;
};

// A cursor over a list. Changing the list at the current cell ends the walk.
class GRDListIterator : public GRDListCursor {
public:
    GRDListIterator() = default;
    // Direction 1 starts at the first cell, any other value at the last.
    GRDListIterator(GRDList* list, int direction);
    GRDListIterator(GRDList* list, GRDListOb* cell);
    // A copy has no position; assignment keeps the target's position.
    GR_COPY_PROTOCOL(GRDListIterator);

    // Step forward or backward; answer the new current cell.
    GRDListOb* next();
    GRDListOb* previous();
};

// A cursor that has already fetched the following cell, so the current cell
// may be removed, deleted or moved elsewhere before the step.
class GRSafeDListIterator : public GRDListCursor {
public:
    GRSafeDListIterator() = default;
    GRSafeDListIterator(GRDList* list, int direction);
    // Starts at the cell and walks forward.
    GRSafeDListIterator(GRDList* list, GRDListOb* cell);
    GR_COPY_PROTOCOL(GRSafeDListIterator);

    GRDListOb* next();
    GRDListOb* previous();

private:
    GRDListOb* following_ = nullptr;
};
