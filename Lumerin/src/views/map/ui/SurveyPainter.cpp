/*
 * Draws the survey over the plan. The probability map becomes a small image with one pixel per
 * grid point, then a smoothly scaled picture that the layer keeps between calls; spots, positions,
 * the scale line and the markers are drawn straight from their image coordinates. The layer
 * converts between grid rows running up, image lines running down, and client pixels relative to
 * the displayed plan's corner. Its image follows the survey's location generation, and its scaled
 * picture also the zoom and the units per pixel.
 */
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

QPoint ClientOf(QPointF image, const MapViewport& viewport)
{
    return viewport.ImageToClient(image);
}

constexpr int kMarkerHalf = 2;

}  // namespace

SurveyPictures SurveyPictures::Load()
{
    SurveyPictures pictures;
    const QString path = LanguageResources::Current().BitmapPath(kBitmap);
    QPixmap strip(path);
    if (path.isEmpty() || strip.isNull())
        return pictures;
    // Pure green becomes transparent. The mask is set before the strip is cut, so each copy takes
    // its part of it along; the copies start at x 0, 30 and 60.
    strip.setMask(QBitmap::fromImage(strip.toImage().createMaskFromColor(kPictureMask, Qt::MaskInColor)));
    for (int i = 0; i < static_cast<int>(pictures.m_pictures.size()); ++i)
        pictures.m_pictures[static_cast<std::size_t>(i)] = strip.copy(i * kSize, 0, kSize, kSize);
    return pictures;
}

QRgb CornerColor(float percent)
{
    // For 20 this gives the same double as the threshold; a float quotient would widen to about
    // 0.200000003 and count as above it.
    const double value = percent / kPercent;
    // The negated test also makes NaN transparent.
    if (!(value > kCornerThreshold))
        return qRgba(0, 0, 0, 0);
    const QRgb ramp = UIUtilities::GetRampColor(static_cast<float>(value));
    // Premultiplied to suit the layer's image format: a channel of 255 is stored as 200. The alpha
    // keeps a coloured pixel from being 0, which ColouredCells relies on.
    return qPremultiply(qRgba(qRed(ramp), qGreen(ramp), qBlue(ramp), kCornerAlpha));
}

QImage LayerImage(const ProbabilityMap& map)
{
    // Needs no fill, as the loops write every pixel. A map without columns or rows gives a null
    // image.
    QImage image(map.columns, map.rows, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < map.rows; ++row) {
        // Plan rows run upwards, image rows downwards.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(map.rows - 1 - row));
        for (int column = 0; column < map.columns; ++column)
            line[column] = CornerColor(map.Value(column, row));
    }
    return image;
}

namespace {

// The cells holding a point that CornerColor paints.
std::optional<probabilitymap::CellRange> ColouredCells(const QImage& layer)
{
    // The limits start crossed, so the first coloured pixel sets all four, and maxColumn stays -1
    // when there is none.
    int minColumn = layer.width();
    int maxColumn = -1;
    int minLine = layer.height();
    int maxLine = -1;
    for (int line = 0; line < layer.height(); ++line) {
        const auto* pixels = reinterpret_cast<const QRgb*>(layer.constScanLine(line));
        for (int column = 0; column < layer.width(); ++column) {
            if (pixels[column] == 0)
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minLine = std::min(minLine, line);
            maxLine = std::max(maxLine, line);
        }
    }
    if (maxColumn < 0)
        return std::nullopt;
    // Cell c lies between points c and c + 1; the image's lines run down from the top row.
    const int rows = layer.height();
    const int minRow = rows - 1 - maxLine;
    const int maxRow = rows - 1 - minLine;
    // A coloured point reaches into the cells on both sides of it. Among 10 points, coloured
    // points 3 to 5 give cells 2 to 5, stored as first 2 and end 6; the clamp keeps within the 9
    // cells between the points.
    const probabilitymap::CellRange cells{std::max(minColumn - 1, 0), std::min(maxColumn + 1, layer.width() - 1),
                                          std::max(minRow - 1, 0), std::min(maxRow + 1, rows - 1)};
    // A single column or row of points encloses no cell.
    if (cells.firstColumn >= cells.endColumn || cells.firstRow >= cells.endRow)
        return std::nullopt;
    return cells;
}

std::optional<probabilitymap::CellRange> Intersected(const probabilitymap::CellRange& a,
                                                     const probabilitymap::CellRange& b)
{
    const probabilitymap::CellRange both{std::max(a.firstColumn, b.firstColumn), std::min(a.endColumn, b.endColumn),
                                         std::max(a.firstRow, b.firstRow), std::min(a.endRow, b.endRow)};
    // The ends are exclusive, so ranges that only touch, such as 2 to 6 and 6 to 9, share nothing.
    if (both.firstColumn >= both.endColumn || both.firstRow >= both.endRow)
        return std::nullopt;
    return both;
}

// The map's grid on the client relative to the displayed rectangle's top-left.
struct LayerPlacement {
    double cellPixels = 0.0;
    double planBottom = 0.0;  // the plan's bottom edge

    double X(int column) const { return column * cellPixels; }
    double Y(int row) const { return planBottom - row * cellPixels; }
    // The pixels from the cells' first grid point to their last, both included.
    QRect Pixels(const probabilitymap::CellRange& cells) const
    {
        // A grid point above the plan's top edge has a negative Y, which a plain cast would round
        // towards zero instead of down.
        const auto pixel = [](double at) { return static_cast<int>(std::floor(at)); };
        // The end row gives the top edge, because Y falls as the row number rises.
        return QRect(QPoint(pixel(X(cells.firstColumn)), pixel(Y(cells.endRow))),
                     QPoint(pixel(X(cells.endColumn)), pixel(Y(cells.firstRow))));
    }
    // Where the whole layer image goes: pixel (u, v) covers [u, u + 1), so its centre u + 0.5 sits
    // on grid point u at the client pixel's centre.
    QRectF Target(const ProbabilityMap& map) const
    {
        // With cells of 10 pixels the left edge is at -4.5, so the first image pixel spans -4.5 to
        // 5.5 and is centred on 0.5.
        return QRectF(X(0) + 0.5 - cellPixels / 2.0, Y(map.rows - 1) + 0.5 - cellPixels / 2.0,
                      map.columns * cellPixels, map.rows * cellPixels);
    }
};

}  // namespace

const QImage& ProbabilityLayer::Image(const LocationSurvey& survey)
{
    // The flag forces the first build even when the survey's generation equals the initial 0.
    if (!m_built || m_generation != survey.LocationGeneration()) {
        m_image = survey.Map() ? LayerImage(*survey.Map()) : QImage();
        m_coloured = m_image.isNull() ? std::nullopt : ColouredCells(m_image);
        m_scaled = QImage();
        // Zoom 0 marks the scaled picture as out of date, so Draw scales the new image even at the
        // zoom it used last.
        m_scaledZoom = 0.0f;
        m_generation = survey.LocationGeneration();
        m_built = true;
    }
    return m_image;
}

void ProbabilityLayer::Draw(QPainter& painter, const LocationSurvey& survey, const MapViewport& viewport)
{
    // Must come before the test below, since it also refreshes m_coloured.
    const QImage& layer = Image(survey);
    const MapScale& scale = survey.Scale();
    if (layer.isNull() || !m_coloured || !survey.Map() || !(scale.unitsPerPixel > 0.0f))
        return;
    const ProbabilityMap& map = *survey.Map();
    const QRect visibleClient = viewport.displayed.ToQRect() & QRect(QPoint(0, 0), viewport.client);
    if (visibleClient.isEmpty())
        return;
    const double upp = scale.unitsPerPixel;
    const double imageHeight = scale.image.height();
    const QPointF topLeft = mapgeometry::ClientToImage(visibleClient.topLeft(), viewport.displayed, viewport.zoom);
    // QRect's bottomRight is the last pixel inside, so one is added to reach the far edge.
    const QPointF bottomRight =
        mapgeometry::ClientToImage(visibleClient.bottomRight() + QPoint(1, 1), viewport.displayed, viewport.zoom);
    // The window is in plan units with y running up, so the lower image edge gives its lower
    // limit. In an image 600 pixels high at 0.1 units per pixel, image y 400 becomes 20 units.
    const probabilitymap::PlanWindow window{topLeft.x() * upp, (imageHeight - bottomRight.y()) * upp,
                                            bottomRight.x() * upp, (imageHeight - topLeft.y()) * upp};
    const std::optional<probabilitymap::CellRange> visible = probabilitymap::VisibleCells(map, window);
    const std::optional<probabilitymap::CellRange> cells = visible ? Intersected(*visible, *m_coloured) : std::nullopt;
    if (!cells)
        return;
    // A cell of 5 units at 0.1 units per pixel is 50 image pixels, and 100 client pixels at zoom
    // 2.
    const LayerPlacement placement{map.cellSize / upp * viewport.zoom, imageHeight * viewport.zoom};
    const QPoint origin(viewport.displayed.left, viewport.displayed.top);
    const QRect drawn = placement.Pixels(*cells).translated(origin) & visibleClient;
    if (drawn.isEmpty())
        return;

    if (m_scaledZoom != viewport.zoom || m_scaledUnitsPerPixel != scale.unitsPerPixel) {
        // Recorded even if the picture proves too large below: m_scaled then stays null, and the
        // layer is scaled directly on each draw.
        m_scaledZoom = viewport.zoom;
        m_scaledUnitsPerPixel = scale.unitsPerPixel;
        const QRect coloured = placement.Pixels(*m_coloured);
        m_scaled = QImage();
        // Widened before multiplying, as the product can exceed an int at deep zooms. A picture of
        // 2000 x 2000 is just within the limit.
        if (static_cast<qint64>(coloured.width()) * coloured.height() <= kMaxScaledPixels) {
            m_scaled = QImage(coloured.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and the layer is blended over whatever is there.
            m_scaled.fill(Qt::transparent);
            QPainter scaler(&m_scaled);
            // Moves the coloured cells' corner to the picture's origin; m_scaledOffset puts it
            // back when the picture is drawn.
            scaler.translate(-coloured.topLeft());
            scaler.setRenderHint(QPainter::SmoothPixmapTransform);
            scaler.drawImage(placement.Target(map), layer, QRectF(layer.rect()));
            m_scaledOffset = coloured.topLeft();
        }
    }
    painter.save();
    // Limits both ways of drawing to the cells in view, within any clip the caller has set.
    painter.setClipRect(drawn, Qt::IntersectClip);
    if (!m_scaled.isNull()) {
        painter.drawImage(origin + m_scaledOffset, m_scaled);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(placement.Target(map).translated(origin), layer, QRectF(layer.rect()));
    }
    painter.restore();
}

void DrawSpotsAndPositions(QPainter& painter, const LocationSurvey& survey, const SurveyPictures& pictures,
                           const MapViewport& viewport)
{
    painter.save();
    painter.setPen(QColor::fromRgba(kSurveyBlue));
    const std::vector<SurveySpot>& spots = survey.Spots();
    // Where spots overlap, the one with the lower index ends up on top.
    for (int i = static_cast<int>(spots.size()) - 1; i >= 0; --i) {
        const SurveySpot& spot = spots[static_cast<std::size_t>(i)];
        const QPoint at = ClientOf(spot.image, viewport);
        const QPixmap& picture = pictures.Spot(i == survey.Selected());
        // Without a picture the spot still gets its number.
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

void DrawScaleLine(QPainter& painter, const MapScale& scale, const MapViewport& viewport)
{
    const QPoint start = ClientOf(scale.lineStart, viewport);
    const QPoint end = ClientOf(scale.lineEnd, viewport);
    const QColor blue = QColor::fromRgba(kSurveyBlue);
    maparrow::Paint(painter, start, end, blue);
    const int middle = (start.y() + end.y()) / 2;
    // The minimum and maximum let the line run either way: ends at x 200 and 100 give a box from
    // 50 to 250.
    const QRect box(QPoint(std::min(start.x(), end.x()) - kScaleTextMargin, middle - kScaleTextHeight),
                    QPoint(std::max(start.x(), end.x()) + kScaleTextMargin, middle));
    painter.save();
    painter.setPen(blue);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, surveytexts::ScaleText(scale.distance, scale.feet));
    painter.restore();
}

void DrawMarkers(QPainter& painter, const LocationSurvey& survey, QPoint topLeft, float imageToThumbnail)
{
    const auto paint = [&](QPointF image, const QColor& color) {
        // With a factor of 0.1 and the corner at (5, 5), image point (200, 100) lands on (25, 15);
        // fractions are kept.
        const QPointF at = QPointF(topLeft) + image * imageToThumbnail;
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawEllipse(at, kMarkerHalf, kMarkerHalf);
    };
    painter.save();
    for (const SurveySpot& spot : survey.Spots())
        paint(spot.image, Qt::blue);
    // Painted second, so a position covers a spot at the same place.
    for (const QPointF& position : survey.Positions())
        paint(position, Qt::red);
    painter.restore();
}

}  // namespace surveypainter
