// The context menu over the drawing area: its items as a table, then each choice with real
// events reaching the views' port, the main window, the state machine or the export.
#include "WindowFixture.h"

#include "window/GraphContextMenu.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "common/ExportAnswers.h"
#include "ports/ChannelViewsPort.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QDir>
#include <QMdiArea>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace wintest;
using graphmenu::MenuItem;
using ::testing::ElementsAre;
using ::testing::Return;

namespace {

// The ampersand marks the menu mnemonic, so it is part of the text the comparison expects.
const QString kExport = QStringLiteral("&Export Data...");

// The defaults stand for a point with no channel and no time, so each case names just what it
// varies. t0 is the earliest moment a replay can start from, and 0 means there is none.
graphmenu::MenuInput Input(std::optional<graphmenu::ChannelAtPoint> channel, std::int64_t time = 0,
                           const char* timeText = "", std::int64_t t0 = 0)
{
    return {std::move(channel), time, QString::fromUtf8(timeText), t0};
}

TEST(GraphContextMenu, ItemsFollowTheChannelAndTheTime)
{
    using graphmenu::ChannelAtPoint;
    // The two flags are whether the channel is monitored and whether the channels view has a row
    // for it.
    const ChannelAtPoint unmonitored{QStringLiteral("Ch 14"), false, false};
    const ChannelAtPoint noRow{QStringLiteral("Ch 6"), true, false};
    const ChannelAtPoint withRow{QStringLiteral("Ch 6"), true, true};
    struct Case {
        const char* what;
        graphmenu::MenuInput input;
        std::vector<MenuItem> items;
    };
    // Export comes first and is enabled in every case. Replay is enabled only when t0 is set and
    // the time lies after it: 1300 against 1000 is on, while 1000 and 900 against 1000 are off.
    // 1300 with a t0 of 0 is off too, although it is the larger number.
    const Case cases[] = {
        {"nothing under the cursor", Input(std::nullopt), {{32854, kExport, true}}},
        {"a channel not monitored",
         Input(unmonitored),
         {{32854, kExport, true}, {32876, QStringLiteral("Ch 14 is not monitored"), false}}},
        {"monitored, no row in the channels view",
         Input(noRow),
         {{32854, kExport, true},
          {32876, QStringLiteral("Show Devices on Ch 6"), false},
          {32877, QStringLiteral("Show Ch 6 in the Channels View"), true}}},
        {"monitored with a row",
         Input(withRow),
         {{32854, kExport, true},
          {32876, QStringLiteral("Show Devices on Ch 6"), true},
          {32877, QStringLiteral("Show Ch 6 in the Channels View"), true}}},
        {"a time after t0",
         Input(std::nullopt, 1300, "12:05", 1000),
         {{32854, kExport, true}, {32919, QStringLiteral("Instant &Replay From 12:05"), true}}},
        {"a time at t0", Input(std::nullopt, 1000, "12:00", 1000),
         {{32854, kExport, true}, {32919, QStringLiteral("Instant &Replay From 12:00"), false}}},
        {"a time before t0", Input(std::nullopt, 900, "11:58", 1000),
         {{32854, kExport, true}, {32919, QStringLiteral("Instant &Replay From 11:58"), false}}},
        {"no t0", Input(std::nullopt, 1300, "12:05", 0),
         {{32854, kExport, true}, {32919, QStringLiteral("Instant &Replay From 12:05"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole lists are compared, so an extra item, a changed order or a wrong enabled flag
        // fails as surely as a wrong text.
        EXPECT_EQ(graphmenu::BuildContextMenu(c.input), c.items);
    }
}

TEST(GraphContextMenu, ReplayStepsLiveAndInPlayback)
{
    using Kind = graphmenu::ReplayStep::Kind;
    // Live, the step is the distance from t0 and does not go below zero: 1300 - 1000 gives 300,
    // but 900 - 1000 gives 0 instead of -100. In playback the sign is kept, so 4990 - 5000 gives a
    // jump of -10.
    EXPECT_EQ(graphmenu::ReplayStepFor(false, 1300, 1000), (graphmenu::ReplayStep{Kind::InstantReplay, 300}));
    EXPECT_EQ(graphmenu::ReplayStepFor(false, 900, 1000), (graphmenu::ReplayStep{Kind::InstantReplay, 0}));
    EXPECT_EQ(graphmenu::ReplayStepFor(true, 5120, 5000), (graphmenu::ReplayStep{Kind::Jump, 120}));
    EXPECT_EQ(graphmenu::ReplayStepFor(true, 4990, 5000), (graphmenu::ReplayStep{Kind::Jump, -10}));
}

}  // namespace

namespace menutest {

// The views' port: answers HasChannel as told, records the rest.
class RecordingChannelViews : public ChannelViewsPort {
public:
    // The port is a single installed pointer. The object registers itself while it lives and
    // clears the pointer on destruction, so nothing is left pointing at a dead recorder.
    explicit RecordingChannelViews(Log& log) : m_log(log) { ChannelViewsPort::Install(this); }
    ~RecordingChannelViews() override { ChannelViewsPort::Install(nullptr); }

    // One answer serves every channel; a test sets hasRow before it opens the menu.
    bool HasChannel(const BBCChannelizationID&) const override { return hasRow; }
    void SelectChannel(const BBCChannelizationID& id) override { m_log.push_back("views select " + Text(id)); }
    void FilterByChannel(const BBCChannelizationID& id) override { m_log.push_back("views filter " + Text(id)); }
    QString FormatBssName(const Bss&) const override { return {}; }
    QString GetChannelDevicesText(const BBCChannelizationID&, std::int64_t, int) override { return {}; }

    bool hasRow = true;

private:
    static std::string Text(const BBCChannelizationID& id) { return id.Text().toStdString(); }
    // Held by reference: the log belongs to the fixture's base class, which is built before this
    // recorder and destroyed after it.
    Log& m_log;
};

class ContextMenuTest : public WindowTest {
protected:
    ContextMenuTest() : views(log) {}
    // The sessions below end before the machine would reach them again.
    ~ContextMenuTest() override
    {
        // This body runs before the members are destroyed, so the machine is released while the
        // replay and playback fakes still exist. The windows go first because they listen to the
        // machine's session state.
        windows.clear();
        BSensorStateMachine::ReleaseInstance();
    }

    // A right click in the middle of the drawing area, the menu answered with the command.
    void ChooseFromMenu(TestKind& window, int command)
    {
        // The answer has to be armed before the click, since the click is what opens the menu.
        // Tests that only read the items pass 0, which is none of the commands.
        AnswerNextMenu(command);
        QTest::mouseClick(&window, Qt::RightButton, {}, DrawingPoint(window));
        QApplication::processEvents();
    }

    // A channel the manager monitors now (a session start loads the definitions anew).
    static const BBCChannel* MonitoredChannel()
    {
        // Null when nothing is monitored, so callers assert on the result before using it.
        const BBCChannelList& monitored = BBCManager::GetInstance()->GetMonitoredChannels();
        return monitored.empty() ? nullptr : monitored.front();
    }

    RecordingChannelViews views;
    ::testing::NiceMock<testcommon::FakeKestor> replay;
    ::testing::NiceMock<testcommon::FakeKestor> playback;
};

}  // namespace menutest

using menutest::ContextMenuTest;
using testcommon::SaveAnswer;
using testcommon::ScopedVariable;

TEST_F(ContextMenuTest, ChannelItemsBringTheirViewForwardAndPassTheChannel)
{
    // The session must start before the channel is fetched: its start reloads the definitions, and
    // a pointer taken earlier would not belong to the current list.
    GoLive();
    TestKind& a = AddWindow("a");
    const BBCChannel* channel = MonitoredChannel();
    ASSERT_NE(channel, nullptr);
    a.channelAtPoint = channel;
    const std::string id = channel->GetId().Text().toStdString();

    // Without a row the devices item is listed but disabled, which the recorded menu shows as
    // "(off)".
    views.hasRow = false;
    ChooseFromMenu(a, 0);
    ASSERT_EQ(menus.size(), 1u);
    const std::string name = channel->GetName().toStdString();
    EXPECT_THAT(menus[0], ElementsAre("32854 &Export Data...", "32876 Show Devices on " + name + " (off)",
                                      "32877 Show " + name + " in the Channels View"));

    views.hasRow = true;
    log.clear();
    ChooseFromMenu(a, graphmenu::kShowDevices);
    EXPECT_THAT(LinesOf(log, "views"), ElementsAre("views filter " + id));
    // Checked for null first, because with no view and no active subwindow the comparison below
    // would hold for two null pointers.
    ASSERT_NE(host->GetView(graphmenu::kDevicesView), nullptr);
    EXPECT_EQ(host->Area().activeSubWindow(), host->GetView(graphmenu::kDevicesView));

    log.clear();
    ChooseFromMenu(a, graphmenu::kShowChannel);
    EXPECT_THAT(LinesOf(log, "views"), ElementsAre("views select " + id));
    ASSERT_NE(host->GetView(graphmenu::kChannelsView), nullptr);
    EXPECT_EQ(host->Area().activeSubWindow(), host->GetView(graphmenu::kChannelsView));
}

TEST_F(ContextMenuTest, ReplayFromLiveStartsAnInstantReplayAtTheOffset)
{
    BLocalSettings::GetInstance().SetFifoEnabled(true);
    bbc.library.replay = &replay;
    // This buffer start acts as t0: 1'700'000'300 - 1'700'000'000 gives the offset of 300 expected
    // below.
    ON_CALL(bbc.session, getFifoTime).WillByDefault(Return(1'700'000'000));
    GoLive();
    TestKind& a = AddWindow("a");
    a.timeAtPoint = 1'700'000'300;
    // Both expectations are set before the menu is used. Each seek must come exactly once, and
    // their order is not checked.
    EXPECT_CALL(replay, seek(0));
    EXPECT_CALL(replay, seek(300));
    ChooseFromMenu(a, graphmenu::kReplayFrom);
    ASSERT_EQ(menus.size(), 1u);
    // rfind from position 0 is a prefix test; the clock time after the prefix is not compared.
    EXPECT_EQ(menus[0].back().rfind("32919 Instant &Replay From ", 0), 0u);
    EXPECT_TRUE(Machine().IsInstantReplay());
}

TEST_F(ContextMenuTest, WithoutThePreRecordBufferLiveMenusHaveNoTime)
{
    BLocalSettings::GetInstance().SetFifoEnabled(false);
    GoLive();
    TestKind& a = AddWindow("a");
    // A time under the cursor is supplied all the same, so the missing replay item comes from the
    // disabled buffer.
    a.timeAtPoint = 1'700'000'300;
    ChooseFromMenu(a, 0);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_THAT(menus[0], ElementsAre("32854 &Export Data..."));
}

TEST_F(ContextMenuTest, ReplayFromInPlaybackJumpsAndUpdatesThePlaybackControls)
{
    // The jump is measured from the start of the recording, not from the current position:
    // 1'600'000'120 - 1'600'000'000 seeks to 120, where counting from the current time would give
    // 70.
    playback.canned.captureInfo.recordStartTime = 1'600'000'000;
    playback.canned.captureInfo.currentTime = 1'600'000'050;
    playback.canned.captureInfo.secondsWest = -1;
    bbc.library.playback = &playback;
    BKestorPtr().CloseSession();  // the manager's live session
    ASSERT_EQ(Machine().BeginPlayback(QStringLiteral("recording.qrd")), BSensorStateMachine::kDone);
    TestKind& a = AddWindow("a");
    a.timeAtPoint = 1'600'000'120;
    EXPECT_CALL(playback, seek(120));
    log.clear();
    ChooseFromMenu(a, graphmenu::kReplayFrom);
    EXPECT_THAT(LinesOf(log, "playback"), ElementsAre("playback controls"));
}

TEST_F(ContextMenuTest, ExportWritesTheWindowIntoTheChosenFile)
{
    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/graphs-window-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // Configuration and temporary files are both directed into the scratch folder, so the check
    // for leftovers below looks where the export puts its intermediate file.
    const ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const ScopedVariable temporary("TMPDIR", folder.path());
    const QString target = folder.filePath("saved.csv");
    auto answer = std::make_unique<SaveAnswer>(target);
    // Ownership moves to the installed prompts on the next line; this plain pointer stays usable
    // only until they are replaced at the end.
    SaveAnswer* saveAnswer = answer.get();
    std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::move(answer));

    GoLive();
    TestKind& a = AddWindow("a");
    ChooseFromMenu(a, graphmenu::kExportData);
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << saveAnswer->messages.join('\n').toStdString();
    EXPECT_TRUE(exported.readAll().startsWith("Power vs Frequency\r\n\r\nCenter,"));
    // No intermediate file matching exp* may remain once the chosen file is written.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("exp*")}, QDir::Files), QStringList());

    UIUtilities::SetPrompts(std::move(previous));
}
