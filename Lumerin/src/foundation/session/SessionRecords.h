#pragma once
// Copies of the open session's tables and the texts of its records, for every layer that shows
// them.

#include <Kestor/Kestor.h>

#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

// The session's device categories, as many as it copies (none before its sensor started).
std::vector<kestor::DeviceCategory> CopyDeviceCategories(Kestor& session);
// The session's classifiers, likewise.
std::vector<kestor::Classifier> CopyClassifiers(Kestor& session);

// A session buffer's records into `records`: the count first, then a copy of at most that many;
// as many kept as the copy answered. The vector's storage is reused: a window that refreshes
// several times a second allocates only when the records outgrow it, where a set made anew at
// each refresh left the heap holes too small for the next, larger set. Outgrown storage is
// freed before the larger block is taken, so that the allocator can place it over the old one,
// and the new block fits the records exactly.
template <typename Record, typename Count, typename Copy>
void CopyRecordsInto(std::vector<Record>& records, Count count, Copy copy)
{
    const auto wanted = static_cast<std::size_t>(std::max(count(), 0));
    if (wanted > records.capacity()) {
        records = std::vector<Record>();
        records.reserve(wanted);
    }
    records.resize(wanted);
    const int copied = wanted > 0 ? copy(records.data(), static_cast<int>(wanted)) : 0;
    records.resize(std::min(static_cast<std::size_t>(std::max(copied, 0)), wanted));
}

// A UTF-16 text of a session record, up to its first NUL or its array's end.
template <std::size_t N>
QString RecordText(const char16_t (&text)[N])
{
    std::size_t length = 0;
    while (length < N && text[length] != u'\0')
        ++length;
    return QString::fromUtf16(text, static_cast<qsizetype>(length));
}
