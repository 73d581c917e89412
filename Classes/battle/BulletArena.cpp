// BulletArena: chunks of fixed blocks, each block headed by the chunk it belongs to.
#include "battle/BulletArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKYRAID_ARENA_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYRAID_ARENA_OFF 1
#endif
#endif

// Every object is preceded by this header: the chunk it came from, or null for the heap.
struct alignas(16) BulletArena::Block {
    Chunk* chunk;
    Block* nextFree;
};

struct BulletArena::Chunk {
    BulletArena* owner = nullptr; // Null once the arena is gone.
    Block* freeList = nullptr;
    size_t used = 0;   // Blocks handed out and not freed.
    size_t fresh = 0;  // Blocks never handed out, taken from the end of `storage` first.
    alignas(16) unsigned char storage[kBlocksPerChunk * kBlockSize];

    Block* blockAt(size_t i) { return reinterpret_cast<Block*>(storage + i * kBlockSize); }
};

namespace {

constexpr size_t kHeader = sizeof(void*) * 2;
static_assert(kHeader % 16 == 0, "objects must stay 16-byte aligned");

} // namespace

BulletArena::~BulletArena() {
    for (Chunk* chunk : m_chunks) {
        if (chunk->used == 0)
            delete chunk;
        else
            chunk->owner = nullptr;
    }
}

void* BulletArena::allocate(BulletArena* arena, size_t size) {
#if defined(SKYRAID_ARENA_OFF)
    arena = nullptr;
#endif
    if (!arena || size + kHeader > kBlockSize) {
        auto* block = static_cast<Block*>(::operator new(size + kHeader));
        block->chunk = nullptr;
        return reinterpret_cast<unsigned char*>(block) + kHeader;
    }
    return static_cast<unsigned char*>(arena->allocateBlock()) + kHeader;
}

void* BulletArena::allocateBlock() {
    auto hasRoom = [](const Chunk* c) { return c->freeList || c->fresh < kBlocksPerChunk; };
    if (!m_current || !hasRoom(m_current)) {
        auto it = std::find_if(m_chunks.begin(), m_chunks.end(), hasRoom);
        if (it != m_chunks.end()) {
            m_current = *it;
        } else {
            m_current = new Chunk; // Storage left uninitialised.
            m_current->owner = this;
            m_chunks.push_back(m_current);
        }
    }
    Chunk* chunk = m_current;
    Block* block;
    if (chunk->freeList) {
        block = chunk->freeList;
        chunk->freeList = block->nextFree;
    } else {
        block = chunk->blockAt(chunk->fresh++);
    }
    block->chunk = chunk;
    ++chunk->used;
    return block;
}

void BulletArena::deallocate(void* memory) {
    if (!memory)
        return;
    auto* block = reinterpret_cast<Block*>(static_cast<unsigned char*>(memory) - kHeader);
    Chunk* chunk = block->chunk;
    if (!chunk) {
        ::operator delete(block);
        return;
    }
    block->nextFree = chunk->freeList;
    chunk->freeList = block;
    if (--chunk->used > 0)
        return;
    if (chunk->owner)
        chunk->owner->releaseEmptyChunk(chunk);
    else
        delete chunk;
}

void BulletArena::releaseEmptyChunk(Chunk* chunk) {
    // One empty chunk is kept for the next volley; more go back to the heap.
    if (chunk == m_current || m_chunks.size() <= 1)
        return;
    m_chunks.erase(std::find(m_chunks.begin(), m_chunks.end(), chunk));
    delete chunk;
}
