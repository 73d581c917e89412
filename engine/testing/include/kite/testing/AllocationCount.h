// A count of the process's heap allocations through `operator new`, for the benchmark and the
// test that hold steady frames to none. Linking this library replaces the global `operator new`
// and `operator delete` by counting forms over `malloc`; nothing else changes.
#pragma once

#include <cstddef>

namespace kite::testing {

// Allocations made since the process began (every form of `operator new`, on any thread).
long allocationCount();
// Called on each counted allocation, on the allocating thread, while set (nullptr: none); its
// own allocations are counted but do not call it again. For finding where allocations come from.
using AllocationHook = void (*)(std::size_t size);
void setAllocationHook(AllocationHook hook);

} // namespace kite::testing
