// The control-panel host: which panel it shows, what it answers, that it never deletes a panel,
// and a picture of a main window with view frames and the host for review.
#include "FrameTestSupport.h"

#include "common/TestPictures.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace frames_test;

namespace {

// Reaches into the host's own QStackedWidget, because CurrentControl answers null for the empty
// page and so can't show which page is really on top.
QWidget* ShownPage(const CSpectrumControlBar& host)
{
    return host.findChild<QStackedWidget*>()->currentWidget();
}

TEST(CSpectrumControlBar, ShowsOnePanelAtATimeAndAnswersAsTheViewsExpect)
{
    CSpectrumControlBar host;
    host.resize(220, 160);
    host.show();
    QWidget* empty = ShownPage(host);
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    QPointer<QWidget> destroyed = new QWidget;
    // Deleting the widget turns the QPointer null, so ShowControl below receives a null pointer
    // and not a dangling one.
    delete destroyed;

    EXPECT_FALSE(host.HideControl()) << "nothing shown";
    EXPECT_FALSE(host.ShowControl(nullptr));
    EXPECT_FALSE(host.ShowControl(destroyed));
    EXPECT_TRUE(host.ShowControl(first.get()));
    // False here means that nothing changed, not that showing failed: first stays visible and
    // fills the stack.
    EXPECT_FALSE(host.ShowControl(first.get())) << "already shown";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), host.findChild<QStackedWidget*>()->rect()) << "sized to the host";

    // Replaces first without a HideControl in between; the host has to hide the old panel itself.
    EXPECT_TRUE(host.ShowControl(second.get()));
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(host.CurrentControl(), second.get());

    EXPECT_TRUE(host.HideControl());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(ShownPage(host), empty);
    EXPECT_EQ(host.CurrentControl(), nullptr);
    EXPECT_FALSE(host.HideControl());
    // Hiding must also forget the current panel, or this call would answer false as the repeated
    // one above does.
    EXPECT_TRUE(host.ShowControl(first.get())) << "shown again after hiding";
}

TEST(CSpectrumControlBar, APanelDestroyedWhileShownLeavesTheEmptyPage)
{
    CSpectrumControlBar host;
    host.show();
    QWidget* empty = ShownPage(host);
    auto other = std::make_unique<QWidget>();
    // Gives the host a second panel that it could fall back to when the shown one dies, so the
    // check for the empty page means something.
    ASSERT_TRUE(host.ShowControl(other.get()));
    auto* shown = new QWidget;
    ASSERT_TRUE(host.ShowControl(shown));

    delete shown;  // its view went away first
    EXPECT_EQ(ShownPage(host), empty) << "not another view's panel";
    EXPECT_EQ(host.CurrentControl(), nullptr);
    // CurrentControl is already null, yet the host still remembers that a panel was shown. This
    // call uses that memory up, so the next one answers false.
    EXPECT_TRUE(host.HideControl()) << "a panel was shown; it is no window any more";
    EXPECT_FALSE(host.HideControl());
    EXPECT_TRUE(host.ShowControl(other.get()));
}

TEST(CSpectrumControlBar, TheFirstHostIsTheInstanceAndNeverDeletesAPanel)
{
    // Holds only while no other host is alive, so a host left over from another test would fail
    // here.
    ASSERT_EQ(CSpectrumControlBar::GetInstance(), nullptr);
    auto first = std::make_unique<CSpectrumControlBar>();
    CSpectrumControlBar second;
    EXPECT_EQ(CSpectrumControlBar::GetInstance(), first.get());

    // The QPointers turn null if the host deletes a panel, which is how the checks after the reset
    // detect it.
    QPointer<QWidget> panel = new QWidget;
    QPointer<QWidget> hidden = new QWidget;
    // Taken in before it was ever shown, as a window takes its panel in.
    QPointer<QWidget> added = new QWidget;
    first->show();
    EXPECT_FALSE(first->AddControl(nullptr));
    EXPECT_TRUE(first->AddControl(added));
    EXPECT_TRUE(first->isAncestorOf(added));
    EXPECT_FALSE(added->isVisible());
    EXPECT_EQ(first->CurrentControl(), nullptr);
    first->ShowControl(hidden);
    first->ShowControl(panel);
    // The three panels are in different states here: panel is shown, hidden was shown and then
    // replaced, added was never shown. A QWidget deletes its children, so the host has to release
    // each of them before it goes.
    first.reset();
    // The second host is still alive but does not move up to be the instance.
    EXPECT_EQ(CSpectrumControlBar::GetInstance(), nullptr);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(hidden);
    ASSERT_TRUE(added);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(added->parent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    // The panels have no parent now, so the test has to free them.
    delete panel;
    delete hidden;
    delete added;
}

// A view with some content, so the picture shows where the frames end.
QWidget* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TEST(FramePicture, MainWindowWithFramesAndTheControlPanelHost)
{
    Log log;
    // The window keeps references to the table and the log, so both are declared before it and
    // outlive it.
    const ViewFactoryTable factories = TestFactories(log);
    RecordingHost window(factories, log);
    window.setWindowTitle(QStringLiteral("Frames"));
    window.ControlBar().setWindowTitle(QStringLiteral("Control panel"));
    window.show();
    for (std::uint32_t command : {32807u, 32809u, 32810u}) {
        CBaseFrame* frame = window.ActivateView(command);
        ASSERT_NE(frame, nullptr);
        // Adds to the layout that TestView's constructor made, so the caption sits below the line
        // edit and the stretch.
        frame->GetMainView()->layout()->addWidget(Caption(QStringLiteral("view %1").arg(command), frame->GetMainView()));
    }
    window.Area().tileSubWindows();
    // This frame is already open, so the call only activates it and returns it; the count of three
    // subwindows further down relies on that.
    CBaseFrame* active = window.ActivateView(32809);
    QWidget* panel = static_cast<TestView*>(active->GetMainView())->Panel();
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(Caption(QStringLiteral("panel of view 32809"), panel));
    ASSERT_TRUE(active->GetMainView()->ShowControlPanel());
    // Lets the pending layout and paint events run, so the picture shows the tiled frames and the
    // panel at their final sizes.
    QCoreApplication::processEvents();

    const QImage picture = test_pictures::Picture(window, QStringLiteral("console-frames"), QStringLiteral("frames"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(window.Area().subWindowList().size(), 3);

    // Without a panel the host shows its empty page in the theme's gradient.
    ASSERT_TRUE(window.ControlBar().HideControl());
    const QImage empty =
        test_pictures::Picture(window.ControlBar(), QStringLiteral("console-frames"), QStringLiteral("control-panel-empty"));
    // Compares two pixels of one column, so a difference can only come from the vertical
    // direction. In a picture 300 high these are rows 100 and 298.
    const int middle = empty.width() / 2;
    EXPECT_NE(empty.pixelColor(middle, empty.height() / 3), empty.pixelColor(middle, empty.height() - 2))
        << "a vertical gradient";
}

}  // namespace
