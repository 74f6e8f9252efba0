/*
 * Keeps the main window's actions in step with those of the active view and passes commands on to
 * it. The two sides are matched by the command number in each view action's data. When another
 * sub-window becomes active, Follow drops the old connections, connects to the new view's actions
 * and refreshes the whole list; after that, a change in one action refreshes just that command.
 * Run triggers the view's own action, so the view does the work.
 */
#include "frame/ActiveViewCommands.h"

#include "language/CommandBars.h"

#include "map/ui/CMapView.h"
#include "spectrum/SpectrumViewRules.h"
#include "view/GraphViewCommands.h"
#include "view/ui/CGraphView.h"
#include "window/ui/CGraphWnd.h"  // complete for the graph view's window pointers

#include "ports/GraphTypeTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>

#include <algorithm>

ActiveViewCommands::ActiveViewCommands(QMdiArea& area, CommandActions& actions, QObject* parent)
    : QObject(parent), m_area(area), m_actions(actions)
{
    m_commands = {spectrumview::kOpenView, spectrumview::kSaveView, spectrumview::kNewView};
    for (const GraphTypeEntry& row : GraphTypeTable()) {
        // Zero has to stay out of the list: an action without data also reads as 0 and would be
        // taken for a command.
        if (row.commandId != 0)
            m_commands.push_back(row.commandId);
    }
    for (const std::uint32_t command :
         {graphcommand::kCut, graphcommand::kCopy, graphcommand::kPaste, graphcommand::kSelectAll,
          graphcommand::kToggleZoom, graphcommand::kPauseSelected, graphcommand::kResumeSelected,
          graphcommand::kCloseSelected, graphcommand::kExportSelected})
        m_commands.push_back(command);
    for (const int command : {CMapView::kBlankPlan, CMapView::kLoadPlan, CMapView::kSelectTool, CMapView::kZoomTool,
                              CMapView::kScaleTool, CMapView::kReadingTool, CMapView::kDeleteSpot, CMapView::kSaveMap})
        m_commands.push_back(static_cast<std::uint32_t>(command));
    m_actions.Get(graphcommand::kCut)->setShortcut(QKeySequence::Cut);
    m_actions.Get(graphcommand::kCopy)->setShortcut(QKeySequence::Copy);
    m_actions.Get(graphcommand::kPaste)->setShortcut(QKeySequence::Paste);
    connect(&m_area, &QMdiArea::subWindowActivated, this, &ActiveViewCommands::Follow);
    // The signal reports only later activations, so a window that is already active is picked up
    // here.
    Follow(m_area.activeSubWindow());
}

bool ActiveViewCommands::Handles(std::uint32_t command) const
{
    return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
}

CBaseView* ActiveViewCommands::ActiveView() const
{
    // Gives null both when no sub-window is active and when the active one is not a CBaseFrame.
    const auto* frame = qobject_cast<const CBaseFrame*>(m_area.activeSubWindow());
    return frame != nullptr ? frame->GetMainView() : nullptr;
}

QAction* ActiveViewCommands::ViewAction(std::uint32_t command) const
{
    const CBaseView* view = ActiveView();
    if (view == nullptr)
        return nullptr;
    for (QAction* action : view->actions()) {
        if (action->data().toUInt() == command)
            return action;
    }
    return nullptr;
}

void ActiveViewCommands::Follow(QMdiSubWindow*)
{
    // Otherwise a view in the background would still cause refreshes, and coming back to it would
    // connect its actions twice.
    for (const QMetaObject::Connection& connection : m_followed)
        disconnect(connection);
    m_followed.clear();
    // The view changes its actions' enabling with its selection and the session: the keys
    // must see that at once, not when a menu opens next.
    if (const CBaseView* view = ActiveView()) {
        for (QAction* action : view->actions()) {
            // The connection keeps the number rather than the action, so Mirror looks the action
            // up afresh in whichever view is active then.
            const std::uint32_t command = action->data().toUInt();
            if (Handles(command))
                m_followed.push_back(connect(action, &QAction::changed, this, [this, command] { Mirror(command); }));
        }
    }
    Update();
}

void ActiveViewCommands::Mirror(std::uint32_t command)
{
    QAction* own = m_actions.Get(command);
    const QAction* viewAction = ViewAction(command);
    // Without a matching view action the window's action is disabled but keeps its last text and
    // check mark.
    own->setEnabled(viewAction != nullptr && viewAction->isEnabled());
    if (viewAction == nullptr)
        return;
    // The zoom item says whether it zooms in or out; the map's tools show the one chosen.
    own->setText(viewAction->text());
    // Goes before setChecked, as a check state takes effect only on a checkable action.
    own->setCheckable(viewAction->isCheckable());
    own->setChecked(viewAction->isChecked());
}

void ActiveViewCommands::Update()
{
    // The graph view works some of its enabling out only when asked (the clipboard, pauses).
    if (auto* graphs = qobject_cast<CGraphView*>(ActiveView()))
        graphs->UpdateActions();
    // Runs after the graph view's own update, so the states copied here are the fresh ones.
    for (const std::uint32_t command : m_commands)
        Mirror(command);
}

bool ActiveViewCommands::Run(std::uint32_t command)
{
    // Refreshing first means the test below uses the current enabling, even if the clipboard or a
    // pause changed since the last update.
    Update();
    QAction* viewAction = ViewAction(command);
    if (viewAction == nullptr || !viewAction->isEnabled())
        return false;
    viewAction->trigger();
    return true;
}
