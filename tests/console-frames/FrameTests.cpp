// View frames in a real MDI area: keys, help, activation reports, closing and the lifetime of
// frames, views and panels.
#include "FrameTestSupport.h"

#include "support/ConsoleRegEntry.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/frames/FrameViews.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <memory>

using namespace frames_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class FramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<RecordingHost>(factories, log);
        host->show();
        host->activateWindow();
        // The key and focus tests need an active window. If it never becomes active, the assertion
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override
    {
        // The window goes first and the deferred deletes follow, while the log that the views
        // refer to still exists.
        host.reset();
        DeleteClosedFrames();
    }

    // The cast holds because every factory in the fixture's table makes a TestView. It must not be
    // used on a frame without a view.
    TestView& ViewOf(CBaseFrame* frame) { return *static_cast<TestView*>(frame->GetMainView()); }
    // Gives the frame's line edit the focus the way a user does, with a click.
    void ClickInto(CBaseFrame* frame)
    {
        QTest::mouseClick(ViewOf(frame).Edit(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The order of these three matters: the factories hold a reference to the log, and the host
    // holds references to both. Destruction runs in reverse, so the host goes first.
    Log log;
    ViewFactoryTable factories = TestFactories(log);
    std::unique_ptr<RecordingHost> host;
};

TEST_F(FramesTest, CtrlF4NeverClosesAViewWhileOtherKeysReachIt)
{
    CBaseFrame* frame = host->ActivateView(32807);
    ASSERT_NE(frame, nullptr);
    // A main-window action on Ctrl+F4 would take the key from the view if the frame let it by.
    int windowCloses = 0;
    auto* closeAction = new QAction(host.get());
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    host->addAction(closeAction);
    // Counts how often the window's own action fires; the frame has to keep this at 0 while its
    // view has the focus.
    QObject::connect(closeAction, &QAction::triggered, [&] { ++windowCloses; });
    ClickInto(frame);
    ASSERT_EQ(QApplication::focusWidget(), ViewOf(frame).Edit());
    QPointer<CBaseFrame> watched = frame;

    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F4, Qt::ControlModifier);
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    // A frame that was closed would still exist until its deferred delete ran, so watched proves
    // something only after this call.
    DeleteClosedFrames();
    ASSERT_TRUE(watched);
    EXPECT_EQ(windowCloses, 0);
    EXPECT_THAT(Lines(log, "clear"), IsEmpty());
    EXPECT_THAT(Lines(log, "key"), IsEmpty());

    // Near misses of the blocked keys: F4 alone, Ctrl with another key, and F4 with Alt. The line
    // edit has no use for them, so they travel up to the view, which logs them.
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F4);
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_THAT(Lines(log, "key"), ElementsAre("key F4 v32807", "key Ctrl+F5 v32807", "key Alt+F4 v32807"));
    // Outside the view windows Ctrl+F4 is an ordinary key.
    auto* outside = new QLineEdit(&host->ControlBar());
    // As the title bar of the dock the line edit is visible and can take the focus, while lying
    // outside the MDI area.
    host->ControlBar().setTitleBarWidget(outside);
    outside->setFocus();
    // The same action fires now, which shows that the count of 0 above was the frame's doing and
    // not an action that can't be triggered.
    QTest::keyClick(outside, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(windowCloses, 1);

    // Qt gives the Close entry of a subwindow's system menu the platform's standard close keys,
    // which can include Ctrl+F4, so the menu is checked as a second way to close.
    for (QAction* action : frame->systemMenu()->actions())
        EXPECT_TRUE(action->shortcuts().isEmpty() || !action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
            << action->text().toStdString();
}

TEST_F(FramesTest, F1AsksTheViewFirstAndOpensTheViewsTopicWhenTheViewHasNone)
{
    std::vector<int> topics;
    // The opener captures topics by reference and is installed process-wide, so the previous one
    // has to be put back before this test returns.
    const auto previous = UIUtilities::SetHelpOpener([&](int topic, const QUrl&) {
        topics.push_back(topic);
        return true;
    });
    CBaseFrame* frame = host->ActivateView(32809);
    ClickInto(frame);
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F1);
    // A view with a topic of its own gets that one.
    ViewOf(frame).helpTopic = 17;
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F1);
    // A view with help of its own answers alone.
    ViewOf(frame).helpAnswer = true;
    QTest::keyClick(ViewOf(frame).Edit(), Qt::Key_F1);
    UIUtilities::SetHelpOpener(previous);
    // Three presses give two topics. The first finds no topic set and falls back to the views'
    // default, the second opens 17, and the third is answered by the view, so the opener isn't
    // called.
    EXPECT_THAT(topics, ElementsAre(CBaseView::kHelpTopic, 17));
    EXPECT_EQ(CBaseView::kHelpTopic, 19);
    EXPECT_THAT(ViewOf(frame).viewLog, ElementsAre("help v32809", "help v32809", "help v32809"));
}

TEST_F(FramesTest, TheViewLeftHearsOfItsDeactivation)
{
    CBaseFrame* first = host->ActivateView(32807);
    CBaseFrame* second = host->ActivateView(32808);
    // Opening the second frame activates it, which is what the first view hears about; the click
    // below then reverses the roles.
    EXPECT_THAT(ViewOf(first).viewLog, ElementsAre("deactivated v32807"));
    EXPECT_THAT(ViewOf(second).viewLog, IsEmpty());
    ClickInto(first);
    EXPECT_THAT(ViewOf(second).viewLog, ElementsAre("deactivated v32808"));
    EXPECT_THAT(ViewOf(first).viewLog, ElementsAre("deactivated v32807"));
}

TEST_F(FramesTest, SwitchingSavesThePaneStateOfTheViewLeftThenRestoresTheOneEntered)
{
    CBaseFrame* first = host->ActivateView(32807);
    CBaseFrame* channels = host->ActivateView(32810);
    ASSERT_EQ(host->Area().activeSubWindow(), channels);
    // The first frame to open saves nothing, as no view was left for it. Each later switch gives a
    // pair, with the save before the restore, so the state of the view left is not overwritten.
    EXPECT_THAT(log, ElementsAre("restore 32807", "save 32807", "restore 32810"));

    log.clear();
    ClickInto(first);
    ASSERT_EQ(host->Area().activeSubWindow(), first);
    ClickInto(channels);
    host->ActivateView(32810);  // already active: no report
    EXPECT_THAT(log, ElementsAre("save 32810", "restore 32807", "save 32807", "restore 32810"));
}

TEST_F(FramesTest, AFrameWithoutViewIdReportsNothingUntilItHasOne)
{
    CBaseFrame* numbered = host->ActivateView(32808);
    auto* unnumbered = factories.CreateFrame(32811);
    host->Area().addSubWindow(unnumbered);
    unnumbered->show();
    host->Area().setActiveSubWindow(unnumbered);
    host->Area().setActiveSubWindow(numbered);
    host->Area().setActiveSubWindow(unnumbered);
    unnumbered->close();
    DeleteClosedFrames();
    // Only the numbered frame appears. It is restored on opening, saved when the other frame
    // becomes active, restored, saved again, and restored once more when the other closes. That
    // close logs no "clear" either, since the frame has no id.
    EXPECT_THAT(log, ElementsAre("restore 32808", "save 32808", "restore 32808", "save 32808", "restore 32808"));

    log.clear();
    auto* late = factories.CreateFrame(32811);
    host->Area().addSubWindow(late);
    late->show();  // activated while its id is still 0
    late->SetViewId(32811);
    host->Area().setActiveSubWindow(numbered);
    // The activation of late went unreported, so there is no "restore 32811", and setting the id
    // later doesn't make up for it. Leaving it is reported, because the id is known by then.
    EXPECT_THAT(log, ElementsAre("save 32808", "save 32811", "restore 32808"));
}

TEST_F(FramesTest, ClosingAFrameClearsItOnceAndItsCommandOpensAFreshFrame)
{
    CBaseFrame* first = host->ActivateView(32807);
    host->ActivateView(32808);
    ClickInto(first);
    log.clear();

    // Watched rather than compared by address: a new view may well get the old one's memory.
    const QPointer<TestView> oldView = &ViewOf(first);
    first->close();
    DeleteClosedFrames();
    EXPECT_TRUE(oldView.isNull());
    // On close the neighbour is activated before the frame is cleared. The outright delete below
    // gives the other order, with the clear before the neighbour's restore, so code in the host
    // can't rely on either.
    EXPECT_THAT(log, ElementsAre("save 32807", "restore 32808", "clear 32807"));
    EXPECT_EQ(host->GetView(32807), nullptr);

    CBaseFrame* reopened = host->ActivateView(32807);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(host->GetView(32807), reopened);
    EXPECT_EQ(reopened->GetViewId(), 32807u);

    // Deleting the active frame outright reports its leaving before it is cleared.
    log.clear();
    delete reopened;
    EXPECT_THAT(log, ElementsAre("save 32807", "clear 32807", "restore 32808"));
}

TEST_F(FramesTest, FramesOutlivingTheMainWindowCallNothingOnIt)
{
    host->ActivateView(32807);
    host->ActivateView(32809);
    log.clear();
    // The frames are destroyed as children of the window, when its host part no longer exists.
    // Each of them would normally report a save or a clear here, so the empty log shows that they
    // noticed. TearDown then resets a null pointer, which does nothing.
    host.reset();  // its frames go with it, after its host part
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(TestView::Live(), 0);
}

TEST_F(FramesTest, FrameForwardsToItsViewAndAgreesToCloseWithoutOne)
{
    CBaseFrame* frame = host->ActivateView(32807);
    log.clear();
    frame->StartView();
    frame->StopView();
    EXPECT_EQ(frame->QueryClose(), 1);
    EXPECT_THAT(log, ElementsAre("start v32807", "stop v32807", "query v32807"));

    // A frame without a view must accept the same calls: start and stop do nothing, and closing is
    // agreed to with 1, so it can't block the close loop.
    CBaseFrame empty;
    EXPECT_FALSE(empty.SetView(nullptr));
    EXPECT_EQ(empty.GetMainView(), nullptr);
    EXPECT_EQ(empty.GetViewId(), 0u);
    empty.StartView();
    empty.StopView();
    EXPECT_EQ(empty.QueryClose(), 1);
    CBaseView plain;  // the defaults
    EXPECT_EQ(plain.QueryClose(), CBaseView::kCloseAgreed);
    EXPECT_FALSE(plain.ShowControlPanel());
}

TEST_F(FramesTest, OneViewAnsweringCancelStopsTheCloseLoop)
{
    struct Case {
        const char* what;
        std::vector<int> answers;
        int result;
        // How many views are asked before the loop ends. With the answers 1, 2, 1 the second view
        // cancels, so the third is not asked and the count is 2.
        std::size_t asked;
    };
    const std::vector<Case> cases = {
        {"all agree", {1, 1, 1}, 1, 3},
        {"second cancels", {1, 2, 1}, 2, 2},
        {"first cancels", {2, 1}, 2, 1},
        {"other answers go on", {0, 6, 1}, 1, 3},
        {"no views", {}, 1, 0},
    };
    for (const Case& c : cases) {
        // Declared before the area, because the views in the area refer to it and must be
        // destroyed first.
        Log answers;
        QMdiArea area;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            auto* frame = new CBaseFrame;
            frame->SetView(new TestView(answers, std::to_string(i), c.answers[i]));
            area.addSubWindow(frame);
        }
        EXPECT_EQ(FrameViews::QueryCloseAll(area), c.result) << c.what;
        EXPECT_EQ(Lines(answers, "query").size(), c.asked) << c.what;
    }
}

TEST_F(FramesTest, AThemeChangeRereadsTheThemeBeforeTellingEveryView)
{
    QTemporaryDir config(QStringLiteral(TEST_BINARY_DIR "/console-frames-XXXXXX"));
    ASSERT_TRUE(config.isValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Has to happen before the theme row is written, so that the configuration folder is the
    // temporary one by then.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    host->ActivateView(32807);
    host->ActivateView(32809);
    BConsoleRegEntry_CU().SetDWord(UIUtilities::kThemeRowValue, 2);
    log.clear();

    // Row 2 is only stored so far and not yet read. The views log the row current when they are
    // told, so "row 2" appears only if the broadcast rereads the theme first.
    FrameViews::BroadcastThemeChange(host->Area());

    BConsoleRegEntry_CU().SetDWord(UIUtilities::kThemeRowValue, 0);
    // The theme is shared by the whole process, so it is read again from the reset row before
    // later tests run.
    UIUtilities::DetectTheme();
    // A null value means the variable was not set before, so it is removed again and not set to an
    // empty text.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_THAT(log, ElementsAre("theme v32807 row 2", "theme v32809 row 2"));
}

TEST_F(FramesTest, ReopeningAViewAHundredTimesLeavesNothingBehind)
{
    // This frame stays open throughout, so the counts below are 2 views during a round and 1 after
    // it.
    host->ActivateView(32808);
    DeleteClosedFrames();
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    for (int round = 0; round < 100; ++round) {
        CBaseFrame* frame = host->ActivateView(32807);
        ASSERT_NE(frame, nullptr);
        // With the panel in the host, each round also covers a view that goes away while its panel
        // is on show.
        ASSERT_TRUE(ViewOf(frame).ShowControlPanel());
        ASSERT_EQ(TestView::Live(), 2);
        // Even rounds take the deferred path through close, odd rounds the immediate delete; both
        // must clean up completely.
        if (round % 2 == 0)
            frame->close();
        else
            delete frame;
        DeleteClosedFrames();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(TestView::Live(), 1);
    EXPECT_EQ(TestView::LivePanels(), 1);
    // One clear for each round, so neither way of ending a frame reports twice or not at all.
    EXPECT_EQ(Lines(log, "clear").size(), 100u);
    EXPECT_EQ(host->ControlBar().CurrentControl(), nullptr);
}

}  // namespace
