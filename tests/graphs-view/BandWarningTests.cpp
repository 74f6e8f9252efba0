// The graph view's band warning: however many settings ask while one view loads, one box.
#include "graphs-settings/GraphSettingsTestSupport.h"

#include "ports/GraphTypeTable.h"
#include "view/DeferredBandWarning.h"
#include "viewfile/GraphViewOperations.h"
#include "viewfile/SavedViewFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// This is only a ceiling: qWaitFor returns as soon as its condition holds, so a passing run does
// not spend the five seconds.
constexpr int kWaitMs = 5000;

TEST(DeferredBandWarning, ManyRequestsGiveOneBoxAndALaterOneAnother)
{
    // The lambda below holds this vector by reference, so it is declared outside the block and
    // outlives the warning.
    std::vector<int> boxes;
    // The installed sink is shared by the whole process, so the one found here is put back at the
    // end for later tests.
    BandWarningSink* const before = BandWarningSink::Installed();
    {
        DeferredBandWarning warning([&](int messageId) { boxes.push_back(messageId); });
        warning.Install();
        // The event loop does not run between these requests, so they pile up on one pending
        // warning and no box can appear before the wait below.
        for (int i = 0; i < 5; ++i)
            BandWarningSink::Request();
        EXPECT_TRUE(warning.IsPending());
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, kWaitMs));
        // The timer stopped with the box: no second one can follow.
        EXPECT_FALSE(warning.IsPending());
        EXPECT_THAT(boxes, ElementsAre(460));

        BandWarningSink::Request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }, kWaitMs));
        EXPECT_FALSE(warning.IsPending());
    }
    // Gone with its owner: requests reach nothing.
    EXPECT_EQ(BandWarningSink::Installed(), nullptr);
    BandWarningSink::Install(before);
}

// Adds nothing but a suite name; bandWarnings, the counting sink, comes from the base fixture.
class ViewLoadBandWarningTest : public graphtest::GraphSettingsTest {};

TEST_F(ViewLoadBandWarningTest, AViewOfThreeWindowsOnAnUnknownBandGivesOneBox)
{
    using graphtest::Key;
    using graphtest::Section;
    QString list;
    for (int i = 0; i < 3; ++i)
        list += Section("RealTimeFFTGraphSettings", Key("BandId", QStringLiteral("2.4 GHz")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bands.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Section(savedview::kRootElement, Section(savedview::kListElement, list)).toUtf8());
    // Closing flushes the text to disk before LoadViewFile opens the same path.
    file.close();

    // Each window's settings ask.
    graphtest::TestWindowList counted;
    // The first load runs against the counting sink and proves that this file really makes three
    // requests. Without it, one box could simply mean one request.
    ASSERT_TRUE(graphview::LoadViewFile(counted, path).done);
    ASSERT_EQ(bandWarnings.requests, 3);

    std::vector<int> boxes;
    DeferredBandWarning warning([&](int messageId) { boxes.push_back(messageId); });
    warning.Install();
    graphtest::TestWindowList windows;
    EXPECT_TRUE(graphview::LoadViewFile(windows, path).done);
    EXPECT_EQ(windows.windows.size(), 3u);
    // Still 3 from the first load: this load's requests went to the warning and not to the
    // fixture's sink.
    EXPECT_EQ(bandWarnings.requests, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, kWaitMs));
    EXPECT_THAT(boxes, ElementsAre(460));
    EXPECT_FALSE(warning.IsPending());
    // The fixture's counting sink comes back when the test's ends.
    BandWarningSink::Install(&bandWarnings);
}

}  // namespace
