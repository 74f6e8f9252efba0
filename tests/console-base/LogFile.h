#pragma once
// Reading the console's trace log back in tests.

#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testlog {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log's UTF-16LE bytes as text, the byte-order mark included.
inline QString ReadLog(const std::filesystem::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::u16string units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8));
    }
    // Built unit by unit: QString's UTF-16 decoder would drop the byte-order mark.
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// Times ("%X %x" in the C locale) become "T" and tick counts "K".
inline QString MaskTimes(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d\\d"));
    static const QRegularExpression tick(QStringLiteral("\\([0-9a-f]{8}\\)"));
    return text.replace(time, QStringLiteral("T")).replace(tick, QStringLiteral("(K)"));
}

}  // namespace testlog
