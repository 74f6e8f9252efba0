/*
 * Draws a segmented bar whose figures are held by a SegmentBarModel. The setters pass their values
 * to the model or keep the background colour, then call update, so the drawing happens later in
 * paintEvent, and several changes in a row can share one repaint. paintEvent asks the model how
 * many segments are lit, where each lies and which colour it takes.
 */
#include "classifier/ui/CProgressCtrlMultiColor.h"

#include <QPainter>

namespace {

const QColor kLitFrame(32, 32, 32);
constexpr QSize kPreferredSize(160, 18);

}  // namespace

// The background is copied from the palette here, so a later palette change does not alter it;
// SetBkColor does.
CProgressCtrlMultiColor::CProgressCtrlMultiColor(QWidget* parent)
    : QWidget(parent), m_background(palette().color(QPalette::Button))
{
}

void CProgressCtrlMultiColor::SetSegmentCount(int count)
{
    m_model.SetSegmentCount(count);
    update();
}

void CProgressCtrlMultiColor::SetColor(int threshold, const QColor& color)
{
    // QColor::rgb gives full alpha, so any transparency of the caller's colour is dropped.
    m_model.SetColor(threshold, color.rgb());
    update();
}

void CProgressCtrlMultiColor::ResetColors()
{
    m_model.ResetColors();
    update();
}

void CProgressCtrlMultiColor::SetBkColor(const QColor& color)
{
    m_background = color;
    update();
}

void CProgressCtrlMultiColor::SetRange(short lower, short upper)
{
    SetRange32(lower, upper);
}

void CProgressCtrlMultiColor::SetRange32(int lower, int upper)
{
    m_model.SetRange(lower, upper);
    update();
}

void CProgressCtrlMultiColor::SetPos(int position)
{
    m_model.SetPos(position);
    update();
}

void CProgressCtrlMultiColor::GetRange(int& lower, int& upper) const
{
    lower = m_model.Lower();
    upper = m_model.Upper();
}

int CProgressCtrlMultiColor::GetPos() const
{
    return m_model.Pos();
}

QSize CProgressCtrlMultiColor::sizeHint() const
{
    return kPreferredSize;
}

void CProgressCtrlMultiColor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QRect client = rect();
    // The background: a one-pixel outline and the fill inside it.
    painter.setPen(shadow);
    painter.setBrush(m_background);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
    // here and at the segment frames.
    painter.drawRect(client.adjusted(0, 0, -1, -1));

    const int lit = m_model.LitCount();
    for (int i = 0; i < m_model.SegmentCount(); ++i) {
        const QRect box = m_model.SegmentBox(client, i);
        // Many segments in a narrow bar leave no room: the box is two pixels narrower than its
        // share of the width.
        if (box.width() < 1 || box.height() < 1)
            continue;
        QColor frame = shadow;
        QColor fill = m_background;
        if (i < lit) {
            frame = kLitFrame;
            // Without a matching threshold a lit segment keeps the background fill, and only its
            // darker frame marks it.
            if (const std::optional<BarRgb> color = m_model.LitColor(i))
                fill = QColor::fromRgb(*color);
        }
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        // The fill stays inside the frame: a bar 160 wide with 20 segments has boxes 6 pixels
        // wide, 4 of them filled.
        painter.fillRect(box.adjusted(1, 1, -1, -1), fill);
    }
}
