#pragma once
// The active view's own commands in the main window's menu bar: the graph views' open, save and
// new view, a window of each kind, the clipboard, zoom, pause and close; the map view's plans,
// tools and Save Map. Each of the window's
// actions takes the text and enabling of the active view's action of that command (its data)
// and runs it; with no such view the action is disabled. Cut, Copy and Paste carry the usual
// keys.
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class CBaseView;
class CommandActions;
class QAction;
class QMdiArea;
class QMdiSubWindow;

class ActiveViewCommands : public QObject {
    Q_OBJECT
public:
    // area, actions: borrowed, they outlive this object (the main window owns all three).
    ActiveViewCommands(QMdiArea& area, CommandActions& actions, QObject* parent = nullptr);

    // Whether the command belongs to the views rather than to the main window.
    bool Handles(std::uint32_t command) const;
    // Brings every action up to date with the active view.
    void Update();
    // Runs the active view's action of the command when it is enabled; false otherwise.
    bool Run(std::uint32_t command);

private:
    void Follow(QMdiSubWindow* window);
    void Mirror(std::uint32_t command);
    CBaseView* ActiveView() const;
    QAction* ViewAction(std::uint32_t command) const;

    QMdiArea& m_area;
    CommandActions& m_actions;
    std::vector<std::uint32_t> m_commands;
    std::vector<QMetaObject::Connection> m_followed;
};
