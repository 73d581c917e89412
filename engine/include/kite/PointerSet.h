// A set of addresses in one open-addressed table: inserting and erasing allocate only when the
// table grows, so a set whose size stays within what it held before costs no allocation (the
// scheduler's paused and scheduled targets come and go with every node that enters or leaves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kite {

class PointerSet {
public:
    // True when `pointer` was not in the set.
    bool insert(const void* pointer);
    // True when `pointer` was in the set.
    bool erase(const void* pointer);
    size_t count(const void* pointer) const { return find(pointer) != kNotFound ? 1 : 0; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Keeps the table's storage.
    void clear();

private:
    static constexpr size_t kNotFound = SIZE_MAX;
    // The slot holding `pointer`, or kNotFound. The null pointer is kept aside, as an empty
    // slot reads null.
    size_t find(const void* pointer) const;
    size_t home(const void* pointer) const;
    void grow();

    std::vector<const void*> m_slots; // A power of two long, or empty.
    size_t m_size = 0;
    bool m_hasNull = false;
};

} // namespace kite
