// The overlay over a view: the arrow with its crosshair and the zoom rectangle painted, and every
// click and move reaching the view underneath.
#include "map/ui/CCoverWnd.h"

#include "common/TestPictures.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A white view that counts the mouse events it gets.
class CountingView : public QWidget {
public:
    std::vector<QPoint> presses;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

}  // namespace

TEST(CoverWnd, DrawsArrowAndRectangleAndPassesTheMouse)
{
    CountingView view;
    view.setMouseTracking(true);
    view.resize(240, 160);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CCoverWnd* overlay = CCoverWnd::CreateOver(view);
    EXPECT_EQ(overlay->geometry(), view.rect());

    overlay->SetArrow({30, 120}, {200, 40});
    const QImage arrow = test_pictures::Picture(view, "views-map", "overlay-arrow");
    EXPECT_EQ(arrow.pixelColor(5, 40), QColor(0x7F, 0x7F, 0x7F));   // crosshair row
    EXPECT_EQ(arrow.pixelColor(200, 150), QColor(0x7F, 0x7F, 0x7F)); // crosshair column
    EXPECT_LT(arrow.pixelColor(115, 80).lightness(), 64);  // on the line (smoothed)
    EXPECT_EQ(arrow.pixelColor(30, 20), QColor(Qt::white));

    overlay->StartRectangle({150, 110});
    overlay->SetEnd({50, 30});  // dragged up and to the left
    const QImage frame = test_pictures::Picture(view, "views-map", "overlay-rectangle");
    EXPECT_EQ(frame.pixelColor(50, 30), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(149, 109), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(150, 110), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(100, 70), QColor(Qt::white));

    // Clicks and moves over the overlay go to the view.
    // Through the window, as the platform delivers them, so the widget under the point is chosen.
    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, {100, 70});
    QTest::mouseMove(view.windowHandle(), {120, 80});
    ASSERT_EQ(view.presses.size(), 1u);
    EXPECT_EQ(view.presses.front(), QPoint(100, 70));
    EXPECT_EQ(view.childAt(100, 70), nullptr);

    view.resize(300, 200);
    EXPECT_EQ(overlay->geometry(), view.rect());
    overlay->Clear();
    EXPECT_EQ(test_pictures::Picture(view, "views-map", "overlay-clear").pixelColor(5, 40), QColor(Qt::white));
    CCoverWnd::Destroy(overlay);
    EXPECT_EQ(overlay, nullptr);
}
