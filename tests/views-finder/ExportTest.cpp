// Both exports of the finder read back by python3's csv: the log with notes holding commas and
// quotes, and the selected history in minutes.
#include "finder/FinderState.h"
#include "finder/FinderStringIds.h"
#include "finder/FinderTexts.h"
#include "graphs-window/ExportRows.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Written as the view writes it: through an export file, which ends lines with CR LF.
QString WriteExport(const QTemporaryDir& folder, const QString& text)
{
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile(folder.path());
    if (!file) {
        // ADD_FAILURE rather than an ASSERT, which cannot be used in a function that returns a
        // value. The test goes on with an empty path.
        ADD_FAILURE() << "no export file";
        return {};
    }
    const QString path = file->Path();
    EXPECT_TRUE(file->WriteString(text));
    // Closed before the path is handed out, so that the reader finds the whole text. The file has
    // to outlive this object, which is gone by the time the caller reads.
    EXPECT_TRUE(file->Close());
    return path;
}

TEST(FinderExport, LogRowsReadBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The first note needs quoting for its comma and its quotes, the second is empty, and the
    // plus-minus sign shows whether text beyond ASCII survives the trip.
    const std::vector<FinderLogRow> rows = {
        {QStringLiteral("10:00:01"), QStringLiteral("Hall, near the \"red\" door"), QStringLiteral("-61 \u00B1 3")},
        {QStringLiteral("10:00:00"), QString(), QStringLiteral("-70 \u00B1 1")},
    };
    const QString text = FinderLogExport(QStringLiteral("Readings"), QStringLiteral("Microwave Oven 1"), rows);
    // An empty note is written as a pair of quotes, while the time and level beside it stay bare.
    // Lines still end in a plain LF at this point.
    EXPECT_TRUE(text.contains(QStringLiteral("10:00:00,\"\",-70 \u00B1 1\n"))) << text.toStdString();
    const std::vector<QStringList> read = wintest::ExportCsvRows(WriteExport(folder, text));
    // Title, blank line, column names and the two log rows make five.
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], QStringList{"Readings -- Microwave Oven 1"}) << "the log names its device";
    // Without a device name the title stands alone, with no dashes after it.
    EXPECT_TRUE(FinderLogExport(QStringLiteral("Readings"), QString(), rows).startsWith(QStringLiteral("Readings\n\n")));
    const StringTable& strings = StringTable::Instance();
    EXPECT_EQ(read[2], (QStringList{strings.Text(findertext::kTimeColumn), strings.Text(findertext::kNoteColumn),
                                    strings.Text(findertext::kLevelColumn)}));
    EXPECT_EQ(read[3], (QStringList{rows[0].time, rows[0].note, rows[0].level}));
    EXPECT_EQ(read[4], (QStringList{rows[1].time, QString(), rows[1].level}));
}

TEST(FinderExport, HistoryInMinutes)
{
    constexpr std::int64_t now = 1'800'000'000;
    FinderState state;
    state.BeginSearch(0, now);
    // Three readings 90, 60 and 30 seconds before now, at -60, -59 and -58; only the middle one
    // has 255 as its second value.
    for (int i = 0; i < 3; ++i) {
        DeviceTxValue value;
        value.first = -60.0f + static_cast<float>(i);
        value.second = i == 1 ? 255.0f : 2.0f;
        value.time = static_cast<kestor::time32>(now - 90 + 30 * i);
        state.TakeReadings({value}, now - 90 + 30 * i);
    }
    QTemporaryDir folder;
    const QString text = FinderHistoryExport(QStringLiteral("History"), QStringLiteral("Minutes"),
                                             QStringLiteral("dBm"), state, now);
    const std::vector<QStringList> read = wintest::ExportCsvRows(WriteExport(folder, text));
    // Three lines of heading and two readings: the one with 255 is left out, so no row at -1.00
    // with -59.0 appears.
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[2], (QStringList{"Minutes", "dBm"}));
    // Times are minutes relative to now, negative for the past and with two decimals: -90 s / 60
    // gives -1.50, and -30 s gives -0.50. Levels keep one decimal.
    EXPECT_EQ(read[3], (QStringList{"-1.50", "-60.0"}));
    EXPECT_EQ(read[4], (QStringList{"-0.50", "-58.0"}));
}

}  // namespace
