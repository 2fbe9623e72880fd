/*
 * Keeps a digraph's ordered list of levels and their numbers, which run from 0 in list order.
 * Adding or removing one level shifts the shorter side of the list and corrects a shared offset
 * for the rest, while the bulk clean-up renumbers outright. Lookups go through a level's own list
 * cell, and only for levels that belong to this digraph.
 */
#include "gr/GRDList.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"

namespace {

GRHLevel* levelIn(GRDListOb* cell)
{
    return cell ? static_cast<GRHLevel*>(cell->pObject()) : nullptr;
}

GRDListOb* cellOf(GRHDigraph* view, GRHLevel* level)
{
    return level && level->pHDigraph() == view ? level->pHLevelDListOb() : nullptr;
}

} // namespace

// With a null or foreign `after` the level goes to the front as number 0. Inserting after level 0
// of five gives number 1 with four later levels, so level 0 shifts by -1 and the offset rises:
// level 0 still reads 0 and the later ones read 2 to 5.
GRHLevel* GRHDigraph::insertHLevel(GRHLevel* after, GRHLevel* level)
{
    level->pHDigraph(this);
    GRDListOb* afterCell = cellOf(this, after);
    GRDListOb* cell = pHLevelDList()->addIntoDList(afterCell, level);
    level->pHLevelDListOb(cell);
    // The levels after the new one move down one number, or the offset does
    // and the levels before move back: whichever side is shorter.
    const int number = afterCell ? after->number() + 1 : 0;
    const long later = pHLevelDList()->itemsInDList() - 1 - number;
    if (later <= number) {
        for (GRDListOb* next = cell->pNextDListOb(); next; next = next->pNextDListOb())
            levelIn(next)->shiftNumber(1);
    } else {
        for (GRDListOb* previous = cell->pPrevDListOb(); previous; previous = previous->pPrevDListOb())
            levelIn(previous)->shiftNumber(-1);
        ++levelNumberOffset_;
    }
    // Set after the offset has its final value, since the offset is part of what a level's number
    // reads as.
    level->number(number);
    return level;
}

GRHLevel* GRHDigraph::addHLevel(GRHLevel* after)
{
    return insertHLevel(after, new GRHLevel(this));
}

// An existing next level is reused; a new one is made only when `after` is null or has no
// successor.
GRHLevel* GRHDigraph::addHLevel(GRHLevel* after, GRNode* node)
{
    GRHLevel* level = pNextHLevel(after);
    level->insertNode(level->pHNodeDList()->pLastDListOb(), node);
    level->position();
    return level;
}

// Unlinks the level without deleting it. The number and the count are read before the cell goes,
// because both decide which side is shifted.
void GRHDigraph::removeHLevel(GRHLevel* level)
{
    GRDListOb* cell = cellOf(this, level);
    if (!cell)
        return;
    const int number = level->number();
    const long later = pHLevelDList()->itemsInDList() - 1 - number;
    if (later <= number) {
        for (GRDListOb* next = cell->pNextDListOb(); next; next = next->pNextDListOb())
            levelIn(next)->shiftNumber(-1);
    } else {
        for (GRDListOb* previous = cell->pPrevDListOb(); previous; previous = previous->pPrevDListOb())
            levelIn(previous)->shiftNumber(1);
        --levelNumberOffset_;
    }
    level->pHLevelDListOb(nullptr);
    delete pHLevelDList()->removeFromDList(cell);
}

void GRHDigraph::discardHLevel(GRHLevel** level)
{
    if (!level || !*level)
        return;
    removeHLevel(*level);
    delete *level;
    *level = nullptr;
}

void GRHDigraph::discardHLevels()
{
    while (GRDListOb* cell = pHLevelDList()->pLastDListOb()) {
        GRHLevel* level = levelIn(cell);
        delete pHLevelDList()->removeFromDList(cell);
        delete level;
    }
}

// The successor is fetched before the cell is deleted. Survivors are counted afresh from 0, so
// levels 0, 1 (empty) and 2 become 0 and 1.
void GRHDigraph::discardEmptyHLevels()
{
    GRDListOb* cell = pHLevelDList()->pFirstDListOb();
    int number = 0;
    while (cell) {
        GRDListOb* next = cell->pNextDListOb();
        GRHLevel* level = levelIn(cell);
        if (level->pHNodeDList()->itemsInDList() == 0) {
            delete pHLevelDList()->removeFromDList(cell);
            delete level;
        } else {
            level->number(number++);
        }
        cell = next;
    }
}

GRHLevel* GRHDigraph::pQueryPrevHLevel(GRHLevel* level)
{
    GRDListOb* cell = cellOf(this, level);
    return cell ? levelIn(cell->pPrevDListOb()) : nullptr;
}

GRHLevel* GRHDigraph::pQueryNextHLevel(GRHLevel* level)
{
    GRDListOb* cell = cellOf(this, level);
    return cell ? levelIn(cell->pNextDListOb()) : nullptr;
}

GRHLevel* GRHDigraph::pPrevHLevel(GRHLevel* level)
{
    if (GRHLevel* previous = pQueryPrevHLevel(level))
        return previous;
    return addHLevel(nullptr);
}

GRHLevel* GRHDigraph::pNextHLevel(GRHLevel* level)
{
    if (!level)
        return addHLevel(nullptr);
    if (GRHLevel* next = pQueryNextHLevel(level))
        return next;
    return addHLevel(level);
}

// Positive steps go towards later levels, negative ones towards earlier. Walking off either end
// gives null, as with -2 from level 1.
GRHLevel* GRHDigraph::pFindHLevel(GRHLevel* from, int steps)
{
    GRDListOb* cell = cellOf(this, from);
    for (; cell && steps > 0; --steps)
        cell = cell->pNextDListOb();
    for (; cell && steps < 0; ++steps)
        cell = cell->pPrevDListOb();
    return levelIn(cell);
}
