/*
 * Checks a text label by rendering it and measuring where its ink lies, and by asking it for its
 * text, tooltip, font and marker state. The fixture supplies black on white in a 160 x 20 label, a
 * size that decides which texts get cut; tests that need more room resize it. Tooltips are read
 * after a picture has been taken. One test shows the label as a real window to count paint events,
 * and another fills the shared string table and must empty it again.
 */
#include "ControlPictures.h"

#include "common/EventCounter.h"
#include "support/StringTable.h"
#include "ui/controls/CLabel.h"

#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// Serves as the text colour and, in the marker tests, as the colour of the square's frame and the
// plus sign.
const QColor kInk(Qt::black);
const QColor kMarker(Qt::red);

struct LabelFixture : ::testing::Test
{
    LabelFixture() : label(kBack, kInk) { label.resize(160, 20); }
    CLabel label;
};

} // namespace

TEST_F(LabelFixture, EqualTextRepaintsOnce)
{
    label.show();
    // Qt sends no paint events to a hidden widget, so the window has to be exposed. Processing
    // events next drains the first paints before the counter is attached.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    QCoreApplication::processEvents();
    test_events::EventCounter counter(&label);

    label.SetText(QStringLiteral("Channel 6"));
    // Qt merges pending updates into one paint. Without a flush after each SetText, a needless
    // second repaint would go unnoticed.
    QCoreApplication::processEvents();
    label.SetText(QStringLiteral("Channel 6"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.Count(QEvent::Paint), 1);

    label.SetText(QStringLiteral("channel 6")); // the comparison is case-sensitive
    QCoreApplication::processEvents();
    // The counter is not reset, so 2 means one more paint than before.
    EXPECT_EQ(counter.Count(QEvent::Paint), 2);
}

TEST_F(LabelFixture, TooltipOnlyWhileTheTextIsCut)
{
    const QString longText = QStringLiteral("Interferer power above the alert level on channel 157");
    label.SetText(QStringLiteral("Fits"));
    Picture(label, QStringLiteral("label-fits"));
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.SetText(longText);
    const QImage cut = Picture(label, QStringLiteral("label-cut"));
    EXPECT_EQ(label.toolTip(), longText);
    EXPECT_EQ(label.accessibleName(), longText) << "a screen reader reads the whole text";
    // The ellipsis keeps the ink inside the label.
    EXPECT_LT(InkBox(cut, kBack, cut.rect()).right(), label.width() - 1);

    label.SetText(QStringLiteral("Fits again"));
    Picture(label, QStringLiteral("label-fits-again"));
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.ClearText();
    EXPECT_TRUE(label.accessibleName().isEmpty());
}

TEST_F(LabelFixture, WordEllipsisEndsAfterTheLastWholeWord)
{
    const QString text = QStringLiteral("Interferer power above the alert level on channel 157");
    label.SetText(text);
    // Taken before word mode is switched on, as the length that the word cut may not exceed.
    const QString characterCut = label.ShownText();
    label.SetWordEllipsis(true);
    const QString wordCut = label.ShownText();
    Picture(label, QStringLiteral("label-word-ellipsis"));

    EXPECT_TRUE(wordCut.endsWith(QChar(0x2026)));
    // The ellipsis is a single character, so chopping one leaves exactly the kept text.
    const QString kept = wordCut.chopped(1);
    // Whole words only: the kept part is a prefix ending at a word boundary.
    EXPECT_TRUE(text.startsWith(kept));
    // Looks at the character just after the kept part. If "Interferer power above" is kept, its
    // size is 22 and index 22 is the space before "the"; a cut inside "above" would find a letter.
    // The label must be too narrow for the whole text, or the index would run past its end.
    EXPECT_EQ(text.at(kept.size()), QLatin1Char(' '));
    EXPECT_LE(wordCut.size(), characterCut.size());
    EXPECT_EQ(label.toolTip(), text);

    // Word mode stays on here: a text that fits is shown whole, without an ellipsis.
    label.SetText(QStringLiteral("Fits"));
    EXPECT_EQ(label.ShownText(), QStringLiteral("Fits"));
}

TEST_F(LabelFixture, TextByIdComesFromTheStringTable)
{
    constexpr int kTestId = 990031;
    StringTable::Instance().Load({{kTestId, QStringLiteral("Spectrum density")}});
    label.SetTextById(kTestId);
    EXPECT_EQ(label.Text(), QStringLiteral("Spectrum density"));
    // Id 0 clears the label instead of keeping the previous text.
    label.SetTextById(0);
    EXPECT_TRUE(label.Text().isEmpty());
    // The table is one shared instance that outlives the test. The checks above use EXPECT, so a
    // failing one still lets this reset run.
    StringTable::Instance().Reset();
}

TEST_F(LabelFixture, AlignmentCodes)
{
    enum Expect { Start, End, Centre };
    struct Case
    {
        bool vertical;
        int code;
        Expect expect;
    };
    // Horizontally 1 is the start and 2 the end; vertically these are 3 and 4. A code belonging to
    // the other axis centres the text, as {true, 1} and {false, 3} show.
    const Case cases[] = {
        {false, 1, Start}, {false, 2, End},  {false, 0, Centre}, {false, 3, Centre},
        {true, 3, Start},  {true, 4, End},   {true, 1, Centre},  {true, 2, Centre},
    };
    // The extra height leaves room for the vertical cases, which require more than 20 free pixels
    // on the far side of the text.
    label.resize(160, 60);
    label.SetText(QStringLiteral("Wi-Fi"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.code);
        // Both axes are put back first, so that a case does not inherit the code set by the one
        // before it.
        label.SetAlignment(1);
        label.SetVerticalAlignment(0);
        if (c.vertical)
            label.SetVerticalAlignment(c.code);
        else
            label.SetAlignment(c.code);
        const QImage image = Picture(label, QStringLiteral("label-align-%1-%2").arg(c.vertical).arg(c.code));
        const QRect ink = InkBox(image, kBack, image.rect());
        ASSERT_FALSE(ink.isEmpty());
        // Free pixels on either side of the ink along the tested axis. QRect's right and bottom
        // are inclusive, hence the 1: in a 160 pixel image, ink ending at 157 leaves 2.
        const int before = c.vertical ? ink.top() : ink.left();
        const int after = c.vertical ? image.height() - 1 - ink.bottom() : image.width() - 1 - ink.right();
        switch (c.expect) {
        case Start: EXPECT_LT(before, 6); EXPECT_GT(after, 20); break;
        case End: EXPECT_LT(after, 6); EXPECT_GT(before, 20); break;
        case Centre: EXPECT_LE(std::abs(before - after), 4) << before << " / " << after; break;
        }
    }
}

TEST_F(LabelFixture, SquareMarkerPixelsAndSides)
{
    label.resize(160, 20);
    label.SetText(QStringLiteral("Trace 1"));
    label.SetAlignment(CLabel::kAlignLeft);
    label.ShowMarker(CLabel::kMarkerNone);
    label.SetMarkerColor(kMarker); // shows the square although the marker was off
    EXPECT_EQ(label.MarkerMode(), CLabel::kMarkerSquare);

    QImage image = Picture(label, QStringLiteral("label-marker-left"));
    // A 16 x 16 cell 2 pixels inside: text-coloured frame, marker-coloured fill.
    for (const QPoint corner : {QPoint(2, 2), QPoint(17, 2), QPoint(2, 17), QPoint(17, 17)})
        EXPECT_EQ(image.pixelColor(corner), kInk) << corner.x() << "," << corner.y();
    // Inside the one pixel frame the fill spans 3 to 16 in both directions; these are its opposite
    // corners. The four probes after them lie just outside the cell.
    EXPECT_EQ(image.pixelColor(3, 3), kMarker);
    EXPECT_EQ(image.pixelColor(16, 16), kMarker);
    EXPECT_EQ(image.pixelColor(1, 2), kBack);
    EXPECT_EQ(image.pixelColor(18, 2), kBack);
    EXPECT_EQ(image.pixelColor(2, 1), kBack);
    EXPECT_EQ(image.pixelColor(2, 18), kBack);
    EXPECT_GE(InkBox(image, kBack, QRect(18, 0, 142, 20)).left(), 20); // text starts after the gap

    label.SetAlignment(CLabel::kAlignRight);
    label.update();
    image = Picture(label, QStringLiteral("label-marker-right"));
    // With right alignment the marker moves to the right edge: 160 - 2 - 16 puts the cell at x 142
    // to 157.
    EXPECT_EQ(image.pixelColor(142, 2), kInk);
    EXPECT_EQ(image.pixelColor(157, 17), kInk);
    EXPECT_EQ(image.pixelColor(150, 10), kMarker);
    EXPECT_EQ(image.pixelColor(158, 10), kBack);
    // The search stops at x 141 so that the marker's own pixels are not taken for text.
    const QRect text = InkBox(image, kBack, QRect(0, 0, 142, 20));
    EXPECT_LE(text.right(), 159 - 20);
    EXPECT_GE(text.right(), 159 - 26); // still right-aligned against the free 20 pixels

    label.ShowMarker(CLabel::kMarkerNone);
    image = Picture(label, QStringLiteral("label-marker-hidden"));
    EXPECT_FALSE(HasColor(image, kMarker, image.rect()));
    // Hiding the marker gives its 20 pixels back to the text, whose ink now ends beyond x 153.
    EXPECT_GT(InkBox(image, kBack, image.rect()).right(), 159 - 6);
}

TEST_F(LabelFixture, PlusSignBars)
{
    label.resize(160, 20);
    label.ShowMarker(CLabel::kMarkerPlus);
    const QImage image = Picture(label, QStringLiteral("label-plus"));
    // Marker cell x 2..17, y 2..17; centre row 10. Vertical bar x 13..14, y 6..13;
    // horizontal bar x 10..17, y 9..10.
    const QRect vertical(13, 6, 2, 8);
    const QRect horizontal(10, 9, 8, 2);
    // No text is set, so the plus sign is the sole ink expected. Checking the whole area around
    // the cell also catches stray pixels, not just missing ones.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool ink = vertical.contains(x, y) || horizontal.contains(x, y);
            ASSERT_EQ(image.pixelColor(x, y), ink ? kInk : kBack) << x << "," << y;
        }
    }
}

TEST(LabelPresets, BoldRightAndPlainLeftAt12Pixels)
{
    const QColor text(0, 0, 128);
    const QColor back(230, 240, 255);
    struct Case
    {
        // The presets take the text colour before the background, the reverse of the CLabel
        // constructor used in the fixture.
        void (*style)(CLabel&, const QColor&, const QColor&);
        QFont::Weight weight;
        Qt::Alignment horizontal;
        const char* name;
    };
    const Case cases[] = {{StyleLabelBold, QFont::Bold, Qt::AlignRight, "label-preset-bold"},
                          {StyleLabelPlain, QFont::Normal, Qt::AlignLeft, "label-preset-plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without colours, so the ones found in the picture come from the preset.
        CLabel label;
        label.resize(200, 20);
        label.SetText(QStringLiteral("Real-time FFT"));
        c.style(label, text, back);
        EXPECT_EQ(label.Font().weight(), c.weight);
        EXPECT_EQ(label.Font().pixelSize(), 12);
        // The mask drops the vertical flags, which this test does not check.
        EXPECT_EQ(label.Alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
        const QImage image = Picture(label, QString::fromLatin1(c.name));
        EXPECT_EQ(image.pixelColor(0, 0), back);
        EXPECT_TRUE(HasColor(image, text, image.rect()));
        const QRect ink = InkBox(image, back, image.rect());
        EXPECT_LE(ink.height(), 12);
        // The text is shorter than half of the 200 pixel label, so its ink must lie entirely in
        // the half it is aligned to.
        if (c.horizontal == Qt::AlignRight)
            EXPECT_GT(ink.left(), 100);
        else
            EXPECT_LT(ink.right(), 100);
    }
}
