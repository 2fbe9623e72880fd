#include "../src/GRCListRanks.h"

#include "gr/GRDList.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Random adds and takes told to the ranks, mixed with changes they are not
// told of and objects exchanged in place; every cell's rank is compared with
// the list's own count after each step.
TEST(ListRanksTest, PositionsFollowTheListThroughEveryKindOfChange)
{
    std::vector<GRObject> objects(400);
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        GRDList list;
        GRCListRanks ranks;
        const auto cellAt = [&](long position) { return list.pDListObInLocation(position); };
        const auto pick = [&]() -> GRDListOb* {
            const long count = list.itemsInDList();
            return count == 0 ? nullptr : cellAt(long(random() % std::uint32_t(count)) + 1);
        };
        for (int step = 0; step < 600; ++step) {
            const std::uint32_t what = random() % 20;
            const std::uint64_t before = list.stamp();
            if (what < 11 || list.itemsInDList() < 2) {
                GRDListOb* after = random() % 8 == 0 ? nullptr : pick();
                GRDListOb* cell = list.addIntoDList(after, &objects[random() % objects.size()]);
                ranks.added(list, before, cell);
            } else if (what < 17) {
                GRDListOb* cell = list.removeFromDList(pick());
                ranks.taken(list, before, cell);
                delete cell;
            } else if (what < 18) {
                // Not told: the ranks must read the list again.
                list.addIntoDList(pick(), &objects[0]);
            } else {
                GRDListOb* a = pick();
                GRDListOb* b = pick();
                const GRDListOb held(*a);
                *a = *b;
                *b = held;
            }
            if (step % 7 == 0 || step > 560) {
                long position = 1;
                for (GRDListOb* cell = list.pFirstDListOb(); cell; cell = cell->pNextDListOb(), ++position)
                    ASSERT_EQ(ranks.position(list, cell), position) << "seed " << seed << " step " << step;
            }
        }
        const GRDListOb stranger(&objects[1]);
        EXPECT_EQ(ranks.position(list, &stranger), 0);
        EXPECT_EQ(ranks.position(list, nullptr), 0);
        list.deleteAllFromDList();
    }
}

} // namespace
