// A full standard panel offscreen with real rows: its first filling (nothing reaches the window
// before the closing 0x806B), and rows edited as a user does through QTest (typing, spin steps,
// combo and drop-down choices, on/off radios, buttons and tools), each reaching the window as
// the recorded setting change; the channel identifier locked and unlocked by the span.

#include "PanelTestSupport.h"

#include "common/ListKeys.h"
#include "panels/PanelItemIds.h"
#include "format/ValueText.h"
#include "panels/ui/CGraphControl.h"
#include "settings/CPlotSettingsPvF.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/propgrid/PropGrid.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/CPropGridItemTools.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include <functional>
#include <utility>

namespace {

using namespace paneltest;
using namespace panelitem;
using Call = RecordingTarget::Call;
using Calls = std::vector<Call>;

class PanelOnScreen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    void Open()
    {
        panel.Create();
        shown = std::make_unique<ShownPanel>(panel);
    }
    CPropGridItem* Row(unsigned id) const { return RowWithId(panel.Grid(), id); }
    template <typename Row>
    Row* RowAs(unsigned id) const
    {
        return dynamic_cast<Row*>(this->Row(id));
    }
    Calls TakeCalls()
    {
        Calls calls;
        calls.swap(window.calls);
        return calls;
    }
    void Type(unsigned id, const QString& text) { shown->Type(Row(id), text); }
    // Chooses the entry `steps` below the value in a drop-down row's list (its editor while the
    // row is selected), opened from the keyboard.
    void StepDropDown(unsigned id, int steps)
    {
        shown->ClickRow(Row(id), PropGrid::kValueColumn);
        auto* list = qobject_cast<QComboBox*>(Row(id)->GetInplaceEdit());
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(testcommon::ChooseInOpenedList(*list, steps)) << id;
    }

    EnglishLanguageTree language;
    PanelWorld world;
    CPlotSettingsPvF settings;
    RecordingTarget window;
    StandardPanel panel{window, settings};
    std::unique_ptr<ShownPanel> shown;
};

TEST_F(PanelOnScreen, TheFirstFillingReachesTheWindowOnlyAsItsClosingRestart)
{
    EXPECT_FALSE(panel.FillGrid(kBandOrChannel, false));
    EXPECT_FALSE(panel.IsInitialised());
    Open();
    EXPECT_TRUE(panel.IsInitialised());
    EXPECT_FALSE(window.filling);
    EXPECT_EQ(window.calls, (Calls{{0x806B, 0}}));
    // Filling the band row restarted and the identifier reported, while the window ignored it.
    EXPECT_EQ(window.ignored, (Calls{{0x807D, 0}, {0x806B, 0}}));
    EXPECT_EQ(panel.Grid().RowHeight(), CGraphControl::kRowHeight);

    // Every row shows the settings.
    EXPECT_EQ(Row(kBandOrChannel)->GetCaption(), QStringLiteral("Band"));
    EXPECT_EQ(Row(kBandOrChannel)->GetValue(), QStringLiteral("2.4 GHz"));
    auto* centre = RowAs<CPropGridItemEditSpin>(kCentreOrStart);
    EXPECT_EQ(centre->GetMinimum(), 2400e6);
    EXPECT_EQ(centre->GetMaximum(), 2483.5e6);
    EXPECT_EQ(centre->GetDoubleValue(), static_cast<double>(settings.GetCenterFreq()));
    auto* bandwidth = RowAs<CPropGridItemEditSpin>(kResolutionBandwidth);
    EXPECT_EQ(bandwidth->GetMinimum(), 9765);
    EXPECT_EQ(bandwidth->GetMaximum(), 1'250'000);
    EXPECT_TRUE(bandwidth->GetReadOnly());
    EXPECT_EQ(RowAs<CPropGridItemEditSpin>(kReferenceLevel)->GetMinimum(), -130);
    EXPECT_EQ(Row(kMarkerType)->GetValue(), QStringLiteral("Normal"));
    EXPECT_EQ(Row(kMarkerTrace)->GetConstraints().size(), 3);
    EXPECT_EQ(Row(kChannelGroup)->GetValue(), QStringLiteral("1, 6, 11"));
    EXPECT_EQ(RowAs<CPropGridItemOnOffClr>(kFirstTrace)->GetOn(), settings.GetTrace(0)->IsOn() ? 1 : 0);
    EXPECT_EQ(Row(kFirstTrace + 3), nullptr);  // three traces
    EXPECT_TRUE(RowOfType<CPropGridItemTools>(panel.Grid())->GetReadOnly());  // marker off

    EXPECT_FALSE(panel.FillGrid(999, true));
    EXPECT_TRUE(panel.FillGrid(kHover, true));
    // Creating again does nothing.
    panel.Create();
    EXPECT_EQ(window.calls.size(), 1U);
}

TEST_F(PanelOnScreen, TypingAndSpinStepsReachTheWindow)
{
    Open();
    TakeCalls();

    Type(kReferenceLevel, QStringLiteral("-50"));
    EXPECT_EQ(settings.GetRefLevel(), -50);
    EXPECT_EQ(TakeCalls(), (Calls{{0x8071, 0}}));

    // A spin step down by key: reported once when the key is let go.
    shown->ClickRow(Row(kScale), PropGrid::kValueColumn);
    auto* scaleEdit = Row(kScale)->GetInplaceEdit();
    ASSERT_NE(scaleEdit, nullptr);
    QTest::keyClick(scaleEdit, Qt::Key_Down);
    EXPECT_LT(settings.GetVScale(), CGraphSettings::GetDefaultVScale());
    EXPECT_EQ(TakeCalls(), (Calls{{0x806F, 0}}));

    // The centre typed near the band's end: the span narrows, the window restarts.
    Type(kCentreOrStart, QStringLiteral("2.48 GHz"));
    EXPECT_EQ(settings.GetCenterFreq(), 2480 * kMHz);
    EXPECT_EQ(settings.GetFreqSpan(), 7 * kMHz);
    EXPECT_EQ(RowAs<CPropGridItemEditSpin>(kSpanOrStop)->GetDoubleValue(), 7e6);
    Calls calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (Call{0x806B, 0}));

    // The marker value reports every step.
    const std::int64_t marker = settings.GetMarkerValue();
    shown->ClickRow(Row(kMarkerValue), PropGrid::kValueColumn);
    QTest::keyClick(Row(kMarkerValue)->GetInplaceEdit(), Qt::Key_Up);
    EXPECT_GT(settings.GetMarkerValue(), marker);
    calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    for (const Call& call : calls)
        EXPECT_EQ(call, (Call{0x8077, 0}));
    // Value changes mark the view modified.
    EXPECT_GE(window.modified, 4);
}

// A typed value outside its row's range is held to the range with a note; a centre typed past
// the band keeps the span (the centre moves in) and the note says so after the held value; a
// centre near the band's edge narrows the span and the note says that.
TEST_F(PanelOnScreen, TypedValuesOutsideTheirRangeAreHeldAndTheNoteSaysWhatMoved)
{
    settings.SetCenterFreq(2437 * kMHz);
    settings.SetFreqSpan(22'500'000);
    Open();
    const auto heldNote = [](const CPropGridItemEdit& row, double typed) {
        const int kind = row.GetUnitKind();
        return FormatResourceMessage(61451, FormatValueByKind(kind, typed), FormatValueByKind(kind, row.GetMinimum()),
                                     FormatValueByKind(kind, row.GetMaximum()));
    };

    const auto* level = RowAs<CPropGridItemEdit>(kReferenceLevel);
    Type(kReferenceLevel, QStringLiteral("-500"));
    EXPECT_EQ(settings.GetRefLevel(), static_cast<std::int64_t>(level->GetMinimum()));
    EXPECT_EQ(QToolTip::text(), heldNote(*level, -500));

    const auto* centre = RowAs<CPropGridItemEdit>(kCentreOrStart);
    Type(kCentreOrStart, QStringLiteral("3 GHz"));
    EXPECT_EQ(settings.GetFreqSpan(), 22'500'000);
    EXPECT_EQ(settings.GetCenterFreq(), 2'472'250'000);
    EXPECT_EQ(centre->GetDoubleValue(), 2'472'250'000.0);
    EXPECT_EQ(QToolTip::text(), heldNote(*centre, 3e9) + QLatin1Char(' ') +
                                    FormatResourceMessage(61453, QStringLiteral("2.47225 GHz"), QStringLiteral("22.5 MHz")));
    shown->Picture(QStringLiteral("centre-held-note"));

    Type(kCentreOrStart, QStringLiteral("2.48 GHz"));
    EXPECT_EQ(settings.GetFreqSpan(), 7 * kMHz);
    EXPECT_EQ(QToolTip::text(), FormatResourceMessage(61452, QStringLiteral("7 MHz")));
}

TEST_F(PanelOnScreen, ChannelModeRelabelsTheBandRowLocksTheCentreAndRestartsOnce)
{
    Open();
    TakeCalls();
    auto* combo = shown->FormControl<QComboBox>(Row(kFrequency), kComboControl);
    ASSERT_NE(combo, nullptr);
    // Chosen in the opened list (the arrow keys of a closed one move between rows).
    combo->setCurrentIndex(combo->count() - 1);
    EXPECT_EQ(settings.GetFreqMode(), 2U);
    const Calls calls = TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{0x806B, 0}), 1) << calls.size();
    EXPECT_EQ(Row(kBandOrChannel)->GetCaption(), QStringLiteral("Channel"));
    // The band's display centre, 2441.75 MHz, is nearest to channel 7.
    EXPECT_EQ(Row(kBandOrChannel)->GetValue(), QStringLiteral("WiFi Ch. 7"));
    auto* centre = RowAs<CPropGridItemEditSpin>(kCentreOrStart);
    EXPECT_TRUE(centre->GetReadOnly());
    EXPECT_EQ(centre->GetMinimum(), 2442e6);
    EXPECT_EQ(centre->GetMaximum(), 2442e6);
    // The mode is kept with the view: the list's change marks it modified.
    EXPECT_GT(window.modified, 0);

    // The next channel in the row's list.
    StepDropDown(kBandOrChannel, 1);
    EXPECT_EQ(Row(kBandOrChannel)->GetValue(), QStringLiteral("WiFi Ch. 8"));
    EXPECT_EQ(settings.GetCenterFreq(), 2447 * kMHz);
    EXPECT_EQ(centre->GetDoubleValue(), 2447e6);
    EXPECT_EQ(TakeCalls().back(), (Call{0x806B, 0}));

    // Back to centre and span.
    combo->setCurrentIndex(0);
    EXPECT_EQ(settings.GetFreqMode(), 0U);
    EXPECT_EQ(Row(kBandOrChannel)->GetCaption(), QStringLiteral("Band"));
    EXPECT_FALSE(centre->GetReadOnly());
}

TEST_F(PanelOnScreen, SwitchesButtonsAndToolsReachTheWindow)
{
    settings.GetTrace(1)->SetOn(true);
    Open();
    TakeCalls();
    auto* trace2 = Row(kFirstTrace + 1);
    // What a saved view keeps marks the view modified: a trace switched, the auto-scale (it
    // writes the amplitude); the button that drops a trace's data does not.
    ShownPanel::Click(shown->FormControl<QRadioButton>(trace2, kOffRadio));
    EXPECT_EQ(std::exchange(window.modified, 0), 1);
    ShownPanel::Click(shown->FormControl<QRadioButton>(trace2, kOnRadio));
    EXPECT_EQ(std::exchange(window.modified, 0), 1);
    ShownPanel::Click(shown->FormControl<QPushButton>(Row(kFirstTrace), kColourButton));
    EXPECT_EQ(window.modified, 0);
    ShownPanel::Click(shown->FormControl<QPushButton>(Row(kAmplitude), kFirstButtonControl));
    EXPECT_EQ(std::exchange(window.modified, 0), 1);
    EXPECT_EQ(TakeCalls(), (Calls{{0x8067, 1}, {0x8066, 1}, {0x806E, 0}, {0x806D, 0}}));
    EXPECT_TRUE(settings.GetTrace(1)->IsOn());

    // Auto-couple off makes the bandwidth writable.
    ShownPanel::Click(shown->FormControl<QCheckBox>(Row(kResolution), kCheckControl));
    EXPECT_FALSE(settings.GetAutoCouple());
    EXPECT_EQ(std::exchange(window.modified, 0), 1);
    EXPECT_FALSE(Row(kResolutionBandwidth)->GetReadOnly());
    EXPECT_EQ(TakeCalls(), (Calls{{0x806B, 0}}));

    // The marker on: its tools work, each reaching the window as its own id.
    ShownPanel::Click(shown->FormControl<QRadioButton>(Row(kMarker), kOnRadio));
    EXPECT_EQ(TakeCalls(), (Calls{{0x8075, 0}}));
    auto* tools = RowOfType<CPropGridItemTools>(panel.Grid());
    EXPECT_FALSE(tools->GetReadOnly());
    shown->Paint();
    auto* strip = shown->FormControl<CToolCtrl>(tools, kToolStrip);
    ASSERT_NE(strip, nullptr);
    for (int tool = 0; tool < propgrid::kToolCount; ++tool)
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->HighlightRect(tool).center());
    EXPECT_EQ(TakeCalls(), (Calls{{0x8081, 0}, {0x8082, 0}, {0x8083, 0}, {0x8084, 0}, {0x8085, 0}}));
    EXPECT_EQ(window.modified, 1);  // the marker switched on; the tools keep nothing
    EXPECT_FALSE(panel.ApplyItemChange(propgrid::kFirstTool, tools));
    EXPECT_EQ(TakeCalls(), (Calls{{0x8081, 0}}));

    // The delta marker: the value row is relabelled and shows where the main marker is.
    StepDropDown(kMarkerType, 1);
    EXPECT_EQ(settings.GetMarkerType(), 1U);
    EXPECT_EQ(Row(kMarkerValue)->GetCaption(), QString::fromUtf8("\xCE\x94 Position"));
    EXPECT_EQ(RowAs<CPropGridItemEditSpin>(kMarkerValue)->GetDoubleValue(),
              static_cast<double>(settings.GetMarkerValue()));
    EXPECT_EQ(TakeCalls(), (Calls{{0x8078, 0}}));

    ShownPanel::Click(shown->FormControl<QRadioButton>(Row(kChannelIdentifier), kOffRadio));
    ShownPanel::Click(shown->FormControl<QRadioButton>(Row(kHover), kOnRadio));
    ShownPanel::Click(shown->FormControl<QRadioButton>(Row(kMarker), kOffRadio));
    EXPECT_EQ(TakeCalls(), (Calls{{0x807F, 0}, {0x8086, 0}, {0x8076, 0}}));
    EXPECT_TRUE(tools->GetReadOnly());
}

TEST_F(PanelOnScreen, ASpanAbove255Point5MHzLocksTheIdentifierUntilItIsBack)
{
    Open();
    auto* identifier = RowAs<CPropGridItemOnOffClr>(kChannelIdentifier);
    ASSERT_TRUE(settings.GetChannelIdentifierOn());
    EXPECT_EQ(identifier->GetOn(), 1);

    settings.SetFreqSpan(255'500'001);
    panel.FillGrid(kChannelIdentifier, true);
    EXPECT_EQ(identifier->GetOn(), 0);
    EXPECT_TRUE(settings.GetChannelIdentifierOn());
    EXPECT_FALSE(shown->FormControl<QRadioButton>(identifier, kOnRadio)->isEnabled());
    EXPECT_TRUE(Row(kChannelGroup)->GetReadOnly());
    EXPECT_TRUE(Row(kChannelPowerTrace)->GetReadOnly());

    settings.SetFreqSpan(20 * kMHz);
    panel.FillGrid(kChannelIdentifier, true);
    EXPECT_EQ(identifier->GetOn(), 1);
    EXPECT_TRUE(shown->FormControl<QRadioButton>(identifier, kOnRadio)->isEnabled());
    EXPECT_FALSE(Row(kChannelGroup)->GetReadOnly());
}

TEST_F(PanelOnScreen, ADeltaMarkerFromTheSettingsIsShownUnderItsOwnCaption)
{
    settings.SetMarkerType(1);
    settings.SetMarkerRValue(settings.GetCenterFreq() + 1'000'000);
    Open();
    EXPECT_EQ(Row(kMarkerType)->GetValue(), QStringLiteral("Delta"));
    EXPECT_EQ(Row(kMarkerValue)->GetCaption(), QString::fromUtf8("\xCE\x94 Position"));
    // A caption cut short in a narrow pane shows whole on hover.
    EXPECT_EQ(Row(kMarkerValue)->toolTip(PropGrid::kCaptionColumn), Row(kMarkerValue)->GetCaption());
    EXPECT_EQ(RowAs<CPropGridItemEditSpin>(kMarkerValue)->GetDoubleValue(),
              static_cast<double>(settings.GetMarkerRValue()));
}

}  // namespace

namespace {

// The panel without a mouse, every key sent to the widget that has the focus at the time, as
// the keyboard does: from the grid, Tab (and Down) reach every row in order, the focus going
// into a row's form where it has one; a closed list keeps its value under every arrow key and
// opens with Alt+Down, F4 or Space; each value row takes a typed value or a choice from its
// opened list, and Return or Escape gives the keys back to the grid on the same row (Escape
// restoring the value), where the arrows move between rows again; past the last row Tab
// leaves the grid.
TEST_F(PanelOnScreen, TheKeyboardReachesAndEditsEveryRowAndNoArrowKeyChangesTheMode)
{
    settings.SetAutoCouple(false);
    Open();
    QLineEdit after(&panel);  // the next stop after the panel, below its rows
    after.move(0, panel.height() - after.height());
    after.show();
    PropGrid& grid = panel.Grid();
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    const auto type = [](const QString& text) {
        for (const QChar character : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(character));
    };
    // The offscreen platform hands the activation back from a closed list's popup later, not
    // at once as a desktop does.
    const auto backFromList = [&] {
        QApplication::processEvents();
        panel.window()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), panel.window());
    };
    grid.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid.currentItem() != nullptr);
    ASSERT_EQ(grid.currentItem(), Row(kFrequency));
    TakeCalls();

    // The frequency list has the focus; no arrow key of a closed list changes the mode.
    auto* modes = shown->FormControl<QComboBox>(Row(kFrequency), kComboControl);
    ASSERT_NE(modes, nullptr);
    modes->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp}) {
        press(key);
        EXPECT_EQ(settings.GetFreqMode(), 0U) << key;
    }
    press(Qt::Key_Down);
    EXPECT_EQ(settings.GetFreqMode(), 0U);
    EXPECT_EQ(grid.currentItem(), Row(kBandOrChannel));
    press(Qt::Key_Up);
    EXPECT_EQ(grid.currentItem(), Row(kFrequency));
    EXPECT_EQ(QApplication::focusWidget(), modes);
    // Alt+Down opens it; Escape closes it unchanged.
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(modes->view()->isVisible());
    QTest::keyClick(modes->view(), Qt::Key_Escape);
    EXPECT_FALSE(modes->view()->isVisible());
    backFromList();
    EXPECT_EQ(QApplication::focusWidget(), modes);
    EXPECT_EQ(settings.GetFreqMode(), 0U);
    EXPECT_TRUE(TakeCalls().empty());

    // Each value row: typed, or chosen in its list opened with `opener` (Down moves `steps`
    // entries there), then Return.
    const struct {
        unsigned id;
        const char* typed;
        Qt::Key opener;
        int steps;
        std::function<bool()> took;
    } edits[] = {
        {kCentreOrStart, "2.44 GHz", {}, 0, [&] { return settings.GetCenterFreq() == 2440 * kMHz; }},
        {kSpanOrStop, "20 MHz", {}, 0, [&] { return settings.GetFreqSpan() == 20 * kMHz; }},
        {kReferenceLevel, "-40", {}, 0, [&] { return settings.GetRefLevel() == -40; }},
        {kScale, "5", {}, 0, [&] { return settings.GetVScale() == 5; }},
        {kResolutionBandwidth, "625 kHz", {}, 0, [&] { return settings.GetRBW() == 625'000; }},
        {kMarkerType, "", Qt::Key_Down, 1, [&] { return settings.GetMarkerType() == 1U; }},
        {kMarkerTrace, "T", {}, 0, [&] { return settings.GetMarkerTraceIndex() == 1U; }},
        {kMarkerValue, "2.445 GHz", {}, 0, [&] { return settings.GetMarkerRValue() == 2445 * kMHz; }},
        {kChannelGroup, "2", {}, 0, [&] { return Row(kChannelGroup)->GetValue() == QStringLiteral("2, 7, 12"); }},
        {kChannelPowerTrace, "", Qt::Key_Space, -1, [&] { return Row(kChannelPowerTrace)->GetValue() == QStringLiteral("None"); }},
    };
    std::vector<QTreeWidgetItem*> visited{grid.currentItem()};
    for (int step = 0; step < 60 && grid.HasFocusWithin(); ++step) {
        press(Qt::Key_Tab);
        if (!grid.HasFocusWithin())
            break;
        visited.push_back(grid.currentItem());
        auto* row = dynamic_cast<CPropGridItem*>(grid.currentItem());
        ASSERT_NE(row, nullptr);
        // A trace's switch has the focus in its form; a value row leaves it on the grid.
        if (row->GetID() == kFirstTrace)
            EXPECT_TRUE(grid.itemWidget(row, PropGrid::kValueColumn)->isAncestorOf(QApplication::focusWidget()));
        if (row->GetID() == kReferenceLevel) {
            // Typed, then Escape: the value stays, the grid has the keys on the same row and
            // the arrows move between rows, stepping nothing.
            type(QStringLiteral("-99"));
            shown->Picture(QStringLiteral("keyboard-mid-edit"));
            press(Qt::Key_Escape);
            shown->Picture(QStringLiteral("keyboard-after-escape"));
            EXPECT_EQ(row->GetValue(), QStringLiteral("-20 dBm"));
            EXPECT_EQ(QApplication::focusWidget(), &grid);
            press(Qt::Key_Down);
            EXPECT_EQ(grid.currentItem(), Row(kScale));
            press(Qt::Key_Up);
            EXPECT_EQ(grid.currentItem(), row);
            EXPECT_EQ(settings.GetRefLevel(), -20);
            EXPECT_EQ(settings.GetVScale(), 10);
        }
        for (const auto& edit : edits) {
            if (row->GetID() != edit.id)
                continue;
            SCOPED_TRACE(row->GetCaption().toStdString());
            ASSERT_EQ(QApplication::focusWidget(), &grid);
            if (edit.opener != Qt::Key{}) {
                press(edit.opener, edit.opener == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier);
                auto* list = qobject_cast<QComboBox*>(row->GetInplaceEdit());
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(list->view()->isVisible());
                for (int entry = 0; entry < std::abs(edit.steps); ++entry)
                    QTest::keyClick(list->view(), edit.steps > 0 ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(list->view(), Qt::Key_Return);
                backFromList();
            } else {
                type(QString::fromUtf8(edit.typed));
            }
            press(Qt::Key_Return);
            EXPECT_TRUE(edit.took());
            EXPECT_EQ(QApplication::focusWidget(), &grid);
            EXPECT_EQ(grid.currentItem(), row);
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), &after);
    // Every visible row, each once, in order.
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* item = grid.topLevelItem(0); item != nullptr; item = grid.itemBelow(item))
        rows.push_back(item);
    EXPECT_EQ(visited, rows);
    for (const auto& edit : edits)
        EXPECT_TRUE(edit.took()) << edit.id;
    EXPECT_EQ(settings.GetFreqMode(), 0U);

    // Shift+Tab from outside comes back into the grid.
    after.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&after, Qt::Key_Backtab);
    EXPECT_TRUE(grid.HasFocusWithin());
}

}  // namespace
