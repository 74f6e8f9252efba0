#pragma once
// Copies of the open session's tables and the texts of its records, for every layer that shows
// them.

#include <Kestor/Kestor.h>

#include <QString>

#include <cstddef>
#include <vector>

// The session's device categories, as many as it copies (none before its sensor started).
std::vector<kestor::DeviceCategory> CopyDeviceCategories(Kestor& session);
// The session's classifiers, likewise.
std::vector<kestor::Classifier> CopyClassifiers(Kestor& session);

// A UTF-16 text of a session record, up to its first NUL or its array's end.
template <std::size_t N>
QString RecordText(const char16_t (&text)[N])
{
    std::size_t length = 0;
    while (length < N && text[length] != u'\0')
        ++length;
    return QString::fromUtf16(text, static_cast<qsizetype>(length));
}
