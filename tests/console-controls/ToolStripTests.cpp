/*
 * Tests a strip of image buttons through simulated mouse input, its clicked signal and the pixels
 * it paints. The fixture configures one strip and records its clicks in a spy; the tests address
 * buttons by position through their highlight rectangles, while the spy holds the ids that were
 * sent. Most tests begin with ShowStrip, which sets images, tooltips and four buttons with ids 0
 * to 3. The string table and the tooltip are shared by the whole process, so the fixture cleans up
 * both at the end.
 */
#include "ControlPictures.h"

#include "support/StringTable.h"
#include "ui/controls/CToolCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

using namespace controls_test;

namespace {

constexpr int kButtonWidth = 18;
constexpr int kImageHeight = 17;
const QColor kImageColours[] = {QColor(200, 0, 0), QColor(0, 0, 200), QColor(160, 0, 160), QColor(0, 120, 120)};
// Text ids for the tooltip list. It has two entries for four buttons, so ids 2 and 3 have no
// tooltip.
constexpr int kZoomIn = 990131;
constexpr int kZoomOut = 990132;

// Four images: a coloured 10 x 10 square on the pure-green mask colour.
QImage ButtonBitmap()
{
    // Each square covers columns 4 to 13 and rows 3 to 12 of its 18 x 17 cell, so the middle of a
    // button falls inside it and shows the plain image colour.
    QImage bitmap(4 * kButtonWidth, kImageHeight, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 255, 0));
    QPainter painter(&bitmap);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * kButtonWidth + 4, 3, 10, 10, kImageColours[i]);
    return bitmap;
}

struct ToolStripFixture : ::testing::Test
{
    // The last two metrics are the padding of the highlight around a cell and the margin at the
    // strip's end. With a padding of 1 the highlight is 20 pixels wide, so neighbours overlap by
    // two columns.
    ToolStripFixture() : spy(&strip, &CToolCtrl::clicked)
    {
        StringTable::Instance().Load({{kZoomIn, QStringLiteral("Zoom in")}, {kZoomOut, QStringLiteral("Zoom out")}});
        strip.resize(120, 24);
        strip.SetBkColor(kBack);
        strip.SetMetrics(kButtonWidth, kImageHeight, 1, 2);
    }
    ~ToolStripFixture() override
    {
        // The tip and the loaded texts would otherwise carry over into the next test.
        QToolTip::hideText();
        StringTable::Instance().Reset();
    }

    // The empty second image means there is no separate bitmap for disabled buttons, so the strip
    // has to grey the normal one itself.
    void ShowStrip(bool rightAligned, bool autoRepeat)
    {
        strip.SetImages(ButtonBitmap(), QImage(), {kZoomIn, kZoomOut}, rightAligned, autoRepeat);
        strip.AddButtons({0, 1, 2, 3});
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    }

    // Asks the strip for the current place, so the same helpers work for left and right alignment.
    QPoint Centre(int index) const { return strip.HighlightRect(index).center(); }
    void Click(int index) { QTest::mouseClick(&strip, Qt::LeftButton, {}, Centre(index)); }
    // The ids sent so far, oldest first, taken from the first argument of each recorded signal.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const QList<QVariant>& arguments : spy)
            ids.push_back(arguments.at(0).toInt());
        return ids;
    }
    // Waits (bounded) until the strip has reported `count` clicks.
    void WaitForClicks(qsizetype count)
    {
        // Running the event loop in short waits lets the repeat timer fire. A timeout returns
        // silently, so callers that need the clicks must check the count themselves.
        QElapsedTimer timer;
        timer.start();
        while (spy.count() < count && timer.elapsed() < 3000)
            QTest::qWait(10);
    }

    // Must stay ahead of the spy: members are built in this order, and the spy attaches to the
    // strip in its constructor.
    CToolCtrl strip;
    QSignalSpy spy;
};

} // namespace

// Of five clicks only two may report: button 1, and button 0 after it was given id 3. The disabled
// button, the frozen strip and the empty area stay silent.
TEST_F(ToolStripFixture, ClickSendsIdUnlessDisabledOrFrozen)
{
    ShowStrip(false, false);
    Click(1);
    strip.EnableButton(2, false);
    Click(2);
    strip.SetFrozen(true);
    Click(3);
    EXPECT_FALSE(strip.IsPressed());
    strip.SetFrozen(false);
    strip.SetButton(0, 3, true); // the id, not the position, is reported
    Click(0);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(strip.width() - 3, 12)); // beside the buttons
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
}

// A click needs press and release on the same button. The first half releases elsewhere, the
// second leaves the button and comes back before the release.
TEST_F(ToolStripFixture, ReleaseCountsOnlyOverThePressedButton)
{
    ShowStrip(false, false);
    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(1));
    QTest::mouseMove(&strip, Centre(3));
    EXPECT_FALSE(strip.IsPressed());
    EXPECT_EQ(strip.HotIndex(), 1); // held: the hot button does not follow the mouse
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, Centre(3));
    EXPECT_TRUE(Ids().empty());

    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(1));
    QTest::mouseMove(&strip, Centre(3));
    QTest::mouseMove(&strip, Centre(1));
    EXPECT_TRUE(strip.IsPressed());
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, Centre(1));
    EXPECT_EQ(Ids(), std::vector<int>{1});
}

TEST_F(ToolStripFixture, AutoRepeatWhileHeld)
{
    ShowStrip(false, true);
    QElapsedTimer held;
    // Started before the press, so the measured time is never shorter than the real hold and the
    // lower bound below stays valid.
    held.start();
    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(2));
    EXPECT_TRUE(strip.IsRepeating());
    EXPECT_EQ(spy.count(), 0);
    WaitForClicks(2);
    const qsizetype ticks = spy.count();
    ASSERT_GE(ticks, 2);
    // With 2 ticks at least 1.9 intervals must have passed, which also shows that the first tick
    // is not sent at the press.
    EXPECT_GE(held.elapsed(), ticks * CToolCtrl::kRepeatIntervalMs * 95 / 100); // coarse timers may run 5% early
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, Centre(2));
    EXPECT_FALSE(strip.IsRepeating());
    // After 2 ticks the list is 2, 2, 2: the release adds an ordinary click to the repeated ones.
    EXPECT_EQ(Ids(), std::vector<int>(ticks + 1, 2)); // each tick and the release

    // Dragging off the button pauses the repeat, coming back resumes it.
    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(2));
    QTest::mouseMove(&strip, Centre(0));
    EXPECT_FALSE(strip.IsRepeating());
    QTest::mouseMove(&strip, Centre(2));
    EXPECT_TRUE(strip.IsRepeating());

    // Disabling the held button stops the repeat and the release sends nothing.
    WaitForClicks(4);
    strip.EnableButton(2, false);
    EXPECT_FALSE(strip.IsRepeating());
    const qsizetype before = spy.count();
    // Longer than two intervals, so a timer still running would have added a click by now.
    QTest::qWait(2 * CToolCtrl::kRepeatIntervalMs + 50);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, Centre(2));
    EXPECT_EQ(spy.count(), before);

    // A strip hidden or disabled while held never sees the release; the repeat ends anyway.
    strip.EnableButton(2, true);
    // Each round first shows and enables the strip again, which undoes the cancelling action of
    // the round before.
    for (const auto& cancel : {std::function<void()>([this] { strip.hide(); }),
                               std::function<void()>([this] { strip.setEnabled(false); })}) {
        strip.show();
        strip.setEnabled(true);
        QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(2));
        ASSERT_TRUE(strip.IsRepeating());
        cancel();
        EXPECT_FALSE(strip.IsRepeating());
        EXPECT_FALSE(strip.IsPressed());
    }
}

// Puts three states side by side: button 0 hot, 1 checked, 2 disabled. Button 3 stays plain.
TEST_F(ToolStripFixture, StatesAsPainted)
{
    ShowStrip(false, false);
    strip.CheckButton(1, true);
    strip.EnableButton(2, false);
    QTest::mouseMove(&strip, Centre(0));
    ASSERT_EQ(strip.HotIndex(), 0);
    QImage image = Picture(strip, QStringLiteral("toolstrip-states"));

    const QRect hot = strip.HighlightRect(0);
    const QRect checked = strip.HighlightRect(1);
    EXPECT_EQ(image.pixelColor(hot.topLeft()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(hot.bottomRight()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(checked.topRight()), QColor(Qt::black));
    // Allows 8 per channel because the samples lie one pixel inside the frame, where the shading
    // may already be a little off its end colour.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    EXPECT_TRUE(near(image.pixelColor(hot.left() + 1, hot.top() + 1), QColor(255, 242, 200)));
    EXPECT_TRUE(near(image.pixelColor(hot.left() + 1, hot.bottom() - 1), QColor(255, 212, 151)));
    // This column is also the right edge of the hot button's highlight, so the check holds only if
    // button 1 is painted over button 0.
    EXPECT_TRUE(near(image.pixelColor(checked.left() + 1, checked.top() + 1), QColor(254, 142, 75)));
    EXPECT_TRUE(near(image.pixelColor(checked.left() + 1, checked.bottom() - 1), QColor(255, 207, 139)));
    // Images sit in their cells; the mask colour never shows; the disabled image is greyed.
    for (int i : {0, 1, 3})
        EXPECT_EQ(image.pixelColor(Centre(i)), kImageColours[i]) << i;
    EXPECT_FALSE(HasColor(image, QColor(0, 255, 0), image.rect()));
    // Together with the next check: the disabled image has lost its own colour but still leaves
    // something visible on the background.
    EXPECT_FALSE(HasColor(image, kImageColours[2], image.rect()));
    EXPECT_NE(image.pixelColor(Centre(2)), kBack);
    // Disabled: no highlight (the left two columns are shared with the checked neighbour's).
    EXPECT_EQ(image.pixelColor(strip.HighlightRect(2).topLeft() + QPoint(2, 0)), kBack);

    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(0));
    image = Picture(strip, QStringLiteral("toolstrip-pressed"));
    EXPECT_TRUE(near(image.pixelColor(hot.left() + 1, hot.top() + 1), QColor(254, 142, 75)));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, Centre(0));

    // Hovering a disabled button highlights nothing.
    QTest::mouseMove(&strip, Centre(2));
    image = Picture(strip, QStringLiteral("toolstrip-hover-disabled"));
    // The two columns left out hold the black right edge of the checked neighbour.
    EXPECT_FALSE(HasColor(image, QColor(Qt::black), strip.HighlightRect(2).adjusted(2, 0, 0, 0)));
}

TEST_F(ToolStripFixture, OwnDisabledBitmap)
{
    QImage disabled(4 * kButtonWidth, kImageHeight, QImage::Format_RGB32);
    // Only the cell of image 2 gets a square. An exact 128 grey at that button then proves the
    // pixels came from this bitmap and were not derived from the normal one.
    disabled.fill(QColor(0, 255, 0));
    // The temporary painter ends with this statement, so the image is free before it is handed to
    // the strip.
    QPainter(&disabled).fillRect(2 * kButtonWidth + 4, 3, 10, 10, QColor(128, 128, 128));
    strip.SetImages(ButtonBitmap(), disabled, {}, false, false);
    strip.AddButtons({0, 1, 2, 3}, {true, true, false});
    const QImage image = Picture(strip, QStringLiteral("toolstrip-disabled-bitmap"));
    EXPECT_EQ(image.pixelColor(Centre(2)), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(Centre(3)), kImageColours[3]); // a missing flag means enabled
}

TEST_F(ToolStripFixture, RightAlignedKeepsTheMarginAtTheRight)
{
    ShowStrip(true, false);
    const int right = strip.width() - 1;
    EXPECT_EQ(strip.HighlightRect(3).right(), right - 2 + 1); // cell ends at the margin, plus padding
    // In numbers: 120 - 2 - 72 - 1 = 45, so the first cell starts at 46 and its highlight one
    // pixel earlier.
    EXPECT_EQ(strip.HighlightRect(0).left(), strip.width() - 2 - 4 * kButtonWidth - 1);
    QTest::mouseMove(&strip, Centre(3));
    const QImage image = Picture(strip, QStringLiteral("toolstrip-right"));
    // Column 118 is the highlight's frame, one pixel into the margin; column 119 keeps the
    // background.
    EXPECT_EQ(image.pixelColor(right - 1, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(right, 12), kBack);
    Click(3);
    EXPECT_EQ(Ids(), std::vector<int>{3});
}

TEST_F(ToolStripFixture, TooltipOnlyForIdsWithinTheList)
{
    ShowStrip(false, false);
    strip.SetButton(2, 9, true); // beyond the images and the tooltips
    // Moves the mouse first so that the button becomes hot, then sends the help event directly
    // instead of waiting for the hover delay.
    const auto showTip = [this](int index) {
        QTest::mouseMove(&strip, Centre(index));
        QHelpEvent help(QEvent::ToolTip, Centre(index), strip.mapToGlobal(Centre(index)));
        QApplication::sendEvent(&strip, &help);
    };

    showTip(1);
    EXPECT_EQ(strip.HotToolTip(), QStringLiteral("Zoom out"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zoom out"));

    // Position 2 now has id 9 and position 3 has id 3; both lie past the two tooltip entries, so
    // the earlier tip must also disappear.
    for (int index : {2, 3}) {
        showTip(index);
        EXPECT_TRUE(strip.HotToolTip().isEmpty()) << index;
        QElapsedTimer timer; // the tip fades out on a short timer
        timer.start();
        while (QToolTip::isVisible() && timer.elapsed() < 2000)
            QTest::qWait(10);
        EXPECT_FALSE(QToolTip::isVisible()) << index;
    }

    // Takes the hover off button 3, whose highlight would reach into the two columns it shares
    // with button 2 and count as ink.
    QTest::mouseMove(&strip, QPoint(strip.width() - 3, 2));
    const QImage image = Picture(strip, QStringLiteral("toolstrip-id-beyond-images"));
    EXPECT_EQ(InkBox(image, kBack, strip.HighlightRect(2)), QRect()); // no image for id 9
    // A button without image or tooltip still works and sends its id.
    Click(2);
    EXPECT_EQ(Ids(), std::vector<int>{9});
}
