#include "texts/DeviceTextSources.h"

#include "bbc/BBCManager.h"
#include "session/BKestorPtr.h"

DeviceTextSources DeviceTextSources::Current()
{
    return DeviceTextSources{BKestorPtr().Get(), BBCManager::GetInstance()};
}

const kestor::Classifier* DeviceTextSources::Classifier(int classifierId) const
{
    return session != nullptr ? session->getClassifier(classifierId) : nullptr;
}

QString DeviceTextSources::CategoryName(int categoryId) const
{
    const char16_t* name = session != nullptr ? session->getDeviceCategoryName(categoryId) : nullptr;
    return name != nullptr ? QString::fromUtf16(name) : QString();
}

const BBCChannel* DeviceTextSources::Channel(std::uint32_t runtimeId) const
{
    constexpr std::uint32_t kLargestRuntimeId = 0xFFFF;
    if (channels == nullptr || runtimeId > kLargestRuntimeId)
        return nullptr;
    return channels->GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId));
}

const BBCChannel* DeviceTextSources::MonitoredChannel(std::uint32_t runtimeId) const
{
    const BBCChannel* channel = Channel(runtimeId);
    return channel != nullptr && channels->IsMonitored(channel->GetId()) ? channel : nullptr;
}
