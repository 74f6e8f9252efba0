// The alert page's lists without a window: the check of an edited threshold, the cell texts,
// which cells edit and their colours, the defaults of each tab, and the device categories.
#include "AlertPageTestEnv.h"

#include "settings/AlertCategoryChoice.h"
#include "settings/AlertThresholdTable.h"
#include "format/ValueText.h"
#include "support/StringTable.h"

namespace {

using alerttest::AlertPageTest;
using alerttest::kJammers;

// Short names for the two editable columns. Column 0, the label, has no short name here because
// only one case and the cell checks touch it.
constexpr int kHigh = AlertThresholdTable::kHighColumn;
constexpr int kLow = AlertThresholdTable::kLowColumn;
// Stands for a switched-off threshold and equals 10000: that number typed into a count row is
// stored as this value, and the device list prints it literally, while the channel list leaves the
// cell blank.
constexpr std::int32_t kNone = AlertThresholdTable::kNoThreshold;

// One edit of a freshly built table, which holds the defaults of its list. After a refusal the
// stored value is therefore the default, and after an accepted edit it is the number read from the
// text.
struct EditCase {
    const char* name;
    AlertThresholdList list;
    int row;
    int column;
    const char* text;
    // 510 is a text that is no whole number or lies outside the row's range. 511 is a wrong order
    // in a row where higher is worse, 512 a wrong order in a row where lower is worse. 0 also
    // covers cells that ignore edits.
    int message;  // 0: stored
    std::int32_t stored;  // the cell's value afterwards
};

class ThresholdEdit : public ::testing::TestWithParam<EditCase> {};

// The cell is read back after refusals as well as after stored edits, so an edit that wrote first
// and checked afterwards would fail here. For example "51" as the low of channel row 0 gives 511,
// because the high is 50, and the low must still be 25.
TEST_P(ThresholdEdit, IsReadAsTheConsoleReadsNumbersThenCheckedOrStored)
{
    const EditCase& c = GetParam();
    AlertThresholdTable table(c.list);
    const auto refusal = table.Edit(c.row, c.column, QString::fromLatin1(c.text));
    // Edit returns an empty optional when it has nothing to refuse, which the table of cases
    // writes as 0.
    EXPECT_EQ(refusal ? refusal->messageId : 0, c.message);
    const AlertThresholdRow& row = table.Row(c.row);
    // A column other than the high one is compared through the low threshold. That is how the
    // label case works: the text "5" goes to the label of row 4, and the row's low must stay 2.
    EXPECT_EQ(c.column == kHigh ? row.high : row.low, c.stored);
}

// The defaults: channel row 0 50/25, row 1 -88/-80 (lower is worse), row 4 no high and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdEdit,
    ::testing::Values(
        // Text that is no whole number is refused with the range message, never read as 0 or
        // cut at its decimal separator.
        EditCase{"TextIsRefused", AlertThresholdList::Channel, 0, kHigh, "abc", 510, 50},
        EditCase{"EmptyIsRefused", AlertThresholdList::Channel, 0, kLow, "", 510, 25},
        EditCase{"ACommaFractionIsRefused", AlertThresholdList::Channel, 1, kLow, "-75,5", 510, -80},
        EditCase{"APointFractionIsRefused", AlertThresholdList::Channel, 1, kLow, "-75.5", 510, -80},
        EditCase{"AWholeNumberWithAPointZero", AlertThresholdList::Channel, 1, kLow, "-75.0", 0, -75},
        EditCase{"TrailingLettersAreIgnored", AlertThresholdList::Channel, 0, kLow, "12x", 0, 12},
        EditCase{"LeadingSpaceIsSkipped", AlertThresholdList::Channel, 0, kLow, " 7", 0, 7},
        EditCase{"AboveTheRange", AlertThresholdList::Channel, 0, kHigh, "150", 510, 50},
        EditCase{"TheTopOfTheRange", AlertThresholdList::Channel, 0, kHigh, "100", 0, 100},
        EditCase{"HighEqualToLow", AlertThresholdList::Channel, 0, kHigh, "25", 0, 25},
        EditCase{"LowAboveTheHigh", AlertThresholdList::Channel, 0, kLow, "51", 511, 25},
        EditCase{"DescendingLowAboveTheHigh", AlertThresholdList::Channel, 1, kLow, "-70", 0, -70},
        EditCase{"DescendingLowBelowTheHigh", AlertThresholdList::Channel, 1, kLow, "-90", 512, -80},
        EditCase{"DescendingHighAboveTheLow", AlertThresholdList::Channel, 1, kHigh, "-79", 512, -88},
        EditCase{"TheBottomOfANegativeRange", AlertThresholdList::Channel, 1, kHigh, "-100", 0, -100},
        EditCase{"BelowANegativeRange", AlertThresholdList::Channel, 1, kHigh, "-101", 510, -88},
        EditCase{"AboveANegativeRange", AlertThresholdList::Channel, 1, kLow, "1", 510, -80},
        EditCase{"ACountSwitchedOff", AlertThresholdList::Channel, 4, kLow, "10000", 0, kNone},
        EditCase{"ACountPastNoThreshold", AlertThresholdList::Channel, 4, kLow, "10001", 510, 2},
        EditCase{"ANegativeCount", AlertThresholdList::Channel, 4, kLow, "-1", 510, 2},
        EditCase{"TheMissingHighNeverChanges", AlertThresholdList::Channel, 4, kHigh, "5", 0, kNone},
        EditCase{"TheLabelNeverChanges", AlertThresholdList::Channel, 4, AlertThresholdTable::kLabelColumn, "5", 0, 2},
        EditCase{"DeviceHighBelowItsLow", AlertThresholdList::Device, 0, kHigh, "24", 511, 50},
        EditCase{"SpectrumRatioLowBelowItsHigh", AlertThresholdList::Spectrum, 2, kLow, "9", 512, 20}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Check judges a value without storing it, while Edit does both. The second half covers a low
// threshold that is switched off, which must not take part in the comparison of high and low.
TEST(ThresholdCheck, TheRangeMessageNamesTheBoundsAndARowWithoutALowThresholdIsNotOrdered)
{
    AlertThresholdTable table(AlertThresholdList::Channel);
    const auto refusal = table.Check(0, kHigh, 150);
    ASSERT_TRUE(refusal.has_value());
    // The bounds travel as text in the order in which the message inserts them, lower bound first.
    EXPECT_EQ(refusal->inserts, (QStringList{"0", "100"}));
    EXPECT_EQ(FormatResourceMessage(refusal->messageId, refusal->inserts), QStringLiteral("Enter a value from 0 to 100."));

    CAlertSettings settings;
    settings.SetValue(AlertValue::TotalDutyCycleLow, kNone);  // a file may hold it
    table.Load(settings);
    // With a low of 10000 taken as a number, a high of 3 would be refused as lying below it. It is
    // stored because a row without a low threshold has no order to keep.
    EXPECT_FALSE(table.Edit(0, kHigh, QStringLiteral("3")).has_value());
    EXPECT_EQ(table.Row(0).high, 3);
}

// Two lists are loaded from the same settings, since the channel list treats a missing threshold
// differently from the device list.
TEST(ThresholdCells, TextsEditabilityAndColours)
{
    AlertThresholdTable channel(AlertThresholdList::Channel);
    CAlertSettings settings;
    // This key is the low threshold of channel row 5, checked below as an empty cell.
    settings.SetValue(AlertValue::KnownApCount, kNone);
    // This key is the low threshold of device row 0. It gives the device list a missing threshold
    // to print.
    settings.SetValue(AlertValue::InterfererDutyCycleLow, kNone);
    channel.Load(settings);
    EXPECT_EQ(channel.CellText(0, 0), StringTable::Instance().Text(784));
    EXPECT_EQ(channel.CellText(1, kHigh), QStringLiteral("-88"));
    // Row 4 has no high threshold by its nature, so the cell is empty without any change in the
    // settings.
    EXPECT_EQ(channel.CellText(4, kHigh), QString());
    EXPECT_EQ(channel.CellText(4, kLow), QStringLiteral("2"));
    EXPECT_EQ(channel.CellText(5, kLow), QString());  // no threshold
    AlertThresholdTable device(AlertThresholdList::Device);
    device.Load(settings);
    EXPECT_EQ(device.CellText(0, kLow), QStringLiteral("10000"));  // shown as it is outside the channel list

    for (int row = 0; row < channel.RowCount(); ++row) {
        SCOPED_TRACE(row);
        // Channel rows 0 to 3 have a high and a low threshold. From row 4 on they are counts with
        // a low threshold only, so their high cell is read-only and grey instead of red.
        const bool countRow = row >= 4;
        EXPECT_FALSE(channel.IsEditable(row, 0));
        EXPECT_EQ(channel.IsEditable(row, kHigh), !countRow);
        EXPECT_TRUE(channel.IsEditable(row, kLow));
        EXPECT_EQ(channel.IsReadOnly(row, kHigh), countRow);
        EXPECT_EQ(channel.Background(row, kHigh, true),
                  QColor(countRow ? QColor(245, 245, 245) : QColor(252, 188, 188)));
        EXPECT_EQ(channel.Background(row, kLow, true), QColor(255, 255, 159));
        EXPECT_FALSE(channel.Background(row, 0, true).has_value());
        for (int column = 0; column < AlertThresholdTable::kColumnCount; ++column) {
            // With the last argument false no cell has a background of its own, not even the
            // read-only ones.
            EXPECT_FALSE(channel.Background(row, column, false).has_value());
        }
    }
    EXPECT_FALSE(device.IsReadOnly(0, kHigh));
}

TEST(ThresholdDefaults, EachTabHasItsOwnAndStoresIntoItsKeys)
{
    struct Expected {
        AlertThresholdList list;
        // The high threshold comes first, then the low, as in the pair built for the comparison
        // below.
        std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    };
    const Expected tabs[] = {
        {AlertThresholdList::Device, {{50, 25}}},
        {AlertThresholdList::Spectrum, {{50, 25}, {50, 25}, {10, 20}}},
        {AlertThresholdList::Channel,
         {{50, 25}, {-88, -80}, {-65, -75}, {10, 20}, {kNone, 2}, {kNone, 5}, {kNone, 1}, {kNone, 1}, {kNone, 1}}},
    };
    CAlertSettings settings;
    // Fills the settings with numbers from 60 upwards. The lows in the default table are at most
    // 25, so a loaded value cannot be mistaken for a default.
    for (std::size_t i = 0; i < CAlertSettings::kValueCount; ++i) {
        settings.SetValue(static_cast<AlertValue>(i), 60 + static_cast<std::int32_t>(i));
    }
    for (const Expected& tab : tabs) {
        AlertThresholdTable table(tab.list);
        table.Load(settings);
        EXPECT_GE(table.Row(0).low, 60);  // loaded from the settings
        // Must replace every loaded value. One left over from the settings would show as 60 or
        // more in the comparison of the rows.
        table.RestoreDefaults();
        // Has to stop the test on a mismatch, because the loop below uses the table's row numbers
        // as indexes into the expected rows.
        ASSERT_EQ(table.RowCount(), static_cast<int>(tab.rows.size()));
        for (int row = 0; row < table.RowCount(); ++row) {
            EXPECT_EQ(std::make_pair(table.Row(row).high, table.Row(row).low), tab.rows[static_cast<std::size_t>(row)])
                << static_cast<int>(tab.list) << " row " << row;
        }
    }

    // Each list writes its own keys only; a count row writes its low threshold.
    CAlertSettings written;
    // Marks every key with -1, which is no default of the channel list, so a key still at -1 after
    // Store was not written.
    for (std::size_t i = 0; i < CAlertSettings::kValueCount; ++i) {
        written.SetValue(static_cast<AlertValue>(i), -1);
    }
    AlertThresholdTable channel(AlertThresholdList::Channel);
    // The table was not loaded, so it stores its defaults: -88 is the high of row 1, and 1 is the
    // low of a count row.
    channel.Store(written);
    EXPECT_EQ(written.GetValue(AlertValue::BssMaxPowerHigh), -88);
    EXPECT_EQ(written.GetValue(AlertValue::AdHocCount), 1);
    // From here on the keys lie outside the channel list's thresholds. Store must leave them at
    // -1, the key that enables the channel alert included.
    EXPECT_EQ(written.GetValue(AlertValue::InterfererDutyCycleHigh), -1);
    EXPECT_EQ(written.GetValue(AlertValue::TotalChannelUtilizationLow), -1);
    EXPECT_EQ(written.GetValue(AlertValue::ChannelAlertEnabled), -1);
}

// Follows one choice through its life: ticks taken from the settings, defaults taken from the
// session, single changes, storing, and finally a session that has no categories.
TEST_F(AlertPageTest, CategoriesFollowTheSessionAndTheirDefaultsItsJammers)
{
    Alerts().AddSelectedCategory(1);
    Alerts().AddSelectedCategory(-6);
    OpenSession();
    AlertCategoryChoice choice;
    choice.Rebuild(session, Alerts());
    // Stops the test before the index below if the categories did not arrive.
    ASSERT_EQ(choice.Categories().size(), categories.size());
    EXPECT_EQ(choice.Categories()[2].Name(), QStringLiteral("Jammer"));
    // Reads the list through a reference, so each call gives the ticks of that moment, in the
    // order of the session's categories.
    const auto chosen = [&choice] {
        std::vector<std::int32_t> ids;
        for (const AlertCategory& category : choice.Categories()) {
            if (category.selected) {
                ids.push_back(category.Id());
            }
        }
        return ids;
    };
    EXPECT_EQ(chosen(), (std::vector<std::int32_t>{1, -6}));
    choice.SelectDefaults();
    // The defaults replace the earlier ticks 1 and -6. They are the category that the session
    // names as its jammers and the ad-hoc networks, -2.
    EXPECT_EQ(chosen(), (std::vector<std::int32_t>{kJammers, -2}));
    // The fake looks at this flag when it is called, so the next SelectDefaults gets a null jammer
    // category without another Rebuild. Only -2 is left then.
    jammersFound = false;
    choice.SelectDefaults();
    EXPECT_EQ(chosen(), std::vector<std::int32_t>{-2});

    // Stored in list order, replacing the old choice.
    choice.SetSelected(5, true);
    // Position 0 is ticked after position 5, yet Store writes by position: id 0 from position 0,
    // -7 from position 5 and -2 from position 7.
    choice.SetSelected(0, true);
    choice.Store(Alerts());
    EXPECT_EQ(Alerts().GetSelectedCategories(), (std::vector<std::int32_t>{0, -7, -2}));

    // A session without categories shows none; an empty list leaves the settings' choice.
    categories.clear();
    choice.Rebuild(session, Alerts());
    EXPECT_TRUE(choice.Categories().empty());
    // Storing an empty list must not clear the settings. Otherwise a session that delivers no
    // categories would wipe the user's choice.
    choice.Store(Alerts());
    EXPECT_EQ(Alerts().GetSelectedCategories(), (std::vector<std::int32_t>{0, -7, -2}));
}

}  // namespace
