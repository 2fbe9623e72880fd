#pragma once

#include <cstddef>
#include <unordered_map>

// Size-class pools for small engine objects (GRObject's operator new). Sizes
// 16 bytes apart, up to `largest`, are carved from 64 KiB chunks aligned to
// their size, so an object finds its chunk by masking its address. A chunk
// keeps its own freed slots and count of live objects; a chunk that empties
// goes back to the chunks free for any size unless it is the one being filled.
// Chunks come 32 at a time in 2 MiB slabs; beyond the first 64 MiB the
// system may back each with one large page (the layout's walks over millions
// of objects then miss the address cache far less). A slab whose chunks are
// all free is returned,
// except one kept for the next chunk, so a finished layout gives its memory
// back. Not for use from several threads at once.
class GRObjectPool {
public:
    static constexpr std::size_t largest = 512;

    GRObjectPool() = default;
    // Frees every slab: no object of the pool may outlive it.
    ~GRObjectPool();
    GRObjectPool(const GRObjectPool&) = delete;
    GRObjectPool& operator=(const GRObjectPool&) = delete;

    // Size from 1 to `largest`; the same size must come back with the object.
    void* allocate(std::size_t size);
    void deallocate(void* object, std::size_t size) noexcept;
    // Chunks holding objects or being filled, and slabs held from the system.
    std::size_t chunks() const { return chunks_; }
    std::size_t slabs() const { return slabUse_.size(); }

    // The pool of the engine's objects; it lives as long as the program.
    static GRObjectPool& shared();

private:
    struct Slot;
    struct Chunk;
    struct SizeClass {
        Chunk* filling = nullptr;
        Chunk* roomy = nullptr;
    };
    static constexpr std::size_t grain = 16;

    static void link(Chunk*& head, Chunk* chunk);
    static void unlink(Chunk*& head, Chunk* chunk);
    Chunk* takeChunk(std::size_t slotBytes);
    void returnChunk(Chunk* chunk);
    void newSlab();
    void freeSlab(char* slab);

    SizeClass classes_[largest / grain];
    // Free chunks of every slab, and how many chunks of each slab are taken.
    Chunk* freeChunks_ = nullptr;
    std::unordered_map<char*, std::size_t> slabUse_;
    std::size_t chunks_ = 0;
};
