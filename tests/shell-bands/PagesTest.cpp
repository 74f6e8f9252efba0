// Both band and channel pages in the settings dialog, driven by QTest offscreen over the
// program's band and channel manager on the shipped definitions and a fake session: the lines,
// the band checks, the selectors, Apply with its question and messages, the page following
// the state machine, and pictures of both pages for review.
#include "shell-settings/SettingsTestEnv.h"

#include "BandsTestSupport.h"
#include "common/ProgramBbcManager.h"
#include "common/TestPictures.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorControl.h"
#include "settings/CChannelSelector.h"
#include "settings/CSettingsBandsChannels_RFID.h"
#include "settings/CSettingsBandsChannels_WIFI.h"
#include "support/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

using bandstest::Bands;
using bandstest::PlanId;
using bandstest::Plans;
using Answer = ShellPrompts::Answer;

// A test first calls UseManager, then OpenBandPage, and then drives the page's controls by their
// ids. The manager and the dialog live in the fixture, so the page pointers stay valid until the
// dialog is reset.
class BandPages : public settingstest::SettingsTest {
protected:
    void TearDown() override
    {
        // The dialog goes first because its pages work on the manager, and the base class tears
        // down the settings last.
        dialog.reset();
        bbc.reset();
        SettingsTest::TearDown();
    }
    // The program's manager after monitoring was set up on a Wi-Fi or an RFID sensor, with these
    // plans chosen first (none: the default plans).
    // An RFID sensor covers 860-960 MHz unless its ranges are given.
    void UseManager(bool rfid, std::optional<BBCChannelIDList> plans = std::nullopt,
                    std::filesystem::path programFolder = testcommon::ProgramBbcManager::ShippedProgramFolder(),
                    std::vector<kestor::RfRange> rfidRanges = {kestor::RfRange(860'000'000, 960'000'000, u"900 MHz")})
    {
        // The callback captures by value, so it does not depend on the arguments of this call
        // staying alive. It prepares the session and the selection for the manager being built.
        bbc = std::make_unique<testcommon::ProgramBbcManager>(programFolder, [rfid, plans, rfidRanges](
                                                                                 BBCManager& manager,
                                                                                 testcommon::FakeKestor& session) {
            if (rfid) {
                session.canned.wifiSupported = false;
                session.canned.sensorBands = rfidRanges;
            }
            // No list at all and an empty list differ: without a list the selection is left to the
            // manager's defaults, while an empty list would select nothing.
            if (plans) {
                manager.GetSelectedChannelPlanIds() = *plans;
                // Lets the bands follow the plans, so that a band list from elsewhere cannot turn
                // the chosen plans into the user-defined line.
                manager.SetBandsFollowChannelPlan(true);
            }
        });
    }
    BBCManager& Manager() const { return bbc->Manager(); }

    CSettingsBaseDlg* OpenBandPage(bool rfid)
    {
        dialog = Open(rfid);
        dialog->resize(rfid ? 760 : 860, rfid ? 560 : 640);
        CSettingsBaseDlg* page = ShowPage(*dialog, SettingsPageKind::BandsChannels);
        // Lets the pending layout events run, so that positions and sizes are final before a test
        // measures or clicks.
        QApplication::processEvents();
        return page;
    }
    static CChannelSelector* Selector(const QWidget& page, int id) { return Control<CChannelSelector>(page, id); }
    static void Choose(QComboBox* combo, int line)
    {
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(line);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user.
        // It is sent by hand so that the page reacts as it would to a real choice.
        emit combo->activated(line);
    }
    static void ClickCell(CChannelSelector* selector, int cell)
    {
        ASSERT_NE(selector, nullptr);
        // The cell's rectangle is asked for at the time of the click, so the position fits the
        // scale that the selector has then.
        QTest::mouseClick(selector, Qt::LeftButton, {}, selector->Model().CellRect(cell).center());
    }
    void ClickApply(const QWidget& page) { settingstest::Click(Control<QPushButton>(page, CSettingsBaseDlg::kApply)); }
    // Pictures of the whole dialog at scale 1 and 1.5.
    void Pictures(const QString& name)
    {
        // Leaves the dialog enlarged and its selectors at scale 1.5, so whatever a test does after
        // taking pictures happens at that size.
        test_pictures::Picture(*dialog, QStringLiteral("shell-bands"), name + QStringLiteral("-1x"));
        const QSize size = dialog->size();
        for (CChannelSelector* selector : dialog->findChildren<CChannelSelector*>()) {
            selector->SetScale(1.5, 1.5);
            selector->AutoSize();
        }
        dialog->resize(size * 1.3);
        test_pictures::Picture(*dialog, QStringLiteral("shell-bands"), name + QStringLiteral("-1.5x"));
    }

    std::unique_ptr<testcommon::ProgramBbcManager> bbc;
    // Declared after the manager and so destroyed before it, the same order as in TearDown.
    std::unique_ptr<CSettings> dialog;
};

// Walks through one dialog: a built-in line shown, the user-defined line edited and applied, then
// another built-in line applied. The question about the restart, 490, may come only with the first
// Apply.
TEST_F(BandPages, WifiUserDefinedLineStoresTheTickedChannelsAndAsksOncePerDialog)
{
    UseManager(false, Plans({15, 20}));
    auto* page = dynamic_cast<CSettingsBandsChannels_WIFI*>(OpenBandPage(false));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dialog->windowTitle(), StringTable::Instance().Text(487) + StringTable::Instance().Text(481));
    auto* combo = Control<QComboBox>(*page, 3044);
    // Five built-in lines and the user-defined one, which has index 5.
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), StringTable::Instance().Text(3039));
    auto* range24 = Control<QCheckBox>(*page, 3045);
    auto* range5 = Control<QCheckBox>(*page, 3046);
    EXPECT_TRUE(range24->isChecked());
    EXPECT_TRUE(range5->isChecked());
    EXPECT_TRUE(range5->isEnabled());
    // For a built-in line the range checks can be used, but the band checks only show what the
    // plans cover.
    EXPECT_FALSE(Control<QCheckBox>(*page, 1125)->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(*page, 1127)->isChecked());  // EMEA needs the middle band
    EXPECT_FALSE(Control<QCheckBox>(*page, 1128)->isChecked());
    CChannelSelector* all24 = Selector(*page, 390);
    ASSERT_EQ(all24->Model().Count(), 14);
    EXPECT_TRUE(all24->Model().IsDrawnTicked(12));   // channel 13 is in the EMEA plan
    EXPECT_FALSE(all24->Model().IsDrawnTicked(13));  // channel 14 is not
    EXPECT_FALSE(all24->isEnabled());
    // Filling the controls from the manager must not count as an edit.
    EXPECT_FALSE(page->IsModified());
    Pictures(QStringLiteral("wifi-live"));

    // The user-defined line: the bands are offered; a band's selector follows its check.
    Choose(combo, 5);
    EXPECT_TRUE(page->IsModified());
    // The user-defined line chooses by band, so the range checks are locked.
    EXPECT_FALSE(range5->isEnabled());
    QCheckBox* low = Control<QCheckBox>(*page, 1125);
    EXPECT_TRUE(low->isEnabled());
    CChannelSelector* low5 = Selector(*page, 392);
    // Brings the check to a known unticked state first, so that the click further down is sure to
    // tick it and the selector can be watched changing from locked to open.
    if (low->isChecked())
        settingstest::Click(low);
    EXPECT_TRUE(low5->Model().IsLocked());
    settingstest::Click(low);
    EXPECT_FALSE(low5->Model().IsLocked());
    EXPECT_TRUE(low5->isEnabled());
    // Unticks the other bands, which leaves the low 5 GHz band as the one to be stored.
    for (const int band : {1123, 1124, 1127, 1128}) {
        if (Control<QCheckBox>(*page, band)->isChecked())
            settingstest::Click(Control<QCheckBox>(*page, band));
    }
    // The ticked cells of a band unticked again are locked at once and not stored.
    settingstest::Click(Control<QCheckBox>(*page, 1123));
    // Whether this cell starts ticked depends on the stored user-defined plan, so the test
    // compares with the earlier state instead of a fixed one.
    const bool wasTicked = all24->Model().IsSelected(3);
    ClickCell(all24, 3);
    EXPECT_NE(all24->Model().IsDrawnTicked(3), wasTicked);
    settingstest::Click(Control<QCheckBox>(*page, 1123));
    EXPECT_TRUE(all24->Model().IsLocked());
    for (int cell = 0; cell < all24->Model().Count(); ++cell)
        EXPECT_FALSE(all24->Model().IsDrawnTicked(cell)) << cell;
    // Clears whatever the plan already held. A click toggles a cell, so only after this does the
    // click on cell 1 leave exactly that channel ticked.
    for (int cell = 0; cell < low5->Model().Count(); ++cell) {
        if (low5->Model().IsSelected(cell))
            ClickCell(low5, cell);
    }
    ClickCell(low5, 1);
    const QString chosen = low5->Model().Id(1);

    // Answers the question that the first Apply asks about the restart.
    env.prompts.answers = {Answer::Yes};
    ClickApply(*page);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{490});
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), Plans({24, 18}));
    EXPECT_EQ(Manager().GetSelectedBandIds(), Bands({16}));
    EXPECT_FALSE(Manager().GetBandsFollowChannelPlan());
    BBCChannelIDList stored;
    stored.AddUnique(chosen);
    EXPECT_EQ(Manager().FindChannelPlan(PlanId(24))->GetChannelIds(), stored);
    // The cell clicked in the 2.4 GHz selector must not arrive here, because its band was unticked
    // again before Apply.
    EXPECT_TRUE(Manager().FindChannelPlan(PlanId(18))->GetChannelIds().empty());
    EXPECT_TRUE(Settings().GetRestartRequired());
    ExpectWellFormedFile();

    // Line 3042 without the 5 GHz range: the 2.4 GHz plan alone; no second question.
    Settings().SetRestartRequired(false);
    Choose(combo, 4);
    EXPECT_TRUE(range5->isEnabled());
    // Both ranges are still ticked from the user-defined line, so this one click switches the 5
    // GHz range off, and its four bands lose their ticks with it.
    settingstest::Click(range5);
    for (const int band : {1124, 1125, 1127, 1128})
        EXPECT_FALSE(Control<QCheckBox>(*page, band)->isChecked()) << band;
    ClickApply(*page);
    // The list of prompts was not cleared, so a single 490 here means that the second Apply asked
    // nothing.
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{490});
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), Plans({17}));
    EXPECT_TRUE(Manager().GetBandsFollowChannelPlan());
    EXPECT_TRUE(Settings().GetRestartRequired());
}

// The refusal comes after the user has agreed to the restart, so this checks that the agreement
// alone changes neither the selection nor the restart flag nor the file.
TEST_F(BandPages, NoBandTickedRefusesAndLeavesSettingsAndFileAsTheyWere)
{
    UseManager(false, Plans({14}));
    CSettingsBaseDlg* page = OpenBandPage(false);
    ASSERT_NE(page, nullptr);
    // Writes the file once, so that there are bytes to compare with after the refused Apply.
    ASSERT_TRUE(Settings().Save());
    const QByteArray before = SettingsFileBytes();
    // Copies, not references, as they have to keep the state from before Apply.
    const BBCChannelIDList plans = Manager().GetSelectedChannelPlanIds();
    const BBCChannelIDList bands = Manager().GetSelectedBandIds();
    Choose(Control<QComboBox>(*page, 3044), 5);
    for (const int band : {1123, 1124, 1125, 1127, 1128}) {
        if (Control<QCheckBox>(*page, band)->isChecked())
            settingstest::Click(Control<QCheckBox>(*page, band));
    }
    env.prompts.answers = {Answer::Yes};
    ClickApply(*page);
    // The question about the restart comes first, and the error about the missing band follows the
    // Yes.
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{490, 491}));
    EXPECT_EQ(env.prompts.asked.back().icon, ShellPrompts::Icon::Error);
    // The page keeps its edits, so the user can tick a band and apply again.
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), plans);
    EXPECT_EQ(Manager().GetSelectedBandIds(), bands);
    EXPECT_FALSE(Settings().GetRestartRequired());
    EXPECT_EQ(SettingsFileBytes(), before);
}

// Covers the way there and back: built-in plans shown read-only, two US channels stored through
// the user-defined line, and the page loaded again from what was stored.
TEST_F(BandPages, RfidPageShowsTheThreeBuiltInPlansAndStoresTheUserDefinedOnes)
{
    UseManager(true, Plans({30, 31, 32}));
    ASSERT_TRUE(Manager().IsRunningWithLBR());
    auto* page = dynamic_cast<CSettingsBandsChannels_RFID*>(OpenBandPage(true));
    ASSERT_NE(page, nullptr);
    auto* combo = Control<QComboBox>(*page, 1201);
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentText(), StringTable::Instance().Text(3051));
    // These three arrays are in step, in the order US, Europe, Japan. The ids of the checks are
    // not ascending, so they must not be sorted.
    const int checks[] = {2071, 1245, 2072};
    const int selectors[] = {3053, 3054, 3055};
    const int cells[] = {50, 10, 14};
    for (int region = 0; region < 3; ++region) {
        auto* check = Control<QCheckBox>(*page, checks[region]);
        EXPECT_TRUE(check->isChecked()) << region;
        EXPECT_FALSE(check->isEnabled()) << region;
        CChannelSelector* selector = Selector(*page, selectors[region]);
        EXPECT_EQ(selector->Model().Count(), cells[region]) << region;
        EXPECT_EQ(selector->Model().CellsPerRow(), 15);
        EXPECT_TRUE(selector->Model().IsDrawnTicked(0)) << region;
        EXPECT_FALSE(selector->isEnabled()) << region;
        // Under its check box, next in the tab order.
        EXPECT_EQ(check->nextInFocusChain(), selector);
        EXPECT_GT(selector->mapTo(page, QPoint()).y(), check->mapTo(page, QPoint(0, check->height())).y());
    }
    Pictures(QStringLiteral("rfid-live"));

    Choose(combo, 4);
    for (int region = 0; region < 3; ++region) {
        auto* check = Control<QCheckBox>(*page, checks[region]);
        EXPECT_TRUE(check->isEnabled());
        // Clicks only where the state differs from the wanted one, which leaves the US band ticked
        // and the other two not, whatever the page started with.
        if (check->isChecked() != (region == 0))
            settingstest::Click(check);
    }
    CChannelSelector* us = Selector(*page, 3053);
    EXPECT_TRUE(Selector(*page, 3054)->Model().IsLocked());
    // Empties the selector through clicks, so that the two cells clicked next are the whole plan.
    for (int cell = 0; cell < us->Model().Count(); ++cell) {
        if (us->Model().IsSelected(cell))
            ClickCell(us, cell);
    }
    ClickCell(us, 4);
    ClickCell(us, 20);
    BBCChannelIDList expected;
    expected.AddUnique(us->Model().Id(4));
    expected.AddUnique(us->Model().Id(20));

    env.prompts.answers = {Answer::Yes};
    ClickApply(*page);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{490});
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), Plans({33, 34, 35}));
    EXPECT_EQ(Manager().GetSelectedBandIds(), Bands({20}));
    EXPECT_EQ(Manager().FindChannelPlan(PlanId(33))->GetChannelIds(), expected);
    EXPECT_TRUE(Manager().FindChannelPlan(PlanId(34))->GetChannelIds().empty());
    EXPECT_TRUE(Manager().FindChannelPlan(PlanId(35))->GetChannelIds().empty());
    EXPECT_TRUE(Settings().GetRestartRequired());

    // Shown again: the user-defined line with the stored channels.
    page->Load();
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_TRUE(us->Model().IsDrawnTicked(4));
    EXPECT_FALSE(us->Model().IsDrawnTicked(5));
}

// A sensor of the US band alone: a plan of a band it cannot receive is named, never applied
// silently; a line of which it receives nothing changes nothing.
TEST_F(BandPages, RfidPlansTheSensorCannotReceiveAreNamed)
{
    UseManager(true, Plans({30}), testcommon::ProgramBbcManager::ShippedProgramFolder(),
               {kestor::RfRange(902'000'000, 928'000'000, u"902 - 928 MHz")});
    ASSERT_TRUE(Manager().IsRunningWithLBR());
    auto* page = dynamic_cast<CSettingsBandsChannels_RFID*>(OpenBandPage(true));
    ASSERT_NE(page, nullptr);
    auto* combo = Control<QComboBox>(*page, 1201);
    // Taken from the definitions, because the message has to show the plan's name and not its id.
    const QString europe = Manager().FindChannelPlan(PlanId(31))->GetName();

    Choose(combo, 1);  // RFID EPC2 Europe
    env.prompts.answers = {Answer::Yes, Answer::Ok};
    ClickApply(*page);
    // 492 follows the question when the sensor receives nothing of the line. The selection then
    // stays at plan 30 and the page stays modified.
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{490, 492}));
    EXPECT_TRUE(env.prompts.asked.back().text.contains(europe)) << env.prompts.asked.back().text.toStdString();
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), Plans({30}));
    EXPECT_FALSE(Settings().GetRestartRequired());
    EXPECT_TRUE(page->IsModified());

    // All three: the US plan is applied, the other two named.
    env.prompts.asked.clear();
    Choose(combo, 3);
    env.prompts.answers = {Answer::Ok};
    ClickApply(*page);
    // No 490 this time: the question was answered at the first Apply of this dialog, even though
    // that one changed nothing.
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{493});
    EXPECT_TRUE(env.prompts.asked.back().text.contains(europe));
    EXPECT_EQ(Manager().GetSelectedChannelPlanIds(), Plans({30, 31, 32}));
    EXPECT_TRUE(Settings().GetRestartRequired());
}

// What the sensor cannot receive is marked where it is listed: on a sensor of the US band alone
// the Europe and Japan lines cannot be chosen (the keys skip them), the line of all three says
// it is received in part, and the user-defined line offers those bands only to be unticked. A
// sensor of the whole range marks nothing.
TEST_F(BandPages, RfidLinesAndBandsTheSensorCannotReceiveAreMarked)
{
    const StringTable& strings = StringTable::Instance();
    // The same checks run for a sensor of the US band and for one of the whole range, so a mark
    // that appears on both sensors is caught too.
    for (const bool usOnly : {true, false}) {
        SCOPED_TRACE(usOnly ? "US band only" : "860-960 MHz");
        const kestor::RfRange range = usOnly ? kestor::RfRange(902'000'000, 928'000'000, u"902 - 928 MHz")
                                             : kestor::RfRange(860'000'000, 960'000'000, u"900 MHz");
        UseManager(true, Plans({30}), testcommon::ProgramBbcManager::ShippedProgramFolder(), {range});
        CSettingsBaseDlg* page = OpenBandPage(true);
        ASSERT_NE(dynamic_cast<CSettingsBandsChannels_RFID*>(page), nullptr);
        auto* combo = Control<QComboBox>(*page, 1201);
        auto* lines = qobject_cast<QStandardItemModel*>(combo->model());
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->rowCount(), 5);
        // Gives the expected text of a line that is marked only on the US sensor. 496 is the text
        // that wraps the line's own name.
        const auto marked = [&](int id) { return usOnly ? strings.Format(496, strings.Text(id)) : strings.Text(id); };
        EXPECT_EQ(lines->item(0)->text(), strings.Text(3048));
        EXPECT_EQ(lines->item(1)->text(), marked(3049));
        EXPECT_EQ(lines->item(2)->text(), marked(3050));
        EXPECT_EQ(lines->item(3)->text(),
                  usOnly ? strings.Format(497, strings.Text(3051)) : strings.Text(3051));
        EXPECT_EQ(lines->item(4)->text(), strings.Text(3052));
        for (int line = 0; line < 5; ++line)
            EXPECT_EQ(lines->item(line)->isEnabled(), !usOnly || (line != 1 && line != 2)) << line;
        ASSERT_EQ(combo->currentIndex(), 0);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), usOnly ? 3 : 1);
        Pictures(usOnly ? QStringLiteral("rfid-us-only-all-three") : QStringLiteral("rfid-whole-range-europe"));

        Choose(combo, 4);
        auto* us = Control<QCheckBox>(*page, 2071);
        EXPECT_TRUE(us->isEnabled());
        EXPECT_EQ(us->text(), QStringLiteral("&US band (902-928 MHz)"));
        for (const int id : {1245, 2072}) {
            auto* check = Control<QCheckBox>(*page, id);
            EXPECT_FALSE(check->isChecked()) << id;
            // On the US sensor these two bands start unticked and are disabled, so they cannot be
            // added. The sensor of the whole range offers both.
            EXPECT_EQ(check->isEnabled(), !usOnly) << id;
            EXPECT_EQ(check->text().contains(QStringLiteral("not received by this sensor")), usOnly) << id;
        }
        if (usOnly)
            Pictures(QStringLiteral("rfid-us-only-user-defined"));
        // The next round builds another manager. The dialog has to be gone before the one that its
        // pages use is replaced.
        dialog.reset();
        bbc.reset();
    }
}

// The sensor state is set before the dialog opens, so this covers the state a page starts in. The
// change of state while a page is shown has a test of its own further down.
TEST_F(BandPages, PagesWhileIdleAreReadOnly)
{
    sensor.state = testcommon::ScriptedSensorControl::kIdle;
    UseManager(false);
    CSettingsBaseDlg* page = OpenBandPage(false);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Control<QComboBox>(*page, 3044)->isEnabled());
    for (const int id : {3045, 3046, 1123, 1124, 1125, 1127, 1128})
        EXPECT_FALSE(Control<QCheckBox>(*page, id)->isEnabled()) << id;
    // Of the four buttons only Apply depends on the state. OK, Cancel and Help still work on a
    // read-only page.
    EXPECT_FALSE(Control<QPushButton>(*page, CSettingsBaseDlg::kApply)->isEnabled());
    for (const int id : {CSettingsBaseDlg::kOk, CSettingsBaseDlg::kCancel, CSettingsBaseDlg::kHelp})
        EXPECT_TRUE(Control<QPushButton>(*page, id)->isEnabled()) << id;
    Pictures(QStringLiteral("wifi-idle"));
    dialog.reset();
    bbc.reset();

    UseManager(true, Plans({31}));
    page = OpenBandPage(true);
    ASSERT_NE(dynamic_cast<CSettingsBandsChannels_RFID*>(page), nullptr);
    EXPECT_FALSE(Control<QComboBox>(*page, 1201)->isEnabled());
    // Read-only does not mean empty: the page still shows the line of the selected plan 31.
    EXPECT_EQ(Control<QComboBox>(*page, 1201)->currentText(), StringTable::Instance().Text(3049));
    Pictures(QStringLiteral("rfid-idle"));
}

TEST_F(BandPages, DefinitionsThatDidNotLoadGiveEmptyReadOnlySelectors)
{
    // A program folder without rfDefinitions/.
    UseManager(false, std::nullopt, env.Path("install"));
    ASSERT_FALSE(Manager().IsInitialized());
    // Drops prompts shown before the page is opened, so that the empty list at the end speaks for
    // the page alone.
    env.prompts.asked.clear();
    CSettingsBaseDlg* page = OpenBandPage(false);
    ASSERT_NE(page, nullptr);
    for (const int id : {390, 392, 393, 394}) {
        EXPECT_EQ(Selector(*page, id)->Model().Count(), 0) << id;
        EXPECT_FALSE(Selector(*page, id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Control<QComboBox>(*page, 3044)->isEnabled());
    // Apply reports success with nothing to store. It must neither ask about a restart nor require
    // one.
    EXPECT_TRUE(page->Apply());
    EXPECT_FALSE(Settings().GetRestartRequired());
    EXPECT_TRUE(env.prompts.asked.empty());
}

// The RFID page listens to the state machine: shown while idle, editable once live.
TEST_F(BandPages, TheRfidPageTurnsEditableWhenTheSensorGoesLive)
{
    // This test uses the real state machine instead of the scripted sensor control, since the page
    // has to be told of each change while it is shown.
    UseManager(true, Plans({30}));
    BKestorHolder holder;
    BBCMonitoring monitoring;
    SensorStatePorts ports;
    ports.holder = &holder;
    ports.monitoring = &monitoring;
    ports.store = &Settings();
    // The machine gets pointers to the local objects above. They are handed over before the
    // instance is first asked for, and they must outlive it.
    BSensorStateMachine::UsePorts(ports);
    {
        // The inner block ends the dialog and its sensor control before the machine is released
        // below, because both work with it.
        BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
        StateMachineSensorControl control(machine);
        // A dialog of its own instead of the fixture's, as its context needs the control that
        // wraps this machine.
        CSettings idle(SettingsPageTable::Program(), SettingsContext{control, frame, true, {}});
        idle.show();
        CSettingsBaseDlg* page = ShowPage(idle, SettingsPageKind::BandsChannels);
        ASSERT_NE(dynamic_cast<CSettingsBandsChannels_RFID*>(page), nullptr);
        auto* combo = Control<QComboBox>(*page, 1201);
        EXPECT_FALSE(combo->isEnabled());
        ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_EQ(combo->currentText(), StringTable::Instance().Text(3048));
        // Turning editable refreshes the controls from the manager, which must not look like an
        // edit by the user.
        EXPECT_FALSE(page->IsModified());
        ASSERT_EQ(machine.Disconnect(true), BSensorStateMachine::kDone);
        EXPECT_FALSE(combo->isEnabled());
    }
    // Released while the holder, the monitoring and the settings still exist, and before the ports
    // are forgotten, so that the next test starts without this machine.
    BSensorStateMachine::ReleaseInstance();
    BSensorStateMachine::ForgetPorts();
}

}  // namespace
