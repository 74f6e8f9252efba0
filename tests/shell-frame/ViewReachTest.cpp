// Every view within reach of a live console, as a user reaches it: each view opens from the View
// menu and the tool bar, with and without the map view; the control panel shows the panel of the
// view brought forward by menu, tool bar, tab click or Ctrl+Tab, never one of a view left behind;
// the background menu of a graph view opens once per right-click; the graph views' commands work
// from the menu bar and their keys; no two entries of a menu share a mnemonic; Shift+F10 and the
// Menu key open the menu of what has the focus; Tab reaches every window, the tree and the control
// panel with the focus drawn.
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"

#include "airtraffic/ui/CAirTrafficControlPanel.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "devices/ui/CDevicesView.h"
#include "devices/ui/CDevicesViewControl.h"
#include "finder/ui/CDevFinderView.h"
#include "finder/ui/CDevFinderViewControl.h"
#include "map/ui/CMapView.h"
#include "map/ui/CMapViewControl.h"
#include "pane/ui/CDevicePane.h"
#include "pane/ui/CDeviceTreeCtrl.h"
#include "spectrum/ui/CSpectrumView.h"
#include "window/GraphControlPanel.h"

#include "common/ExportAnswers.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "common/TestPictures.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/propgrid/PropGrid.h"
#include "window/ui/CGraphWnd.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QImageReader>
#include <QKeySequence>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <memory>

namespace viewreach {
namespace {

using shelltest::ShellTestEnv;
using ::testing::NiceMock;

constexpr std::uint32_t kSpectrum1 = 32807;
constexpr std::uint32_t kSpectrum2 = 32808;
constexpr std::uint32_t kDevices = 32809;
constexpr std::uint32_t kChannels = 32810;
constexpr std::uint32_t kFinder = 32811;
constexpr std::uint32_t kMap = 32812;
constexpr std::uint32_t kAirTraffic = 32813;
constexpr std::uint32_t kViewMenuTitle = 29201;
constexpr std::uint32_t kGraphsMenuTitle = 29205;
constexpr std::uint32_t kFloorPlanMenuTitle = 29206;
constexpr std::uint32_t kPowerVsFrequency = 32787;
constexpr std::uint32_t kSweptSpectrogram = 32785;
constexpr std::uint32_t kCopy = 32873;
constexpr std::uint32_t kPaste = 32874;

// A console started as the program starts it, live on a fake session.
class LiveConsole {
public:
    explicit LiveConsole(ShellTestEnv& env, bool mapView)
    {
        BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, mapView ? 1 : 0);
        library.live = &live;
        CLumerinApp::Options options = env.AppOptions();
        app = std::make_unique<CLumerinApp>(options);
        started = app->InitInstance({});
        frame = app->GetMainWindow();
        if (!started || frame == nullptr)
            return;
        frame->OpenStartupViews();
        started = BSensorStateMachine::GetInstance().GoLive(QString(), false) == BSensorStateMachine::kDone;
        frame->show();
        QApplication::processEvents();
    }
    ~LiveConsole()
    {
        if (frame != nullptr && frame->isVisible())
            frame->close();
        app->DeleteMainWindow();
        app->ExitInstance();
    }

    QMenu* Popup(std::uint32_t titleId) const
    {
        const QString title = StringTable::Instance().Text(static_cast<int>(titleId));
        for (QAction* action : frame->menuBar()->actions()) {
            if (action->menu() != nullptr && action->text() == title)
                return action->menu();
        }
        return nullptr;
    }
    QTabBar* Tabs() const { return frame->MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly); }
    template <typename View>
    View* ViewOf(std::uint32_t command) const
    {
        CBaseFrame* view = frame->GetView(command);
        return view != nullptr ? qobject_cast<View*>(view->GetMainView()) : nullptr;
    }
    QWidget* ShownPanel() const { return frame->ControlBar()->isHidden() ? nullptr : frame->ControlBar()->CurrentControl(); }

    NiceMock<testcommon::FakeKestor> live;
    NiceMock<testcommon::FakeSessionLibrary> library;
    std::unique_ptr<CLumerinApp> app;
    bool started = false;
    QPointer<CMainFrame> frame;
};

QWidget* SelectedWindowPanel(CSpectrumView* view)
{
    if (view == nullptr || !view->HasSingleSelection())
        return nullptr;
    GraphControlPanel* panel = view->Window(view->SelectionModel().Selection().front())->GetControlPanel();
    return panel != nullptr ? panel->Page() : nullptr;
}

TEST(ViewReach, EveryViewOpensFromTheViewMenuAndTheToolBarWithItsTabNamed)
{
    for (const bool mapView : {false, true}) {
        SCOPED_TRACE(mapView ? "with the map view" : "without the map view");
        ShellTestEnv env;
        LiveConsole console(env, mapView);
        ASSERT_TRUE(console.started);
        CMainFrame& frame = *console.frame;
        frame.UpdateCommandUi();
        QMenu* viewMenu = console.Popup(kViewMenuTitle);
        ASSERT_NE(viewMenu, nullptr);
        for (const std::uint32_t command : {kSpectrum1, kSpectrum2, kDevices, kChannels, kFinder, kMap, kAirTraffic}) {
            SCOPED_TRACE(command);
            QAction* action = frame.Action(command);
            ASSERT_NE(action, nullptr);
            const bool present = command != kMap || mapView;
            EXPECT_TRUE(viewMenu->actions().contains(action));
            QWidget* button = frame.ToolBar()->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(action->isVisible(), present);
            EXPECT_EQ(action->isEnabled(), present);
            EXPECT_EQ(button->isVisibleTo(frame.ToolBar()), present);
            if (!present)
                continue;
            // From the menu, then from the tool bar after another view was chosen.
            frame.ActivateView(command == kSpectrum1 ? kSpectrum2 : kSpectrum1);
            action->trigger();
            QApplication::processEvents();
            EXPECT_EQ(frame.ActiveViewCommand(), command);
            frame.ActivateView(command == kSpectrum1 ? kSpectrum2 : kSpectrum1);
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(frame.ActiveViewCommand(), command);
            // Its tab names it and shows its icon, as every other tab does.
            CBaseFrame* view = frame.GetView(command);
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->windowTitle().isEmpty());
            EXPECT_FALSE(view->windowTitle().contains(QLatin1String("Untitled")));
            EXPECT_FALSE(view->windowIcon().isNull());
            const int tab = static_cast<int>(frame.MdiArea()->subWindowList().indexOf(view));
            EXPECT_EQ(console.Tabs()->tabText(tab), view->windowTitle());
        }
        EXPECT_EQ(frame.GetView(kAirTraffic)->GetMainView(), console.ViewOf<CAirTrafficView>(kAirTraffic));
        EXPECT_EQ(frame.GetView(kMap) != nullptr, mapView);
        if (mapView) {
            frame.ActivateView(kDevices);
            QApplication::processEvents();
            EXPECT_FALSE(test_pictures::Picture(frame, "shell-frame", "view-reach-tabs").isNull());
        }
    }
}

TEST(ViewReach, ControlPanelBelongsToTheViewBroughtForwardByAnyPath)
{
    ShellTestEnv env;
    LiveConsole console(env, true);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    auto* spectrum1 = console.ViewOf<CSpectrumView>(kSpectrum1);
    auto* spectrum2 = console.ViewOf<CSpectrumView>(kSpectrum2);
    ASSERT_NE(spectrum1, nullptr);
    ASSERT_NE(spectrum2, nullptr);
    frame.ActivateView(kSpectrum1);
    ASSERT_TRUE(spectrum1->AddGraphWindow(kPowerVsFrequency));
    frame.ActivateView(kSpectrum2);
    ASSERT_TRUE(spectrum2->AddGraphWindow(kSweptSpectrogram));
    frame.ActivateView(kAirTraffic);
    QApplication::processEvents();

    // What each view shows in the pane; the channels view closes it.
    const std::map<std::uint32_t, QWidget*> panels = {
        {kSpectrum1, SelectedWindowPanel(spectrum1)},
        {kSpectrum2, SelectedWindowPanel(spectrum2)},
        {kDevices, console.ViewOf<CDevicesView>(kDevices)->Panel()},
        {kChannels, nullptr},
        {kFinder, console.ViewOf<CDevFinderView>(kFinder)->Panel()},
        {kMap, console.ViewOf<CMapView>(kMap)->Panel()},
        {kAirTraffic, console.ViewOf<CAirTrafficView>(kAirTraffic)->Panel()},
    };
    ASSERT_NE(panels.at(kSpectrum1), nullptr);
    ASSERT_NE(panels.at(kSpectrum2), nullptr);
    ASSERT_NE(panels.at(kSpectrum1), panels.at(kSpectrum2));

    const std::vector<std::uint32_t> order = {kSpectrum1, kSpectrum2, kDevices, kChannels, kFinder, kMap, kAirTraffic};
    const auto previousOf = [&order](std::uint32_t command) {
        const auto at = std::find(order.begin(), order.end(), command);
        return at == order.begin() ? order.back() : *(at - 1);
    };
    using Path = std::function<void(std::uint32_t command)>;
    const std::vector<std::pair<const char*, Path>> paths = {
        {"menu", [&](std::uint32_t command) { frame.Action(command)->trigger(); }},
        {"tool bar",
         [&](std::uint32_t command) {
             QTest::mouseClick(frame.ToolBar()->widgetForAction(frame.Action(command)), Qt::LeftButton);
         }},
        {"tab",
         [&](std::uint32_t command) {
             QTabBar* tabs = console.Tabs();
             const int tab = static_cast<int>(frame.MdiArea()->subWindowList().indexOf(frame.GetView(command)));
             QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
         }},
        {"Ctrl+Tab",
         [&](std::uint32_t) {
             QWidget* focus = frame.GetView(frame.ActiveViewCommand())->GetMainView();
             QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, bringForward] : paths) {
        for (const std::uint32_t command : order) {
            SCOPED_TRACE(std::string(name) + " to " + std::to_string(command));
            // Ctrl+Tab steps from the view before it in tab order; the others come from there too.
            frame.ActivateView(previousOf(command));
            QApplication::processEvents();
            ASSERT_EQ(frame.ActiveViewCommand(), previousOf(command));
            bringForward(command);
            QApplication::processEvents();
            ASSERT_EQ(frame.ActiveViewCommand(), command);
            if (command == kChannels) {
                EXPECT_TRUE(frame.ControlBar()->isHidden());
            } else {
                EXPECT_EQ(console.ShownPanel(), panels.at(command));
            }
        }
    }
    EXPECT_FALSE(test_pictures::Picture(frame, "shell-frame", "view-reach-panel").isNull());
}

// Counts the menus shown; each one is closed as it opens, as Escape would.
class MenuCounter : public QObject {
public:
    int shown = 0;
    // The last menu shown and its entries' texts.
    QPointer<QMenu> last;
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched) != nullptr) {
            ++shown;
            last = static_cast<QMenu*>(watched);
            texts.clear();
            for (const QAction* action : last->actions())
                texts << action->text();
            QTimer::singleShot(0, static_cast<QMenu*>(watched), &QMenu::close);
        }
        return false;
    }
};

TEST(ViewReach, BackgroundMenuOpensOncePerRightClick)
{
    ShellTestEnv env;
    LiveConsole console(env, false);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    frame.ActivateView(kSpectrum1);
    QApplication::processEvents();
    auto* view = console.ViewOf<CSpectrumView>(kSpectrum1);
    ASSERT_NE(view, nullptr);
    MenuCounter counter;
    qApp->installEventFilter(&counter);
    QWidget* background = view->ScrollArea().viewport();
    QTest::mouseClick(background, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(counter.shown, 1);
    QTest::mouseClick(background, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(counter.shown, 2);
    qApp->removeEventFilter(&counter);
}

TEST(ViewReach, GraphCommandsWorkFromTheMenuBarAndTheirKeys)
{
    ShellTestEnv env;
    LiveConsole console(env, false);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    QMenu* graphs = console.Popup(kGraphsMenuTitle);
    ASSERT_NE(graphs, nullptr);
    // The kinds sit in the Add Plot and Add Chart submenus.
    QMenu* plots = nullptr;
    for (QAction* item : graphs->actions()) {
        if (item->menu() != nullptr && item->menu()->actions().contains(frame.Action(kPowerVsFrequency)))
            plots = item->menu();
    }
    EXPECT_NE(plots, nullptr);
    EXPECT_EQ(frame.Action(kCopy)->shortcut(), QKeySequence(QKeySequence::Copy));

    // Not for a view without graph windows.
    frame.ActivateView(kDevices);
    frame.UpdateCommandUi();
    EXPECT_FALSE(frame.Action(kPowerVsFrequency)->isEnabled());

    frame.ActivateView(kSpectrum2);
    frame.UpdateCommandUi();
    auto* view = console.ViewOf<CSpectrumView>(kSpectrum2);
    ASSERT_TRUE(frame.Action(kPowerVsFrequency)->isEnabled());
    frame.Action(kPowerVsFrequency)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(view->GetWindowCount(), 1);
    EXPECT_EQ(console.ShownPanel(), SelectedWindowPanel(view));

    // Ctrl+C, then Ctrl+V: a second window like the first; Ctrl+X takes the selected one away.
    QWidget* focus = view;
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(frame.Action(kPaste)->isEnabled());
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(view->GetWindowCount(), 2);
    QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(view->GetWindowCount(), 1);
    // The other spectrum view is left alone.
    EXPECT_EQ(console.ViewOf<CSpectrumView>(kSpectrum1)->GetWindowCount(), 0);
}

// The letter after the single '&' of a menu text, lower case; none for a text without one.
QChar MnemonicOf(const QString& text)
{
    const QString shown = text.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype at = shown.indexOf(u'&'); at >= 0 && at + 1 < shown.size(); at = shown.indexOf(u'&', at + 2)) {
        if (shown[at + 1] != u'&')
            return shown[at + 1].toLower();
    }
    return {};
}

// Every entry of the menu and of its submenus has a letter no other entry of the same menu has;
// extra: texts an entry shows at other times.
void ExpectUniqueMnemonics(const QMenu& menu, const QStringList& extra = {})
{
    SCOPED_TRACE(menu.title().toStdString());
    std::map<QChar, QString> taken;
    QStringList texts = extra;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->menu() != nullptr)
            ExpectUniqueMnemonics(*action->menu());
    }
    for (const QString& text : texts) {
        const QChar letter = MnemonicOf(text);
        EXPECT_FALSE(letter.isNull()) << text.toStdString();
        if (letter.isNull())
            continue;
        const auto [at, fresh] = taken.emplace(letter, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString();
    }
}

TEST(ViewReach, NoTwoEntriesOfAMenuShareAMnemonic)
{
    ShellTestEnv env;
    LiveConsole console(env, true);
    ASSERT_TRUE(console.started);
    QMenuBar& bar = *console.frame->menuBar();
    QMenu titles;
    for (QAction* popup : bar.actions()) {
        ASSERT_NE(popup->menu(), nullptr);
        titles.addAction(popup->text());
        // The zoom item says "Restore All Windows" while zoomed.
        const bool graphs = popup->text() == StringTable::Instance().Text(static_cast<int>(kGraphsMenuTitle));
        ExpectUniqueMnemonics(*popup->menu(), graphs ? QStringList{StringTable::Instance().Text(466)} : QStringList{});
    }
    ExpectUniqueMnemonics(titles);
    // The spectrum view's own menu, with the same commands.
    console.frame->ActivateView(kSpectrum1);
    auto* view = console.ViewOf<CSpectrumView>(kSpectrum1);
    ASSERT_NE(view, nullptr);
    MenuCounter counter;
    qApp->installEventFilter(&counter);
    view->ShowViewContextMenu(QPoint(10, 10));
    qApp->removeEventFilter(&counter);
    ASSERT_NE(counter.last, nullptr);
    ExpectUniqueMnemonics(*counter.last, {StringTable::Instance().Text(466)});
}

// The console with a window of a graph kind in the second spectrum view, the view holding the
// keyboard focus.
CSpectrumView* ViewWithWindows(LiveConsole& console, int windows)
{
    CMainFrame& frame = *console.frame;
    frame.ActivateView(kSpectrum2);
    frame.UpdateCommandUi();
    for (int n = 0; n < windows; ++n)
        frame.Action(kSweptSpectrogram)->trigger();
    QApplication::processEvents();
    auto* view = console.ViewOf<CSpectrumView>(kSpectrum2);
    if (view == nullptr || view->GetWindowCount() != windows)
        return nullptr;
    // The control panel follows the selection once the session runs, which a slow machine
    // reaches some events after going live: keys sent before would race its arrival.
    GraphControlPanel* panel = view->Window(windows - 1)->GetControlPanel();
    if (panel == nullptr || !QTest::qWaitFor([&] { return console.ShownPanel() == panel->Page(); }))
        return nullptr;
    QApplication::setActiveWindow(&frame);
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return QApplication::focusWidget() == view ? view : nullptr;
}

// A key pressed where the focus is; a closed menu may have left the window inactive, without
// a focus widget: the window then takes it back, with the focus where it was.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* focusFirst = nullptr)
{
    static QPointer<QWidget> lastFocus;
    if (focusFirst != nullptr)
        lastFocus = focusFirst;
    else if (QApplication::focusWidget() != nullptr)
        lastFocus = QApplication::focusWidget();
    if (QApplication::focusWidget() != lastFocus && lastFocus != nullptr) {
        QApplication::setActiveWindow(lastFocus->window());
        lastFocus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
}

// A live console whose second spectrum view holds windows and the keyboard focus.
struct FocusedSpectrum {
    explicit FocusedSpectrum(int windows) : view(console.started ? ViewWithWindows(console, windows) : nullptr) {}
    ShellTestEnv env;
    LiveConsole console{env, false};
    CSpectrumView* view;
};

TEST(ViewReach, ShiftF10AndTheMenuKeyOpenTheMenuOfWhatHasTheFocus)
{
    FocusedSpectrum keys(1);
    CSpectrumView* view = keys.view;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasSingleSelection());
    MenuCounter counter;
    qApp->installEventFilter(&counter);
    // The selected window's own menu, opened over its drawing area.
    const QString exportText = StringTable::Instance().Text(32854);
    Press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(counter.texts.value(0), exportText);
    Press(Qt::Key_Menu, Qt::NoModifier, view);
    EXPECT_EQ(counter.shown, 2);
    // With no window selected: the view's own menu.
    view->ClearSelection();
    Press(Qt::Key_F10, Qt::ShiftModifier, view);
    EXPECT_EQ(counter.shown, 3);
    EXPECT_TRUE(counter.texts.contains(StringTable::Instance().Text(32781).section(u'\n', 0, 0)));

    // The device tree: its current item's menu, asked at that item. Once devices have come (a
    // slow machine gets there first) that menu opens too, and the counter closes it.
    CDeviceTreeCtrl* tree = CDevicePane::GetInstance()->Tree();
    QSignalSpy asked(tree, &CDeviceTreeCtrl::RightClicked);
    Press(Qt::Key_Menu, Qt::NoModifier, tree);
    qApp->removeEventFilter(&counter);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<TreeItemId>(), tree->IdOf(tree->currentItem()));
}

TEST(ViewReach, TabGoesFromTheSelectedWindowToTheTreeAndItsControlPanelWithTheFocusDrawn)
{
    constexpr int kWindows = 4;
    constexpr int kLast = kWindows - 1;
    FocusedSpectrum keys(kWindows);
    CSpectrumView* view = keys.view;
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = *keys.console.frame;
    // The last window was added last and is selected; Shift+Left goes back through every
    // window, press by press, to the first.
    ASSERT_TRUE(view->IsWindowSelected(kLast));
    EXPECT_TRUE(view->Window(kLast)->IsFocusFrameShown());
    for (int window = kLast - 1; window >= 0; --window) {
        Press(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(view->IsWindowSelected(window)) << window;
    }
    EXPECT_TRUE(view->Window(0)->IsFocusFrameShown());
    EXPECT_FALSE(view->Window(1)->IsFocusFrameShown());
    test_pictures::Picture(*view, QStringLiteral("shell-frame"), QStringLiteral("graph-window-focus"));
    // Enter zooms the selection and Esc restores; with none selected Tab, like Shift+Right,
    // starts at the first window; Shift+Right goes round every window from there.
    Press(Qt::Key_Return);
    EXPECT_TRUE(view->IsZoomed());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(view->IsZoomed());
    view->ClearSelection();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(view->IsWindowSelected(0));
    EXPECT_EQ(QApplication::focusWidget(), view);
    view->ClearSelection();
    Press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(view->IsWindowSelected(0));
    for (const int window : {1, 2, 3, 0, 1}) {
        Press(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_TRUE(view->IsWindowSelected(window)) << window;
    }
    // From a window that is not the last, Tab goes to the device tree and then to that
    // window's control panel: no other window is selected on the way.
    constexpr int kChosen = 1;
    Press(Qt::Key_Tab);
    EXPECT_TRUE(frame.DevicePane()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(view->Window(kChosen)->IsFocusFrameShown());
    // The focus the view asks back a moment after a selection stays where Tab took it.
    QTest::qWait(CGraphView::kFocusDelayMs * 2);
    EXPECT_TRUE(frame.DevicePane()->isAncestorOf(QApplication::focusWidget()));
    Press(Qt::Key_Tab);
    CSpectrumControlBar* bar = frame.ControlBar();
    EXPECT_TRUE(bar->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(view->HasSingleSelection());
    EXPECT_TRUE(view->IsWindowSelected(kChosen));
    auto* grid = qobject_cast<PropGrid*>(QApplication::focusWidget());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(bar->CurrentControl(), view->Window(kChosen)->GetControlPanel()->Page());
    QTRY_VERIFY(grid->currentItem() != nullptr);
    Press(Qt::Key_Down);
    test_pictures::Picture(*bar, QStringLiteral("shell-frame"), QStringLiteral("control-panel-focus"));
    // Shift+Tab comes back the same way.
    while (bar->isAncestorOf(QApplication::focusWidget()))
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(frame.DevicePane()->isAncestorOf(QApplication::focusWidget()));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_TRUE(view->Window(kChosen)->IsFocusFrameShown());
    EXPECT_TRUE(view->HasSingleSelection());
}

TEST(ViewReach, FloorPlanMenuTakesTheMapsToolsAndSavesTheMap)
{
    for (const bool mapView : {false, true}) {
        ShellTestEnv env;
        LiveConsole console(env, mapView);
        ASSERT_TRUE(console.started);
        CMainFrame& frame = *console.frame;
        QMenu* floorPlan = console.Popup(kFloorPlanMenuTitle);
        ASSERT_NE(floorPlan, nullptr);
        EXPECT_EQ(floorPlan->menuAction()->isVisible(), mapView);
        if (!mapView)
            continue;
        frame.ActivateView(kMap);
        frame.UpdateCommandUi();
        auto* map = console.ViewOf<CMapView>(kMap);
        ASSERT_NE(map, nullptr);
        // The tools show which one is chosen; the reading tool waits for a scale.
        EXPECT_TRUE(frame.Action(CMapView::kSelectTool)->isChecked());
        EXPECT_FALSE(frame.Action(CMapView::kReadingTool)->isEnabled());
        frame.Action(CMapView::kZoomTool)->trigger();
        EXPECT_TRUE(map->Command(CMapView::kZoomTool)->isChecked());
        EXPECT_TRUE(frame.Action(CMapView::kZoomTool)->isChecked());
        EXPECT_FALSE(frame.Action(CMapView::kSelectTool)->isChecked());

        const QString saved = QString::fromStdString(env.Path("map.png").string());
        std::unique_ptr<UiPrompts> previous =
            UIUtilities::SetPrompts(std::make_unique<testcommon::SaveAnswer>(saved));
        frame.Action(CMapView::kSaveMap)->trigger();
        UIUtilities::SetPrompts(std::move(previous));
        QImageReader reader(saved);
        EXPECT_EQ(reader.size(), map->size());
        // Not for another view.
        frame.ActivateView(kDevices);
        EXPECT_FALSE(frame.Action(CMapView::kSaveMap)->isEnabled());
    }
}

}  // namespace
}  // namespace viewreach
