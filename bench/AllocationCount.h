#pragma once
// Heap allocations of the whole benchmark program so far (allocation_count.cpp replaces the
// global operator new with a counting one: one relaxed increment each). A benchmark reads it
// before and after its loop to report allocations per frame or step.
#include <cstddef>

namespace bench {
std::size_t allocations();
}
