// A recording whose recorder was killed is completed by the session library as play-back opens
// it; the user is told so once, with what it holds, after the start is over.

#include "StateMachineRig.h"

#include "common/RecordingNotifier.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using smtest::Rig;

TEST(CompletedRecording, PlayBackOfACompletedRecordingSaysSoOnceWithItsLengthAndSize)
{
    Rig rig;
    CaptureInfo& info = rig.playback.canned.captureInfo;
    info.recordStartTime = 1'600'000'000;
    info.stopTime = 1'600'000'000 + 3723;
    info.sizeKB = 5 * 1024 + 512;
    RecordingNotifier notifier;

    rig.library.completedRecording = true;
    ASSERT_EQ(rig.machine->BeginPlayback(rig.RecordingFile()), 0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    const QString& text = notifier.messages[0].first;
    EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::Information);
    EXPECT_TRUE(text.contains(QStringLiteral("capture.qrd"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("recovered"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1:02:03"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5.5 MB"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("none of these"))) << text.toStdString();

    // A finished recording (and the same one, now complete) opens without a word.
    rig.library.completedRecording = false;
    ASSERT_EQ(rig.machine->BeginPlayback(rig.OtherRecordingFile()), 0);
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST(CompletedRecording, TheNoticeNamesWhatIsMissingAndAWriteFailureThisConsoleSaw)
{
    Rig rig;
    RecordingNotifier notifier;
    rig.library.completedRecording = true;
    rig.library.missingKinds = {"interferers", "device statistics"};
    // The recording had stopped when its disk was full; the same file opened by another path.
    rig.machine->NoteRecordingWriteFailure(rig.RecordingFile(), QStringLiteral("No space left on device"));
    ASSERT_EQ(rig.machine->BeginPlayback(QFileInfo(rig.RecordingFile()).dir().filePath(
                  QStringLiteral("./") + QFileInfo(rig.RecordingFile()).fileName())),
              0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    QString text = notifier.messages[0].first;
    EXPECT_TRUE(text.contains(QStringLiteral("it stopped when it could not be written (No space left on device)")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ended"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("none of these: interferers, device statistics."))) << text.toStdString();

    // Told once: opened again unfinished (another copy), it is the general text.
    rig.library.missingKinds.clear();
    ASSERT_EQ(rig.machine->BeginPlayback(rig.RecordingFile()), 0);
    ASSERT_EQ(notifier.messages.size(), 2u);
    text = notifier.messages[1].first;
    EXPECT_TRUE(text.contains(QStringLiteral("ended, or could no longer write it"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("none of these"))) << text.toStdString();
}

}  // namespace
