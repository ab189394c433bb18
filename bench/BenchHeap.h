// The benchmark program's count of heap calls: the program replaces operator
// new with one that counts each call and allocates with malloc, so a
// benchmark can show that its measured work allocates nothing.
#pragma once

#include <cstdint>

namespace benchheap
{

// Calls of operator new made so far by every thread of the program.
uint64_t heapCalls();

} // namespace benchheap
