/*
 * Draws a group box through Picture and compares single pixels with the colours expected there, at
 * positions derived from what the box reports through FrameRect, TopLineY and TitleSpan. Reported
 * geometry and painted result are therefore checked against each other rather than against fixed
 * screen positions. The fixture sets the frame and title colours before a test picks its style,
 * alignment, font or enabled state. gtest builds a new fixture per test, so a setting made in one
 * test does not reach the next.
 */
#include "ControlPictures.h"

#include "ui/controls/CQvGroupBox.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// The two line colours and the title colour differ from one another and from the white background,
// so one pixel tells which part painted it.
const QColor kLine1(200, 0, 0);
const QColor kLine2(0, 0, 200);
const QColor kTitle(0, 140, 0);

// A group box on a white background, inset so that the outer line of style 12 shows.
struct GroupBoxFixture : ::testing::Test
{
    GroupBoxFixture() : box(QStringLiteral("Classifiers"))
    {
        QPalette palette = box.palette();
        // With auto-fill on, Qt paints the Window role behind the control, so pixels the frame
        // leaves alone compare equal to kBack.
        palette.setColor(QPalette::Window, kBack);
        box.setPalette(palette);
        box.setAutoFillBackground(true);
        box.resize(240, 120);
        // The style 12 case probes two pixels outside the frame's left edge, so the inset must
        // leave at least that much room inside the image.
        box.SetFrameInset(QMargins(3, 3, 3, 3));
        box.SetColors(kLine1, kLine2);
        box.SetTitleColor(kTitle);
    }
    CQvGroupBox box;
};

} // namespace

TEST_F(GroupBoxFixture, LinePixelsOfEachFrameStyle)
{
    struct Pixel
    {
        int dx, dy; // from a corner named by `at`
        enum At { TopLeft, BottomRight } at;
        int colour; // 1, 2, or 0 for the background
    };
    struct Case
    {
        int style;
        const char* name;
        std::vector<Pixel> pixels;
    };
    // Offsets: TopLeft from (l, y), BottomRight from (r, b); the left and right lines are probed
    // 20 pixels below the top line, the bottom line 20 pixels right of the left edge.
    const Case cases[] = {
        {0x8000, "single", {{0, 20, Pixel::TopLeft, 1}, {-1, 20, Pixel::TopLeft, 0}, {1, 20, Pixel::TopLeft, 0},
                            {0, -20, Pixel::BottomRight, 1}, {-20, 0, Pixel::BottomRight, 1},
                            {2, 0, Pixel::TopLeft, 1}, {2, 1, Pixel::TopLeft, 0}}},
        {12, "double", {{0, 20, Pixel::TopLeft, 1}, {-1, 20, Pixel::TopLeft, 2}, {-2, 20, Pixel::TopLeft, 0},
                        {0, -20, Pixel::BottomRight, 1}, {1, -20, Pixel::BottomRight, 2},
                        {-20, 1, Pixel::BottomRight, 2}, {2, -1, Pixel::TopLeft, 2}, {2, 0, Pixel::TopLeft, 1}}},
        {11, "etched", {{0, 20, Pixel::TopLeft, 1}, {1, 20, Pixel::TopLeft, 2}, {-1, 20, Pixel::TopLeft, 0},
                        {-1, -20, Pixel::BottomRight, 1}, {0, -20, Pixel::BottomRight, 2},
                        {-20, -1, Pixel::BottomRight, 1}, {-20, 0, Pixel::BottomRight, 2},
                        {2, 0, Pixel::TopLeft, 1}, {2, 1, Pixel::TopLeft, 2}}},
        {13, "unknown-is-etched", {{0, 20, Pixel::TopLeft, 1}, {1, 20, Pixel::TopLeft, 2},
                                   {0, -20, Pixel::BottomRight, 2}}},
    };
    // In style 12, {-1, 20, TopLeft, 2} expects kLine2 one pixel left of the frame: the second
    // line runs outside the first. In style 11 the first line is one pixel up and left of the
    // second, so at the right edge dx -1 is kLine1 and dx 0 is kLine2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetFrameStyle(c.style);
        const QImage image = Picture(box, QStringLiteral("groupbox-%1").arg(QLatin1String(c.name)));
        const QRect frame = box.FrameRect();
        const int y = box.TopLineY();
        for (const Pixel& p : c.pixels) {
            // The vertical origin at the top is TopLineY, the line the title sits on, not
            // frame.top().
            const QPoint at = p.at == Pixel::TopLeft ? QPoint(frame.left() + p.dx, y + p.dy)
                                                     : QPoint(frame.right() + p.dx, frame.bottom() + p.dy);
            const QColor expected = p.colour == 1 ? kLine1 : p.colour == 2 ? kLine2 : kBack;
            EXPECT_EQ(image.pixelColor(at), expected) << at.x() << "," << at.y();
        }
    }
    // Reads back what style 13, the last case of the loop, was stored as: an unknown code is
    // replaced by the etched style, not merely drawn like it. Keep that case last.
    EXPECT_EQ(box.FrameStyle(), CQvGroupBox::kFrameEtched);
}

TEST_F(GroupBoxFixture, TitleInterruptsTheTopLine)
{
    box.SetFrameStyle(CQvGroupBox::kFrameSingle);
    const QRect frame = box.FrameRect();
    // The gap includes a space on both sides of the text, and it must be measured in the box's own
    // title font to match TitleSpan.
    const int titleWidth = QFontMetrics(box.TitleFont()).horizontalAdvance(QStringLiteral(" Classifiers "));
    struct Case
    {
        int alignment;
        int expectedX0;
        const char* name;
    };
    // Left and right titles keep 8 pixels from the frame edge. Centring halves the free width: a
    // frame 234 wide with an 80 pixel title starts the gap 77 pixels from the left.
    const Case cases[] = {
        {CQvGroupBox::kTitleLeft, frame.left() + 8, "left"},
        {0, frame.left() + 8, "zero-is-left"},
        {CQvGroupBox::kTitleRight, frame.right() - 8 - titleWidth, "right"},
        {CQvGroupBox::kTitleCentre, frame.left() + (frame.width() - titleWidth) / 2, "centre"},
    };
    const int y = box.TopLineY();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetTitleAlignment(c.alignment);
        const auto [x0, x1] = box.TitleSpan();
        EXPECT_EQ(x0, c.expectedX0);
        EXPECT_EQ(x1 - x0, titleWidth);
        const QImage image = Picture(box, QStringLiteral("groupbox-title-%1").arg(QLatin1String(c.name)));
        // The line reaches both ends of the gap; inside it, only the title's ink.
        EXPECT_EQ(image.pixelColor(x0, y), kLine1);
        EXPECT_EQ(image.pixelColor(x1, y), kLine1);
        // The end pixels still belong to the line, so the scan runs strictly between them; ASSERT
        // stops at the first bad pixel instead of reporting a whole run.
        for (int x = x0 + 1; x < x1; ++x)
            ASSERT_NE(image.pixelColor(x, y), kLine1) << x;
        // The title is centred on the line.
        const QRect ink = InkBox(image, kBack, QRect(x0 + 1, 0, x1 - x0 - 1, y + 20));
        // Without ink there is no vertical centre to compare below.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(HasColor(image, kTitle, ink));
        EXPECT_LE(std::abs((ink.top() + ink.bottom()) / 2 - y), 3) << ink.top() << ".." << ink.bottom();
    }
    // The loop left the title centred, so reading left here proves that an unknown code selects
    // left rather than keeping the previous value.
    box.SetTitleAlignment(0x400);
    EXPECT_EQ(box.TitleAlignment(), CQvGroupBox::kTitleLeft);
}

TEST_F(GroupBoxFixture, DisabledUsesDefaultColoursAndDisabledTitle)
{
    box.SetFrameStyle(CQvGroupBox::kFrameEtched);
    box.setEnabled(false);
    const QImage image = Picture(box, QStringLiteral("groupbox-disabled"));
    const auto [default1, default2] = box.DefaultColors();
    const QRect frame = box.FrameRect();
    const int y = box.TopLineY();
    // Probing 20 pixels below the top line hits the two etched lines at the left edge, where style
    // 11 puts the second line one pixel inside.
    EXPECT_EQ(image.pixelColor(frame.left(), y + 20), default1);
    EXPECT_EQ(image.pixelColor(frame.left() + 1, y + 20), default2);
    // The fixture's colours are still set, but while the box is disabled they must not appear
    // anywhere in the image.
    EXPECT_FALSE(HasColor(image, kLine1, image.rect()));
    EXPECT_FALSE(HasColor(image, kTitle, image.rect()));
    const auto [x0, x1] = box.TitleSpan();
    const QRect title(x0, 0, x1 - x0, y + 20);
    EXPECT_TRUE(HasColor(image, box.palette().color(QPalette::Disabled, QPalette::WindowText), title));

    // Enabled again, the set colours return; an invalid colour selects the default.
    box.setEnabled(true);
    box.SetColors(QColor(), kLine2);
    EXPECT_EQ(box.GetColors().first, box.DefaultColors().first);
    EXPECT_EQ(box.GetColors().second, kLine2);
}

TEST_F(GroupBoxFixture, TitleFontFromLogicalFont)
{
    // The height is in tenths of a point, so 120 gives 12.0 points. The 40 character face name is
    // longer than the limit and is cut to kMaxFaceLength.
    box.SetTitleFont(BLogFont(120, BLogFont::kWeightBold, true, QString(40, QLatin1Char('x'))));
    EXPECT_DOUBLE_EQ(box.TitleFont().pointSizeF(), 12.0);
    EXPECT_EQ(box.TitleFont().weight(), QFont::Bold);
    EXPECT_TRUE(box.TitleFont().italic());
    EXPECT_EQ(BLogFont(0, 0, false, QString(40, QLatin1Char('x'))).faceName.size(), BLogFont::kMaxFaceLength);
    Picture(box, QStringLiteral("groupbox-font-12pt-bold"));

    // Passing no font restores the 8 point default and drops the bold weight as well.
    box.SetTitleFont(std::nullopt);
    EXPECT_DOUBLE_EQ(box.TitleFont().pointSizeF(), 8.0);
    EXPECT_EQ(box.TitleFont().weight(), QFont::Normal);
}
