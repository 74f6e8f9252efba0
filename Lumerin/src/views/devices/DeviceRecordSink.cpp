/*
 * Two sinks copy the record behind word1 onto the heap during the callback and hand the copy to a
 * mutex-guarded inbox.
 */
#include "devices/DeviceRecordSink.h"

void DeviceRecordInbox::Put(std::unique_ptr<NetworkDevice> record, DeviceKind kind)
{
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        wasEmpty = m_records.empty();
        m_records.push_back(PostedDeviceRecord{std::move(record), kind});
    }
    // Called with the lock released, so a notice that leads straight to TakeAll cannot deadlock.
    if (wasEmpty && m_notice)
        m_notice();
}

std::vector<PostedDeviceRecord> DeviceRecordInbox::TakeAll()
{
    std::vector<PostedDeviceRecord> taken;
    std::lock_guard<std::mutex> hold(m_lock);
    // The swap empties m_records, so the next Put finds it empty and gives a new notice.
    taken.swap(m_records);
    return taken;
}

void BssRecordSink::notify()
{
    // No record: the request's answer to a message without a BSSID.
    if (word1 == 0)
        return;
    const Bss& record = *reinterpret_cast<const Bss*>(word1);
    if (record.macValid == 0)
        return;
    m_inbox.Put(std::make_unique<Bss>(record), DeviceKind::Bss);
}

void InterfererRecordSink::notify()
{
    if (word1 == 0)
        return;
    m_inbox.Put(std::make_unique<Interferer>(*reinterpret_cast<const Interferer*>(word1)), DeviceKind::Interferer);
}
