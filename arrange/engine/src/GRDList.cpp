/*
 * Implements a doubly linked list whose cells point at objects. The list owns its cells and
 * deletes them with itself; the objects are left alone except in deepDeleteAllFromDList. Each
 * change keeps first_, last_, count_ and the links in step and calls restamp before the links
 * change. Single cells enter through insertIntoDList, where a null position means the front.
 */
#include "gr/GRDList.h"

#include "gr/GRCopy.h"

#include <atomic>
#include <cassert>

GR_COPY_DEFINE(GRDList, GRObject());

GRDList::~GRDList()
{
    deleteAllFromDList();
}

void GRDList::GRDListmemberCopy(const GRDList& other)
{
    // Without this test, copying a list to itself would delete the cells it is about to read.
    if (&other == this)
        return;
    deleteAllFromDList();
    copyDList(&other);
}

bool GRDList::linksCell(const GRDListOb* cell) const
{
    return (cell->previous_ ? cell->previous_->next_ == cell : first_ == cell)
        && (cell->next_ ? cell->next_->previous_ == cell : last_ == cell);
}

void GRDList::startStamps()
{
    static std::atomic<std::uint64_t> threads{0};
    // Each call starts a block 2^40 stamps wide: the first begins at 1 << 40, the second at 2 <<
    // 40. Relaxed order is enough, as only the uniqueness of the number counts.
    lastStamp_ = (threads.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
}

// The cell must not be in a list, since both its links are overwritten. After 1 in the list 1 2, a
// new 9 gives 1 9 2; after null it gives 9 1 2.
GRDListOb* GRDList::insertIntoDList(GRDListOb* after, GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    assert(!after || linksCell(after));
    restamp();
    if (after) {
        cell->previous_ = after;
        cell->next_ = after->next_;
        if (after == last_)
            last_ = cell;
        else
            after->next_->previous_ = cell;
        after->next_ = cell;
    } else {
        cell->previous_ = nullptr;
        cell->next_ = first_;
        if (first_)
            first_->previous_ = cell;
        else
            last_ = cell;
        first_ = cell;
    }
    ++count_;
    return cell;
}

GRDListOb* GRDList::addIntoDList(GRDListOb* after, GRObject* object)
{
    return insertIntoDList(after, new GRDListOb(object));
}

GRDListOb* GRDList::setAddIntoDList(GRDListOb* after, GRObject* object)
{
    if (GRDListOb* listed = searchDList(object))
        return listed;
    return addIntoDList(after, object);
}

// A result other than the given cell means its object was already listed; the cell was not linked
// and stays with the caller.
GRDListOb* GRDList::setInsertIntoDList(GRDListOb* after, GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    if (GRDListOb* listed = searchDList(cell->pObject()))
        return listed;
    return insertIntoDList(after, cell);
}

// Unlinks without deleting, so the caller takes over the cell. Its own previous_ and next_ keep
// their old values until it is inserted again.
GRDListOb* GRDList::removeFromDList(GRDListOb* cell)
{
    if (!cell)
        return nullptr;
    assert(linksCell(cell));
    restamp();
    if (cell->previous_)
        cell->previous_->next_ = cell->next_;
    else
        first_ = cell->next_;
    if (cell->next_)
        cell->next_->previous_ = cell->previous_;
    else
        last_ = cell->previous_;
    --count_;
    return cell;
}

GRDListOb* GRDList::searchAndRemoveFromDList(GRObject* object)
{
    return removeFromDList(searchDList(object));
}

// The list is emptied first and its cells deleted afterwards, unlinked: no
// cell's destructor looks at the list it was in.
void GRDList::deleteAllFromDList()
{
    GRDListOb* cell = first_;
    if (!cell)
        return;
    restamp();
    first_ = last_ = nullptr;
    count_ = 0;
    while (cell) {
        GRDListOb* next = cell->next_;
        cell->previous_ = cell->next_ = nullptr;
        delete cell;
        cell = next;
    }
}

// Unlinks each cell before its object dies and reads first_ afresh each round. An object must be
// listed only once, as it is deleted per cell.
void GRDList::deepDeleteAllFromDList()
{
    while (first_) {
        GRDListOb* cell = removeFromDList(first_);
        delete cell->pObject();
        delete cell;
    }
}

GRDListOb* GRDList::searchDList(GRObject* object) const
{
    for (GRDListOb* cell = first_; cell; cell = cell->next_) {
        if (cell->object_ == object)
            return cell;
    }
    return nullptr;
}

GRDListOb* GRDList::searchDListForDListOb(GRDListOb* cell) const
{
    if (!cell)
        return nullptr;
    for (GRDListOb* listed = first_; listed; listed = listed->next_) {
        if (listed == cell)
            return cell;
    }
    return nullptr;
}

// Positions count from 1, and -1 means not found.
long GRDList::locationInDList(GRDListOb* cell) const
{
    if (!cell)
        return -1;
    long position = 1;
    for (GRDListOb* listed = first_; listed; listed = listed->next_, ++position) {
        if (listed == cell)
            return position;
    }
    return -1;
}

long GRDList::locationOfObjectInDList(GRObject* object) const
{
    if (!object)
        return -1;
    long position = 1;
    for (GRDListOb* listed = first_; listed; listed = listed->next_, ++position) {
        if (listed->object_ == object)
            return position;
    }
    return -1;
}

GRDListOb* GRDList::pDListObInLocation(long position) const
{
    if (position < 1 || position > count_)
        return nullptr;
    GRDListOb* cell = first_;
    while (--position > 0)
        cell = cell->next_;
    return cell;
}

// Splices all cells of the other list in after the given cell without visiting them, and leaves
// the other list empty. Putting 8 9 after 1 in 1 2 gives 1 8 9 2. The position is ignored when
// this list is empty.
void GRDList::moveDList(GRDListOb* after, GRDList* other)
{
    if (!other || other == this || !other->first_)
        return;
    assert(!first_ || !after || linksCell(after));
    restamp();
    other->restamp();
    if (!first_) {
        first_ = other->first_;
        last_ = other->last_;
    } else if (after == last_) {
        // Appending is separate because the general case below writes to the cell that follows the
        // inserted run, and here there is none.
        after->next_ = other->first_;
        other->first_->previous_ = after;
        other->last_->next_ = nullptr;
        last_ = other->last_;
    } else {
        other->first_->previous_ = after;
        if (after) {
            other->last_->next_ = after->next_;
            after->next_ = other->first_;
        } else {
            other->last_->next_ = first_;
            first_ = other->first_;
        }
        other->last_->next_->previous_ = other->last_;
    }
    count_ += other->count_;
    other->first_ = other->last_ = nullptr;
    other->count_ = 0;
}

// Appends to what the list already holds, with new cells for the same objects. Null or the list
// itself as source gives null.
GRDList* GRDList::copyDList(const GRDList* other)
{
    if (!other || other == this)
        return nullptr;
    for (GRDListOb* cell = other->first_; cell; cell = cell->next_)
        addIntoDList(last_, cell->object_);
    return this;
}

void GRDList::reverseDList()
{
    GRDList reversed;
    while (first_)
        reversed.insertIntoDList(nullptr, removeFromDList(first_));
    moveDList(nullptr, &reversed);
}
