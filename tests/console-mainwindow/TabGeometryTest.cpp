// The view tabs' measures without a window: outlines, lengths, settings and caption rules.
#include "ui/mainwindow/TabCaption.h"
#include "ui/mainwindow/TabGeometry.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QApplication>

#include <string>
#include <vector>

namespace {

// Writes a polygon as "(x,y)(x,y)", so a failed comparison shows the whole path at once; an empty
// polygon gives an empty string.
std::string Points(const QPolygon& polygon)
{
    std::string text;
    for (const QPoint& point : polygon)
        text += "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
    return text;
}

// One box and shape with the four paths expected for it, written in the format of Points().
struct OutlineCase
{
    QRect box;
    bool slanted;
    const char* face;
    const char* border;
    const char* rightHighlight;
    const char* topHighlight;
};

// Two box sizes, each slanted and rectangular, show which coordinates depend on the height. The
// slanted face ends at left - H + 7: 10 - 30 + 7 = -13 for the first box and 0 - 20 + 7 = -13 for
// the other. Right and bottom here mean left + W and top + H, one more than QRect::right() and
// bottom().
TEST(TabGeometry, OutlinesFollowTheirStepsFromTheBoxCorners)
{
    // Expected points worked out by hand from the start points and steps of each path.
    const std::vector<OutlineCase> cases = {
        {QRect(10, 5, 100, 30), true, "(109,35)(109,7)(14,7)(-13,34)",
         "(110,34)(110,7)(108,5)(17,5)(12,7)(-15,34)(-17,34)", "(109,34)(109,7)(107,5)",
         "(107,6)(16,6)(11,9)(-15,35)"},
        {QRect(10, 5, 100, 30), false, "(109,35)(109,7)(12,7)(12,34)",
         "(110,34)(110,7)(108,5)(13,5)(11,7)(11,34)(9,34)", "(109,34)(109,7)(107,5)",
         "(107,6)(14,6)(12,9)(12,35)"},
        {QRect(0, 0, 62, 20), true, "(61,20)(61,2)(4,2)(-13,19)", "(62,19)(62,2)(60,0)(7,0)(2,2)(-15,19)(-17,19)",
         "(61,19)(61,2)(59,0)", "(59,1)(6,1)(1,4)(-15,20)"},
        {QRect(0, 0, 62, 20), false, "(61,20)(61,2)(2,2)(2,19)", "(62,19)(62,2)(60,0)(3,0)(1,2)(1,19)(-1,19)",
         "(61,19)(61,2)(59,0)", "(59,1)(4,1)(2,4)(2,20)"},
    };
    for (const OutlineCase& c : cases) {
        // All cases share the same four checks, so the trace tells which box and shape failed.
        SCOPED_TRACE(std::to_string(c.box.width()) + "x" + std::to_string(c.box.height())
                     + (c.slanted ? " slanted" : " rectangular"));
        const TabOutline outline = TabOutlineFor(c.box, c.slanted);
        EXPECT_EQ(Points(outline.face), c.face);
        EXPECT_EQ(Points(outline.border), c.border);
        EXPECT_EQ(Points(outline.rightHighlight), c.rightHighlight);
        EXPECT_EQ(Points(outline.topHighlight), c.topHighlight);
    }
}

TEST(TabGeometry, SelectedTabJoinsTheAreaBelowUnderItsWholeOutline)
{
    // From left - H + 4 over W + H - 3 pixels, on the row below the raised box.
    const TabOutline outline = TabOutlineFor(QRect(10, 5, 100, 30), true);
    // 10 - 30 + 4 = -16 on the left, 10 + 100 = 110 on the right, and row 5 + 30 = 35.
    EXPECT_EQ(outline.join, QLine(-16, 35, 110, 35));
    // dx() is the distance between the end points, so the number of pixels is one more: 126 + 1 =
    // 127.
    EXPECT_EQ(outline.join.dx() + 1, 100 + 30 - 3);
    // A rectangular tab has no slant to join: its line stays under the tab.
    EXPECT_EQ(TabOutlineFor(QRect(10, 5, 100, 30), false).join, QLine(10, 35, 110, 35));
}

// The length is the content plus left and right padding, then held within the limits. Normal
// padding adds 1 + 15 = 16, so 100 becomes 116; the small one adds 1 - 10 = -9, which gives 91.
TEST(TabGeometry, ButtonLengthAddsPaddingWithinItsLimits)
{
    const QMargins normal = TabSettingsFor(false).padding;
    const QMargins small = TabSettingsFor(true).padding;
    // A limit of zero or below does not apply, as the cases with -5 and -1 show. When the minimum
    // is above the maximum the minimum wins: 150 against 120 gives 150.
    struct Case { int content; QMargins padding; int minimum; int maximum; int length; };
    const std::vector<Case> cases = {
        {100, normal, 0, 0, 116},   {100, small, 0, 0, 91},     {100, normal, 150, 0, 150},
        {100, normal, 0, 90, 90},   {100, normal, -5, 0, 116},  {100, normal, 0, -1, 116},
        {100, normal, 116, 116, 116}, {100, normal, 150, 120, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabButtonLength(c.content, c.padding, c.minimum, c.maximum), c.length)
            << c.content << " min " << c.minimum << " max " << c.maximum;
    }
    // An icon-only tab ignores the caption width of 500: 24 + 8 = 32. With a caption it is 80 + 22
    // = 102, and the icon adds its 24 for 126.
    EXPECT_EQ(TabContentWidth(true, true, 24, 500), 32);
    EXPECT_EQ(TabContentWidth(false, true, 24, 80), 126);
    EXPECT_EQ(TabContentWidth(false, false, 24, 80), 102);
}

// The icon size is the same on both screens; only the right padding and the caption reserve
// differ.
TEST(TabGeometry, SmallScreensTightenPaddingAndReserve)
{
    const TabSettings normal = TabSettingsFor(false);
    const TabSettings small = TabSettingsFor(true);
    EXPECT_EQ(normal.iconSize, QSize(24, 24));
    EXPECT_EQ(small.iconSize, QSize(24, 24));
    EXPECT_EQ(normal.padding, QMargins(1, 2, 15, 2));
    // QMargins takes left, top, right, bottom, so the negative value is on the right and makes the
    // button narrower than its content.
    EXPECT_EQ(small.padding, QMargins(1, 2, -10, 2));
    EXPECT_EQ(normal.captionReserve, 5);
    EXPECT_EQ(small.captionReserve, 10);
}

// A quote after a space starts the second line, even when it is never closed, and it takes
// precedence over parentheses inside it. The apostrophe in "Device's list" follows a letter and
// starts nothing.
TEST(TabCaption, QuotedPartGoesOnASecondLineAndParenthesesKeepOneLine)
{
    using Kind = TabCaptionParts::Kind;
    struct Case { const char* caption; Kind kind; const char* line1; const char* line2; };
    // The space before the quote and the outer quotes are dropped, doubled ones too, while quotes
    // inside the second part stay: 'A' 'B' becomes A' 'B.
    const std::vector<Case> cases = {
        {"Spectrum 'Office view'", Kind::TwoLines, "Spectrum", "Office view"},
        {"Devices (2)", Kind::OneLine, "Devices (2)", ""},
        {"Channels", Kind::WordWrap, "Channels", ""},
        {"Air Quality", Kind::WordWrap, "Air Quality", ""},
        {"Plot ''Lab''", Kind::TwoLines, "Plot", "Lab"},
        {"Plot 'A' 'B'", Kind::TwoLines, "Plot", "A' 'B"},
        {"Plot 'open", Kind::TwoLines, "Plot", "open"},
        {"Device's list", Kind::WordWrap, "Device's list", ""},
        {"Spectrum 'Lab (2)'", Kind::TwoLines, "Spectrum", "Lab (2)"},
        {"", Kind::WordWrap, "", ""},
    };
    for (const Case& c : cases) {
        const TabCaptionParts parts = SplitTabCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(parts.kind, c.kind) << c.caption;
        EXPECT_EQ(parts.line1.toStdString(), c.line1) << c.caption;
        EXPECT_EQ(parts.line2.toStdString(), c.line2) << c.caption;
    }
}

// The expected sizes come from the font of the running system, so the checks compare measurements
// with each other instead of with fixed pixel numbers.
TEST(TabCaption, MeasuresFirstLineLongestWordOrWholeLine)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The quoted part is longer than "Spectrum" but does not count for the width; only the height
    // shows the second line.
    const QSize twoLines = MeasureTabCaption(QStringLiteral("Spectrum 'Office view and more'"), bold);
    const QSize spectrum = MeasureTabCaption(QStringLiteral("Spectrum"), bold);
    EXPECT_EQ(twoLines.width(), spectrum.width());
    EXPECT_GE(twoLines.height(), 2 * metrics.height() - 1);
    EXPECT_LT(spectrum.height(), 2 * metrics.height() - 1);

    // Wrapped: the longest word; one line: all of it.
    const QSize wrapped = MeasureTabCaption(QStringLiteral("Air Quality Channels"), bold);
    EXPECT_EQ(wrapped.width(), MeasureTabCaption(QStringLiteral("Channels"), bold).width());
    // The words are nearly those of the wrapped caption, but parentheses forbid wrapping, so the
    // whole line counts.
    const QSize oneLine = MeasureTabCaption(QStringLiteral("Air Quality (Channels)"), bold);
    EXPECT_GT(oneLine.width(), MeasureTabCaption(QStringLiteral("Air Quality"), bold).width());
    EXPECT_LT(oneLine.height(), 2 * metrics.height() - 1);
    // Ampersands are text, not mnemonics.
    EXPECT_GT(MeasureTabCaption(QStringLiteral("R&D (1)"), bold).width(),
              MeasureTabCaption(QStringLiteral("RD (1)"), bold).width());
}

// The ellipsis counts towards the width, and a text that fits exactly is returned unchanged.
TEST(TabCaption, SecondLineEndsAfterTheLastWholeWordThatFits)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("Office view north wing");
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(ElideAfterWholeWord(text, metrics, metrics.horizontalAdvance(text)), text);
    // Exactly the room for two words and the ellipsis; the 3 extra pixels tried below must not let
    // in part of the third word.
    const int twoWords = metrics.horizontalAdvance(QStringLiteral("Office view") + ellipsis);
    EXPECT_EQ(ElideAfterWholeWord(text, metrics, twoWords), QStringLiteral("Office view") + ellipsis);
    EXPECT_EQ(ElideAfterWholeWord(text, metrics, twoWords + 3), QStringLiteral("Office view") + ellipsis);
    // Not even the first word fits: it is cut inside, within the width.
    const QString cut = ElideAfterWholeWord(text, metrics, metrics.horizontalAdvance(QStringLiteral("Off")));
    EXPECT_TRUE(cut.endsWith(ellipsis)) << cut.toStdString();
    // Even a word cut inside has to keep to the width, ellipsis included.
    EXPECT_LE(metrics.horizontalAdvance(cut), metrics.horizontalAdvance(QStringLiteral("Off")));
}

}  // namespace
