/*
 * Connects two session buffers to sinks that share one inbox. Opening attaches the sinks, CopyAll
 * reads what the buffers hold at that moment, and closing detaches the buffers before emptying the
 * inbox. The interferer buffer alone decides whether the feed counts as open.
 */
#include "devices/DevicesFeed.h"

#include <algorithm>

DevicesFeed::DevicesFeed(std::function<void()> notice)
    : m_inbox(std::move(notice)), m_networkSink(m_inbox), m_interfererSink(m_inbox)
{
}

DevicesFeed::~DevicesFeed()
{
    Close();
}

bool DevicesFeed::Open(Kestor& session)
{
    // Reopening starts clean, so records from an earlier session are not mixed with the new one's.
    Close();
    m_interferers = session.openInterfererBuffer(&m_interfererSink);
    if (!IsOpen())
        return false;
    // An RFID sensor monitors no Wi-Fi band, so the session has no networks to give.
    m_networks = session.openBssBuffer(&m_networkSink);
    return true;
}

void DevicesFeed::Close()
{
    if (m_networks) {
        m_networks->close();
        m_networks = nullptr;
    }
    if (m_interferers) {
        m_interferers->close();
        m_interferers = nullptr;
    }
    // Comes after both closes, when no sink can post any more; the returned records are dropped
    // here.
    m_inbox.TakeAll();
}

std::vector<PostedDeviceRecord> DevicesFeed::CopyAll()
{
    std::vector<PostedDeviceRecord> records;
    if (!IsOpen())
        return records;
    std::vector<Interferer> interferers(static_cast<std::size_t>(std::max(0, m_interferers->getAllInterfererCount())));
    // The count and the copy are separate calls and may disagree, so the vector is cut to what was
    // copied: room for 10 and a result of 7 leaves 7, a negative result leaves none.
    interferers.resize(static_cast<std::size_t>(
        std::clamp(m_interferers->cpyAllInterferers(interferers.data(), static_cast<int>(interferers.size())), 0,
                   static_cast<int>(interferers.size()))));
    std::vector<Bss> networks;
    if (m_networks) {
        networks.resize(static_cast<std::size_t>(std::max(0, m_networks->getBssCount())));
        networks.resize(static_cast<std::size_t>(
            std::clamp(m_networks->cpyBss(networks.data(), static_cast<int>(networks.size())), 0,
                       static_cast<int>(networks.size()))));
    }
    records.reserve(interferers.size() + networks.size());
    for (const Interferer& record : interferers)
        records.push_back(PostedDeviceRecord{std::make_unique<Interferer>(record), DeviceKind::Interferer});
    for (const Bss& record : networks)
        records.push_back(PostedDeviceRecord{std::make_unique<Bss>(record), DeviceKind::Bss});
    return records;
}
