#include "gr/GRObjectPool.h"

#include "gr/GRObject.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GR_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GR_POOL_OFF 1
#endif
#endif

namespace {

constexpr std::size_t chunkBytes = 64 * 1024;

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
    // Neighbours in the size class's list of chunks with room, while listed.
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    bool listed = false;

    bool hasRoom() const { return freed || unused + slotBytes <= end; }
};

GRObjectPool::~GRObjectPool()
{
    for (SizeClass& sizes : classes_) {
        while (Chunk* chunk = sizes.roomy) {
            unlist(sizes, chunk);
            freeChunk(chunk);
        }
        if (sizes.filling)
            freeChunk(sizes.filling);
        sizes.filling = nullptr;
    }
}

GRObjectPool& GRObjectPool::shared()
{
    // Never destroyed: objects deleted during the program's exit still find it.
    static GRObjectPool* pool = new GRObjectPool;
    return *pool;
}

void GRObjectPool::list(SizeClass& sizes, Chunk* chunk)
{
    chunk->previous = nullptr;
    chunk->next = sizes.roomy;
    if (sizes.roomy)
        sizes.roomy->previous = chunk;
    sizes.roomy = chunk;
    chunk->listed = true;
}

void GRObjectPool::unlist(SizeClass& sizes, Chunk* chunk)
{
    if (chunk->previous)
        chunk->previous->next = chunk->next;
    else
        sizes.roomy = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
    chunk->listed = false;
}

GRObjectPool::Chunk* GRObjectPool::newChunk(std::size_t slotBytes)
{
    void* memory = std::aligned_alloc(chunkBytes, chunkBytes);
    if (!memory)
        throw std::bad_alloc();
    auto* chunk = new (memory) Chunk;
    constexpr std::size_t header = (sizeof(Chunk) + grain - 1) / grain * grain;
    chunk->unused = static_cast<char*>(memory) + header;
    chunk->end = static_cast<char*>(memory) + chunkBytes;
    chunk->slotBytes = slotBytes;
    ++chunks_;
    return chunk;
}

void GRObjectPool::freeChunk(Chunk* chunk)
{
    chunk->~Chunk();
    std::free(chunk);
    --chunks_;
}

void* GRObjectPool::allocate(std::size_t size)
{
    const std::size_t index = (size - 1) / grain;
    SizeClass& sizes = classes_[index];
    Chunk* chunk = sizes.filling;
    if (!chunk || !chunk->hasRoom()) {
        if (sizes.roomy) {
            chunk = sizes.roomy;
            unlist(sizes, chunk);
        } else {
            chunk = newChunk((index + 1) * grain);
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
            unlist(sizes, chunk);
        freeChunk(chunk);
    } else if (!chunk->listed) {
        list(sizes, chunk);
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
