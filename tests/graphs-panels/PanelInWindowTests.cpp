// A graph window with its control panel, offscreen with real widgets: windows of the graph
// window tests' kind whose panel is the full standard panel, on a canvas in a view of the frame
// tests' recording main window, whose control bar shows the panel of the window selected alone.
// The window makes and fills its panel, rows edited in the bar reach the window's settings, the
// window and its view; the window's own changes refill the panel; the main window's Ctrl
// shortcuts work from the panel with the bar docked and floating; a picture of it all.

#include "PanelTestSupport.h"

#include "common/ScriptedPrompts.h"
#include "console-frames/FrameTestSupport.h"
#include "graphs-window/WindowTestKind.h"

#include "panels/PanelItemIds.h"
#include "session/BSensorStateMachine.h"
#include "settings/BandWarningSink.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"

#include <Kestor/KestorCallbacks.h>

#include <QAction>
#include <QBoxLayout>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace paneltest;
using namespace panelitem;
using Calls = std::vector<RecordingTarget::Call>;

constexpr std::uint32_t kSpectrumView = 32807;

// A window kind whose panel is the standard panel; it records the setting changes its panel
// tells it, apart by whether the panel was filling.
class PanelKind : public wintest::TestKind {
public:
    using TestKind::TestKind;

    GraphControlPanel* CreateControlPanel() override { return new StandardPanel(*this, *Settings()); }
    int ApplySettingChange(unsigned id, int value) override
    {
        (IsPanelFilling() ? whileFilling : calls).push_back({id, value});
        return 1;
    }
    StandardPanel& Panel() { return dynamic_cast<StandardPanel&>(*GetControlPanel()); }
    CPropGridItem* Row(unsigned id) { return RowWithId(Panel().Grid(), id); }

    Calls calls;
    Calls whileFilling;
};

// The graph view's part: the window selected alone shows its panel in the bar.
class PanelShowingView : public wintest::RecordingView {
public:
    PanelShowingView(wintest::Log& log, QWidget& client, CSpectrumControlBar& bar)
        : RecordingView(log, client), m_bar(bar)
    {
    }

    void Select(CGraphWnd* window, bool exclusive) override
    {
        RecordingView::Select(window, exclusive);
        if (SelectedCount() == 1)
            m_bar.ShowControl(selection.front()->GetControlPanel()->Page());
        else
            m_bar.HideControl();
    }

private:
    CSpectrumControlBar& m_bar;
};

class CountingBandWarnings : public BandWarningSink {
public:
    void ShowBandWarning() override { ++requests; }
    int requests = 0;
};

class PanelInWindow : public ::testing::Test {
protected:
    PanelInWindow()
        : world(testcommon::ProgramBbcManager::ShippedProgramFolder(), AllWifiPlans()),
          factories(frames_test::TestFactories(log)),
          host(std::make_unique<frames_test::RecordingHost>(factories, log))
    {
        ShellPrompts::Install(&prompts);
        host->resize(1120, 700);
        CBaseFrame* frame = host->ActivateView(kSpectrumView);
        frame->showMaximized();
        canvas = new QWidget;
        static_cast<QBoxLayout*>(frame->GetMainView()->layout())->insertWidget(1, canvas, 1);
        view = std::make_unique<PanelShowingView>(log, *canvas, Bar());
        host->show();
        host->resizeDocks({&Bar()}, {300}, Qt::Horizontal);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    ~PanelInWindow() override
    {
        windows.clear();
        host.reset();
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    // A window of the kind on the canvas, made and shown; traces 0 and 1 on.
    PanelKind& AddWindow(const std::string& name, const QRect& geometry)
    {
        auto window = std::make_unique<PanelKind>(log, name);
        EXPECT_TRUE(wintest::CreateShown(*window, *view, *canvas, geometry));
        windows.push_back(std::move(window));
        QApplication::processEvents();
        return *windows.back();
    }

    // Selects the window as a user does: a click on its title row.
    static void ClickTitle(PanelKind& window)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() / 3, 6));
    }

    CSpectrumControlBar& Bar() const { return host->ControlBar(); }

    EnglishLanguageTree language;
    PanelWorld world;
    testcommon::ScriptedPrompts prompts;
    wintest::Log log;
    ViewFactoryTable factories;
    std::unique_ptr<frames_test::RecordingHost> host;
    QWidget* canvas = nullptr;
    std::unique_ptr<PanelShowingView> view;
    std::vector<std::unique_ptr<PanelKind>> windows;
};

TEST_F(PanelInWindow, EachWindowMakesItsPanelAndTheOneSelectedShowsItInTheBar)
{
    PanelKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    PanelKind& b = AddWindow("b", QRect(440, 10, 420, 300));
    for (PanelKind* window : {&a, &b}) {
        SCOPED_TRACE(window->objectName().toStdString());
        StandardPanel& panel = window->Panel();
        EXPECT_EQ(&panel.Settings(), window->Settings());
        EXPECT_TRUE(panel.IsInitialised());
        EXPECT_TRUE(Bar().isAncestorOf(&panel));
        EXPECT_FALSE(panel.isVisible());
        // What the first filling reported came while the window knew the panel was filling;
        // the panel's closing restart came after.
        EXPECT_FALSE(window->whileFilling.empty());
        EXPECT_EQ(window->calls, (Calls{{0x806B, 0}}));
        EXPECT_FALSE(window->IsPanelFilling());
        EXPECT_EQ(window->Row(kBandOrChannel)->GetValue(), QStringLiteral("2.4 GHz"));
    }

    ClickTitle(a);
    EXPECT_EQ(Bar().CurrentControl(), &a.Panel());
    EXPECT_TRUE(a.Panel().isVisible());
    ClickTitle(b);
    EXPECT_EQ(Bar().CurrentControl(), &b.Panel());
    EXPECT_FALSE(a.Panel().isVisible());
    view->Select(&a, false);  // two selected: no panel
    EXPECT_EQ(Bar().CurrentControl(), nullptr);

    // A window that goes takes its panel out of the bar, also while it is shown.
    ClickTitle(b);
    const QPointer<QWidget> page = &b.Panel();
    windows.pop_back();
    view->selection.clear();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(Bar().CurrentControl(), nullptr);
    ClickTitle(a);
    EXPECT_EQ(Bar().CurrentControl(), &a.Panel());
}

TEST_F(PanelInWindow, RowsEditedInTheBarReachTheWindowItsSettingsAndItsView)
{
    PanelKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    PanelKind& b = AddWindow("b", QRect(440, 10, 420, 300));
    ClickTitle(a);
    ShownPanel shown(a.Panel());
    a.calls.clear();
    b.calls.clear();
    log.clear();

    shown.Type(a.Row(kReferenceLevel), QStringLiteral("-50"));
    EXPECT_EQ(a.Settings()->GetRefLevel(), -50);
    EXPECT_EQ(a.calls, (Calls{{0x8071, 0}}));
    // The grid's codes 1 to 5 mark the view modified; nothing else reached the view.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "modified"), static_cast<std::ptrdiff_t>(log.size()));

    ShownPanel::Click(shown.FormControl<QRadioButton>(a.Row(kFirstTrace + 1), kOffRadio));
    EXPECT_FALSE(a.Settings()->GetTrace(1)->IsOn());
    EXPECT_EQ(a.calls, (Calls{{0x8071, 0}, {0x8067, 1}}));

    // The other window and its settings are untouched.
    EXPECT_TRUE(b.calls.empty());
    EXPECT_TRUE(b.Settings()->GetTrace(1)->IsOn());
    EXPECT_EQ(b.Settings()->GetRefLevel(), CGraphSettings::GetDefaultRefLevel());
}

TEST_F(PanelInWindow, TheWindowsOwnChangesRefillItsPanel)
{
    PanelKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    CGraphSettings& settings = *a.Settings();
    auto* centre = dynamic_cast<CPropGridItemEditSpin*>(a.Row(kCentreOrStart));
    auto* span = dynamic_cast<CPropGridItemEditSpin*>(a.Row(kSpanOrStop));
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(span, nullptr);

    // The range fitted to whole resolution steps: the frequency rows follow.
    settings.SetRBW(100'000);
    settings.SetStartStop(2'412'030'000, 2'412'160'000);
    a.NormalizeRange();
    EXPECT_EQ(centre->GetDoubleValue(), 2'412'050'000.0);
    EXPECT_EQ(span->GetDoubleValue(), 300'000.0);

    // A stream that ended switches its trace's row off.
    auto* trace2 = dynamic_cast<CPropGridItemOnOffClr*>(a.Row(kFirstTrace + 1));
    ASSERT_NE(trace2, nullptr);
    EXPECT_EQ(trace2->GetOn(), 1);
    a.StartStream(1);
    ASSERT_TRUE(a.buffers[1]->Notify(kestor::NOTIFY_ERROR, 0));
    QApplication::processEvents();
    EXPECT_EQ(trace2->GetOn(), 0);

    // A session that starts refills the band row; a band no longer monitored asks the view's
    // warning through the window and falls back to the first monitored band.
    CountingBandWarnings warnings;
    BandWarningSink* previous = BandWarningSink::Install(&warnings);
    settings.SetBandId(world.MonitoredBand(QStringLiteral("5 GHz Low")).GetId());
    a.calls.clear();
    ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    EXPECT_EQ(warnings.requests, 0);
    EXPECT_EQ(a.Row(kBandOrChannel)->GetValue(), QStringLiteral("5 GHz Low"));
    EXPECT_NE(std::find(a.calls.begin(), a.calls.end(), RecordingTarget::Call{0x806B, 0}), a.calls.end());

    settings.SetBandId(BBCChannelizationID(QStringLiteral("01234567-89ab-cdef-0123-456789abcdef")));
    a.UpdateControlPanel();
    EXPECT_EQ(warnings.requests, 1);
    EXPECT_EQ(a.Row(kBandOrChannel)->GetValue(), QStringLiteral("2.4 GHz"));
    BandWarningSink::Install(previous);
}

TEST_F(PanelInWindow, CtrlShortcutsOfTheMainWindowWorkFromThePanelDockedAndFloating)
{
    QAction save(host.get());
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    host->addAction(&save);
    int fired = 0;
    QObject::connect(&save, &QAction::triggered, [&fired] { ++fired; });
    PanelKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    ClickTitle(a);

    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        Bar().setFloating(floating);
        QWidget* window = floating ? static_cast<QWidget*>(&Bar()) : host.get();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(Bar().isFloating(), floating);
        ShownPanel shown(a.Panel());
        shown.ClickRow(a.Row(kReferenceLevel), PropGrid::kValueColumn);
        QWidget* edit = a.Row(kReferenceLevel)->GetInplaceEdit();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->hasFocus());

        const int before = fired;
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(fired, before + 1);
    }
}

TEST_F(PanelInWindow, PictureOfAWindowWithItsPanelInTheBar)
{
    PanelKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    AddWindow("b", QRect(440, 10, 420, 300));
    a.Settings()->SetMarkerOn(true);
    a.Panel().FillGrid(kMarker, true);
    ClickTitle(a);
    ShownPanel(a.Panel()).Paint();
    const QImage picture = test_pictures::Picture(*host, QStringLiteral("graphs-panels"), QStringLiteral("window-with-panel"));
    // The bar shows the panel's rows in their own colour.
    const QRect panelArea(a.Panel().mapTo(host.get(), QPoint(0, 0)), a.Panel().size());
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(201, 215, 228), panelArea));
}

}  // namespace
