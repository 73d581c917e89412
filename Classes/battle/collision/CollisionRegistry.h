// The three lists the collision pass keeps for one kind of object: the live list it iterates,
// registrations waiting for the next frame, and objects condemned during a pass. Each list holds
// a reference, so a registered object outlives its removal from the scene until it is settled.
#pragma once

#include "kite/Vector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class T> class CollisionRegistry {
public:
    // Joins the live list at the next `refreshNew`; iteration of the live list stays stable.
    void add(T* object) { m_pendingAdd.pushBack(object); }
    // Queues `object` for settlement; condemning twice is harmless.
    void condemn(T* object) { m_pendingRemoval.pushBack(object); }

    // Appends the waiting registrations to the live list, in their order.
    void refreshNew() {
        for (T* object : m_pendingAdd)
            m_live.pushBack(object);
        // The live list holds each object now, so none is destroyed here; the storage is kept.
        m_pendingAdd.clear();
    }

    // Calls `settle` on each condemned object (once per condemnation, in order), then erases them
    // all from the live and waiting lists in one pass. Objects condemned by `settle` itself wait
    // for the next call.
    void settle(const std::function<void(T*)>& settleOne) {
        if (m_pendingRemoval.empty())
            return;
        // The condemned move to a list of their own (kept to reuse its storage), so that `settle`
        // may condemn more; they are released at the end, as before.
        kite::Vector<T*>& condemned = m_settling;
        std::swap(condemned, m_pendingRemoval);
        if (settleOne)
            for (T* object : condemned)
                settleOne(object);
        m_sorted.assign(condemned.begin(), condemned.end());
        std::sort(m_sorted.begin(), m_sorted.end());
        m_filter.fill(0);
        for (T* object : m_sorted)
            m_filter[filterBit(object) / 64] |= uint64_t{1} << (filterBit(object) % 64);
        eraseSorted(m_live);
        eraseSorted(m_pendingAdd);
        condemned.clear();
    }

    // Empties all three lists.
    void clear() {
        m_live.clear();
        m_pendingAdd.clear();
        m_pendingRemoval.clear();
    }

    const kite::Vector<T*>& getLive() const { return m_live; }
    const kite::Vector<T*>& getPendingAdd() const { return m_pendingAdd; }
    const kite::Vector<T*>& getPendingRemoval() const { return m_pendingRemoval; }

private:
    static constexpr size_t kFilterBits = 4096;

    // A bit per hashed address: a live list of thousands with a hundred condemned mostly answers
    // "not condemned" from the bit alone, without the binary search.
    static size_t filterBit(const T* object) {
        const auto address = reinterpret_cast<uintptr_t>(object);
        return static_cast<size_t>((uint64_t{address} * 0x9E3779B97F4A7C15ull) >> 52);
    }
    bool isCondemned(const T* object) const {
        const size_t bit = filterBit(object);
        if (!(m_filter[bit / 64] >> (bit % 64) & 1))
            return false;
        return std::binary_search(m_sorted.begin(), m_sorted.end(), object);
    }

    // Keeps the order of the survivors: condemned objects are swapped to the tail and released
    // from there, with no allocation.
    void eraseSorted(kite::Vector<T*>& list) {
        auto write = list.begin();
        for (auto read = list.begin(); read != list.end(); ++read)
            if (!isCondemned(*read))
                std::iter_swap(write++, read);
        const size_t kept = static_cast<size_t>(write - list.begin());
        while (list.size() > kept)
            list.erase(list.size() - 1);
    }

    kite::Vector<T*> m_live;
    kite::Vector<T*> m_pendingAdd;
    kite::Vector<T*> m_pendingRemoval;
    std::vector<T*> m_sorted;    // Scratch, kept to reuse its storage.
    kite::Vector<T*> m_settling; // Empty between calls of `settle`.
    std::array<uint64_t, kFilterBits / 64> m_filter{};
};
