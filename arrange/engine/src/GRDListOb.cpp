#include "gr/GRCopy.h"
#include "gr/GRDList.h"

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GR_CELLS_UNKEPT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GR_CELLS_UNKEPT 1
#endif
#endif

#ifndef GR_CELLS_UNKEPT
namespace {

constexpr std::size_t keptStep = 8;
constexpr std::size_t keptLargest = 64;

struct Kept {
    Kept* next;
};

// Freed cells of each small size, per thread. Plain data, so reaching it
// needs no check that it has been built.
struct KeptCells {
    Kept* first[keptLargest / keptStep + 1];
    bool reaperSet;
    bool ended;
};

thread_local KeptCells keptCells;

// Gives the kept cells back when the thread ends; cells freed after that
// go straight back.
struct Reaper {
    // Writing it makes the thread build its reaper, and so register the
    // reaper's end with the thread's.
    bool isSet = false;
    void set() { isSet = true; }
    ~Reaper()
    {
        keptCells.ended = true;
        for (std::size_t slot = 1; slot <= keptLargest / keptStep; ++slot) {
            while (Kept* kept = keptCells.first[slot]) {
                keptCells.first[slot] = kept->next;
                GRObject::operator delete(kept, slot* keptStep);
            }
        }
    }
};

thread_local Reaper reaper;

bool keeps(std::size_t size)
{
    return size <= keptLargest && size % keptStep == 0 && size >= sizeof(Kept);
}

} // namespace
#endif

void* GRDListOb::operator new(std::size_t size)
{
#ifndef GR_CELLS_UNKEPT
    if (keeps(size)) {
        Kept*& first = keptCells.first[size / keptStep];
        if (Kept* kept = first) {
            first = kept->next;
            return kept;
        }
        if (!keptCells.reaperSet) {
            keptCells.reaperSet = true;
            reaper.set();
        }
    }
#endif
    return GRObject::operator new(size);
}

void GRDListOb::operator delete(void* cell, std::size_t size) noexcept
{
#ifndef GR_CELLS_UNKEPT
    if (cell && keeps(size) && keptCells.reaperSet && !keptCells.ended) {
        Kept*& first = keptCells.first[size / keptStep];
        first = ::new (cell) Kept{first};
        return;
    }
#endif
    GRObject::operator delete(cell, size);
}

GRDListOb::GRDListOb(GRObject* object)
    : object_(object)
{
}

GR_COPY_DEFINE(GRDListOb, GRObject());

GRDListOb::~GRDListOb() = default;

void GRDListOb::GRDListObmemberCopy(const GRDListOb& other)
{
    object_ = other.object_;
}
