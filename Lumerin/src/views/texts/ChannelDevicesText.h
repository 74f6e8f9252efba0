#pragma once
// The text of the devices heard on a channel, which the plot windows show while the mouse is over
// a channel: at most five lines, busiest or strongest first. The devices come from the devices
// view's two buffers; the text of the last question is kept, so a hover that asks again in the
// same second copies nothing.

#include "bbc/BBCChannelizationID.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorBuffers.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Where the devices come from: the devices view while the session runs and both of its buffers
// are open.
class ChannelDeviceSource {
public:
    virtual ~ChannelDeviceSource() = default;
    // Both null unless the session runs and the view has both buffers open.
    virtual InterfererBuffer* Interferers() = 0;
    virtual BssBuffer* Networks() = 0;
};

class ChannelDevicesText {
public:
    enum SortKind { ByDutyCycle = 0, ByPower = 1 };
    static constexpr int kMostLines = 5;

    // dataTime: the time of the data shown (seconds since 1970), asked when a call passes time 0.
    ChannelDevicesText(ChannelDeviceSource& source, std::function<std::int64_t()> dataTime);

    // The devices on the channel at `time` (0: the data shown now).
    QString Text(const BBCChannelizationID& channel, std::int64_t time, int sortKind, const DeviceTextSources& sources);
    // The devices went (the view stopped): the next question composes its text anew.
    void Forget() { m_cache.reset(); }

private:
    struct CachedText {
        BBCChannelizationID channel;
        int sortKind = ByPower;
        std::int64_t time = 0;
        QString text;
    };

    QString Compose(const BBCChannelizationID& channel, std::int64_t time, int sortKind,
                    const DeviceTextSources& sources);

    ChannelDeviceSource& m_source;
    std::function<std::int64_t()> m_dataTime;
    std::optional<CachedText> m_cache;
};
