// Putting a list back into its saved order after a run, and moving cells to
// the end of a list, the last one included.
#include "../src/GRListOrder.h"

#include "gr/GRDList.h"
#include "gr/GRObject.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Item : GRObject {
    explicit Item(char name)
        : name(name)
    {
    }
    char name;
};

std::string namesOf(const GRDList& list)
{
    std::string names;
    for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        names += static_cast<Item*>(cell->pObject())->name;
    return names;
}

// A list of the named items, from the pool "abcdx".
void fill(GRDList& list, std::vector<Item>& pool, const char* names)
{
    for (const char* name = names; *name; ++name)
        list.addIntoDList(list.pLastDListOb(), &pool[std::string("abcdx").find(*name)]);
}

struct Restoring {
    const char* list;
    const char* saved;
    const char* expected;
};

void PrintTo(const Restoring& c, std::ostream* out)
{
    *out << '"' << c.list << "\" saved \"" << c.saved << '"';
}

class GRListOrderRestore : public testing::TestWithParam<Restoring> { };

TEST_P(GRListOrderRestore, TheSavedOrderComesBackOnlyForAListOfTheSameLength)
{
    const Restoring& c = GetParam();
    std::vector<Item> items{Item('a'), Item('b'), Item('c'), Item('d'), Item('x')};
    GRDList list;
    fill(list, items, c.list);
    GRDList saved;
    fill(saved, items, c.saved);
    std::vector<GRDListOb*> cells;
    for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        cells.push_back(cell);
    gr::restoreListOrder(&list, &saved);
    EXPECT_EQ(namesOf(list), c.expected);
    EXPECT_EQ(list.itemsInDList(), static_cast<int>(cells.size()));
    EXPECT_EQ(saved.itemsInDList(), 0);
    // The list's own cells are relinked, never replaced.
    for (GRDListOb* cell : cells)
        EXPECT_EQ(list.searchDListForDListOb(cell), cell);
}

INSTANTIATE_TEST_SUITE_P(Lists, GRListOrderRestore,
    testing::Values(
        // Same length: the saved order; a new item follows those still listed,
        // and an item the run took out stays out.
        Restoring{"cba", "abc", "abc"}, Restoring{"xcb", "abc", "bcx"}, Restoring{"bxa", "abc", "abx"},
        Restoring{"", "", ""},
        // The run changed the length: its order stays.
        Restoring{"ca", "abc", "ca"}, Restoring{"cxab", "abc", "cxab"}, Restoring{"ba", "", "ba"},
        Restoring{"", "ab", ""}));

TEST(GRListOrder, MoveToEndKeepsTheGivenOrderWhateverCellMoves)
{
    const struct {
        const char* moved;
        const char* expected;
    } cases[] = {{"d", "abcd"}, {"b", "acdb"}, {"db", "acdb"}, {"adcb", "adcb"}, {"x", "abcd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        std::vector<Item> items{Item('a'), Item('b'), Item('c'), Item('d'), Item('x')};
        GRDList list;
        for (std::size_t i = 0; i < 4; ++i)
            list.addIntoDList(list.pLastDListOb(), &items[i]);
        GRDList moved;
        for (const char* name = c.moved; *name; ++name)
            moved.addIntoDList(moved.pLastDListOb(), &items[std::string("abcdx").find(*name)]);
        gr::moveToEnd(&list, &moved);
        EXPECT_EQ(namesOf(list), c.expected);
        EXPECT_EQ(list.itemsInDList(), 4);
    }
}

} // namespace
