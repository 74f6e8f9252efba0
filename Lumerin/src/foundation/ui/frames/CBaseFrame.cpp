#include "ui/frames/CBaseFrame.h"

#include "ports/FrameHost.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseView.h"
#include "ui/frames/FrameActivation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>

#include <memory>

namespace {

bool IsCtrlF4(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F4 && key->modifiers().testFlag(Qt::ControlModifier);
}

bool IsInsideFrame(QObject* receiver)
{
    for (auto* widget = qobject_cast<QWidget*>(receiver); widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<CBaseFrame*>(widget) != nullptr)
            return true;
    }
    return false;
}

// Key presses go straight to the focused widget, deep inside a view, so only an application
// filter sees them all. It exists while a frame does.
class CloseKeyFilter : public QObject {
public:
    static void Retain()
    {
        if (Count()++ == 0 && QCoreApplication::instance() != nullptr) {
            Instance() = std::make_unique<CloseKeyFilter>();
            QCoreApplication::instance()->installEventFilter(Instance().get());
        }
    }
    static void Release()
    {
        if (--Count() == 0)
            Instance().reset();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsCtrlF4(event) || !IsInsideFrame(receiver))
            return false;
        // Accepting the override keeps every shortcut off the key; the press itself is dropped.
        event->accept();
        return true;
    }

private:
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    static std::unique_ptr<CloseKeyFilter>& Instance()
    {
        static std::unique_ptr<CloseKeyFilter> filter;
        return filter;
    }
};

// The system menu's Close carries the platform's close keys (Ctrl+F4 among them).
void RemoveCloseShortcuts(QMenu* menu)
{
    if (menu == nullptr)
        return;
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* action : menu->actions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            if (closeKeys.contains(key) || key == QKeySequence(Qt::CTRL | Qt::Key_F4)) {
                action->setShortcuts({});
                break;
            }
        }
    }
}

}  // namespace

CBaseFrame::CBaseFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    RemoveCloseShortcuts(systemMenu());
    CloseKeyFilter::Retain();
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, &CBaseFrame::ShowViewHelp);
}

void CBaseFrame::ShowViewHelp()
{
    // One F1 for the frame and its view: the view answers first.
    if (!m_view)
        UIUtilities::ShowHelpTopic(CBaseView::kHelpTopic);
    else if (!m_view->ShowHelp())
        UIUtilities::ShowHelpTopic(m_view->HelpTopic());
}

CBaseFrame::~CBaseFrame()
{
    // The frame's own leaving comes first, then the main window forgets it.
    if (m_activation)
        m_activation->FrameGoing(this);
    if (m_viewId != 0) {
        if (FrameHost* host = Host())
            host->ClearView(m_viewId);
    }
    CloseKeyFilter::Release();
}

bool CBaseFrame::SetView(CBaseView* view)
{
    if (view == nullptr)
        return false;
    setWidget(view);
    m_view = view;
    return true;
}

void CBaseFrame::StartView()
{
    if (m_view)
        m_view->StartView();
}

void CBaseFrame::StopView()
{
    if (m_view)
        m_view->StopView();
}

int CBaseFrame::QueryClose()
{
    return m_view ? m_view->QueryClose() : CBaseView::kCloseAgreed;
}

void CBaseFrame::SetViewId(std::uint32_t viewCommand)
{
    m_viewId = viewCommand;
    FindHostAndArea();
}

void CBaseFrame::ReportActivation(bool active)
{
    if (!active && m_view)
        m_view->OnViewDeactivated();
    FindHostAndArea();
    if (FrameHost* host = m_viewId != 0 ? Host() : nullptr) {
        if (active)
            host->RestoreControlPanelState(m_viewId);
        else
            host->SaveControlPanelState(m_viewId);
    }
    // A tab click or the keyboard brings a view forward as the menu does: the view shows its
    // own control panel in place of the one left.
    if (active && m_view)
        m_view->OnViewActivated();
}

bool CBaseFrame::event(QEvent* event)
{
    // Inside addSubWindow, before the area may activate the frame.
    if (event->type() == QEvent::ParentChange)
        FindHostAndArea();
    return QMdiSubWindow::event(event);
}

FrameHost* CBaseFrame::Host() const
{
    const auto host = m_host.lock();
    return host ? *host : nullptr;
}

void CBaseFrame::FindHostAndArea()
{
    if (!m_activation)
        m_activation = FrameActivation::Attach(mdiArea());
    if (auto* host = dynamic_cast<FrameHost*>(window()))
        m_host = host->Lifetime();
}
