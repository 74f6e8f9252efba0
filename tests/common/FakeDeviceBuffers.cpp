/*
 * Copies the fakes' record vectors into a caller's array through one bounded helper, which takes
 * two vectors so that the history can follow the current records.
 */
#include "common/FakeDeviceBuffers.h"

#include <algorithm>

namespace testcommon {

namespace {

template <typename Record>
int CopyRecords(const std::vector<Record>& first, const std::vector<Record>& second, Record* out, int max)
{
    int copied = 0;
    for (const std::vector<Record>* records : {&first, &second}) {
        for (const Record& record : *records) {
            // A null out or a full array ends the copy: with max 3, two current and four older
            // records give both current ones and the first older one.
            if (out == nullptr || copied >= max)
                return copied;
            out[copied++] = record;
        }
    }
    return copied;
}

}  // namespace

int FakeInterfererBuffer::cpyInterferers(Interferer* out, int max)
{
    return CopyRecords(current, {}, out, max);
}

int FakeInterfererBuffer::cpyAllInterferers(Interferer* out, int max)
{
    ++allCopies;
    return CopyRecords(current, history, out, max);
}

int FakeBssBuffer::cpyBss(Bss* out, int max)
{
    ++copies;
    return CopyRecords(networks, {}, out, max);
}

}  // namespace testcommon
