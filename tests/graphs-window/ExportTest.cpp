// The text export of one window, read back by python3's csv module.
#include "WindowFixture.h"

#include "ExportRows.h"

#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"

#include <QTemporaryDir>

using namespace wintest;

namespace {

// For rows known as literals, read as UTF-8. Rows that quote a label's current text build their
// list directly.
QStringList Row(std::initializer_list<const char*> fields)
{
    QStringList row;
    for (const char* field : fields)
        row.append(QString::fromUtf8(field));
    return row;
}

}  // namespace

TEST_F(WindowTest, ExportHeaderReadsBackWithCommasInsideItsFields)
{
    TestKind& a = AddWindow("a");
    // The comma and the quotes force CSV quoting: a plain write would split this title into two
    // fields.
    a.Label(CGraphWnd::kTitleLabel)->SetText(QStringLiteral("Spectrum, 2.4 GHz \"lab\""));
    a.Label(CGraphWnd::kInfoLabel)->SetText(QStringLiteral("12:00:05"));
    a.SetPaused(true);
    a.SetMarkerMode(1);
    a.Label(CGraphWnd::kMarkerValue)->SetText(QStringLiteral("2.437 GHz"));
    a.Label(CGraphWnd::kMarkerSecondValue)->SetText(QStringLiteral("-52.5 dBm"));
    // Trace 1 gets a stream and reads "Max Hold". Trace 2 is only switched on and put in state 3,
    // which the export words as "(stopped)". Trace 3 is left off.
    a.StartStream(0);
    a.Settings()->GetTrace(1)->SetOn(true);
    a.SetTraceState(1, 3);

    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/graphs-window-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile(folder.path());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(a.ExportText(*file));
    const QString path = file->Path();
    // The file is closed before python3 opens it by path, so the reader sees the complete text.
    ASSERT_TRUE(file->Close());

    const std::vector<QStringList> rows = ExportCsvRows(path);
    // An empty list is a blank line, including the three at the end. Centre, span and RBW are
    // taken from the window's own labels, so the test does not depend on the default range. The
    // delta row keeps its empty last field.
    const std::vector<QStringList> expected = {
        Row({"Spectrum, 2.4 GHz \"lab\"", "12:00:05", "Paused"}),
        {},
        QStringList{QStringLiteral("Center"), a.Label(CGraphWnd::kCentreValue)->Text()},
        QStringList{QStringLiteral("Span"), a.Label(CGraphWnd::kSpanValue)->Text()},
        QStringList{QStringLiteral("Scale"), QStringLiteral("10 dB/div")},
        QStringList{QStringLiteral("RBW"), a.Label(CGraphWnd::kResolutionValue)->Text()},
        {},
        Row({"Trace 1", "Max Hold"}),
        Row({"Trace 2", "Average (stopped)"}),
        Row({"Trace 3", "Off"}),
        {},
        Row({"Marker", "2.437 GHz", "-52.5 dBm"}),
        Row({"Delta", "---", ""}),
        {},
        {},
        {},
    };
    EXPECT_EQ(rows, expected);
}
