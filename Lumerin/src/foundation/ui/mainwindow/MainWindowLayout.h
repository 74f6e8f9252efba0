#pragma once
// Keeps the main window's bars and panes in the registry between runs: the window's state
// (every tool bar and dock, found again by object name). Its placement is the console key's
// own value, kept by the window.
//
// Qt keeps bars and panes in one state. It is written under both CommandBars and
// UserLayout, so either value alone brings the window back: restoring takes UserLayout and
// falls back to CommandBars when that value is missing or refused.

#include <QStringList>

class BConsoleRegEntry;
class QMainWindow;

struct MainWindowLayoutResult
{
    bool layout = false;  // the bars and panes came back; otherwise they stay as built
};

// Version numbers of the saved state: a state of another version is refused.
inline constexpr int kMainWindowStateVersion = 1;

bool SaveMainWindowLayout(const QMainWindow& window, const BConsoleRegEntry& registry);
MainWindowLayoutResult RestoreMainWindowLayout(QMainWindow& window, const BConsoleRegEntry& registry);

// Tool bars and docks without an object name, which a saved layout cannot find again.
QStringList UnnamedBarsAndPanes(const QMainWindow& window);
