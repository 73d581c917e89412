// Intrusive reference counting, the ownership model of every engine object.
// An object starts with one reference; `autorelease` hands that reference to the
// frame's pool, which drops it when the frame ends.
#pragma once

namespace kite {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives one reference to the current autorelease pool; returns `this`.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }
    // Objects constructed and not yet destroyed, process-wide: what a long run watches to see that
    // nothing piles up.
    static long getLiveCount();

protected:
    Ref();

private:
    unsigned m_referenceCount = 1;
};

// Allocates `T`, runs `init(args...)` and returns it autoreleased, or nullptr when
// `init` failed. The common body of every `create()` factory.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace kite
