// Painting the map view: the plan picture, the survey's layers and the grid over it, and the
// plan's borders, rendered into the off-screen picture only when something marked it outdated.
// The pan view asks for the plan alone and for the markers through the same rendering.
#include "map/ui/CMapView.h"

#include "map/MapGrid.h"
#include "map/ui/MapSurvey.h"

#include <QPaintEvent>
#include <QPainter>

// Draws the part of the picture that falls into the visible part of `target`. The inverted world
// transform brings the device's bounds into the painter's own coordinates, where they can be cut
// with `target` and the clip.
void CMapView::PaintPlan(QPainter& painter, const QRect& target) const
{
    if (m_picture.isNull() || target.isEmpty())
        return;
    // Only the part the device shows: a large plan zoomed in is mostly outside it.
    const QRectF device = painter.worldTransform().inverted().mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    QRectF visible = device.intersected(QRectF(target));
    if (painter.hasClipping())
        visible = visible.intersected(painter.clipBoundingRect());
    if (visible.isEmpty())
        return;
    // Picture pixels per target pixel: a picture 2000 wide in a target 4000 wide gives 0.5, so a
    // visible part starting 1000 from the target's left is read from x 500.
    const qreal sx = static_cast<qreal>(m_picture.width()) / target.width();
    const qreal sy = static_cast<qreal>(m_picture.height()) / target.height();
    const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    painter.drawImage(visible, m_picture, source);
}

void CMapView::Render(QPainter& painter, RenderMode mode, const PlanRect& thumbnail)
{
    switch (mode) {
    case RenderMode::PlanOnly:
        // Drawn from the origin at the displayed size; CPanView::RenderOverview has already moved
        // and scaled the painter to its thumbnail.
        PaintPlan(painter, QRect(0, 0, m_displayed.Width(), m_displayed.Height()));
        return;
    case RenderMode::Markers:
        // Guards the division: a thumbnail 200 wide for an image 2000 wide gives 0.1.
        if (m_imageSize.width() > 0)
            m_survey->PaintMarkers(painter, QPoint(thumbnail.left, thumbnail.top),
                                   static_cast<float>(thumbnail.Width()) / static_cast<float>(m_imageSize.width()));
        return;
    case RenderMode::PlanAndOverlays:
        break;
    }
    PaintPlan(painter, m_displayed.ToQRect());
    // Without a scale the survey layers and the grid are left out, and just plan and borders are
    // drawn. The order counts: later layers cover earlier ones.
    if (m_scaleSet) {
        painter.setBackgroundMode(Qt::TransparentMode);
        const MapViewport viewport = Viewport();
        m_survey->PaintBelowGrid(painter, viewport);
        if (m_gridShown) {
            const mapgrid::GridLines lines = mapgrid::Lines(m_displayed, size(), m_gridSpacing, m_unitsPerPixel, m_zoom);
            const QColor grid(kGridColor);
            for (const int y : lines.rows)
                painter.fillRect(0, y, lines.rowLength, 1, grid);
            for (const int x : lines.columns)
                painter.fillRect(x, 0, 1, lines.columnLength, grid);
        }
        m_survey->PaintAboveGrid(painter, viewport);
    }
    const mapgrid::Borders borders = mapgrid::PlanBorders(m_displayed, size());
    const QColor border(kBorderColor);
    // A negative position means there is no such border.
    if (borders.bottomY >= 0)
        painter.fillRect(0, borders.bottomY, borders.bottomLength, 1, border);
    if (borders.rightX >= 0)
        painter.fillRect(borders.rightX, 0, 1, borders.rightLength, border);
}

void CMapView::RenderOffscreen()
{
    if (m_offscreen.size() != size()) {
        // A new pixmap has undefined content, so it must be drawn whatever m_outdated said.
        m_offscreen = QPixmap(size());
        m_outdated = true;
    }
    if (!m_outdated)
        return;
    m_offscreen.fill(Qt::white);
    QPainter painter(&m_offscreen);
    Render(painter, RenderMode::PlanAndOverlays, {});
    m_outdated = false;
    ++m_renders;
}

QImage CMapView::MapPicture()
{
    // Brings the picture up to date first, even when no paint event has come yet.
    RenderOffscreen();
    return m_offscreen.toImage();
}

void CMapView::paintEvent(QPaintEvent* /*event*/)
{
    if (size().isEmpty())
        return;
    RenderOffscreen();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_offscreen);
}
