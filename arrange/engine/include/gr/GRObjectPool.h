#pragma once

#include <cstddef>

// Size-class pools for small engine objects (GRObject's operator new). Sizes
// 16 bytes apart, up to `largest`, are carved from 64 KiB chunks aligned to
// their size, so an object finds its chunk by masking its address. A chunk
// keeps its own freed slots and count of live objects; a chunk that empties
// goes back to the system unless it is the one being filled, so a finished
// layout returns its memory. Not for use from several threads at once.
class GRObjectPool {
public:
    static constexpr std::size_t largest = 512;

    GRObjectPool() = default;
    // Frees every chunk: no object of the pool may outlive it.
    ~GRObjectPool();
    GRObjectPool(const GRObjectPool&) = delete;
    GRObjectPool& operator=(const GRObjectPool&) = delete;

    // Size from 1 to `largest`; the same size must come back with the object.
    void* allocate(std::size_t size);
    void deallocate(void* object, std::size_t size) noexcept;
    // Chunks held from the system.
    std::size_t chunks() const { return chunks_; }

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

    void list(SizeClass& sizes, Chunk* chunk);
    void unlist(SizeClass& sizes, Chunk* chunk);
    Chunk* newChunk(std::size_t slotBytes);
    void freeChunk(Chunk* chunk);

    SizeClass classes_[largest / grain];
    std::size_t chunks_ = 0;
};
