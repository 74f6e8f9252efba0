#pragma once
// SIGTERM, SIGINT and SIGHUP close the main window as its own close does (the user may still be asked,
// e.g. while recording): the handler only writes a byte to a pipe; the GUI thread reads it.
#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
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

    QSocketNotifier* m_notifier = nullptr;
    QPointer<QWidget> m_window;
};
