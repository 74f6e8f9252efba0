#pragma once
// Ends a session buffer: close, which may not let anything out (the window is going or
// reopening either way), then the pointer forgotten.

namespace channelcharts {

template <class Buffer>
void CloseQuietly(Buffer*& buffer)
{
    if (buffer == nullptr)
        return;
    try {
        buffer->close();
    } catch (...) {
    }
    buffer = nullptr;
}

}  // namespace channelcharts
