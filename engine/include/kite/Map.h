// A retaining map from keys to `Ref` pointers: holds one reference per value.
#pragma once

#include "kite/Ref.h"

#include <unordered_map>
#include <vector>

namespace kite {

// Keeps raw pointers in an unordered map and pairs each entry with one retain, which replacing,
// erasing, clearing or destroying the map gives back. Pointers handed out by lookup or iteration
// are borrowed, so a caller that needs one beyond its entry's life must retain it. Releases come
// after the map has been updated, because the last one may run a destructor that reaches this map
// again.
template <class K, class V> class Map {
public:
    Map() = default;
    Map(const Map& other) : m_data(other.m_data) {
        for (auto& entry : m_data)
            entry.second->retain();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values before its destructor releases the old ones, so a
            // value in both maps survives.
            Map copy(other);
            std::swap(m_data, copy.m_data);
        }
        return *this;
    }
    ~Map() { clear(); }

    // Replaces (and releases) any value already under `key`.
    void insert(const K& key, V value) {
        // Retaining first makes reinserting the same pointer harmless: its count goes 1, 2, 1 and
        // never reaches 0. The value must not be null.
        value->retain();
        auto it = m_data.find(key);
        if (it != m_data.end()) {
            V old = it->second;
            it->second = value;
            old->release();
            return;
        }
        m_data.emplace(key, value);
    }
    // The value under `key`, or nullptr.
    V at(const K& key) const {
        auto it = m_data.find(key);
        return it == m_data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_data.count(key) != 0; }
    bool erase(const K& key) {
        auto it = m_data.find(key);
        if (it == m_data.end())
            return false;
        V old = it->second;
        m_data.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::unordered_map<K, V> old;
        old.swap(m_data);
        for (auto& entry : old)
            entry.second->release();
    }
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(m_data.size());
        for (auto& entry : m_data)
            result.push_back(entry.first);
        return result;
    }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    std::unordered_map<K, V> m_data;
};

} // namespace kite
