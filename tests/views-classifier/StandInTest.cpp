// Live records of the sensor stand-in through the real session library: the names the views
// give its access point, its Bluetooth piconet and its analog video sender, and the summary
// dialog of a live interferer.
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "bbc/BBCSessionSource.h"
#include "bbc/BBCSettings.h"
#include "classifier/ClassifierDescription.h"
#include "classifier/DetailExport.h"
#include "classifier/SummaryFigures.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "common/BbcManagerRig.h"
#include "common/ConsoleStandInSession.h"
#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"
#include "texts/SsidText.h"
#include "texts/DeviceRowTexts.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Wakes a waiting test at each notification of its buffer.
class WakingCallback : public NotificationCallback {
public:
    // Changes the count under the same lock that the waiter holds when it compares it. A count,
    // unlike a flag, needs no resetting between waits.
    void notify() override
    {
        const std::lock_guard lock(m_lock);
        ++m_count;
        m_changed.notify_all();
    }
    // Checks `done` after every notification until it holds or the time is up.
    bool WaitFor(const std::function<bool()>& done)
    {
        // One deadline covers the whole wait. A steady stream of notifications does not extend it
        // beyond 60 seconds, apart from the time a last check takes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::unique_lock lock(m_lock);
        while (true) {
            // The check runs without the lock, so notify() is not held up while the check copies
            // records out of a buffer. It also runs once before the first wait, so data that is
            // already there passes at once.
            lock.unlock();
            if (done())
                return true;
            lock.lock();
            const int seen = m_count;
            // Comparing counts filters out spurious wakeups. The result is false only if the
            // deadline passes with the count unchanged.
            if (!m_changed.wait_until(lock, deadline, [&] { return m_count != seen; }))
                return false;
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Reads a buffer in two steps: ask for the count, then copy at most that many. The second resize
// keeps only what was really copied, so a count of 5 followed by a copy of 3 yields 3 records.
// Negative results are treated as 0 and give an empty vector.
template <typename Record, typename Count, typename Copy>
std::vector<Record> Copied(Count count, Copy copy)
{
    std::vector<Record> records(static_cast<std::size_t>(std::max(count(), 0)));
    records.resize(static_cast<std::size_t>(std::max(copy(records.data(), static_cast<int>(records.size())), 0)));
    return records;
}

TEST(ClassifierStandIn, LiveDevicesAreNamedAndSummarised)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    // Opened before the holder and the manager are made, and destroyed after them because it is
    // declared first.
    testcommon::ConsoleStandInSession live;
    ASSERT_TRUE(live.Open());
    BKestorPtr holder;
    BBCSettings settings;
    BBCManager manager(settings, BBCSessionSource::Holder(), [] { return false; }, testcommon::ShippedDefinitions());
    ASSERT_TRUE(manager.SetupMonitoring(false));
    // With the manager among the sources, a channel id from a record can be turned into a
    // monitored channel, which the check of the access point's name needs.
    const DeviceTextSources sources{holder.Get(), &manager};

    WakingCallback networksHeard;
    WakingCallback interferersHeard;
    BssBuffer* networks = holder->openBssBuffer(&networksHeard);
    InterfererBuffer* interferers = holder->openInterfererBuffer(&interferersHeard);
    ASSERT_NE(networks, nullptr);
    ASSERT_NE(interferers, nullptr);

    // Filled with a copy of the record, so the later checks do not depend on what the live buffer
    // holds by then.
    std::optional<Bss> office;
    ASSERT_TRUE(networksHeard.WaitFor([&] {
        for (const Bss& record : Copied<Bss>([&] { return networks->getBssCount(); },
                                             [&](Bss* out, int max) { return networks->cpyBss(out, max); })) {
            if (views::DecodeSsid(record) == QStringLiteral("Brevind-Office"))
                office = record;
        }
        return office.has_value();
    }));
    const BBCChannel* channel = sources.MonitoredChannel(office->channelId);
    ASSERT_NE(channel, nullptr);
    // The expected name is the network name followed by string 742, filled with the channel's
    // least name.
    EXPECT_EQ(views::FormatBssName(*office, sources),
              QStringLiteral("Brevind-Office") + StringTable::Instance().Format(742, channel->GetLeastName()));

    // Both optionals live outside the check, so the two devices may turn up in different
    // notifications.
    std::optional<Interferer> piconet;
    std::optional<Interferer> video;
    ASSERT_TRUE(interferersHeard.WaitFor([&] {
        for (const Interferer& record : Copied<Interferer>(
                 [&] { return interferers->getInterfererCount(); },
                 [&](Interferer* out, int max) { return interferers->cpyInterferers(out, max); })) {
            // A piconet with a single transmitter is passed over, because the row for transmitter
            // index 1 is filled from this record further down.
            if (record.templateId == 20 && record.transmitterCount >= 2)
                piconet = record;
            if (record.templateId == 40)
                video = record;
        }
        return piconet && video;
    }));

    const DeviceRowContext context{sources, DeviceListMode::List, holder.GetSessionTime(), QByteArray("%c")};
    DeviceRow main;
    views::FillEntry(main, std::make_shared<Interferer>(*piconet), DeviceKind::Interferer, context);
    DeviceRow second;
    // The transmitter row is built from the main row, so the main row has to be filled first. The
    // index counts from 0, so 1 is the second transmitter.
    views::FillTransmitterEntry(second, main, 1, context);
    EXPECT_TRUE(main.texts[devicecolumn::kName].startsWith(StringText(596))) << main.texts[0].toStdString();
    EXPECT_TRUE(second.texts[devicecolumn::kName].startsWith(StringText(597))) << second.texts[0].toStdString();

    DeviceRow videoRow;
    views::FillEntry(videoRow, std::make_shared<Interferer>(*video), DeviceKind::Interferer, context);
    const QString analogVideo = sources.CategoryName(-5);
    // Without this check the next comparison would also pass if the category had no name and the
    // group column were empty.
    EXPECT_FALSE(analogVideo.isEmpty());
    EXPECT_EQ(videoRow.texts[devicecolumn::kGroup], analogVideo);
    EXPECT_EQ(videoRow.record->category, -5);

    CClassifierSummaryDialog summary(*video, 0, nullptr, sources);
    // The dialog takes the name from the classifier the session delivered; no canned classifier is
    // set up in this test.
    EXPECT_EQ(summary.findChild<QLabel*>(QStringLiteral("c2070"))->text(), QStringLiteral("Analog Video"));
    summary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&summary));
    test_pictures::Picture(summary, QStringLiteral("views-classifier"), QStringLiteral("summary-live-video"));
    summary.hide();

    // The buffers were opened with pointers to the two callbacks, so they are closed while the
    // callbacks still exist.
    networks->close();
    interferers->close();
}

// The shipped classifier set as the session loads it: every template has its type's title,
// a description and the picture of its kind, both in the summary and in the details' export.
TEST(ClassifierStandIn, EveryShippedTemplateHasItsTextsAndPicture)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::ConsoleStandInSession live;
    ASSERT_TRUE(live.Open());
    BKestorPtr holder;
    // Describing a device by its template needs no monitored channels, so the manager is left
    // null.
    const DeviceTextSources sources{holder.Get(), nullptr};
    // Templates may share texts or pictures: 50 and 51 have both in common, while 30 and 31 share
    // the picture but not the title.
    struct Case {
        int templateId;
        int title;   // string id
        int bitmap;  // picture id: 901 oven, 902 phone, 904 video, 905 jammer, 907 piconet, 908 reader,
                     // 900 a generic transmitter, 911 a fixed frequency
    } cases[] = {{10, 1301, 901}, {20, 1320, 907}, {30, 1312, 902}, {31, 1304, 902}, {40, 1308, 904},
                 {50, 1317, 905}, {51, 1317, 905}, {60, 1323, 908}, {70, 1327, 911}, {71, 1311, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        // Only the template id and the transmitter count are set, so the title, description and
        // picture have to follow from the template.
        Interferer record;
        record.templateId = c.templateId;
        record.transmitterCount = 1;
        const ClassifierDescription description = classifier::DescribeInterferer(record, sources);
        EXPECT_EQ(description.typeTitle, StringText(c.title));
        EXPECT_FALSE(description.typeDescription.isEmpty());
        // Pictures are looked up by type key, which is not the template id: template 70 leads to
        // picture 911, while the number 70 used as a key has no picture.
        EXPECT_EQ(classifier::TypeBitmapIds(description.typeKey), std::vector<int>{c.bitmap});
        EXPECT_FALSE(classifier::DetailExportText(QStringLiteral("Details"), description, {})
                         .contains(QStringLiteral(",\"\"\n")))
            << "no empty value in the export's head";
    }
}

}  // namespace
