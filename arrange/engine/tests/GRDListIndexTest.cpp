#include "gr/GRDListIndex.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A list long enough to be indexed; every answer of the index is checked
// against a plain search after each kind of change.
class GRDListIndexTest : public testing::Test {
protected:
    GRDListIndexTest()
    {
        for (int i = 0; i < 100; ++i)
            objects.push_back(std::make_unique<GRObject>());
        for (int i = 0; i < 80; ++i)
            list.addIntoDList(list.pLastDListOb(), at(i));
    }

    GRObject* at(int i) { return objects[std::size_t(i)].get(); }

    void expectSearchAnswers()
    {
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(index.find(list, at(i)), list.searchDList(at(i))) << i;
    }

    std::vector<std::unique_ptr<GRObject>> objects;
    GRDList list;
    GRDListIndex index;
};

TEST_F(GRDListIndexTest, AnswersAsASearchThroughItsOwnAndOtherChanges)
{
    expectSearchAnswers();
    delete index.take(list, at(10));
    index.add(list, list.searchDList(at(20)), at(90));
    EXPECT_EQ(index.take(list, at(95)), nullptr);
    expectSearchAnswers();
    // Changes made past the index.
    delete list.searchAndRemoveFromDList(at(30));
    list.addIntoDList(nullptr, at(91));
    expectSearchAnswers();
    // Two cells trading objects in place.
    GRDListOb* a = list.searchDList(at(40));
    GRDListOb* b = list.searchDList(at(50));
    const GRDListOb held(*a);
    *a = *b;
    *b = held;
    expectSearchAnswers();
    list.deleteAllFromDList();
    expectSearchAnswers();
}

TEST_F(GRDListIndexTest, AnObjectListedTwiceIsFoundAtItsFirstCell)
{
    index.add(list, list.searchDList(at(5)), at(60));
    expectSearchAnswers();
    delete index.take(list, at(60));
    expectSearchAnswers();
    EXPECT_EQ(index.find(list, at(60)), list.pDListObInLocation(61));
}

} // namespace
