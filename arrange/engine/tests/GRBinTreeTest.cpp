/*
 * Checks GRBinTree, whose cells form a linked list and a binary tree at the same time, and
 * GRBSearch, which searches an array taken from a list. The tree tests insert and remove cells,
 * then compare the list order with an in-order walk and with the answers of compare, since the
 * three must agree. The search tests show that the array is a snapshot which later additions to
 * the list do not change.
 */
#include "gr/GRBinTree.h"

#include "gr/GRBSearch.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Makes a distinct pointer value from a number, for example 2 becomes address 32. There is no
// object behind it, so it may be compared but not dereferenced, and tag(0) is a null pointer.
GRObject* tag(long value)
{
    return reinterpret_cast<GRObject*>(value * 16);
}

std::vector<GRBinTreeOb*> listOrder(const GRBinTree& tree)
{
    std::vector<GRBinTreeOb*> out;
    for (GRDListOb* cell = tree.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        out.push_back(static_cast<GRBinTreeOb*>(cell));
    return out;
}

// An iterative in-order walk of the tree.
std::vector<GRBinTreeOb*> inOrder(const GRBinTree& tree)
{
    std::vector<GRBinTreeOb*> out;
    std::vector<GRBinTreeOb*> stack;
    GRBinTreeOb* cell = tree.pRoot();
    while (cell || !stack.empty()) {
        // The stack holds the cells whose left subtree is still being walked. Going left as far as
        // possible before popping puts each cell after its left subtree and before its right one.
        while (cell) {
            stack.push_back(cell);
            cell = cell->pLeftChild();
        }
        cell = stack.back();
        stack.pop_back();
        out.push_back(cell);
        cell = cell->pRightChild();
    }
    return out;
}

// Checks each ordered pair, including a cell with itself, so the cost grows with the square of the
// size: 60 cells mean 3600 comparisons. That is why the deep tree test does not use it.
void expectConsistent(GRBinTree& tree)
{
    const auto cells = listOrder(tree);
    ASSERT_EQ(inOrder(tree), cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j)
            ASSERT_EQ(tree.compare(cells[i], cells[j]), i < j ? -1 : i > j ? 1 : 0) << i << " " << j;
    }
}

TEST(GRBinTree, NullPositionsAppendAndPrepend)
{
    GRBinTree tree;
    // A null position means the end for After and the front for Before. In an empty tree either
    // one creates the root.
    GRBinTreeOb* root = tree.addIntoBinTreeAfter(nullptr, tag(1));
    EXPECT_EQ(tree.pRoot(), root);
    GRBinTreeOb* last = tree.addIntoBinTreeAfter(nullptr, tag(2));
    GRBinTreeOb* first = tree.addIntoBinTreeBefore(nullptr, tag(0));
    EXPECT_EQ(listOrder(tree), (std::vector<GRBinTreeOb*>{first, root, last}));
    EXPECT_EQ(root->pRightChild(), last);
    EXPECT_EQ(root->pLeftChild(), first);
    EXPECT_EQ(tree.compare(root, last), -1); // parent and right child
    EXPECT_EQ(tree.compare(first, root), -1); // left child and parent
    EXPECT_EQ(tree.compare(root, root), 0);
    expectConsistent(tree);

    GRBinTree empty;
    GRBinTreeOb* only = empty.addIntoBinTreeBefore(nullptr, tag(5));
    EXPECT_EQ(empty.pRoot(), only);
    EXPECT_EQ(empty.pFirstDListOb(), only);
}

TEST(GRBinTree, InsertionsAndRemovalsKeepTreeAndListInStep)
{
    GRBinTree tree;
    std::vector<GRBinTreeOb*> cells;
    // The fixed seed makes the sequence repeatable on a given library. About one insertion in five
    // uses a null position, which mixes appends and prepends with insertions beside existing
    // cells.
    std::srand(11);
    for (int i = 0; i < 60; ++i) {
        GRBinTreeOb* at
            = cells.empty() ? nullptr : cells[static_cast<std::size_t>(std::rand()) % cells.size()];
        if (std::rand() % 5 == 0)
            at = nullptr;
        cells.push_back(
            std::rand() % 2 ? tree.addIntoBinTreeAfter(at, tag(i)) : tree.addIntoBinTreeBefore(at, tag(i)));
    }
    expectConsistent(tree);
    for (int i = 0; i < 25; ++i) {
        const std::size_t k = static_cast<std::size_t>(std::rand()) % cells.size();
        // Removal only unlinks the cell and returns it, so the caller deletes it. The pointer must
        // leave cells too, or a later round could pick a deleted cell. Of 60 cells 35 remain.
        delete tree.removeFromBinTree(cells[k]);
        cells.erase(cells.begin() + static_cast<long>(k));
    }
    EXPECT_EQ(tree.itemsInDList(), 35);
    expectConsistent(tree);
    EXPECT_EQ(tree.removeFromBinTree(nullptr), nullptr);
}

TEST(GRBinTree, RemovingACellWithTwoChildrenKeepsBothSubtrees)
{
    GRBinTree tree;
    GRBinTreeOb* middle = tree.addIntoBinTreeAfter(nullptr, tag(2));
    tree.addIntoBinTreeBefore(middle, tag(1));
    tree.addIntoBinTreeAfter(middle, tag(3));
    tree.addIntoBinTreeAfter(nullptr, tag(4));
    // The removed cell has 1 on its left and 3 and 4 on its right, so one subtree has to be hung
    // below the other or below a replacement, with the order 1, 3, 4 kept.
    delete tree.removeFromBinTree(middle);
    EXPECT_EQ(inOrder(tree).size(), 3u);
    expectConsistent(tree);
}

TEST(GRBinTree, DeepTreesNeedNoDeepStack)
{
    GRBinTree tree;
    GRBinTreeOb* first = tree.addIntoBinTreeAfter(nullptr, tag(0));
    GRBinTreeOb* last = first;
    // Appending each time builds a long chain of right children. Comparing, copying and destroying
    // it with one recursive call per level could exhaust the stack.
    for (int i = 1; i < 100000; ++i)
        last = tree.addIntoBinTreeAfter(nullptr, tag(i));
    EXPECT_EQ(tree.compare(first, last), -1);
    EXPECT_EQ(tree.compare(last, first), 1);
    GRBinTree copy(tree);
    EXPECT_EQ(copy.itemsInDList(), 100000);
    EXPECT_EQ(copy.compare(static_cast<GRBinTreeOb*>(copy.pLastDListOb()),
                  static_cast<GRBinTreeOb*>(copy.pFirstDListOb())),
        1);
}

TEST(GRBinTree, CopiesAreProperTrees)
{
    GRBinTree tree;
    GRBinTreeOb* a = tree.addIntoBinTreeAfter(nullptr, tag(1));
    tree.addIntoBinTreeBefore(a, tag(0));
    tree.addIntoBinTreeAfter(a, tag(2));
    GRBinTree copy;
    // Calling through the base class checks that the virtual copy rebuilds the child links and not
    // just the list.
    static_cast<GRObject&>(copy).vCopy(&tree);
    std::vector<GRObject*> objects;
    for (GRBinTreeOb* cell : inOrder(copy))
        objects.push_back(cell->pObject());
    EXPECT_EQ(objects, (std::vector<GRObject*>{tag(0), tag(1), tag(2)}));
    expectConsistent(copy);
    GRBinTree& same = copy;
    // Self-assignment must keep the three cells; clearing the target before reading the source
    // would lose them.
    copy = same;
    EXPECT_EQ(copy.itemsInDList(), 3);
}

// Finds a cell by the tag its object carries.
struct ByTag : GRBSearch {
    // The key points to an object pointer, but the array elements are pointers to list cells, so
    // the comparison unpacks each side differently. A hit is the address of an array slot, hence
    // the double pointer at the caller. The array must be in ascending tag order for bsearch to
    // work.
    void* vbsearch(void* key, void* array, long count, unsigned long size) override
    {
        seenCount = count;
        return std::bsearch(
            key, array, static_cast<std::size_t>(count), size, [](const void* k, const void* element) {
                const auto want = reinterpret_cast<long>(*static_cast<GRObject* const*>(k));
                const auto have
                    = reinterpret_cast<long>((*static_cast<GRDListOb* const*>(element))->pObject());
                return want < have ? -1 : want > have ? 1 : 0;
            });
    }
    long seenCount = 0;
};

TEST(GRBSearch, SearchesItsSnapshotOnly)
{
    ByTag search;
    GRObject* key = tag(2);
    EXPECT_EQ(search.binSearch(&key), nullptr);
    GRDList list;
    for (int i = 1; i <= 3; ++i)
        list.addIntoDList(list.pLastDListOb(), tag(i));
    search.listToArray(&list);
    // These cells come after the array was taken. The search still sees 3 elements, and tag(7) is
    // not found although the list contains it.
    for (int i = 4; i <= 8; ++i)
        list.addIntoDList(list.pLastDListOb(), tag(i));
    auto* found = static_cast<GRDListOb**>(search.binSearch(&key));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((*found)->pObject(), tag(2));
    EXPECT_EQ(search.seenCount, 3);
    key = tag(7);
    EXPECT_EQ(search.binSearch(&key), nullptr);
    search.empty();
    EXPECT_EQ(search.binSearch(&key), nullptr);
    GRBSearch copy(search);
    EXPECT_EQ(copy.pDList(), nullptr);
}

} // namespace
