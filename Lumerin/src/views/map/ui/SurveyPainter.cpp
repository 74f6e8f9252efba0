#include "map/ui/SurveyPainter.h"

#include "map/MapGeometry.h"
#include "map/ui/MapArrow.h"
#include "map/ui/SurveyTexts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/LanguageResources.h"

#include <QBitmap>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace surveypainter {

namespace {

constexpr QRgb kPictureMask = 0xFF00FF00;
constexpr double kCornerThreshold = 0.2;
constexpr int kCornerAlpha = 200;
constexpr double kPercent = 100.0;
// The number's box right of the spot: from (x + 15, y - 15) to (x + 65, y + 5).
constexpr int kNumberWidth = 50;
constexpr int kNumberHeight = 20;
// The scale text's box: 50 pixels beyond both ends, 20 pixels above the line's middle.
constexpr int kScaleTextMargin = 50;
constexpr int kScaleTextHeight = 20;

QPoint ClientOf(QPointF image, const Viewport& viewport)
{
    return mapgeometry::ImageToClient(image, viewport.displayed, viewport.zoom);
}

}  // namespace

SurveyPictures SurveyPictures::Load()
{
    SurveyPictures pictures;
    const QString path = LanguageResources::Current().BitmapPath(kBitmap);
    QPixmap strip(path);
    if (path.isEmpty() || strip.isNull())
        return pictures;
    strip.setMask(QBitmap::fromImage(strip.toImage().createMaskFromColor(kPictureMask, Qt::MaskInColor)));
    for (int i = 0; i < static_cast<int>(pictures.m_pictures.size()); ++i)
        pictures.m_pictures[static_cast<std::size_t>(i)] = strip.copy(i * kSize, 0, kSize, kSize);
    return pictures;
}

QRgb CornerColor(float percent)
{
    const double value = percent / kPercent;
    if (!(value > kCornerThreshold))
        return qRgba(0, 0, 0, 0);
    const QRgb ramp = UIUtilities::GetRampColor(static_cast<float>(value));
    return qPremultiply(qRgba(qRed(ramp), qGreen(ramp), qBlue(ramp), kCornerAlpha));
}

QImage LayerImage(const ProbabilityMap& map)
{
    QImage image(map.columns, map.rows, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < map.rows; ++row) {
        // Plan rows run upwards, image rows downwards.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(map.rows - 1 - row));
        for (int column = 0; column < map.columns; ++column)
            line[column] = CornerColor(map.Value(column, row));
    }
    return image;
}

const QImage& ProbabilityLayer::Image(const LocationSurvey& survey)
{
    if (!m_built || m_generation != survey.LocationGeneration()) {
        m_image = survey.Map() ? LayerImage(*survey.Map()) : QImage();
        m_generation = survey.LocationGeneration();
        m_built = true;
    }
    return m_image;
}

void DrawProbabilityMap(QPainter& painter, const QImage& layer, const ProbabilityMap& map, const MapScale& scale,
                        const Viewport& viewport)
{
    if (layer.isNull() || layer.width() != map.columns || layer.height() != map.rows || !(scale.unitsPerPixel > 0.0f))
        return;
    const QRect visibleClient = viewport.displayed.ToQRect() & QRect(QPoint(0, 0), viewport.client);
    if (visibleClient.isEmpty())
        return;
    const double upp = scale.unitsPerPixel;
    const double imageHeight = scale.image.height();
    const QPointF topLeft = mapgeometry::ClientToImage(visibleClient.topLeft(), viewport.displayed, viewport.zoom);
    const QPointF bottomRight = mapgeometry::ClientToImage(
        visibleClient.bottomRight() + QPoint(1, 1), viewport.displayed, viewport.zoom);
    const probabilitymap::PlanWindow window{topLeft.x() * upp, (imageHeight - bottomRight.y()) * upp,
                                            bottomRight.x() * upp, (imageHeight - topLeft.y()) * upp};
    const std::optional<probabilitymap::CellRange> cells = probabilitymap::VisibleCells(map, window);
    if (!cells)
        return;

    // Grid point (c, r) on the client, continuous: the layer's pixel centres land on these.
    const double cellPixels = map.cellSize / upp * viewport.zoom;
    const double left = viewport.displayed.left;
    const double bottom = viewport.displayed.top + imageHeight * viewport.zoom;
    const auto clientX = [&](int column) { return left + column * cellPixels; };
    const auto clientY = [&](int row) { return bottom - row * cellPixels; };
    const QRect drawn = QRect(QPoint(static_cast<int>(std::floor(clientX(cells->firstColumn))),
                                     static_cast<int>(std::floor(clientY(cells->endRow)))),
                              QPoint(static_cast<int>(std::floor(clientX(cells->endColumn))),
                                     static_cast<int>(std::floor(clientY(cells->firstRow))))) &
                        visibleClient;
    if (drawn.isEmpty())
        return;
    // Pixel (u, v) of the layer covers [u, u + 1): its centre u + 0.5 sits on point u, at the
    // client pixel's centre.
    const QRectF target(clientX(0) + 0.5 - cellPixels / 2.0, clientY(map.rows - 1) + 0.5 - cellPixels / 2.0,
                        map.columns * cellPixels, map.rows * cellPixels);
    painter.save();
    painter.setClipRect(drawn, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, layer, QRectF(layer.rect()));
    painter.restore();
}

void DrawSpotsAndPositions(QPainter& painter, const LocationSurvey& survey, const SurveyPictures& pictures,
                           const Viewport& viewport)
{
    painter.save();
    painter.setPen(QColor::fromRgba(kSurveyBlue));
    const std::vector<SurveySpot>& spots = survey.Spots();
    for (int i = static_cast<int>(spots.size()) - 1; i >= 0; --i) {
        const SurveySpot& spot = spots[static_cast<std::size_t>(i)];
        const QPoint at = ClientOf(spot.image, viewport);
        const QPixmap& picture = pictures.Spot(i == survey.Selected());
        if (!picture.isNull())
            painter.drawPixmap(at.x() - SurveyPictures::kHalf, at.y() - SurveyPictures::kHalf, picture);
        painter.drawText(QRect(at.x() + SurveyPictures::kHalf, at.y() - SurveyPictures::kHalf, kNumberWidth,
                               kNumberHeight),
                         Qt::AlignLeft | Qt::AlignTop, QString::number(spot.number));
    }
    if (!pictures.Device().isNull()) {
        for (const QPointF& position : survey.Positions()) {
            const QPoint at = ClientOf(position, viewport);
            painter.drawPixmap(at.x() - SurveyPictures::kHalf, at.y() - SurveyPictures::kHalf, pictures.Device());
        }
    }
    painter.restore();
}

void DrawScaleLine(QPainter& painter, const MapScale& scale, const Viewport& viewport)
{
    const QPoint start = ClientOf(scale.lineStart, viewport);
    const QPoint end = ClientOf(scale.lineEnd, viewport);
    const QColor blue = QColor::fromRgba(kSurveyBlue);
    maparrow::Paint(painter, start, end, blue);
    const int middle = (start.y() + end.y()) / 2;
    const QRect box(QPoint(std::min(start.x(), end.x()) - kScaleTextMargin, middle - kScaleTextHeight),
                    QPoint(std::max(start.x(), end.x()) + kScaleTextMargin, middle));
    painter.save();
    painter.setPen(blue);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, surveytexts::ScaleText(scale.distance, scale.feet));
    painter.restore();
}

}  // namespace surveypainter
