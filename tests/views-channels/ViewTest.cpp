// The channels view offscreen on the fake session with real events: live rows from the summary
// buffer, the coalesced refresh, the selection kept across refreshes and sorts, the header's
// wrapped titles, moves, menus and columns, the RFID columns, the export read back by python3's
// csv, and pictures of the Wi-Fi and RFID tables and the header menu (pictures/views-channels).
#include "ChannelsTestSupport.h"
#include "common/EnglishLanguageTree.h"
#include "common/ExportAnswers.h"
#include "common/TestPictures.h"
#include "graphs-window/ExportRows.h"

#include "channels/ChannelColumns.h"
#include "channels/ui/CChannelsHeader.h"
#include "channels/ui/CChannelsView.h"
#include "channels/ui/ChannelCellDelegate.h"
#include "channels/ui/ChannelsTableModel.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelsViewSettings.h"
#include "ui/frames/CBaseFrame.h"

#include <QMenu>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace channelcolumn;
using ::testing::_;

const QString kPictures = QStringLiteral("views-channels");

// The fixture shows a real frame with the view in it and puts a mock session's summary buffer
// underneath. A test first goes live, then changes records and calls Notify, since the view picks
// up new records on a refresh.
class ChannelsView : public ::testing::Test {
protected:
    ChannelsView()
    {
        // The buffer is a member of the world and is handed out by address below, so whoever
        // receives it must not delete it.
        world.buffer.callerOwned = true;
        ON_CALL(world.bbc.session, openChannelSummaryBuffer(_))
            .WillByDefault([this](NotificationCallback* sink) -> ChannelSummaryBuffer* {
                // Every opening adds its sink. The last one belongs to the current session and is
                // the one Notify uses.
                sinks.push_back(sink);
                return &world.buffer;
            });
        // The column settings are reached through a singleton and so outlast a test. Without the
        // reset, the columns saved by the header test would change the counts expected in others.
        CChannelsViewSettings::GetInstance(BLocalSettings::GetInstance()).ResetColumns(0);
        CChannelsViewSettings::GetInstance(BLocalSettings::GetInstance()).ResetColumns(1);
        CAlertSettings::CreateInstance();
        frame = new CBaseFrame;
        view = new CChannelsView;
        frame->SetView(view);
        frame->resize(980, 520);
        frame->show();
        // EXPECT and not ASSERT, because googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    ~ChannelsView() override
    {
        // The frame goes first, while the state machine is still there. The world and its buffer
        // are members and are destroyed after this body, so they outlive both.
        delete frame;
        BSensorStateMachine::ReleaseInstance();
    }

    // A failed ASSERT leaves only this helper; the calling test carries on.
    void GoLive()
    {
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
        // Going live has to open the summary buffer. Notify relies on this, as it calls back() on
        // the list.
        ASSERT_FALSE(sinks.empty());
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->RefreshCount() > 0; }, 5000));
        // Going live set monitoring up anew.
        world.monitored = view->Table().MonitoredIds();
    }
    // The scene's summaries once live (runtime ids are those of the live set-up).
    void GoLiveWithScene()
    {
        // The first refresh has already happened when the scene is added, so the new records need
        // a notification of their own to reach the table.
        GoLive();
        SetUpScene();
        Notify();
    }
    // A notification as the library sends it, and the refresh it leads to.
    void Notify()
    {
        // Read before the notification, so that a refresh cannot slip in between and leave the
        // wait below without an increase to see.
        const int before = view->RefreshCount();
        sinks.back()->notify();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->RefreshCount() > before; }, 5000));
    }
    QString Text(int row, int column) const
    {
        // The column is a position in the model and not a column id; the two differ once columns
        // have been moved or added.
        return view->Model()->index(row, column).data().toString();
    }
    int RowOf(const QString& name) const { return view->Table().RowOf(world.RuntimeId(name)); }
    int SelectedRow() const
    {
        // Returns -1 when nothing is selected, a value that matches no row.
        const QModelIndexList rows = view->List()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // The records go in as 6, 11, 1, and the selection test relies on index 2 being channel 1.
    // Only channel 11 has interferers. The duty cycles of 12, 55 and 30 give no alert, an alarm
    // and a warning.
    void SetUpScene()
    {
        ChannelSummary& six = world.Add(QStringLiteral("6"));
        six.centerFrequencyHz = 2437000000;
        six.wifiPresent = 1;
        six.inNetworkApCount = 1;
        six.inNetworkApPower = -48.5f;
        six.signalMargin = 31.0f;
        six.measuredDutyCycle = 12;
        ChannelSummary& eleven = world.Add(QStringLiteral("11"));
        eleven.centerFrequencyHz = 2462000000;
        eleven.interfererCount = 2;
        eleven.maxInterferencePower = -60.0f;
        eleven.measuredDutyCycle = 55;
        ChannelSummary& one = world.Add(QStringLiteral("1"));
        one.centerFrequencyHz = 2412000000;
        one.wifiPresent = 1;
        one.otherApCount = 3;
        one.measuredDutyCycle = 30;
    }

    // Built before the view, so the texts are there when the widgets are created, and destroyed
    // after everything below it.
    EnglishLanguageTree language;
    channelstest::ChannelWorld world;
    std::vector<NotificationCallback*> sinks;
    CBaseFrame* frame = nullptr;
    CChannelsView* view = nullptr;
};

TEST_F(ChannelsView, LiveRowsAlertColoursAndOneRefreshPerBurst)
{
    EXPECT_EQ(CChannelsView::GetInstance(), view);
    EXPECT_EQ(view->HelpTopic(), 26);
    // The alert is switched on before the first rows arrive; the colours checked below depend on
    // it.
    CAlertSettings::GetInstance()->SetValue(AlertValue::ChannelAlertEnabled, 1);
    GoLiveWithScene();
    ASSERT_TRUE(view->IsWifi());
    // There are twelve column ids, and the ad-hoc one is hidden by default.
    EXPECT_EQ(view->Model()->columnCount(), 11);
    EXPECT_EQ(view->Model()->rowCount(), static_cast<int>(world.monitored.size()));
    const int six = RowOf(QStringLiteral("6"));
    // The record holds 2437000000 Hz, and the cell shows MHz.
    EXPECT_EQ(Text(six, 1), QStringLiteral("2437"));
    EXPECT_EQ(Text(six, 2), QStringLiteral("Y"));
    EXPECT_EQ(Text(six, 6), QStringLiteral("31.0"));
    const int eleven = RowOf(QStringLiteral("11"));
    // Channel 11 has a duty cycle of 55, which is at or above the 50 named in the tooltip.
    EXPECT_EQ(view->Model()->index(eleven, 3).data(Qt::BackgroundRole).value<QColor>(), ChannelsTableModel::kAlarmColour);
    EXPECT_EQ(view->Model()->index(eleven, 3).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Total duty cycle at or above 50%"));
    // Channel 1 with 30 gets the warning colour; channel 6 with 12 gets no background at all.
    EXPECT_EQ(view->Model()->index(RowOf(QStringLiteral("1")), 3).data(Qt::BackgroundRole).value<QColor>(),
              ChannelsTableModel::kWarningColour);
    EXPECT_FALSE(view->Model()->index(six, 3).data(Qt::BackgroundRole).isValid());
    // The view's HasChannel takes the channel's own id, not its runtime id, so the channel is
    // fetched first. Channel 1 has three other access points but no interferer and therefore does
    // not count.
    EXPECT_TRUE(view->HasChannel(world.bbc.Manager().GetChannelByRuntimeId(world.RuntimeId("11"))->GetId()));
    EXPECT_FALSE(view->HasChannel(world.bbc.Manager().GetChannelByRuntimeId(world.RuntimeId("1"))->GetId()));

    // The picture holds only what is visible, so the alarm row has to be scrolled into view before
    // its colour is searched for.
    view->List()->scrollTo(view->Model()->index(eleven, 0));
    const QImage picture = test_pictures::Picture(*frame, kPictures, QStringLiteral("wifi-table"));
    EXPECT_TRUE(test_pictures::HasColor(picture, ChannelsTableModel::kAlarmColour, picture.rect()));
    EXPECT_TRUE(test_pictures::HasColor(picture, ChannelCellDelegate::kNoSummaryColour, picture.rect()));
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(0, 84, 166), picture.rect()));  // the hasBss picture

    // A burst from the delivery thread: one notice, one refresh a second later, none after it.
    const int before = view->RefreshCount();
    // The 200 calls come from a second thread, so the notice has to cross over to the thread of
    // the widgets.
    std::thread burst([this] {
        for (int i = 0; i < 200; ++i)
            sinks.back()->notify();
    });
    // This thread runs no event loop while it waits in join, so no refresh can start before all
    // 200 calls are in. That is what makes the count of exactly one reliable.
    burst.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->RefreshCount() > before; }, 5000));
    EXPECT_EQ(view->RefreshCount(), before + 1);
    EXPECT_FALSE(view->IsRefreshArmed());
    // Lets the event loop run. A second notice left in the queue would arm the refresh again,
    // which shows at once without waiting for that refresh.
    QTest::qWait(50);
    EXPECT_FALSE(view->IsRefreshArmed());
    EXPECT_EQ(view->RefreshCount(), before + 1);
}

TEST_F(ChannelsView, SelectionSurvivesRefreshesAndSorts)
{
    GoLiveWithScene();
    view->SelectChannel(world.bbc.Manager().GetChannelByRuntimeId(world.RuntimeId("6"))->GetId());
    EXPECT_EQ(SelectedRow(), RowOf(QStringLiteral("6")));
    // Sorting by the interferer count: ascending first, the ties by runtime id; the selection
    // follows channel 6 wherever it goes.
    const int interferers = 10;
    // The click goes to the header's viewport, ten pixels inside the section, clear of the edge
    // where a drag would resize the column.
    QTest::mouseClick(view->Header()->viewport(), Qt::LeftButton, {},
                      QPoint(view->Header()->sectionViewportPosition(interferers) + 10, 5));
    EXPECT_EQ(view->Table().SortKeyInUse().columnId, kInterfererCount);
    EXPECT_TRUE(view->Table().SortKeyInUse().ascending);
    // Channels 1 and 6 have no interferers and tie, channel 11 has two, so the order is 1, 6, 11.
    EXPECT_EQ(Text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Text(2, 0), QStringLiteral("11"));
    EXPECT_EQ(SelectedRow(), 1);
    QTest::mouseClick(view->Header()->viewport(), Qt::LeftButton, {},
                      QPoint(view->Header()->sectionViewportPosition(interferers) + 10, 5));
    EXPECT_FALSE(view->Table().SortKeyInUse().ascending);
    EXPECT_EQ(Text(0, 0), QStringLiteral("11"));
    // The order is now 11, 6, 1. Channel 6 stays in the middle while its neighbours change places,
    // so its row is 1 again.
    EXPECT_EQ(SelectedRow(), 1);
    world.buffer.channelRecords[2].interfererCount = 9;  // channel 1 jumps to the top
    Notify();
    EXPECT_EQ(Text(0, 0), QStringLiteral("1"));
    // The counts are now 9, 2 and 0, which moves channel 6 from row 1 to row 2. A selection kept
    // by row number would now sit on channel 11.
    EXPECT_EQ(SelectedRow(), RowOf(QStringLiteral("6")));
    EXPECT_EQ(Text(SelectedRow(), 0), QStringLiteral("6"));
}

TEST_F(ChannelsView, HeaderTitlesWrapOntoACommonBottomLineAndColumnZeroStaysFirst)
{
    GoLive();
    CChannelsHeader* header = view->Header();
    // At 60 pixels the long title of column 4 has to wrap, which makes the header at least three
    // text lines high.
    view->List()->setColumnWidth(4, 60);
    // The new width takes effect through events, so they are run before the height is measured.
    QApplication::processEvents();
    const QFontMetrics metrics(header->font());
    EXPECT_GE(header->height(), 3 * metrics.height());
    const QImage picture = test_pictures::Picture(*header, kPictures, QStringLiteral("header"));
    // The one-line "Channel" and the wrapped "In-Network AP Max Power (dBm)" end on one line.
    const QColor face = picture.pixelColor(header->sectionViewportPosition(0) + 3, 3);
    const auto inkBottom = [&](int section) {
        const int left = header->sectionViewportPosition(section) + 4;
        // The box leaves out 4 pixels on the left and 14 on the right, so that marks near the
        // edges do not pass for text. In the 60 pixel column it covers pixels 4 to 45.
        return test_pictures::InkBox(picture, face, QRect(left, 2, header->sectionSize(section) - 18, header->height() - 4)).bottom();
    };
    EXPECT_NEAR(inkBottom(0), inkBottom(4), 2);
    EXPECT_NEAR(inkBottom(1), inkBottom(4), 2);

    // Dragging column 0 or dropping before it leaves the order; another move is kept.
    const std::vector<int> before = view->Model()->Columns();
    // The header does move the section at first; the view has to put it back, so both the model's
    // order and the visual index are checked.
    header->moveSection(0, 3);
    EXPECT_EQ(view->Model()->Columns(), before);
    EXPECT_EQ(header->visualIndex(0), 0);
    header->moveSection(4, 0);
    EXPECT_EQ(view->Model()->Columns(), before);
    header->moveSection(1, 3);
    EXPECT_EQ(view->Model()->Columns(), (std::vector<int>{0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10}));
    // The model takes over the new order, so logical and visual indexes agree again after the
    // move. Column 1 now sits at position 3 in both.
    EXPECT_EQ(header->visualIndex(3), 3);
    EXPECT_EQ(header->GetColumnId(3), kFrequency);

    // The header's menu: remove is off on column 0; the hidden ad-hoc column can be added.
    std::unique_ptr<QMenu> menu = view->BuildHeaderMenu(0);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isEnabled());
    // The submenu is used on the next lines, so a missing one has to end the test.
    ASSERT_NE(actions[0]->menu(), nullptr);
    ASSERT_EQ(actions[0]->menu()->actions().size(), 1);
    EXPECT_EQ(actions[0]->menu()->actions()[0]->text(), QStringLiteral("Ad-Hoc Networks"));
    EXPECT_FALSE(actions[1]->isEnabled());
    // The temporary menu lives until the end of this statement, so its action may be read here but
    // must not be kept.
    EXPECT_TRUE(view->BuildHeaderMenu(2)->actions()[1]->isEnabled());
    menu->popup(frame->mapToGlobal(QPoint(60, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    actions[0]->menu()->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(actions[0]->menu()));
    QImage both = test_pictures::Picture(*menu, kPictures, QStringLiteral("header-menu"));
    EXPECT_FALSE(both.isNull());
    actions[0]->menu()->hide();
    menu->hide();

    // A title's string id as command adds that column after the given position: 0 puts column 11
    // at position 1.
    view->OnCommand(863, 0, 0);
    EXPECT_EQ(view->Model()->Columns(), (std::vector<int>{0, 11, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10}));
    // All twelve columns are shown now, so there is nothing left to add.
    EXPECT_FALSE(view->BuildHeaderMenu(1)->actions()[0]->isEnabled());
    // Removing the sort column sorts by channel again.
    view->SortByColumn(1);
    // SortByColumn takes a position. Position 1 holds the ad-hoc column just added, not column id
    // 1.
    EXPECT_EQ(view->Table().SortKeyInUse().columnId, kAdHocCount);
    view->OnCommand(32882, 1, 0);
    EXPECT_EQ(view->Table().SortKeyInUse().columnId, kChannel);
    // Removing position 0 is refused, so the channel column stays in front.
    view->OnCommand(32882, 0, 0);
    EXPECT_EQ(view->Model()->Columns().front(), kChannel);
    view->SaveColumns();
    const CChannelsViewSettings& settings = CChannelsViewSettings::GetInstance(BLocalSettings::GetInstance());
    EXPECT_EQ(settings.GetColumns(0), (std::vector<int>{0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10}));
    // The width set at the start has followed column 4 while the ad-hoc column came and went
    // beside it.
    EXPECT_EQ(settings.GetColumnWidth(0, 4), 60);
    // This command drops the moved order too and brings back the default columns.
    view->OnCommand(32883, -1, 0);
    EXPECT_EQ(view->Model()->Columns(), CChannelsViewSettings::DefaultColumns(0));
}

TEST_F(ChannelsView, AnRfidSensorShowsItsFiveColumnsAndNoNetworkPicture)
{
    // Set before going live, because the session is asked for its abilities from then on.
    world.bbc.session.canned.wifiSupported = false;
    GoLiveWithScene();
    EXPECT_FALSE(view->IsWifi());
    EXPECT_EQ(view->Model()->Columns(), (std::vector<int>{0, 1, 3, 5, 10}));
    // The five columns are all that this kind of sensor offers, so the add entry is off.
    EXPECT_EQ(view->BuildHeaderMenu(1)->actions()[0]->isEnabled(), false);
    view->OnCommand(349, 0, 0);  // the network column is Wi-Fi's only
    EXPECT_EQ(view->Model()->columnCount(), 5);
    const QImage picture = test_pictures::Picture(*frame, kPictures, QStringLiteral("rfid-table"));
    // Channels 6 and 1 have wifiPresent set in the scene, yet the network picture's colour must
    // not appear.
    EXPECT_FALSE(test_pictures::HasColor(picture, QColor(0, 84, 166), picture.rect()));
    EXPECT_FALSE(test_pictures::HasColor(picture, ChannelsTableModel::kAlarmColour, picture.rect()));
}

TEST_F(ChannelsView, NoMonitoredChannelShowsTheHintAndTheExportReadsBack)
{
    GoLiveWithScene();
    // The export of a real table, through the list's menu outside the rows.
    QTemporaryDir folder;
    // Both variables point into the temporary folder, so settings and temporary files stay out of
    // the user's own. They are declared after the folder and so go out of scope before it is
    // removed.
    const testcommon::ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const testcommon::ScopedVariable temporary("TMPDIR", folder.path());
    const QString target = folder.filePath(QStringLiteral("channels.csv"));
    // The answer object replaces the file dialog for the whole process. The previous prompts are
    // kept and put back below, or later tests would go on using this one.
    std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::make_unique<testcommon::SaveAnswer>(target));
    // A list 2000 pixels high leaves blank space below the last row, which is where the menu is
    // opened.
    view->List()->resize(view->List()->width(), 2000);
    // The choice has to be arranged before the menu opens, as the exported file is read right
    // after ShowListMenu returns.
    testcommon::ChooseExportFromMenu();
    view->ShowListMenu(QPoint(5, view->List()->viewport()->height() - 3), QPoint(50, 50));
    UIUtilities::SetPrompts(std::move(previous));
    const std::vector<QStringList> rows = wintest::ExportCsvRows(target);
    // Three rows precede the data, and each monitored channel follows with or without a summary.
    ASSERT_EQ(rows.size(), 3 + world.monitored.size());
    EXPECT_EQ(rows[0], QStringList{QStringLiteral("Channels view")});
    EXPECT_EQ(rows[2].size(), 11);
    EXPECT_EQ(rows[2][4], QStringLiteral("In-Network AP Max Power (dBm)"));
    // The export keeps the table's current order, so the table's row plus 3 finds the channel.
    const QStringList six = rows[3 + static_cast<std::size_t>(RowOf(QStringLiteral("6")))];
    EXPECT_EQ(six.mid(0, 3), (QStringList{"6", "2437", "Y"}));

    // The list's menu on a row: show devices only for a row with data.
    ASSERT_NE(view->BuildListMenu(RowOf(QStringLiteral("11"))), nullptr);
    EXPECT_TRUE(view->BuildListMenu(RowOf(QStringLiteral("11")))->actions()[1]->isEnabled());
    // Channel 1 has access points but no interferer, and its entry stays off; channel 11 has two
    // interferers.
    EXPECT_FALSE(view->BuildListMenu(RowOf(QStringLiteral("1")))->actions()[1]->isEnabled());
    EXPECT_EQ(view->BuildListMenu(9999), nullptr);

    // Without monitored channels: two rows, the hint in the second.
    view->StopView();
    world.bbc.Manager().Clear();
    view->StartView();
    ASSERT_EQ(view->Model()->rowCount(), 2);
    EXPECT_EQ(Text(1, 0), QStringLiteral("None"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("monitored"));
    // The hint row is a row of the model but not a channel, so like a row out of range it gets no
    // menu.
    EXPECT_EQ(view->BuildListMenu(1), nullptr);
}

}  // namespace
