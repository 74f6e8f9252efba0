#pragma once
// The survey's steps that ask the user, for the map view: the scale dialog at the end of the scale
// line, a reading under the modal progress dialog that the manager's callback feeds, deleting a
// spot and following a device, each showing the survey's notices. It owns the callback and the
// survey, in that order, so the manager is always ended (shutdown) before its callback goes.

#include "map/LocationSurvey.h"
#include "map/ui/MapViewCallback.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class MapSurveyController {
public:
    // Opens the session's manager for the plan with the view's callback.
    using SessionOpener =
        std::function<MapManagerObject*(const MapManagerParams& params, MapManagerCallback& callback)>;
    // The live session's openMapManager; none without a session.
    static MapManagerObject* OpenOnSession(const MapManagerParams& params, MapManagerCallback& callback);

    // `view` parents the dialogs and receives the callback's posts; `redraw` repaints the survey's
    // layers (before the progress dialog, so the new spot shows under it, and after each change).
    MapSurveyController(QWidget& view, std::function<void()> redraw, SessionOpener opener = OpenOnSession);
    MapSurveyController(const MapSurveyController&) = delete;
    MapSurveyController& operator=(const MapSurveyController&) = delete;

    struct ScaleChoice {
        QString modelName;  // the panel shows it
        bool located = false;  // a manager covers the plan: the reading tool is enabled
    };
    // The scale dialog for the line drawn from `start` to `end` (image pixels) on a plan of `image`
    // pixels (the view opens none for a line of no length), preset to the current unit; none when
    // cancelled (the scale stays unset). On OK the scale is set and a new manager opened, or
    // notice 858 tells that none covers the plan.
    std::optional<ScaleChoice> AskScale(QPointF start, QPointF end, QSize image);

    // A reading at the image point, run to its end under the modal progress dialog.
    void TakeReading(QPointF image);
    void DeleteSelected();
    void AddDevice(std::uint64_t uniqueId) { m_survey.AddDevice(uniqueId); }

    LocationSurvey& Survey() { return m_survey; }
    const LocationSurvey& Survey() const { return m_survey; }
    MapViewCallback& Callback() { return m_callback; }

private:
    void Show(const std::optional<SurveyNotice>& notice);

    QWidget& m_view;
    std::function<void()> m_redraw;
    MapViewCallback m_callback;
    LocationSurvey m_survey;
};
