// Saving and restoring the main window's bars and panes.
#include "ui/mainwindow/MainWindowLayout.h"

#include "support/ConsoleRegEntry.h"
#include "support/Trace.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

namespace {

bool RestoreState(QMainWindow& window, const BConsoleRegEntry& registry, const char* name)
{
    const std::optional<QByteArray> state = registry.GetBinary(name);
    // A missing or empty value fails here without asking Qt. restoreState then returns false for
    // data it cannot read or of another version, so the caller can try the next value.
    return state.has_value() && !state->isEmpty() && window.restoreState(*state, kMainWindowStateVersion);
}

}  // namespace

QStringList UnnamedBarsAndPanes(const QMainWindow& window)
{
    QStringList unnamed;
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (bar->objectName().isEmpty())
            unnamed.append(bar->windowTitle());
    }
    for (const QDockWidget* pane : window.findChildren<QDockWidget*>()) {
        if (pane->objectName().isEmpty())
            unnamed.append(pane->windowTitle());
    }
    return unnamed;
}

bool SaveMainWindowLayout(const QMainWindow& window, const BConsoleRegEntry& registry)
{
    // Unnamed bars are only traced; the save goes on for the others.
    for (const QString& title : UnnamedBarsAndPanes(window)) {
        BTraceLog(true, kTraceApplication)
            .Trace("A bar or pane without a name is left out of the layout: %s\n", title.toUtf8().constData());
    }
    const QByteArray state = window.saveState(kMainWindowStateVersion);
    // Both values are written before the results are combined, so a failed first write does not
    // prevent the second. The caller gets true only when both succeeded.
    const bool bars = registry.SetBinary(regvalue::kCommandBars, state);
    const bool layout = registry.SetBinary(regvalue::kUserLayout, state);
    return bars && layout;
}

MainWindowLayoutResult RestoreMainWindowLayout(QMainWindow& window, const BConsoleRegEntry& registry)
{
    MainWindowLayoutResult result;
    // The || stops at the first success, so CommandBars is read only when UserLayout did not
    // restore.
    result.layout = RestoreState(window, registry, regvalue::kUserLayout)
                    || RestoreState(window, registry, regvalue::kCommandBars);
    return result;
}
