/*
 * Checks a doubly linked list whose cells point at objects, together with the iterators and ranges
 * that walk it. The fixture owns five numbered items and the lists merely refer to them, so a test
 * can drop lists and cells without touching the objects. Tests build a list with fill, change it,
 * and compare it through values, which also verifies the links and the count. Later tests remove
 * cells in the middle of a walk, and the last ones cover debug assertions and who deletes the
 * objects.
 */
#include "gr/GRDList.h"

#include "gr/GRDListRange.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Adds one to the given counter on destruction, which lets a test see whether a list deleted its
// objects. Without a counter nothing is recorded.
struct Item : GRObject {
    explicit Item(int value, int* destroyed = nullptr)
        : value(value)
        , destroyed(destroyed)
    {
    }
    ~Item() override
    {
        if (destroyed)
            ++*destroyed;
    }
    int value;
    int* destroyed;
};

class GRDListTest : public testing::Test {
protected:
    GRDListTest()
    {
        // Item i has the value i, so the numbers passed to fill are also the numbers that values
        // returns. The items outlive the lists, which are local to the test bodies.
        for (int i = 0; i < 5; ++i)
            items.push_back(std::make_unique<Item>(i));
    }

    // Appends after the last cell. On an empty list that position is null, which means the front,
    // so the first item needs no special case.
    void fill(GRDList& list, std::initializer_list<int> indices)
    {
        for (int i : indices)
            list.addIntoDList(list.pLastDListOb(), items[i].get());
    }

    // The values front to back, checking the back links and the count on the way.
    static std::vector<int> values(const GRDList& list)
    {
        std::vector<int> forward;
        GRDListOb* previous = nullptr;
        for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
            EXPECT_EQ(cell->pPrevDListOb(), previous);
            forward.push_back(static_cast<Item*>(cell->pObject())->value);
            previous = cell;
        }
        // An empty list passes only if its last cell is null too, because previous was never set.
        EXPECT_EQ(list.pLastDListOb(), previous);
        EXPECT_EQ(list.itemsInDList(), static_cast<long>(forward.size()));
        return forward;
    }

    std::vector<std::unique_ptr<Item>> items;
};

using Values = std::vector<int>;

TEST_F(GRDListTest, InsertingAtANullPositionPutsTheCellInFront)
{
    GRDList list;
    list.addIntoDList(list.pLastDListOb(), items[0].get());
    EXPECT_EQ(values(list), Values({0}));
    list.addIntoDList(nullptr, items[1].get());
    // From 0, the null position gives 1, 0; inserting after the first cell then gives 1, 2, 0.
    list.addIntoDList(list.pFirstDListOb(), items[2].get());
    EXPECT_EQ(values(list), Values({1, 2, 0}));
}

TEST_F(GRDListTest, RemovingTheOnlyCellEmptiesTheList)
{
    GRDList list;
    fill(list, {0});
    // Removal unlinks the cell and hands it to the caller, who must delete it. The object it
    // points to is unaffected.
    std::unique_ptr<GRDListOb> cell(list.removeFromDList(list.pFirstDListOb()));
    EXPECT_EQ(cell->pObject(), items[0].get());
    EXPECT_EQ(list.pFirstDListOb(), nullptr);
    EXPECT_EQ(list.pLastDListOb(), nullptr);
    EXPECT_EQ(list.itemsInDList(), 0);
    EXPECT_EQ(list.removeFromDList(nullptr), nullptr);
}

TEST_F(GRDListTest, SetOperationsKeepObjectsUnique)
{
    GRDList list;
    fill(list, {0, 1});
    GRDListOb* listed = list.pFirstDListOb();
    // When the object is already listed, the set operations link nothing and return the cell that
    // holds it.
    EXPECT_EQ(list.setAddIntoDList(list.pLastDListOb(), items[0].get()), listed);
    auto duplicate = std::make_unique<GRDListOb>(items[0].get());
    // The refused cell stays with the caller, so the unique_ptr may still delete it.
    EXPECT_EQ(list.setInsertIntoDList(nullptr, duplicate.get()), listed);
    EXPECT_EQ(list.setInsertIntoDList(nullptr, nullptr), nullptr);
    EXPECT_EQ(values(list), Values({0, 1}));
    list.setAddIntoDList(list.pLastDListOb(), items[2].get());
    EXPECT_EQ(values(list), Values({0, 1, 2}));
}

TEST_F(GRDListTest, SearchesAndPositions)
{
    GRDList list;
    // Item 1 is listed twice so that searches by object can be seen to stop at the first match.
    // Positions count from 1, and -1 or null stands for not found.
    fill(list, {0, 1, 2, 1});
    GRDListOb* second = list.pDListObInLocation(2);
    EXPECT_EQ(list.searchDList(items[1].get()), second);
    EXPECT_EQ(list.searchDListForDListOb(second), second);
    // Holds a listed object without being linked itself: searches for a cell compare the cell, not
    // its object.
    GRDListOb stranger(items[1].get());
    EXPECT_EQ(list.searchDListForDListOb(&stranger), nullptr);
    EXPECT_EQ(list.locationInDList(list.pLastDListOb()), 4);
    EXPECT_EQ(list.locationInDList(nullptr), -1);
    EXPECT_EQ(list.locationInDList(&stranger), -1);
    EXPECT_EQ(list.locationOfObjectInDList(items[1].get()), 2);
    EXPECT_EQ(list.locationOfObjectInDList(items[4].get()), -1);
    EXPECT_EQ(list.locationOfObjectInDList(nullptr), -1);
    EXPECT_EQ(list.pDListObInLocation(0), nullptr);
    EXPECT_EQ(list.pDListObInLocation(5), nullptr);
    // Only the first of the two cells goes, turning 0, 1, 2, 1 into 0, 2, 1.
    delete list.searchAndRemoveFromDList(items[1].get());
    EXPECT_EQ(values(list), Values({0, 2, 1}));
    EXPECT_EQ(list.searchAndRemoveFromDList(items[4].get()), nullptr);
}

TEST_F(GRDListTest, MoveSplicesAtEveryKindOfPosition)
{
    struct Case {
        std::initializer_list<int> target;
        int after; // position in the target, 0 for the front
        std::initializer_list<int> other;
        Values expected;
    };
    const Case cases[] = {
        {{}, 0, {1, 2}, {1, 2}},
        {{0, 1}, 0, {}, {0, 1}},
        {{0, 1}, 0, {3, 4}, {3, 4, 0, 1}},
        {{0, 1}, 1, {3, 4}, {0, 3, 4, 1}},
        {{0, 1}, 2, {3, 4}, {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        GRDList target;
        GRDList other;
        fill(target, c.target);
        fill(other, c.other);
        // Position 0 yields null, which moveDList takes as the front. With 1, the cells 3 and 4 go
        // in after the 0, giving 0, 3, 4, 1. The other list ends up empty in every case.
        target.moveDList(target.pDListObInLocation(c.after), &other);
        EXPECT_EQ(values(target), c.expected);
        EXPECT_EQ(values(other), Values());
    }
}

TEST_F(GRDListTest, SplicingOrCopyingAListIntoItselfDoesNothing)
{
    GRDList list;
    fill(list, {0, 1, 2});
    list.moveDList(list.pFirstDListOb(), &list);
    EXPECT_EQ(values(list), Values({0, 1, 2}));
    // Copying a list into itself is answered with null, whereas a real copy returns the target
    // list.
    EXPECT_EQ(list.copyDList(&list), nullptr);
    list = *&list;
    list.vCopy(&list);
    EXPECT_EQ(values(list), Values({0, 1, 2}));
}

TEST_F(GRDListTest, CopiesShareObjectsAndOwnCells)
{
    GRDList list;
    fill(list, {0, 1});
    GRDList appended;
    fill(appended, {2});
    // copyDList appends to what is already there, so the 2 stays in front.
    EXPECT_EQ(appended.copyDList(&list), &appended);
    EXPECT_EQ(values(appended), Values({2, 0, 1}));
    GRDList copy(list);
    EXPECT_EQ(values(copy), Values({0, 1}));
    EXPECT_NE(copy.pFirstDListOb(), list.pFirstDListOb());
    GRObject* base = &appended;
    // Called through the base class to go by way of the virtual method. Unlike copyDList it
    // replaces the contents, so the 2 is gone.
    base->vCopy(&list);
    EXPECT_EQ(values(appended), Values({0, 1}));
}

TEST_F(GRDListTest, ReverseKeepsTheSameCells)
{
    for (std::initializer_list<int> indices : {std::initializer_list<int>{}, {0}, {0, 1}, {0, 1, 2, 3}}) {
        GRDList list;
        fill(list, indices);
        std::vector<GRDListOb*> cells;
        // Inserting each cell at the beginning builds the expected reverse order. Comparing cell
        // pointers means that swapping the objects between cells would not pass.
        for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            cells.insert(cells.begin(), cell);
        list.reverseDList();
        std::vector<GRDListOb*> reversed;
        for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            reversed.push_back(cell);
        EXPECT_EQ(reversed, cells);
        // Called for its checks of the back links and the count; the result is not needed.
        values(list);
    }
}

TEST_F(GRDListTest, IteratorsWalkBothWays)
{
    GRDList list;
    fill(list, {0, 1, 2});
    Values forward;
    // A second argument of 1 starts at the first cell, and 2 starts at the last.
    for (GRDListIterator it(&list, 1); it.pDListOb(); it.next())
        forward.push_back(static_cast<Item*>(it.pObject())->value);
    Values backward;
    for (GRDListIterator it(&list, 2); it.pDListOb(); it.previous())
        backward.push_back(static_cast<Item*>(it.pObject())->value);
    EXPECT_EQ(forward, Values({0, 1, 2}));
    EXPECT_EQ(backward, Values({2, 1, 0}));
    EXPECT_EQ(GRDListIterator(nullptr, 1).pDListOb(), nullptr);
    GRDListIterator started(&list, 1);
    // A copied iterator does not take over the position: it stands at no cell although the
    // original is at the first.
    EXPECT_EQ(GRDListIterator(started).pDListOb(), nullptr);
}

TEST_F(GRDListTest, SafeWalksMayRemoveTheCurrentCell)
{
    GRDList list;
    fill(list, {0, 1, 2, 3});
    Values visited;
    // The current cell is deleted before next() runs, so the iterator must not rely on that cell
    // to find its successor. The even values go and 1 and 3 remain for the backward walk.
    for (GRSafeDListIterator it(&list, 1); it.pDListOb(); it.next()) {
        visited.push_back(static_cast<Item*>(it.pObject())->value);
        if (visited.back() % 2 == 0)
            delete list.removeFromDList(it.pDListOb());
    }
    EXPECT_EQ(visited, Values({0, 1, 2, 3}));
    EXPECT_EQ(values(list), Values({1, 3}));

    visited.clear();
    for (GRSafeDListIterator it(&list, 2); it.pDListOb(); it.previous()) {
        visited.push_back(static_cast<Item*>(it.pObject())->value);
        delete list.removeFromDList(it.pDListOb());
    }
    EXPECT_EQ(visited, Values({3, 1}));
    EXPECT_EQ(values(list), Values());
}

TEST_F(GRDListTest, RangeForMayRemoveTheCurrentCell)
{
    GRDList list;
    fill(list, {0, 1, 2, 3});
    GRDListOb* cell = list.pFirstDListOb();
    Values visited;
    // The range yields objects, so the test follows the cells alongside. It must read the next
    // cell before the current one is deleted.
    for (Item* item : GRDListObjects<Item>(list)) {
        GRDListOb* next = cell->pNextDListOb();
        visited.push_back(item->value);
        if (item->value != 2)
            delete list.removeFromDList(cell);
        cell = next;
    }
    EXPECT_EQ(visited, Values({0, 1, 2, 3}));
    EXPECT_EQ(values(list), Values({2}));
}

TEST_F(GRDListTest, CellRangeMayDeleteTheCurrentCellAndSkipsCellsLinkedAfterIt)
{
    GRDList list;
    fill(list, {0, 1, 2});
    Values visited;
    // The successor is settled before the body runs. When 2, the last cell, is reached the walk is
    // already due to end, so the 3 linked after it enters the list but is not visited.
    for (GRDListOb* cell : GRDListCells(list)) {
        const int value = static_cast<Item*>(cell->pObject())->value;
        visited.push_back(value);
        if (value == 0)
            delete list.removeFromDList(cell);
        if (value == 2)
            list.addIntoDList(cell, items[3].get());
    }
    EXPECT_EQ(visited, Values({0, 1, 2}));
    EXPECT_EQ(values(list), Values({1, 2, 3}));
}

#ifndef NDEBUG
// The checks exist only without NDEBUG, hence the surrounding condition. Each death statement runs
// in a child process, so the lists are unchanged for the next one, and "linksCell" must appear in
// the error output.
TEST_F(GRDListTest, DebugBuildsRejectCellsAndPositionsOfAnotherList)
{
    GRDList list;
    GRDList other;
    fill(list, {0, 1});
    fill(other, {2, 3});
    EXPECT_DEATH(list.removeFromDList(other.pLastDListOb()), "linksCell");
    EXPECT_DEATH(list.addIntoDList(other.pFirstDListOb(), items[4].get()), "linksCell");
    EXPECT_DEATH(list.moveDList(other.pFirstDListOb(), &other), "linksCell");
}
#endif

TEST_F(GRDListTest, DeletingTheListLeavesObjectsAliveUnlessDeep)
{
    int destroyed = 0;
    auto* list = new GRDList;
    // Lives on the stack, so a list that deleted its objects would be wrong here; the counter must
    // stay at 0.
    Item kept(7, &destroyed);
    list->addIntoDList(nullptr, &kept);
    delete list;
    EXPECT_EQ(destroyed, 0);

    GRDList deep;
    // A deep delete destroys the objects as well, so these come from new rather than from the
    // fixture. The cell with a null object is passed over: three cells, two destructions.
    deep.addIntoDList(nullptr, new Item(1, &destroyed));
    deep.addIntoDList(nullptr, nullptr);
    deep.addIntoDList(nullptr, new Item(2, &destroyed));
    deep.deepDeleteAllFromDList();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(deep.itemsInDList(), 0);
}

} // namespace
