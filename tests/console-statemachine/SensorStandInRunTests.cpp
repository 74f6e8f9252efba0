// The machine on the real session library against the sensor stand-in on loopback: live,
// a short recording, its play-back in the recording's zone, an instant replay kept as a file,
// and a disconnect that leaves neither a session thread nor a recording's values behind.

#include "common/ProcessThreads.h"
#include "common/ConsoleStandInSession.h"

#include "bbc/BBCManager.h"
#include "bbc/BBCSessionSource.h"
#include "bbc/BBCSettings.h"
#include "format/DisplayTimeZone.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStatePorts.h"
#include "settings/BLocalSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Machine = BSensorStateMachine;

kestor::time32 RecordingStart()
{
    CaptureInfo info;
    return BKestorPtr()->getCaptureInfo(&info) ? info.recordStartTime : 0;
}

QByteArray FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SensorStandInRun, LiveRecordingPlaybackReplayAndDisconnect)
{
    testcommon::ConsoleStandInSession standIn;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path root = folder.path().toStdString();

    // The user's settings as the recording will carry them; the address changes afterwards.
    BLocalSettings store(root / "LocalSettings");
    store.SetRemoteIP(QStringLiteral("10.3.3.3"));
    store.SetFifoEnabled(true);
    store.SetFifoInterval(1);
    ASSERT_TRUE(store.Save());

    BBCSettings bbcSettings;
    Machine* machinePointer = nullptr;
    BBCManager manager(bbcSettings, BBCSessionSource::Holder(),
                       [&machinePointer] { return machinePointer && machinePointer->IsSlave(); },
                       std::filesystem::path(TEST_BINARY_DIR) / "bin" / "rfDefinitions" / BBCManager::kDefinitionsFileName);
    BBCMonitoring monitoring(&manager);
    BKestorHolder holder;
    format::DisplayTimeZone timeZone;
    SensorStatePorts ports;
    ports.holder = &holder;
    ports.monitoring = &monitoring;
    ports.store = &store;
    ports.timeZone = &timeZone;
    ports.fileVersion = ConsoleFileVersion();
    Machine machine(ports);
    machinePointer = &machine;

    const std::size_t threadsBefore = testcommon::processThreadCount();
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kLive);
    EXPECT_TRUE(machine.IsSessionRunning());
    EXPECT_FALSE(machine.IsSlave());
    EXPECT_EQ(machine.GetSensorType(), Machine::kSensorTypeWifi);
    EXPECT_GT(manager.GetMonitoredBandCount(), 0);

    // A short recording, ended by going live again.
    const QString recording = folder.filePath(QStringLiteral("run.qrd"));
    ASSERT_EQ(machine.StartRecording(recording, 0, 0), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kRecording);
    // Three seconds of sensor data in it: the jump below lands within it.
    const kestor::time32 recordingFrom = machine.GetDataTime();
    ASSERT_TRUE(testcommon::eventually([&] { return machine.GetDataTime() >= recordingFrom + 3; }, 30s));
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kLive);
    ASSERT_TRUE(std::filesystem::exists(recording.toStdString()));
    store.SetRemoteIP(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(store.Save());

    // Its play-back, shown in the zone it was recorded in, with the recording's settings.
    ASSERT_EQ(machine.BeginPlayback(recording), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kPlayback);
    EXPECT_FALSE(machine.IsInstantReplay());
    EXPECT_TRUE(machine.IsSessionRunning());
    tzset();
    const std::optional<format::TimeZoneValues> zone = timeZone.RecordingZone();
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->secondsWest, static_cast<std::int32_t>(::timezone));
    EXPECT_EQ(store.GetRemoteIP(), QStringLiteral("10.3.3.3"));
    const kestor::time32 start = RecordingStart();
    ASSERT_NE(start, 0);
    const auto jumpedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(machine.Jump(1), Machine::kDone);
    const kestor::time32 afterJump = machine.GetDataTime();
    const auto sinceJump = std::chrono::ceil<std::chrono::seconds>(std::chrono::steady_clock::now() - jumpedAt);
    // Playing on from there: at most a second further than the real time since the jump allows
    // (a busy machine may take seconds between the two calls).
    EXPECT_GE(afterJump, start + 1);
    EXPECT_LE(afterJump, start + 2 + static_cast<kestor::time32>(sinceJump.count()));
    ASSERT_EQ(machine.Pause(true), Machine::kDone);
    EXPECT_TRUE(machine.IsPaused());
    EXPECT_EQ(machine.Pause(true), Machine::kRefused);
    const kestor::time32 pausedAt = machine.GetDataTime();
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(machine.GetDataTime(), pausedAt);
    ASSERT_EQ(machine.Pause(false), Machine::kDone);
    EXPECT_FALSE(machine.IsPaused());
    EXPECT_TRUE(testcommon::eventually([&] { return machine.GetDataTime() > pausedAt; }, 5s));

    // Back live: the system zone and the user's own address again.
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kLive);
    EXPECT_FALSE(timeZone.RecordingZone().has_value());
    EXPECT_EQ(store.GetRemoteIP(), QStringLiteral("127.0.0.2"));

    // An instant replay of the pre-record buffer, kept as a recording of its own.
    ASSERT_TRUE(testcommon::eventually([] { return BKestorPtr()->getFifoTime() != 0; }, 10s));
    ASSERT_EQ(machine.InstantReplay(0), Machine::kDone);
    EXPECT_TRUE(machine.IsInstantReplay());
    EXPECT_TRUE(machine.IsSessionRunning());
    EXPECT_EQ(machine.GetSensorName(), QStringLiteral("127.0.0.2"));
    const QString kept = folder.filePath(QStringLiteral("replay.qrd"));
    ASSERT_EQ(machine.SaveReplay(kept), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kPlayback);
    EXPECT_FALSE(machine.IsInstantReplay());
    EXPECT_TRUE(std::filesystem::exists(kept.toStdString()));

    ASSERT_EQ(machine.Disconnect(false), Machine::kDone);
    EXPECT_EQ(machine.GetState(), Machine::kIdle);
    EXPECT_FALSE(machine.IsSessionRunning());
    EXPECT_EQ(BKestorPtr().Get(), nullptr);
    EXPECT_TRUE(testcommon::eventually([&] { return testcommon::processThreadCount() == threadsBefore; }, 10s))
        << testcommon::processThreadCount() << " threads, " << threadsBefore << " before the session";

    const QByteArray saved = FileText(store.GetSettingsFilePath());
    EXPECT_TRUE(saved.contains("127.0.0.2")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("10.3.3.3")) << saved.toStdString();
}

}  // namespace
