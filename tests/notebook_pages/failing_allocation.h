// Allocation failure on demand for the pages' list building: the test
// binary links with calloc wrapped, so the product's calloc calls in this
// binary fail while a FailingAllocation is alive.
#pragma once

namespace pages_test {

class FailingAllocation {
 public:
  FailingAllocation();
  ~FailingAllocation();
  // Allocations refused while this lived.
  int refused() const;
};

}  // namespace pages_test
