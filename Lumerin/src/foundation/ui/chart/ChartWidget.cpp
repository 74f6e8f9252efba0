/*
 * Paints a chart on the screen and into foreign painters through one path, paintChart, and turns
 * mouse events into signals. Model changes arrive through a listener that marks the cached frame
 * layer stale when needed and schedules a repaint. Painting rebuilds that layer if it is out of
 * date, then draws the data, the two hooks and the overlays over it. The screen and render share
 * the one layer, so a render at another resolution makes the next screen paint build it again.
 */
#include "ui/chart/ChartWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

constexpr QSize kPreferredSize(400, 300);

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    // The layer covers every pixel: Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoved promises them
    // all.
    setMouseTracking(true);
    // The size goes in before the listener is attached; the layer starts out dirty, so no notice
    // is needed for it.
    m_model.setClientSize(size());
    m_model.setChangeListener([this](unsigned changes) { onModelChanged(changes); });
}

void ChartWidget::setPaintedHook(PaintHook hook)
{
    m_paintedHook = std::move(hook);
    update();
}

void ChartWidget::setPaintedOverHook(PaintHook hook)
{
    m_paintedOverHook = std::move(hook);
    update();
}

QSize ChartWidget::sizeHint() const
{
    return kPreferredSize;
}

void ChartWidget::onModelChanged(unsigned changes)
{
    // Other changes leave the pixmap alone and cost only a redraw of the data and what lies above
    // it.
    if ((changes & ChartModel::kChangeLayer) != 0)
        m_layerDirty = true;
    update();
}

void ChartWidget::ensureLayer(qreal pixelRatio)
{
    // Rounding up keeps a fractional ratio from leaving an uncovered edge: 401 pixels at 1.25 are
    // 501.25, so the layer gets 502.
    const QSize pixels(static_cast<int>(std::ceil(width() * pixelRatio)),
                       static_cast<int>(std::ceil(height() * pixelRatio)));
    // The ratio is compared as well as the size, because two close ratios can round up to the same
    // pixel size.
    if (!m_layerDirty && m_layerRatio == pixelRatio && m_layer.size() == pixels)
        return;
    if (m_layer.size() != pixels)
        m_layer = QPixmap(pixels);
    // Set before the painter opens, so that paintFrame works in widget coordinates whatever the
    // resolution.
    m_layer.setDevicePixelRatio(pixelRatio);
    QPainter layer(&m_layer);
    m_painter.paintFrame(layer, m_model, font());
    m_layerRatio = pixelRatio;
    m_layerDirty = false;
    ++m_layerBuilds;
}

void ChartWidget::paintChart(QPainter& painter, qreal pixelRatio)
{
    if (width() <= 0 || height() <= 0)
        return;
    ensureLayer(pixelRatio);
    painter.drawPixmap(QPoint(0, 0), m_layer);
    m_painter.paintData(painter, m_model, font());
    for (const PaintHook* hook : {&m_paintedHook, &m_paintedOverHook}) {
        if (*hook) {
            // Save and restore keep a hook's pen, clip or transform from reaching the next hook or
            // the overlays.
            painter.save();
            (*hook)(painter, m_model);
            painter.restore();
        }
    }
    m_painter.paintOverlays(painter, m_model, font());
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintChart(painter, devicePixelRatioF());
    // Follows the painting because it reads the count paintData has just left; render skips it, so
    // printing does not alter the description.
    describeDrawnData();
}

void ChartWidget::describeDrawnData()
{
    QStringList parts;
    if (const int drawn = m_painter.drawnItems(); drawn > 0) {
        if (m_model.kind() == ChartKind::Lines)
            parts.append(tr("%1 points drawn").arg(drawn));
        else if (m_model.kind() == ChartKind::Pie)
            parts.append(tr("%1 slices drawn").arg(drawn));
        else
            parts.append(tr("%1 bars drawn").arg(drawn));
    }
    if (const int marks = m_hookMarks ? m_hookMarks() : 0; marks > 0)
        parts.append(tr("%1 marks drawn").arg(marks));
    if (parts.isEmpty()) {
        // What the chart says in place of its data.
        QStringList said;
        for (int number = 0; number < ChartModel::kOverlayTexts; ++number) {
            if (!m_model.overlayText(number).isEmpty())
                said.append(m_model.overlayText(number));
        }
        parts.append(said.isEmpty() ? tr("No data drawn") : tr("No data drawn: %1").arg(said.join(QLatin1Char(' '))));
    }
    const QString text = parts.join(QStringLiteral(", "));
    // Setting the description notifies accessibility clients, so an unchanged text is not sent
    // again with every frame.
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

void ChartWidget::render(QPainter& painter, const QRect& target)
{
    if (width() <= 0 || height() <= 0 || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Scaling after the translation leaves the target's offset unscaled; width and height may
    // stretch by different factors.
    painter.scale(static_cast<qreal>(target.width()) / width(), static_cast<qreal>(target.height()) / height());
    painter.setClipRect(rect(), Qt::IntersectClip);
    // The layer is drawn at the target's resolution: device pixels per widget pixel.
    const QTransform& transform = painter.worldTransform();
    // Each hypot is the length of one widget unit after the transform, which also holds under
    // rotation. The larger one wins, so an uneven stretch of 2 by 3 builds the layer at 3 and
    // neither axis lacks detail.
    const qreal scale = std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
    const qreal deviceRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    paintChart(painter, scale * deviceRatio);
    painter.restore();
}

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    m_model.setClientSize(size());
    QWidget::resizeEvent(event);
}

void ChartWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The font is not part of what ensureLayer compares, so the layer has to be marked stale
        // here.
        m_layerDirty = true;
        update();
    }
    QWidget::changeEvent(event);
}

void ChartWidget::setMouseCapture(bool on)
{
    // Repeated calls with the same value do nothing, which keeps grabs and releases paired.
    if (on == m_captured)
        return;
    m_captured = on;
    if (on)
        grabMouse();
    else
        releaseMouse();
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed |= event->button();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        emit buttonDown(at.x(), at.y());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the bit is cleared: a release whose press went elsewhere still emits buttonUp
    // for the left button, but no click.
    const bool wasPressed = (m_pressed & event->button()) != 0;
    m_pressed &= ~event->button();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        emit buttonUp(at.x(), at.y());
    if (!wasPressed || !rect().contains(at))
        return;
    const ChartHit hit = m_model.hitTest(at);
    if (event->button() == Qt::LeftButton)
        emit clicked(at.x(), at.y(), hit.series, hit.point);
    else if (event->button() == Qt::RightButton)
        emit rightClicked(at.x(), at.y(), hit.series, hit.point);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMoved(at.x(), at.y());
}

}  // namespace chart
