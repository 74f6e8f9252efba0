// The summary dialog's figures: activity levels, the bars' lit segments and their colours, the
// power text, the picture's place and the detail dialog's offset.
#include "classifier/SegmentBarModel.h"
#include "classifier/SummaryFigures.h"
#include "common/DeviceRecordBuilders.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr BarRgb kGreen = BarColor(0, 232, 0);
constexpr BarRgb kOrange = BarColor(240, 208, 64);
constexpr BarRgb kRed = BarColor(240, 0, 0);

// Each of the five segments stands for one level. A colour applies from the first segment whose
// upper end reaches its position: orange at 2 starts with the second segment and red at 4 with the
// fourth.
SegmentBarModel ActivityBar(int level)
{
    SegmentBarModel bar;
    bar.SetSegmentCount(5);
    bar.SetRange(0, 5);
    bar.SetColor(0, kGreen);
    bar.SetColor(2, kOrange);
    bar.SetColor(4, kRed);
    bar.SetPos(level);
    return bar;
}

// Each of the 20 segments covers 5 dB. Orange at -88 starts with the seventh segment, which ends
// at -85, and red at -73 with the tenth, which ends at -70. A network gets neither and stays
// green.
SegmentBarModel PowerBar(bool interferer, int position)
{
    SegmentBarModel bar;
    bar.SetSegmentCount(20);
    bar.SetRange(-120, -20);
    bar.SetColor(-120, kGreen);
    if (interferer) {
        bar.SetColor(-88, kOrange);
        bar.SetColor(-73, kRed);
    }
    bar.SetPos(position);
    return bar;
}

// The colours of the lit segments in order.
std::vector<BarRgb> LitColors(const SegmentBarModel& bar)
{
    std::vector<BarRgb> colors;
    // A lit segment without a colour would appear as 0 and make the comparison fail, rather than
    // being dropped from the list.
    for (int i = 0; i < bar.LitCount(); ++i)
        colors.push_back(bar.LitColor(i).value_or(0));
    return colors;
}

// Only the duty and its valid flag differ between the calls, so the level can be traced to these
// two fields.
int LevelOf(float duty, bool valid = true)
{
    Interferer record = testcommon::MakeInterferer(1);
    record.hasLevel16 = valid ? 1 : 0;
    record.level16 = duty;
    return classifier::ActivityLevel(record);
}

TEST(SummaryFigures, ActivityLevelsAndTheirSegments)
{
    EXPECT_EQ(LevelOf(4.9f), 1);
    EXPECT_EQ(LevelOf(25.0f), 3);
    EXPECT_EQ(LevelOf(80.0f), 5);
    // A duty that is not a number gives the top level, whereas a missing duty, tested next, gives
    // the lowest.
    EXPECT_EQ(LevelOf(std::numeric_limits<float>::quiet_NaN()), 5);
    EXPECT_EQ(LevelOf(80.0f, false), 1);
    EXPECT_EQ(classifier::ActivityLevel(testcommon::MakeBss("net")), 1);

    EXPECT_EQ(LitColors(ActivityBar(LevelOf(4.9f))), (std::vector<BarRgb>{kGreen}));
    EXPECT_EQ(LitColors(ActivityBar(LevelOf(25.0f))), (std::vector<BarRgb>{kGreen, kOrange, kOrange}));
    EXPECT_EQ(LitColors(ActivityBar(LevelOf(80.0f))), (std::vector<BarRgb>{kGreen, kOrange, kOrange, kRed, kRed}));
}

TEST(SummaryFigures, PowerSegmentsOfInterferersAndNetworks)
{
    // The first six segments end at -90 or below, short of the orange threshold, so both
    // interferer bars begin with them.
    const std::vector<BarRgb> six(6, kGreen);
    std::vector<BarRgb> at85 = six;
    at85.push_back(kOrange);
    EXPECT_EQ(LitColors(PowerBar(true, -85)), at85);
    std::vector<BarRgb> at70 = six;
    at70.insert(at70.end(), {kOrange, kOrange, kOrange, kRed});
    EXPECT_EQ(LitColors(PowerBar(true, -70)), at70);
    EXPECT_EQ(LitColors(PowerBar(false, -70)), std::vector<BarRgb>(10, kGreen));
    // The position stays inside the range.
    EXPECT_EQ(PowerBar(true, -20).LitCount(), 20);
    // A power above the range is held at -20, which lights (-20 + 120) / 5 = 20 segments, the full
    // bar.
    EXPECT_EQ(PowerBar(true, -5).LitCount(), 20);
    EXPECT_EQ(PowerBar(true, -120).LitCount(), 0);
    EXPECT_EQ(PowerBar(true, -150).LitCount(), 0);
    EXPECT_EQ(PowerBar(true, -150).Pos(), -120);
}

TEST(SummaryFigures, PowersThatAreNotNumbersLightNothing)
{
    // The fraction is cut off towards zero, so -70.9 becomes -70 and not -71.
    EXPECT_EQ(classifier::PowerBarPosition(-70.9f), -70);
    EXPECT_EQ(classifier::PowerBarPosition(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(classifier::PowerBarPosition(-std::numeric_limits<float>::infinity()), std::nullopt);
    EXPECT_EQ(classifier::PowerText(-70.0f), QStringLiteral("-70.0 dBm"));
    // An infinite power has no number to print, so string 360 takes its place.
    EXPECT_EQ(classifier::PowerText(std::numeric_limits<float>::infinity()), StringText(360));
}

TEST(SummaryFigures, SegmentCountsBelowOneCountAsOne)
{
    SegmentBarModel bar;
    bar.SetSegmentCount(0);
    EXPECT_EQ(bar.SegmentCount(), 1);
    bar.SetRange(0, 10);
    bar.SetPos(10);
    // The position is at the top of the range, so the single segment is lit and has a colour to
    // ask for.
    EXPECT_EQ(bar.LitCount(), 1);
    EXPECT_EQ(bar.LitColor(0), SegmentBarModel::kDefaultColor);
    bar.SetColor(50, kRed);  // above every segment: the default stays
    EXPECT_EQ(bar.LitColor(0), SegmentBarModel::kDefaultColor);
    bar.ResetColors();
    EXPECT_EQ(bar.SegmentCount(), 1);
    // The boxes: one pixel in from the left, shrunk by one and two pixels.
    bar.SetSegmentCount(4);
    // Segment 1 of 4 starts at 25 and is 25 wide. Moved in by one it starts at 26, and shrinking
    // by one at each side gives left 27 and width 23; two off above and below give top 2 and
    // height 16.
    EXPECT_EQ(bar.SegmentBox(QRect(0, 0, 100, 20), 1), QRect(27, 2, 23, 16));
}

TEST(SummaryFigures, PicturesPlacesAndOffsets)
{
    // These arguments are type keys. Key 10 gives the picture the network summary shows, while the
    // oven with template id 10 has picture 901.
    EXPECT_EQ(classifier::TypeBitmapIds(10), std::vector<int>{909});
    EXPECT_EQ(classifier::TypeBitmapIds(44300), std::vector<int>{910});
    // An empty list is the answer for a key without a picture, not an error.
    EXPECT_TRUE(classifier::TypeBitmapIds(70).empty());
    // The picture takes the bitmap's size around its centre; odd differences stay nearer.
    EXPECT_EQ(classifier::CentredPictureRect(QRect(10, 10, 40, 40), QSize(64, 64)), QRect(-2, -2, 64, 64));
    // The width differs by 5, so each side grows by 2 and the result is 44, not 45. The height
    // differs by -9, so each side shrinks by 4 and 32 remain.
    EXPECT_EQ(classifier::CentredPictureRect(QRect(10, 10, 40, 40), QSize(45, 31)), QRect(8, 14, 44, 32));
    EXPECT_EQ(classifier::DetailPlacementOffset(700), QPoint(200, 16));
    EXPECT_EQ(classifier::DetailPlacementOffset(768), QPoint(160, 120));
}

}  // namespace
