#pragma once
// The road of the session's device records to the GUI thread. The requests call a sink's
// notify on their delivery thread (under their own lock); the sink copies the record into the
// inbox and, when the inbox was empty, posts one notice; it never blocks on the GUI thread.
// The GUI thread takes the whole inbox, in arrival order, on each notice. What nobody takes
// is freed with the inbox.

#include "texts/DeviceRow.h"

#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDevices.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct PostedDeviceRecord {
    std::unique_ptr<NetworkDevice> record;
    DeviceKind kind = DeviceKind::Bss;
};

class DeviceRecordInbox {
public:
    // notice: asks the GUI thread to take the inbox (a queued call); from any thread.
    explicit DeviceRecordInbox(std::function<void()> notice) : m_notice(std::move(notice)) {}
    DeviceRecordInbox(const DeviceRecordInbox&) = delete;
    DeviceRecordInbox& operator=(const DeviceRecordInbox&) = delete;

    // Any thread.
    void Put(std::unique_ptr<NetworkDevice> record, DeviceKind kind);
    // Everything posted so far, oldest first.
    std::vector<PostedDeviceRecord> TakeAll();

private:
    std::function<void()> m_notice;
    std::mutex m_lock;
    std::vector<PostedDeviceRecord> m_records;
};

// A network's record is posted only when its BSSID is known.
class BssRecordSink : public NotificationCallback {
public:
    explicit BssRecordSink(DeviceRecordInbox& inbox) : m_inbox(inbox) {}
    void notify() override;

private:
    DeviceRecordInbox& m_inbox;
};

class InterfererRecordSink : public NotificationCallback {
public:
    explicit InterfererRecordSink(DeviceRecordInbox& inbox) : m_inbox(inbox) {}
    void notify() override;

private:
    DeviceRecordInbox& m_inbox;
};
