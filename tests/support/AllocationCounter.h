#pragma once

namespace Testing {

// Counts heap allocations while it is alive: every form of the global operator new
// (plain, array, nothrow, aligned) of the test program goes through one counting
// replacement built on malloc and free. Steady play must not allocate, so a test makes a
// counter around the frames it measures and expects Count() to stay 0.
//
// Only test programs that link the counting allocator (see tests/CMakeLists.txt) may use
// it; Count() of a counter in any other program fails to link.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations made since this counter was made (on any thread).
  long Count() const;

 private:
  long start_;
};

}  // namespace Testing
