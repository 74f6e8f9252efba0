#pragma once
// A widget that paints a survey's layers over a white plan as the map view does when the scale is
// set (map, spots and positions, scale line), so a test can grab them without the view.

#include "map/LocationSurvey.h"
#include "map/ui/SurveyPainter.h"

#include <QPainter>
#include <QWidget>

namespace surveytest {

class SurveyCanvas : public QWidget {
public:
    SurveyCanvas(LocationSurvey& survey, MapViewport viewport)
        : m_survey(survey), m_viewport(viewport), m_pictures(surveypainter::SurveyPictures::Load())
    {
        resize(viewport.client);
    }

    MapViewport viewport() const { return m_viewport; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        painter.fillRect(m_viewport.displayed.ToQRect(), Qt::white);
        if (!m_survey.Scale().set)
            return;
        m_layer.Draw(painter, m_survey, m_viewport);
        surveypainter::DrawSpotsAndPositions(painter, m_survey, m_pictures, m_viewport);
        surveypainter::DrawScaleLine(painter, m_survey.Scale(), m_viewport);
    }

private:
    LocationSurvey& m_survey;
    MapViewport m_viewport;
    surveypainter::SurveyPictures m_pictures;
    surveypainter::ProbabilityLayer m_layer;
};

}  // namespace surveytest
