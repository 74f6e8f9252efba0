// Docking panes with a smallest floating size.
#include "ui/mainwindow/CXTPCustomPaneManager.h"

#include <QDockWidget>
#include <QMainWindow>

CXTPCustomPaneMiniWnd* CXTPCustomPaneMiniWnd::Attach(QDockWidget* pane)
{
    if (pane == nullptr)
        return nullptr;
    // The watcher is a direct child of its pane, so the pane itself shows whether it has one and
    // takes it along when it is destroyed.
    if (auto* existing = pane->findChild<CXTPCustomPaneMiniWnd*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CXTPCustomPaneMiniWnd(pane);
}

CXTPCustomPaneMiniWnd::CXTPCustomPaneMiniWnd(QDockWidget* pane)
    : QObject(pane), m_pane(pane), m_dockedMinimum(pane->minimumSize())
{
    connect(pane, &QDockWidget::topLevelChanged, this, &CXTPCustomPaneMiniWnd::OnTopLevelChanged);
    // A pane that floats already sent its signal before the connection was made, so the change is
    // applied by hand.
    if (pane->isFloating())
        OnTopLevelChanged(true);
}

void CXTPCustomPaneMiniWnd::OnTopLevelChanged(bool floating)
{
    // A repeated floating signal must not get through: it would store the raised minimum as the
    // docked one, and the pane would keep it after docking.
    if (floating == m_floating)
        return;
    m_floating = floating;
    if (floating) {
        m_dockedMinimum = m_pane->minimumSize();
        // The larger value is taken for each axis: a docked minimum of 200 x 50 becomes 200 x 110.
        m_pane->setMinimumSize(m_dockedMinimum.expandedTo(kMinTrackSize));
    } else {
        m_pane->setMinimumSize(m_dockedMinimum);
    }
}

QDockWidget* CXTPCustomPaneManager::CreatePane(QMainWindow& window, const QString& objectName, const QString& title,
                                               QWidget* content, Qt::DockWidgetArea area)
{
    auto* pane = new QDockWidget(title, &window);
    pane->setObjectName(objectName);
    if (content != nullptr)
        pane->setWidget(content);
    CXTPCustomPaneMiniWnd::Attach(pane);
    window.addDockWidget(area, pane);
    return pane;
}
