// Counts the allocations the test program makes through operator new, so that
// a test can show that a piece of work allocates nothing. The test program
// replaces the plain and nothrow forms of operator new and delete (single and
// array) with ones that count and use malloc and free; the aligned forms keep
// the library's own pairing.
#pragma once

#include <cstdint>

namespace zdtest
{

// Allocations made so far by every thread of the test program.
uint64_t allocationCount();

// The allocations made between construction and count().
class cAllocationCounter
{
  public:
    cAllocationCounter() : m_start(allocationCount()) {}
    uint64_t count() const { return allocationCount() - m_start; }

  private:
    uint64_t m_start;
};

} // namespace zdtest
