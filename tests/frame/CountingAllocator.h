#pragma once
// Replaces the global operator new/delete of the test program with ones that
// count the allocations made on one thread while a window is open, keeping the
// call stacks of the first few so a failure can say where they came from.

#include <cstddef>
#include <string>

namespace frame_test {

class AllocationWindow {
public:
    // Counts allocations of the calling thread from here on.
    AllocationWindow();
    ~AllocationWindow();
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    std::size_t count() const;
    // The distinct call stacks that allocated (the first 16), each with its
    // count, one frame a line (module+offset, for addr2line).
    std::string stacks() const;
};

} // namespace frame_test
