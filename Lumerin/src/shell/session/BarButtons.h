#pragma once
// Tool-bar buttons that decide at each layout of the bar whether they are shown: the device
// finder (hidden when the finder is not available) and the snapshot buffer (shown only while
// Shift is held, so it follows Shift presses and releases too, to be reachable at all). The
// snapshot button is the bar's own: hiding it leaves the command in the menu, where an action
// hidden with it would also be hidden and disabled.
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QToolBar;

// Puts a button of its own in the place of the command's on the bar: it runs the command and
// follows its enabled state, and hiding it leaves the command in the menus. The button is named
// after the command with "Button" appended. Null when the bar does not hold the command.
QAction* TakeOwnBarButton(QToolBar& bar, QAction* command);

class CControlDevFinder {
public:
    CControlDevFinder(QAction* action, std::function<bool()> available);
    // The bar is laid out again.
    void OnLayout();

private:
    QPointer<QAction> m_action;
    std::function<bool()> m_available;
};

class CControlSnapshotBuffer : public QObject {
public:
    // Puts a button of its own in the place of the command's on the bar; it runs the command and
    // follows its enabled state. Watches the application's key events for Shift.
    CControlSnapshotBuffer(QToolBar& bar, QAction* command);
    ~CControlSnapshotBuffer() override;
    void OnLayout();
    // The bar's button (null when the bar does not hold the command).
    QAction* Button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(bool shiftHeld);

    QPointer<QAction> m_button;
};
