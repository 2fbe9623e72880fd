/*
 * Tests the list sorts, the selection of the i-th element, sorted insertion into lists and trees,
 * and the sort that works on an array of records. The fixture owns the values and refills one list
 * whose cells point to them, and ByKey supplies the comparison. The sorts return 1 when they
 * changed the order and 0 when they did not, null and empty lists included. Tags, handed out in
 * creation order, show whether equal keys kept their sequence.
 */
#include "gr/GRBinTree.h"
#include "gr/GRDList.h"
#include "gr/GRDListQS.h"
#include "gr/GRGeometry.h"
#include "gr/GRView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Values compared by their key; the tag tells equal keys apart.
struct Value : GRObject {
    Value(int key, int tag)
        : key(key)
        , tag(tag)
    {
    }
    int key;
    int tag;
};

struct ByKey : GRDListQS {
    int vCompare(GRDListOb* a, GRDListOb* b) override
    {
        // Every cell compared here must hold a Value, because the cast is unchecked.
        const int x = static_cast<Value*>(a->pObject())->key;
        const int y = static_cast<Value*>(b->pObject())->key;
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

class SortTest : public testing::Test {
protected:
    GRDList& make(std::initializer_list<int> keys) { return make(std::vector<int>(keys)); }
    GRDList& make(const std::vector<int>& keys)
    {
        // Empties the list only; earlier values stay in the vector, so tags keep counting up from
        // one call to the next.
        list.deleteAllFromDList();
        for (int key : keys) {
            values.push_back(std::make_unique<Value>(key, static_cast<int>(values.size())));
            list.addIntoDList(list.pLastDListOb(), values.back().get());
        }
        return list;
    }
    std::vector<int> keys() const
    {
        std::vector<int> out;
        for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            out.push_back(static_cast<Value*>(cell->pObject())->key);
        return out;
    }
    std::vector<int> tags() const
    {
        std::vector<int> out;
        for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
            out.push_back(static_cast<Value*>(cell->pObject())->tag);
        return out;
    }

    // Declared before the list and so destroyed after it, which keeps the objects alive as long as
    // the cells pointing to them.
    std::vector<std::unique_ptr<Value>> values;
    GRDList list;
    ByKey sort;
};

using Keys = std::vector<int>;

TEST_F(SortTest, BothSortsOrderStablyAndReportChanges)
{
    for (auto method : {&GRDListQS::qsortDList, &GRDListQS::msortDList}) {
        EXPECT_EQ((sort.*method)(nullptr), 0);
        make({});
        EXPECT_EQ((sort.*method)(&list), 0);
        make({4});
        EXPECT_EQ((sort.*method)(&list), 0);
        make({1, 2, 2, 3});
        EXPECT_EQ((sort.*method)(&list), 0);
        make({1, 3, 2});
        EXPECT_EQ((sort.*method)(&list), 1);
        EXPECT_EQ(keys(), Keys({1, 2, 3}));

        make({3, 1, 3, 2, 1, 3, 2});
        // Tag of the first of the seven values just added. The ones stand at offsets 1 and 4, the
        // twos at 3 and 6, the threes at 0, 2 and 5, and a stable sort keeps each group in that
        // sequence.
        const int first = static_cast<int>(values.size()) - 7;
        EXPECT_EQ((sort.*method)(&list), 1);
        EXPECT_EQ(keys(), Keys({1, 1, 2, 2, 3, 3, 3}));
        EXPECT_EQ(tags(), Keys({first + 1, first + 4, first + 3, first + 6, first, first + 2, first + 5}));

        // Without an overridden comparison all cells count as equal, so the order stays and 0
        // comes back.
        GRDListQS everythingEqual;
        make({5, 3, 9});
        EXPECT_EQ((everythingEqual.*method)(&list), 0);
        EXPECT_EQ(keys(), Keys({5, 3, 9}));
    }
}

TEST_F(SortTest, LargeListsSortLikeTheStandardLibrary)
{
    std::vector<int> input;
    std::srand(7);
    // Only 100 different keys for 5000 cells, so there are many duplicates. The fixed seed keeps
    // the input the same for both sorts.
    for (int i = 0; i < 5000; ++i)
        input.push_back(std::rand() % 100);
    std::vector<int> expected = input;
    std::stable_sort(expected.begin(), expected.end());
    for (auto method : {&GRDListQS::qsortDList, &GRDListQS::msortDList}) {
        make(input);
        (sort.*method)(&list);
        EXPECT_EQ(keys(), expected);
    }
}

// Keys whose middle cell is always the largest left: every partition leaves
// one part empty. The quick sort recurses into the empty part only.
struct StackProbe : ByKey {
    int vCompare(GRDListOb* a, GRDListOb* b) override
    {
        char here;
        // The address of a local approximates the stack pointer. Taking the smallest as the
        // deepest assumes a stack that grows downwards.
        deepest = std::min(deepest, reinterpret_cast<std::uintptr_t>(&here));
        return ByKey::vCompare(a, b);
    }
    std::uintptr_t deepest = UINTPTR_MAX;
};

TEST_F(SortTest, QuickSortStackStaysShallowOnItsWorstCase)
{
    const int n = 4000;
    std::vector<int> positions(n);
    for (int i = 0; i < n; ++i)
        positions[i] = i;
    std::vector<int> input(n);
    // Hands out the keys from the largest down, each to the middle of the positions still free.
    // With 4000 positions, index 1999 gets 4000, then index 2000 gets 3999, then index 1998 gets
    // 3998. The middle is computed as pMiddleDListOb does it, and the two must stay in step for
    // this to remain the worst case.
    for (int key = n; !positions.empty(); --key) {
        const auto middle = positions.begin() + (static_cast<long>(positions.size()) + 1) / 2 - 1;
        input[*middle] = key;
        positions.erase(middle);
    }
    make(input);
    StackProbe probe;
    char top;
    EXPECT_EQ(probe.qsortDList(&list), 1);
    const std::vector<int> sorted = keys();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // 64 KiB over 4000 cells leaves about 16 bytes per cell, too little for one stack frame each,
    // so recursion once per cell would fail here.
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(&top) - probe.deepest, 64u * 1024u);
}

TEST_F(SortTest, MiddleSplitAndSelection)
{
    // The middle is (count + 1) / 2 rounded down and counted from 1, so four cells give position
    // 2.
    for (auto [count, position] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
        make(std::vector<int>(static_cast<std::size_t>(count), 0));
        EXPECT_EQ(list.locationInDList(sort.pMiddleDListOb(&list)), position);
    }
    make({1, 2, 3, 4, 5});
    GRDList second;
    // The middle cell stays in the first list, which therefore gets the extra one when the count
    // is odd.
    sort.splitIntoTwoDLists(&list, &second);
    EXPECT_EQ(keys(), Keys({1, 2, 3}));
    EXPECT_EQ(second.itemsInDList(), 2);

    make({3, 1, 2});
    // Ranks count from 1 for the smallest, so rank 2 of 3, 1, 2 is the key 2. Ranks 0 and 4 fall
    // outside and give null.
    GRDListOb* found = sort.findIthElementOb(&list, 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<Value*>(found->pObject())->key, 2);
    EXPECT_EQ(list.itemsInDList(), 3);
    EXPECT_EQ(sort.findIthElementOb(&list, 0), nullptr);
    EXPECT_EQ(sort.findIthElementOb(&list, 4), nullptr);
    EXPECT_EQ(sort.findIthElementOb(nullptr, 1), nullptr);

    std::vector<int> input;
    // 7919 and 300 share no factor, so each key from 0 to 299 occurs once, starting 0, 119, 238,
    // 57. The key at a given rank is then rank - 1.
    for (int i = 0; i < 300; ++i)
        input.push_back((i * 7919) % 300);
    for (long rank : {1L, 150L, 300L}) {
        // Refilled for each rank, since selecting may leave the list in another order. For that
        // reason the check below sorts a copy of the keys and looks only at what is still there.
        make(input);
        GRDListOb* cell = sort.findIthElementOb(&list, rank);
        EXPECT_EQ(static_cast<Value*>(cell->pObject())->key, rank - 1);
        EXPECT_EQ(list.itemsInDList(), 300);
        std::vector<int> kept = keys();
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept.back(), 299);
    }
}

TEST_F(SortTest, SortedInsertion)
{
    make({1, 3, 3, 5});
    Value three(3, 99);
    GRDListOb* cell = sort.addIntoSortedDList(&list, &three);
    // A new value goes behind its equals: the 3 lands after both threes, at position 4.
    EXPECT_EQ(list.locationInDList(cell), 4);
    Value zero(0, 98);
    EXPECT_EQ(list.locationInDList(sort.addIntoSortedDList(&list, &zero)), 1);
    Value nine(9, 97);
    EXPECT_EQ(list.locationInDList(sort.addIntoSortedDList(&list, &nine)), 7);
    EXPECT_EQ(keys(), Keys({0, 1, 3, 3, 3, 5, 9}));
    // Strictly smaller is meant, so all the threes are passed over and the 1 is found.
    EXPECT_EQ(static_cast<Value*>(sort.pLastSmallerThanObjectInDList(&list, &three)->pObject())->key, 1);
    EXPECT_EQ(sort.pFirstBiggerThanObjectInDList(&list, &nine), nullptr);

    GRBinTree tree;
    for (int key : {5, 1, 4, 1, 3}) {
        values.push_back(std::make_unique<Value>(key, 0));
        sort.addIntoSortedBinTree(&tree, values.back().get());
    }
    std::vector<int> ordered;
    // The tree can also be walked as a list, and that walk must give the sorted order with both
    // ones kept.
    for (GRDListOb* c = tree.pFirstDListOb(); c; c = c->pNextDListOb())
        ordered.push_back(static_cast<Value*>(c->pObject())->key);
    EXPECT_EQ(ordered, Keys({1, 1, 3, 4, 5}));
}

TEST(GRMarkSort, OrdersViewsByTheirMarks)
{
    GRView a, b, c;
    // The marks 3, 1, 2 on a, b, c must lead to the order b, c, a.
    GRInt ma(3), mb(1), mc(2);
    a.pIUserField(&ma);
    b.pIUserField(&mb);
    c.pIUserField(&mc);
    GRDList views;
    for (GRView* v : {&a, &b, &c})
        views.addIntoDList(views.pLastDListOb(), v);
    GRMarkSort sort;
    EXPECT_EQ(sort.msortDList(&views), 1);
    EXPECT_EQ(views.pFirstDListOb()->pObject(), &b);
    EXPECT_EQ(views.pLastDListOb()->pObject(), &a);
}

// Sorts by a key that is a pointer: the record keeps all of it.
struct ByAddress : GRQSDList {
    void vFirstLoop(GRQSDListRecord* record) override
    {
        // Fills the sort key of one record from the object its cell points to, before vqsort
        // orders the records.
        record->key = reinterpret_cast<std::intptr_t>(record->cell->pObject());
    }
    void vSecondLoop(GRQSDListRecord*) override { ++moved; }
    void vqsort(void* array, long count, unsigned long size) override
    {
        std::qsort(array, static_cast<std::size_t>(count), size, [](const void* x, const void* y) {
            const auto a = static_cast<const GRQSDListRecord*>(x)->key;
            const auto b = static_cast<const GRQSDListRecord*>(y)->key;
            // Compared at full width; a difference cut down to int would lose the upper bits.
            return a < b ? -1 : a > b ? 1 : 0;
        });
    }
    int moved = 0;
};

TEST(GRQSDList, SortsByPointerSizedKeys)
{
    // Addresses that differ only above 32 bits.
    GRObject* high = reinterpret_cast<GRObject*>(std::uintptr_t{3} << 36 | 0x10);
    // The lower halves 0x10, 0x20, 0x30 already rise in the order the objects are listed. A key
    // cut to 32 bits would therefore find the list sorted and return 0.
    GRObject* low = reinterpret_cast<GRObject*>(std::uintptr_t{1} << 36 | 0x20);
    GRObject* middle = reinterpret_cast<GRObject*>(std::uintptr_t{2} << 36 | 0x30);
    GRDList list;
    for (GRObject* o : {high, low, middle})
        list.addIntoDList(list.pLastDListOb(), o);
    ByAddress sort;
    EXPECT_EQ(sort.qsortDList(&list), 1);
    EXPECT_EQ(list.pFirstDListOb()->pObject(), low);
    EXPECT_EQ(list.pDListObInLocation(2)->pObject(), middle);
    EXPECT_EQ(list.pLastDListOb()->pObject(), high);
    // Sorting these three cells calls the second hook twice.
    EXPECT_EQ(sort.moved, 2);
    EXPECT_EQ(sort.qsortDList(&list), 0);
    // With no hook overridden the base class changes nothing and reports 0, as it does for a null
    // list.
    GRQSDList base;
    EXPECT_EQ(base.qsortDList(&list), 0);
    EXPECT_EQ(base.qsortDList(nullptr), 0);
}

} // namespace
