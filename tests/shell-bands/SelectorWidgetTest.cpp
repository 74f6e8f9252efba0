// The channel selector as a widget, driven by QTest offscreen: clicks, double clicks, keys,
// the owner's notice before a toggle, focus and disabled drawing, its picture, and labels that
// fit their cells.
#include "BandsTestSupport.h"

#include "common/TestPictures.h"
#include "settings/CChannelSelector.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using bandstest::PlanId;

// Each test shows a host window holding one selector of 14 cells and sends it real mouse and key
// events. The selector announces a toggle through aboutToToggle before its model changes, and the
// fixture stores each announcement in notices for comparison with the model afterwards. Positions
// come from the model's own rectangles, which share the widget's coordinates. Tests that compare
// pictures must settle the focus and process events first, since the focus frame is part of the
// drawing.
class SelectorWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&host);
        // The host is the parent and deletes the selector, so the fixture keeps a plain pointer
        // and must not delete it.
        selector = new CChannelSelector(QStringLiteral("2.4 Channel Selector"), 390, &host);
        layout->addWidget(selector);
        selector->SetScale(1.0, 1.0);
        selector->LoadPlanChannels(manager, *manager.FindChannelPlan(PlanId(16)));
        // The owner records what it sees when told.
        QObject::connect(selector, &CChannelSelector::aboutToToggle, selector, [this](int cell) {
            // The direct connection runs this inside the emit, so the tick read here is the one
            // before the toggle.
            notices.push_back({cell, selector->Model().IsSelected(cell)});
        }, Qt::DirectConnection);
        host.show();
        // A fatal failure in SetUp makes the test framework skip the test body, so no events go to
        // a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    QPoint Centre(int cell) const { return selector->Model().CellRect(cell).center(); }
    QImage Picture(const QString& name) { return test_pictures::Picture(*selector, QStringLiteral("shell-bands"), name); }

    struct Notice {
        int cell;
        bool wasSelected;
        // Comparing whole vectors of notices checks their number, order and contents at once.
        bool operator==(const Notice&) const = default;
    };
    bandstest::LoadedManager loaded;
    BBCManager& manager = loaded.Manager();
    QWidget host;
    CChannelSelector* selector = nullptr;
    std::vector<Notice> notices;
};

TEST_F(SelectorWidget, ClicksToggleCellsAfterTellingTheOwnerAndGapsDoNothing)
{
    // SetUp never calls AutoSize, so this size of 297 by 34 shows that the widget fits itself to
    // the cells it loads.
    EXPECT_EQ(selector->size(), QSize(2 * 3 + 14 * 18 + 13 * 3, 2 * 3 + 28));
    EXPECT_EQ(selector->objectName(), QStringLiteral("c390"));
    EXPECT_EQ(selector->accessibleName(), QStringLiteral("2.4 Channel Selector"));
    QTest::mouseClick(selector, Qt::LeftButton, {}, Centre(2));
    // A false tick in the notice, with the cell ticked on the next line, proves that the owner is
    // told first.
    EXPECT_EQ(notices, (std::vector<Notice>{{2, false}}));
    EXPECT_TRUE(selector->Model().IsSelected(2));
    EXPECT_TRUE(selector->hasFocus());
    EXPECT_EQ(selector->Model().FocusCell(), 2);

    // A gap between cells 2 and 3, and the margin.
    notices.clear();
    const QRect cell2 = selector->Model().CellRect(2);
    // Cell 2 spans x 45 to 62 and cell 3 starts at 66, so right() + 2 = 64 falls in the middle of
    // the gap.
    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(cell2.right() + 2, cell2.center().y()));
    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(1, 1));
    // This one is over a cell, so it is the button and not the position that makes it do nothing.
    QTest::mouseClick(selector, Qt::RightButton, {}, Centre(4));
    EXPECT_TRUE(notices.empty());

    // Each press of a double click toggles, as each click does.
    QTest::mouseDClick(selector, Qt::LeftButton, {}, Centre(5));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), (Notice{5, false}));
    for (const Notice& notice : notices)
        EXPECT_EQ(notice.cell, 5);
    // The number of presses QTest sends is left open. The cell started unticked, so an odd count
    // must leave it ticked and an even count unticked.
    EXPECT_EQ(selector->Model().IsSelected(5), notices.size() % 2 == 1);
    EXPECT_EQ(selector->Model().FocusCell(), 5);
}

TEST_F(SelectorWidget, TheArrowsMoveTheFocusAroundAndSpaceToggles)
{
    selector->setFocus();
    // Focus starts on cell 0, so Left wraps to the last of the 14 cells.
    QTest::keyClick(selector, Qt::Key_Left);
    EXPECT_EQ(selector->Model().FocusCell(), 13);
    QTest::keyClick(selector, Qt::Key_Right);
    EXPECT_EQ(selector->Model().FocusCell(), 0);
    // Up and Down step one cell like Left and Right, not a whole row: 0 + 1 + 1 - 1 = 1.
    QTest::keyClick(selector, Qt::Key_Down);
    QTest::keyClick(selector, Qt::Key_Down);
    QTest::keyClick(selector, Qt::Key_Up);
    EXPECT_EQ(selector->Model().FocusCell(), 1);
    QTest::keyClick(selector, Qt::Key_Space);
    QTest::keyClick(selector, Qt::Key_Space);
    EXPECT_EQ(notices, (std::vector<Notice>{{1, false}, {1, true}}));
    EXPECT_FALSE(selector->Model().IsSelected(1));
    EXPECT_TRUE(selector->hasFocus());  // the arrows never moved the focus to another control

    // Locked: space tells nobody and changes nothing.
    selector->SetLocked(true);
    QTest::keyClick(selector, Qt::Key_Space);
    QTest::mouseClick(selector, Qt::LeftButton, {}, Centre(3));
    // The two notices are those of the earlier spaces; the locked key press and click added none.
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_FALSE(selector->Model().IsSelected(3));
}

TEST_F(SelectorWidget, PicturesShowTicksFocusAndTheDisabledColours)
{
    selector->SetSelected(0, true);
    // Showing the window may have given the selector the focus, and a focus frame would spoil the
    // plain picture that later ones are compared with.
    selector->clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(selector->hasFocus());
    const QImage plain = Picture(QStringLiteral("selector-enabled"));
    const QPalette palette = selector->palette();
    const QRect cell0 = selector->Model().CellRect(0);
    const QRect cell1 = selector->Model().CellRect(1);
    // Background, the cells' face and the ticked box differing from the unticked one.
    EXPECT_EQ(plain.pixel(1, 1), palette.color(QPalette::Active, QPalette::Light).rgb());
    // This pixel is on the cell's right edge at x 41, clear of the box that ends at x 38, so it
    // shows the face colour.
    EXPECT_EQ(plain.pixel(cell1.right(), cell1.bottom() - 2), palette.color(QPalette::Active, QPalette::Button).rgb());
    const QRect box0 = selector->Model().BoxRect(0);
    const QRect box1 = selector->Model().BoxRect(1);
    EXPECT_NE(plain.copy(box0), plain.copy(box1));
    // Two unticked boxes look the same in different cells, so the difference found above comes
    // from the tick.
    EXPECT_EQ(plain.copy(box1), plain.copy(selector->Model().BoxRect(2)));

    // Locked: drawn unticked.
    selector->SetLocked(true);
    const QImage locked = Picture(QStringLiteral("selector-locked"));
    // Cell 0 is still selected in the model here; the lock affects how it is drawn.
    EXPECT_EQ(locked.copy(box0), locked.copy(box1));
    selector->SetLocked(false);

    // The focus frame only while focused, only on the focus cell.
    selector->setFocus();
    QApplication::processEvents();
    const QImage focused = Picture(QStringLiteral("selector-focused"));
    EXPECT_NE(focused.copy(cell0), plain.copy(cell0));
    EXPECT_EQ(focused.copy(cell1), plain.copy(cell1));
    selector->clearFocus();
    QApplication::processEvents();
    // The whole picture must match, so this also shows that unlocking brought the tick back and
    // that no trace of the focus frame stays.
    EXPECT_EQ(Picture(QStringLiteral("selector-unfocused")), plain);

    // Disabled: the other column of colours, and clicks reach nothing.
    selector->setEnabled(false);
    const QImage disabled = Picture(QStringLiteral("selector-disabled"));
    EXPECT_EQ(disabled.pixel(1, 1), palette.color(QPalette::Disabled, QPalette::Light).rgb());
    // The face changes role as well as colour group when disabled, from Button to Mid, while the
    // background stays with Light.
    EXPECT_EQ(disabled.pixel(cell1.right(), cell1.bottom() - 2), palette.color(QPalette::Disabled, QPalette::Mid).rgb());
    // Qt delivers no mouse events to a disabled widget, so neither the owner nor the model hears
    // of this click.
    QTest::mouseClick(selector, Qt::LeftButton, {}, Centre(1));
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(selector->Model().IsSelected(1));
}

TEST_F(SelectorWidget, ScaleAndAutoSizeFitTheWindowAndNoCellsKeepIt)
{
    selector->SetScale(1.5, 1.5);
    selector->AutoSize();
    // Margins and gaps of 3 scale to 4.5 and are cut to 4, which gives 8 + 378 + 52 = 438 by 50.
    EXPECT_EQ(selector->size(), QSize(8 + 14 * 27 + 13 * 4, 8 + 42));
    test_pictures::Picture(*selector, QStringLiteral("shell-bands"), QStringLiteral("selector-1.5"));
    const QSize before = selector->size();
    selector->LoadPlanChannelsInBand(manager, PlanId(30), bandstest::BandId(22), QString());
    EXPECT_EQ(selector->Model().Count(), 0);
    // With no cells the model offers no size, so the widget keeps its last one instead of
    // collapsing.
    EXPECT_EQ(selector->size(), before);
    selector->setFocus();
    // Neither key has a cell to act on; both must pass without a notice.
    QTest::keyClick(selector, Qt::Key_Right);
    QTest::keyClick(selector, Qt::Key_Space);
    EXPECT_TRUE(notices.empty());
}

// This needs no window or fixture, but it does need the running application for the default font
// and its metrics.
TEST(SelectorLabels, ThreeDigitChannelNumbersFitTheirCellAtEveryFontSize)
{
    // A label wider than its cell overhangs it and the next cell's fill cuts it.
    const int cell = ChannelSelectorModel::kCellWidth;
    for (const double points : {7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0}) {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        for (const char* label : {"100", "116", "140", "149", "165", "1"}) {
            const QString text = QString::fromLatin1(label);
            // The fitted font is measured with the same text and width it was made for, since the
            // result depends on both.
            const QFont fitted = FittedLabelFont(font, text, cell);
            EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), cell) << label << " at " << points << " pt";
            // Equality rules out growth as well as shrinking: a short label such as 1 must not be
            // enlarged to fill the cell.
            if (QFontMetrics(font).horizontalAdvance(text) <= cell)
                EXPECT_EQ(fitted, font) << "a label that fits keeps the font";
        }
    }
}

}  // namespace
