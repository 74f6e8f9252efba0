/*
 * Both functions pass a session's count and copy calls to CopyTable, which returns a vector of its
 * own, cut to what the copy answered.
 */
#include "session/SessionRecords.h"

#include <algorithm>

namespace {

// The count first, then the copy, which may hold fewer (the table changed between the two).
template <typename Record, typename Count, typename Copy>
std::vector<Record> CopyTable(Count count, Copy copy)
{
    // A negative count becomes 0; copy is then still called, with a maximum of 0.
    const int wanted = std::max(count(), 0);
    std::vector<Record> records(static_cast<std::size_t>(wanted));
    // copy fills the vector before it shrinks. With wanted 5, an answer of 3 keeps 3, -1 none and
    // 9 only 5.
    records.resize(static_cast<std::size_t>(std::clamp(copy(records.data(), wanted), 0, wanted)));
    return records;
}

}  // namespace

std::vector<kestor::DeviceCategory> CopyDeviceCategories(Kestor& session)
{
    return CopyTable<kestor::DeviceCategory>([&] { return session.getDeviceCategoryCount(); },
                                             [&](kestor::DeviceCategory* out, int max) { return session.cpyDeviceCategories(out, max); });
}

std::vector<kestor::Classifier> CopyClassifiers(Kestor& session)
{
    return CopyTable<kestor::Classifier>([&] { return session.getClassifierCount(); },
                                         [&](kestor::Classifier* out, int max) { return session.cpyClassifiers(out, max); });
}
