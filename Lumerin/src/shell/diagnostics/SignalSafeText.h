#pragma once
// Text put together inside a signal handler: a fixed buffer, numbers formatted by hand, no
// allocation and no library call. What does not fit is cut off.
#include <cstddef>
#include <cstdint>

class SignalSafeText {
public:
    static constexpr std::size_t kCapacity = 4096;

    SignalSafeText& Append(const char* text);
    SignalSafeText& Append(const char* text, std::size_t length);
    SignalSafeText& AppendDecimal(std::int64_t value);
    // "0x" and at least one digit, lower case.
    SignalSafeText& AppendHex(std::uint64_t value);
    // Two digits with a leading zero, for times.
    SignalSafeText& AppendTwoDigits(unsigned value);

    const char* Data() const { return m_text; }
    std::size_t Size() const { return m_size; }
    void Clear();

private:
    char m_text[kCapacity + 1] = {};
    std::size_t m_size = 0;
};

// The length of a NUL-terminated text, without the C library.
std::size_t SignalSafeLength(const char* text);
// Writes all of `size` bytes to `fd`; 0, or the errno of the write that failed.
int SignalSafeWrite(int fd, const char* data, std::size_t size);
// Copies `text` into `target` (NUL-terminated, cut at `capacity` - 1).
void SignalSafeCopy(char* target, std::size_t capacity, const char* text);
