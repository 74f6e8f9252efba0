// The grid's scroll size and bars against a real QScrollArea holding plain windows: the bars
// the placement expects are the ones Qt shows, and the windows fill the viewport left.
#include "common/TestPictures.h"
#include "view/GraphGridLayout.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

TEST(GraphGridInScrollArea, QtShowsTheBarsThePlacementExpects)
{
    struct Case {
        int count;
        QSize client;
        const char* picture;
    };
    const Case cases[] = {
        {5, {900, 700}, "five-narrow"},
        {9, {1200, 500}, "nine-low"},
        {9, {1000, 500}, "nine-small"},
        {4, {734, 480}, "four-exactly-minimum"},
        {3, {1000, 700}, "three"},
    };
    const QColor background(0x30, 0x30, 0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.resize(c.client);
        auto* content = new QWidget;
        content->setAutoFillBackground(true);
        content->setPalette(QPalette(background));
        area.setWidget(content);
        const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const graphgrid::GridPlacement placement =
            graphgrid::Place(graphgrid::GridInput{c.count, c.client, false, extent});
        content->resize(placement.scrollSize);
        for (int i = 0; i < c.count; ++i) {
            auto* window = new QFrame(content);
            window->setAutoFillBackground(true);
            window->setPalette(QPalette(QColor::fromHsv(40 * i, 120, 230)));
            window->setGeometry(placement.windows[static_cast<std::size_t>(i)]);
        }
        area.show();
        const QImage picture = test_pictures::Picture(area, QStringLiteral("graphs-view"), QString::fromLatin1(c.picture));
        EXPECT_EQ(area.horizontalScrollBar()->isVisible(), placement.horizontalBar);
        EXPECT_EQ(area.verticalScrollBar()->isVisible(), placement.verticalBar);
        EXPECT_EQ(area.viewport()->size(), placement.viewport);
        // Without a bar the windows end one margin before the viewport's edge, give or take
        // what the cells' integer division leaves.
        const QRect& last = placement.windows.back();
        if (!placement.horizontalBar) {
            const int rightGap = placement.viewport.width() - (last.x() + last.width());
            EXPECT_GE(rightGap, 10);
            EXPECT_LT(rightGap, 10 + graphgrid::ShapeFor(c.count).columns);
        }
        // The first window's colour at its centre, the background in the top-left margin.
        EXPECT_EQ(picture.pixelColor(placement.windows[0].center()).rgb(), QColor::fromHsv(0, 120, 230).rgb());
        EXPECT_EQ(picture.pixelColor(QPoint(4, 4)).rgb(), background.rgb());
    }
}

}  // namespace
