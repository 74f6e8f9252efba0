/*
 * Paints the picture of a dragged window and the blinking bar at its insertion point. Begin grabs
 * the picture, ShowInsertMark places both widgets on each call, and Release hides them and drops
 * the picture. The bar runs its own timer and watches the image's visibility to know when to stop.
 */
#include "view/ui/CDragOverlay.h"

#include "view/GraphDragGeometry.h"

#include <QPainter>

namespace {

void MakeOverlay(QWidget& widget)
{
    // Mouse events pass through to the widgets beneath, so the overlay under the pointer does not
    // interrupt the drag.
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.hide();
}

}  // namespace

CDragOverlay::CDragOverlay(QWidget* viewport) : QWidget(viewport), m_bar(new CBlinkBar(viewport, *this))
{
    setObjectName(QStringLiteral("drag image"));
    MakeOverlay(*this);
}

void CDragOverlay::Begin(QWidget& dragged)
{
    Refresh(dragged);
}

void CDragOverlay::Refresh(QWidget& dragged)
{
    m_picture = dragged.grab();
    update();
}

void CDragOverlay::ShowInsertMark(const QRect& frame, const QRect& source, const QRect& bar)
{
    m_source = source;
    setGeometry(frame);
    show();
    raise();
    update();
    m_bar->setGeometry(bar);
    m_bar->show();
    m_bar->raise();
}

void CDragOverlay::Hide()
{
    hide();
    m_bar->hide();
}

void CDragOverlay::Release()
{
    Hide();
    m_picture = QPixmap();
    m_source = QRect();
}

void CDragOverlay::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(graphdrag::kImageAlpha / 255.0);
    // A frame clipped by the view's edge shows the matching part of the picture.
    const qreal ratio = m_picture.devicePixelRatio();
    // The source is in logical pixels but drawPixmap expects the pixmap's own: at a ratio of 2, a
    // corner at (10, 20) becomes (20, 40).
    const QRect source(m_source.topLeft() * ratio, m_source.size() * ratio);
    painter.drawPixmap(rect(), m_picture, source);
}

CBlinkBar::CBlinkBar(QWidget* viewport, const CDragOverlay& image) : QWidget(viewport), m_image(image)
{
    setObjectName(QStringLiteral("insertion bar"));
    MakeOverlay(*this);
    m_timer.setInterval(graphdrag::kBlinkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CBlinkBar::Blink);
}

void CBlinkBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_dark ? Qt::black : Qt::white);
    // The first paint starts the blinking, so the bar stays black for one whole interval.
    if (!m_timer.isActive())
        m_timer.start();
}

void CBlinkBar::Blink()
{
    if (!m_image.IsShown()) {
        hide();
        m_timer.stop();
        // Black again, so the next drag starts with the same colour.
        m_dark = true;
        return;
    }
    m_dark = !m_dark;
    update();
}
