// The graph view with real widgets: zoom and its refusals, closing with the neighbour rule,
// the keyboard, the band warning, the frame's questions (close, help, control panel) and the
// text export read back by python3's csv module.
#include "ViewFixture.h"

#include "graphs-window/ExportRows.h"
#include "common/TestPictures.h"

#include "settings/BandWarningSink.h"
#include "support/StringTable.h"
#include "view/GraphGridLayout.h"
#include "ui/controls/CLabel.h"
#include "ui/UIUtilities.h"
#include "support/ConsoleRegEntry.h"
#include "console-ui/ScratchFolders.h"

#include <QAction>
#include <QScrollBar>
#include <QStyle>

#include <gmock/gmock.h>

namespace {

using namespace viewtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(ViewTest, ZoomIsRefusedWithItsReasonsAndEscRestores)
{
    GoLive();
    AddWindows(1);
    view->SelectAll();
    EXPECT_FALSE(view->Action(graphcommand::kToggleZoom)->isEnabled());
    view->ToggleZoom();
    AddWindows(3);
    view->SelectAll();
    view->ToggleZoom();
    AddWindows(2);
    Select({0, 1, 2, 3, 4});
    view->ToggleZoom();
    EXPECT_THAT(prompts.AskedIds(), ElementsAre(513, 704, 705));
    EXPECT_FALSE(view->IsZoomed());

    Select({3, 1});
    ASSERT_TRUE(view->Action(graphcommand::kToggleZoom)->isEnabled());
    view->ToggleZoom();
    ASSERT_TRUE(view->IsZoomed());
    // The first zoomed window is selected alone; the others are out of sight; the two fill the
    // view one above the other.
    QTRY_COMPARE(view->Window(1)->x(), view->Window(3)->x());
    EXPECT_EQ(Selected(), "w2");
    EXPECT_EQ(view->Window(0)->x(), -10000);
    EXPECT_GT(view->Window(1)->width(), view->ScrollArea().viewport()->width() / 2);
    // The item names the view's keys: Esc restores, Enter zooms.
    EXPECT_EQ(view->Action(graphcommand::kToggleZoom)->text(), StringTable::Instance().Text(466) + QStringLiteral("\tEsc"));
    EXPECT_FALSE(view->Action(graphcommand::kCloseSelected)->isEnabled());
    test_pictures::Picture(*host, QStringLiteral("graphs-view"), QStringLiteral("zoomed"));

    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->IsZoomed());
    WaitPlaced();
    QTRY_VERIFY(view->Window(1)->x() != view->Window(3)->x());
    EXPECT_EQ(view->Action(graphcommand::kToggleZoom)->text(), StringTable::Instance().Text(465) + QStringLiteral("\tEnter"));
    // Not zoomed, Esc is the window's: nothing changes and nothing is asked.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->IsZoomed());
    EXPECT_EQ(prompts.asked.size(), 3u);
}

TEST_F(ViewTest, ClosingSelectsTheNeighbourAndShiftArrowsWrap)
{
    GoLive();
    AddWindows(4);
    Select({0});
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "w4");
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "w1");
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "w2");

    view->SetModified(false);
    Select({2});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Order(), "w1 w2 w4");
    EXPECT_EQ(Selected(), "w2");
    EXPECT_TRUE(view->IsModified());
    Select({0});
    view->CloseSelected();
    EXPECT_EQ(Order(), "w2 w4");
    EXPECT_EQ(Selected(), "w2");
    WaitPlaced();
    // The closed windows go once their events are over.
    QTRY_COMPARE(view->Content().findChildren<CGraphWnd*>().size(), 2);
}

TEST_F(ViewTest, AThemeChangeRepaintsEveryWindowsFrameAtOnce)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const BConsoleRegEntry_CU registry;
    GoLive();
    AddWindows(2);
    Select({1});
    const auto frameOf = [this](int index) {
        CLabel* title = view->Window(index)->Label(CGraphWnd::kScaleCaption);
        return title->grab().toImage().pixelColor(1, 1);
    };
    const QColor before = frameOf(0);
    for (const int row : {1, 0}) {
        registry.SetDWord(UIUtilities::kThemeRowValue, static_cast<std::uint32_t>(row));
        UIUtilities::DetectTheme();
        view->OnThemeChanged();
        for (const int index : {0, 1}) {
            EXPECT_EQ(frameOf(index), view->Window(index)->GetFrameColour()) << "row " << row << ", window " << index;
        }
        if (row == 1) {
            EXPECT_NE(frameOf(0), before) << "the unselected frame follows the theme";
        }
    }
}

TEST_F(ViewTest, SeveralBandWarningsGiveOneBox)
{
    for (int i = 0; i < 3; ++i) {
        BandWarningSink::Request();
        view->ShowBandWarning();
    }
    QTRY_COMPARE(prompts.AskedIds(), std::vector<int>{460});
    EXPECT_EQ(prompts.asked.front().icon, ShellPrompts::Icon::Warning);
}

TEST_F(ViewTest, FrameQuestionsCloseHelpAndControlPanel)
{
    GoLive();
    AddWindows(2);
    ASSERT_TRUE(view->IsModified());
    prompts.answers = {ShellPrompts::Answer::Cancel, ShellPrompts::Answer::No};
    EXPECT_EQ(view->QueryClose(), CBaseView::kCloseCancelled);
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->QueryClose(), CBaseView::kCloseAgreed);
    EXPECT_FALSE(view->IsModified());
    EXPECT_EQ(view->QueryClose(), CBaseView::kCloseAgreed);
    EXPECT_THAT(prompts.AskedIds(), ElementsAre(464, 464));

    // F1 through the frame: the selected window's topic, else the view's; never the frame's.
    log.clear();
    Select({1});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F1);
    view->ClearSelection();
    QTest::keyClick(view, Qt::Key_F1);
    EXPECT_THAT(frames_test::Lines(log, "help"), ElementsAre("help w2"));
    EXPECT_THAT(frames_test::Lines(log, "view help"), ElementsAre("view help"));
    EXPECT_THAT(helpTopics, IsEmpty());

    // No window selected: the message bar says so, and the view answers that it showed something.
    log.clear();
    EXPECT_TRUE(view->ShowControlPanel());
    EXPECT_THAT(frames_test::Lines(log, "message"), ElementsAre("message 706"));
}

TEST_F(ViewTest, ExportWritesTheSelectedWindowsInDisplayOrder)
{
    AddWindows(4);
    const QStringList titles{QStringLiteral("Alpha"), QStringLiteral("Beta, 2.4 GHz"), QStringLiteral("Gamma"),
                             QStringLiteral("Delta")};
    for (int i = 0; i < 4; ++i)
        view->Window(i)->Label(CGraphWnd::kTitleLabel)->SetText(titles[i]);
    // Selected in another order than shown; the last one not at all.
    Select({2, 0, 1});
    const QString target = data.path() + QStringLiteral("/export.csv");
    saveAnswers->answer = target;
    view->ExportSelected();

    QStringList exported;
    for (const QStringList& row : wintest::ExportCsvRows(target)) {
        if (!row.isEmpty() && titles.contains(row.front()))
            exported.append(row.front());
    }
    EXPECT_EQ(exported, titles.mid(0, 3));
}

TEST_F(ViewTest, FiveWindowsOnANarrowViewScrollSideways)
{
    host->resize(900, 760);
    AddWindows(5);
    QTRY_VERIFY(view->ScrollArea().horizontalScrollBar()->isVisible());
    WaitPlaced();
    const int minimumWidth = graphgrid::MinimumCellSize(false, view->style()->pixelMetric(QStyle::PM_ScrollBarExtent)).width();
    EXPECT_EQ(view->Window(4)->width(), minimumWidth);
    EXPECT_FALSE(view->ScrollArea().verticalScrollBar()->isVisible());
    test_pictures::Picture(*host, QStringLiteral("graphs-view"), QStringLiteral("five-windows-horizontal-bar"));
}

}  // namespace
