// The alert page in the settings dialog, offscreen: editing a threshold in place, refused
// values, the tabs and their defaults, the colours a user sees, the categories of a running
// session, and Apply.
#include "AlertPageTestEnv.h"

#include "common/TestPictures.h"
#include "settings/AlertThresholdModel.h"
#include "settings/CSettingsAlert.h"
#include "settings/CSettingsAlertHeader.h"
#include "settings/CSettingsAlertList.h"
#include "support/StringTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

using alerttest::AlertPageTest;
using alerttest::kJammers;
using settingstest::Click;

// Control ids of the three threshold lists: channels are on tab 2, devices on tab 0 and spectrum
// on tab 1.
constexpr int kChannelList = 1254;
constexpr int kDeviceList = 1252;
constexpr int kSpectrumList = 1260;

// Helpers that work the page as a user would, with clicks and keys on its cells. Rows and columns
// are model indexes: column 0 is the label, 1 the high threshold and 2 the low one.
class AlertPage : public AlertPageTest {
protected:
    CSettingsAlert& Page(CSettings& dialog)
    {
        // Also brings the page back to the front when another one is showing, which the category
        // test uses to have the page shown anew.
        auto* page = dynamic_cast<CSettingsAlert*>(ShowPage(dialog, SettingsPageKind::Alerts));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Shows the tab and gives the list on it.
    CSettingsAlertList& List(CSettingsAlert& page, int tab, int listId)
    {
        // The tab is switched first, because a list on a hidden tab is not visible and could not
        // be clicked.
        Control<QTabWidget>(page, CSettingsAlert::kTabs)->setCurrentIndex(tab);
        return *Control<CSettingsAlertList>(page, listId);
    }
    static QPoint CellCentre(CSettingsAlertList& list, int row, int column)
    {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    static void ClickCell(CSettingsAlertList& list, int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        // An item view takes its mouse events on the viewport, and visualRect gives viewport
        // coordinates, so the two match.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, CellCentre(list, row, column));
    }
    // Types into the open editor and presses Enter; the check runs once the editor has closed.
    static void Enter(CSettingsAlertList& list, const QString& text)
    {
        QLineEdit* editor = list.OpenEditor();
        ASSERT_NE(editor, nullptr);
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits once the key is handled, and the check runs after that.
        QCoreApplication::processEvents();
        // The second pass runs what the first one queued, so the cell and the prompts are settled
        // when this returns.
        QCoreApplication::processEvents();
    }
    static QString Cell(CSettingsAlertList& list, int row, int column)
    {
        return list.model()->index(row, column).data().toString();
    }
    // A pixel inside the cell, clear of its centred text and of its grid lines.
    static QColor CellColour(const QImage& picture, CSettingsAlertList& list, int row, int column)
    {
        // The picture has to be a grab of the list's viewport, since the cell's position is
        // counted from there.
        return picture.pixelColor(list.visualRect(list.model()->index(row, column)).topLeft() + QPoint(3, 3));
    }
};

TEST_F(AlertPage, IsListedBeforeTheSnmpPageForAWifiSensorOnly)
{
    // Lists the pages in the order the icons show them. The dialog is gone when the lambda
    // returns, so the Wi-Fi and RFID dialogs are not open together.
    const auto kinds = [this](bool rfid) {
        auto dialog = Open(rfid);
        std::vector<SettingsPageKind> listed;
        for (int row = 0; row < dialog->IconList()->count(); ++row) {
            listed.push_back(dialog->KindAt(row));
        }
        return listed;
    };
    const std::vector<SettingsPageKind> wifi = kinds(false);
    const auto alerts = std::find(wifi.begin(), wifi.end(), SettingsPageKind::Alerts);
    ASSERT_NE(alerts, wifi.end());
    // Makes sure an entry follows the alert page before alerts[1] is read.
    ASSERT_NE(alerts + 1, wifi.end());
    EXPECT_EQ(alerts[1], SettingsPageKind::SnmpTraps);
    const std::vector<SettingsPageKind> rfid = kinds(true);
    EXPECT_EQ(std::count(rfid.begin(), rfid.end(), SettingsPageKind::Alerts), 0);
    // The alert page must be the whole difference in length: a second page missing for RFID would
    // fail here.
    EXPECT_EQ(rfid.size() + 1, wifi.size());
}

TEST_F(AlertPage, AClickEditsAThresholdOneEditorAtATime)
{
    // The list is disabled while its alerts are switched off, and clicks would then open no
    // editor.
    Alerts().SetValue(AlertValue::ChannelAlertEnabled, 1);
    auto dialog = Open();
    CSettingsAlert& page = Page(*dialog);
    CSettingsAlertList& list = List(page, 2, kChannelList);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Settings - Alerts"));

    // Shift and Ctrl select only; the label column and the count rows' high cells never edit.
    ClickCell(list, 0, 1, Qt::ShiftModifier);
    EXPECT_EQ(list.OpenEditor(), nullptr);
    ClickCell(list, 0, 1, Qt::ControlModifier);
    EXPECT_EQ(list.OpenEditor(), nullptr);
    ClickCell(list, 0, 0);
    EXPECT_EQ(list.OpenEditor(), nullptr);
    // Rows 4 to 8 are the five count rows, whose value is in the low column.
    for (int row = 4; row <= 8; ++row) {
        ClickCell(list, row, 1);
        EXPECT_EQ(list.OpenEditor(), nullptr) << row;
    }

    ClickCell(list, 0, 1);
    QLineEdit* first = list.OpenEditor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("50"));
    // The old value opens selected, so typing 60 replaces 50 and does not make 5060.
    EXPECT_EQ(first->selectedText(), QStringLiteral("50"));
    QTest::keyClicks(first, QStringLiteral("60"));
    // A click elsewhere ends the first edit (its value is taken) and opens the next one.
    const QPointer<QLineEdit> firstEditor(first);
    // The first editor still holds 60 without Enter, so this click alone has to commit it.
    ClickCell(list, 2, 2);
    QCoreApplication::processEvents();
    QLineEdit* second = list.OpenEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->text(), QStringLiteral("-75"));
    // The closed editor may be deleted already or merely hidden until its deletion runs; the
    // QPointer turns null in the first case, and both are accepted.
    EXPECT_TRUE(firstEditor.isNull() || !firstEditor->isVisible());
    EXPECT_EQ(Cell(list, 0, 1), QStringLiteral("60"));
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(env.prompts.asked.empty());
}

TEST_F(AlertPage, ARefusedValueShowsItsMessageOnceAndTheCellKeepsItsValue)
{
    Alerts().SetValue(AlertValue::ChannelAlertEnabled, 1);
    Alerts().SetValue(AlertValue::DeviceAlertEnabled, 1);
    auto dialog = Open();
    CSettingsAlert& page = Page(*dialog);
    CSettingsAlertList& channels = List(page, 2, kChannelList);
    struct Case {
        int row;
        int column;
        const char* text;
        int message;
        const char* shown;
    };
    // The cases build on each other. 150 is out of range and abc is no number, so both raise 510
    // and leave 50. For the low threshold at -80, -90 raises 512 and changes nothing, then -70 is
    // taken without a message. 10000 in a count row raises no message and leaves the cell empty. A
    // message of 0 stands for no prompt.
    for (const Case c : {Case{0, 1, "150", 510, "50"}, Case{0, 1, "abc", 510, "50"}, Case{1, 2, "-90", 512, "-80"},
                         Case{1, 2, "-70", 0, "-70"}, Case{6, 2, "10000", 0, ""}}) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so that the ids compared below belong to this entry alone.
        env.prompts.asked.clear();
        ClickCell(channels, c.row, c.column);
        Enter(channels, QString::fromLatin1(c.text));
        EXPECT_EQ(channels.OpenEditor(), nullptr);
        EXPECT_EQ(env.prompts.AskedIds(), c.message != 0 ? std::vector<int>{c.message} : std::vector<int>{});
        EXPECT_EQ(Cell(channels, c.row, c.column), QString::fromLatin1(c.shown));
    }
    env.prompts.asked.clear();
    ClickCell(channels, 0, 1);
    Enter(channels, QStringLiteral("150"));
    // The size is asserted before the first prompt is read, and a second message for the same
    // entry would fail here.
    ASSERT_EQ(env.prompts.asked.size(), 1U);
    EXPECT_EQ(env.prompts.asked[0].text, QStringLiteral("Enter a value from 0 to 100."));
    EXPECT_EQ(env.prompts.asked[0].buttons, ShellPrompts::Buttons::Ok);

    // Nothing reached the settings before Apply; the dialog is still open.
    EXPECT_EQ(Alerts().GetValue(AlertValue::BssMaxPowerLow), -80);
    EXPECT_TRUE(dialog->isVisible());
    CSettingsAlertList& devices = List(page, 0, kDeviceList);
    env.prompts.asked.clear();
    ClickCell(devices, 0, 2);
    Enter(devices, QStringLiteral("60"));
    // 60 is a number from 0 to 100 but lies above the row's high threshold of 50, so the message
    // is 511 and not the range message 510. The cell goes on showing 25.
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{511});
    EXPECT_EQ(Cell(devices, 0, 2), QStringLiteral("25"));
}

TEST_F(AlertPage, TabsDefaultsAndTheColoursAUserSees)
{
    // Three values away from the default of 50, one in the first row of each list: 70 for
    // channels, 80 for devices and 90 for spectrum. Whichever of them turns to 50 shows which
    // tab's defaults were taken.
    Alerts().SetValue(AlertValue::TotalDutyCycleHigh, 70);
    Alerts().SetValue(AlertValue::InterfererDutyCycleHigh, 80);
    Alerts().SetValue(AlertValue::TotalChannelUtilizationHigh, 90);
    OpenSession();
    auto dialog = Open();
    CSettingsAlert& page = Page(*dialog);
    auto* tabs = Control<QTabWidget>(page, CSettingsAlert::kTabs);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Devices"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Spectrum 1"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("&Channels"));

    // A click on a tab shows its list and hides the others.
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(Control<QWidget>(page, kSpectrumList)->isVisible());
    EXPECT_FALSE(Control<QWidget>(page, kChannelList)->isVisible());
    EXPECT_FALSE(Control<QWidget>(page, kDeviceList)->isVisible());

    // Switches off: plain cells, the lists and the dependent checks disabled.
    CSettingsAlertList& channels = List(page, 2, kChannelList);
    EXPECT_FALSE(channels.isEnabled());
    EXPECT_FALSE(Control<QWidget>(page, 1245)->isEnabled());
    // Taken while the alerts are off, to be compared with the second grab after the switch goes
    // on.
    const QImage off = channels.viewport()->grab().toImage();
    // A high cell, a low cell and the unused high cell of a count row: none may have the colour it
    // gets when the alerts are on.
    for (const auto& [row, column] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{5, 1}}) {
        const QColor colour = CellColour(off, channels, row, column);
        EXPECT_NE(colour, QColor(252, 188, 188));
        EXPECT_NE(colour, QColor(255, 255, 159));
        EXPECT_NE(colour, QColor(245, 245, 245));
    }

    // Defaults on tab 2 switch its alerts on and leave tabs 0 and 1 as they were.
    Click(Control<QPushButton>(page, CSettingsAlert::kDefaults));
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(Control<QCheckBox>(page, 1251)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(page, 1245)->isChecked());
    EXPECT_TRUE(channels.isEnabled());
    // Was 70 before the click.
    EXPECT_EQ(Cell(channels, 0, 1), QStringLiteral("50"));
    EXPECT_FALSE(Control<QCheckBox>(page, 1253)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(page, 1257)->isChecked());
    // Read from the tables behind the hidden lists: 80 and 90 are still there, so the button
    // reached one tab.
    EXPECT_EQ(page.Thresholds(AlertThresholdList::Device).Table().Row(0).high, 80);
    EXPECT_EQ(page.Thresholds(AlertThresholdList::Spectrum).Table().Row(0).high, 90);

    const QImage on = channels.viewport()->grab().toImage();
    // Red marks a high threshold, yellow a low one, and grey the high cells of the count rows,
    // which cannot be edited.
    EXPECT_EQ(CellColour(on, channels, 0, 1), QColor(252, 188, 188));
    EXPECT_EQ(CellColour(on, channels, 3, 2), QColor(255, 255, 159));
    EXPECT_EQ(CellColour(on, channels, 5, 1), QColor(245, 245, 245));
    const QRect cell = channels.visualRect(channels.model()->index(2, 1));
    // Samples the grid lines at the right and bottom edges of a cell, the parts that CellColour
    // keeps away from.
    EXPECT_EQ(on.pixelColor(cell.right(), cell.center().y()), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(on.pixelColor(cell.center().x() - 20, cell.bottom()), QColor(0xD8, 0xD8, 0xD8));
    // The header shows its wrapped captions in full above the rows.
    CSettingsAlertHeader* header = channels.Header();
    // Room for two lines of text and 4 pixels more, which a header of one line would not reach.
    EXPECT_GE(header->height(), 2 * header->fontMetrics().height() + 4);
    // Row 8 is the last of the nine rows. Finding it just above the bottom edge means the tall
    // header has not pushed it out of view.
    EXPECT_EQ(channels.rowAt(channels.viewport()->height() - 2), 8);

    // Tabs 0 and 1 take their own defaults, with the categories of the session.
    tabs->setCurrentIndex(1);
    Click(Control<QPushButton>(page, CSettingsAlert::kDefaults));
    EXPECT_TRUE(Control<QCheckBox>(page, 1257)->isChecked());
    // Spectrum goes from 90 to 50 while devices stay at 80 until their own tab is reset below.
    EXPECT_EQ(page.Thresholds(AlertThresholdList::Spectrum).Table().Row(0).high, 50);
    EXPECT_EQ(page.Thresholds(AlertThresholdList::Device).Table().Row(0).high, 80);
    tabs->setCurrentIndex(0);
    Click(Control<QPushButton>(page, CSettingsAlert::kDefaults));
    EXPECT_EQ(page.Thresholds(AlertThresholdList::Device).Table().Row(0).high, 50);
    auto* list = Control<QTreeWidget>(page, CSettingsAlert::kCategories);
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(categories.size()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // The defaults choose the jammers and the category -2. Ids are unsigned, so the negative
        // one is cast before comparing and becomes 4294967294.
        const bool chosen = categories[static_cast<std::size_t>(i)].id == static_cast<std::uint32_t>(kJammers) ||
                            categories[static_cast<std::size_t>(i)].id == static_cast<std::uint32_t>(-2);
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), chosen ? Qt::Checked : Qt::Unchecked) << i;
        // Black does not mean a black row: it is the colour of a default QBrush, so it shows that
        // no background was set.
        EXPECT_EQ(list->topLevelItem(i)->background(0).color(),
                  chosen ? QColor(252, 188, 188) : QColor(Qt::black)) << i;
    }

    // Takes one picture of the whole dialog for each tab, named tab0 to tab2.
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        test_pictures::Picture(*dialog, QStringLiteral("shell-alerts"), QStringLiteral("tab%1").arg(tab));
    }
}

TEST_F(AlertPage, TheCategoriesAreThoseOfARunningSession)
{
    OpenSession();
    // The session is open but its sensor is not live, and that must be enough to keep the list
    // empty.
    sensor.state = testcommon::ScriptedSensorControl::kIdle;
    // Forbids even asking for the categories. The ban is verified and cleared before the sensor
    // goes live, or it would fail the second part, where the page has to ask.
    EXPECT_CALL(session, getDeviceCategoryCount).Times(0);
    auto dialog = Open();
    CSettingsAlert& page = Page(*dialog);
    auto* list = Control<QTreeWidget>(page, CSettingsAlert::kCategories);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ::testing::Mock::VerifyAndClearExpectations(&session);

    Alerts().ClearSelectedCategories();
    // Chosen in the settings before the page fills its list, so that the filled list must show its
    // row, number 5, as checked.
    Alerts().AddSelectedCategory(-7);
    Alerts().SetValue(AlertValue::SecurityAlertEnabled, 1);
    sensor.state = testcommon::ScriptedSensorControl::kLive;
    // Going to another page and back shows the alert page anew, which is when it reads the
    // categories. The dialog and the list stay the same objects, so the pointer taken above is
    // still good.
    ShowPage(*dialog, SettingsPageKind::Console);
    Page(*dialog);
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(categories.size()));
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("Jammer"));
    EXPECT_EQ(list->topLevelItem(5)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(5)->background(0).color(), QColor(252, 188, 188));
    // Enabled because security alerts were switched on above.
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->headerItem()->text(0), StringTable::Instance().Text(792));

    // Without a session the records shown stay; nothing is asked of a session that is not there.
    BKestorPtr().CloseSession();
    // The mock outlives the closed session, so a call made through a stale pointer would still be
    // noticed.
    EXPECT_CALL(session, getDeviceCategoryCount).Times(0);
    ShowPage(*dialog, SettingsPageKind::Console);
    Page(*dialog);
    // The rows from the live session are kept as they were, not cleared.
    EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(categories.size()));
}

TEST_F(AlertPage, ApplyWritesEveryValueInOrderAndReachesTheMainWindowOnce)
{
    // Everything starts at 0, so a non-zero value found at the end was either set just below or
    // written by Apply.
    for (std::size_t i = 0; i < CAlertSettings::kValueCount; ++i) {
        Alerts().SetValue(static_cast<AlertValue>(i), 0);
    }
    // Kept through Apply, and high enough for the 30 typed later as this row's low threshold.
    Alerts().SetValue(AlertValue::InterfererDutyCycleHigh, 40);
    Alerts().ClearSelectedCategories();
    Alerts().AddSelectedCategory(99);  // a category this session does not have
    Alerts().AddSelectedCategory(1);
    OpenSession();
    auto dialog = Open();
    CSettingsAlert& page = Page(*dialog);

    // Tab 2: defaults, then the in-network AP power's low threshold edited.
    CSettingsAlertList& channels = List(page, 2, kChannelList);
    // Turns the channel alerts on and fills in their thresholds, which also enables the list for
    // the click that follows.
    Click(Control<QPushButton>(page, CSettingsAlert::kDefaults));
    ClickCell(channels, 1, 2);
    Enter(channels, QStringLiteral("-70"));
    Click(Control<QCheckBox>(page, 1245));  // off again
    // Tab 1: spectrum alerts on, the ratio's low threshold edited.
    CSettingsAlertList& spectrum = List(page, 1, kSpectrumList);
    // The switch comes first, since the list accepts clicks only when its alerts are on.
    Click(Control<QCheckBox>(page, 1257));
    ClickCell(spectrum, 2, 2);
    // The high threshold of this row is 0, so the pair is stored as 0 and 5.
    Enter(spectrum, QStringLiteral("5"));
    // Tab 0: device alerts with the per-channel switch, security alerts on two categories; the
    // duty cycle's low threshold is still in its editor when Apply is pressed.
    CSettingsAlertList& devices = List(page, 0, kDeviceList);
    Click(Control<QCheckBox>(page, 1253));
    Click(Control<QCheckBox>(page, 1262));
    Click(Control<QCheckBox>(page, 1256));
    auto* list = Control<QTreeWidget>(page, CSettingsAlert::kCategories);
    // Row 6 is ticked before row 0 on purpose, so that the saved order can be told apart from the
    // order of the clicks.
    list->topLevelItem(6)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ClickCell(devices, 0, 2);
    ASSERT_NE(devices.OpenEditor(), nullptr);
    // No Enter follows: the value is left in the open editor, and Apply has to take it from there.
    // It must turn up below as InterfererDutyCycleLow, 30.
    QTest::keyClicks(devices.OpenEditor(), QStringLiteral("30"));
    env.prompts.asked.clear();
    Click(Control<QPushButton>(page, 1117));

    EXPECT_TRUE(env.prompts.asked.empty());
    EXPECT_FALSE(page.IsModified());
    // One call for the whole Apply, not one for each value that changed.
    EXPECT_EQ(frame.calls, QStringList{"alerts"});
    // High is not always the larger number. For BssMaxPower and Snr a weaker reading is the worse
    // one, so their high thresholds, -88 and 10, lie below the low ones, -70 and 20. The channel
    // utilization values stay 0 because the spectrum tab was switched on without taking its
    // defaults.
    const std::vector<std::pair<AlertValue, std::int32_t>> expected = {
        {AlertValue::ChannelAlertEnabled, 1},
        {AlertValue::ChannelAlertOnBssEnabled, 0},
        {AlertValue::DeviceAlertEnabled, 1},
        {AlertValue::DeviceAlertOnBssEnabled, 1},
        {AlertValue::SpectrumAlertEnabled, 1},
        {AlertValue::SecurityAlertEnabled, 1},
        {AlertValue::TotalDutyCycleHigh, 50},
        {AlertValue::TotalDutyCycleLow, 25},
        {AlertValue::InterfererDutyCycleHigh, 40},
        {AlertValue::InterfererDutyCycleLow, 30},
        {AlertValue::BssMaxPowerHigh, -88},
        {AlertValue::BssMaxPowerLow, -70},
        {AlertValue::InterfererMaxPowerHigh, -65},
        {AlertValue::InterfererMaxPowerLow, -75},
        {AlertValue::SnrHigh, 10},
        {AlertValue::SnrLow, 20},
        {AlertValue::TrustedApCount, 2},
        {AlertValue::KnownApCount, 5},
        {AlertValue::UnknownApCount, 1},
        {AlertValue::AdHocCount, 1},
        {AlertValue::InterfererCount, 1},
        {AlertValue::BssInterfererPowerRatioHigh, 0},
        {AlertValue::BssInterfererPowerRatioLow, 5},
        {AlertValue::TotalChannelUtilizationHigh, 0},
        {AlertValue::TotalChannelUtilizationLow, 0},
        {AlertValue::InterfererChannelUtilizationHigh, 0},
        {AlertValue::InterfererChannelUtilizationLow, 0},
    };
    // Stops the test when a value is added to the settings without a row in this table.
    ASSERT_EQ(expected.size(), CAlertSettings::kValueCount);
    for (const auto& [value, stored] : expected) {
        EXPECT_EQ(Alerts().GetValue(value), stored) << CAlertSettings::kValueKeys[static_cast<std::size_t>(value)].key;
    }
    // Saved in row order, 0 before -3, although -3 was ticked first. Category 1 is gone because it
    // was unticked, and 99 because this session has no row for it.
    EXPECT_EQ(Alerts().GetSelectedCategories(), (std::vector<std::int32_t>{0, -3}));
    ExpectWellFormedFile();
    EXPECT_TRUE(SettingsFileBytes().contains("<CategoryId>0</CategoryId>"));
    EXPECT_TRUE(SettingsFileBytes().contains("<CategoryId>-3</CategoryId>"));
    // Checks the file itself as well as the settings in memory, with the threshold that was typed
    // on the channels tab.
    EXPECT_TRUE(SettingsFileBytes().contains("<BssMaxPwrLowThreshold>-70</BssMaxPwrLowThreshold>"));
}

}  // namespace
