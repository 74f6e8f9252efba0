// A recording whose recorder was killed is completed by the session library as play-back opens
// it; the user is told so once, with what it holds, after the start is over.

#include "StateMachineRig.h"

#include "common/RecordingNotifier.h"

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

    // A finished recording (and the same one, now complete) opens without a word.
    rig.library.completedRecording = false;
    ASSERT_EQ(rig.machine->BeginPlayback(rig.OtherRecordingFile()), 0);
    EXPECT_EQ(notifier.messages.size(), 1u);
}

}  // namespace
