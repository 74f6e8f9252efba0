// Pictures of the panels for review (pictures/graphs-panels/*.png in the build): a full
// standard panel, its frequency rows in channel mode, a locked channel identifier, and a
// channel-set editor with a whole, a partial and a left-out band, which is also edited through
// its own rows. The row look is checked at a few pixels.

#include "PanelTestSupport.h"

#include "common/ListKeys.h"
#include "panels/CChannelSetEditor.h"
#include "panels/PanelItemIds.h"
#include "panels/ui/CGraphControl.h"
#include "panels/ui/PropGridChannelSetRows.h"
#include "settings/CChannelSetSettings.h"
#include "settings/CPlotSettingsPvF.h"

#include <QComboBox>

namespace {

using namespace paneltest;
using namespace panelitem;

const QColor kRowColour(201, 215, 228);
const QColor kCaptionColour(198, 193, 187);

// A channel chart's panel: the channel-set editor's categories only.
class ChannelSetPanel : public CGraphControl {
public:
    ChannelSetPanel(GraphPanelTarget& window, CGraphSettings& settings, CChannelSetSettings& set)
        : CGraphControl(window, settings), m_editor(window, set)
    {
    }

    void Build() override
    {
        PropGridChannelSetRows rows(Grid());
        m_editor.Build(rows);
    }
    bool ApplyItemChange(int code, CPropGridItem* item) override
    {
        return m_editor.ApplyItemChange(code, PropGridChannelSetRows::RowOf(item)) ||
               CGraphControl::ApplyItemChange(code, item);
    }

private:
    CChannelSetEditor m_editor;
};

class StandardPanelPictures : public ::testing::Test {
protected:
    EnglishLanguageTree language;
    PanelWorld world;
    CPlotSettingsPvF settings;
    RecordingTarget window;
    StandardPanel panel{window, settings};
};

TEST_F(StandardPanelPictures, StandardPanelChannelModeAndLockedIdentifier)
{
    ASSERT_TRUE(language.IsLoaded());
    settings.SetMarkerOn(true);
    panel.Create();
    ShownPanel shown(panel);
    const QImage standard = shown.Picture(QStringLiteral("standard-panel"));

    // Plain rows: the caption cell grey, the value cell in the row colour, the margin in the
    // grid's line colour; categories in the line colour throughout.
    PropGrid& grid = panel.Grid();
    const QRect centre = grid.visualItemRect(RowWithId(grid, kCentreOrStart)).translated(grid.viewport()->pos());
    EXPECT_EQ(standard.pixelColor(grid.DividerPosition() - 3, centre.top() + 2), kCaptionColour);
    EXPECT_EQ(standard.pixelColor(5, centre.center().y()), grid.LineColor());
    const QRect band = grid.visualItemRect(RowWithId(grid, kBandOrChannel)).translated(grid.viewport()->pos());
    EXPECT_EQ(standard.pixelColor(band.right() - 3, band.top() + 2), kRowColour);
    const QRect hover = grid.visualItemRect(RowWithId(grid, kHover)).translated(grid.viewport()->pos());
    EXPECT_EQ(standard.pixelColor(grid.DividerPosition() - 3, hover.top() + 2), grid.LineColor());
    // The expand box of a category (at x 2 of the rows), framed in the text colour.
    EXPECT_EQ(standard.pixelColor(grid.viewport()->x() + 2, band.top() - grid.RowHeight() / 2), grid.TextColor());

    auto* combo = shown.FormControl<QComboBox>(RowWithId(grid, kFrequency), 1054);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->count() - 1);
    shown.Picture(QStringLiteral("channel-mode-frequency"));

    // A window whose range is wider than 255.5 MHz (a wide band of the user's definitions).
    settings.SetFreqSpan(300'000'000);
    panel.FillGrid(kFrequency, true);
    panel.FillGrid(kChannelIdentifier, true);
    shown.Picture(QStringLiteral("locked-identifier"));
}

class ChannelSetPictures : public ::testing::Test {
protected:
    ChannelSetPictures() : world(testcommon::ProgramBbcManager::ShippedProgramFolder(), AllWifiPlans()) {}

    EnglishLanguageTree language;
    PanelWorld world;
    CPlotSettingsPvF settings;
    CChannelSetSettings set;
    RecordingTarget window;
};

TEST_F(ChannelSetPictures, WholePartialAndLeftOutBandsEditedThroughTheirRows)
{
    ASSERT_TRUE(language.IsLoaded());
    // 2.4 GHz channels 3 to 6, 5 GHz Low whole, 5 GHz Middle and High left out.
    const BBCManager& manager = world.Manager();
    set.ClearChannels();
    set.SetBandModeByName(QStringLiteral("2.4 GHz"), CChannelSetSettings::kPartOfBand);
    set.SetBandModeByName(QStringLiteral("5 GHz Middle"), CChannelSetSettings::kBandLeftOut);
    set.SetBandModeByName(QStringLiteral("5 GHz High"), CChannelSetSettings::kBandLeftOut);
    for (int number = 3; number <= 6; ++number)
        set.SelectChannelByName(QStringLiteral("WiFi Ch. %1").arg(number), CChannelSetSettings::kUnnumbered);
    ChannelSetPanel panel(window, settings, set);
    panel.Create();
    ShownPanel shown(panel, QSize(380, 240));
    PropGrid& grid = panel.Grid();

    // The whole band comes up closed; its expand box opens it on its read-only rows.
    CPropGridItem* low = RowWithId(grid, 253);
    ASSERT_NE(low, nullptr);
    EXPECT_FALSE(low->isExpanded());
    const QRect lowRow = grid.visualItemRect(low);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(6, lowRow.center().y()));
    EXPECT_TRUE(low->isExpanded());
    EXPECT_TRUE(static_cast<CPropGridItem*>(low->child(0))->GetReadOnly());
    shown.Picture(QStringLiteral("channel-set-editor"));

    CPropGridItem* band24 = RowWithId(grid, 251);
    ASSERT_NE(band24, nullptr);
    EXPECT_EQ(band24->GetCaption(), QStringLiteral("2.4 GHz"));
    ASSERT_EQ(band24->childCount(), 2);
    EXPECT_TRUE(band24->isExpanded());
    auto* first = static_cast<CPropGridItem*>(band24->child(0));
    auto* last = static_cast<CPropGridItem*>(band24->child(1));
    EXPECT_EQ(first->GetValue(), QStringLiteral("WiFi Ch. 3"));
    EXPECT_EQ(last->GetValue(), QStringLiteral("WiFi Ch. 6"));
    // The editor's own build restarts, then the end of the first filling.
    EXPECT_EQ(window.calls, (std::vector<RecordingTarget::Call>{{0x806B, 0}, {0x806B, 0}}));
    window.calls.clear();

    // The first channel after the last, chosen in the row's list: the last row follows.
    shown.ClickRow(first, PropGrid::kValueColumn);
    auto* list = qobject_cast<QComboBox*>(first->GetInplaceEdit());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testcommon::ChooseInOpenedList(*list, 5));
    EXPECT_EQ(first->GetValue(), QStringLiteral("WiFi Ch. 8"));
    EXPECT_EQ(last->GetConstraints().front(), QStringLiteral("WiFi Ch. 8"));
    EXPECT_EQ(last->GetValue(), QStringLiteral("WiFi Ch. 13"));
    EXPECT_EQ(window.calls.size(), 1U);

    // 5 GHz High whole, chosen in its category's combo.
    CPropGridItem* high = RowWithId(grid, 257);
    ASSERT_NE(high, nullptr);
    auto* modes = shown.FormControl<QComboBox>(high, 1054);
    ASSERT_NE(modes, nullptr);
    modes->setCurrentIndex(0);
    EXPECT_EQ(set.GetBandModeByName(QStringLiteral("5 GHz High")), CChannelSetSettings::kWholeBand);
    EXPECT_EQ(set.GetDisplayItemCount(), 3);
    std::int32_t position = 0;
    ASSERT_TRUE(set.GetChannelPositionByName(QStringLiteral("WiFi Ch. 8"), position));
    EXPECT_EQ(position, 0);
    EXPECT_NE(manager.GetMonitoredBandByName(QStringLiteral("5 GHz High")), nullptr);
    shown.Picture(QStringLiteral("channel-set-editor-edited"));
}

}  // namespace
