#pragma once
// What the channels view's tests share: the program's band/channel manager on the shipped
// definitions (or a copy whose channel 6 is renamed), alert settings on a chosen sensor type,
// summaries by channel name and a fake summary buffer holding them.

#include "channels/ChannelCells.h"
#include "channels/ChannelTable.h"
#include "common/FakeDeviceBuffers.h"
#include "common/ProgramBbcManager.h"
#include "common/XercesTestEnvironment.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace channelstest {

// A program folder whose definitions name channel 6's short name `name`.
inline std::filesystem::path ProgramFolderRenamingChannel6(const QTemporaryDir& folder, const QByteArray& name)
{
    QFile shipped(QString::fromStdString(testcommon::ProgramBbcManager::ShippedProgramFolder().string() + "/rfDefinitions/Definitions.bbc.all"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray text = shipped.readAll();
    text.replace("<LeastName>6</LeastName>", "<LeastName>" + name + "</LeastName>");
    const QString definitions = folder.filePath(QStringLiteral("rfDefinitions"));
    std::filesystem::create_directories(definitions.toStdString());
    QFile copy(definitions + QStringLiteral("/Definitions.bbc.all"));
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    return folder.path().toStdString();
}

class ChannelWorld {
public:
    explicit ChannelWorld(const std::filesystem::path& programFolder = testcommon::ProgramBbcManager::ShippedProgramFolder())
        : bbc(programFolder)
    {
        alerts.SetSensorTypeSource([this] { return sensorType; });
        buffer.callerOwned = true;
        monitored = ChannelTable::MonitoredRuntimeIds(bbc.Manager());
    }

    ChannelCellSources Sources() { return {&bbc.Manager(), &alerts}; }

    // The runtime id of a monitored channel by its short name; 0 when none.
    std::int32_t RuntimeId(const QString& leastName) const
    {
        for (const BBCChannel* channel : bbc.Manager().GetMonitoredChannels()) {
            std::int32_t id = 0;
            if (channel->GetLeastName() == leastName && channel->GetRuntimeId(id))
                return id;
        }
        return 0;
    }

    // A defined channel with a runtime id that is not monitored; 0 when none.
    std::int32_t UnmonitoredRuntimeId() const
    {
        for (const BBCChannel* channel : bbc.Manager().GetChannelList()) {
            std::int32_t id = 0;
            if (channel->GetRuntimeId(id) && !bbc.Manager().IsMonitored(channel->GetId()))
                return id;
        }
        return 0;
    }

    ChannelSummary& Add(const QString& leastName) { return AddId(RuntimeId(leastName)); }
    ChannelSummary& AddId(std::int32_t runtimeId)
    {
        buffer.channelRecords.emplace_back(runtimeId);
        return buffer.channelRecords.back();
    }

    // Starts the table on the monitored channels and refreshes it from the buffer.
    void Fill(ChannelTable& table)
    {
        table.Start(monitored);
        Refresh(table);
    }
    void Refresh(ChannelTable& table)
    {
        const BBCManager& manager = bbc.Manager();
        table.Refresh(buffer, [&manager](std::int32_t id) { return ChannelTable::IsMonitored(manager, id); });
    }

    testcommon::ProgramBbcManager bbc;
    std::int32_t sensorType = CAlertSettings::kSensorTypeWifi;
    CAlertSettings alerts;
    std::vector<std::int32_t> monitored;
    testcommon::FakeSummaryBuffer buffer;
};

}  // namespace channelstest
