/*
 * Checks that a pool hands out aligned blocks that do not overlap, and that its chunk and slab
 * counts fall back once the objects are freed. Live blocks are filled with a known byte and listed
 * with address and size, and checkIntact reads them back later. Blocks are returned with the same
 * size they were asked for.
 */
#include "gr/GRObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Fills every object with its own byte and checks nothing overwrote it.
struct Allocation {
    void* at;
    std::size_t size;
    unsigned char mark;
};

void checkIntact(const std::vector<Allocation>& live)
{
    for (const Allocation& a : live) {
        const auto* bytes = static_cast<const unsigned char*>(a.at);
        // A failed ASSERT leaves only this helper, so the calling test carries on after the first
        // damaged block.
        ASSERT_TRUE(std::all_of(bytes, bytes + a.size, [&](unsigned char b) { return b == a.mark; }));
    }
}

TEST(GRObjectPool, ObjectsAreAlignedDistinctAndKeptApart)
{
    GRObjectPool pool;
    std::vector<Allocation> live;
    std::set<std::uintptr_t> addresses;
    for (int i = 0; i < 6000; ++i) {
        // Sizes run from 1 up to largest in a scattered order: i = 0 asks for 1 byte, i = 1 for 38
        // if largest is at least that.
        const std::size_t size = std::size_t(1 + (i * 37) % GRObjectPool::largest);
        void* at = pool.allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u);
        EXPECT_TRUE(addresses.insert(reinterpret_cast<std::uintptr_t>(at)).second);
        const auto mark = static_cast<unsigned char>(i);
        std::memset(at, mark, size);
        live.push_back({at, size, mark});
    }
    // Checked only after the last block is filled, so that a later write spilling into an earlier
    // block shows up.
    checkIntact(live);
    for (const Allocation& a : live)
        pool.deallocate(a.at, a.size);
}

// Chunks go back as they empty, in whatever order their objects are freed,
// and slabs with them; the chunk being filled stays for the next object.
TEST(GRObjectPool, EmptiedChunksAndSlabsGoBackWhateverTheOrderOfFreeing)
{
    struct Case {
        const char* name;
        std::size_t size;
        bool (*freedFirst)(std::size_t index);
    };
    const Case cases[] = {
        {"in order", 48, [](std::size_t) { return true; }},
        {"every second first", 48, [](std::size_t i) { return i % 2 == 0; }},
        {"last half first", 48, [](std::size_t i) { return i >= 5000; }},
        {"large, in order", 512, [](std::size_t) { return true; }},
        {"large, every second first", 512, [](std::size_t i) { return i % 2 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRObjectPool pool;
        std::vector<Allocation> live;
        for (std::size_t i = 0; i < 10000; ++i) {
            void* at = pool.allocate(c.size);
            std::memset(at, int(i & 0xff), c.size);
            live.push_back({at, c.size, static_cast<unsigned char>(i & 0xff)});
        }
        const std::size_t full = pool.chunks();
        // The division rounds down: 10000 objects need at least 7 chunks at 48 bytes and 78 at
        // 512.
        EXPECT_GE(full, 10000 * c.size / (64 * 1024));
        std::vector<Allocation> rest;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (c.freedFirst(i))
                pool.deallocate(live[i].at, c.size);
            else
                rest.push_back(live[i]);
        }
        checkIntact(rest);
        // Freed room is used again before any new chunk is taken.
        std::vector<void*> again;
        for (std::size_t i = 0; i < live.size() - rest.size(); ++i)
            again.push_back(pool.allocate(c.size));
        // Where everything was freed first, the count has to climb back to exactly the same
        // figure.
        EXPECT_EQ(pool.chunks(), full);
        // The blocks in again are not written by the test, so damage here would come from the
        // pool's own bookkeeping.
        checkIntact(rest);
        for (void* at : again)
            pool.deallocate(at, c.size);
        for (const Allocation& a : rest)
            pool.deallocate(a.at, c.size);
        EXPECT_EQ(pool.chunks(), 1u);
        EXPECT_EQ(pool.slabs(), 1u);
    }
}

} // namespace
