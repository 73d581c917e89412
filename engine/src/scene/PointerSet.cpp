// Linear probing with backward-shift erasure: no tombstones, so a set that fills and empties
// forever never needs to be rebuilt.
#include "kite/PointerSet.h"

#include <algorithm>

namespace kite {

size_t PointerSet::home(const void* pointer) const {
    // Fibonacci hashing of the address; the low bits of node addresses are all alike.
    const uint64_t hashed =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hashed >> 32) & (m_slots.size() - 1);
}

size_t PointerSet::find(const void* pointer) const {
    if (!pointer)
        return m_hasNull ? 0 : kNotFound;
    if (m_slots.empty())
        return kNotFound;
    for (size_t slot = home(pointer);; slot = (slot + 1) & (m_slots.size() - 1)) {
        if (m_slots[slot] == pointer)
            return slot;
        if (!m_slots[slot])
            return kNotFound;
    }
}

bool PointerSet::insert(const void* pointer) {
    if (!pointer) {
        bool added = !m_hasNull;
        m_hasNull = true;
        m_size += added;
        return added;
    }
    if (find(pointer) != kNotFound)
        return false;
    // At most half full, so probes stay short.
    if ((m_size + 1) * 2 > m_slots.size())
        grow();
    size_t slot = home(pointer);
    while (m_slots[slot])
        slot = (slot + 1) & (m_slots.size() - 1);
    m_slots[slot] = pointer;
    ++m_size;
    return true;
}

bool PointerSet::erase(const void* pointer) {
    if (!pointer) {
        bool removed = m_hasNull;
        m_hasNull = false;
        m_size -= removed;
        return removed;
    }
    size_t hole = find(pointer);
    if (hole == kNotFound)
        return false;
    const size_t mask = m_slots.size() - 1;
    // Moves back each later entry of the run whose home does not lie between the hole and it.
    for (size_t next = (hole + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        size_t wanted = home(m_slots[next]);
        bool staysPut = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
        if (!staysPut) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = nullptr;
    --m_size;
    return true;
}

void PointerSet::clear() {
    std::fill(m_slots.begin(), m_slots.end(), nullptr);
    m_size = 0;
    m_hasNull = false;
}

void PointerSet::grow() {
    std::vector<const void*> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    for (const void* pointer : old) {
        if (!pointer)
            continue;
        size_t slot = home(pointer);
        while (m_slots[slot])
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = pointer;
    }
}

} // namespace kite
