// Fixed-size blocks for the bullets of one container and their pictures. A container's bullets
// then lie in a few neighbouring pages instead of all over the heap, so that the per-frame walk
// over thousands of them (flight, visit) keeps its cost per bullet as their number grows.
#pragma once

#include <cstddef>
#include <vector>

class BulletArena {
public:
    // Room for one object of a bullet's size class; larger objects come from the heap.
    static constexpr size_t kBlockSize = 384;
    static constexpr size_t kBlocksPerChunk = 85; // About 32 KB.

    BulletArena() = default;
    // Chunks that still hold objects live on until their last object is freed.
    ~BulletArena();
    BulletArena(const BulletArena&) = delete;
    BulletArena& operator=(const BulletArena&) = delete;

    // Memory for an object of `size` bytes from this arena, or from the heap when `arena` is null,
    // the object does not fit a block, or the build checks memory (sanitizers see every object).
    static void* allocate(BulletArena* arena, size_t size);
    // Frees memory from `allocate`, wherever it came from.
    static void deallocate(void* memory);

    size_t getChunkCount() const { return m_chunks.size(); }

private:
    struct Chunk;
    struct Block;

    void* allocateBlock();
    void releaseEmptyChunk(Chunk* chunk);

    std::vector<Chunk*> m_chunks;
    Chunk* m_current = nullptr; // Where the last block came from.
};
