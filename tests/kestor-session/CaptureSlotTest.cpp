// The session keeps one snapshot capture at a time: a running one is handed back as it is, an
// ended one is replaced by the new request.

#include "KestorFixture.h"

#include "kestor-snapshot/CaptureCallback.h"

#include <Sarn/TextConversion.h>

namespace kestortest {
namespace {

namespace fs = std::filesystem;

TEST_F(KestorTest, SnapshotCaptureSlotKeepsARunningCaptureAndReplacesAnEndedOne) {
    startStandIn();
    RecordingCallback sessionCallback;
    KestorImpl* session = startedSession(sessionCallback);
    const fs::path folder = install.path() / "captures";
    const std::u16string folderText = sarn::detail::toU16(folder.string() + "/");
    SnapshotBufferParams p;
    p.snapshotCount = 2;
    p.sweepUsecs = 1000;
    p.referenceAmplitude = -20;
    p.startCenterKHz = 2412000;
    p.stopCenterKHz = 2412000;
    p.stepKHz = 0;
    p.triggerValue = -40.5f;
    p.triggerDelayUsecs = 1500000;  // the first capture still runs when asked again
    p.folder = folderText.c_str();

    CaptureCallback first;
    SnapshotBufferReqHandler* running = session->startSnapshotBuffers(&p, &first);
    ASSERT_NE(running, nullptr);
    CaptureCallback ignored;
    EXPECT_EQ(session->startSnapshotBuffers(&p, &ignored), running);
    ASSERT_TRUE(first.waitForStatus(2));

    // Ended: a new capture with its own archive and reports.
    p.triggerDelayUsecs = 0;
    p.snapshotCount = 1;
    CaptureCallback second;
    ASSERT_NE(session->startSnapshotBuffers(&p, &second), nullptr);
    ASSERT_TRUE(second.waitForStatus(2));
    EXPECT_TRUE(ignored.reports().empty());
    session->stopSnapshotBuffers(false);
    std::size_t archives = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        archives += entry.path().extension() == ".zip";
    EXPECT_EQ(archives, 2u);
}

}  // namespace
}  // namespace kestortest
