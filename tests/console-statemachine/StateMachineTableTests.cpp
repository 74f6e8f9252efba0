// Every operation from every start state against the fakes: the result, the final state, the
// running flag and the ordered log of listeners, holder, sessions, views and SNMP port. Every
// row also checks that no session was opened, replaced or closed while running was true or
// the SNMP worker ran, and that the wait cursor came back.

#include "StateMachineRig.h"

#include <Kestor/Kestor.h>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using smtest::InOrder;
using smtest::Rig;
using Machine = BSensorStateMachine;

// One row is one test case. The test body brings a new Rig to start, calls arrange, calls act
// once, then compares result, state and running with the machine, matches the log against inOrder
// and absent, and calls check last. The rows are aggregates filled by position, so a new field or
// a changed order touches every row.
struct Row {
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    // State name handed to Rig::Reach. "replay" is a start of its own although the machine reports
    // kPlayback there; IsInstantReplay tells the two apart.
    const char* start;
    // Runs after the start state is reached, so a fake changed here misbehaves for act alone and
    // not for the way to the start state. It is called without a test for empty, so a row with
    // nothing to arrange passes Nothing and not nullptr.
    std::function<void(Rig&)> arrange;
    std::function<int(Machine&, Rig&)> act;
    // What the operation returned: 0 for success and -1 for a veto, an operation that does not fit
    // the state or a refused antenna. In these rows 32 goes with a session that could not be had,
    // 33 with monitorBands failing, and 35 with a call that threw, a replay that was not saved or
    // a live session found gone. Codes such as 7, 9 or 12 are the session's own, passed through
    // unchanged.
    int result;
    // The state after act. The log writes states as numbers: 0 is kIdle, 1 kLive, 2 kRecording and
    // 3 kPlayback, so "L.state 1>2" is the step from live to recording.
    int state;
    bool running;
    // Entries between the listed ones are allowed: GoLiveSensorRefuses names live.startSensor and
    // holder.close but not the holder.open that comes before them. An empty list therefore claims
    // nothing; what must not happen belongs in absent.
    std::vector<std::string> inOrder;  // "x*" matches any entry beginning with x
    std::vector<std::string> absent;   // prefixes that must not appear
    // May be nullptr, which skips it. It may drive the machine further, but has to leave it in the
    // row's state, because the test compares the holder's session with that state afterwards.
    std::function<void(Rig&)> check;
};

// Stands in for an empty arrange, since calling an empty std::function throws
// std::bad_function_call.
void Nothing(Rig&) {}

// Builds an arrange step that makes the listener refuse votes by target state, whatever the state
// being left. Veto({1}) turns down 0>1 in GoLiveVetoed and 2>1 in GoLiveStopRecordingVetoed;
// Veto({0}) turns down 1>0. A forced disconnect asks for no vote, so it succeeds in spite of the
// veto.
std::function<void(Rig&)> Veto(std::initializer_list<int> list)
{
    // The states are copied into a vector because an initializer_list does not own its elements.
    // The array behind it is gone once the table has been built, long before a test calls this
    // lambda.
    return [states = std::vector<int>(list)](Rig& rig) { rig.listener->vetoes.insert(states.begin(), states.end()); };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failure message would show the parameter as a dump of its bytes instead of the
// row's name.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// Holds the table in a function-local static, so it is built on the first call and does not depend
// on the initialisation order of other globals. No Rig exists at that time; the callables get
// theirs as an argument when the test runs.
const std::vector<Row>& Rows()
{
    // Rows are grouped by the operation under test. In the log "L.vote a>b" asks the listener
    // before a change, with " no" added when it refuses, and "L.state a>b" reports the change once
    // made. GoLiveVetoed shows the pattern: the vote 0>1 is refused, the result is -1, the state
    // stays kIdle, and no entry begins with "holder.", so the veto came before a session was
    // touched. Going from one session to another passes through idle: GoLiveOtherSensor logs 1>0
    // and then 0>1, each with its own vote.
    static const std::vector<Row> rows = {
        // GoLive
        {"GoLiveFromIdle", "idle", Nothing, [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 0,
         Machine::kLive, true,
         {"L.vote 0>1", "ui.pump", "holder.open(live)=0", "live.startSensor(-)", "live.enableHdRtfft(0)",
          "live.setUnknownNetworkMode(0)", "live.setNetworkCategories(0)", "live.monitorBands(1)", "alerts.defaults",
          "L.type 1", "L.state 0>1", "snmp.apply", "L.running 1"},
         {"live.setAntenna", "live.startFifo", "view1.", "view2.", "window.status"},
         [](Rig& rig) {
             // Matches the single band in live.monitorBands(1): the manager knows what the session
             // was told to monitor.
             EXPECT_EQ(rig.manager->GetMonitoredBandCount(), 1);
             EXPECT_TRUE(rig.snmp.working);
         }},
        {"GoLiveVetoed", "idle", Veto({1}), [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, -1,
         Machine::kIdle, false, {"L.vote 0>1 no"}, {"holder.", "ui.pump", "live."}, nullptr},
        {"GoLiveNoSession", "idle", [](Rig& rig) { rig.library.live = nullptr; },
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 32, Machine::kIdle, false,
         {"holder.open(live)=-1", "holder.close"}, {"L.state", "L.running"}, nullptr},
        {"GoLiveSensorRefuses", "idle",
         [](Rig& rig) {
             // The action set below returns the same 7 and also fills in the holder's name, which
             // the row expects from GetHolder after the refusal.
             rig.live.canned.startSensorResult = 7;
             ON_CALL(rig.live, startSensor).WillByDefault([](bool*, const char16_t*, char16_t** holder) {
                 // Static because the machine reads the name through the returned pointer after
                 // this lambda has ended; a local array would be gone by then.
                 static char16_t name[] = u"console-b";
                 *holder = name;
                 return 7;
             });
         },
         [](Machine& m, Rig&) { return m.GoLive(QStringLiteral("127.0.0.2"), false); }, 7, Machine::kIdle, false,
         {"live.startSensor(127.0.0.2)", "holder.close"}, {"live.monitorBands", "L.state"},
         [](Rig& rig) { EXPECT_EQ(rig.machine->GetHolder(), QStringLiteral("console-b")); }},
        {"GoLiveSensorAlreadyStarted", "idle",
         [](Rig& rig) {
             // Started and monitoring already, by an earlier session of this console.
             const kestor::RfRange band(2'400'000'000, 2'483'500'000, u"2.4 GHz");
             // The qualified call goes straight to the fake's own function and past the mocked
             // override. The session then has a band while the log has no live.monitorBands entry,
             // which this row lists as absent.
             rig.live.FakeKestor::monitorBands(&band, 1);
             // GoLive takes 31 as success and returns 0, unlike the 7 in the row above.
             // BeginPlayback does not: BeginPlaybackStartSensorStatus expects the same 31 back as
             // a failure.
             rig.live.canned.startSensorResult = 31;
             // The buffer is switched on in the settings so that the missing live.startFifo can
             // only come from the sensor having been started already, not from the setting being
             // off.
             rig.store->SetFifoEnabled(true);
             rig.store->SetFifoInterval(5);
         },
         [](Machine& m, Rig&) { return m.GoLive(QString(), true); }, 0, Machine::kLive, true,
         {"live.startSensor(-)", "L.state 0>1", "L.running 1"}, {"live.setAntenna", "live.startFifo", "live.monitorBands"},
         [](Rig& rig) {
             // The antenna asked for in the call is reported although no live.setAntenna was sent,
             // since the sensor was already running.
             EXPECT_TRUE(rig.machine->IsExternalAntenna());
             EXPECT_FALSE(rig.machine->IsPreRecordBufferRunning());  // only a start of ours starts it
         }},
        {"GoLiveExternalAntennaAndFifoThatFails", "idle",
         [](Rig& rig) {
             rig.store->SetFifoEnabled(true);
             // The log shows this setting multiplied by 60: an interval of 5 gives
             // live.startFifo(300).
             rig.store->SetFifoInterval(5);
             // A buffer that does not start must not stop the machine from going live: the row
             // still expects 0 and kLive.
             ON_CALL(rig.live, startFifo).WillByDefault(::testing::Return(false));
         },
         [](Machine& m, Rig&) { return m.GoLive(QString(), true); }, 0, Machine::kLive, true,
         {"live.monitorBands(1)", "live.setAntenna(1)", "live.startFifo(300)", "L.state 0>1"}, {},
         [](Rig& rig) {
             // The user's setting stays; this session has no buffer, the next going live tries again.
             EXPECT_TRUE(rig.store->GetFifoEnabled());
             EXPECT_FALSE(rig.machine->IsPreRecordBufferRunning());
             // From here the check runs a second round, disconnecting and going live again with a
             // buffer that now starts. The newer ON_CALL takes precedence over the one set in
             // arrange.
             ON_CALL(rig.live, startFifo).WillByDefault(::testing::Return(true));
             // A failing ASSERT leaves only this lambda; the checks at the end of the test body
             // still run.
             ASSERT_EQ(rig.machine->Disconnect(false), 0);
             EXPECT_FALSE(rig.machine->IsPreRecordBufferRunning());
             // Besides proving the retry, this brings the machine back to kLive, the state the
             // test body goes on to compare with.
             ASSERT_EQ(rig.machine->GoLive(QString(), false), 0);
             EXPECT_TRUE(rig.machine->IsPreRecordBufferRunning());
         }},
        {"GoLiveMonitoringFails", "idle", [](Rig& rig) { rig.live.canned.monitorBandsResult = false; },
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 33, Machine::kIdle, false,
         {"live.monitorBands(1)", "holder.close"}, {"L.state", "alerts."}, nullptr},
        {"GoLiveSameSensorOtherAntenna", "live", Nothing, [](Machine& m, Rig&) { return m.GoLive(QString(), true); }, 0,
         Machine::kLive, true, {"live.setAntenna(1)"}, {"L.", "holder.", "window."},
         [](Rig& rig) { EXPECT_TRUE(rig.machine->IsExternalAntenna()); }},
        {"GoLiveSameSensorAntennaRefused", "live",
         [](Rig& rig) { ON_CALL(rig.live, setAntenna).WillByDefault(::testing::Return(false)); },
         [](Machine& m, Rig&) { return m.GoLive(QString(), true); }, -1, Machine::kLive, true, {"live.setAntenna(1)"},
         {"L.", "holder."}, [](Rig& rig) { EXPECT_FALSE(rig.machine->IsExternalAntenna()); }},
        {"GoLiveSameSensorSameAntenna", "live", Nothing, [](Machine& m, Rig&) { return m.GoLive(QString(), false); },
         0, Machine::kLive, true, {}, {"live.", "L.", "holder."}, nullptr},
        {"GoLiveOtherSensor", "live", Nothing,
         [](Machine& m, Rig&) { return m.GoLive(QStringLiteral("127.0.0.2"), false); }, 0, Machine::kLive, true,
         {"L.vote 1>0", "L.running 0", "holder.close", "L.state 1>0", "L.vote 0>1", "holder.open(live)=0",
          "live.startSensor(127.0.0.2)", "L.state 0>1", "L.running 1"},
         {},
         [](Rig& rig) { EXPECT_EQ(rig.machine->GetSensorName(), QStringLiteral("127.0.0.2")); }},
        {"GoLiveOtherSensorDisconnectVetoed", "live", Veto({0}),
         [](Machine& m, Rig&) { return m.GoLive(QStringLiteral("127.0.0.2"), false); }, -1, Machine::kLive, true,
         {"L.vote 1>0 no"}, {"holder.", "live.startSensor", "L.running"}, nullptr},
        {"GoLiveOtherSensorRefusesAfterDisconnect", "live",
         [](Rig& rig) {
             // Set after the first sensor is already live, so only the second startSensor is
             // refused. By then the old session is closed, and the machine ends idle with the 9
             // instead of returning to the first sensor.
             ON_CALL(rig.live, startSensor).WillByDefault(::testing::Return(9));
         },
         [](Machine& m, Rig&) { return m.GoLive(QStringLiteral("127.0.0.2"), false); }, 9, Machine::kIdle, false,
         {"L.state 1>0", "holder.open(live)=0", "live.startSensor(127.0.0.2)", "holder.close"}, {"L.state 0>1"},
         nullptr},
        {"GoLiveStopsRecording", "recording", Nothing, [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 0,
         Machine::kLive, true, {"L.vote 2>1", "live.stopRecording", "L.state 2>1"}, {"holder.", "L.running"}, nullptr},
        {"GoLiveStopRecordingVetoed", "recording", Veto({1}),
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, -1, Machine::kRecording, true, {"L.vote 2>1 no"},
         {"live.stopRecording"}, nullptr},
        {"GoLiveEndsPlaybackWithDefaultViews", "playback",
         [](Rig& rig) { rig.live.canned.wifiSupported = false; },
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 0, Machine::kLive, true,
         {"L.vote 3>0", "L.running 0", "holder.close", "L.state 3>0", "L.vote 0>1", "holder.open(live)=0",
          "L.type 2", "L.state 0>1", "view1.loadDefault", "view2.loadDefault", "L.running 1"},
         {},
         [](Rig& rig) {
             // Leaving the recording gives up its time zone, but the store still remembers which
             // file was played.
             EXPECT_FALSE(rig.timeZone.RecordingZone());
             EXPECT_EQ(rig.store->GetCaptureFile(), rig.RecordingFile());
         }},
        {"GoLiveFromPlaybackKeepsCurrentView", "playback", [](Rig& rig) { rig.store->SetKeepCurrentView(1); },
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 0, Machine::kLive, true, {"L.state 0>1"},
         {"view1.", "view2."}, nullptr},
        {"GoLiveLeavesReplay", "replay", Nothing, [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 0,
         Machine::kLive, true,
         {"L.running 0", "holder.close", "holder.open(live)=0", "L.state 3>1", "L.running 1"},
         {"L.vote", "live.monitorBands", "live.startSensor"},
         [](Rig& rig) {
             // The live session was started without a sensor name, and leaving the replay brings
             // that empty name back in place of the one the replay reported.
             EXPECT_EQ(rig.machine->GetSensorName(), QString());
             EXPECT_FALSE(rig.machine->IsInstantReplay());
             // The count is still 1 although the row forbids live.monitorBands: the live session
             // went on monitoring behind the replay, and the manager has to pick its band up
             // again.
             EXPECT_EQ(rig.manager->GetMonitoredBandCount(), 1);
         }},
        {"GoLiveLeavesReplayLiveSessionGone", "replay", [](Rig& rig) { rig.live.canned.status = 2; },
         [](Machine& m, Rig&) { return m.GoLive(QString(), false); }, 35, Machine::kIdle, false,
         {"holder.close", "holder.open(live)=0", "holder.close", "L.state 3>0"}, {"L.running 1"}, nullptr},
        // Restart
        {"RestartLive", "live", Nothing, [](Machine& m, Rig&) { return m.Restart(); }, 0, Machine::kLive, true,
         {"L.vote 1>0", "holder.close", "L.state 1>0", "holder.open(live)=0", "L.state 0>1", "L.running 1"}, {},
         nullptr},
        {"RestartVetoed", "live", Veto({0}), [](Machine& m, Rig&) { return m.Restart(); }, -1, Machine::kLive, true,
         {"L.vote 1>0 no"}, {"holder."}, nullptr},
        {"RestartIdleUsesStoredSensor", "idle", Nothing, [](Machine& m, Rig&) { return m.Restart(); }, 0,
         Machine::kLive, true, {"holder.open(live)=0", "live.startSensor(-)"}, {}, nullptr},
        {"RestartRecording", "recording", Nothing, [](Machine& m, Rig&) { return m.Restart(); }, 0, Machine::kLive,
         true, {"live.stopRecording", "L.state 2>1", "holder.close", "L.state 1>0", "L.state 0>1"}, {}, nullptr},
        // StartRecording
        {"StartRecording", "live", Nothing,
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 1, 30); }, 0,
         Machine::kRecording, true, {"L.vote 1>2", "view1.save", "view2.save", "live.startRecording(rec.qrd,1,30)",
                                     "L.state 1>2"},
         {"holder.", "L.running"},
         [](Rig& rig) {
             EXPECT_EQ(rig.live.recordedHeaderTag, 0x0001000200030004ULL);
             // Two open views give two files. Without the count the loop below would also pass on
             // an empty list.
             ASSERT_EQ(rig.live.recordedViewFiles.size(), 2u);
             // The view files only carry the layouts into startRecording. They must be gone when
             // StartRecording returns, or each recording would leave two behind.
             for (const std::string& file : rig.live.recordedViewFiles)
                 EXPECT_FALSE(QFile::exists(QString::fromStdString(file))) << file;
             // Unlike the views, the settings are handed over as the store's own file and not as a
             // temporary copy.
             EXPECT_EQ(rig.live.recordedSettingsFile, rig.store->GetSettingsFilePath().toStdString());
             // The criterion and its parameter are the 1 and 30 passed to StartRecording, kept by
             // the machine as well as sent to the session.
             EXPECT_EQ(rig.machine->GetStopCriterion(), 1);
             EXPECT_EQ(rig.machine->GetStopParameter(), 30);
         }},
        {"StartRecordingWithoutViews", "live", [](Rig& rig) { rig.viewsOpen = false; },
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, 0,
         Machine::kRecording, true, {"live.startRecording(rec.qrd,0,0)"}, {"view1."},
         [](Rig& rig) { EXPECT_TRUE(rig.live.recordedViewFiles.empty()); }},
        {"StartRecordingRefusedBySession", "live",
         [](Rig& rig) { ON_CALL(rig.live, startRecording).WillByDefault(::testing::Return(12)); },
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, 12,
         Machine::kLive, true, {"live.startRecording(rec.qrd,0,0)", "live.stopRecording"}, {"L.state"}, nullptr},
        {"StartRecordingVetoed", "live", Veto({2}),
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, -1,
         Machine::kLive, true, {"L.vote 1>2 no"}, {"live.startRecording", "view1."}, nullptr},
        {"StartRecordingIdle", "idle", Nothing,
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, -1,
         Machine::kIdle, false, {}, {"L."}, nullptr},
        {"StartRecordingRecording", "recording", Nothing,
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, -1,
         Machine::kRecording, true, {}, {"L.", "live."}, nullptr},
        {"StartRecordingPlayback", "playback", Nothing,
         [](Machine& m, Rig& rig) { return m.StartRecording(rig.folder.filePath("rec.qrd"), 0, 0); }, -1,
         Machine::kPlayback, true, {}, {"L."}, nullptr},
        // BeginPlayback
        {"BeginPlaybackFromIdle", "idle", Nothing, [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); },
         0, Machine::kPlayback, true,
         {"L.vote 0>3", "ui.pump", "holder.open(capture.qrd)=0", "play.startSensor(-)", "play.enableHdRtfft(0)",
          "play.monitorBands(1)", "view1.open(Office.xml,changed=1)", "view2.open(__unnamed2__.xml,changed=1)",
          "play.seek(0)", "alerts.defaults", "L.type 1", "L.state 0>3", "snmp.apply", "L.running 1"},
         {"play.setNetworkCategories"},
         [](Rig& rig) {
             // An ASSERT and not an EXPECT, because the next two lines dereference the zone.
             ASSERT_TRUE(rig.timeZone.RecordingZone());
             // Five hours west of UTC, 5 * 3600 = 18000 seconds; the sign is positive towards the
             // west.
             EXPECT_EQ(rig.timeZone.RecordingZone()->secondsWest, 5 * 3600);
             EXPECT_EQ(rig.timeZone.RecordingZone()->daylightName, "EDT");
             // The name comes from the recording; playback itself was started without one, as
             // play.startSensor(-) shows.
             EXPECT_EQ(rig.machine->GetSensorName(), QStringLiteral("10.1.1.1"));
             EXPECT_EQ(rig.machine->GetKeptSensorMode(), 1);
             // The recording's settings are in force; the user's stay in the file.
             EXPECT_EQ(rig.store->GetRemoteIP(), QStringLiteral("10.9.9.9"));
             EXPECT_EQ(rig.machine->GetDataTime(), 1'600'000'123);
             // GoLiveFromIdle expects the worker to run after the same snmp.apply entry; in
             // playback applying the settings must leave it stopped.
             EXPECT_FALSE(rig.snmp.working);
         }},
        {"BeginPlaybackNoSession", "idle", [](Rig& rig) { rig.library.playback = nullptr; },
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 32, Machine::kIdle, false,
         {"holder.open(capture.qrd)=-1", "holder.close"}, {"L.state"}, nullptr},
        {"BeginPlaybackStartSensorStatus", "idle",
         [](Rig& rig) { rig.playback.canned.startSensorResult = 31; },
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 31, Machine::kIdle, false,
         {"play.startSensor(-)", "holder.close"}, {"L.state", "play.monitorBands"},
         [](Rig& rig) { EXPECT_FALSE(rig.timeZone.RecordingZone()); }},
        {"BeginPlaybackMonitoringFailsRestoresZoneAndSettings", "idle",
         [](Rig& rig) { rig.playback.canned.monitorBandsResult = false; },
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 33, Machine::kIdle, false,
         {"play.monitorBands(1)", "holder.close"}, {"L.state", "view1."},
         [](Rig& rig) {
             // The failure comes after the session was opened and its sensor started, so
             // BeginPlayback has to undo what it took from the recording: its time zone and its
             // settings. The address expected below is the user's, not the one
             // BeginPlaybackFromIdle sees in force.
             EXPECT_FALSE(rig.timeZone.RecordingZone());
             EXPECT_EQ(rig.store->GetRemoteIP(), QStringLiteral("10.1.1.1"));
         }},
        {"BeginPlaybackKeepsViewsOfSameType", "idle", [](Rig& rig) {
             // The row starts idle, but the views must already fit the sensor type for them to be
             // kept. A live session is therefore reached and closed again first, which leaves the
             // machine idle with its views set up.
             rig.store->SetKeepCurrentView(1);
             rig.Reach("live");
             rig.machine->Disconnect(false);
             // Drops the entries of that live session, since inOrder and absent are to judge
             // BeginPlayback alone.
             rig.log.clear();
         },
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 0, Machine::kPlayback, true,
         {"play.seek(0)"}, {"view1.open", "view2.open"}, nullptr},
        {"BeginPlaybackFromLive", "live", Nothing, [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); },
         0, Machine::kPlayback, true,
         {"L.vote 1>0", "L.running 0", "holder.close", "L.state 1>0", "L.vote 0>3", "holder.open(capture.qrd)=0",
          "L.state 0>3", "L.running 1"},
         {}, nullptr},
        {"BeginPlaybackFromLiveVetoed", "live", Veto({0}),
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, -1, Machine::kLive, true,
         {"L.vote 1>0 no"}, {"holder."}, nullptr},
        {"BeginPlaybackSameFileJumpsToStart", "playback", Nothing,
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 0, Machine::kPlayback, true,
         {"L.running 0", "play.seek(0)", "L.running 1"}, {"holder.", "L.state", "L.vote"}, nullptr},
        {"BeginPlaybackOtherFile", "playback", Nothing,
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.OtherRecordingFile()); }, 0, Machine::kPlayback, true,
         {"L.vote 3>0", "holder.close", "L.state 3>0", "L.vote 0>3", "holder.open(other.qrd)=0", "L.state 0>3"}, {},
         [](Rig& rig) {
             // Another file means a full change through idle, 3>0 and then 0>3, with both votes.
             // The same file only seeks to 0 and keeps its session.
             EXPECT_EQ(rig.machine->GetRecordingFile(), rig.OtherRecordingFile());
             // The first recording's zone was given up on the way through idle, so this one was
             // set by the second file.
             EXPECT_TRUE(rig.timeZone.RecordingZone());
         }},
        {"BeginPlaybackFromReplay", "replay", Nothing,
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 0, Machine::kPlayback, true,
         {"holder.close", "holder.open(live)=0", "L.state 3>1", "L.vote 1>0", "holder.close", "L.state 1>0",
          "holder.open(capture.qrd)=0", "L.state 0>3"},
         {}, nullptr},
        {"BeginPlaybackFromReplayLiveGone", "replay", [](Rig& rig) { rig.live.canned.status = 2; },
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, 0, Machine::kPlayback, true,
         {"holder.open(live)=0", "holder.close", "L.state 3>0", "holder.open(capture.qrd)=0", "L.state 0>3"}, {},
         nullptr},
        {"BeginPlaybackFromReplayDisconnectVetoed", "replay", Veto({0}),
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, -1, Machine::kLive, true,
         {"L.state 3>1", "L.vote 1>0 no"}, {"holder.open(capture"}, nullptr},
        {"BeginPlaybackRecording", "recording", Nothing,
         [](Machine& m, Rig& rig) { return m.BeginPlayback(rig.RecordingFile()); }, -1, Machine::kRecording, true, {},
         {"L.", "holder."}, nullptr},
        // Pause
        {"PauseThenPauseAgainThenResume", "playback", Nothing,
         [](Machine& m, Rig& rig) {
             // Pausing twice in a row shows that a call asking for the state already in force
             // returns -1 and does not reach the session.
             EXPECT_EQ(m.Pause(true), 0);
             EXPECT_TRUE(m.IsPaused());
             EXPECT_EQ(m.Pause(true), -1);
             // Compares the entire log, so it also proves that the log is empty when act begins
             // and that the refused second pause added nothing.
             EXPECT_EQ(rig.log, (smtest::EventLog{"play.pause"}));
             // The resume gives the row's result. Its check then resumes once more and expects -1.
             return m.Pause(false);
         },
         0, Machine::kPlayback, true, {"play.pause", "play.play"}, {"L."},
         [](Rig& rig) { EXPECT_EQ(rig.machine->Pause(false), -1); }},
        {"PauseLive", "live", Nothing, [](Machine& m, Rig&) { return m.Pause(true); }, -1, Machine::kLive, true, {},
         {"live."}, nullptr},
        {"PauseReplay", "replay", Nothing, [](Machine& m, Rig&) { return m.Pause(true); }, 0, Machine::kPlayback, true,
         {"replay.pause"}, {}, nullptr},
        {"PauseThrowing", "playback",
         [](Rig& rig) { ON_CALL(rig.playback, pause).WillByDefault([] { throw std::runtime_error("gone"); }); },
         [](Machine& m, Rig&) { return m.Pause(true); }, 35, Machine::kPlayback, true, {}, {}, nullptr},
        // Jump
        {"JumpIdleHasNoSession", "idle", Nothing, [](Machine& m, Rig&) { return m.Jump(5); }, -1, Machine::kIdle, false,
         {}, {"L."}, nullptr},
        {"JumpPlayback", "playback", Nothing, [](Machine& m, Rig&) { return m.Jump(5); }, 0, Machine::kPlayback, true,
         {"L.running 0", "play.seek(5)", "L.running 1"}, {"L.state", "holder."}, nullptr},
        // InstantReplay
        {"InstantReplay", "live", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(20); }, 0, Machine::kPlayback,
         true,
         {"window.status(423)", "snmp.stop", "L.running 0", "ui.pump", "view1.save", "view2.save", "holder.enterReplay(2)=0",
          "replay.startSensor(-)", "replay.enableHdRtfft(0)", "replay.monitorBands(1)", "replay.seek(0)",
          "replay.seek(20)", "L.state 1>3", "L.running 1"},
         {"L.vote", "alerts."},
         [](Rig& rig) {
             // The state alone is kPlayback for a replay and for a recording; this flag is what
             // separates them, and SaveReplay clears it.
             EXPECT_TRUE(rig.machine->IsInstantReplay());
             EXPECT_EQ(rig.machine->GetSensorName(), QStringLiteral("10.1.1.1"));
             // The layouts saved on the way into the replay are temporary and must be deleted once
             // it is running.
             for (const QString& file : rig.view1.savedFiles)
                 EXPECT_FALSE(QFile::exists(file));
         }},
        {"InstantReplayAtStart", "live", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(0); }, 0,
         Machine::kPlayback, true, {"replay.seek(0)"}, {},
         [](Rig& rig) { EXPECT_EQ(smtest::Only(rig.log, "replay.seek").size(), 1u); }},
        {"InstantReplayCannotBeMade", "live", [](Rig& rig) { rig.holder.enterReplayFails = true; },
         [](Machine& m, Rig&) { return m.InstantReplay(0); }, 32, Machine::kLive, true,
         {"L.running 0", "holder.enterReplay(2)=-1", "L.running 1"}, {"holder.close", "L.state"},
         [](Rig& rig) {
             // The replay could not be entered, so the live session was never closed: the row has
             // no holder.close, and the machine must still describe the live sensor.
             EXPECT_EQ(rig.machine->GetSensorName(), QString());
             // The failing path has to delete the saved layouts too, not just the one that ends in
             // a replay.
             for (const QString& file : rig.view2.savedFiles)
                 EXPECT_FALSE(QFile::exists(file));
         }},
        {"InstantReplaySensorStatusBackToLive", "live", [](Rig& rig) { rig.replay.canned.startSensorResult = 6; },
         [](Machine& m, Rig&) { return m.InstantReplay(0); }, 6, Machine::kLive, true,
         {"replay.startSensor(-)", "holder.close", "holder.open(live)=0", "L.running 1"}, {"L.state"},
         [](Rig& rig) {
             // Here the replay session did exist and was closed, so live was opened again. Name
             // and band count must be those of the live session; the listener sees no state change
             // because the machine started and ended live.
             EXPECT_EQ(rig.machine->GetSensorName(), QString());
             EXPECT_EQ(rig.manager->GetMonitoredBandCount(), 1);
         }},
        {"InstantReplayMonitoringFailsBackToLive", "live", [](Rig& rig) { rig.replay.canned.monitorBandsResult = false; },
         [](Machine& m, Rig&) { return m.InstantReplay(0); }, 33, Machine::kLive, true,
         {"replay.monitorBands(1)", "holder.close", "holder.open(live)=0", "L.running 1"},
         {"L.state", "live.monitorBands"},
         [](Rig& rig) { EXPECT_EQ(rig.manager->GetMonitoredBandCount(), 1); }},
        {"InstantReplayFailsAndLiveIsGone", "live",
         [](Rig& rig) {
             // Two failures in one operation: the replay's sensor refuses with 6, and the live
             // session is gone when the machine tries to go back. The result stays 6, the first
             // cause, while the state drops to kIdle.
             rig.replay.canned.startSensorResult = 6;
             rig.live.canned.status = 2;
         },
         [](Machine& m, Rig&) { return m.InstantReplay(0); }, 6, Machine::kIdle, false,
         {"holder.close", "holder.open(live)=0", "holder.close", "L.state 1>0"}, {"L.running 1"}, nullptr},
        {"InstantReplayIdle", "idle", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(0); }, -1, Machine::kIdle,
         false, {}, {"L.", "holder."}, nullptr},
        {"InstantReplayRecording", "recording", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(0); }, -1,
         Machine::kRecording, true, {}, {"L.", "holder."}, nullptr},
        {"InstantReplayPlayback", "playback", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(0); }, -1,
         Machine::kPlayback, true, {}, {"L.", "holder."}, nullptr},
        {"InstantReplayInReplay", "replay", Nothing, [](Machine& m, Rig&) { return m.InstantReplay(0); }, -1,
         Machine::kPlayback, true, {}, {"L.", "holder."}, nullptr},
        // SaveReplay
        {"SaveReplayIdle", "idle", Nothing, [](Machine& m, Rig&) { return m.SaveReplay(QStringLiteral("/tmp/x.qrd")); },
         -1, Machine::kIdle, false, {}, {"L."}, nullptr},
        {"SaveReplay", "replay", Nothing, [](Machine& m, Rig&) { return m.SaveReplay(QStringLiteral("/tmp/kept.qrd")); },
         0, Machine::kPlayback, true, {"replay.saveReplayAs(kept.qrd)", "L.state 3>3"}, {"holder.", "L.running"},
         [](Rig& rig) { EXPECT_FALSE(rig.machine->IsInstantReplay()); }},
        {"SaveReplayFails", "replay",
         [](Rig& rig) { ON_CALL(rig.replay, saveReplayAs).WillByDefault(::testing::Return(false)); },
         [](Machine& m, Rig&) { return m.SaveReplay(QStringLiteral("/tmp/kept.qrd")); }, 35, Machine::kPlayback, true,
         {"replay.saveReplayAs(kept.qrd)"}, {"L.state"}, [](Rig& rig) { EXPECT_TRUE(rig.machine->IsInstantReplay()); }},
        // Disconnect
        {"DisconnectIdle", "idle", Nothing, [](Machine& m, Rig&) { return m.Disconnect(false); }, 0, Machine::kIdle,
         false, {}, {"L.", "holder."}, nullptr},
        {"DisconnectLive", "live", [](Rig& rig) { rig.store->SetDefaultView(3); },
         [](Machine& m, Rig&) { return m.Disconnect(false); }, 0, Machine::kIdle, false,
         {"L.vote 1>0", "window.status(423)", "snmp.stop", "L.running 0", "holder.close", "L.state 1>0"}, {},
         [](Rig& rig) {
             // The store was saved first.
             BLocalSettings reread(rig.folder.path().toStdString() + "/LocalSettings");
             // A second settings object reads the file itself, so the 3 checked next must have
             // reached the disk and cannot come from the memory of rig.store.
             reread.Load(QString(), true);
             EXPECT_EQ(reread.GetDefaultView(), 3);
             EXPECT_FALSE(rig.machine->IsSlave());
         }},
        {"DisconnectVetoed", "live", Veto({0}), [](Machine& m, Rig&) { return m.Disconnect(false); }, -1,
         Machine::kLive, true, {"L.vote 1>0 no"}, {"holder."}, nullptr},
        {"DisconnectForcedIgnoresVeto", "live", Veto({0}), [](Machine& m, Rig&) { return m.Disconnect(true); }, 0,
         Machine::kIdle, false, {"holder.close", "L.state 1>0"}, {"L.vote"}, nullptr},
        {"DisconnectRecording", "recording", Nothing, [](Machine& m, Rig&) { return m.Disconnect(false); }, 0,
         Machine::kIdle, false, {"L.vote 2>1", "live.stopRecording", "L.state 2>1", "L.vote 1>0", "holder.close",
                                 "L.state 1>0"},
         {}, nullptr},
        {"DisconnectRecordingStopVetoed", "recording", Veto({1}), [](Machine& m, Rig&) { return m.Disconnect(false); },
         -1, Machine::kRecording, true, {"L.vote 2>1 no"}, {"holder.", "live.stopRecording"}, nullptr},
        {"DisconnectPlayback", "playback", Nothing, [](Machine& m, Rig&) { return m.Disconnect(false); }, 0,
         Machine::kIdle, false, {"L.vote 3>0", "L.running 0", "holder.close", "L.state 3>0"}, {},
         [](Rig& rig) {
             // Closing the recording undoes what BeginPlayback took from it: the zone is dropped
             // and the user's own settings are in force again. Only the path of the file is kept.
             EXPECT_FALSE(rig.timeZone.RecordingZone());
             EXPECT_EQ(rig.store->GetRemoteIP(), QStringLiteral("10.1.1.1"));
             EXPECT_EQ(rig.store->GetCaptureFile(), rig.RecordingFile());
             EXPECT_FALSE(rig.machine->IsPaused());
         }},
        {"DisconnectForcedInReplayDespiteVeto", "replay", Veto({0, 1}),
         [](Machine& m, Rig&) { return m.Disconnect(true); }, 0, Machine::kIdle, false,
         {"holder.close", "holder.open(live)=0", "L.state 3>1", "holder.close", "L.state 1>0"}, {"L.vote"},
         [](Rig& rig) { EXPECT_EQ(rig.holder.Session(), nullptr); }},
        // A saved replay plays as a recording; the live session it came from must not outlive it.
        {"DisconnectSavedReplay", "replay",
         [](Rig& rig) { ASSERT_EQ(rig.machine->SaveReplay(QStringLiteral("/tmp/kept.qrd")), 0); },
         [](Machine& m, Rig&) { return m.Disconnect(false); }, 0, Machine::kIdle, false,
         {"L.vote 3>0", "L.running 0", "holder.close", "L.state 3>0", "holder.open(live)=0", "holder.close"},
         {"L.running 1", "live.startSensor"}, nullptr},
        {"DisconnectReplayLiveGone", "replay", [](Rig& rig) { rig.live.canned.status = 2; },
         [](Machine& m, Rig&) { return m.Disconnect(false); }, 0, Machine::kIdle, false, {"L.state 3>0"}, {}, nullptr},
    };
    // The reference stays valid for the rest of the program because the vector is static.
    return rows;
}

// Has no members; the Rig is a local of the test body, so rows share no machine, fakes or log and
// can run alone or in any order.
class StateMachineTable : public ::testing::TestWithParam<Row> {};

// Start, arrange, act, then compare. The comparisons are EXPECTs, so one run of a failing row
// shows everything that differs.
TEST_P(StateMachineTable, Row)
{
    const Row& row = GetParam();
    Rig rig;
    // Stops the row here when its start state is not reached, as the later comparisons would then
    // say nothing about the operation.
    ASSERT_TRUE(rig.Reach(row.start)) << row.start;
    row.arrange(rig);
    // Keeps the result so that act has finished, and its log is complete, before anything is
    // compared.
    const int result = row.act(*rig.machine, rig);

    EXPECT_EQ(result, row.result);
    EXPECT_EQ(rig.machine->GetState(), row.state);
    EXPECT_EQ(rig.machine->IsSessionRunning(), row.running);
    EXPECT_TRUE(InOrder(rig.log, row.inOrder));
    // Each entry is a prefix, so "L." rules out every listener call while "L.state" still lets a
    // vote pass.
    for (const std::string& prefix : row.absent)
        EXPECT_TRUE(smtest::Only(rig.log, prefix).empty()) << prefix << " appeared";
    // Comes after the log comparisons because some checks call the machine again and so add
    // entries, as the second resume in the pause row does.
    if (row.check)
        row.check(rig);

    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(rig.violations.empty()) << rig.violations.front();
    // A depth other than 0 means a wait cursor was set and not taken back on some path, including
    // the ones that fail.
    EXPECT_EQ(rig.ui.depth, 0);
    EXPECT_FALSE(rig.machine->IsBusy());
    // A session exactly when not idle; the SNMP worker only while a live session runs.
    EXPECT_EQ(rig.holder.Session() != nullptr, row.state != Machine::kIdle);
    // Tested in one direction only: a running worker requires a live session, but a live session
    // does not require a running worker.
    if (rig.snmp.working) {
        // Recording counts as live here, and a replay is excluded along with recordings being
        // played, since both report kPlayback.
        EXPECT_TRUE(rig.machine->IsSessionRunning() && rig.machine->GetState() != Machine::kPlayback);
    }
}

// ValuesIn copies the rows, and the lambda names each test after its row, for example
// Operations/StateMachineTable.Row/GoLiveVetoed, so a single row can be picked with a filter
// instead of by an index that shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(Operations, StateMachineTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

}  // namespace
