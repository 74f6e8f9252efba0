#pragma once
// The survey's layers drawn over the plan, on any painter (the map view's off-screen picture, a
// test's image): the probability map, the reading spots, the device's positions and the scale
// line with its text. The view draws them while the scale is set, its grid between the map and
// the spots.

#include "map/LocationSurvey.h"
#include "map/MapViewport.h"

#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QSize>

#include <array>
#include <optional>

class QPainter;

namespace surveypainter {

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

// The probability map's layer: an image of the grid points' colours, scaled with bilinear filtering
// so that its pixel centres sit on the grid points' client pixels, over the cells in view that have
// a coloured corner. The image is made again only when the survey's location changed, and its
// scaled picture only when the zoom changed too, so panning copies it.
class ProbabilityLayer {
public:
    // Null when the survey has no map.
    const QImage& Image(const LocationSurvey& survey);
    void Draw(QPainter& painter, const LocationSurvey& survey, const MapViewport& viewport);

    // Scaled pictures above this many pixels (deep zooms) are not kept: the layer is scaled anew.
    static constexpr qint64 kMaxScaledPixels = 4'000'000;

private:
    // The map's cells that hold a coloured corner; none when no corner is coloured.
    std::optional<probabilitymap::CellRange> m_coloured;
    bool m_built = false;
    unsigned m_generation = 0;
    QImage m_image;
    // The coloured cells at `m_scaledZoom`, placed relative to the displayed rectangle's top-left.
    QImage m_scaled;
    QPoint m_scaledOffset;
    float m_scaledZoom = 0.0f;
    float m_scaledUnitsPerPixel = 0.0f;
};

// The spots from the last to the first, each with its number, then the positions.
void DrawSpotsAndPositions(QPainter& painter, const LocationSurvey& survey, const SurveyPictures& pictures,
                           const MapViewport& viewport);
// The arrow from the scale line's start to its end and the scale text centred above its middle.
void DrawScaleLine(QPainter& painter, const MapScale& scale, const MapViewport& viewport);
// The pan view's markers: spots in blue and positions in red, 4 pixels across, at `topLeft` +
// image position x `imageToThumbnail`.
void DrawMarkers(QPainter& painter, const LocationSurvey& survey, QPoint topLeft, float imageToThumbnail);

}  // namespace surveypainter
