// The recording controls over a scripted state machine, the fake session and a fixed clock:
// buttons, slider and labels across state changes, the commands and their rules, the pulse,
// the timers, the slider's moves and the failed starts with Retry; the data files a recording
// left and the room a recording or a replay needs to begin.
#include "shell-recording/RecordingFakes.h"
#include "shell-start/ShellTestEnv.h"

#include "common/TestPictures.h"

#include "format/DisplayTimeZone.h"
#include "recording/RecordingTexts.h"
#include "session/CSensorErrorDlg.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/SaveFailureBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using testing::NiceMock;
using testing::Return;
using recordingtest::FakeBar;
using recordingtest::ScriptedDialogs;
using testcommon::FakeKestor;
using testcommon::ScriptedSensorControl;

constexpr int kIdle = 0;
constexpr int kLive = 1;
constexpr int kRecording = 2;
constexpr int kPlayback = 3;
constexpr std::int64_t kNow = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
constexpr kestor::time32 kFirst = 1'700'000'000;
constexpr kestor::time32 kLast = 1'700'000'100;

QString Text(int id)
{
    return StringTable::Instance().Text(id);
}

class RecordingControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings store is the process's: this test's own, in its own folder, and gone with
        // the test, so that no later test in the program inherits these values.
        BLocalSettings::UsePaths(env.Paths());
        BLocalSettings& settings = BLocalSettings::GetInstance();
        settings.SetFifoEnabled(true);
        settings.SetFifoInterval(5);
        settings.SetDateFormats(QStringLiteral("%H:%M:%S"));
        settings.SetSensorMode(0);
        format::TimeZoneValues utc;
        utc.standardName = "UTC";
        format::DisplayTimeZone::GetInstance().UseRecordingZone(utc);

        library.live = &session;
        ASSERT_EQ(BKestorPtr().OpenSession(), 0);
        session.canned.captureInfo.recordStartTime = kFirst;
        session.canned.captureInfo.stopTime = kLast;
        session.canned.captureInfo.currentTime = kFirst;
        session.canned.captureInfo.sizeKB = 2048;
        session.canned.captureInfo.recordingPath = reinterpret_cast<const char16_t*>(m_path.utf16());
        hooks.now = [this] { return now; };
        hooks.stopRecording = [this] { ++recordStops; };
        hooks.connectAfterFailure = [this] { ++connects; };
        controls = std::make_unique<RecordingControls>(sensor, bar, dialogs, hooks);
    }
    void TearDown() override
    {
        controls.reset();
        format::DisplayTimeZone::GetInstance().UseSystemZone();
        BLocalSettings::ReleaseInstance();
    }

    // The machine moves and tells the controls, as its listeners hear it.
    void Enter(int state)
    {
        const int old = sensor.state;
        sensor.state = state;
        controls->OnStateChanged(old, state);
    }
    void EnterPlayback()
    {
        Enter(kLive);
        Enter(kPlayback);
    }
    void At(kestor::time32 current) { session.canned.captureInfo.currentTime = current; }
    // The box of a request as the program shows it, saved for a look.
    static void SaveBox(const ShellPrompts::Request& request, const QString& name)
    {
        QMessageBox box;
        QtShellPrompts::Prepare(box, request);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        test_pictures::Picture(box, QStringLiteral("shell-recording"), name);
    }

    shelltest::ShellTestEnv env;
    NiceMock<testcommon::FakeSessionLibrary> library;
    NiceMock<FakeKestor> session;
    ScriptedSensorControl sensor;
    FakeBar bar;
    ScriptedDialogs dialogs;
    RecordingControls::Hooks hooks;
    std::unique_ptr<RecordingControls> controls;
    std::int64_t now = kNow;
    int recordStops = 0;
    int connects = 0;
    // The file the session plays (the replay's own, in instant replay).
    const QString m_path = QStringLiteral("/data/rec/Morning survey.qrd");
};

TEST_F(RecordingControlsTest, ButtonsSliderAndLabelsFollowEachState)
{
    controls->ShowInitialControls();
    EXPECT_TRUE(bar.buttons[32825] && bar.buttons[32827] && bar.buttons[32830]);
    EXPECT_FALSE(bar.buttons[32823] || bar.buttons[32824] || bar.buttons[32826] || bar.buttons[32828] ||
                 bar.buttons[32831]);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kLiveTimer));

    // Live with the pre-record buffer: the slider spans the buffer, the label shows the time.
    Enter(kLive);
    EXPECT_TRUE(bar.buttons[32824]);
    EXPECT_FALSE(bar.buttons[32823]);
    EXPECT_TRUE(bar.sliderEnabled);
    EXPECT_EQ(bar.rangeMax, 1);
    EXPECT_EQ(bar.thumb, 1);
    EXPECT_EQ(bar.page, 30);
    EXPECT_TRUE(controls->IsTimerRunning(RecordingControls::kLiveTimer));
    EXPECT_EQ(bar.position, QStringLiteral("  22:13:20  "));
    EXPECT_TRUE(bar.positionVisible);
    EXPECT_EQ(bar.positionTip, QStringLiteral("UTC"));
    EXPECT_EQ(bar.statusUpdates.back(), false);
    EXPECT_EQ(bar.finderUpdates, 1);

    // Recording: the elapsed time and size every second, the file in the title.
    At(kFirst + 75);
    Enter(kRecording);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kLiveTimer));
    EXPECT_TRUE(controls->IsTimerRunning(RecordingControls::kRecordingTimer));
    EXPECT_FALSE(bar.sliderEnabled);
    EXPECT_EQ(bar.title, Text(578) + QStringLiteral("Morning survey.qrd"));
    EXPECT_EQ(bar.position, QStringLiteral("  01:15 min  "));
    EXPECT_EQ(bar.size, QStringLiteral("  2.0 MB  "));
    Enter(kLive);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kRecordingTimer));
    EXPECT_TRUE(bar.title.isEmpty());
    EXPECT_FALSE(bar.sizeVisible);

    // Play-back: the slider spans the recording, the zone of its start is the tool tip.
    At(kFirst);
    Enter(kPlayback);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kLiveTimer));
    EXPECT_EQ(bar.title, Text(580) + QStringLiteral("Morning survey.qrd"));
    EXPECT_EQ(bar.rangeMax, 100);
    EXPECT_EQ(bar.page, 10);
    EXPECT_TRUE(bar.sliderEnabled);
    EXPECT_TRUE(bar.buttons[32828] && bar.buttons[32830] && bar.buttons[32826]);
    EXPECT_FALSE(bar.buttons[32827] || bar.buttons[32831] || bar.buttons[32825] || bar.buttons[32824]);
    EXPECT_TRUE(bar.sizeVisible);

    // Back live: everything of play-back goes.
    bar.thumb = 40;
    Enter(kLive);
    EXPECT_TRUE(bar.title.isEmpty());
    EXPECT_EQ(bar.positionTip, QStringLiteral("UTC"));
    EXPECT_FALSE(bar.sizeVisible);
    EXPECT_TRUE(bar.buttons[32825]);
    EXPECT_FALSE(bar.buttons[32826]);
}

TEST_F(RecordingControlsTest, ABufferThatDidNotStartKeepsTheSliderOffAndTheReplaySaysWhy)
{
    sensor.preRecordBuffer = false;
    Enter(kLive);
    EXPECT_FALSE(bar.sliderEnabled);
    const int range = bar.rangeMax;
    controls->OnTimer(RecordingControls::kLiveTimer);
    EXPECT_EQ(bar.rangeMax, range);

    // The command follows the user's setting, which stays on; using it tells why nothing plays.
    ASSERT_TRUE(controls->IsEnabled(32824));
    controls->OnCommand(32824);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{RecordingControls::kReplayUnavailableMessage});
    ASSERT_FALSE(env.prompts.asked.empty());
    EXPECT_TRUE(env.prompts.asked.front().text.contains(QDir::tempPath())) << env.prompts.asked.front().text.toStdString();
    EXPECT_FALSE(sensor.calls.join(u'|').contains(QStringLiteral("InstantReplay")));
    EXPECT_TRUE(BLocalSettings::GetInstance().GetFifoEnabled());

    // The next going live that starts it gives the slider back.
    sensor.preRecordBuffer = true;
    Enter(kIdle);
    Enter(kLive);
    EXPECT_TRUE(bar.sliderEnabled);
}

TEST_F(RecordingControlsTest, AnInstantReplayIsNamedSoAndCanBeSaved)
{
    Enter(kLive);
    sensor.instantReplay = true;
    Enter(kPlayback);
    EXPECT_EQ(bar.title, Text(580) + Text(579));
    EXPECT_TRUE(bar.buttons[32823]);
    EXPECT_TRUE(controls->IsEnabled(32823));

    dialogs.replayAnswer = QStringLiteral("/tmp/kept.qrd");
    controls->OnCommand(32823);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.front().startsWith(QStringLiteral("replay Recording 2023-11-14 22.13.20")))
        << dialogs.asked.front().toStdString();
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("SaveReplay /tmp/kept.qrd"));
}

// A replay that cannot be kept under the chosen name is told in the save-failure box: what,
// where, why, that nothing was written there (or that the file there was kept), and where the
// replay still is; the replay plays on, so the user can save it elsewhere.
TEST_F(RecordingControlsTest, AFailedReplaySaveIsToldWithWhereWhyAndWhatWasKept)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(folder.filePath(QStringLiteral("earlier.qrd")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const struct {
        const char* name;
        QString path;
        int error;
        bool kept;
    } cases[] = {
        {"full", folder.filePath(QStringLiteral("full.qrd")), ENOSPC, false},
        {"read-only", folder.filePath(QStringLiteral("earlier.qrd")), EACCES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.prompts.asked.clear();
        Enter(kLive);
        sensor.instantReplay = true;
        Enter(kPlayback);
        dialogs.replayAnswer = c.path;
        sensor.saveReplayError = c.error;
        controls->OnCommand(32823);
        ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{savefailure::kBoxId});
        const QString text = env.prompts.asked.front().text;
        EXPECT_TRUE(text.contains(Text(3240))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(c.path))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << text.toStdString();
        EXPECT_TRUE(text.contains(Text(c.kept ? 3182 : 3183))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(m_path))) << text.toStdString();
        EXPECT_EQ(env.prompts.asked.front().icon, ShellPrompts::Icon::Warning);
        if (!c.kept)
            SaveBox(env.prompts.asked.front(), QStringLiteral("replay-not-saved"));
        Enter(kLive);
    }
    // A save that works tells nothing.
    env.prompts.asked.clear();
    sensor.instantReplay = true;
    Enter(kPlayback);
    sensor.saveReplayError = 0;
    controls->OnCommand(32823);
    EXPECT_TRUE(env.prompts.asked.empty());
}

TEST_F(RecordingControlsTest, CommandRules)
{
    struct Case {
        int state;
        bool paused;
        int thumb;
        bool fifo;
        std::uint32_t command;
        bool enabled;
    };
    const Case cases[] = {
        {kLive, false, 0, true, 32824, true},      {kLive, false, 0, false, 32824, false},
        {kPlayback, false, 0, true, 32824, false}, {kLive, false, 0, true, 32825, true},
        {kRecording, false, 0, true, 32825, false}, {kRecording, false, 0, true, 32822, false},
        {kPlayback, false, 0, true, 32822, true},  {kRecording, false, 0, true, 32829, true},
        {kPlayback, false, 0, true, 32829, true},  {kPlayback, true, 0, true, 32829, false},
        {kPlayback, true, 7, true, 32829, true},   {kLive, false, 0, true, 32829, false},
        {kPlayback, false, 0, true, 32880, true},  {kLive, false, 0, true, 32880, false},
        {kPlayback, false, 0, true, 32827, true},  {kLive, false, 0, true, 32831, false},
    };
    for (const Case& c : cases) {
        sensor.state = c.state;
        sensor.paused = c.paused;
        bar.thumb = c.thumb;
        BLocalSettings::GetInstance().SetFifoEnabled(c.fifo);
        EXPECT_EQ(controls->IsEnabled(c.command), c.enabled) << c.command << " in state " << c.state;
    }
}

TEST_F(RecordingControlsTest, EventCommandsFollowTheSessionsFlagsAndJumpToTheEvent)
{
    EnterPlayback();
    At(kFirst + 10);
    ON_CALL(session, hasPrevEvent).WillByDefault(Return(false));
    ON_CALL(session, hasNextEvent).WillByDefault(Return(true));
    EXPECT_FALSE(controls->IsEnabled(32832));
    EXPECT_TRUE(controls->IsEnabled(32833));

    // No event (0) and the current time move nothing.
    ON_CALL(session, getPrevEventTime).WillByDefault(Return(0));
    controls->OnCommand(32832);
    ON_CALL(session, getPrevEventTime).WillByDefault(Return(static_cast<int>(kFirst + 10)));
    controls->OnCommand(32832);
    EXPECT_FALSE(sensor.calls.join(u'|').contains(QStringLiteral("Jump")));

    ON_CALL(session, getNextEventTime).WillByDefault(Return(static_cast<int>(kFirst + 42)));
    controls->OnCommand(32833);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("Jump 42"));
    // The last event is the recording's end: play-back pauses there.
    ON_CALL(session, getNextEventTime).WillByDefault(Return(static_cast<int>(kLast)));
    controls->OnCommand(32833);
    EXPECT_EQ(sensor.calls.mid(sensor.calls.size() - 2), (QStringList{"Jump 100", "Pause 1"}));
    EXPECT_TRUE(bar.buttons[32827]);
}

TEST_F(RecordingControlsTest, PulsesMoveTheThumbAndTheEndPausesOrLoops)
{
    EnterPlayback();
    CaptureInfo info = session.canned.captureInfo;
    info.currentTime = kFirst + 30;
    controls->OnPlaybackPulse(info);
    EXPECT_EQ(bar.thumb, 30);
    EXPECT_EQ(bar.position, QStringLiteral("  22:13:50  "));

    // The user holds a navigation key: following stays off, the thumb and label stay.
    bar.following = false;
    bar.held = true;
    info.currentTime = kFirst + 31;
    controls->OnPlaybackPulse(info);
    EXPECT_EQ(bar.thumb, 30);
    EXPECT_EQ(bar.position, QStringLiteral("  22:13:50  "));
    bar.held = false;

    // The last second without loop: paused there.
    info.currentTime = kLast;
    controls->OnPlaybackPulse(info);
    EXPECT_EQ(bar.thumb, 100);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("Pause 1"));
    EXPECT_TRUE(bar.buttons[32827]);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kLoopTimer));

    // Play at the end starts again from the beginning.
    At(kLast);
    controls->OnCommand(32827);
    EXPECT_EQ(sensor.calls.mid(sensor.calls.size() - 2), (QStringList{"Pause 0", "Jump 0"}));

    // With loop on, a second later the thumb goes to 0 and play-back goes on.
    controls->OnCommand(32830);
    EXPECT_TRUE(bar.buttons[32831]);
    EXPECT_FALSE(bar.buttons[32830]);
    const qsizetype before = sensor.calls.size();
    controls->OnPlaybackPulse(info);
    EXPECT_EQ(sensor.calls.size(), before);
    EXPECT_TRUE(controls->IsTimerRunning(RecordingControls::kLoopTimer));
    At(kFirst);
    controls->OnTimer(RecordingControls::kLoopTimer);
    EXPECT_FALSE(controls->IsTimerRunning(RecordingControls::kLoopTimer));
    EXPECT_EQ(bar.thumb, 0);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("Jump 0"));
}

TEST_F(RecordingControlsTest, StopRewindsPlayBackAndEndsARecording)
{
    EnterPlayback();
    At(kFirst + 20);
    controls->OnCommand(32829);
    EXPECT_EQ(sensor.calls.mid(sensor.calls.size() - 2), (QStringList{"Pause 1", "Jump 0"}));
    EXPECT_EQ(recordStops, 0);
    sensor.state = kRecording;
    controls->OnCommand(32829);
    EXPECT_EQ(recordStops, 1);
}

TEST_F(RecordingControlsTest, SliderMovesInPlayBackAndLive)
{
    EnterPlayback();
    At(kFirst + 10);
    controls->OnSliderTracking(60);
    EXPECT_FALSE(bar.following);
    EXPECT_EQ(bar.position, QStringLiteral("  22:14:20  "));
    controls->OnSliderReleased(60);
    EXPECT_TRUE(bar.following);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("Jump 60"));
    // Released on the end: paused there.
    controls->OnSliderReleased(100);
    EXPECT_EQ(sensor.calls.mid(sensor.calls.size() - 2), (QStringList{"Jump 100", "Pause 1"}));
    // Released where it plays: no jump.
    const qsizetype before = sensor.calls.size();
    controls->OnSliderReleased(10);
    EXPECT_EQ(sensor.calls.size(), before);

    // Live: the offset is the drag base plus the position minus the buffer's start read again
    // at the release, and 0 when that is negative.
    sensor.state = kLive;
    EXPECT_CALL(session, getFifoTime).WillOnce(Return(5000)).WillOnce(Return(5010));
    controls->OnSliderTracking(20);
    controls->OnSliderTracking(30);
    controls->OnSliderReleased(30);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("InstantReplay 20"));
    testing::Mock::VerifyAndClearExpectations(&session);

    sensor.state = kLive;
    EXPECT_CALL(session, getFifoTime).WillOnce(Return(5000)).WillOnce(Return(5010));
    controls->OnSliderTracking(5);
    controls->OnSliderReleased(5);
    EXPECT_EQ(sensor.calls.back(), QStringLiteral("InstantReplay 0"));
    testing::Mock::VerifyAndClearExpectations(&session);

    // A release without a drag starts nothing.
    sensor.state = kLive;
    const qsizetype calls = sensor.calls.size();
    controls->OnSliderReleased(3);
    EXPECT_EQ(sensor.calls.size(), calls);
}

TEST_F(RecordingControlsTest, LiveTimerFollowsTheBuffer)
{
    Enter(kLive);
    ON_CALL(session, getFifoTime).WillByDefault(Return(static_cast<int>(kNow - 90)));
    now = kNow + 5;
    controls->OnTimer(RecordingControls::kLiveTimer);
    EXPECT_EQ(bar.rangeMax, 95);
    EXPECT_EQ(bar.thumb, 95);
    EXPECT_EQ(bar.position, QStringLiteral("  22:13:25  "));
    // While the user drags, the timer leaves the slider alone.
    bar.following = false;
    now = kNow + 6;
    controls->OnTimer(RecordingControls::kLiveTimer);
    EXPECT_EQ(bar.position, QStringLiteral("  22:13:25  "));
}

TEST_F(RecordingControlsTest, FailedStartsShowTheErrorAndRetryRepeats)
{
    // -1 as any failure; Retry repeats; 21 given up: the set-up dialog's connect loop.
    sensor.Script(-1);
    sensor.Script(21);
    dialogs.errorAnswers = {4, 2};
    controls->StartPlayback(QStringLiteral("/r/a.qrd"));
    EXPECT_EQ(sensor.calls, (QStringList{"BeginPlayback /r/a.qrd", "BeginPlayback /r/a.qrd"}));
    EXPECT_EQ(dialogs.asked, (QStringList{"error -1 local /r/a.qrd", "error 21 local /r/a.qrd"}));
    EXPECT_EQ(connects, 1);

    // Opened from the dialog and played at once.
    sensor.calls.clear();
    dialogs.asked.clear();
    dialogs.openAnswer = QStringLiteral("/r/b.qrd");
    controls->OnCommand(32822);
    EXPECT_EQ(sensor.calls, QStringList{"BeginPlayback /r/b.qrd"});
    EXPECT_EQ(connects, 1);

    // A recording start: the stop criterion is stored, Retry starts again.
    sensor.calls.clear();
    dialogs.asked.clear();
    sensor.state = kLive;
    dialogs.saveAnswer = RecordingSaveChoice{QStringLiteral("/r/c.qrd"), 2, 300};
    sensor.Script(26);
    sensor.Script(0);
    dialogs.errorAnswers = {4};
    controls->OnCommand(32825);
    EXPECT_EQ(sensor.calls, (QStringList{"StartRecording /r/c.qrd 2 300", "StartRecording /r/c.qrd 2 300"}));
    EXPECT_EQ(dialogs.asked, (QStringList{"save", "error 26 local /r/c.qrd"}));
    EXPECT_EQ(BLocalSettings::GetInstance().GetStopCriteria(), 2);
    EXPECT_EQ(BLocalSettings::GetInstance().GetStopParam(), 300);

    // Cancelled dialogs start nothing.
    sensor.calls.clear();
    dialogs.saveAnswer.reset();
    dialogs.openAnswer.reset();
    controls->OnCommand(32825);
    controls->OnCommand(32822);
    EXPECT_TRUE(sensor.calls.isEmpty());
}

TEST_F(RecordingControlsTest, TheEndOfARecordingWarnsOfLowDiskFirst)
{
    CaptureInfo info = session.canned.captureInfo;
    info.recordingPath = nullptr;
    controls->OnRecordingEnded(info, QStringLiteral("/r/full.qrd"));
    EXPECT_TRUE(env.prompts.asked.empty());
    info.lowDisk = 1;
    controls->OnRecordingEnded(info, QStringLiteral("/r/full.qrd"));
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{RecordingControls::kLowDiskMessage});
    EXPECT_EQ(dialogs.asked, (QStringList{"information /r/full.qrd 100", "information /r/full.qrd 100"}));
}

TEST_F(RecordingControlsTest, DataFilesARecordingCouldNotDeleteAreNamedOnceAfterItsInformation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString recording = folder.filePath(QStringLiteral("site [1].qrd"));
    const auto make = [&](const QString& name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        return folder.filePath(name);
    };
    make(QStringLiteral("site [1].qrd"));
    // What the recorder left, and what is not its own: another recording's, no key, a name that
    // only looks like one, and a file of the user's from before the recording.
    for (const char* name : {"site [1].qrd.6.dat", "site [1].qrd.131842.dat", "site 1.qrd.7.dat", "site [1].qrd.dat",
                             "site [1].qrd.x7.dat", "site [1].qrd.12345678901.dat"})
        make(QString::fromLatin1(name));
    CaptureInfo info = session.canned.captureInfo;
    info.recordingPath = nullptr;
    info.recordStartTime = static_cast<kestor::time32>(QDateTime::currentSecsSinceEpoch() - 60);
    QFile old(make(QStringLiteral("site [1].qrd.9.dat")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::fromSecsSinceEpoch(info.recordStartTime - 3600),
                                QFileDevice::FileModificationTime));
    old.close();
    controls->OnRecordingEnded(info, recording);
    ASSERT_EQ(dialogs.asked.size(), 1);
    ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{RecordingControls::kStreamFilesLeftMessage});
    const ShellPrompts::Request& told = env.prompts.asked.front();
    EXPECT_EQ(told.text, StringTable::Instance().Format(RecordingControls::kStreamFilesLeftMessage, recording,
                                                        QDir::toNativeSeparators(folder.path()),
                                                        QStringLiteral("site [1].qrd.131842.dat, site [1].qrd.6.dat")))
        << told.text.toStdString();
    SaveBox(told, QStringLiteral("stream-files-left"));

    // Once they are gone nothing more is said.
    QFile::remove(recording + QStringLiteral(".6.dat"));
    QFile::remove(recording + QStringLiteral(".131842.dat"));
    controls->OnRecordingEnded(info, recording);
    EXPECT_EQ(env.prompts.asked.size(), 1u);
}

TEST_F(RecordingControlsTest, TooLittleRoomForARecordingOrAReplayNamesTheFolderAndTheRoomNeeded)
{
    const QString room = recording::SizeText(recording::kMinFreeKiB);
    ASSERT_EQ(room, QStringLiteral("10.0 MB"));
    {
        const shelltest::EnglishLanguage language;  // the error dialog's form
        ASSERT_TRUE(language.Loaded());
        CSensorErrorDlg dialog(28, true, QStringLiteral("/data/rec/Morning survey.qrd"));
        EXPECT_EQ(dialog.Message(), StringTable::Instance().Format(3096, QStringLiteral("/data/rec"), room))
            << dialog.Message().toStdString();
        test_pictures::Picture(dialog, QStringLiteral("shell-recording"), QStringLiteral("low-disk-at-start"));
        // Without a name there is no folder to tell.
        EXPECT_EQ(CSensorErrorDlg(28, true, QString()).Message(), Text(3035));
    }

    // A replay the session could not begin: told that its folder lacks the room, or that the
    // buffer had nothing to play; a refused command (another operation runs) is not told.
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/scratch/replays");
    const std::int64_t enough = std::int64_t{recording::kMinFreeKiB} * 1024;
    const int low = RecordingControls::kReplayLowDiskMessage;
    const int nothing = RecordingControls::kReplayNothingToPlayMessage;
    const struct {
        std::optional<std::int64_t> free;
        int result;
        int told;  // the message, 0 for none
    } cases[] = {
        {enough - 1, -1, low},
        {0, BSensorStateMachine::kOpenFailed, low},
        {enough, -1, 0},
        {std::nullopt, -1, 0},
        {enough, BSensorStateMachine::kOpenFailed, nothing},
        {std::nullopt, BSensorStateMachine::kOpenFailed, nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free.value_or(-1));
        env.prompts.asked.clear();
        QString askedFolder;
        hooks.freeBytes = [&](const QString& folder) {
            askedFolder = folder;
            return c.free;
        };
        controls = std::make_unique<RecordingControls>(sensor, bar, dialogs, hooks);
        Enter(kLive);
        sensor.preRecordBuffer = true;
        sensor.Script(c.result);
        controls->OnCommand(32824);
        EXPECT_EQ(sensor.state, kLive);
        EXPECT_EQ(askedFolder, QStringLiteral("/scratch/replays"));
        if (c.told == 0) {
            EXPECT_TRUE(env.prompts.asked.empty());
            continue;
        }
        ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{c.told});
        const QString expected = c.told == low ? StringTable::Instance().Format(low, QStringLiteral("/scratch/replays"), room)
                                               : StringTable::Instance().Format(nothing, QStringLiteral("/scratch/replays"));
        EXPECT_EQ(env.prompts.asked.front().text, expected);
        SaveBox(env.prompts.asked.front(), c.told == low ? QStringLiteral("replay-low-disk") : QStringLiteral("replay-nothing-to-play"));
    }
    qputenv("TMPDIR", temp);
}

TEST_F(RecordingControlsTest, WithoutCaptureInformationCommandsAndTimersDoNothing)
{
    EnterPlayback();
    session.canned.captureInfoAvailable = false;
    bar.position.clear();
    const QStringList before = sensor.calls;
    controls->OnCommand(32827);
    controls->OnCommand(32880);
    controls->OnCommand(32833);
    controls->OnTimer(RecordingControls::kRecordingTimer);
    EXPECT_EQ(sensor.calls, before);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(bar.position.isEmpty());

    session.canned.captureInfoAvailable = true;
    dialogs.propertiesShown = false;
    controls->OnCommand(32880);
    EXPECT_EQ(dialogs.asked, QStringList{"properties /data/rec/Morning survey.qrd"});
}

TEST_F(RecordingControlsTest, TheDateFormatChangeRewritesThePositionExceptWhileRecording)
{
    Enter(kLive);
    BLocalSettings::GetInstance().SetDateFormats(QStringLiteral("%Y-%m-%d"));
    ON_CALL(session, getCurrentTime).WillByDefault(Return(kNow));
    controls->OnDateFormatChanged();
    EXPECT_EQ(bar.position, QStringLiteral("  2023-11-14  "));
    Enter(kRecording);
    const QString recording = bar.position;
    controls->OnDateFormatChanged();
    EXPECT_EQ(bar.position, recording);
}

}  // namespace
