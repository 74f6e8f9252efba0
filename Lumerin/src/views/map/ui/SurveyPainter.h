#pragma once
// The survey's layers drawn over the plan, on any painter (the map view's off-screen picture, a
// test's image): the probability map, the reading spots, the device's positions and the scale
// line with its text. The view draws them while the scale is set, its grid between the map and
// the spots.

#include "map/LocationSurvey.h"
#include "map/PlanRect.h"

#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QSize>

#include <array>

class QPainter;

namespace surveypainter {

// Where the plan lies on the client: the displayed image rectangle at `zoom`, in a client of
// `client` pixels.
struct Viewport {
    PlanRect displayed;
    float zoom = 1.0f;
    QSize client;
};

// Image list 834: 30-pixel pictures of a spot, the selected spot and the device's position.
class SurveyPictures {
public:
    static constexpr int kSize = 30;
    static constexpr int kHalf = kSize / 2;
    static constexpr int kBitmap = 834;

    // From the current language's bitmap; empty pictures (nothing drawn) when it has none.
    static SurveyPictures Load();

    const QPixmap& Spot(bool selected) const { return m_pictures[selected ? 1 : 0]; }
    const QPixmap& Device() const { return m_pictures[2]; }

private:
    std::array<QPixmap, 3> m_pictures;
};

// Spot numbers and the scale line are blue.
inline constexpr QRgb kSurveyBlue = 0xFF0000FF;

// A grid point's colour: the ramp colour at alpha 200 above 20 per cent, else transparent
// (compared in double, so exactly 20 is transparent).
QRgb CornerColor(float percent);

// The map as an image of its grid points' colours (premultiplied), the plan's top row first.
QImage LayerImage(const ProbabilityMap& map);

// The layer image of a survey's map, made again only when its location changed.
class ProbabilityLayer {
public:
    // Null when the survey has no map.
    const QImage& Image(const LocationSurvey& survey);

private:
    bool m_built = false;
    unsigned m_generation = 0;
    QImage m_image;
};

// The layer image scaled with bilinear filtering so that its pixel centres sit on the grid points'
// client pixels; only the cells in view, between the grid's points.
void DrawProbabilityMap(QPainter& painter, const QImage& layer, const ProbabilityMap& map, const MapScale& scale,
                        const Viewport& viewport);
// The spots from the last to the first, each with its number, then the positions.
void DrawSpotsAndPositions(QPainter& painter, const LocationSurvey& survey, const SurveyPictures& pictures,
                           const Viewport& viewport);
// The arrow from the scale line's start to its end and the scale text centred above its middle.
void DrawScaleLine(QPainter& painter, const MapScale& scale, const Viewport& viewport);

}  // namespace surveypainter
