// Command 32876 in the console as a user runs it, live on the real session library against the
// sensor stand-in: the capture dialog bounded by the monitored bands and the session's sweep
// times, three snapshots stored in an archive that unzip accepts and that the done box names, a
// capture cancelled and its archive deleted, a folder that cannot be made, and archives of the
// same name left as they were. A picture of the dialog with its band found.
#include "SnapshotPictures.h"
#include "common/LiveConsoleApp.h"
#include "common/ProgramRun.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "plots/ui/CPlotControlPvT.h"
#include "settings/BLocalSettings.h"
#include "snapshot/CSBCaptureStatusDlg.h"
#include "snapshot/SnapshotCapture.h"
#include "snapshot/CSnapshotBufferCaptureDlg.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

namespace control = snapshot::control;
using Answer = ShellPrompts::Answer;

QString Frequency(double hertz)
{
    return FormatValueByKind(unitkind::kFrequencyHz, hertz);
}

// The folder's archives.
QStringList Archives(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files);
}

// The name a capture started at that time gives its archive: the local date and time, the hour
// on the 12-hour clock.
QString ArchiveNameAt(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char name[64] = {};
    std::strftime(name, sizeof name, "SensorBuffers_%Y_%m_%d__%I_%M_%S.zip", &local);
    return QString::fromLatin1(name);
}

class SnapshotStandIn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(live.GoLive()) << live.env.Trace(); }
    // The console leaves its settings and band manager behind; they go with its folders.
    void TearDown() override
    {
        EXPECT_EQ(live.Close(), 0);
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
    }

    using Fill = std::function<void(CSnapshotBufferCaptureDlg&)>;
    using WhileRunning = std::function<void(CSBCaptureStatusDlg&)>;

    // Runs command 32876 as the user does: `fill` sets the capture dialog's fields, OK starts the
    // capture, and `whileRunning` (when given) acts on the status dialog as soon as it shows.
    // Returns when the command has told its outcome.
    void RunCapture(const Fill& fill, const WhileRunning& whileRunning = {})
    {
        QAction* command = live.frame->Action(CSnapshotBufferCaptureDlg::kCommand);
        ASSERT_NE(command, nullptr);
        live.frame->UpdateCommandUi();
        ASSERT_TRUE(command->isVisible() && command->isEnabled()) << "the File menu offers it when live";
        bool filled = false;
        QTimer::singleShot(0, live.frame, [&] {
            auto* dialog = qobject_cast<CSnapshotBufferCaptureDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            filled = true;
            fill(*dialog);
            if (whileRunning) {
                // Queued now, it runs inside the status dialog's own loop once it shows.
                QTimer::singleShot(0, live.frame, [&] {
                    if (auto* status = qobject_cast<CSBCaptureStatusDlg*>(QApplication::activeModalWidget()))
                        whileRunning(*status);
                });
            }
            dialog->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        command->trigger();
        EXPECT_TRUE(filled) << "the capture dialog opened";
    }

    // Types each text into its field and leaves it with Tab, as a user fills the form.
    static void Type(CSnapshotBufferCaptureDlg& dialog, std::initializer_list<std::pair<int, QString>> texts)
    {
        QApplication::setActiveWindow(&dialog);  // the focus leaves a field only in the active window
        for (const auto& [id, text] : texts) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(id));
            ASSERT_NE(edit, nullptr) << id;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
    }

    testcommon::LiveConsoleApp live;
    QTemporaryDir scratch;
};

TEST_F(SnapshotStandIn, ThreeSnapshotsMakeAnArchiveThatUnzipAccepts)
{
    const QString folder = scratch.filePath(QStringLiteral("captures/today"));
    RunCapture([&](CSnapshotBufferCaptureDlg& dialog) {
        // The session's sweep-time bounds come from the monitored band's radio rate.
        const std::int64_t shortest = CPlotControlPvT::GetMinSweepTime();
        const std::int64_t longest = CPlotControlPvT::GetMaxSweepTime();
        EXPECT_GT(shortest, 0);
        EXPECT_LE(shortest, 5000);
        EXPECT_GE(longest, 5000);
        EXPECT_EQ(dialog.Fields().sweepUsecs, 5000.0) << "the default sweep time stays";
        // The empty start moved up to the lowest monitored band: the Wi-Fi sensor's 2.4 GHz band.
        EXPECT_EQ(dialog.Text(control::kStart), Frequency(2'400'000'000.0));

        Type(dialog, {{control::kCount, "3"},
                      {control::kStart, "2412 m"},
                      {control::kStop, "9 g"},
                      {control::kStep, "20 m"},
                      {control::kFolder, folder}});
        const snapshot::CaptureFields& fields = dialog.Fields();
        EXPECT_EQ(fields.startHz, 2'412'000'000.0);
        EXPECT_EQ(fields.lowBandLimit, 2'400'000'000.0);
        EXPECT_EQ(fields.highBandLimit, 2'483'500'000.0);
        EXPECT_EQ(dialog.Text(control::kStop), Frequency(2'483'500'000.0)) << "bounded to the band's end";
        EXPECT_EQ(fields.stepHz, 20'000'000.0);
        EXPECT_EQ(dialog.Text(control::kFolder), folder + "/");
        snapshottest::SavePicture(dialog, "capture-band-found");
    });
    EXPECT_EQ(live.env.prompts.AskedIds(), std::vector<int>{snapshot::kStoredInArchiveText});
    EXPECT_EQ(BLocalSettings::GetInstance().GetSnapshotBufferDir(), folder + "/");
    const QStringList archives = Archives(folder);
    ASSERT_EQ(archives.size(), 1) << archives.join(' ').toStdString();
    // The done box names the archive and its folder.
    ASSERT_FALSE(live.env.prompts.asked.empty());
    const QString told = live.env.prompts.asked.back().text;
    EXPECT_TRUE(told.contains(archives.front() + " in the folder " + folder)) << told.toStdString();
    const std::string archive = QDir(folder).filePath(archives.front()).toStdString();
    EXPECT_EQ(testcommon::RunProgram({"unzip", "-tq", archive}).status, 0);
    // The request's description and one buffer per centre frequency, stepped from the start.
    const std::string listing = testcommon::RunProgram({"unzip", "-Z1", archive}).output;
    for (const char* member : {"buffer_2412000_1.sbc", "buffer_2432000_2.sbc", "buffer_2452000_3.sbc"})
        EXPECT_NE(listing.find(member), std::string::npos) << member << " in\n" << listing;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), archives) << "every file went into the archive";
}

TEST_F(SnapshotStandIn, CancelledWithNoDeletesTheArchiveAndAFolderThatCannotBeMadeIsTold)
{
    // A level trigger no signal reaches holds the capture until the user cancels it.
    const QString folder = scratch.filePath(QStringLiteral("cancelled"));
    bool archiveWhileRunning = false;
    live.env.prompts.answers = {Answer::No};
    RunCapture(
        [&](CSnapshotBufferCaptureDlg& dialog) {
            dialog.findChild<QRadioButton*>(QStringLiteral("c%1").arg(control::kRssiTrigger))->click();
            Type(dialog, {{control::kTriggerValue, "6"}, {control::kStart, "5800 m"}, {control::kFolder, folder}});
        },
        [&](CSBCaptureStatusDlg& status) {
            archiveWhileRunning = Archives(folder).size() == 1;
            status.findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
    // The archive is built beside its name and takes it only whole: nothing under it meanwhile.
    EXPECT_FALSE(archiveWhileRunning) << "an unfinished archive stood under its name";
    EXPECT_EQ(live.env.prompts.AskedIds(), std::vector<int>{712});
    EXPECT_TRUE(Archives(folder).isEmpty()) << Archives(folder).join(' ').toStdString();

    // A file where a parent folder should be: neither the dialog nor the session can make it.
    live.env.prompts.asked.clear();
    QFile blocker(scratch.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RunCapture([&](CSnapshotBufferCaptureDlg& dialog) {
        Type(dialog, {{control::kFolder, blocker.fileName() + "/snaps"}});
    });
    ASSERT_EQ(live.env.prompts.asked.size(), 1u);
    EXPECT_EQ(live.env.prompts.asked.front().stringId, 802);
    EXPECT_EQ(live.env.prompts.asked.front().icon, ShellPrompts::Icon::Error);

    // The session is free for the next capture. Earlier archives hold the names of the coming
    // seconds (the clock has 12 hours, so one of the afternoon takes the morning's name): the
    // new archive takes the name with a number added, and the earlier ones are left as they were.
    live.env.prompts.asked.clear();
    const QString again = scratch.filePath(QStringLiteral("again"));
    ASSERT_TRUE(QDir().mkpath(again));
    const std::time_t now = std::time(nullptr);
    QStringList earlier;
    for (std::time_t t = now; t < now + 5; ++t) {
        earlier << ArchiveNameAt(t);
        QFile file(QDir(again).filePath(earlier.back()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    RunCapture([&](CSnapshotBufferCaptureDlg& dialog) { Type(dialog, {{control::kFolder, again}}); });
    EXPECT_EQ(live.env.prompts.AskedIds(), std::vector<int>{snapshot::kStoredInArchiveText});
    QStringList made = Archives(again);
    for (const QString& name : earlier) {
        QFile file(QDir(again).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), "earlier") << name.toStdString();
        made.removeOne(name);
    }
    ASSERT_EQ(made.size(), 1) << Archives(again).join(' ').toStdString();
    EXPECT_TRUE(made.front().endsWith(QStringLiteral("_2.zip"))) << made.front().toStdString();
    EXPECT_TRUE(earlier.contains(made.front().chopped(6) + ".zip")) << made.front().toStdString();
    EXPECT_EQ(testcommon::RunProgram({"unzip", "-tq", QDir(again).filePath(made.front()).toStdString()}).status, 0);
    ASSERT_FALSE(live.env.prompts.asked.empty());
    const QString told = live.env.prompts.asked.back().text;
    EXPECT_TRUE(told.contains(made.front() + " in the folder " + again)) << told.toStdString();
}

}  // namespace
