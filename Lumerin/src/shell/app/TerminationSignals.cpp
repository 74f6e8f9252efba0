#include "app/TerminationSignals.h"

#include "session/BSensorStateMachine.h"
#include "support/Trace.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
// SIGHUP: the terminal the console was started from went away.
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previousActions[kSignals.size()];

void OnSignal(int number)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &g_previousActions[i]);
    }
    m_retry.setInterval(100);
    connect(&m_retry, &QTimer::timeout, this, &TerminationSignals::CloseWhenUnnested);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &g_previousActions[i], nullptr);
    }
    delete m_notifier;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::OnReadable()
{
    unsigned char byte = 0;
    while (read(g_pipe[0], &byte, 1) == 1) {
        BTraceLog(true, kTraceApplication).Trace("Signal %d: closing the main window.\n", static_cast<int>(byte));
        emit received(byte);
        if (m_window) {
            m_closePending = true;
        } else {
            // No main window to close (start-up, or a box before it): end as without a handler.
            std::signal(byte, SIG_DFL);
            std::raise(byte);
        }
    }
    CloseWhenUnnested();
}

void TerminationSignals::CloseWhenUnnested()
{
    if (!m_closePending) {
        return;
    }
    const bool nested = QThread::currentThread()->loopLevel() > kMainLoopLevel;
    // Going live, opening a play-back and an instant replay pump events without a nested loop:
    // the window closes once the transition has returned, as it does after a box.
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    const bool transitionRunning = machine != nullptr && machine->IsBusy();
    if (nested || transitionRunning) {
        if (!m_retry.isActive()) {
            BTraceLog(true, kTraceApplication)
                .Trace(nested ? "The main window closes when the open box has returned.\n"
                              : "The main window closes when the session's transition has returned.\n");
            m_retry.start();
        }
        // Nobody is there to answer a box: it is ended as Cancel or Escape would end it, so that
        // its caller goes on with its window still in place and the close follows.
        if (nested) {
            EndOpenBox();
        }
        return;
    }
    m_retry.stop();
    m_closePending = false;
    if (m_window) {
        m_window->close();
    }
}

void TerminationSignals::EndOpenBox()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
    }
}
