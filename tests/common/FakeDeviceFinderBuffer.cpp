/*
 * Hands out the first readings up to the caller's max and counts restarts, which leave the
 * readings in place.
 */
#include "common/FakeDeviceFinderBuffer.h"

#include <algorithm>

namespace testcommon {

int FakeDeviceFinderBuffer::cpyDeviceTxValues(DeviceTxValue* out, int max)
{
    const int count = std::min(max, getTxCount());
    // A negative max makes count negative, so it is raised to 0 before the copy.
    std::copy_n(readings.begin(), std::max(count, 0), out);
    return std::max(count, 0);
}

bool FakeDeviceFinderBuffer::resetDeviceTxValues()
{
    ++resets;
    return true;
}

}  // namespace testcommon
