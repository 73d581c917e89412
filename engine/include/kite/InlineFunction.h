// A move-only callable kept in place: up to `Capacity` bytes (a node and one of its member
// functions, a lambda with a few captures, a std::function) need no heap allocation, so
// scheduling a timer in play allocates nothing. A larger callable goes to the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace kite {

// Erases the type of a callable by keeping its object, or a pointer to it, in raw bytes beside a
// pointer to a static table of three functions made for that type. Construction picks between the
// in-place and the heap table, and from then on calls, moves and destruction go through the table
// without knowing the type. A null table pointer means empty, and the bytes are then meaningless.
// Moving hands over the contents and leaves the source empty, so one object owns the callable at a
// time.
template <class Signature, std::size_t Capacity = 32> class InlineFunction;

template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
    // Excluding InlineFunction itself keeps the converting constructor from taking a move or copy
    // and wrapping one wrapper inside another.
    template <class F>
    using EnableIfCallable = std::enable_if_t<!std::is_same<std::decay_t<F>, InlineFunction>::value &&
                                              std::is_invocable_r<R, std::decay_t<F>&, Args...>::value>;

public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}
    template <class F, class = EnableIfCallable<F>> InlineFunction(F&& callable) {
        assign(std::forward<F>(callable));
    }
    InlineFunction(InlineFunction&& other) noexcept { takeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            // The old callable must go first, because takeFrom overwrites the storage without
            // destroying anything. Moving from an empty source therefore leaves this one empty
            // too.
            reset();
            takeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return m_ops != nullptr; }
    // Needs a callable in place, since an empty object has no table to call through; test the bool
    // conversion first. The callable runs as non-const, so a mutable lambda keeps its changes
    // between calls.
    R operator()(Args... args) const { return m_ops->invoke(storage(), std::forward<Args>(args)...); }
    void reset() noexcept {
        if (m_ops)
            m_ops->destroy(storage());
        m_ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    // The move must not throw because the table's move is noexcept. With the default capacity of
    // 32, a 24-byte callable that meets the other conditions stays in place and a 40-byte one goes
    // to the heap.
    template <class F>
    static constexpr bool kFitsInPlace =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible<F>::value;

    template <class F> static const Ops* inPlaceOps() {
        static const Ops ops{[](void* storage, Args&&... args) -> R {
                                 return (*static_cast<F*>(storage))(std::forward<Args>(args)...);
                             },
                             [](void* from, void* to) noexcept {
                                 new (to) F(std::move(*static_cast<F*>(from)));
                                 // The source object ends here, so takeFrom must clear the
                                 // source's table or it would be destroyed twice.
                                 static_cast<F*>(from)->~F();
                             },
                             [](void* storage) noexcept { static_cast<F*>(storage)->~F(); }};
        return &ops;
    }

    // The storage holds only the pointer.
    template <class F> static const Ops* heapOps() {
        static const Ops ops{
            [](void* storage, Args&&... args) -> R {
                return (**static_cast<F**>(storage))(std::forward<Args>(args)...);
            },
            [](void* from, void* to) noexcept { *static_cast<F**>(to) = *static_cast<F**>(from); },
            [](void* storage) noexcept { delete *static_cast<F**>(storage); }};
        return &ops;
    }

    template <class F> void assign(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (kFitsInPlace<Stored>) {
            new (storage()) Stored(std::forward<F>(callable));
            m_ops = inPlaceOps<Stored>();
        } else {
            *static_cast<Stored**>(storage()) = new Stored(std::forward<F>(callable));
            m_ops = heapOps<Stored>();
        }
    }

    // Expects this object to be empty.
    void takeFrom(InlineFunction& other) noexcept {
        if (!other.m_ops)
            return;
        other.m_ops->move(other.storage(), storage());
        m_ops = other.m_ops;
        other.m_ops = nullptr;
    }

    void* storage() const noexcept { return const_cast<unsigned char*>(m_storage); }

    alignas(std::max_align_t) unsigned char m_storage[Capacity];
    const Ops* m_ops = nullptr;
};

} // namespace kite
