#include "gr/GRCopy.h"
#include "gr/GRDList.h"

GRDListIterator::GRDListIterator(GRDList* list, int direction)
    : current_(!list         ? nullptr
            : direction == 1 ? list->pFirstDListOb()
                             : list->pLastDListOb())
{
}

GRDListIterator::GRDListIterator(GRDList* list, GRDListOb* cell)
    : current_(list ? cell : nullptr)
{
}

GR_COPY_DEFINE(GRDListIterator, GRObject());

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
{
    if (!list)
        return;
    if (direction == 1) {
        current_ = list->pFirstDListOb();
        following_ = current_ ? current_->pNextDListOb() : nullptr;
    } else {
        current_ = list->pLastDListOb();
        following_ = current_ ? current_->pPrevDListOb() : nullptr;
    }
}

GRSafeDListIterator::GRSafeDListIterator(GRDList* list, GRDListOb* cell)
{
    if (!list)
        return;
    current_ = cell;
    following_ = cell ? cell->pNextDListOb() : nullptr;
}

GR_COPY_DEFINE(GRSafeDListIterator, GRObject());

void GRSafeDListIterator::GRSafeDListIteratormemberCopy(const GRSafeDListIterator&)
{
}

GRDListOb* GRSafeDListIterator::next()
{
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
