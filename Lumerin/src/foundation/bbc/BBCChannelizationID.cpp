/*
 * Turns id text into a 16-byte value and back. Parse consumes the text from the front, group by
 * group, through takeHexGroup and takeDash, and stores the value only once the whole id has been
 * read. The value and its text must agree, so whatever sets m_value either calls rebuildText or
 * copies both members from another id.
 */
#include "bbc/BBCChannelizationID.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// One group of exactly `digits` hexadecimal digits at the front of the text, removed from it.
template <typename Number>
std::optional<Number> takeHexGroup(QStringView& rest, qsizetype digits)
{
    if (rest.size() < digits)
        return std::nullopt;
    // Room for the longest group, so digits must not exceed 8.
    std::array<char, 8> ascii{};
    for (qsizetype i = 0; i < digits; ++i) {
        const char16_t unit = rest[i].unicode();
        // Tested before the cast to char, which would drop the high byte: U+0131 would become
        // 0x31, the digit 1.
        if (unit > 0x7F)
            return std::nullopt;
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(unit);
    }
    Number value = 0;
    const char* end = ascii.data() + digits;
    // from_chars takes no sign, blank or prefix for an unsigned number, so only hexadecimal
    // digits reach the end of the group.
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, 16);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    // The view moves on only after the whole group has been accepted.
    rest = rest.mid(digits);
    return value;
}

bool takeDash(QStringView& rest)
{
    if (rest.isEmpty() || rest.front() != u'-')
        return false;
    rest = rest.mid(1);
    return true;
}

}  // namespace

BBCChannelizationID::BBCChannelizationID()
{
    rebuildText();
}

// Delegating first gives the id its zero value and matching text, which remain if Parse fails.
BBCChannelizationID::BBCChannelizationID(QStringView text) : BBCChannelizationID()
{
    Parse(text);
}

BBCChannelizationID::BBCChannelizationID(const char16_t* text) : BBCChannelizationID()
{
    SetFromString(text);
}

BBCChannelizationID::BBCChannelizationID(const BBCGuid& value) : m_value(value)
{
    rebuildText();
}

BBCChannelizationID::BBCChannelizationID(const BBCChannelizationID& other)
    : m_value(other.m_value), m_text(other.m_text)
{
}

BBCChannelizationID& BBCChannelizationID::operator=(const BBCChannelizationID& other)
{
    m_value = other.m_value;
    m_text = other.m_text;
    return *this;
}

bool BBCChannelizationID::Parse(QStringView text)
{
    QStringView rest = text;
    // Collected apart from m_value, so that a failure halfway leaves the id as it was.
    BBCGuid value;
    const auto data1 = takeHexGroup<std::uint32_t>(rest, 8);
    if (!data1 || !takeDash(rest))
        return false;
    const auto data2 = takeHexGroup<std::uint16_t>(rest, 4);
    if (!data2 || !takeDash(rest))
        return false;
    const auto data3 = takeHexGroup<std::uint16_t>(rest, 4);
    if (!data3 || !takeDash(rest))
        return false;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = takeHexGroup<std::uint8_t>(rest, 2);
        if (!byte)
            return false;
        value.data4[i] = *byte;
        // The dash is due once bytes 0 and 1 are read, as in 9012-123456789021.
        if (i == 1 && !takeDash(rest))
            return false;
    }
    value.data1 = *data1;
    value.data2 = *data2;
    value.data3 = *data3;
    m_value = value;
    rebuildText();
    return true;
}

bool BBCChannelizationID::SetFromString(const char16_t* text)
{
    if (!text)
        return false;
    return Parse(QStringView(text));
}

bool BBCChannelizationID::IsEmpty() const
{
    static constexpr BBCGuid empty{};
    // Comparing raw bytes works because the fields, 4 + 2 + 2 + 8 bytes, fill the 16 without
    // padding.
    return std::memcmp(&m_value, &empty, sizeof(BBCGuid)) == 0;
}

void BBCChannelizationID::Clear()
{
    m_value = BBCGuid{};
    rebuildText();
}

bool BBCChannelizationID::operator==(const BBCChannelizationID& other) const
{
    return std::memcmp(&m_value, &other.m_value, sizeof(BBCGuid)) == 0;
}

void BBCChannelizationID::rebuildText()
{
    // The text takes 32 digits, 4 dashes and the terminator, 37 characters in all.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", m_value.data1,
                  m_value.data2, m_value.data3, m_value.data4[0], m_value.data4[1], m_value.data4[2],
                  m_value.data4[3], m_value.data4[4], m_value.data4[5], m_value.data4[6], m_value.data4[7]);
    m_text = QString::fromLatin1(text);
}
