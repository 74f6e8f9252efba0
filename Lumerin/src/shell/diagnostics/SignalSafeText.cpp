/*
 * Builds text in a fixed buffer and sends it out with plain write calls, using no heap, so it can
 * work inside a signal handler. Each appending method ends in the Append that takes a length,
 * which alone enforces the capacity and restores the terminator. They return the object itself so
 * calls can be chained.
 */
#include "diagnostics/SignalSafeText.h"

#include <unistd.h>

#include <cerrno>

int SignalSafeWrite(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take only part of the data: if 1000 of 4096 bytes go out, the next turn sends
        // the other 3096.
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        // A zero result sets no errno, so EIO stands for it; repeating the call could loop
        // forever.
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::size_t SignalSafeLength(const char* text)
{
    std::size_t length = 0;
    while (text != nullptr && text[length] != '\0') {
        ++length;
    }
    return length;
}

void SignalSafeCopy(char* target, std::size_t capacity, const char* text)
{
    if (capacity == 0) {
        return;
    }
    std::size_t i = 0;
    // Keeps one place for the terminator: "abcdef" with a capacity of 4 becomes "abc".
    for (; text != nullptr && text[i] != '\0' && i + 1 < capacity; ++i) {
        target[i] = text[i];
    }
    target[i] = '\0';
}

SignalSafeText& SignalSafeText::Append(const char* text)
{
    return Append(text, SignalSafeLength(text));
}

SignalSafeText& SignalSafeText::Append(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length && m_size < kCapacity; ++i) {
        m_text[m_size++] = text[i];
    }
    // Valid even when the text is full, since the array has one char more than kCapacity.
    m_text[m_size] = '\0';
    return *this;
}

SignalSafeText& SignalSafeText::AppendDecimal(std::int64_t value)
{
    // Through the unsigned magnitude, so the most negative value formats too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Twenty digits hold any 64-bit magnitude. They are stored lowest first and appended
    // backwards: -120 is stored as 0, 2, 1. The do loop makes zero print as "0".
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        Append("-", 1);
    }
    while (count > 0) {
        Append(&digits[--count], 1);
    }
    return *this;
}

SignalSafeText& SignalSafeText::AppendHex(std::uint64_t value)
{
    constexpr char kDigits[] = "0123456789abcdef";
    char digits[16];
    std::size_t count = 0;
    do {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    Append("0x", 2);
    while (count > 0) {
        Append(&digits[--count], 1);
    }
    return *this;
}

SignalSafeText& SignalSafeText::AppendTwoDigits(unsigned value)
{
    // Only the last two digits count: 7 gives "07" and 123 gives "23".
    const char digits[2] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
    return Append(digits, 2);
}

void SignalSafeText::Clear()
{
    m_size = 0;
    m_text[0] = '\0';
}
