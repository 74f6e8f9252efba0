// The view tabs in a real MDI area holding three view frames: equal widths, the theme's
// faces, the small-screen layout and the base style's drawing for tabs at the bottom.
#include "MainWindowFixture.h"

#include "ui/UIUtilities.h"
#include "ui/mainwindow/CCustomTabPaintManager.h"
#include "ui/mainwindow/TabCaption.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace mainwindow_test;

QFont Bold(const QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The rectangle a tab's button is drawn in, as the style sees it.
QRect Button(const ViewTabs& tabs, int index)
{
    QStyleOptionTab option;
    option.rect = tabs.bar->tabRect(index);
    option.position = index == 0 ? QStyleOptionTab::Beginning : QStyleOptionTab::Middle;
    return tabs.style->ButtonRect(option);
}

TEST(ViewTabs, AreEquallyWideFromTheWidestCaptionOnANormalScreen)
{
    auto tabs = MakeViewTabs(QSize(1280, 1024), QSize(900, 420));
    ASSERT_NE(tabs->style, nullptr);
    ASSERT_TRUE(ShowAndSettle(tabs->window));
    ASSERT_EQ(tabs->bar->count(), 3);
    EXPECT_FALSE(tabs->style->IsSmallScreen());

    // "Devices (2)" stays on one line and so is wider than "Spectrum" and "Channels".
    const QFont bold = Bold(*tabs->bar);
    int widest = 0;
    for (const QString& caption : FrameCaptions())
        widest = std::max(widest, MeasureTabCaption(caption, bold).width());
    ASSERT_EQ(widest, MeasureTabCaption(QStringLiteral("Devices (2)"), bold).width());

    const int expected = widest + 38 + 24;
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(Button(*tabs, index).width(), expected) << "tab " << index;
    // Only the first tab is longer, by the room its slant needs left of it.
    EXPECT_EQ(tabs->bar->tabRect(0).width(), expected + tabs->style->FirstTabLead(tabs->bar->tabRect(0).height()));
    EXPECT_EQ(tabs->bar->tabRect(1).x(), tabs->bar->tabRect(0).right() + 1);

    // A longer caption widens every tab.
    tabs->frames.at(2)->setWindowTitle(QStringLiteral("Channels (2.4 GHz band)"));
    QApplication::processEvents();
    const int wider = MeasureTabCaption(QStringLiteral("Channels (2.4 GHz band)"), bold).width() + 38 + 24;
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(Button(*tabs, index).width(), wider) << "tab " << index;
}

TEST(ViewTabs, SelectedFaceIsTheAccentAndReachesIntoTheView)
{
    auto tabs = MakeViewTabs(QSize(1280, 1024), QSize(900, 420));
    ASSERT_NE(tabs->style, nullptr);
    tabs->area->setActiveSubWindow(tabs->frames.at(1));
    ASSERT_TRUE(ShowAndSettle(tabs->window));
    ASSERT_EQ(tabs->bar->currentIndex(), 1);
    const QImage picture = Picture(*tabs->bar, QStringLiteral("tabs-normal-screen"));

    const QColor accent(255, 194, 115);
    ASSERT_EQ(CCustomTabPaintManager::FaceColor(true), accent);
    const QRect selected = Button(*tabs, 1);
    const int joinRow = selected.bottom();
    // The joining row under the selected tab is the accent itself, also under its slant.
    for (int x : {selected.left() - 4, selected.center().x(), selected.right() - 1})
        EXPECT_EQ(picture.pixelColor(x, joinRow), accent) << "x " << x;
    // Its face runs from a light top to the accent at the bottom.
    const QColor faceBottom = picture.pixelColor(selected.right() - 4, joinRow - 2);
    EXPECT_TRUE(Near(faceBottom, accent, 8)) << faceBottom.name().toStdString();
    const QColor faceTop = picture.pixelColor(selected.right() - 4, selected.top() + 3);
    EXPECT_GT(faceTop.blue(), faceBottom.blue() + 60);

    // The unselected tabs are in the theme's base colour; the row below them is the header.
    const QColor base = UIUtilities::GetThemeColor(0);
    const QRect last = Button(*tabs, 2);
    EXPECT_TRUE(Near(picture.pixelColor(last.right() - 4, joinRow - 2), base, 8));
    EXPECT_FALSE(Near(picture.pixelColor(last.right() - 4, joinRow), base, 8));

    // Slanted: the selected tab's face reaches left of its box, over the tab before.
    EXPECT_TRUE(Near(picture.pixelColor(selected.left() - 3, joinRow - 2), accent, 12));
    // The first tab, not selected, is rectangular: nothing of it left of its box.
    const QRect first = Button(*tabs, 0);
    EXPECT_EQ(picture.pixelColor(first.left() - 3, joinRow - 2), picture.pixelColor(first.left() - 3, 1));
}

TEST(ViewTabs, SmallScreenTabsAreRectangularFromXTwo)
{
    // Made for a normal screen, then given the look of a small one.
    auto tabs = MakeViewTabs(QSize(1280, 1024), QSize(800, 420));
    ASSERT_NE(tabs->style, nullptr);
    const QPointer<CCustomTabPaintManager> normal = tabs->style;
    tabs->style = CCustomTabPaintManager::Install(*tabs->area, QSize(800, 600));
    ASSERT_NE(tabs->style, nullptr);
    tabs->style->SetCommandIcons(&CommandIcon);
    tabs->area->setActiveSubWindow(tabs->frames.at(1));
    ASSERT_TRUE(ShowAndSettle(tabs->window));
    EXPECT_TRUE(tabs->style->IsSmallScreen());
    EXPECT_EQ(tabs->bar->style(), tabs->style);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(normal.isNull());
    const QImage picture = Picture(*tabs->bar, QStringLiteral("tabs-small-screen"));

    const QRect first = Button(*tabs, 0);
    EXPECT_EQ(first.x(), 2);
    // Widest caption + 22 + icon + padding (1 and -10).
    const int widest = MeasureTabCaption(QStringLiteral("Devices (2)"), Bold(*tabs->bar)).width();
    EXPECT_EQ(Button(*tabs, 1).width(), widest + 22 + 24 + 1 - 10);

    const int middle = first.center().y();
    const QColor header = picture.pixelColor(0, middle);
    EXPECT_EQ(picture.pixelColor(1, middle), header);
    EXPECT_NE(picture.pixelColor(3, middle), header);  // the left border
    // Even the selected tab has a straight left edge: left of its border the face of the tab
    // before it runs on, and its own accent line stays under itself.
    const QRect selected = Button(*tabs, 1);
    const QColor before = picture.pixelColor(selected.left() - 6, middle);
    EXPECT_EQ(picture.pixelColor(selected.left() - 2, middle), before);
    EXPECT_FALSE(Near(before, CCustomTabPaintManager::FaceColor(true), 40));
    EXPECT_NE(picture.pixelColor(selected.left() + 1, middle), picture.pixelColor(selected.left() + 4, middle));
    const int joinRow = selected.bottom();
    EXPECT_EQ(picture.pixelColor(selected.left() + 4, joinRow), CCustomTabPaintManager::FaceColor(true));
    EXPECT_NE(picture.pixelColor(selected.left() - 4, joinRow), CCustomTabPaintManager::FaceColor(true));
}

TEST(ViewTabs, TabsNotAtTheTopKeepTheBaseStyle)
{
    CCustomTabPaintManager style(QSize(1280, 1024), QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    for (QTabBar::Shape shape : {QTabBar::RoundedSouth, QTabBar::RoundedWest, QTabBar::TriangularSouth}) {
        QTabBar bar;
        bar.setShape(shape);
        bar.addTab(QStringLiteral("Spectrum 'Office view'"));
        bar.addTab(QStringLiteral("Devices (2)"));
        QStyleOptionTab option;
        option.initFrom(&bar);
        option.shape = shape;
        option.rect = QRect(0, 0, 140, 30);
        option.text = QStringLiteral("Devices (2)");
        option.state |= QStyle::State_Selected;
        option.position = QStyleOptionTab::Beginning;

        auto render = [&](const QStyle& drawer) {
            QImage image(140, 30, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawer.drawControl(QStyle::CE_TabBarTab, &option, &painter, &bar);
            return image;
        };
        EXPECT_EQ(render(style), render(*fusion)) << "shape " << shape;
        EXPECT_EQ(style.sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(80, 20), &bar),
                  fusion->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(80, 20), &bar));
    }
}

TEST(ViewTabs, LayoutOptionsLayTheTabsOutAgain)
{
    auto tabs = MakeViewTabs(QSize(1280, 1024), QSize(900, 420));
    ASSERT_NE(tabs->style, nullptr);
    tabs->area->setActiveSubWindow(tabs->frames.at(1));
    ASSERT_TRUE(ShowAndSettle(tabs->window));
    const int full = Button(*tabs, 2).width();

    // Layout style 3: an unselected tab holds only its icon (24 + 8, with the padding).
    tabs->style->SetLayoutStyle(CCustomTabPaintManager::kLayoutCaptionOnSelected);
    QApplication::processEvents();
    EXPECT_EQ(Button(*tabs, 0).width(), 24 + 8 + 16);
    EXPECT_EQ(Button(*tabs, 2).width(), 24 + 8 + 16);
    EXPECT_EQ(Button(*tabs, 1).width(), full);
    Picture(*tabs->bar, QStringLiteral("tabs-caption-on-selected"));

    tabs->style->SetLayoutStyle(0);
    tabs->style->SetShowIcons(false);
    QApplication::processEvents();
    EXPECT_EQ(Button(*tabs, 2).width(), full - 24);
    tabs->style->SetButtonLimits(0, 60);
    QApplication::processEvents();
    EXPECT_EQ(Button(*tabs, 2).width(), 60);
}

}  // namespace
