#pragma once
// The devices view's two device buffers with their sinks: opened on the session when the view
// starts, closed before the sinks go (a buffer's close returns once no notify is in flight),
// the first fill's copy of everything they hold, and the records posted since. It is also the
// source of the channel devices text while they are open. GUI thread, except the
// sinks, which the session calls on its delivery thread.

#include "devices/DeviceRecordSink.h"
#include "texts/ChannelDevicesText.h"

#include <Kestor/Kestor.h>

#include <functional>
#include <vector>

class DevicesFeed : public ChannelDeviceSource {
public:
    // notice: asks the GUI thread to take the posted records (a queued call); from any thread.
    explicit DevicesFeed(std::function<void()> notice);
    ~DevicesFeed() override;
    DevicesFeed(const DevicesFeed&) = delete;
    DevicesFeed& operator=(const DevicesFeed&) = delete;

    // Both buffers on the session; false when it refuses the interferers. The networks' buffer is
    // left out, and Networks() null, when the session monitors no Wi-Fi band.
    bool Open(Kestor& session);
    // Closes both buffers and frees whatever was posted and not taken.
    void Close();
    bool IsOpen() const { return m_interferers != nullptr; }

    // Every interferer the buffer holds, current and history, then every network, each a
    // record of its own.
    std::vector<PostedDeviceRecord> CopyAll();
    // The records posted since the last take, oldest first.
    std::vector<PostedDeviceRecord> TakePosted() { return m_inbox.TakeAll(); }

    InterfererBuffer* Interferers() override { return m_interferers; }
    BssBuffer* Networks() override { return m_networks; }

private:
    DeviceRecordInbox m_inbox;
    BssRecordSink m_networkSink;
    InterfererRecordSink m_interfererSink;
    BssBuffer* m_networks = nullptr;
    InterfererBuffer* m_interferers = nullptr;
};
