#pragma once
// A classified interferer of the stand-in's scene from the live session's interferer buffer, once
// the session reports one; none when it does not within the time. Header only: the user links
// the console foundation and the session library.

#include "session/BKestorPtr.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDevices.h>

#include <QTest>

#include <optional>
#include <vector>

namespace testcommon {

inline std::optional<Interferer> SceneInterferer(int timeoutMs)
{
    class Unheard final : public NotificationCallback {
    public:
        void notify() override {}
    };
    Unheard sink;
    BKestorPtr session;
    InterfererBuffer* buffer = session ? session->openInterfererBuffer(&sink) : nullptr;
    if (buffer == nullptr)
        return std::nullopt;
    std::optional<Interferer> found;
    (void)QTest::qWaitFor(
        [&] {
            std::vector<Interferer> records(100);
            records.resize(static_cast<std::size_t>(buffer->cpyInterferers(records.data(), 100)));
            for (const Interferer& record : records) {
                if (record.templateId != 0 && record.instanceId != 0)
                    found = record;
            }
            return found.has_value();
        },
        timeoutMs);
    buffer->close();
    return found;
}

}  // namespace testcommon
