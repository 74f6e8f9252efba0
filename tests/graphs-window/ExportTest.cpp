// The text export of one window, read back by python3's csv module.
#include "WindowFixture.h"

#include "common/ProgramRun.h"

#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace wintest;

namespace {

// The rows as python3's csv module reads the file; empty when it could not.
std::vector<QStringList> CsvRows(const QString& path)
{
    const testcommon::ProgramRun python =
        testcommon::RunProgram({"python3", TEST_SOURCE_DIR "/graphs-window/read_export.py", path.toStdString()});
    if (python.status != 0) {
        ADD_FAILURE() << "python3 could not read the export (status " << python.status << ")";
        return {};
    }
    std::vector<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(QByteArray::fromStdString(python.output)).array()) {
        QStringList fields;
        for (const QJsonValue field : row.toArray())
            fields.append(field.toString());
        rows.push_back(fields);
    }
    return rows;
}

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
    a.Label(CGraphWnd::kTitleLabel)->SetText(QStringLiteral("Spectrum, 2.4 GHz \"lab\""));
    a.Label(CGraphWnd::kInfoLabel)->SetText(QStringLiteral("12:00:05"));
    a.SetPaused(true);
    a.SetMarkerMode(1);
    a.Label(CGraphWnd::kMarkerValue)->SetText(QStringLiteral("2.437 GHz"));
    a.Label(CGraphWnd::kMarkerSecondValue)->SetText(QStringLiteral("-52.5 dBm"));
    a.StartStream(0);
    a.SetTraceState(1, 3);

    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/graphs-window-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile(folder.path());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(a.ExportText(*file));
    const QString path = file->Path();
    ASSERT_TRUE(file->Close());

    const std::vector<QStringList> rows = CsvRows(path);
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
