#pragma once
// Tool-bar buttons that decide at each layout of the bar whether they are shown: the device
// finder (hidden when the finder is not available) and the snapshot buffer (shown only while
// Shift is held, so it follows Shift presses and releases too, to be reachable at all).
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;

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
    // Watches the application's key events for Shift.
    explicit CControlSnapshotBuffer(QAction* action);
    ~CControlSnapshotBuffer() override;
    void OnLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(bool shiftHeld);

    QPointer<QAction> m_action;
};
