/*
 * Answers the device texts' look-ups either live, by asking the session and the channel manager at
 * each call, or from tables that Frozen() copied out of them once. Each look-up tests m_frozen
 * first, so a frozen object does not touch the session or the manager. Copies of a frozen object
 * share one set of tables, which stays unchanged after it is built; a pointer returned from it is
 * valid while one of those copies lives.
 */
#include "texts/DeviceTextSources.h"

#include "bbc/BBCManager.h"
#include "session/BKestorPtr.h"

#include <unordered_map>
#include <vector>

struct DeviceTextTables {
    // Holds the channel by value together with its monitored state, both taken in the same pass,
    // so the frozen look-ups need no manager.
    struct RegisteredChannel {
        BBCChannel channel;
        bool monitored = false;
    };

    std::vector<kestor::Classifier> classifiers;
    // The first classifier of each id, as the session's own look-up finds it.
    std::unordered_map<int, std::size_t> classifierAt;
    std::unordered_map<int, QString> categoryNames;
    std::unordered_map<std::uint16_t, RegisteredChannel> channels;
};

namespace {

constexpr std::uint32_t kLargestRuntimeId = 0xFFFF;

// Either pointer may be null; its tables then stay empty and the look-ups in them find nothing.
std::shared_ptr<const DeviceTextTables> FreezeTables(Kestor* session, const BBCManager* manager)
{
    auto tables = std::make_shared<DeviceTextTables>();
    if (session != nullptr) {
        tables->classifiers = CopyClassifiers(*session);
        // emplace leaves an existing key alone: for ids 7, 9, 7 at indexes 0, 1, 2, id 7 keeps
        // index 0.
        for (std::size_t i = 0; i < tables->classifiers.size(); ++i)
            tables->classifierAt.emplace(static_cast<int>(tables->classifiers[i].templateId), i);
        for (const kestor::DeviceCategory& category : CopyDeviceCategories(*session))
            tables->categoryNames.emplace(static_cast<int>(category.id), RecordText(category.name));
    }
    if (manager != nullptr)
        manager->ForEachRuntimeChannel([&](std::uint16_t runtimeId, const BBCChannel& channel) {
            tables->channels.emplace(runtimeId, DeviceTextTables::RegisteredChannel{channel, manager->IsMonitored(channel.GetId())});
        });
    return tables;
}

const DeviceTextTables::RegisteredChannel* FrozenChannel(const DeviceTextTables& tables, std::uint32_t runtimeId)
{
    // Must come before the cast, which would turn 0x10005 into 5 and find another channel.
    if (runtimeId > kLargestRuntimeId)
        return nullptr;
    const auto found = tables.channels.find(static_cast<std::uint16_t>(runtimeId));
    return found == tables.channels.end() ? nullptr : &found->second;
}

}  // namespace

DeviceTextSources DeviceTextSources::Current()
{
    return DeviceTextSources{BKestorPtr().Get(), BBCManager::GetInstance()};
}

DeviceTextSources DeviceTextSources::Frozen() const
{
    // The session and channels of a frozen object are null, so freezing it again would build empty
    // tables; the copy shares the existing ones instead.
    if (m_frozen)
        return *this;
    DeviceTextSources frozen;
    frozen.m_frozen = FreezeTables(session, channels);
    return frozen;
}

const kestor::Classifier* DeviceTextSources::Classifier(int classifierId) const
{
    if (m_frozen) {
        const auto found = m_frozen->classifierAt.find(classifierId);
        return found == m_frozen->classifierAt.end() ? nullptr : &m_frozen->classifiers[found->second];
    }
    return session != nullptr ? session->getClassifier(classifierId) : nullptr;
}

QString DeviceTextSources::CategoryName(int categoryId) const
{
    if (m_frozen) {
        const auto found = m_frozen->categoryNames.find(categoryId);
        return found == m_frozen->categoryNames.end() ? QString() : found->second;
    }
    const char16_t* name = session != nullptr ? session->getDeviceCategoryName(categoryId) : nullptr;
    return name != nullptr ? QString::fromUtf16(name) : QString();
}

const BBCChannel* DeviceTextSources::Channel(std::uint32_t runtimeId) const
{
    if (m_frozen) {
        const DeviceTextTables::RegisteredChannel* registered = FrozenChannel(*m_frozen, runtimeId);
        return registered != nullptr ? &registered->channel : nullptr;
    }
    if (channels == nullptr || runtimeId > kLargestRuntimeId)
        return nullptr;
    return channels->GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId));
}

const BBCChannel* DeviceTextSources::MonitoredChannel(std::uint32_t runtimeId) const
{
    if (m_frozen) {
        const DeviceTextTables::RegisteredChannel* registered = FrozenChannel(*m_frozen, runtimeId);
        return registered != nullptr && registered->monitored ? &registered->channel : nullptr;
    }
    const BBCChannel* channel = Channel(runtimeId);
    // A channel that is not null implies a manager, since Channel() returns null without one; that
    // is why channels is used here without its own test.
    return channel != nullptr && channels->IsMonitored(channel->GetId()) ? channel : nullptr;
}
