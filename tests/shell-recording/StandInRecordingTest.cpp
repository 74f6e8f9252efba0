// The console in-process on the real session library and a sensor stand-in, offscreen: it
// records, stops with the recording's information, plays the recording back with pulses,
// pause, play, slider and loop, goes back live, replays the pre-record buffer from the slider
// and saves the replay; dropped files, a damaged file and one given on the command line; a
// recording whose folder goes or whose final copy fails is told in one box, never as finished.
// Modal dialogs are answered as they open, as a user would.
#include "shell-start/ShellTestEnv.h"

#include "common/ProgramRun.h"
#include "common/StandInRunner.h"
#include "common/TempInstall.h"
#include "common/TestPictures.h"

#include "app/CLumerinApp.h"
#include "format/SystemErrorText.h"
#include "frame/CMainFrame.h"
#include "recording/CRecordInfoDlg.h"
#include "session/CSensorErrorDlg.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "session/SessionEventDispatcher.h"
#include "session/SessionMessages.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/mainwindow/CTransSliderCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

#include <sys/resource.h>


namespace {

constexpr int kWaitMs = 60000;

// Answers each modal dialog as it opens with the handler queued for its class.
class DialogScript : public QObject {
public:
    DialogScript()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    void Answer(const char* className, std::function<void(QDialog&)> handler)
    {
        m_handlers.emplace_back(className, std::move(handler));
    }
    bool Done() const { return m_handlers.empty(); }

    QStringList seen;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == m_answered || !dialog->isVisible() || m_handlers.empty())
            return;
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        if (name != QLatin1String(m_handlers.front().first))
            return;
        seen << name;
        m_answered = dialog;
        const auto handler = std::move(m_handlers.front().second);
        m_handlers.pop_front();
        handler(*dialog);
    }

    QTimer m_timer;
    QPointer<QDialog> m_answered;
    std::deque<std::pair<const char*, std::function<void(QDialog&)>>> m_handlers;
};

// A file dialog given a path as the user would type it.
void TypePath(QDialog& dialog, const QString& path)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

class ReplayName : public UiPrompts {
public:
    explicit ReplayName(QString path) : m_path(std::move(path)) {}
    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override
    {
        proposed = request.proposedName;
        return m_path;
    }
    void ShowMessage(const QString&) override {}
    QString proposed;

private:
    QString m_path;
};

std::optional<CaptureInfo> Capture()
{
    CaptureInfo info;
    const BKestorPtr session;
    if (session && session->getCaptureInfo(&info))
        return info;
    return std::nullopt;
}

QString RecordInfoText(const QString& path)
{
    const testcommon::ProgramRun reader = testcommon::RunProgram({RECORDINFO_PROGRAM, "--text", path.toStdString()});
    return reader.status == 0 ? QString::fromStdString(reader.output) : QString();
}

class StandInRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        testcommon::installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
        install.writeSettings(testcommon::settingsFor(standIns.start()));
    }
    void TearDown() override
    {
        if (app)
            Close();
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    void Start(const QStringList& arguments)
    {
        CLumerinApp::Options options;
        options.paths = env.Paths();
        options.screenSize = QSize(1280, 800);
        app = std::make_unique<CLumerinApp>(options);
        ASSERT_TRUE(app->InitInstance(arguments));
        frame = app->GetMainWindow();
        ASSERT_NE(frame, nullptr);
        script = std::make_unique<DialogScript>();
    }
    void Close()
    {
        script.reset();
        frame->close();
        app->DeleteMainWindow();
        EXPECT_EQ(app->ExitInstance(), 0);
        app.reset();
    }
    static BSensorStateMachine& Machine() { return BSensorStateMachine::GetInstance(); }
    static bool InState(int state) { return Machine().GetState() == state && !Machine().IsBusy(); }
    void Trigger(std::uint32_t command)
    {
        QAction* action = frame->Action(command);
        ASSERT_NE(action, nullptr) << command;
        frame->UpdateCommandUi();
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    // The tool bar's button of the command: the bar's own where it shows and hides it.
    bool Visible(std::uint32_t command) const
    {
        const auto* button = frame->ToolBar()->findChild<QAction*>(QStringLiteral("command%1Button").arg(command));
        return (button != nullptr ? button : frame->Action(command))->isVisible();
    }
    void GrabBar(const char* name)
    {
        // Wide enough for every control, laid out as it now stands.
        frame->showNormal();
        frame->resize(1400, 700);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        frame->ToolBar()->grab().save(QStringLiteral(TEST_BINARY_DIR "/shell-recording-toolbar-%1.png").arg(name));
    }
    // The slider moved by the user: pressed, dragged to the position and let go.
    void Drag(int position)
    {
        CTransSliderCtrl* slider = frame->PositionSlider();
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
    // Record > Record into the path, then the given seconds of recording.
    void RecordFor(const QString& path, int seconds)
    {
        script->Answer("CCaptureSaveDlg", [path](QDialog& dialog) { TypePath(dialog, path); });
        Trigger(32825);
        ASSERT_TRUE(InState(BSensorStateMachine::kRecording)) << env.Trace();
        ASSERT_TRUE(QTest::qWaitFor(
            [seconds] {
                const auto info = Capture();
                return info && info->currentTime - info->recordStartTime >= seconds;
            },
            kWaitMs));
    }
    // The console live on the stand-in, then recording into the path for the given seconds.
    void StartAndRecord(const QString& path, int seconds)
    {
        ASSERT_NO_FATAL_FAILURE(Start({"-d", "127.0.0.2"}));
        ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
        ASSERT_NO_FATAL_FAILURE(RecordFor(path, seconds));
    }
    void Drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's handler: a drop outside a real drag never passes Qt's notify.
        static_cast<QObject&>(*frame).event(&drop);
    }

    shelltest::ShellTestEnv env;
    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    QTemporaryDir folder;
    std::unique_ptr<CLumerinApp> app;
    QPointer<CMainFrame> frame;
    std::unique_ptr<DialogScript> script;
};

TEST_F(StandInRecording, RecordStopPlayReplayAndSave)
{
    Start({"-d", "127.0.0.2"});
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    CTransSliderCtrl* slider = frame->PositionSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(Visible(32824) && Visible(32825) && Visible(32827) && Visible(32830));
    EXPECT_FALSE(Visible(32823) || Visible(32826) || Visible(32828) || Visible(32831));
    // The controls hear the state change directly: going live with the pre-record buffer on (the
    // default) has enabled the slider by the time the state reads live.
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(frame->PositionLabelAction()->isVisible());
    GrabBar("live");

    // Record about 10 s into a file of our own.
    const QString recording = folder.filePath(QStringLiteral("survey.qrd"));
    script->Answer("CCaptureSaveDlg", [&](QDialog& dialog) { TypePath(dialog, recording); });
    Trigger(32825);
    ASSERT_TRUE(InState(BSensorStateMachine::kRecording)) << env.Trace();
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("survey.qrd"))) << frame->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto info = Capture();
            return info && info->currentTime - info->recordStartTime >= 10;
        },
        kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->SizeLabelAction()->isVisible(); }, kWaitMs));
    EXPECT_TRUE(frame->PositionLabel()->Caption().contains(QStringLiteral(" s"))) << frame->PositionLabel()->Caption().toStdString();
    GrabBar("recording");

    // Stop: back live, then the recording's information.
    QString shownFile;
    QString shownDuration;
    script->Answer("CRecordInfoDlg", [&](QDialog& dialog) {
        auto& info = static_cast<CRecordInfoDlg&>(dialog);
        shownFile = info.Text(CRecordInfoDlg::kFile);
        shownDuration = info.Text(CRecordInfoDlg::kDuration);
        dialog.grab().save(QStringLiteral(TEST_BINARY_DIR "/shell-recording-information-live.png"));
        dialog.accept();
    });
    Trigger(32829);
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(shownFile, QStringLiteral("survey.qrd"));
    EXPECT_TRUE(shownDuration == QStringLiteral("10 s") || shownDuration == QStringLiteral("11 s") ||
                shownDuration == QStringLiteral("12 s"))
        << shownDuration.toStdString();
    EXPECT_TRUE(InState(BSensorStateMachine::kLive));
    EXPECT_FALSE(frame->SizeLabelAction()->isVisible());
    EXPECT_TRUE(RecordInfoText(recording).contains(QStringLiteral("survey.qrd"))) << RecordInfoText(recording).toStdString();

    // Play it: pulses move the thumb.
    script->Answer("CCaptureOpenDlg", [&](QDialog& dialog) { TypePath(dialog, recording); });
    Trigger(32822);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("survey.qrd")));
    EXPECT_TRUE(Visible(32826) && Visible(32828) && Visible(32830));
    EXPECT_FALSE(Visible(32825) || Visible(32824) || Visible(32827));
    // The menus keep the commands whose buttons hid: record greyed, play enabled in play-back.
    frame->UpdateCommandUi();
    for (const std::uint32_t command : {32824u, 32825u, 32827u})
        EXPECT_TRUE(frame->Action(command)->isVisible()) << command;
    EXPECT_FALSE(frame->Action(32825)->isEnabled());
    EXPECT_TRUE(frame->Action(32827)->isEnabled());
    const int length = slider->maximum();
    EXPECT_GE(length, 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() >= 2; }, kWaitMs));
    GrabBar("playback");

    // Pause; loop on and a slider release near the end jump there while paused (play-back may
    // have reached the end and paused by itself on a slow machine); play: at the end play-back
    // starts again from the beginning.
    Trigger(32828);
    EXPECT_TRUE(Machine().IsPaused());
    EXPECT_TRUE(Visible(32827));
    EXPECT_FALSE(Visible(32828));
    Trigger(32830);
    EXPECT_TRUE(Visible(32831));
    Drag(length - 2);
    EXPECT_TRUE(slider->IsFollowing());
    EXPECT_EQ(slider->value(), length - 2);
    Trigger(32827);
    EXPECT_FALSE(Machine().IsPaused());
    // Only looping brings the position back below where it was let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() < length - 2; }, kWaitMs));
    EXPECT_FALSE(Machine().IsPaused());

    // Back live; a release of the live slider replays the pre-record buffer.
    Trigger(32826);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(frame->windowTitle() == frame->PlainTitle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->maximum() >= 3; }, kWaitMs));
    Drag(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(Machine().IsInstantReplay());
    EXPECT_TRUE(frame->windowTitle().endsWith(StringTable::Instance().Text(579)));
    EXPECT_TRUE(Visible(32823));

    // Saved under a name of our own; the reader opens the copy.
    const QString copy = folder.filePath(QStringLiteral("replay.qrd"));
    auto names = std::make_unique<ReplayName>(copy);
    ReplayName* asked = names.get();
    auto previous = UIUtilities::SetPrompts(std::move(names));
    Trigger(32823);
    EXPECT_FALSE(asked->proposed.isEmpty());
    UIUtilities::SetPrompts(std::move(previous));
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(RecordInfoText(copy).isEmpty());

    // A dropped recording plays; a damaged one shows the error with its code, and giving up
    // opens the set-up dialog.
    Trigger(32826);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    Drop(recording);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
    EXPECT_FALSE(Machine().IsInstantReplay());
    const QString damaged = folder.filePath(QStringLiteral("damaged.qrd"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, 'x'));
    }
    QString errorTitle;
    QString errorText;
    script->Answer("CSensorErrorDlg", [&](QDialog& dialog) {
        errorTitle = dialog.windowTitle();
        errorText = static_cast<CSensorErrorDlg&>(dialog).Message();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    script->Answer("CSensorSetupDlg", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    Drop(damaged);
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(errorTitle, StringTable::Instance().Text(3024));
    // The texts of the play-back start's codes 19-24.
    QStringList codeTexts;
    for (int text = 3025; text <= 3030; ++text)
        codeTexts << StringTable::Instance().Text(text);
    EXPECT_TRUE(codeTexts.contains(errorText)) << errorText.toStdString();
}

TEST_F(StandInRecording, APreRecordBufferThatCannotStartKeepsTheSettingAndStartsAtTheNextConnection)
{
    // No temporary folder for the buffer's snapshots while the console goes live.
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", env.Path("gone").c_str());
    ASSERT_NO_FATAL_FAILURE(Start({"-d", "127.0.0.2"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    EXPECT_FALSE(Machine().IsPreRecordBufferRunning());
    EXPECT_TRUE(BLocalSettings::GetInstance().GetFifoEnabled());
    EXPECT_FALSE(frame->PositionSlider()->isEnabled());
    Trigger(32824);
    EXPECT_TRUE(InState(BSensorStateMachine::kLive));
    ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{3081});
    EXPECT_TRUE(env.prompts.asked.front().text.contains(QStringLiteral("gone"))) << env.prompts.asked.front().text.toStdString();
    qputenv("TMPDIR", temp);

    // The folder is back: the next connection starts the buffer, and the slider replays it.
    ASSERT_EQ(Machine().Disconnect(false), BSensorStateMachine::kDone);
    ASSERT_EQ(Machine().GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
    EXPECT_TRUE(Machine().IsPreRecordBufferRunning());
    EXPECT_TRUE(frame->PositionSlider()->isEnabled());
    Close();
    QFile saved(QString::fromStdString(env.Path("data/LocalSettings/LocalSettings.xml").string()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<FifoEnabled>true</FifoEnabled>"));  // as the user left it
}

TEST_F(StandInRecording, StopCriteriaMessageShowsTheInformationAndTheCommandLinePlays)
{
    const QString recording = folder.filePath(QStringLiteral("short.qrd"));
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 2));
    // The session's stop message, as its sink posts it.
    QString shownFile;
    script->Answer("CRecordInfoDlg", [&](QDialog& dialog) {
        shownFile = static_cast<CRecordInfoDlg&>(dialog).Text(CRecordInfoDlg::kFile);
        dialog.accept();
    });
    SessionEventDispatcher::Post(BKestorPtr::CurrentSessionNumber(),
                                 SessionMessage{session_messages::kRecordStopCriteriaMet, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->Done() && InState(BSensorStateMachine::kLive); }, kWaitMs))
        << env.Trace();
    EXPECT_EQ(shownFile, QStringLiteral("short.qrd"));
    Close();

    // The recording given on the command line plays.
    Start({recording});
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("short.qrd")));
    EXPECT_TRUE(frame->PositionSlider()->isEnabled());
    // The device finder cannot run on a recording: its button hides.
    EXPECT_FALSE(Visible(32811));
}

TEST_F(StandInRecording, AWriteFailureStopsOnlyTheRecording)
{
    const QString recording = folder.filePath(QStringLiteral("full.qrd"));
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 2));
    // The session's message of a recording that could not be written, as its sink posts it.
    const std::size_t asked = env.prompts.asked.size();
    SessionEventDispatcher::Post(BKestorPtr::CurrentSessionNumber(),
                                 SessionMessage{session_messages::kRecordWriteFailed, 0, ENOSPC});
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.prompts.asked.size() > asked; }, kWaitMs)) << env.Trace();
    const QString text = env.prompts.asked.back().text;
    EXPECT_TRUE(text.contains(recording)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
    // Only the recording stopped: the session is live and the recording complete.
    EXPECT_TRUE(InState(BSensorStateMachine::kLive)) << env.Trace();
    EXPECT_TRUE(BKestorPtr());
    EXPECT_TRUE(RecordInfoText(recording).contains(QStringLiteral("full.qrd")));
}

// A failed recording is told in one box, never as finished: the information box stays shut.
class FailedRecording : public StandInRecording {
protected:
    void SetUp() override
    {
        StandInRecording::SetUp();
        ASSERT_TRUE(QDir().mkpath(share));
    }
    void ExpectNoInformationBox()
    {
        // Answered should it open, so that the test goes on to fail instead of waiting.
        script->Answer("CRecordInfoDlg", [](QDialog& dialog) { dialog.accept(); });
        armed = true;
    }
    void TearDown() override
    {
        if (armed) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(script->seen.contains(QStringLiteral("CRecordInfoDlg")));
        }
        StandInRecording::TearDown();
    }
    void SaveBox(const ShellPrompts::Request& request, const QString& name)
    {
        QMessageBox box;
        QtShellPrompts::Prepare(box, request);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        test_pictures::Picture(box, QStringLiteral("shell-recording"), name);
    }

    const QString share = folder.filePath(QStringLiteral("share"));
    bool armed = false;
};

TEST_F(FailedRecording, AFolderRemovedWhileRecordingStopsItWithinSecondsWithTheReason)
{
    const QString recording = share + QStringLiteral("/gone.qrd");
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 2));
    ExpectNoInformationBox();
    const std::size_t asked = env.prompts.asked.size();
    ASSERT_TRUE(QDir(share).removeRecursively());
    // Without a Stop: the recorder finds its name gone at its next free-space query.
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, 5000)) << env.Trace();
    ASSERT_EQ(env.prompts.asked.size(), asked + 1) << env.Trace();
    const QString text = env.prompts.asked.back().text;
    EXPECT_EQ(text, StringTable::Instance().Format(3070, recording, SystemErrorText(ENOENT))) << text.toStdString();
    SaveBox(env.prompts.asked.back(), QStringLiteral("folder-removed"));
    EXPECT_TRUE(BKestorPtr());
    EXPECT_FALSE(QFileInfo::exists(share));
}

TEST_F(FailedRecording, ARecordingThatCannotBeCompletedAtItsStopSaysOnceThatItIsKeptUnfinished)
{
    const QString recording = share + QStringLiteral("/full.qrd");
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 3));
    ExpectNoInformationBox();
    const std::size_t asked = env.prompts.asked.size();
    // The stream files go on being written, but the recording cannot grow past its header:
    // its final copy fails at the stop as on a full disk, only with EFBIG.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    const rlimit limit{static_cast<rlim_t>(QFileInfo(recording).size() + 1), kept.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    Trigger(32829);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &kept), 0);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    QCoreApplication::processEvents();
    ASSERT_EQ(env.prompts.asked.size(), asked + 1) << env.Trace();
    const QString text = env.prompts.asked.back().text;
    EXPECT_EQ(text, StringTable::Instance().Format(3093, recording, SystemErrorText(EFBIG), QDir::toNativeSeparators(share)))
        << text.toStdString();
    SaveBox(env.prompts.asked.back(), QStringLiteral("left-unfinished"));
    EXPECT_TRUE(QFileInfo(recording).isFile());
    EXPECT_FALSE(QDir(share).entryList({QStringLiteral("full.qrd.*.dat")}, QDir::Files).isEmpty());

    // As the box says: opened with room, it is completed and plays.
    Drop(recording);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(QDir(share).entryList({QStringLiteral("full.qrd.*.dat")}, QDir::Files).isEmpty());
    EXPECT_TRUE(RecordInfoText(recording).contains(QStringLiteral("full.qrd")));
}

TEST_F(StandInRecording, ARecordingThatCannotBeCreatedIsNamedWithTheReasonAndRetryTriesItAgain)
{
    Start({"-d", "127.0.0.2"});
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    // The folder changes between the record dialog's check and the start: a removed share, or
    // a file put in its place. The session's own error reaches the box.
    const QString share = folder.filePath(QStringLiteral("share"));
    const struct {
        const char* name;
        std::function<void()> spoil;
        int error;
    } cases[] = {
        {"removed", [&] { QDir(share).removeRecursively(); }, ENOENT},
        {"file", [&] {
             QDir(share).removeRecursively();
             QFile file(share);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }, ENOTDIR},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(share));
        const QString recording = share + QStringLiteral("/%1.qrd").arg(QLatin1String(c.name));
        script->Answer("CCaptureSaveDlg", [&](QDialog& dialog) {
            TypePath(dialog, recording);
            c.spoil();
        });
        QString message;
        QString title;
        script->Answer("CSensorErrorDlg", [&](QDialog& dialog) {
            message = static_cast<CSensorErrorDlg&>(dialog).Message();
            title = dialog.windowTitle();
            test_pictures::Picture(dialog, QStringLiteral("shell-recording"),
                                   QStringLiteral("not-created-%1").arg(QLatin1String(c.name)));
            // The user puts the folder back; Retry tries the same file again.
            QFile::remove(share);
            QDir().mkpath(share);
            dialog.done(CSensorErrorDlg::kRetry);
        });
        Trigger(32825);
        EXPECT_TRUE(script->Done()) << script->seen.join(' ').toStdString();
        EXPECT_EQ(title, StringTable::Instance().Text(3032));
        EXPECT_TRUE(message.contains(recording)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << message.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kRecording); }, kWaitMs)) << env.Trace();
        EXPECT_EQ(Machine().GetRecordingFile(), recording);
        script->Answer("CRecordInfoDlg", [](QDialog& dialog) { dialog.accept(); });
        Trigger(32829);
        ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    }
}

// Replacing a recording whose start is then refused (its header cannot be written: the disk
// takes no more bytes, here by a file-size limit) leaves the recording that was there as it was,
// and the box says that nothing was recorded and that file was kept.
TEST_F(StandInRecording, ARefusedStartKeepsTheRecordingItWouldReplaceAndSaysSo)
{
    Start({"-d", "127.0.0.2"});
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();
    const QString recording = folder.filePath(QStringLiteral("Old.qrd"));
    QByteArray old;
    while (old.size() < 66 * 1024)
        old += QByteArrayLiteral("an earlier recording of the user's\n");
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    script->Answer("CCaptureSaveDlg", [&](QDialog& dialog) {
        // Yes to replacing it: the file dialog's own question, shown over it.
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, &dialog, [&dialog] {
            for (QMessageBox* box : dialog.findChildren<QMessageBox*>())
                if (box->isVisible() && box->button(QMessageBox::Yes) != nullptr)
                    box->button(QMessageBox::Yes)->click();
        });
        yes.start(20);
        TypePath(dialog, recording);
        yes.stop();
        const rlimit limit{1024, kept.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    });
    QString message;
    script->Answer("CSensorErrorDlg", [&](QDialog& dialog) {
        ::setrlimit(RLIMIT_FSIZE, &kept);
        message = static_cast<CSensorErrorDlg&>(dialog).Message();
        test_pictures::Picture(dialog, QStringLiteral("shell-recording"), QStringLiteral("refused-start-kept"));
        dialog.done(CSensorErrorDlg::kCancel);
    });
    Trigger(32825);
    ::setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(script->Done()) << script->seen.join(' ').toStdString();
    EXPECT_TRUE(message.contains(StringTable::Instance().Format(3241, QDir::toNativeSeparators(recording))))
        << message.toStdString();
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("Old.qrd*"), QStringLiteral(".Old.qrd*")},
                                            QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Old.qrd")});
    EXPECT_TRUE(InState(BSensorStateMachine::kLive));
}

TEST_F(StandInRecording, ALostSensorStopsTheRecordingTheBoxSaysWhereAndRecordingGoesOnIntoANewFile)
{
    const QString recording = folder.filePath(QStringLiteral("site.qrd"));
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 2));

    QString message;
    script->Answer("CSensorErrorDlg", [&](QDialog& dialog) {
        message = static_cast<CSensorErrorDlg&>(dialog).Message();
        dialog.grab().save(QStringLiteral(TEST_BINARY_DIR "/shell-recording-sensor-lost.png"));
        dialog.done(CSensorErrorDlg::kRetry);
    });
    const std::size_t asked = env.prompts.asked.size();
    env.prompts.answers = {ShellPrompts::Answer::Yes};
    standIns.back()->kickAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.prompts.asked.size() > asked; }, kWaitMs)) << env.Trace();
    EXPECT_TRUE(message.contains(QStringLiteral("site.qrd"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder.path()))) << message.toStdString();
    EXPECT_EQ(env.prompts.asked.back().stringId, 3074);
    EXPECT_TRUE(env.prompts.asked.back().text.contains(QStringLiteral("site (2).qrd")))
        << env.prompts.asked.back().text.toStdString();
    // The new file records beside the first, which is complete.
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kRecording); }, kWaitMs)) << env.Trace();
    EXPECT_EQ(Machine().GetRecordingFile(), folder.filePath(QStringLiteral("site (2).qrd")));
    EXPECT_TRUE(RecordInfoText(recording).contains(QStringLiteral("site.qrd")));
}

// The kind of data a stream file of a Wi-Fi session's recording holds, by the key its name ends in.
QString KindOfStream(std::uint32_t key)
{
    const std::map<std::uint32_t, const char*> single = {
        {6, "interferers"}, {7, "Wi-Fi traffic"}, {0x706, "device statistics"}, {0x50706, "channel summaries"}};
    if (const auto found = single.find(key); found != single.end())
        return QString::fromLatin1(found->second);
    // A band's streams: its three FFT streams (type 2, by their protocol sub-type), its duty
    // cycle (5) and that one's history.
    if ((key & 0xFF) == 2) {
        const std::map<std::uint32_t, const char*> fft = {
            {0, "FFT duty cycle"}, {1, "average spectrum"}, {2, "current spectrum"},
            {3, "average spectrum"}, {4, "current spectrum"}};
        const auto found = fft.find(key >> 16);
        return found != fft.end() ? QString::fromLatin1(found->second) : QStringLiteral("unknown FFT stream");
    }
    return key >> 16 == 1 ? QStringLiteral("duty-cycle history") : QStringLiteral("duty cycle");
}

TEST_F(StandInRecording, AnUnfinishedRecordingOpenedSaysWhichKindsOfDataItLacks)
{
    const QString recording = folder.filePath(QStringLiteral("site.qrd"));
    ASSERT_NO_FATAL_FAILURE(StartAndRecord(recording, 3));
    // A console killed now leaves what a copy taken now holds: the header and the stream files.
    const QDir dir(folder.path());
    const QString killed = folder.filePath(QStringLiteral("killed"));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("killed")));
    ASSERT_TRUE(QFile::copy(recording, killed + QStringLiteral("/site.qrd")));
    const QStringList streamFiles = dir.entryList({QStringLiteral("site.qrd.*.dat")}, QDir::Files);
    ASSERT_TRUE(streamFiles.contains(QStringLiteral("site.qrd.6.dat"))) << streamFiles.join(' ').toStdString();
    for (const QString& name : streamFiles)
        ASSERT_TRUE(QFile::copy(dir.filePath(name), killed + QLatin1Char('/') + name));
    script->Answer("CRecordInfoDlg", [](QDialog& dialog) { dialog.accept(); });
    Trigger(32829);
    ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kLive); }, kWaitMs)) << env.Trace();

    // Each stream file missing in turn: the box names the recording and the kind of data lost.
    for (const QString& missing : streamFiles) {
        const std::uint32_t key = missing.section(QLatin1Char('.'), 2, 2).toUInt();
        SCOPED_TRACE(missing.toStdString());
        const QString copy = folder.filePath(QStringLiteral("without-%1.qrd").arg(key));
        ASSERT_TRUE(QFile::copy(killed + QStringLiteral("/site.qrd"), copy));
        for (const QString& name : streamFiles) {
            if (name != missing)
                ASSERT_TRUE(QFile::copy(killed + QLatin1Char('/') + name, copy + name.mid(QStringLiteral("site.qrd").size())));
        }
        const std::size_t asked = env.prompts.asked.size();
        Drop(copy);
        ASSERT_TRUE(QTest::qWaitFor([&] { return env.prompts.asked.size() > asked; }, kWaitMs)) << env.Trace();
        ASSERT_TRUE(QTest::qWaitFor([] { return InState(BSensorStateMachine::kPlayback); }, kWaitMs)) << env.Trace();
        const QString text = env.prompts.asked.back().text;
        EXPECT_TRUE(text.contains(QFileInfo(copy).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("none of these: %1.").arg(KindOfStream(key)))) << text.toStdString();
        if (key == 2) {
            QMessageBox box;
            QtShellPrompts::Prepare(box, env.prompts.asked.back());
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            test_pictures::Picture(box, QStringLiteral("shell-recording"), QStringLiteral("missing-fft-duty-cycle"));
        }
    }
}

}  // namespace
