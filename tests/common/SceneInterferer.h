#pragma once
// A classified interferer (or a named network) of the stand-in's scene from the live session's
// buffers, once the session reports one; none when it does not within the time. Header only: the
// user links the console foundation and the session library.

#include "session/BKestorPtr.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDevices.h>

#include <QTest>

#include <optional>
#include <vector>

namespace testcommon {

// The last record of the session's buffer (opened and copied through the members given) that
// `wanted` accepts, once there is one; none when there is none within the time.
template <typename Record, typename Buffer, typename Wanted>
std::optional<Record> SceneRecord(Buffer* (Kestor::*open)(NotificationCallback*), int (Buffer::*copy)(Record*, int),
                                  Wanted wanted, int timeoutMs)
{
    class Unheard final : public NotificationCallback {
    public:
        void notify() override {}
    };
    constexpr int kMostRecords = 100;
    Unheard sink;
    BKestorPtr session;
    Buffer* buffer = session ? (session.Get()->*open)(&sink) : nullptr;
    if (buffer == nullptr)
        return std::nullopt;
    std::optional<Record> found;
    (void)QTest::qWaitFor(
        [&] {
            std::vector<Record> records(kMostRecords);
            records.resize(static_cast<std::size_t>((buffer->*copy)(records.data(), kMostRecords)));
            for (const Record& record : records) {
                if (wanted(record))
                    found = record;
            }
            return found.has_value();
        },
        timeoutMs);
    buffer->close();
    return found;
}

inline std::optional<Interferer> SceneInterferer(int timeoutMs)
{
    return SceneRecord<Interferer>(
        &Kestor::openInterfererBuffer, &InterfererBuffer::cpyInterferers,
        [](const Interferer& record) { return record.templateId != 0 && record.instanceId != 0; }, timeoutMs);
}

// A network of the scene with a name, up.
inline std::optional<Bss> SceneAccessPoint(int timeoutMs)
{
    return SceneRecord<Bss>(
        &Kestor::openBssBuffer, &BssBuffer::cpyBss,
        [](const Bss& record) { return record.ssidLength > 0 && record.active == 1; }, timeoutMs);
}

}  // namespace testcommon
