// Moving cells to the end of a list, the last one included.
#include "../src/GRListOrder.h"

#include "gr/GRDList.h"
#include "gr/GRObject.h"

#include <gtest/gtest.h>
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
