// The main window's creation: bars, tabs, panes, message bar, timers and the saved layout.
#include "frame/CMainFrame.h"

#include "app/CLumerinApp.h"
#include "frame/ActiveViewCommands.h"
#include "frame/CMsgControl.h"
#include "frame/MainWindowHelp.h"
#include "pane/ui/CDevicePane.h"
#include "language/LanguageLibrary.h"

#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/KeyboardContextMenu.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/mainwindow/CCustomTabPaintManager.h"
#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPControlSlider.h"
#include "ui/mainwindow/CXTPControlStaticCustom.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"
#include "ui/mainwindow/CXTPCustomPaneManager.h"
#include "ui/mainwindow/MainWindowLayout.h"

#include <algorithm>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace {

constexpr int kWindowClassName = 692;
constexpr int kApplicationTitle = 57344;
constexpr int kDebugTitleSuffix = 781;
constexpr int kMenuBarTitle = 588;
constexpr int kToolBarTitle = 589;
constexpr int kControlPaneTitle = 586;
constexpr int kDevicePaneTitle = 587;
constexpr int kNotConnectedMessage = 423;
constexpr int kMenuId = 128;
constexpr int kToolBarId = 170;
constexpr int kPaneWidth = 220;
constexpr int kSmallScreenPaneWidth = 190;
// Where the window has room (over a quarter of it) the panes open wider than their least width: the
// control panel's captions and values side by side in the console's font.
constexpr int kPaneOpeningWidth = 340;
constexpr double kPaneOpeningShare = 0.27;
constexpr int kPaneHeight = 120;
constexpr int kStartupTimerMs = 20;
constexpr int kPositionSlider = 1157;
constexpr int kPositionLabel = 1158;
constexpr int kSizeLabel = 1159;
constexpr int kSliderWidth = 200;
constexpr int kSliderHeight = 16;
constexpr int kSliderMaximum = 255;
constexpr int kSliderBorder = 3;
constexpr char kDevicePaneName[] = "DeviceTreePane";
constexpr char kToolBarName[] = "StandardToolBar";
constexpr char kMenuBarName[] = "MenuBar";
// The first item of the floor plan's menu, which only a console with the map view shows.
constexpr std::uint32_t kBlankPlanCommand = 32899;

BConsoleRegEntry ProfileKey()
{
    BConsoleRegEntry profile;
    profile.SetRoot(RegRoot::CurrentUser);
    profile.SetSubKey(QString::fromLatin1(CLumerinApp::kProfileKey));
    return profile;
}

}  // namespace

CMainFrame::CMainFrame(Options options, BSensorStateMachine& machine, SnmpAgentPort& snmp, QWidget* parent)
    : CMainFrameBase(machine, snmp, nullptr, parent),
      m_options(options),
      m_snmp(snmp),
      m_actions(this, LanguageLibrary::Current())
{
    m_options.viewCount = std::clamp(m_options.viewCount, 1, kMaxViews);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // The SNMP worker, the session's other user, stops with the window (the base leaves the
    // state machine's listeners).
    m_snmp.StopAndJoin();
    // Frames go before the host part, so none reports to a half-destroyed window.
    for (std::uint32_t command = kFirstViewCommand; command <= kLastViewCommand; ++command) {
        delete GetView(command);
    }
    delete m_messageBar.data();
    // The panes are hidden as the window's base goes: their reports must not reach this part.
    for (QDockWidget* pane : {m_devicePane, static_cast<QDockWidget*>(m_controlBar)}) {
        if (pane != nullptr)
            disconnect(pane, nullptr, this, nullptr);
    }
}

bool CMainFrame::Create()
{
    setObjectName(StringText(kWindowClassName));
    QString title = StringText(kApplicationTitle);
    if (m_options.debug) {
        title += StringText(kDebugTitleSuffix);
    }
    setWindowTitle(title);
    m_plainTitle = title;
    if (const LanguageLibrary* language = LanguageLibrary::Current()) {
        setWindowIcon(QIcon(language->BitmapPath(128)));
    }
    setAcceptDrops(true);
    // Bars and panes cannot be closed from a context menu: their commands show and hide them.
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* status = new CXTPColoredStatusBar(this);
    setStatusBar(status);

    CreateBars();
    if (m_toolBar == nullptr) {
        return false;
    }

    QMdiArea* mdi = GetMdiArea();
    mdi->setObjectName(QStringLiteral("ViewTabs"));
    const QSize screen = m_options.screenSize.value_or(
        QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->size() : QSize(1280, 800));
    if (CCustomTabPaintManager* tabs = CCustomTabPaintManager::Install(*mdi, screen)) {
        tabs->SetCommandIcons([this](std::uint32_t command) {
            QAction* action = m_actions.Find(command);
            return action != nullptr ? action->icon() : QIcon();
        });
    }
    mdi->setTabsMovable(false);
    connect(mdi, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUi(); });
    m_viewCommands = new ActiveViewCommands(*mdi, m_actions, this);

    CreatePanes();
    RestoreLayout();

    m_messageBar = new CMsgControl(m_controlBar);
    m_messageBar->hide();
    ShowMessage(kNotConnectedMessage);

    ConnectCommands();
    qApp->installEventFilter(this);
    new MainWindowHelp(*this);
    // Shift+F10 and the Menu key open the context menu of whatever has the focus.
    new KeyboardContextMenuKeys(this);
    m_statusTimer = startTimer(kStatusTimerMs);
    m_startupTimer = startTimer(kStartupTimerMs);
    UpdateCommandUi();
    return true;
}

void CMainFrame::CreateBars()
{
    const LanguageLibrary* language = LanguageLibrary::Current();
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QString::fromLatin1(kMenuBarName));
    menu->setWindowTitle(StringText(kMenuBarTitle));
    if (language != nullptr) {
        CommandBars::BuildMenuBar(language->MenuPath(kMenuId), *menu, m_actions);
    }
    for (QAction* popup : menu->actions()) {
        if (popup->menu() != nullptr && popup->menu()->actions().contains(m_actions.Find(kBlankPlanCommand))) {
            popup->setVisible(HasView(kMapViewCommand));
        }
    }
    setMenuBar(menu);

    auto* tools = new QToolBar(StringText(kToolBarTitle), this);
    tools->setObjectName(QString::fromLatin1(kToolBarName));
    tools->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    tools->setIconSize(QSize(24, 24));
    const CommandBars::PlaceFactory places = [this](int controlId, QToolBar& bar) { CreateBarPlace(controlId, bar); };
    if (language == nullptr ||
        !CommandBars::BuildToolBar(language->ToolbarPath(kToolBarId), *tools, m_actions, places)) {
        delete tools;
        return;
    }
    addToolBar(Qt::TopToolBarArea, tools);
    m_toolBar = tools;
    // Every command the frame handles exists even when the language's bars leave it out.
    for (std::uint32_t command = kFirstViewCommand; command <= kLastViewCommand; ++command) {
        m_actions.Get(command);
    }
    for (const std::uint32_t command : {32774u, 32777u, 59392u, 57665u, 57667u}) {
        m_actions.Get(command);
    }
}

void CMainFrame::CreateBarPlace(int controlId, QToolBar& bar)
{
    if (controlId == kPositionSlider && m_slider == nullptr) {
        auto* slider = new CTransSliderCtrl(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("c%1").arg(controlId));
        slider->SetControlId(controlId);
        slider->setFixedSize(kSliderWidth + 2 * kSliderBorder, kSliderHeight + 2 * kSliderBorder);
        slider->setContentsMargins(kSliderBorder, kSliderBorder, kSliderBorder, kSliderBorder);
        slider->setRange(0, kSliderMaximum);
        slider->setEnabled(false);
        if (CXTPControlSlider* control = CXTPControlSlider::CreateFromWnd(slider, &bar)) {
            bar.addAction(control);
            m_slider = slider;
        } else {
            delete slider;
        }
    } else if ((controlId == kPositionLabel && m_positionLabel == nullptr) ||
               (controlId == kSizeLabel && m_sizeLabel == nullptr)) {
        auto* label = new CXTPControlStaticCustom(&bar);
        label->setObjectName(QStringLiteral("c%1").arg(controlId));
        QAction* action = bar.addWidget(label);
        action->setVisible(false);
        if (controlId == kPositionLabel) {
            label->setToolTip(StringText(controlId));
            m_positionLabel = label;
            m_positionLabelAction = action;
        } else {
            m_sizeLabel = label;
            m_sizeLabelAction = action;
        }
    }
}

void CMainFrame::CreatePanes()
{
    const QSize screen = m_options.screenSize.value_or(
        QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->size() : QSize(1280, 800));
    const int width = UIUtilities::IsSmallScreen(screen) ? kSmallScreenPaneWidth : kPaneWidth;

    // The device pane lives with the frame, whether its dock shows or not.
    m_deviceTree = new CDevicePane(this);
    m_devicePane = CXTPCustomPaneManager::CreatePane(*this, QString::fromLatin1(kDevicePaneName),
                                                     StringText(kDevicePaneTitle), m_deviceTree, Qt::LeftDockWidgetArea);
    m_devicePane->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_devicePane->setWindowIcon(m_actions.Get(32774)->icon());

    m_controlBar = new CSpectrumControlBar(this);
    m_controlBar->setWindowTitle(StringText(kControlPaneTitle));
    m_controlBar->setWindowIcon(m_actions.Get(32777)->icon());
    addDockWidget(Qt::LeftDockWidgetArea, m_controlBar);
    splitDockWidget(m_devicePane, m_controlBar, Qt::Vertical);
    CXTPCustomPaneMiniWnd::Attach(m_controlBar);

    resizeDocks({m_devicePane, m_controlBar}, {width, width}, Qt::Horizontal);
    for (QDockWidget* pane : {m_devicePane, static_cast<QDockWidget*>(m_controlBar)}) {
        pane->setMinimumWidth(width);
        connect(pane, &QDockWidget::visibilityChanged, this,
                [this, pane](bool visible) { OnDockVisibility(pane, visible); });
    }
    OnDockVisibility(m_devicePane, m_devicePane->isVisible());
}

void CMainFrame::RestoreLayout()
{
    m_layoutRestored = RestoreMainWindowLayout(*this, ProfileKey()).layout;
}

void CMainFrame::SaveLayout() const
{
    SaveMainWindowLayout(*this, ProfileKey());
    // The placement belongs to the console's own key.
    if (!isMinimized()) {
        BConsoleRegEntry_CU().SetBinary(regvalue::kMainWindowPlacement, saveGeometry());
    }
}

void CMainFrame::OpenPanesWide()
{
    // Once the window has its size (a maximised one after the window manager's first resize);
    // a saved layout keeps the user's widths, and a small screen its narrow panes.
    if (m_layoutRestored || m_controlBar->minimumWidth() < kPaneWidth) {
        return;
    }
    const int opening =
        std::clamp(static_cast<int>(width() * kPaneOpeningShare), m_controlBar->minimumWidth(), kPaneOpeningWidth);
    resizeDocks({m_devicePane, m_controlBar}, {opening, opening}, Qt::Horizontal);
}

void CMainFrame::ShowAsLeft()
{
    const std::optional<QByteArray> placement = BConsoleRegEntry_CU().GetBinary(regvalue::kMainWindowPlacement);
    if (placement && restoreGeometry(*placement)) {
        showNormal();
    } else {
        showMaximized();
    }
    // The keyboard starts in the main window, where the view shows which window has it.
    activateWindow();
    BTraceLog(true, kTraceApplication).Trace("Main window shown.\n");
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A first layout shares the left column between the two panes; a saved one is kept.
    if (!m_panesSized && !m_layoutRestored) {
        m_panesSized = true;
        const int half = std::max(kPaneHeight, m_devicePane->height() / 2 + m_controlBar->height() / 2);
        resizeDocks({m_devicePane, m_controlBar}, {half, half}, Qt::Vertical);
    }
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_startupTimer) {
        OpenStartupViews();
    } else if (event->timerId() == m_statusTimer) {
        UpdateCommandUi();
    }
    QMainWindow::timerEvent(event);
}
