// The connect loop, the session-error and antenna-warning handlers over a scripted state
// machine and a host that answers the dialogs from a script and logs what it is asked.
#include "common/ScriptedSensorControl.h"
#include "session/SessionStarter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace {

using testcommon::ScriptedSensorControl;

// Runs SessionStarter against a scripted sensor and a scripted host that write into one shared
// string list, so a test can compare the order of calls across both. Answers are queued before the
// call under test and taken from the front. When a queue is empty the host answers as a cancelled
// dialog, which lets the connect loop end. Stored choices go back into the host's context, so a
// later dialog in the same test sees them.
class ScriptedHost : public SessionStartHost {
public:
    // Keeps a reference to the log, so the list's owner must outlive the host.
    explicit ScriptedHost(QStringList& log) : m_log(log) {}

    SensorSetupContext SetupContext() const override
    {
        // The flag lives outside the context because ClearCommandLineFile() resets it; the copy
        // carries its present value.
        SensorSetupContext copy = context;
        copy.commandLineFile = commandLineFile;
        return copy;
    }
    bool IsCommandLineFile() const override { return commandLineFile; }
    void ClearCommandLineFile() override { commandLineFile = false; }
    std::optional<SensorChoice> ShowSetup(const SensorSetupContext& shown) override
    {
        // Logs the mode that LoadSensorChoice() derives from the context. After a remote choice
        // has been stored, the next entry reads "Setup mode 2".
        m_log << QStringLiteral("Setup mode %1").arg(LoadSensorChoice(shown).mode);
        if (setupAnswers.empty()) {
            return std::nullopt;
        }
        const auto answer = setupAnswers.front();
        setupAnswers.pop_front();
        return answer;
    }
    int ShowError(int code, bool local, const QString& holder, const QString& stoppedRecording) override
    {
        // The plus binds tighter than the stream operator, so the optional stopped file joins the
        // same entry, as in "Error 36 local Station 7 stopped" followed by the path.
        m_log << QStringLiteral("Error %1 %2 %3").arg(code).arg(local ? "local" : "remote", holder) +
                     (stoppedRecording.isEmpty() ? QString() : QStringLiteral(" stopped ") + stoppedRecording);
        if (whileErrorShown) {
            // The callback is taken out and the member cleared before the call, so an error shown
            // later or from inside the callback does not run it again.
            auto call = std::move(whileErrorShown);
            whileErrorShown = nullptr;
            call();
        }
        if (errorAnswers.empty()) {
            // 2 is the answer the cases use for Cancel.
            return 2;
        }
        const int answer = errorAnswers.front();
        errorAnswers.pop_front();
        return answer;
    }
    bool AskRecordOn(const QString& next) override
    {
        m_log << QStringLiteral("RecordOn? ") + next;
        return recordOn;
    }
    // These two numbers come back as the "1 30" at the end of the expected StartRecording entries.
    std::pair<int, int> StoredStopCriterion() const override { return {1, 30}; }
    void ShowMessageBox(int stringId) override { m_log << QStringLiteral("Message %1").arg(stringId); }
    void StoreChoice(const SensorChoice& choice) override
    {
        context.storedMode = choice.mode;
        context.storedAddress = choice.address;
        context.storedFile = choice.file;
        // The two flags are opposites: ticking the startup check means no prompt next time.
        context.promptAtStartup = !choice.startupCheck;
        // An empty address or file is logged as a dash, so the fields keep their places: "Store 0
        // - - check".
        m_log << QStringLiteral("Store %1 %2 %3 %4")
                     .arg(choice.mode)
                     .arg(choice.address.isEmpty() ? QStringLiteral("-") : choice.address,
                          choice.file.isEmpty() ? QStringLiteral("-") : choice.file)
                     .arg(choice.startupCheck ? "check" : "nocheck");
    }
    void StoreSensorMode(int mode) override
    {
        // Changes the mode alone; the stored address and file stay as they were.
        context.storedMode = mode;
        m_log << QStringLiteral("StoreMode %1").arg(mode);
    }
    void SaveSettings() override { m_log << QStringLiteral("Save"); }
    void UpdateStatus(bool keep) override { m_log << QStringLiteral("Status %1").arg(keep ? "keep" : "rebuild"); }
    void ShowSettingsDialog() override { m_log << QStringLiteral("Settings"); }
    // Reading the flag also clears it, so one request leads to one restart.
    bool TakeRestartNeeded() override { return std::exchange(restartNeeded, false); }
    void ScheduleRestart() override { m_log << QStringLiteral("ScheduleRestart"); }

    SensorSetupContext context;
    mutable bool commandLineFile = false;
    // An entry without a value is a cancelled dialog, the same as an exhausted queue.
    std::deque<std::optional<SensorChoice>> setupAnswers;
    std::deque<int> errorAnswers;
    // Stands for something that arrives while the error dialog is open.
    std::function<void()> whileErrorShown;
    bool restartNeeded = false;
    bool recordOn = true;

private:
    QStringList& m_log;
};

// The check comes last here so that most callers can leave it out, while SensorChoice itself takes
// it second.
SensorChoice Choice(int mode, const QString& address = {}, const QString& file = {}, bool check = false)
{
    return SensorChoice{mode, check, address, file};
}

SensorSetupContext StoredContext(int mode, const QString& address, const QString& file, bool prompt)
{
    SensorSetupContext context;
    context.storedMode = mode;
    context.storedAddress = address;
    context.storedFile = file;
    context.promptAtStartup = prompt;
    return context;
}

// Member order matters: the host is built on the sensor's call list and the starter on both, and
// members are constructed in the order of declaration. The final false turns debug behaviour off.
struct Fixture {
    Fixture() : host(sensor.calls), starter(sensor, host, false) {}
    ScriptedSensorControl sensor;
    ScriptedHost host;
    SessionStarter starter;
};

// One scripted run of Connect(): what is stored, what the sensor and the dialogs answer, and the
// complete log expected.
struct ConnectCase {
    const char* name;
    bool skip;
    SensorSetupContext stored;
    bool commandLineFile;
    std::vector<int> results;  // scripted start results in order
    std::vector<std::optional<SensorChoice>> setup;
    std::vector<int> errors;
    QStringList expected;
};

TEST(Connect, Table)
{
    const SensorSetupContext localStored = StoredContext(0, {}, {}, true);
    const SensorSetupContext remoteStored = StoredContext(2, QStringLiteral("10.0.0.1"), {}, false);
    const SensorSetupContext fileStored = StoredContext(0, {}, QStringLiteral("/r/a.qrd"), true);
    // A successful live start logs Store, Save and Status; a failed one logs Store and then Error,
    // without Save. With results 5 and 0 and the answer 4, the first GoLive fails, the choice is
    // stored, the error is shown, and the second GoLive runs with no Setup entry between. In the
    // last case the missing address yields error 3 with no GoLive at all, and the next dialog
    // opens in mode 2 because the choice was stored.
    const ConnectCase cases[] = {
        {"prompt on: dialog, OK goes live, stores the check, saves", false, localStored, false, {0},
         {Choice(0, {}, {}, true)}, {},
         {"Setup mode 0", "GoLive local", "Store 0 - - check", "Save", "Status rebuild"}},
        {"prompt off: the stored remote choice at once", true, remoteStored, false, {0}, {}, {},
         {"GoLive 10.0.0.1", "Store 2 10.0.0.1 - check", "Save", "Status rebuild"}},
        {"dialog cancelled: nothing starts", false, localStored, false, {}, {std::nullopt}, {}, {"Setup mode 0"}},
        {"external antenna", false, localStored, false, {0}, {Choice(1)}, {},
         {"Setup mode 0", "GoLive local ext", "Store 1 - - nocheck", "Save", "Status rebuild"}},
        {"mode 3 without a file: 681, then the dialog again", false, localStored, false, {},
         {Choice(3), std::nullopt}, {}, {"Setup mode 0", "Message 681", "Setup mode 0"}},
        {"-1 shows the any-other error; Cancel stores the choice and asks again", false, localStored, false, {-1},
         {Choice(0), std::nullopt}, {2},
         {"Setup mode 0", "GoLive local", "Store 0 - - nocheck", "Error -1 local Station 7", "Setup mode 0"}},
        {"5 names the holder; Retry repeats without the dialog", true, remoteStored, false, {5, 0}, {}, {4},
         {"GoLive 10.0.0.1", "Store 2 10.0.0.1 - check", "Error 5 remote Station 7", "GoLive 10.0.0.1",
          "Store 2 10.0.0.1 - check", "Save", "Status rebuild"}},
        {"33 then Cancel: the dialog, cancelled: no session", true, localStored, false, {33}, {std::nullopt}, {2},
         {"GoLive local", "Store 0 - - nocheck", "Error 33 local Station 7", "Setup mode 0"}},
        {"35 then Ignore acts as Cancel", true, localStored, false, {35}, {std::nullopt}, {5},
         {"GoLive local", "Store 0 - - nocheck", "Error 35 local Station 7", "Setup mode 0"}},
        {"play-back success keeps the stored choice and does not save", false, localStored, false, {0},
         {Choice(3, {}, QStringLiteral("/r/b.qrd"))}, {},
         {"Setup mode 0", "BeginPlayback /r/b.qrd", "Status rebuild"}},
        {"play-back 21 stores the choice; Retry plays it again", false, localStored, false, {21, 0},
         {Choice(3, {}, QStringLiteral("/r/b.qrd"))}, {4},
         {"Setup mode 0", "BeginPlayback /r/b.qrd", "Store 3 - /r/b.qrd nocheck", "Error 21 local /r/b.qrd",
          "BeginPlayback /r/b.qrd", "Status rebuild"}},
        {"command-line file plays without the dialog", true, fileStored, true, {0}, {}, {},
         {"BeginPlayback /r/a.qrd", "Status rebuild"}},
        {"a recording that does not exist is named and nothing is stored", true,
         StoredContext(0, {}, QStringLiteral("/r/missing.qrd"), true), true, {20}, {std::nullopt}, {2},
         {"BeginPlayback /r/missing.qrd", "Error 20 local /r/missing.qrd", "Setup mode 0"}},
        {"remote without an address never starts the local sensor", false, localStored, false, {},
         {Choice(2), std::nullopt}, {2},
         {"Setup mode 0", "Store 2 - - nocheck", "Error 3 remote Station 7", "Setup mode 2"}},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps leftover answers and log entries out of the next one.
        Fixture f;
        f.host.context = c.stored;
        f.host.commandLineFile = c.commandLineFile;
        for (const int r : c.results) {
            f.sensor.Script(r);
        }
        f.host.setupAnswers.assign(c.setup.begin(), c.setup.end());
        f.host.errorAnswers.assign(c.errors.begin(), c.errors.end());
        f.starter.Connect(c.skip);
        // The whole log is compared, so an extra call fails as surely as a missing or misplaced
        // one.
        EXPECT_EQ(f.sensor.calls, c.expected);
        // The command-line file counts for one Connect() only; the flag must be down afterwards
        // even when the start failed.
        EXPECT_FALSE(f.host.commandLineFile);
        EXPECT_FALSE(f.starter.InConnectLoop());
    }
}

// Either of the last two arguments is enough to skip the dialog when the first asks for it, and
// the final line shows the fourth also winning over debug.
TEST(Connect, StartupSkipsTheDialogOnlyWhenAskedOrGivenACommandLine)
{
    EXPECT_FALSE(SessionStarter::SkipDialogAtStartup(true, false, false, false));
    EXPECT_TRUE(SessionStarter::SkipDialogAtStartup(false, false, false, false));
    EXPECT_FALSE(SessionStarter::SkipDialogAtStartup(false, true, false, false));  // debug always asks
    EXPECT_TRUE(SessionStarter::SkipDialogAtStartup(true, false, true, false));
    EXPECT_TRUE(SessionStarter::SkipDialogAtStartup(true, true, false, true));
}

TEST(SessionError, CodesDisconnectFirstAndRetryReconnectsWithoutTheDialog)
{
    // Several notifications share a code: two of the seven give 36 and two give 35.
    const std::pair<std::uint32_t, int> codes[] = {
        {0x70010000, 36}, {0x10010000, 36}, {0x70020000, 37}, {0x70030000, 38}, {0x70040000, 39}, {0x70050000, 35},
        {0x01002000, 35}};
    for (const auto& [notification, code] : codes) {
        SCOPED_TRACE(code);
        Fixture f;
        f.sensor.state = ScriptedSensorControl::kLive;
        f.host.context.storedMode = 0;
        // 4 is Retry. It leads straight to GoLive, and the expected log has no Setup entry.
        f.host.errorAnswers = {4};
        f.starter.OnSessionError(notification);
        // The bar shows the ended session before the error does.
        EXPECT_EQ(f.sensor.calls, (QStringList{"Disconnect forced", "Status rebuild",
                                               QStringLiteral("Error %1 local Station 7").arg(code),
                                               "GoLive local", "Store 0 - - nocheck", "Save", "Status rebuild"}));
    }
    // Nothing is scripted here, so the host's defaults cancel both the error and the setup dialog
    // that follows it.
    Fixture cancelled;
    cancelled.starter.OnSessionError(0x70010000);
    EXPECT_EQ(cancelled.sensor.calls,
              (QStringList{"Disconnect forced", "Status rebuild", "Error 36 local Station 7", "Setup mode 0"}));
}

TEST(SessionError, ARecordingItStoppedIsNamedAndRecordingGoesOnIntoANewFileOnceTheSessionIsBack)
{
    QTemporaryDir folder;
    const QString stopped = folder.filePath(QStringLiteral("Site.qrd"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. The search for a free name therefore has to pass (2) and arrive at (3).
    QFile(folder.filePath(QStringLiteral("Site (2).qrd"))).open(QIODevice::WriteOnly);  // a name taken already
    const QString next = folder.filePath(QStringLiteral("Site (3).qrd"));
    struct Case {
        const char* name;
        // Serves every error dialog of the run, first the session error and then a failed start of
        // the new recording.
        std::deque<int> errors;
        bool recordOn;
        std::vector<int> startResults;
        QStringList expectedAfterError;
    };
    // The start results are used up by GoLive first and StartRecording second. With 0 and 27 the
    // session comes back but the new file fails, and error 27 names that file where the others
    // name the station.
    const Case cases[] = {
        {"Retry reconnects; Yes records on beside it", {4}, true, {0, 0},
         {"GoLive local", "Store 0 - - nocheck", "Save", "Status rebuild", "RecordOn? " + next,
          "StartRecording " + next + " 1 30"}},
        {"No leaves the session live", {4}, false, {0},
         {"GoLive local", "Store 0 - - nocheck", "Save", "Status rebuild", "RecordOn? " + next}},
        {"a failed start of the new file is told", {4, 2}, true, {0, 27},
         {"GoLive local", "Store 0 - - nocheck", "Save", "Status rebuild", "RecordOn? " + next,
          "StartRecording " + next + " 1 30", "Error 27 local " + next}},
        {"Cancel: no session, nothing to record on", {2}, true, {}, {"Setup mode 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The recording state and file must be set before the error arrives, since the forced
        // disconnect ends the session.
        f.sensor.state = ScriptedSensorControl::kRecording;
        f.sensor.recordingFile = stopped;
        f.host.context.storedMode = 0;
        f.host.errorAnswers = c.errors;
        f.host.recordOn = c.recordOn;
        for (const int result : c.startResults)
            f.sensor.Script(result);
        f.starter.OnSessionError(0x70010000);
        // The opening entries are the same for all cases; only what follows the answer differs.
        QStringList expected{"Disconnect forced", "Status rebuild", "Error 36 local Station 7 stopped " + stopped};
        expected += c.expectedAfterError;
        EXPECT_EQ(f.sensor.calls, expected);
    }
    // A session error while live names no recording and offers none.
    Fixture live;
    live.sensor.state = ScriptedSensorControl::kLive;
    live.host.errorAnswers = {4};
    live.starter.OnSessionError(0x70010000);
    EXPECT_FALSE(live.sensor.calls.join(' ').contains(QStringLiteral("stopped")));
    EXPECT_FALSE(live.sensor.calls.join(' ').contains(QStringLiteral("RecordOn")));
}

// The first start returns 5, and its error dialog triggers the callback. Neither call made there
// logs anything at that point. The loop goes on to its second setup dialog, which is cancelled,
// and only then is the held session error handled with its own disconnect, error 36 and setup
// dialog.
TEST(SessionError, ArrivingWhileTheLoopsErrorDialogIsOpenWaitsForTheLoop)
{
    Fixture f;
    f.sensor.Script(5);
    // One Cancel for the loop's own error and one for the held session error.
    f.host.errorAnswers = {2, 2};
    f.host.whileErrorShown = [&] {
        f.starter.OnSessionError(0x70010000);
        f.starter.Connect(false);  // refused: no loop inside a loop
        EXPECT_TRUE(f.starter.InConnectLoop());
    };
    f.host.setupAnswers = {Choice(0), std::nullopt};
    f.starter.Connect(false);
    EXPECT_EQ(f.sensor.calls, (QStringList{"Setup mode 0", "GoLive local", "Store 0 - - nocheck", "Error 5 local Station 7",
                                           "Setup mode 0",
                                           // the held session error, after the loop ended
                                           "Disconnect forced", "Status rebuild", "Error 36 local Station 7",
                                           "Setup mode 0"}));
}

// Answer 5 leaves everything as it is. Answers 4 and 2 have the same effect: mode 0 is stored and
// the local sensor started again, with no setup dialog.
TEST(AntennaWarning, IgnoreKeepsTheAntennaRetryAndCancelSwitchToTheDefault)
{
    for (const int answer : {5, 4, 2}) {
        SCOPED_TRACE(answer);
        Fixture f;
        f.sensor.state = ScriptedSensorControl::kLive;
        f.host.errorAnswers = {answer};
        f.starter.OnAntennaWarning();
        // The switch stores the mode alone through StoreMode, so no Store or Save entry is
        // expected.
        const QStringList expected = answer == 5 ? QStringList{"Error 34 local Station 7"}
                                                 : QStringList{"Error 34 local Station 7", "StoreMode 0", "GoLive local", "Status rebuild"};
        EXPECT_EQ(f.sensor.calls, expected);
    }
}

TEST(Commands, ReconnectInDebugShows780AndEnablingFollowsTheState)
{
    ScriptedSensorControl sensor;
    ScriptedHost host(sensor.calls);
    // The third argument is the debug flag, which makes reconnect show a message instead of
    // touching the sensor.
    SessionStarter debug(sensor, host, true);
    debug.OnReconnect();
    EXPECT_EQ(sensor.calls, QStringList{"Message 780"});
    EXPECT_FALSE(debug.IsSetupEnabled());

    Fixture f;
    // State 2 disables both commands and state 3 enables both.
    f.sensor.state = 2;
    EXPECT_FALSE(f.starter.IsSetupEnabled());
    EXPECT_FALSE(f.starter.IsReconnectEnabled());
    f.sensor.state = 3;
    EXPECT_TRUE(f.starter.IsSetupEnabled());
    EXPECT_TRUE(f.starter.IsReconnectEnabled());
    f.starter.OnSettings();
    // The second settings run asks for a restart, so message 657 and ScheduleRestart take the
    // place of the status update seen after the first.
    f.host.restartNeeded = true;
    f.starter.OnSettings();
    EXPECT_EQ(f.sensor.calls, (QStringList{"Settings", "Status rebuild", "Settings", "Message 657", "ScheduleRestart"}));
    EXPECT_FALSE(f.host.restartNeeded);
    // Empties the log so that the restart sequence is compared by itself.
    f.sensor.calls.clear();
    // A restart result other than 0 brings up the setup dialog; the status is still rebuilt after
    // that is cancelled.
    f.sensor.restartResult = 32;
    f.host.setupAnswers = {std::nullopt};
    f.starter.OnRestart();
    EXPECT_EQ(f.sensor.calls, (QStringList{"Restart", "Setup mode 0", "Status rebuild"}));
}

}  // namespace
