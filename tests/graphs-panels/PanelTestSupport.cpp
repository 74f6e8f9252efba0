/*
 * Builds the band and channel world the panel tests run in, and drives a shown panel with
 * synthetic mouse and key events. The definitions text, the selected ids and the monitored ranges
 * come from the same index helpers, so a made-up band or channel keeps one id and one frequency
 * range wherever it appears. A preparation goes through PanelWorld to its manager, which is
 * constructed before the radio rate and the off text are set. ShownPanel then paints the panel
 * before rows are used, because clicks are aimed by the grid's geometry.
 */
#include "PanelTestSupport.h"

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCChannelizationID.h"
#include "common/XercesTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace paneltest {

namespace {

// Two digits short of a full id; each plan below appends its own. It has to stay above them, since
// these strings are initialised in the order they are written.
const QString kPlanPrefix = QStringLiteral("12345678-1234-5678-9011-1234567890");
// 802.11 b/g with channels 1 to 14, 802.11 a with every 5 GHz channel, and the user-configured
// 802.11 a plan.
const QString kWifi24AllPlan = kPlanPrefix + QStringLiteral("17");
const QString kWifi5AllPlan = kPlanPrefix + QStringLiteral("23");
const QString kWifi5UserPlan = kPlanPrefix + QStringLiteral("24");

constexpr std::int64_t kFirstBandHz = 5'000'000'000;
// Three channels of 10 MHz fill 30 MHz of the 40 MHz pitch, so neighbouring bands are 10 MHz apart
// and never touch.
constexpr std::int64_t kBandPitchHz = 40'000'000;
constexpr std::int64_t kChannelWidthHz = 10'000'000;

QString BandName(int band)
{
    return QStringLiteral("Band %1").arg(band + 1, 2, 10, QLatin1Char('0'));
}

QString BandId(int band)
{
    return QStringLiteral("aaaaaaaa-0000-0000-0000-0000000000%1").arg(band + 1, 2, 10, QLatin1Char('0'));
}

// Both indexes count from 0 and are written from 1 in two digits, which completes the twelve-digit
// last group: band 16, channel 2 ends in 1703.
QString ChannelId(int band, int channel)
{
    return QStringLiteral("bbbbbbbb-0000-0000-0000-00000000%1%2")
        .arg(band + 1, 2, 10, QLatin1Char('0'))
        .arg(channel + 1, 2, 10, QLatin1Char('0'));
}

// The 64-bit pitch keeps the product and sum out of int range trouble: band 16 starts at 5 640 000
// 000 Hz.
std::int64_t BandStart(int band)
{
    return kFirstBandHz + band * kBandPitchHz;
}

// The text goes in unescaped, so that elements can be nested; plain text must not hold XML special
// characters.
QString Element(const char* name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text);
}

// Bands and channels are gathered in one loop but kept in separate lists, tied only by frequency:
// band 0 spans 5000 to 5030 MHz and its channel 1 spans 5010 to 5020 MHz.
QString DefinitionsText()
{
    QString bands;
    QString channels;
    for (int band = 0; band < kSeventeenBands; ++band) {
        const std::int64_t start = BandStart(band);
        bands += Element("Band", Element("BandID", BandId(band)) + Element("BandName", BandName(band)) +
                                     Element("StartFreqHz", QString::number(start)) +
                                     Element("EndFreqHz", QString::number(start + kChannelsPerBand * kChannelWidthHz)));
        for (int channel = 0; channel < kChannelsPerBand; ++channel) {
            const std::int64_t low = start + channel * kChannelWidthHz;
            channels += Element(
                "Channel", Element("ChannelName", QStringLiteral("%1 Ch %2").arg(BandName(band)).arg(channel + 1)) +
                               Element("ChannelID", ChannelId(band, channel)) +
                               Element("LeastName", QString::number(channel + 1)) +
                               Element("StartFreqHz", QString::number(low)) +
                               Element("EndFreqHz", QString::number(low + kChannelWidthHz)));
        }
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
           Element("RfDefinitions", Element("BandDefinitions", bands) +
                                        Element("ChannelDefinitions", Element("TestBands", channels)));
}

}  // namespace

testcommon::ProgramBbcManager::Preparation AllWifiPlans()
{
    return [](BBCManager& manager, testcommon::FakeKestor&) {
        manager.SetBandsFollowChannelPlan(true);
        BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
        // Clearing first leaves just the two plans added here, whatever was selected before.
        plans.clear();
        plans.AddUnique(BBCChannelizationID(kWifi24AllPlan));
        plans.AddUnique(BBCChannelizationID(kWifi5AllPlan));
    };
}

// The file lives in a temporary folder that is deleted with this object, so the object must
// outlive any reading of the definitions.
SeventeenBands::SeventeenBands()
{
    QDir(m_folder.path()).mkpath(QStringLiteral("rfDefinitions"));
    QFile file(m_folder.filePath(QStringLiteral("rfDefinitions/Definitions.bbc.all")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DefinitionsText().toUtf8());
}

testcommon::ProgramBbcManager::Preparation SeventeenBands::Preparation() const
{
    // A failed ASSERT in here leaves only this lambda; the caller carries on.
    return [](BBCManager& manager, testcommon::FakeKestor& session) {
        // The bands chosen one by one, the channels through the user's 5 GHz plan.
        ASSERT_TRUE(manager.Init());
        manager.SetBandsFollowChannelPlan(false);
        BBCChannelIDList& bands = manager.GetSelectedBandIds();
        BBCChannelIDList channels;
        std::vector<kestor::RfRange> ranges;
        for (int band = 0; band < kSeventeenBands; ++band) {
            bands.AddUnique(BBCChannelizationID(BandId(band)));
            for (int channel = 0; channel < kChannelsPerBand; ++channel)
                channels.AddUnique(BBCChannelizationID(ChannelId(band, channel)));
            ranges.emplace_back(BandStart(band), BandStart(band) + kChannelsPerBand * kChannelWidthHz, u"");
        }
        // The user's plan is filled with the 51 channels first and then made the only selected
        // plan.
        ASSERT_TRUE(manager.SetNewCustomChannelPlanChannels(kWifi5UserPlan, channels));
        BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
        plans.clear();
        plans.AddUnique(BBCChannelizationID(kWifi5UserPlan));
        // One request holds at most eight bands; the fake monitors all seventeen.
        ON_CALL(session, monitorBands).WillByDefault([&session, ranges](const kestor::RfRange*, int) {
            session.canned.monitoredBands.clear();
            for (std::size_t i = 0; i < ranges.size(); ++i) {
                session.canned.monitoredBands.emplace_back(-static_cast<int>(i), 256, 1000, -100, 0,
                                                           session.canned.resolutionBwHz, ranges[i].lowHz,
                                                           ranges[i].highHz, u"");
            }
            return true;
        });
    };
}

PanelWorld::PanelWorld(const std::filesystem::path& programFolder,
                       const testcommon::ProgramBbcManager::Preparation& prepare)
    : bbc(programFolder, prepare)
{
    EXPECT_TRUE(bbc.monitoring);
    ON_CALL(bbc.session, getRadioRate).WillByDefault(::testing::Return(kRadioRateKHz));
    // The off text is the graph window's (it labels the legend too); until it is in the table,
    // the tests supply it.
    StringTable::Instance().Load({{171, QStringLiteral("Off")}});
}

PanelWorld::~PanelWorld()
{
    // The string table is shared by the whole process, so the off text must not leak into the next
    // test.
    StringTable::Instance().Reset();
}

ShownPanel::ShownPanel(CGraphControl& panel, QSize size) : m_panel(panel)
{
    // A panel with a parent is neither resized nor shown here: its size argument is ignored, and
    // it must already be visible or the wait below fails.
    if (panel.parentWidget() == nullptr) {
        panel.resize(size);
        panel.show();
        panel.activateWindow();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    Paint();
}

void ShownPanel::Paint()
{
    // repaint() paints at once instead of queueing; the events that painting posted are handled
    // next.
    m_panel.Grid().viewport()->repaint();
    QApplication::processEvents();
}

void ShownPanel::ClickRow(CPropGridItem* row, int column)
{
    ASSERT_NE(row, nullptr);
    PropGrid& grid = m_panel.Grid();
    // The cell is in viewport coordinates, which is why the click goes to the viewport; the row
    // must be scrolled into view.
    const QRect cell = grid.visualRect(grid.indexFromItem(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

void ShownPanel::Type(CPropGridItem* row, const QString& text)
{
    ClickRow(row, PropGrid::kValueColumn);
    auto* edit = qobject_cast<QLineEdit*>(row->GetInplaceEdit());
    ASSERT_NE(edit, nullptr) << row->GetID();
    // Selecting the old value makes the typed text replace it instead of joining it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void ShownPanel::Click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    // A wide radio or check box takes clicks on its indicator and text only.
    constexpr int kIndicatorMiddle = 6;
    const bool indicator = control->inherits("QRadioButton") || control->inherits("QCheckBox");
    const QPoint at = indicator ? QPoint(kIndicatorMiddle, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

QImage ShownPanel::Picture(const QString& name)
{
    Paint();
    return test_pictures::Picture(m_panel, QStringLiteral("graphs-panels"), name);
}

const BBCBand& PanelWorld::MonitoredBand(const QString& name) const
{
    // Static, so the reference returned for a missing band stays valid while the test goes on
    // after the recorded failure.
    static const BBCBand none;
    const BBCBand* band = Manager().GetMonitoredBandByName(name);
    EXPECT_NE(band, nullptr) << name.toStdString() << " is not monitored";
    return band != nullptr ? *band : none;
}

}  // namespace paneltest
