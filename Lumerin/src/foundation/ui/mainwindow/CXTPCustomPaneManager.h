#pragma once
// The main window's docking panes. A floating pane cannot be made smaller than 110 x 110
// pixels, by the user or by code; docked, it keeps the minimum it had.

#include <QObject>
#include <QSize>
#include <QString>

class QDockWidget;
class QMainWindow;
class QWidget;

// Watches one pane and holds its floating window to the minimum size.
class CXTPCustomPaneMiniWnd : public QObject
{
    Q_OBJECT

public:
    static constexpr QSize kMinTrackSize{110, 110};

    // Attaches to the pane (once; later calls return the same watcher).
    static CXTPCustomPaneMiniWnd* Attach(QDockWidget* pane);

private:
    explicit CXTPCustomPaneMiniWnd(QDockWidget* pane);
    void OnTopLevelChanged(bool floating);

    QDockWidget* m_pane;
    QSize m_dockedMinimum;
    bool m_floating = false;
};

class CXTPCustomPaneManager
{
public:
    // A pane of the window holding `content`, docked in `area`; its object name keeps its
    // place in the saved layout, so it must be stable and unique.
    static QDockWidget* CreatePane(QMainWindow& window, const QString& objectName, const QString& title,
                                   QWidget* content, Qt::DockWidgetArea area);
};
