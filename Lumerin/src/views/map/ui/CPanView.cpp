/*
 * Draws a small faded overview of the plan with a frame around the part in view, and turns clicks
 * and drags on it into pan calls on the attached target. Each paint computes the layout anew; the
 * mouse handlers work with the one from the last paint and ignore presses and moves while there is
 * none.
 */
#include "map/ui/CPanView.h"

#include "map/ui/MapPanTarget.h"

#include <QMouseEvent>
#include <QPainter>

CPanView::CPanView(QWidget* parent) : QWidget(parent)
{
    // Qt won't clear the widget first, so each path through paintEvent must cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPanView::Attach(MapPanTarget* target)
{
    m_target = target;
    m_renderAgain = true;
    update();
}

void CPanView::SetRenderAgain(bool full)
{
    // A request still waiting for its paint is kept when a call with false follows.
    m_renderAgain = m_renderAgain || full;
    if (full)
        update();
    else
        repaint();
}

void CPanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_faded = QPixmap();
}

void CPanView::RenderOverview(const PlanRect& displayed)
{
    ++m_renders;
    const QRect thumbnail = m_layout->thumbnail.ToQRect();
    // The plan in full colour on dark blue, then faded over white.
    QPixmap plan(size());
    plan.fill(QColor(kBackground));
    {
        QPainter painter(&plan);
        painter.fillRect(thumbnail, Qt::white);
        painter.setClipRect(thumbnail);
        painter.translate(thumbnail.topLeft());
        if (displayed.Width() > 0 && displayed.Height() > 0) {
            // The smaller ratio fits the whole plan: 1000 x 800 in a thumbnail of 200 x 100 gives
            // 0.2 and 0.125, so 0.125.
            const qreal scale = std::min(static_cast<qreal>(thumbnail.width()) / displayed.Width(),
                                         static_cast<qreal>(thumbnail.height()) / displayed.Height());
            painter.scale(scale, scale);
        }
        m_target->Render(painter, MapPanTarget::RenderMode::PlanOnly, m_layout->thumbnail);
    }
    m_faded = QPixmap(size());
    m_faded.fill(Qt::white);
    QPainter painter(&m_faded);
    painter.setOpacity(kFadeAlpha / 255.0);
    painter.drawPixmap(0, 0, plan);
    // The markers come after the fade so that they keep their full colour.
    painter.setOpacity(1.0);
    m_target->Render(painter, MapPanTarget::RenderMode::Markers, m_layout->thumbnail);
}

void CPanView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    m_layout = m_target != nullptr ? PanLayout::Compute(m_target->DisplayedRect(), m_target->ClientSize(), size())
                                   : std::nullopt;
    if (!m_layout) {
        // Nothing to lay out yet (no size): the background alone.
        painter.fillRect(rect(), QColor(kBackground));
        return;
    }
    const PlanRect displayed = m_target->DisplayedRect();
    if (m_faded.size() != size() || m_renderAgain || m_lastRendered != displayed) {
        // Cleared before rendering, so that a request made meanwhile isn't lost.
        m_renderAgain = false;
        m_lastRendered = displayed;
        RenderOverview(displayed);
    }
    painter.drawPixmap(0, 0, m_faded);
    const PlanRect& frame = m_layout->frame;
    painter.setPen(QColor(kFrameColor));
    // A one-pixel outline covers one pixel more than the size given, hence the -1: a frame 50 wide
    // is drawn with 49.
    painter.drawRect(frame.left, frame.top, frame.Width() - 1, frame.Height() - 1);
}

void CPanView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_target == nullptr || !m_layout)
        return;
    const QPoint point = event->position().toPoint();
    if (const std::optional<QPoint> move = m_layout->ClickMove(point)) {
        m_target->PanBy(move->x(), move->y(), m_layout->scale);
        return;
    }
    m_last = point;
    m_dragging = true;
}

void CPanView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || m_target == nullptr || !m_layout)
        return;
    const QPoint point = event->position().toPoint();
    // m_last advances only with a move that was passed on, so movement not yet used counts towards
    // the next one.
    if (const std::optional<QPoint> move = m_layout->DragMove(m_last, point)) {
        m_target->PanBy(move->x(), move->y(), m_layout->scale);
        m_last = point;
    }
}

void CPanView::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_dragging = false;
}
