#include "frame/MainWindowHelp.h"

#include "devices/ui/CDevicesView.h"
#include "frame/CMainFrame.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"
#include "view/ui/CGraphView.h"
#include "window/ui/CGraphWnd.h"  // CGraphView.h holds a QPointer to it

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcutEvent>
#include <QWidget>

namespace {

bool IsInsideViewFrame(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<const CBaseFrame*>(widget) != nullptr)
            return true;
    }
    return false;
}

// The menu goes before its help opens; menus that open submenus are popups too.
void CloseMenus()
{
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        if (next == popup)
            break;
        popup = next;
    }
}

}  // namespace

MainWindowHelp::MainWindowHelp(CMainFrame& frame) : QObject(&frame), m_frame(frame)
{
    qApp->installEventFilter(this);
}

MainWindowHelp::~MainWindowHelp()
{
    qApp->removeEventFilter(this);
}

bool MainWindowHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // A view frame's F1 shortcut still fires while a menu is open over the view that has the
        // focus: the open menu is what the user asks about.
        const auto* shortcut = static_cast<const QShortcutEvent*>(event);
        QWidget* popup = QApplication::activePopupWidget();
        return shortcut->key() == QKeySequence(Qt::Key_F1) && qobject_cast<QMenu*>(popup) != nullptr &&
               ShowHelpFor(popup);
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && ShowHelpFor(widget);
}

bool MainWindowHelp::ShowHelpFor(QWidget* widget)
{
    if (qobject_cast<QMenu*>(widget) != nullptr) {
        if (!BelongsToFrame(widget))
            return false;
        CloseMenus();
        UIUtilities::ShowHelpTopic(kMenuTopic);
        return true;
    }
    // Dialogs answer F1 themselves; the panes, floating or not, are the main window's.
    const QWidget* top = widget->window();
    const bool mainWindow = top == &m_frame || (qobject_cast<const QDockWidget*>(top) != nullptr && BelongsToFrame(top));
    if (!mainWindow || IsInsideViewFrame(widget))
        return false;
    ShowActiveViewHelp();
    return true;
}

bool MainWindowHelp::BelongsToFrame(const QWidget* widget) const
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == &m_frame)
            return true;
    }
    return false;
}

void MainWindowHelp::ShowActiveViewHelp()
{
    CBaseFrame* active = m_frame.GetView(m_frame.ActiveViewCommand());
    CBaseView* view = active != nullptr ? active->GetMainView() : nullptr;
    if (dynamic_cast<CGraphView*>(view) != nullptr || dynamic_cast<CDevicesView*>(view) != nullptr)
        active->ShowViewHelp();
    else
        UIUtilities::ShowHelpTopic(kMainWindowTopic);
}
