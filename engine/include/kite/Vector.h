// A retaining vector of `Ref` pointers: holds one reference per slot.
#pragma once

#include "kite/Ref.h"

#include <algorithm>
#include <vector>

namespace kite {

template <class T> class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) {}
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            std::swap(m_data, copy.m_data);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            m_data = std::move(other.m_data);
        }
        return *this;
    }

    void pushBack(T object) {
        object->retain();
        m_data.push_back(object);
    }
    void insert(size_t index, T object) {
        object->retain();
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(T object) {
        auto it = std::find(m_data.begin(), m_data.end(), object);
        if (it == m_data.end())
            return false;
        erase(it);
        return true;
    }
    iterator erase(iterator it) {
        T object = *it;
        iterator next = m_data.erase(it);
        object->release();
        return next;
    }
    void erase(size_t index) { erase(m_data.begin() + static_cast<std::ptrdiff_t>(index)); }
    void replace(size_t index, T object) {
        object->retain();
        T old = m_data[index];
        m_data[index] = object;
        old->release();
    }
    // Releasing may reach back into this vector (a destructor removing itself), so the
    // objects are released from a list of their own; its storage comes back for the next fill
    // unless something was added meanwhile.
    void clear() {
        std::vector<T> old;
        old.swap(m_data);
        for (T object : old)
            object->release();
        old.clear();
        if (m_data.empty())
            m_data.swap(old);
    }
    void reserve(size_t n) { m_data.reserve(n); }

    T at(size_t index) const { return m_data.at(index); }
    T front() const { return m_data.front(); }
    T back() const { return m_data.back(); }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    bool contains(T object) const { return std::find(m_data.begin(), m_data.end(), object) != m_data.end(); }
    // Index of the first occurrence, or -1.
    long getIndex(T object) const {
        auto it = std::find(m_data.begin(), m_data.end(), object);
        return it == m_data.end() ? -1 : static_cast<long>(it - m_data.begin());
    }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }
    const std::vector<T>& data() const { return m_data; }

private:
    void retainAll() {
        for (T object : m_data)
            object->retain();
    }

    std::vector<T> m_data;
};

} // namespace kite
