#include "gr/GRObjectPool.h"

#include "gr/GRObject.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define GR_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GR_POOL_OFF 1
#endif
#endif

namespace {

constexpr std::size_t chunkBytes = 64 * 1024;
constexpr std::size_t slabBytes = 2 * 1024 * 1024;
constexpr std::size_t chunksPerSlab = slabBytes / chunkBytes;
// Slabs held before new ones ask for large pages (64 MiB).
constexpr std::size_t largePagesFrom = 32;

char* slabOf(const void* address)
{
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(address) & ~(slabBytes - 1));
}

} // namespace

struct GRObjectPool::Slot {
    Slot* next;
};

struct GRObjectPool::Chunk {
    Slot* freed = nullptr;
    char* unused = nullptr;
    char* end = nullptr;
    std::size_t slotBytes = 0;
    std::size_t live = 0;
    // Neighbours in the size class's list of chunks with room while listed
    // there, or in the pool's list of free chunks while free.
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    bool listed = false;

    bool hasRoom() const { return freed || unused + slotBytes <= end; }
};

GRObjectPool::~GRObjectPool()
{
    while (!slabUse_.empty())
        freeSlab(slabUse_.begin()->first);
}

GRObjectPool& GRObjectPool::shared()
{
    // Never destroyed: objects deleted during the program's exit still find it.
    static GRObjectPool* pool = new GRObjectPool;
    return *pool;
}

void GRObjectPool::link(Chunk*& head, Chunk* chunk)
{
    chunk->previous = nullptr;
    chunk->next = head;
    if (head)
        head->previous = chunk;
    head = chunk;
    chunk->listed = true;
}

void GRObjectPool::unlink(Chunk*& head, Chunk* chunk)
{
    if (chunk->previous)
        chunk->previous->next = chunk->next;
    else
        head = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
    chunk->listed = false;
}

// A slab is mapped with room to align it, and the ends beyond the aligned
// part are unmapped again.
void GRObjectPool::newSlab()
{
    void* mapped = mmap(nullptr, 2 * slabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    char* slab = slabOf(start + slabBytes - 1);
    if (slab != start)
        munmap(start, static_cast<std::size_t>(slab - start));
    if (char* tail = slab + slabBytes; tail != start + 2 * slabBytes)
        munmap(tail, static_cast<std::size_t>(start + 2 * slabBytes - tail));
#ifdef MADV_HUGEPAGE
    // A large page costs more to fault in than it saves a small drawing.
    if (slabUse_.size() >= largePagesFrom)
        madvise(slab, slabBytes, MADV_HUGEPAGE);
#endif
    slabUse_.emplace(slab, 0);
    for (std::size_t i = chunksPerSlab; i-- > 0;)
        link(freeChunks_, new (slab + i * chunkBytes) Chunk);
}

void GRObjectPool::freeSlab(char* slab)
{
    for (std::size_t i = 0; i < chunksPerSlab; ++i) {
        auto* chunk = reinterpret_cast<Chunk*>(slab + i * chunkBytes);
        if (chunk->listed && !chunk->slotBytes)
            unlink(freeChunks_, chunk);
    }
    slabUse_.erase(slab);
    munmap(slab, slabBytes);
}

GRObjectPool::Chunk* GRObjectPool::takeChunk(std::size_t slotBytes)
{
    if (!freeChunks_)
        newSlab();
    Chunk* chunk = freeChunks_;
    unlink(freeChunks_, chunk);
    constexpr std::size_t header = (sizeof(Chunk) + grain - 1) / grain * grain;
    chunk->freed = nullptr;
    chunk->unused = reinterpret_cast<char*>(chunk) + header;
    chunk->end = reinterpret_cast<char*>(chunk) + chunkBytes;
    chunk->slotBytes = slotBytes;
    chunk->live = 0;
    ++slabUse_[slabOf(chunk)];
    ++chunks_;
    return chunk;
}

// The chunk joins the free ones; its slab goes back to the system once all
// its chunks are free and another slab with free chunks remains.
void GRObjectPool::returnChunk(Chunk* chunk)
{
    chunk->slotBytes = 0;
    link(freeChunks_, chunk);
    --chunks_;
    char* slab = slabOf(chunk);
    if (--slabUse_[slab] != 0)
        return;
    for (const auto& [other, used] : slabUse_) {
        if (other != slab && used < chunksPerSlab) {
            freeSlab(slab);
            return;
        }
    }
}

void* GRObjectPool::allocate(std::size_t size)
{
    const std::size_t index = (size - 1) / grain;
    SizeClass& sizes = classes_[index];
    Chunk* chunk = sizes.filling;
    if (!chunk || !chunk->hasRoom()) {
        if (sizes.roomy) {
            chunk = sizes.roomy;
            unlink(sizes.roomy, chunk);
        } else {
            chunk = takeChunk((index + 1) * grain);
        }
        // A full chunk left behind is listed again when one of its objects goes.
        sizes.filling = chunk;
    }
    void* slot;
    if (chunk->freed) {
        slot = chunk->freed;
        chunk->freed = chunk->freed->next;
    } else {
        slot = chunk->unused;
        chunk->unused += chunk->slotBytes;
    }
    ++chunk->live;
    return slot;
}

void GRObjectPool::deallocate(void* object, std::size_t size) noexcept
{
    SizeClass& sizes = classes_[(size - 1) / grain];
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(object) & ~(chunkBytes - 1));
    auto* slot = static_cast<Slot*>(object);
    slot->next = chunk->freed;
    chunk->freed = slot;
    --chunk->live;
    if (chunk == sizes.filling)
        return;
    if (chunk->live == 0) {
        if (chunk->listed)
            unlink(sizes.roomy, chunk);
        returnChunk(chunk);
    } else if (!chunk->listed) {
        link(sizes.roomy, chunk);
    }
}

// Under the address sanitizer every object stays its own block, so that it
// still sees each use after free.
void* GRObject::operator new(std::size_t size)
{
#ifndef GR_POOL_OFF
    if (size != 0 && size <= GRObjectPool::largest)
        return GRObjectPool::shared().allocate(size);
#endif
    return ::operator new(size);
}

void GRObject::operator delete(void* object, [[maybe_unused]] std::size_t size) noexcept
{
    if (!object)
        return;
#ifndef GR_POOL_OFF
    if (size != 0 && size <= GRObjectPool::largest) {
        GRObjectPool::shared().deallocate(object, size);
        return;
    }
#endif
    ::operator delete(object);
}
