/*
 * Decodes the raw SSID bytes, first as UTF-8 and, when that reports an error, again from the start
 * as single-byte text.
 */
#include "texts/SsidText.h"

#include "texts/RecordBounds.h"

#include <QStringDecoder>

#include <cstring>

namespace views {

QString DecodeSsid(const Bss& record)
{
    const char* bytes = reinterpret_cast<const char*>(record.ssid);
    const int length = recordbounds::SsidLength(record);
    const auto end = static_cast<const char*>(std::memchr(bytes, '\0', static_cast<std::size_t>(length)));
    const QByteArrayView ssid(bytes, end != nullptr ? end - bytes : length);

    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(ssid);
    if (utf8.hasError()) {
        QStringDecoder windows1252("windows-1252");
        text = windows1252.isValid() ? windows1252.decode(ssid) : QString::fromLatin1(ssid);
    }
    return text.trimmed();
}

}  // namespace views
