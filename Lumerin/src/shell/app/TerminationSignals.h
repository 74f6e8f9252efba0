#pragma once
// SIGTERM, SIGINT and SIGHUP close the main window without questions: the handler only writes a byte
// to a pipe; the GUI thread reads it. A signal that arrives while a nested loop runs (a message box, a
// dialog, a menu) ends that box as Cancel would and closes the window once the loop has ended: the
// code that opened the box goes on after it returns, and needs its window still there. A signal
// during a transition of the session (going live, opening a play-back, an instant replay) closes
// the window once the transition has returned.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QSocketNotifier;
class QWidget;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The loop level of the application's own loop; a deeper one is nested.
    static constexpr int kMainLoopLevel = 1;

    // Installs the handlers; restores the previous ones when destroyed.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    // The window the signals close.
    void SetWindow(QWidget* window) { m_window = window; }
    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void OnReadable();
    // Closes the window when a signal asked for it and neither a nested loop nor a transition of
    // the session runs; else looks again soon.
    void CloseWhenUnnested();
    // Ends the open popup menu or modal dialog, the innermost nested loop.
    void EndOpenBox();

    QSocketNotifier* m_notifier = nullptr;
    QPointer<QWidget> m_window;
    bool m_closePending = false;
    QTimer m_retry;
};
