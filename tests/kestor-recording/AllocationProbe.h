#pragma once
// The largest single allocation through operator new in this test program, so a test can
// show that a crafted count is refused before anything of its size is allocated.

#include <cstddef>

namespace allocationprobe {

void reset();
std::size_t largest();

}  // namespace allocationprobe
