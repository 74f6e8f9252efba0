// The traps' console context over the real sensor state machine, band and channel manager and
// string table, with fake sessions: the clock, state and sensor type the manager and the
// generator read, the channel lookups by runtime id, and the channel, modulation and category
// texts they make of them.

#include "snmp-agent/SessionRig.h"

#include "common/ChannelRunCases.h"
#include "common/FakeSessionLibrary.h"
#include "common/ProgramBbcManager.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStatePorts.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "traps/ConsoleTrapContext.h"
#include "traps/TrapBindings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/XercesTestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace {

// Whole seconds since the Unix epoch, the unit GetDataTime is compared in. Callers allow a
// difference of 2 because the clock can tick between the two reads.
std::int64_t ContextNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Stores the ids in the order given and counts them as it goes, so the list must be no longer than
// channelIds. An empty list leaves a count of 0, which TrapChannelText turns into "None".
Interferer RecordOnChannels(std::initializer_list<std::int32_t> runtimeIds)
{
    Interferer record;
    record.channelCount = 0;
    for (std::int32_t id : runtimeIds)
        record.channelIds[record.channelCount++] = static_cast<std::uint32_t>(id);
    return record;
}

// Both pointers may be null: without a machine the context reports idle, an unknown sensor type
// and the system time, and without a manager each channel lookup comes back empty or false.
TEST(ConsoleTrapContext, WithoutMachineOrManagerIsIdleOnTheSystemClock)
{
    const StringTable strings;
    ConsoleTrapContext context(nullptr, nullptr, strings);
    EXPECT_EQ(context.GetSensorState(), sensor_state::IDLE);
    EXPECT_EQ(context.GetSensorType(), BSensorStateMachine::kSensorTypeUnknown);
    EXPECT_NEAR(static_cast<double>(context.GetDataTime()), static_cast<double>(ContextNow()), 2.0);
    EXPECT_FALSE(context.GetChannelLeastName(1).has_value());
    EXPECT_FALSE(context.IsMonitoredChannel(1));
    EXPECT_FALSE(context.IsNextChannel(2, 1));
}

TEST(ConsoleTrapContext, ChannelsByRuntimeIdAndTheirTexts)
{
    snmp_rig::SessionRig rig;
    ASSERT_TRUE(rig.Monitor());
    const StringTable strings;
    ConsoleTrapContext context(nullptr, rig.manager.get(), strings);
    // Indexed by channel number with entry 0 unused, so id[3] is the runtime id of channel 3.
    std::int32_t id[7] = {};
    for (int n = 1; n <= 6; ++n) {
        id[n] = rig.RuntimeIdOf(QString::number(n));
        // Checked before the casts below, since a negative id would turn into a large unsigned
        // one.
        ASSERT_GT(id[n], 0) << "channel " << n;
        EXPECT_EQ(context.GetChannelLeastName(static_cast<std::uint32_t>(id[n])), std::to_string(n));
        EXPECT_TRUE(context.IsMonitoredChannel(static_cast<std::uint32_t>(id[n])));
    }
    EXPECT_FALSE(context.GetChannelLeastName(999).has_value());
    EXPECT_FALSE(context.IsMonitoredChannel(999));
    auto u = [&](int n) { return static_cast<std::uint32_t>(id[n]); };
    // The later channel is the first argument and its predecessor the second. Swapping them,
    // skipping a channel (3 after 1) or naming an unknown predecessor gives false.
    EXPECT_TRUE(context.IsNextChannel(u(2), u(1)));
    EXPECT_FALSE(context.IsNextChannel(u(1), u(2)));
    EXPECT_FALSE(context.IsNextChannel(u(3), u(1)));
    EXPECT_FALSE(context.IsNextChannel(u(2), 999));

    // Channels 1, 2 and 3 each follow the one before and fold into "1-3"; 6 does not follow 3, so
    // it starts a new run after the separator.
    EXPECT_EQ(TrapChannelText(RecordOnChannels({id[1], id[2], id[3], id[6]}), context), "1-3, 6");
    EXPECT_EQ(TrapChannelText(RecordOnChannels({}), context), "None");

    // Every modulation has a text of its own; the unknown ones share the first.
    std::set<std::string> modulations;
    // The set drops duplicates, so eleven entries for the values 0 to 10 prove that no two of them
    // share a text.
    for (int modulation = 0; modulation <= 10; ++modulation)
        modulations.insert(TrapModulationText(modulation, context));
    EXPECT_EQ(modulations.size(), 11u);
    EXPECT_FALSE(modulations.count(""));
    EXPECT_EQ(TrapModulationText(11, context), TrapModulationText(0, context));
    EXPECT_EQ(context.Text(592), "Unknown Category");

    // A new set-up deletes the definitions; the context looks them up again.
    rig.manager->Clear();
    // The id was saved before the clear, so this shows that an id which no longer has a definition
    // yields an empty result.
    EXPECT_FALSE(context.GetChannelLeastName(u(1)).has_value());
}

TEST(ConsoleTrapContext, ChannelRunsFollowTheDeviceViewsRule)
{
    // The shipped definitions and the default plans, as the device views' table reads them.
    testcommon::ProgramBbcManager program;
    ASSERT_TRUE(program.monitoring);
    const StringTable strings;
    ConsoleTrapContext context(nullptr, &program.Manager(), strings);
    for (const testcommon::ChannelRunCase& c : testcommon::ChannelRunCases()) {
        // The ids are taken from the same manager the context reads, because a runtime id is only
        // meaningful there.
        const std::vector<std::uint32_t> ids = testcommon::ChannelRunIds(program.Manager(), c);
        // A case whose channels are not all defined stops here, instead of showing up below as a
        // puzzling difference in the text.
        ASSERT_TRUE(testcommon::AllChannelsKnown(c, ids)) << c.expected;
        // RecordOnChannels takes only an initializer list, so the vector is copied into an empty
        // record and the count is set by hand; without the count the record would still read as
        // having no channels.
        Interferer record = RecordOnChannels({});
        std::copy(ids.begin(), ids.end(), record.channelIds);
        record.channelCount = static_cast<std::int32_t>(ids.size());
        // The shared cases are neutral about separators; this puts in the two that the traps use,
        // "-" inside a run and ", " between runs.
        EXPECT_EQ(TrapChannelText(record, context), testcommon::ChannelRunText(c.expected, "-", ", "));
    }
}

// The program's state machine on fake sessions through the session holder.
class ConsoleTrapContextMachine : public ::testing::Test {
protected:
    // The order matters: the fakes are attached before a session can be opened, monitoring needs
    // the manager, and the machine receives plain pointers through its ports, so the holder,
    // monitoring and store must exist before it and outlive it.
    ConsoleTrapContextMachine()
    {
        library.live = &live;
        library.playback = &playback;
        // A fixed capture time, so the playback clock can be compared exactly, unlike the live
        // one.
        playback.canned.captureInfo.currentTime = 1'600'000'123;
        playback.canned.captureInfo.secondsWest = -1;
        // The settings live in a temporary folder, so a run starts clean and leaves nothing
        // behind.
        store = std::make_unique<BLocalSettings>(std::filesystem::path(folder.path().toStdString()));
        manager = std::make_unique<BBCManager>(
            settings, BBCSessionSource::Holder(), [] { return false; },
            std::filesystem::path(TEST_SOURCE_DIR) / "snmp-agent" / "fixtures" / "Definitions.bbc.all");
        monitoring = std::make_unique<BBCMonitoring>(manager.get());
        SensorStatePorts ports;
        ports.holder = &holder;
        ports.monitoring = monitoring.get();
        ports.store = store.get();
        machine = std::make_unique<BSensorStateMachine>(ports);
    }
    // The machine goes first, while the objects behind its port pointers are still alive.
    ~ConsoleTrapContextMachine() override { machine.reset(); }

    // Members are destroyed in reverse order of declaration, so the folder outlives the store that
    // was opened in it, and the fakes outlive the holder.
    QTemporaryDir folder;
    ::testing::NiceMock<testcommon::FakeKestor> live;
    ::testing::NiceMock<testcommon::FakeKestor> playback;
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
    BKestorHolder holder;
    std::unique_ptr<BLocalSettings> store;
    BBCSettings settings;
    std::unique_ptr<BBCManager> manager;
    std::unique_ptr<BBCMonitoring> monitoring;
    std::unique_ptr<BSensorStateMachine> machine;
};

TEST_F(ConsoleTrapContextMachine, StateTypeAndClockFollowTheMachine)
{
    const StringTable strings;
    // The same context is kept through each transition below, so it has to ask the machine on each
    // call and cannot keep the state it was built with.
    ConsoleTrapContext context(machine.get(), manager.get(), strings);
    EXPECT_EQ(context.GetSensorState(), sensor_state::IDLE);

    ASSERT_EQ(machine->GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_EQ(context.GetSensorState(), sensor_state::LIVE);
    EXPECT_EQ(context.GetSensorType(), kSensorTypeWifi);
    EXPECT_NEAR(static_cast<double>(context.GetDataTime()), static_cast<double>(ContextNow()), 2.0);
    EXPECT_TRUE(context.GetChannelLeastName(1).has_value()) << "the live session's channels";

    // Playback begins straight from live, with no disconnect in between; the context's clock must
    // then leave the system time and report the recording's 1600000123.
    ASSERT_EQ(machine->BeginPlayback(QStringLiteral("/recordings/office.qrd")), BSensorStateMachine::kDone);
    EXPECT_EQ(context.GetSensorState(), sensor_state::PLAYBACK);
    EXPECT_EQ(context.GetDataTime(), 1'600'000'123);

    ASSERT_EQ(machine->Disconnect(false), BSensorStateMachine::kDone);
    EXPECT_EQ(context.GetSensorState(), sensor_state::IDLE);
}

}  // namespace
