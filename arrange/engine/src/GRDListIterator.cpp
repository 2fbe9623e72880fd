/*
 * Walks a list cell by cell in either direction. The plain iterator reads the neighbour when it
 * moves, so its current cell must still exist then; the safe one looks up the following cell
 * ahead, so the current one may be removed and deleted in between.
 */
#include "gr/GRCopy.h"
#include "gr/GRDList.h"

GRDListOb* GRDListCursor::end(GRDList* list, int direction)
{
    if (!list)
        return nullptr;
    // Direction 1 starts at the first cell, any other value at the last.
    return direction == 1 ? list->pFirstDListOb() : list->pLastDListOb();
}

GRDListIterator::GRDListIterator(GRDList* list, int direction)
    : GRDListCursor(end(list, direction))
{
}

GRDListIterator::GRDListIterator(GRDList* list, GRDListOb* cell)
    : GRDListCursor(list ? cell : nullptr)
{
}

GR_COPY_DEFINE(GRDListIterator, GRDListCursor());

// A position belongs to one walk; copies start without one.
void GRDListIterator::GRDListIteratormemberCopy(const GRDListIterator&)
{
}

GRDListOb* GRDListIterator::next()
{
    if (current_)
        current_ = current_->pNextDListOb();
    return current_;
}

GRDListOb* GRDListIterator::previous()
{
    if (current_)
        current_ = current_->pPrevDListOb();
    return current_;
}

GRSafeDListIterator::GRSafeDListIterator(GRDList* list, int direction)
    : GRDListCursor(end(list, direction))
    , following_(!current_     ? nullptr
              : direction == 1 ? current_->pNextDListOb()
                               : current_->pPrevDListOb())
{
}

// Looks ahead forwards, so a walk from a given cell has to go on with next().
GRSafeDListIterator::GRSafeDListIterator(GRDList* list, GRDListOb* cell)
    : GRDListCursor(list ? cell : nullptr)
    , following_(current_ ? current_->pNextDListOb() : nullptr)
{
}

GR_COPY_DEFINE(GRSafeDListIterator, GRDListCursor());

void GRSafeDListIterator::GRSafeDListIteratormemberCopy(const GRSafeDListIterator&)
{
}

GRDListOb* GRSafeDListIterator::next()
{
    // Goes to the cell looked up earlier, so the first step follows the direction given at
    // construction; next() belongs with direction 1.
    current_ = following_;
    following_ = current_ ? current_->pNextDListOb() : nullptr;
    return current_;
}

GRDListOb* GRSafeDListIterator::previous()
{
    current_ = following_;
    following_ = current_ ? current_->pPrevDListOb() : nullptr;
    return current_;
}
