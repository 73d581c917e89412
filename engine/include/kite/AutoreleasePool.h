// The pool of references handed over by `Ref::autorelease`; the director clears it
// at the end of every frame. Pools nest: a scope may push its own and pop it.
#pragma once

#include <cstddef>
#include <vector>

namespace kite {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool(); // Clears, then leaves the stack.
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every held reference once. Objects autoreleased while clearing land
    // in the pool again and are released by the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

    // The innermost pool; a process-wide pool exists from the first call on.
    static AutoreleasePool* current();

private:
    std::vector<Ref*> m_objects;
};

} // namespace kite
