// The devices view offscreen in a frame, on fake buffers with the real sinks: the first fill
// and the merges after it in tree and list mode, the trap feed, the groups' glyph and keys, the
// header's rules and tooltips, its menus and the rows', the export through the copy menu, and
// the panel. Pictures in pictures/views-devices.

#include "DevicesWindowSupport.h"

#include "common/ExportAnswers.h"
#include "common/TestPictures.h"
#include "graphs-window/ExportRows.h"

#include "devices/ui/CDevicesHeader.h"
#include "devices/ui/CDevicesViewControl.h"
#include "devices/ui/DevicesItemDelegate.h"
#include "devices/ui/DevicesTableModel.h"
#include "support/StringTable.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace devicestest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr char kArea[] = "views-devices";

class DevicesViewTest : public DevicesWindows {
protected:
    // Two networks of one category and two interferers without classifier.
    void StockScene()
    {
        Bss office = testcommon::MakeBss("Brevind-Office", 1, {wifi.RuntimeId(QStringLiteral("1"))});
        office.category = -3;
        Bss guest = testcommon::MakeBss("Lab-Guest", 2, {wifi.RuntimeId(QStringLiteral("6"))});
        guest.category = -3;
        networks = {office, guest};
        interferers = {testcommon::MakeInterferer(11, {wifi.RuntimeId(QStringLiteral("1"))}),
                       testcommon::MakeInterferer(12, {wifi.RuntimeId(QStringLiteral("11"))})};
    }

    int RowOf(const std::string& name) const
    {
        const std::vector<std::string> names = Names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].rfind(name, 0) == 0)
                return static_cast<int>(i);
        return -1;
    }

    QPoint CellCentre(int row, int column) const { return view->Table()->visualRect(view->Table()->model()->index(row, column)).center(); }
};

TEST_F(DevicesViewTest, FillsMergesAndFeedsEveryInterfererToTheTraps)
{
    StockScene();
    Settings().SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
    GoLive();
    OpenView();
    ASSERT_TRUE(view->IsStarted());
    // Two category groups, each with its devices below it.
    EXPECT_THAT(Names(), ElementsAre("Unknown Category [2]", "Unknown Device", "Unknown Device",
                                     "Unknown Networks [2]", "Brevind-Office [1]", "Lab-Guest [6]"));
    EXPECT_THAT(traps.interferers, ElementsAre(11u, 12u));
    EXPECT_TRUE(view->TitleLabel()->text().startsWith(QStringLiteral("Devices: ")));
    test_pictures::Picture(host, kArea, QStringLiteral("tree-mode"));

    // A device of three transmitters: its main row and two transmitter rows, in one merge.
    Interferer three = testcommon::MakeInterferer(13, {wifi.RuntimeId(QStringLiteral("6"))});
    three.transmitterCount = 3;
    for (int i = 1; i < 3; ++i)
        three.transmitters[i] = three.transmitters[0];
    Bss unlisted = testcommon::MakeBss("Hidden", 9);
    unlisted.macValid = 0;
    Notify(bssSink, &unlisted);
    Notify(interfererSink, &three);
    ASSERT_TRUE(WaitForRows(9));
    EXPECT_EQ(Names()[0], "Unknown Category [5]");
    EXPECT_THAT(traps.interferers, ElementsAre(11u, 12u, 13u));

    // An ended device goes at its next record (age-out 0), yet the traps hear of it first.
    Interferer ended = interferers[0];
    ended.active = 0;
    Notify(interfererSink, &ended);
    ASSERT_TRUE(WaitForRows(8));
    EXPECT_THAT(traps.interferers, ElementsAre(11u, 12u, 13u, 11u));

    // The session stops: the traps hear it before the view empties.
    BSensorStateMachine::GetInstance().Disconnect(true);
    EXPECT_THAT(traps.runs, Contains(false));
    EXPECT_FALSE(view->IsStarted());
    EXPECT_EQ(view->List().RowCount(), 0u);
    // The plots' hover still hears that no device is on the channel.
    EXPECT_EQ(CDevicesView::GetChannelDevicesText(wifi.Channel(QStringLiteral("6"))->GetId(), 0, ChannelDevicesText::ByPower),
              StringTable::Instance().Text(815));
}

// Each shown row as "group path/" or "unique id:transmitter".
std::vector<std::string> RowKeys(const DeviceRowList& list)
{
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i) {
        const DeviceRow& row = list.At(i);
        keys.push_back(DeviceRowList::IsGroup(row) ? DeviceRowList::GroupKey(row.groupPath).toStdString()
                                                   : std::to_string(row.record->uniqueId()) + ":"
                                                         + std::to_string(row.transmitterIndex));
    }
    return keys;
}

// A merge of many devices by power in tree mode, made in steps between which the thread paints:
// the rows end in the order a merge in one go gives, and the selected device and the scroll
// place stay.
TEST_F(DevicesViewTest, AMergeKeepsTheOrderTheSelectionAndTheScrollPlace)
{
    const std::uint32_t channel = wifi.RuntimeId(QStringLiteral("6"));
    for (std::uint64_t id = 1; id <= 600; ++id) {
        Interferer record = testcommon::MakeInterferer(id, {channel});
        record.templateId = static_cast<int>(id % 4);
        record.transmitterCount = 1 + static_cast<int>(id % 3);
        for (int t = 0; t < record.transmitterCount; ++t)
            record.transmitters[t].power = -90.0f + static_cast<float>((id * 7 + t) % 60);
        interferers.push_back(record);
    }
    Settings().SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
    Settings().SetSortColumnId(0, devicecolumn::kPower);
    Settings().SetSortDirection(0, 1);
    GoLive();
    OpenView();
    ASSERT_GT(view->List().Count(), 1000);

    // The same records through a list of its own, merged in one go.
    const auto* model = static_cast<const DevicesTableModel*>(view->Table()->model());
    const std::vector<int> columns = model->Columns();
    DeviceRowList reference(Settings(), DeviceRowContext::Current(DeviceListMode::Tree));
    reference.SetOrder(DeviceRowOrder(true, view->SortKeys(), [&](int position) {
        return position >= 0 && position < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(position)] : -1;
    }));
    reference.BeginFill();
    for (const Interferer& record : interferers)
        reference.OnDeviceRecord(std::make_unique<Interferer>(record), DeviceKind::Interferer);
    reference.EndFill();
    ASSERT_EQ(RowKeys(view->List()), RowKeys(reference));

    const int selected = 700;
    ASSERT_FALSE(DeviceRowList::IsGroup(view->List().At(selected)));
    const std::uint64_t selectedId = view->List().At(selected).record->uniqueId();
    const int selectedTransmitter = view->List().At(selected).transmitterIndex;
    view->Table()->selectRow(selected);
    view->Table()->verticalScrollBar()->setValue(400);
    const int scroll = view->Table()->verticalScrollBar()->value();
    ASSERT_EQ(scroll, 400);

    // Every device with a new power, a few ended, one new.
    std::vector<Interferer> batch;
    for (Interferer record : interferers) {
        for (int t = 0; t < record.transmitterCount; ++t)
            record.transmitters[t].power = -90.0f + static_cast<float>((record.instanceId * 13 + t * 5) % 60);
        if (record.instanceId % 97 == 0 && record.instanceId != selectedId)
            record.active = 0;
        batch.push_back(record);
    }
    batch.push_back(testcommon::MakeInterferer(601, {channel}));
    reference.BeginMerge();
    for (const Interferer& record : batch) {
        Notify(interfererSink, &record);
        reference.OnDeviceRecord(std::make_unique<Interferer>(record), DeviceKind::Interferer);
    }
    reference.EndMerge();
    // Placed rows are found before the merge ends; the flat list changes at its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->List().Find(batch.back().uniqueId()) != nullptr && !view->List().IsStaging(); }));

    EXPECT_EQ(RowKeys(view->List()), RowKeys(reference));
    const QModelIndexList rows = view->Table()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    const DeviceRow& row = view->List().At(rows.front().row());
    EXPECT_EQ(row.record->uniqueId(), selectedId);
    EXPECT_EQ(row.transmitterIndex, selectedTransmitter);
    EXPECT_EQ(view->Table()->verticalScrollBar()->value(), scroll);
    test_pictures::Picture(host, kArea, QStringLiteral("after-a-large-merge"));
}

// A sort chosen while a merge is being placed aside ends that merge first: until then the list
// a view reads is the one before the merge; after the click it holds every record of the merge,
// in the new order, and nothing is left half placed.
TEST_F(DevicesViewTest, ASortWhileAMergeIsPlacedEndsTheMergeFirst)
{
    const std::uint32_t channel = wifi.RuntimeId(QStringLiteral("6"));
    for (std::uint64_t id = 1; id <= 300; ++id) {
        Interferer record = testcommon::MakeInterferer(id, {channel});
        record.templateId = static_cast<int>(id % 4);
        record.transmitters[0].power = -90.0f + static_cast<float>(id % 60);
        interferers.push_back(record);
    }
    Settings().SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
    GoLive();
    OpenView();
    const std::vector<std::string> before = RowKeys(view->List());

    for (Interferer record : interferers) {
        record.transmitters[0].power = -90.0f + static_cast<float>(record.instanceId * 7 % 60);
        Notify(interfererSink, &record);
    }
    const Interferer added = testcommon::MakeInterferer(301, {channel});
    Notify(interfererSink, &added);
    // One pass of the event loop at a time (each a step of the merge), until it places rows.
    QElapsedTimer clock;
    clock.start();
    while (!view->List().IsStaging() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    ASSERT_TRUE(view->List().IsStaging());
    EXPECT_EQ(RowKeys(view->List()), before);

    const auto* model = static_cast<const DevicesTableModel*>(view->Table()->model());
    const std::vector<int>& columns = model->Columns();
    const auto power = std::find(columns.begin(), columns.end(), devicecolumn::kPower);
    ASSERT_NE(power, columns.end());
    const int section = static_cast<int>(power - columns.begin());
    CDevicesHeader* header = view->Header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, 5));
    EXPECT_FALSE(view->List().IsStaging());
    const DeviceRow* row = view->List().Find(added.uniqueId());
    ASSERT_NE(row, nullptr);
    EXPECT_GE(view->List().IndexOf(row), 0);
    EXPECT_EQ(model->rowCount(), view->List().Count());
    const DeviceRowOrder order(true, view->SortKeys(), [&](int position) {
        return position >= 0 && position < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(position)] : -1;
    });
    std::vector<const DeviceRow*> rows;
    for (int i = 0; i < view->List().Count(); ++i)
        rows.push_back(&view->List().At(i));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [&](const DeviceRow* a, const DeviceRow* b) { return order(a, b); }));
    for (const Interferer& record : interferers) {
        const DeviceRow* merged = view->List().Find(record.uniqueId());
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->powerKey, -90.0f + static_cast<float>(record.instanceId * 7 % 60));
    }
}

TEST_F(DevicesViewTest, ListModeAndThePlaceholder)
{
    Settings().SetDefaultViewMode(CDevicesViewSettings::kListMode);
    GoLive();
    OpenView();
    ASSERT_TRUE(view->List().IsPlaceholderShown());
    EXPECT_THAT(Names(), ElementsAre(StringTable::Instance().Text(CDevicesView::kPlaceholderText).toStdString()));
    test_pictures::Picture(host, kArea, QStringLiteral("placeholder"));

    StockScene();
    for (const Bss& network : networks)
        Notify(bssSink, &network);
    interferers.clear();
    ASSERT_TRUE(WaitForRows(2));
    // List mode: a flat list with the category column first.
    EXPECT_EQ(view->DisplayedColumns().front(), devicecolumn::kGroup);
    EXPECT_EQ(view->Table()->model()->index(0, 0).data().toString(), QStringLiteral("Unknown Networks"));
    test_pictures::Picture(host, kArea, QStringLiteral("list-mode"));

    // The panel's tree button rebuilds the columns for tree mode and fills again.
    view->Panel()->ModeButton(CDevicesViewSettings::kTreeMode)->click();
    EXPECT_EQ(view->ViewMode(), CDevicesViewSettings::kTreeMode);
    EXPECT_EQ(view->DisplayedColumns().front(), devicecolumn::kName);
    EXPECT_EQ(view->List().Count(), 3);
}

TEST_F(DevicesViewTest, GlyphClickAndArrowKeysToggleGroups)
{
    StockScene();
    Settings().SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
    GoLive();
    OpenView();
    ASSERT_EQ(view->List().Count(), 6);
    QWidget* viewport = view->Table()->viewport();
    const QRect cell = view->Table()->visualRect(view->Table()->model()->index(0, 0));
    // A click beside the glyph only selects.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
    EXPECT_EQ(view->List().Count(), 6);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
    EXPECT_EQ(view->List().Count(), 4);
    EXPECT_FALSE(view->List().At(0).expanded);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
    EXPECT_EQ(view->List().Count(), 6);

    // Keys act on the selected group.
    view->Table()->selectRow(RowOf("Unknown Networks"));
    QTest::keyClick(view->Table(), Qt::Key_Left);
    EXPECT_EQ(view->List().Count(), 4);
    QTest::keyClick(view->Table(), Qt::Key_Left);  // already collapsed: nothing
    EXPECT_EQ(view->List().Count(), 4);
    QTest::keyClick(view->Table(), Qt::Key_Right);
    EXPECT_EQ(view->List().Count(), 6);
    EXPECT_EQ(view->Table()->selectionModel()->selectedRows().front().row(), RowOf("Unknown Networks"));
}

TEST_F(DevicesViewTest, HeaderKeepsColumnZeroFirstInTreeModeAndShowsTooltips)
{
    GoLive();
    OpenView();
    CDevicesHeader* header = view->Header();
    header->moveSection(2, 0);
    EXPECT_EQ(view->DisplayedColumns().front(), devicecolumn::kName);
    header->moveSection(0, 3);
    EXPECT_EQ(view->DisplayedColumns().front(), devicecolumn::kName);
    header->moveSection(1, 3);
    EXPECT_EQ(view->DisplayedColumns()[3], Settings().GetColumns(CDevicesViewSettings::kTreeMode)[1]);

    // Each section's tooltip names its column.
    const int section = 2;
    const QPoint place(header->sectionViewportPosition(section) + 5, header->height() / 2);
    QHelpEvent help(QEvent::ToolTip, place, header->viewport()->mapToGlobal(place));
    QCoreApplication::sendEvent(header->viewport(), &help);
    const int id = view->DisplayedColumns()[static_cast<std::size_t>(header->visualIndex(section))];
    EXPECT_EQ(QToolTip::text(), StringTable::Instance().Text(devicescolumns::kColumns[static_cast<std::size_t>(id)].tooltipString));

    // A click sorts by the column (its mark and arrow), a second flips it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(view->SortKeys()[DevicesSortKeys::kPrimary], (DevicesSortKey{1, true}));
    EXPECT_EQ(header->MarkOf(1), QStringLiteral("'"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(view->SortKeys()[DevicesSortKeys::kPrimary], (DevicesSortKey{1, false}));
    test_pictures::Picture(*header, kArea, QStringLiteral("header"));
}

TEST_F(DevicesViewTest, HeaderMenuAddsRemovesAndResetsColumns)
{
    Settings().ResetColumns();
    GoLive();
    OpenView();
    const std::vector<int> defaults = view->DisplayedColumns();
    // Over column 0: nothing to remove; the add menu offers no name, network or category.
    AnswerMenu(0);
    view->ShowColumnMenu(0);
    EXPECT_THAT(menuItems, ElementsAre("0", "  32858", "  32860", "32852 (off)", "32853"));

    view->RemoveColumn(3);
    EXPECT_EQ(view->DisplayedColumns().size(), defaults.size() - 1);
    view->AddColumn(devicecolumn::kFrequency, 0);
    EXPECT_EQ(view->DisplayedColumns()[1], devicecolumn::kFrequency);

    AnswerMenu(CDevicesView::kResetColumns);
    view->ShowColumnMenu(2);
    EXPECT_EQ(view->DisplayedColumns(), defaults);
}

TEST_F(DevicesViewTest, RowMenusAndTheExportReadBack)
{
    StockScene();
    Bss quoted = testcommon::MakeBss("Cafe, \"Free\"", 3, {wifi.RuntimeId(QStringLiteral("1"))});
    quoted.category = -6;
    networks.push_back(quoted);
    Settings().SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
    GoLive();
    OpenView();

    // A network row: find (greyed: no classifier decides for networks... it is findable while
    // active), the summary, its category checked, the export.
    const int row = RowOf("Cafe");
    ASSERT_GE(row, 0);
    AnswerMenu(0);
    emit view->Table()->customContextMenuRequested(CellCentre(row, 0));
    EXPECT_THAT(menuItems, ElementsAre("32802", "32803", "0", "  32915", "  32916 (checked)", "  32917", "32854"));
    // An interferer without a findable classifier: no category submenu, find greyed.
    AnswerMenu(0);
    emit view->Table()->customContextMenuRequested(CellCentre(RowOf("Unknown Device"), 0));
    EXPECT_THAT(menuItems, ElementsAre("32802 (off)", "32803", "32854"));

    // A network's category moves it to its new group.
    view->SetNetworkCategory(view->List().At(row), -7);
    EXPECT_GE(RowOf("Known Networks [1]"), 0);
    EXPECT_LT(RowOf("In-Network"), 0);

    // Empty space: the copy menu, whose export reads back as written.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const testcommon::ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const testcommon::ScopedVariable temporary("TMPDIR", folder.path());
    const QString target = folder.filePath(QStringLiteral("devices.csv"));
    std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::make_unique<testcommon::SaveAnswer>(target));
    testcommon::ChooseExportFromMenu();
    emit view->Table()->customContextMenuRequested(QPoint(5, view->Table()->viewport()->height() - 5));
    UIUtilities::SetPrompts(std::move(previous));
    const std::vector<QStringList> rows = wintest::ExportCsvRows(target);
    ASSERT_EQ(rows.size(), 3u + 8u);
    // The title as it stands (its comma splits it), a blank line, the header.
    EXPECT_EQ(rows[0].join(QLatin1Char(',')), view->TitleLabel()->text());
    EXPECT_TRUE(rows[1].isEmpty() || rows[1] == QStringList{QString()});
    EXPECT_EQ(rows[2].front(), StringTable::Instance().Text(541));
    EXPECT_THAT(rows, Contains(::testing::Contains(QStringLiteral("Cafe, \"Free\" [1]"))));
    EXPECT_THAT(rows, Contains(QStringList{QStringLiteral("+ Known Networks [1]")}));
}

TEST_F(DevicesViewTest, PanelFiltersByChannelAndRestartsOnce)
{
    StockScene();
    GoLive();
    OpenView();
    CDevicesViewControl& panel = *view->Panel();
    ASSERT_GT(panel.ChannelCombo()->count(), 1);
    EXPECT_EQ(panel.AgeOutCombo()->count(), 6);
    test_pictures::Picture(panel, kArea, QStringLiteral("panel"));

    Settings().SetAgeOutSeconds(3600);
    Settings().SetAgeOutText(panel.AgeOutCombo()->itemText(2));
    const int opened = opens;
    ASSERT_NE(wifi.Channel(QStringLiteral("1")), nullptr);
    const BBCChannelizationID channel = wifi.Channel(QStringLiteral("1"))->GetId();
    view->FilterByChannel(channel);
    EXPECT_EQ(opens, opened + 1);
    EXPECT_EQ(Settings().GetAgeOutSeconds(), 0);
    EXPECT_FALSE(Settings().IsAllChannels());
    // Only the devices on channel 1 pass.
    EXPECT_THAT(Names(), Not(Contains("Lab-Guest [6]")));
    EXPECT_THAT(Names(), Contains("Brevind-Office [1]"));
    // The same request again changes nothing.
    view->FilterByChannel(channel);
    EXPECT_EQ(opens, opened + 1);
    Settings().SetAllChannels();
}

}  // namespace
}  // namespace devicestest
