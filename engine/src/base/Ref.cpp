// Reference counting and the nested autorelease pools.
#include "kite/Ref.h"

#include "kite/AutoreleasePool.h"
#include "kite/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace kite {

namespace {

// A figure for reports, never a synchronisation point, hence relaxed; atomic so that an object
// made off the game thread cannot skew it.
std::atomic<long> g_liveRefs{0};

} // namespace

Ref::Ref() {
    g_liveRefs.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    g_liveRefs.fetch_sub(1, std::memory_order_relaxed);
}

long Ref::getLiveCount() {
    return g_liveRefs.load(std::memory_order_relaxed);
}

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain of a released object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release of a released object");
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current()->addObject(this);
    return this;
}

namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

} // namespace

AutoreleasePool::AutoreleasePool() {
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Released from a list of its own, as a release may autorelease more; the list's
    // capacity comes back afterwards, so a steady frame does not grow it again.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects)
        object->release();
    objects.clear();
    if (m_objects.empty())
        m_objects.swap(objects);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

AutoreleasePool* AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The process-wide pool lives until exit; it is never destroyed, so objects
        // still in it at exit are simply not released.
        static AutoreleasePool* processPool = new AutoreleasePool();
        (void)processPool;
    }
    return stack.back();
}

} // namespace kite
