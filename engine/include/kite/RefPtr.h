// A strong reference for members: retains what it holds, releases on reset.
#pragma once

#include "kite/Ref.h"

#include <utility>

namespace kite {

// Shares ownership through the count inside the object, so copies add a reference while moves hand
// over the existing one. Raw-pointer and copy assignment, as well as `reset`, go through one
// overload that leaves the count alone when the pointer is unchanged.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    // Adds its own reference: a newly constructed object goes from 1 to 2, and the creator still
    // has to give up the first.
    RefPtr(T* object) : m_ptr(object) { retainPtr(); }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr) { retainPtr(); }
    RefPtr(RefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other.m_ptr; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releasePtr();
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object == m_ptr)
            return *this;
        T* old = m_ptr;
        m_ptr = object;
        // Retained before the old object is released, because that release may destroy the last
        // other owner of the new one.
        retainPtr();
        if (old)
            static_cast<Ref*>(old)->release();
        return *this;
    }

    void reset() { *this = nullptr; }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    // The pointer is borrowed: no reference is added for the caller.
    operator T*() const { return m_ptr; }

private:
    void retainPtr() {
        // The cast needs `T` complete and derived from `Ref` where this is instantiated.
        if (m_ptr)
            static_cast<Ref*>(m_ptr)->retain();
    }
    void releasePtr() {
        if (m_ptr)
            static_cast<Ref*>(m_ptr)->release();
        m_ptr = nullptr;
    }

    T* m_ptr = nullptr;
};

} // namespace kite
