// The air-traffic view, its display and panel offscreen in a frame, on fake buffers with the
// view's real sinks: redraws from notices, the refused start, closing with notices queued, the
// panel's lists, tooltips, the summary on a double click, and pictures of each colouring and
// order, of an undefined band, of no session, of a narrow window and of the panel.
#include "AirTrafficWindowSupport.h"

#include "classifier/ui/CClassifierSummaryDialog.h"
#include "common/TestPictures.h"

#include "airtraffic/BarCover.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

using airtraffictest::AirTrafficWindows;
using airtraffictest::InterfererOn;

const QString kArea = QStringLiteral("views-airtraffic");

// Fixture of the tests below. A test fills networks and interferers, sets any refusal or monitored
// plans, then calls OpenView, GoLive and WaitForRender in that order. Later changes to the two
// lists reach the picture only after a notice or a call of OnDataChanged.
class AirTrafficView : public AirTrafficWindows {
protected:
    // Three networks, one stacked over another, and four interferers of three kinds.
    void FillScene()
    {
        auto& session = wifi.program.session;
        // The first arguments 30, 50 and 20 are the template ids that the oven, the phone and the
        // headset carry below; that is how a record finds its names.
        session.canned.classifiers.push_back(
            testcommon::MakeClassifier(30, u"Microwave Oven", u"Microwave Ovens", u"Microwave Oven"));
        session.canned.classifiers.push_back(testcommon::MakeClassifier(50, u"Cordless Phone", u"Cordless Phones", u"DECT Phone"));
        session.canned.classifiers.push_back(testcommon::MakeClassifier(20, u"Bluetooth", u"Bluetooth", u"Headset"));
        networks = {Network("Brevind-Office", "6"), Network("Lab-Guest", "1"), Network("Warehouse", "11"),
                    Network("Annex", "3")};
        networks[1].rssi = -71.0f;

        // The fields rank the devices differently. By level16 it is headset 80, oven 48, phone 12;
        // by dbm8 oven -42, headset -61, phone -80; by firstSeen phone 3000, headset 2000, oven
        // 1000, unknown 500. An order that read the wrong field would put the rows in another
        // sequence.
        Interferer oven = InterfererOn(1, {});
        oven.templateId = 30;
        oven.hasValueA = oven.hasValueB = 1;
        oven.valueA = 2'450'000;
        oven.valueB = 6'000;
        oven.hasLevel16 = 1;
        oven.level16 = 48.0f;
        oven.hasDbm8 = 1;
        oven.dbm8 = -42.0f;
        oven.firstSeen = 1000;
        Interferer phone = InterfererOn(2, {RuntimeId("1")});
        phone.templateId = 50;
        phone.hasLevel16 = 1;
        phone.level16 = 12.0f;
        phone.hasDbm8 = 1;
        phone.dbm8 = -80.0f;
        // The transmitter's own power repeats the record's dbm8, so both sources give the same
        // level. The oven was made with an empty id list, and no transmitter of it is touched.
        phone.transmitters[0].power = -80.0f;
        phone.firstSeen = 3000;
        Interferer headset = InterfererOn(3, {RuntimeId("1"), RuntimeId("6"), RuntimeId("11")});
        headset.templateId = 20;
        headset.hasLevel16 = 1;
        headset.level16 = 80.0f;
        headset.hasDbm8 = 1;
        headset.dbm8 = -61.0f;
        headset.transmitters[0].power = -61.0f;
        headset.firstSeen = 2000;
        Interferer unknown = InterfererOn(4, {RuntimeId("9")});
        // None of the classifiers added above has the id 99, and no level is set either. The
        // record still has to get a row: the picture test counts four.
        unknown.templateId = 99;
        unknown.firstSeen = 500;
        interferers = {oven, phone, headset, unknown};
    }

    // The display's picture of the scene's networks without interferers; null when it never rendered.
    QImage PictureOfTheBarsAlone()
    {
        FillScene();
        // Interferer rows are drawn over the bars and would hide the pixels that the callers
        // compare.
        interferers.clear();
        OpenView();
        GoLive();
        if (!WaitForRender())
            return {};
        // The expected pictures are RGB32 too, so colours are compared in one format.
        return Display().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(AirTrafficView, NoticesRedrawOnceAndOnlyForListedNetworks)
{
    FillScene();
    OpenView();
    GoLive();
    ASSERT_TRUE(view->IsStarted());
    ASSERT_NE(bssSink, nullptr);
    ASSERT_NE(interfererSink, nullptr);
    ASSERT_TRUE(WaitForRender());
    EXPECT_EQ(view->Text(CAirTrafficView::kInterfererCountText)->text(), QStringLiteral("4"));
    EXPECT_EQ(view->Text(CAirTrafficView::kShownBssText)->text(), QStringLiteral("4"));
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), QStringLiteral("2.4 GHz"));
    // Baseline for the rest of the test: the count must stay here after the empty notices, then
    // reach one more and finally two more.
    const int renders = Display().RenderCount();

    // No record, or a network without its MAC: nothing to draw.
    Bss unlisted = networks.front();
    // The copy differs from a listed network only in this flag, so the flag alone decides that
    // nothing is redrawn.
    unlisted.macValid = 0;
    Notify(bssSink, nullptr);
    Notify(bssSink, &unlisted);
    // A redraw queued by mistake would run here. Without this call the count would be compared
    // before it had a chance to change.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Display().IsRendered());
    EXPECT_EQ(Display().RenderCount(), renders);

    // An interferer: one render, with the new record counted.
    interferers.push_back(InterfererOn(5, {RuntimeId("6")}));
    // The record is already in the list when the notice goes out, because the render reads the
    // list again: 4 records and this one make the 5 expected below.
    Notify(interfererSink, &interferers.back());
    ASSERT_TRUE(WaitForRender());
    EXPECT_EQ(Display().RenderCount(), renders + 1);
    EXPECT_EQ(view->Text(CAirTrafficView::kInterfererCountText)->text(), QStringLiteral("5"));

    // A thousand notices from the delivery thread between two paints: one render.
    const Interferer record = interferers.back();
    // Copies, so the delivery thread works on its own records and not on the elements of the two
    // lists.
    const Bss listed = networks.front();
    std::thread delivery([&] {
        for (int i = 0; i < 500; ++i) {
            Notify(interfererSink, &record);
            Notify(bssSink, &listed);
        }
    });
    // The main thread waits here without processing events, so no paint can come between the
    // notices: all 1000 have been sent before the next render starts.
    delivery.join();
    ASSERT_TRUE(WaitForRender());
    // Lets a surplus render happen before the count is checked; WaitForRender alone would return
    // after the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(Display().RenderCount(), renders + 2);
}

// A refused interferer buffer keeps the whole view from starting, unlike refused networks, which
// the next test shows to be tolerated.
TEST_F(AirTrafficView, AStartRefusedShowsItsMessageOnceAndKeepsTheCounts)
{
    refuseInterferers = true;
    OpenView();
    GoLive();
    EXPECT_FALSE(view->IsStarted());
    // The whole list of asked ids is compared, so a second message or another one would fail as
    // well.
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{398});
    EXPECT_EQ(view->Text(CAirTrafficView::kInterfererCountText)->text(), QStringLiteral("0"));
    // Another attempt asks again, once.
    view->StartView();
    EXPECT_EQ(prompts.AskedIds(), (std::vector<int>{398, 398}));
}

// An RFID sensor's session has no networks: its interferers are shown without a message.
TEST_F(AirTrafficView, ASessionWithoutNetworksShowsItsInterferersWithoutBars)
{
    FillScene();
    // The four networks stay in the list, so the missing bars come from the refusal and not from
    // an empty scene.
    refuseNetworks = true;
    OpenView();
    GoLive();
    ASSERT_TRUE(view->IsStarted());
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_TRUE(WaitForRender());
    EXPECT_GT(Display().InterfererRowCount(), 0);
    EXPECT_EQ(Display().BssBarCount(), 0);
    EXPECT_EQ(view->Text(CAirTrafficView::kShownBssText)->text(), QStringLiteral("0"));
}

// The main thread processes no events between the notice and CloseView, so the notice is still
// waiting when the view goes. The processEvents call afterwards would deliver anything still
// addressed to the closed view.
TEST_F(AirTrafficView, ClosingWithNoticesQueuedLeavesNothingBehind)
{
    FillScene();
    OpenView();
    GoLive();
    ASSERT_TRUE(view->IsStarted());
    const Interferer record = interferers.front();
    std::thread delivery([&] { Notify(interfererSink, &record); });
    delivery.join();
    CloseView();
    QCoreApplication::processEvents();
    // The control bar must not keep a pointer to the panel that went with the view.
    EXPECT_EQ(controlBar->CurrentControl(), nullptr);
}

TEST_F(AirTrafficView, ThePanelListsTheMonitoredBandsOnlyWhileLive)
{
    OpenView();
    CAirTrafficControlPanel& panel = *view->Panel();
    QComboBox* bands = panel.List(CAirTrafficControlPanel::kBandList);
    QComboBox* coloring = panel.List(CAirTrafficControlPanel::kColoringList);
    QComboBox* order = panel.List(CAirTrafficControlPanel::kOrderList);
    ASSERT_NE(bands, nullptr);
    // Bands depend on the session, so their list is empty before it, while colourings and orders
    // are fixed choices and are there from the start.
    EXPECT_EQ(bands->count(), 0);
    EXPECT_EQ(coloring->currentText(), QStringLiteral("Duty Cycle"));
    EXPECT_EQ(order->count(), 4);

    // Both plans are monitored, so that at least two bands are listed and the test can switch from
    // one to the other.
    MonitorPlans(true, true);
    GoLive();
    ASSERT_GE(bands->count(), 2);
    EXPECT_EQ(bands->currentText(), QStringLiteral("2.4 GHz"));
    view->OnViewActivated();
    EXPECT_EQ(controlBar->CurrentControl(), &panel);

    // Choices go to the display; a state change (a recording starting) fills the lists again
    // with the choices the display keeps.
    coloring->setCurrentIndex(coloring->findText(QStringLiteral("Power Level")));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand. Without it the panel would not pass the choice on.
    emit coloring->activated(coloring->currentIndex());
    order->setCurrentIndex(order->findText(QStringLiteral("Device Up-time")));
    emit order->activated(order->currentIndex());
    // Any entry but the current one: index 1 when 0 is chosen, otherwise 0. The assertion on the
    // count above makes sure that both exist.
    const int other = bands->currentIndex() == 0 ? 1 : 0;
    const QString otherName = bands->itemText(other);
    bands->setCurrentIndex(other);
    emit bands->activated(other);
    EXPECT_EQ(Display().ColorMode(), kColorPowerLevel);
    // The display words the order in its own way: "Device Up-time" in the list is "Less Up-time"
    // in the display's bar.
    EXPECT_EQ(Display().OrderLabel(), QStringLiteral("Less Up-time"));
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), otherName);
    // The panel is told of the change directly, without a real recording. Refilling a list can
    // move its current entry, so the lists and the display are both checked afterwards.
    panel.OnStateChanged(BSensorStateMachine::kLive, BSensorStateMachine::kRecording);
    EXPECT_EQ(coloring->currentText(), QStringLiteral("Power Level"));
    EXPECT_EQ(order->currentText(), QStringLiteral("Device Up-time"));
    EXPECT_EQ(bands->currentText(), otherName);
    EXPECT_EQ(Display().ColorMode(), kColorPowerLevel);
    EXPECT_EQ(Display().Order(), kOrderUpTime);
    // The order the display names in its bar is the one the list shows.
    order->setCurrentIndex(order->findText(QStringLiteral("Power Level")));
    emit order->activated(order->currentIndex());
    panel.OnStateChanged(BSensorStateMachine::kRecording, BSensorStateMachine::kLive);
    EXPECT_EQ(order->currentText(), QStringLiteral("Power Level"));
    EXPECT_EQ(Display().OrderLabel(), QStringLiteral("Decreasing Power Level"));
}

TEST_F(AirTrafficView, EachBandChosenShowsItsMonitoredChannelsWhereTheirNetworksStand)
{
    // Networks on 36 and 149: each bar lies over its channel's box, not across two.
    const auto on5GHz = [&](std::string_view ssid, const char* leastName) {
        // The network is placed by the runtime id of the named channel, which is looked up at the
        // time of the call; so the lambda is used only after GoLive.
        return testcommon::MakeBss(ssid, 7, {wifi.RuntimeId(QString::fromLatin1(leastName), 6'000'000'000)});
    };
    MonitorPlans(true, true);
    OpenView();
    GoLive();
    // The 5 GHz channels have their runtime ids once monitored.
    networks = {Network("Brevind-Office", "6"), on5GHz("Brevind-Office-5G", "36"), on5GHz("Backhaul", "149")};
    const BBCManager& manager = wifi.program.Manager();
    QComboBox* bands = view->Panel()->List(CAirTrafficControlPanel::kBandList);
    ASSERT_GE(bands->count(), 4);

    const QStringList fiveGHzLow = {"WiFi Ch.36", "WiFi Ch.40", "WiFi Ch.44", "WiFi Ch.48",
                                    "WiFi Ch.52", "WiFi Ch.56", "WiFi Ch.60", "WiFi Ch.64"};
    // Every band of the list, each chosen after another, the first one again last.
    for (int pick = 0; pick <= bands->count(); ++pick) {
        // The loop runs one step past the end: with four bands the indexes are 0, 1, 2, 3, 0. The
        // last step shows that returning to a band works like choosing it the first time.
        const int index = pick % bands->count();
        const QString name = bands->itemText(index);
        SCOPED_TRACE(name.toStdString());
        bands->setCurrentIndex(index);
        emit bands->activated(index);
        ASSERT_TRUE(WaitForRender());
        EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), name);
        const BBCBand* band = manager.GetMonitoredBandByName(name);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(Display().BandId().Text(), band->GetId().Text());

        // The manager's monitored channels inside the band, at their frequencies.
        const airtraffic::AirTrafficScene& scene = Display().Scene();
        // Keyed by name, because a box is matched to its channel by name. A channel that reaches
        // beyond the band's edge is left out by IsWithin.
        std::map<QString, const BBCChannel*> monitored;
        for (const BBCChannel* channel : manager.GetMonitoredChannels()) {
            if (channel->GetRFRange().IsWithin(band->GetRFRange()))
                monitored.emplace(channel->GetName(), channel);
        }
        ASSERT_FALSE(scene.ChannelBoxes().empty());
        QStringList shown;
        // Starts at the plot's left edge, so the first box may not begin before the plot. After
        // that each box has to begin at or after the previous one's right edge; sharing an edge is
        // allowed.
        int previousRight = scene.Plot().left;
        for (const airtraffic::ChannelBox& box : scene.ChannelBoxes()) {
            shown << box.name;
            const auto found = monitored.find(box.name);
            // The lookup has to succeed before found is used. It also means that every name in
            // shown is a key of monitored, which the at() call further down relies on.
            ASSERT_NE(found, monitored.end()) << box.name.toStdString() << " is not monitored";
            // The expected position is computed from the manager's frequencies, not taken from the
            // scene, so a box drawn for the wrong channel is noticed.
            const airtraffic::PixelSpan span = airtraffic::FrequencyToX(found->second->GetRFRange(), band, scene.Plot());
            EXPECT_EQ(box.span.x1, span.x1) << box.name.toStdString();
            EXPECT_EQ(box.span.x2, span.x2) << box.name.toStdString();
            EXPECT_GE(box.span.x1, previousRight) << "boxes follow each other without overlapping";
            previousRight = box.span.x2;
        }
        // A channel is left out only for one it overlaps (34 beside 36 on "802.11 a ALL").
        for (const auto& entry : monitored) {
            if (shown.contains(entry.first))
                continue;
            // Strict comparisons, so channels that merely touch do not overlap. 5160 to 5180 MHz
            // against 5170 to 5190 MHz overlaps and excuses the gap; 5170 to 5190 MHz against 5190
            // to 5210 MHz does not, and the channel is reported missing.
            const BBCRFRange& left = entry.second->GetRFRange();
            const bool overlapsShown = std::any_of(shown.begin(), shown.end(), [&](const QString& other) {
                const BBCRFRange& range = monitored.at(other)->GetRFRange();
                return left.GetStartFreq() < range.GetEndFreq() && range.GetStartFreq() < left.GetEndFreq();
            });
            EXPECT_TRUE(overlapsShown) << entry.first.toStdString() << " is missing";
        }
        // Comparing the joined names checks the names, their number and their order from left to
        // right at once.
        if (name == QStringLiteral("5 GHz Low"))
            EXPECT_EQ(shown.join(u','), fiveGHzLow.join(u','));
        // The networks stand on channels 6, 36 and 149. None of these lies in "5 GHz Middle", so
        // no bar is expected there.
        EXPECT_EQ(scene.BssBars().size(), name == QStringLiteral("5 GHz Middle") ? 0u : 1u);
        for (const airtraffic::BssBar& bar : scene.BssBars()) {
            const bool overOneBox = std::any_of(scene.ChannelBoxes().begin(), scene.ChannelBoxes().end(),
                                                [&](const airtraffic::ChannelBox& box) {
                                                    // A span's x2 is one past its last pixel, whereas
                                                    // QRect::right() is the last pixel itself. With left
                                                    // 100 and width 40, right() is 139 but x2 is 140,
                                                    // hence left plus width.
                                                    return box.span.x1 == bar.area.left() &&
                                                           box.span.x2 == bar.area.left() + bar.area.width();
                                                });
            EXPECT_TRUE(overOneBox) << bar.label.toStdString();
        }
        // The final step repeats the first band, whose picture has been taken already.
        if (pick < bands->count())
            test_pictures::Picture(*view, kArea, QStringLiteral("band-") + QString::number(index));
    }
}

// Before a session the view cannot know the sensor's band: it names none and draws no strip (a
// 2.4 GHz strip would stand behind the set-up dialog of an RFID sensor). The session brings it.
TEST_F(AirTrafficView, BeforeASessionTheViewShowsNoBand)
{
    OpenView();
    EXPECT_TRUE(view->Text(CAirTrafficView::kBandNameText)->text().isEmpty());
    EXPECT_TRUE(Display().BandId().IsEmpty()) << Display().BandId().Text().toStdString();
    EXPECT_FALSE(Display().Scene().HasAxis());
    EXPECT_TRUE(Display().Scene().ChannelBoxes().empty());
    // The same view is used on, not a new one: going live has to give it the band and its
    // channels.
    GoLive();
    ASSERT_TRUE(WaitForRender());
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), QStringLiteral("2.4 GHz"));
    EXPECT_FALSE(Display().Scene().ChannelBoxes().empty());
}

TEST_F(AirTrafficView, WithoutTheDefaultBandTheViewShowsTheSessionsFirstBand)
{
    // With the first plan left out the default band is not among the monitored ones, so the view
    // has to fall back on the list's first entry.
    MonitorPlans(false, true);
    OpenView();
    GoLive();
    QComboBox* list = view->Panel()->List(CAirTrafficControlPanel::kBandList);
    ASSERT_GE(list->count(), 1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(view->Text(CAirTrafficView::kBandNameText)->text(), list->itemText(0));
    // View and display each report a band id; if only one of them followed the fallback, the name
    // shown would not belong to the strip drawn.
    EXPECT_EQ(Display().BandId(), view->BandId());
    EXPECT_NE(view->BandId().Text(), QString::fromLatin1(CAirTrafficView::kDefaultBandId));
}

TEST_F(AirTrafficView, TooltipsAndDoubleClicksFindTheDeviceUnderTheMouse)
{
    FillScene();
    OpenView();
    GoLive();
    ASSERT_TRUE(WaitForRender());
    // A reference into the scene, not a copy: the test changes no data until it has finished with
    // the rows.
    const auto& rows = Display().Scene().InterfererRows();
    ASSERT_FALSE(rows.empty());
    const QPoint onRow = rows.front().area.center();
    // The help event is built by hand and sent synchronously, so the tooltip's text can be read on
    // the next line without hovering and waiting.
    QHelpEvent help(QEvent::ToolTip, onRow, Display().mapToGlobal(onRow));
    QApplication::sendEvent(&Display(), &help);
    EXPECT_TRUE(QToolTip::text().startsWith(rows.front().label)) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Duty Cycle: "))) << QToolTip::text().toStdString();
    QToolTip::hideText();

    int summaryTemplate = 0;
    // The summary is modal, so the double click below does not return while it is open. This timer
    // is queued beforehand and fires in the dialog's event loop, where it notes the template,
    // takes the picture and closes the dialog. If no summary is open, summaryTemplate stays 0.
    QTimer::singleShot(0, [&] {
        if (auto* summary = qobject_cast<CClassifierSummaryDialog*>(QApplication::activeModalWidget())) {
            summaryTemplate = summary->TemplateId();
            test_pictures::Picture(*summary, kArea, QStringLiteral("summary-from-double-click"));
            summary->reject();
        }
    });
    // The tooltip was asked for at the middle of the row's area; the click goes to the middle of
    // its box, so both parts have to lead to the same device.
    QTest::mouseDClick(&Display(), Qt::LeftButton, {}, rows.front().box.center());
    EXPECT_EQ(summaryTemplate, CClassifierSummaryDialog::kInterfererTemplate);
}

TEST_F(AirTrafficView, PicturesOfEachColouringOrderAndState)
{
    FillScene();
    OpenView();
    test_pictures::Picture(*view, kArea, QStringLiteral("no-session"));
    GoLive();
    struct Shot {
        int coloring;
        int order;
        const char* name;
    };
    // Not every combination: three colourings in one order and four orders in one colouring share
    // a case, which makes 3 + 4 - 1 = 6 shots.
    const Shot shots[] = {
        {kColorDutyCycle, kOrderDutyCycle, "duty-cycle-colours-duty-cycle-order"},
        {kColorNone, kOrderDutyCycle, "no-colours"},
        {kColorPowerLevel, kOrderDutyCycle, "power-colours"},
        {kColorDutyCycle, kOrderRecentDiscovery, "recent-discovery-order"},
        {kColorDutyCycle, kOrderPowerLevel, "power-order"},
        {kColorDutyCycle, kOrderUpTime, "up-time-order"},
    };
    for (const Shot& shot : shots) {
        view->SetColorMode(shot.coloring);
        view->SetOrder(shot.order);
        // Colouring and order are both set before the wait, so the picture shows the two together.
        ASSERT_TRUE(WaitForRender());
        const QImage picture = test_pictures::Picture(*view, kArea, QString::fromLatin1(shot.name));
        EXPECT_EQ(Display().InterfererRowCount(), 4) << shot.name;
    }
    const QImage withPanel = test_pictures::Picture(*view, kArea, QStringLiteral("scene"));
    EXPECT_FALSE(test_pictures::PictureBeside(withPanel, *view->Panel(), kArea, QStringLiteral("panel")).isNull());

    // No band has this id, so there are no frequencies to place a network at, and the bars have to
    // go although the networks are still in the session.
    view->SetBand(BBCChannelizationID(QStringView(u"12345678-1234-5678-9012-000000000000")));
    ASSERT_TRUE(WaitForRender());
    test_pictures::Picture(*view, kArea, QStringLiteral("undefined-band"));
    EXPECT_EQ(Display().BssBarCount(), 0);

    // Back to a known band first, so that the missing axis at the end is due to the width alone.
    view->SetBand(BBCChannelizationID(QStringView(QString::fromLatin1(airtraffictest::kWifi24))));
    // The frame was maximised; it has to be a normal window again for the size given next to
    // apply.
    frame->showNormal();
    frame->resize(68, 400);
    ASSERT_TRUE(WaitForRender());
    // Of the 68 pixels of the frame 28 go to what surrounds the display. This check pins the width
    // for which the scene gives up its axis.
    EXPECT_EQ(Display().width(), 40);
    test_pictures::Picture(*view, kArea, QStringLiteral("narrow"));
    EXPECT_FALSE(Display().Scene().HasAxis());
}

TEST_F(AirTrafficView, BarsComposeAsIfBlendedOneOverAnother)
{
    const QImage picture = PictureOfTheBarsAlone();
    ASSERT_FALSE(picture.isNull());

    // Qt blending each bar over the white plot in turn.
    const CAirTrafficDisplayColorScheme scheme;
    // The expectation is built by QPainter from the same areas, colour and alpha as the scene, so
    // only the way of composing the layers can differ.
    QImage blended(picture.size(), QImage::Format_RGB32);
    blended.fill(Qt::white);
    QPainter painter(&blended);
    QColor fill = QColor::fromRgb(scheme.bssFill);
    fill.setAlpha(airtraffic::kBssFillAlpha);
    std::vector<QRect> areas;
    std::vector<QRect> labelLines;
    const int textHeight = QFontMetrics(Display().font()).height();
    for (const airtraffic::BssBar& bar : Display().Scene().BssBars()) {
        painter.fillRect(bar.area, fill);
        areas.push_back(bar.area);
        // The strip that a label may occupy: as wide as the bar's box and one text line high.
        // Points in it are skipped below, since this picture has no letters.
        labelLines.emplace_back(bar.box.left(), bar.box.top(), bar.box.width(), textHeight);
    }
    painter.end();
    int compared = 0;
    // BarBands cuts the areas into horizontal bands and those into runs, each with one number of
    // layers, so a single point stands for its whole run.
    for (const airtraffic::BarBand& band : airtraffic::BarBands(areas, scheme.bssOutlineWidth)) {
        for (const airtraffic::BarRun& run : band.runs) {
            // A point clear of outlines and labels: the run's middle near the band's bottom.
            const QPoint point(run.left + run.width / 2, band.top + band.height - 4);
            // The limit of 8 keeps the point away from the edges: in a band 8 high it lies 4 below
            // the top, in a run 8 wide 4 from the left.
            if (run.outline || band.height < 8 || run.width < 8 ||
                std::any_of(labelLines.begin(), labelLines.end(), [&](const QRect& line) { return line.contains(point); }))
                continue;
            const QColor shown = picture.pixelColor(point);
            const QColor expected = blended.pixelColor(point);
            // Blending several layers at once rounds differently from blending them in turn, so 2
            // levels of difference are allowed.
            EXPECT_NEAR(shown.red(), expected.red(), 2) << point.x() << "," << point.y() << " under " << run.layers;
            EXPECT_NEAR(shown.green(), expected.green(), 2) << point.x() << "," << point.y();
            EXPECT_NEAR(shown.blue(), expected.blue(), 2) << point.x() << "," << point.y();
            ++compared;
        }
    }
    // Since many runs may be skipped, this makes sure that the test has compared something.
    EXPECT_GE(compared, 4);
}

// Qt drawing each bar in turn over the white plot, its outline and its label in the text colour,
// as the display's picture must look however it draws them.
QImage BarsDrawnOneOverAnother(const CAirTrafficDisplayWnd& display, bool withLabels)
{
    const CAirTrafficDisplayColorScheme scheme;
    QPixmap blended(display.size());
    blended.fill(Qt::white);
    QPainter painter(&blended);
    // A painter on a pixmap does not start with the widget's font; without this the letters would
    // differ from the display's.
    painter.setFont(display.font());
    QColor fill = QColor::fromRgb(scheme.bssFill);
    fill.setAlpha(airtraffic::kBssFillAlpha);
    const int textHeight = QFontMetrics(display.font()).height();
    for (const airtraffic::BssBar& bar : display.Scene().BssBars()) {
        const QRect& area = bar.area;
        // Fill, outline and label of one bar are finished before the next bar begins, so a later
        // bar tints the labels beneath it.
        painter.fillRect(area, fill);
        const QColor outline = QColor::fromRgb(scheme.bssOutline);
        const int width = scheme.bssOutlineWidth;
        painter.fillRect(QRect(area.left(), area.top(), area.width(), width), outline);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With top 0, height
        // 100 and an outline of 2, bottom() is 99 and the strip starts at 98, covering rows 98 and
        // 99.
        painter.fillRect(QRect(area.left(), area.bottom() - width + 1, area.width(), width), outline);
        painter.fillRect(QRect(area.left(), area.top(), width, area.height()), outline);
        painter.fillRect(QRect(area.right() - width + 1, area.top(), width, area.height()), outline);
        if (!withLabels)
            continue;
        // A label longer than its box is cut off at the box's edge and does not run into the plot
        // beside it.
        painter.setClipRect(QRect(bar.box.left(), bar.box.top(), bar.box.width(), textHeight));
        painter.setPen(QColor::fromRgb(scheme.text));
        QStaticText label(bar.label);
        // By default QStaticText guesses the format, and a network name that looks like markup
        // would be drawn as rich text.
        label.setTextFormat(Qt::PlainText);
        painter.drawStaticText(bar.box.topLeft(), label);
        // Otherwise the next bar's fill and outline would be clipped to this label's strip.
        painter.setClipping(false);
    }
    painter.end();
    return blended.toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the picture's pixel at x, y as off when a channel differs by more than 2 levels from
// the expected picture's; reports the first five.
void CountIfOff(const QImage& picture, const QImage& expected, int x, int y, const std::string& where, int& off)
{
    const QColor shown = picture.pixelColor(x, y);
    const QColor want = expected.pixelColor(x, y);
    if (std::abs(shown.red() - want.red()) > 2 || std::abs(shown.green() - want.green()) > 2 ||
        std::abs(shown.blue() - want.blue()) > 2) {
        // Counting goes on after the fifth; only the reporting stops. The counter belongs to the
        // caller, so the limit holds for a whole comparison and not for each bar.
        if (++off <= 5)
            ADD_FAILURE() << x << "," << y << " shows " << shown.name().toStdString() << " for "
                          << want.name().toStdString() << where;
    }
}

// The pixels of the bars' label lines in the display's picture that differ by more than 2 levels
// from the bars drawn one over another (at most 5 reported); `inked` counts the letters' pixels.
int LabelPixelsOff(const CAirTrafficDisplayWnd& display, const QImage& picture, int& inked)
{
    const QImage expected = BarsDrawnOneOverAnother(display, true);
    // The same bars without labels show what lies behind the letters, which is needed to tell ink
    // from background.
    const QImage unlabelled = BarsDrawnOneOverAnother(display, false);
    const int textHeight = QFontMetrics(display.font()).height();
    int off = 0;
    // Reset here, so that a caller can pass the same variable for a second comparison.
    inked = 0;
    for (const airtraffic::BssBar& bar : display.Scene().BssBars()) {
        // Cut to the picture, because a pixel outside it cannot be read.
        const QRect line = QRect(bar.box.left(), bar.box.top(), bar.box.width(), textHeight) & picture.rect();
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                CountIfOff(picture, expected, x, y, " in " + bar.label.toStdString(), off);
                // A pixel is ink when the label makes it more than 40 grey levels darker. Over a
                // background of 200, a value of 159 counts (199 < 200) and 160 does not.
                if (qGray(expected.pixel(x, y)) + 40 < qGray(unlabelled.pixel(x, y)))
                    ++inked;
            }
        }
    }
    return off;
}

TEST_F(AirTrafficView, BarLabelsLookAsIfDrawnUnderTheLaterBars)
{
    const QImage picture = PictureOfTheBarsAlone();
    ASSERT_FALSE(picture.isNull());
    int inked = 0;
    EXPECT_EQ(LabelPixelsOff(Display(), picture, inked), 0);
    // The comparison covered the letters, not only the plain bars behind them.
    EXPECT_GE(inked, 100);

    // The bars' picture is kept between renders: a network renamed and moved to another channel
    // draws them again.
    const int renders = Display().RenderCount();
    // Name and channel change together, so both the letters and the bar's place in the kept
    // picture are out of date.
    networks[0] = Network("Brevind-Office-2", "4");
    Notify(bssSink, &networks[0]);
    ASSERT_TRUE(WaitForRender());
    ASSERT_GT(Display().RenderCount(), renders);
    const QImage changed = Display().grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The expected picture is drawn anew from the current scene, so bars left over from the
    // earlier one would show up as differing pixels.
    EXPECT_EQ(LabelPixelsOff(Display(), changed, inked), 0);
    EXPECT_GE(inked, 100);
    EXPECT_EQ(Display().Scene().BssBars().front().label, QStringLiteral("Brevind-Office-2 (Ch. 4)"));
}

// Rows are drawn over a kept picture of everything else: rows that go leave that picture
// behind, not their own pixels.
TEST_F(AirTrafficView, RowsThatGoLeaveTheBarsAndPlotBehindThem)
{
    FillScene();
    OpenView();
    GoLive();
    ASSERT_TRUE(WaitForRender());
    // The rectangles are copied out now, because the scene will no longer have these rows once the
    // interferers are gone.
    std::vector<QRect> rows;
    for (const airtraffic::InterfererRow& row : Display().Scene().InterfererRows())
        rows.push_back(row.Covered());
    ASSERT_EQ(rows.size(), 4u);

    // Leaves only the first record, the oven, and so frees the places of the other rows.
    interferers.erase(interferers.begin() + 1, interferers.end());
    Display().OnDataChanged();
    ASSERT_TRUE(WaitForRender());
    ASSERT_EQ(Display().InterfererRowCount(), 1);
    // Taken after the new render, since the remaining row may have moved. Its pixels are left out
    // below, as the expected picture contains no rows.
    const QRect kept = Display().Scene().InterfererRows().front().Covered();
    const QImage picture = Display().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = BarsDrawnOneOverAnother(Display(), true);
    int compared = 0;
    int off = 0;
    for (const QRect& area : rows) {
        // A row's rectangle may reach beyond the picture, where there is nothing to compare.
        const QRect inside = area & picture.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (kept.contains(x, y))
                    continue;
                CountIfOff(picture, expected, x, y, std::string(), off);
                ++compared;
            }
        }
    }
    EXPECT_EQ(off, 0);
    // Ensures that a real area was compared and that the remaining row did not cover it all.
    EXPECT_GE(compared, 1000);
}

// A display whose back buffer cannot be made shows the grey message.
class NoBufferDisplay : public CAirTrafficDisplayWnd {
protected:
    // A default-constructed QImage is null, which is how a buffer that could not be made looks to
    // the display.
    QImage MakeBackBuffer(QSize) const override { return {}; }
};

TEST_F(AirTrafficView, WithoutABackBufferTheDisplaySaysSo)
{
    // The display is shown on its own, without OpenView or a session, so the missing buffer alone
    // decides what it paints.
    NoBufferDisplay display;
    display.resize(500, 200);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    const QImage picture = test_pictures::Picture(display, kArea, QStringLiteral("no-back-buffer"));
    // A point close to the corner, where the grey background is expected and not the message's
    // letters.
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(120, 120, 120));
    // Painting the message does not count as a render.
    EXPECT_EQ(display.RenderCount(), 0);
}

}  // namespace
