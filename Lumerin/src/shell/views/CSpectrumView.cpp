/*
 * Runs the open and save dialogs for named views and remembers two names: the view in use, held in
 * m_viewName, and the default view, held in the local settings. A default is stored per view index
 * and sensor mode, so DefaultViewName and SetAsDefaultView both build their key from ViewIndex and
 * SensorModeKey. Both commands hand the two names to a dialog, store the default it returns, and
 * go on only if it was accepted. Saving writes an XML document with an empty window list; opening
 * takes over the name and traces.
 */
#include "views/CSpectrumView.h"

#include "language/LanguageLibrary.h"
#include "savedviews/CSpectrumViewDialogs.h"

#include "ports/BSpectrumViewFiles.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "ui/frames/CBaseFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr char kRootElement[] = "SpectrumViewSettings";
constexpr char kWindowListElement[] = "OpenPlots";

// The settings key of the sensor mode: by the session's Wi-Fi support.
std::string_view SensorModeKey()
{
    // One local pointer serves both the null test and the query. Without a session the RFID key is
    // used, the same as for a session without Wi-Fi.
    const BKestorPtr session;
    return session && session->isWifiSupported() ? BLocalSettings::kSensorTypeWifi : BLocalSettings::kSensorTypeRfid;
}

}  // namespace

CSpectrumView::CSpectrumView(QWidget* parent) : PlaceholderView(129, parent), m_actions(this, LanguageLibrary::Current())
{
    connect(m_actions.Get(kOpenViewCommand), &QAction::triggered, this, &CSpectrumView::OnViewOpen);
    connect(m_actions.Get(kSaveViewCommand), &QAction::triggered, this, &CSpectrumView::OnViewSave);
}

void CSpectrumView::OpenViewFile(const QString& path, bool /*sensorTypeChanged*/)
{
    BTraceLog(true, kTraceApplication).Trace("The spectrum view cannot open %s yet.\n", path.toUtf8().constData());
}

int CSpectrumView::ViewIndex() const
{
    // The view may sit several widgets deep, so the parents are climbed until the nearest
    // CBaseFrame, whose view id decides. A view outside such a frame counts as the first, index 0.
    for (const QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (const auto* frame = qobject_cast<const CBaseFrame*>(widget)) {
            return frame->GetViewId() == BSensorStateMachine::kSecondSpectrumView ? 1 : 0;
        }
    }
    return 0;
}

QString CSpectrumView::DefaultViewName() const
{
    return BLocalSettings::GetInstance().GetDefaultSpectrumView(ViewIndex(), SensorModeKey());
}

void CSpectrumView::SetAsDefaultView(const QString& name)
{
    // Both commands call this after their dialog even if nothing changed; the comparison spares
    // the settings a needless write.
    if (name == DefaultViewName()) {
        return;
    }
    BLocalSettings& settings = BLocalSettings::GetInstance();
    settings.SetDefaultSpectrumView(name, ViewIndex(), SensorModeKey());
    settings.Save();
}

void CSpectrumView::OnViewOpen()
{
    if (!CViewOpen::HasSavedViews()) {
        return;
    }
    CSpectrumViewOpen dialog(m_viewName, DefaultViewName(), this);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // A default view deleted in the dialog is forgotten even when it was cancelled.
    SetAsDefaultView(dialog.GetDefaultName());
    if (!chosen) {
        return;
    }
    m_viewName = dialog.GetSelectedName();
    BTraceLog(true, kTraceApplication)
        .Trace("The spectrum view cannot show the windows of view %s yet.\n", m_viewName.toUtf8().constData());
}

void CSpectrumView::OnViewSave()
{
    CSpectrumViewSave dialog(m_viewName, DefaultViewName(), this);
    // Without a folder the path below stays empty, and the command ends with a trace line instead
    // of writing a file.
    const std::optional<std::filesystem::path> folder = CViewSave::GetSavedViewPath(QString());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    SetAsDefaultView(dialog.GetDefaultName());
    if (!chosen) {
        return;
    }
    m_viewName = dialog.GetName();
    const std::filesystem::path file = folder ? BSpectrumViewFiles::SavedViewFile(*folder, m_viewName) : std::filesystem::path();
    if (file.empty()) {
        BTraceLog(true, kTraceApplication).Trace("View %s has no file name.\n", m_viewName.toUtf8().constData());
        return;
    }
    // The view's windows, none yet; the document reports a failed write itself.
    BXmlDocument document(kRootElement);
    document.WriteEmptyElement(kWindowListElement);
    document.SaveToFile(QString::fromStdString(file.string()));
}

void CSpectrumView::contextMenuEvent(QContextMenuEvent* event)
{
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    // A missing state machine counts as no session. The commands then stay listed in the menu but
    // are disabled; their state is worked out anew each time the menu opens.
    const bool session = machine != nullptr && !machine->IsState(BSensorStateMachine::kIdle);
    QMenu menu(this);
    for (const std::uint32_t command : {kOpenViewCommand, kSaveViewCommand}) {
        QAction* action = m_actions.Get(command);
        action->setEnabled(session);
        menu.addAction(action);
    }
    // Blocks until the menu closes, so a menu on the stack is enough. Adding the actions did not
    // hand them to the menu, so they outlive it.
    menu.exec(event->globalPos());
}
