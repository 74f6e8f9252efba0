/*
 * Runs the survey's modal steps: the user is asked, the survey is changed, the view is repainted
 * and a notice is shown where there is one. A reading is bracketed by BeginReading and
 * FinishReading, with the progress dialog attached to the manager's callback in between. Notices
 * go through one routine that words them for the current session.
 */
#include "map/ui/MapSurveyController.h"

#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "map/ui/MapSessionKind.h"
#include "map/ui/SurveyTexts.h"
#include "session/BKestorPtr.h"
#include "ui/ShellPrompts.h"

#include <Kestor/KestorBuffers.h>

#include <QWidget>

#include <utility>

MapManagerObject* MapSurveyController::OpenOnSession(const MapManagerParams& params, MapManagerCallback& callback)
{
    BKestorPtr session;
    return session ? session->openMapManager(&params, &callback) : nullptr;
}

MapSurveyController::MapSurveyController(QWidget& view, std::function<void()> redraw, SessionOpener opener)
    : m_view(view),
      m_redraw(std::move(redraw)),
      m_callback(view),
      m_survey([this, opener = std::move(opener)](const MapManagerParams& params) {
          // Reaches the callback through `this`, which stays valid because the controller cannot
          // be copied; an empty opener gives no manager.
          return opener ? opener(params, m_callback) : nullptr;
      })
{
}

std::optional<MapSurveyController::ScaleChoice> MapSurveyController::AskScale(QPointF start, QPointF end,
                                                                              QSize image)
{
    CDlgScale dialog(m_survey.Scale().feet, &m_view);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A refused scale ends the step here without a notice, before a manager is opened.
    if (!m_survey.SetScale(dialog.Distance(), dialog.Feet(), start, end, image))
        return std::nullopt;
    ScaleChoice choice;
    choice.modelName = dialog.ModelName();
    choice.located = m_survey.OpenMapManager(dialog.ModelIndex());
    m_redraw();
    if (!choice.located)
        Show(SurveyNotice{SurveyNotice::Kind::NotLocatable, {}});
    return choice;
}

void MapSurveyController::TakeReading(QPointF image)
{
    if (const std::optional<SurveyNotice> refused = m_survey.BeginReading(image)) {
        Show(refused);
        return;
    }
    m_redraw();
    // Stands when the dialog is rejected without having failed.
    LocationSurvey::ReadingEnd end = LocationSurvey::ReadingEnd::Cancelled;
    {
        CDlgProgress dialog(&m_view);
        m_callback.SetDialog(&dialog);
        if (dialog.exec() == QDialog::Accepted)
            end = LocationSurvey::ReadingEnd::Accepted;
        else if (dialog.Failed())
            end = LocationSurvey::ReadingEnd::Failed;
        // Detached while the dialog still exists, so a progress message delivered later finds null
        // and is dropped.
        m_callback.SetDialog(nullptr);
    }
    // Reached whichever way the dialog closed, so a reading that was begun is also finished.
    const std::optional<SurveyNotice> notice = m_survey.FinishReading(end);
    m_redraw();
    Show(notice);
}

void MapSurveyController::DeleteSelected()
{
    const std::optional<SurveyNotice> notice = m_survey.DeleteSelected();
    m_redraw();
    Show(notice);
}

void MapSurveyController::Show(const std::optional<SurveyNotice>& notice)
{
    if (!notice)
        return;
    ShellPrompts::Request request;
    // Read once, so that the string id and the text are chosen for the same session kind.
    const MapSession session = CurrentMapSession();
    request.stringId = surveytexts::NoticeStringId(*notice, session);
    request.text = surveytexts::NoticeText(*notice, m_survey.Scale().feet, session);
    request.icon = ShellPrompts::Icon::Information;
    ShellPrompts::Installed().Ask(request);
}
