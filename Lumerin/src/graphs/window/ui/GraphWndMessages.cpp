// The window's messages: the data and stop notices its sinks post from the session's threads,
// and the title-bar actions.
#include "window/ui/CGraphWnd.h"

#include "window/GraphControlPanel.h"
#include "window/GraphViewPort.h"
#include "window/GraphWindowMessages.h"
#include "window/TitleBarButtons.h"
#include "window/TraceStates.h"

#include "settings/CGraphSettings.h"
#include "ui/ShellPrompts.h"
#include "ui/controls/CToolCtrl.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

namespace {

constexpr int kOutOfResourcesText = 454;
constexpr int kEndedBySensorText = 456;

}  // namespace

CGraphWnd::PlotWndCallback::PlotWndCallback(QObject* window, int id) : m_window(window), m_id(id) {}

void CGraphWnd::PlotWndCallback::notify()
{
    // Errors go past the pending flag, so a stop is posted even while a data event is still
    // waiting.
    if (type == kestor::NOTIFY_ERROR) {
        QCoreApplication::postEvent(m_window, new GraphWindowEvent(graphmsg::kPlotStopped, m_id, code));
        return;
    }
    // The exchange returns the previous value, so only the notice that finds the flag clear posts
    // an event. Five notices before the window gets to its queue make one event, not five.
    if (m_dataPending.exchange(true, std::memory_order_acq_rel))
        return;
    QCoreApplication::postEvent(m_window, new GraphWindowEvent(graphmsg::kPlotData, m_id, code));
}

CGraphWnd::ChartWndCallback::ChartWndCallback(QObject* window, int message) : m_window(window), m_message(message) {}

void CGraphWnd::ChartWndCallback::notify()
{
    // The same merging as for plot data. The event carries no values, only the message number
    // given at construction.
    if (m_noticePending.exchange(true, std::memory_order_acq_rel))
        return;
    QCoreApplication::postEvent(m_window, new GraphWindowEvent(m_message, 0, 0));
}

bool CGraphWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<const QHelpEvent*>(event);
        const ChildToolTip tip = ToolTipAt(help->pos());
        // An empty tip takes down one still showing from a neighbouring label. Otherwise the area
        // passed along lets Qt remove the tip once the pointer leaves it.
        if (tip.text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip.text, this, tip.area);
        return true;
    }
    const int message = static_cast<int>(event->type());
    // The type must be tested before the cast, as only these messages are read as a
    // GraphWindowEvent here. Other events go on to QWidget.
    if (message == graphmsg::kPlotData || message == graphmsg::kPlotStopped || message == graphmsg::kTitleBarAction) {
        const auto* posted = static_cast<const GraphWindowEvent*>(event);
        const int first = static_cast<int>(posted->WParam());
        if (message == graphmsg::kPlotData)
            OnPlotData(first);
        else if (message == graphmsg::kPlotStopped)
            OnPlotStopped(first, static_cast<std::uint32_t>(posted->LParam()));
        else
            OnTitleBarAction(first, posted->LParam() != 0);
        return true;
    }
    return QWidget::event(event);
}

void CGraphWnd::OnPlotData(int n)
{
    // The number comes out of a posted event, so it is checked before it is used to find a sink or
    // a trace.
    if (n < 0 || n >= kMaxTraces)
        return;
    // Taken before the copy: a notice that arrives during it posts again.
    if (PlotWndCallback* sink = Sink(n))
        sink->NoticeTaken();
    const int state = OnStreamData(n);
    // The state is set only when it differs, so a steady stream of data does not set it again with
    // each event.
    if (state != GetTraceState(n))
        SetTraceState(n, state);
}

void CGraphWnd::OnPlotStopped(int n, std::uint32_t code)
{
    if (n < 0 || n >= kMaxTraces)
        return;
    // An unknown code is dropped before anything is touched: the stream runs on and the trace
    // keeps its state.
    if (code != graphmsg::kStoppedOutOfResources && code != graphmsg::kStoppedWithKindText
        && code != graphmsg::kStoppedBySensor)
        return;
    // The stream is stopped before the box opens, because the box lets other events run while it
    // waits.
    StopStream(n);
    // The two fixed causes have their own texts; the third takes the text for this kind of window.
    // A 0 means that no box is shown and the trace is switched off silently.
    const int text = code == graphmsg::kStoppedOutOfResources ? kOutOfResourcesText
        : code == graphmsg::kStoppedBySensor                  ? kEndedBySensorText
                                                              : GetStreamErrorTextId();
    if (text != 0) {
        // The box runs events: the view may close this window meanwhile (a session that ends,
        // a view loaded anew), and a deferred delete may even run inside the box.
        const QPointer<CGraphWnd> self(this);
        ShellPrompts::AskString(text, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        if (self.isNull() || m_destroyed)
            return;
    }
    // The setting is changed before the panel is refilled, so the on/off item is not refreshed
    // while the trace still counts as on.
    if (CPlotTraceSettings* trace = m_settings ? m_settings->GetTrace(n) : nullptr)
        trace->SetOn(false);
    // The items are numbered by trace, so trace 2 is the base item plus 2. Without a panel there
    // is nothing to refresh.
    if (m_controlPanel)
        m_controlPanel->FillGrid(GraphControlPanel::kTraceOnOffItem + static_cast<unsigned>(n), true);
    SetTraceState(n, tracestate::kFailed);
}

void CGraphWnd::OnTitleBarAction(int command, bool ctrl)
{
    if (m_view != nullptr) {
        // Selection is settled first because close, pause and resume act on the view's selected
        // windows, not on this one alone.
        switch (titlebar::SelectionBeforeCommand(ctrl, command, m_selected)) {
        case titlebar::SelectionStep::Exclusive: m_view->Select(this, true); break;
        case titlebar::SelectionStep::Add: m_view->Select(this, false); break;
        case titlebar::SelectionStep::Keep: break;
        }
    }
    // Help needs no view, so it is handled before the test that ends the method without one.
    if (command == titlebar::kHelp) {
        ShowHelp();
        return;
    }
    if (m_view == nullptr)
        return;
    switch (command) {
    // The view may close this very window here, so nothing of it is used after the switch.
    case titlebar::kClose: m_view->CloseSelected(); break;
    case titlebar::kPause: m_view->PauseSelected(); break;
    case titlebar::kResume: m_view->ResumeSelected(); break;
    case titlebar::kRestore:
    // Both buttons lead to the same toggle; which way it goes is left to the view.
    case titlebar::kMaximise: m_view->ToggleZoom(); break;
    default: break;
    }
}
