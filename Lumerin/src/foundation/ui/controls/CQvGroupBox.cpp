/*
 * Draws a group frame whose top line is interrupted by a title. The setters store values and
 * request a repaint; the geometry is derived afresh each time from the widget's size. FrameRect
 * applies the inset, TopLineY places the top line within it, and TitleSpan gives the two x
 * positions where the lines stop and resume. Painting draws the lines in one of three styles
 * between those points, then the title in the gap or above it. A disabled box falls back to
 * palette colours and an embossed title.
 */
#include "ui/controls/CQvGroupBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygon>

#include <algorithm>

CQvGroupBox::CQvGroupBox(const QString& title, QWidget* parent)
    : QFrame(parent), m_title(title)
{
    setAccessibleName(title);
    setFrameShape(QFrame::NoFrame); // every line is ours
    // No font given means the default one, so the title font is set before anything measures it.
    SetTitleFont(std::nullopt);
}

std::pair<QColor, QColor> CQvGroupBox::DefaultColors() const
{
    return {palette().color(QPalette::Dark), palette().color(QPalette::Light)};
}

void CQvGroupBox::SetColors(const QColor& color1, const QColor& color2, bool redraw)
{
    // Invalid colours stay unset, so the defaults follow palette changes.
    m_line1 = color1;
    m_line2 = color2;
    Redraw(redraw);
}

std::pair<QColor, QColor> CQvGroupBox::GetColors() const
{
    const auto [default1, default2] = DefaultColors();
    // Each colour falls back on its own, so a caller may set just one. The result ignores the
    // enabled state, unlike the colours used in painting.
    return {m_line1.isValid() ? m_line1 : default1, m_line2.isValid() ? m_line2 : default2};
}

void CQvGroupBox::SetTitleColor(const QColor& color, bool redraw)
{
    m_titleColor = color;
    Redraw(redraw);
}

void CQvGroupBox::SetTitleFont(const std::optional<BLogFont>& font)
{
    m_titleFont = font.value_or(BLogFont(kDefaultTitlePoints, BLogFont::kWeightNormal, false, QString())).ToPointFont();
    update();
}

void CQvGroupBox::SetTitle(const QString& title, bool redraw)
{
    m_title = title;
    setAccessibleName(title);
    Redraw(redraw);
}

void CQvGroupBox::SetShowTitle(bool show)
{
    m_showTitle = show;
    update();
}

void CQvGroupBox::SetTitleAlignment(int alignment)
{
    // An unknown code becomes left alignment, so TitleSpan needs no check of its own.
    m_titleAlignment = alignment == kTitleRight || alignment == kTitleCentre ? alignment : kTitleLeft;
    update();
}

void CQvGroupBox::SetTitleOffsets(int margin, int lift)
{
    m_titleMargin = margin;
    m_titleLift = lift;
    update();
}

void CQvGroupBox::SetFrameStyle(int style)
{
    m_frameStyle = style == kFrameSingle || style == kFrameDouble ? style : kFrameEtched;
    update();
}

void CQvGroupBox::SetLineWidth(int width)
{
    // The width is also the offset between the paired lines of the etched and double styles; at 0
    // they would fall on top of each other.
    m_lineWidth = std::max(1, width);
    update();
}

void CQvGroupBox::SetFrameInset(const QMargins& inset)
{
    m_inset = inset;
    update();
}

QRect CQvGroupBox::FrameRect() const
{
    // The double style draws its outer line one line width outside this rectangle, so the inset
    // must leave room for it.
    return rect().marginsRemoved(m_inset);
}

int CQvGroupBox::TopLineY() const
{
    // Centred on the widget font's line, as a title in that font would sit.
    return FrameRect().top() + QFontMetrics(font()).height() / 2 - 1;
}

std::pair<int, int> CQvGroupBox::TitleSpan() const
{
    const QRect frame = FrameRect();
    // Without a title the top line runs through.
    const int titleWidth = m_showTitle && !m_title.isEmpty() ? QFontMetrics(m_titleFont).horizontalAdvance(PaddedTitle()) : 0;
    // Example for a frame from 0 to 199, a margin of 8 and a 50-pixel title: left gives 8 to 58,
    // right 141 to 191, centred 75 to 125. A width of 0 makes both ends equal, which closes the
    // gap.
    int x0 = frame.left() + m_titleMargin;
    if (m_titleAlignment == kTitleRight)
        x0 = frame.right() - m_titleMargin - titleWidth;
    else if (m_titleAlignment == kTitleCentre)
        x0 = frame.left() + (frame.width() - titleWidth) / 2;
    return {x0, x0 + titleWidth};
}

void CQvGroupBox::Redraw(bool redraw)
{
    if (redraw)
        update();
}

void CQvGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = FrameRect();
    const int l = frame.left();
    const int r = frame.right();
    const int b = frame.bottom();
    const int w = m_lineWidth;
    const int y = TopLineY();
    const auto [x0, x1] = TitleSpan();

    const bool enabled = isEnabled();
    const auto [default1, default2] = DefaultColors();
    const QColor color1 = enabled && m_line1.isValid() ? m_line1 : default1;
    const QColor color2 = enabled && m_line2.isValid() ? m_line2 : default2;
    // Mitred joins keep the corners sharp when the lines are wide.
    const QPen pen1(color1, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen pen2(color2, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);

    // Every path starts and ends at the title, so the title interrupts the top line.
    painter.setPen(pen1);
    if (m_frameStyle == kFrameSingle || m_frameStyle == kFrameDouble) {
        painter.drawPolyline(QPolygon({{x0, y}, {l, y}, {l, b}, {r, b}, {r, y}, {x1, y}}));
        if (m_frameStyle == kFrameDouble) {
            painter.setPen(pen2);
            painter.drawPolyline(QPolygon(
                {{x0, y - w}, {l - w, y - w}, {l - w, b + w}, {r + w, b + w}, {r + w, y - w}, {x1, y - w}}));
        }
    } else {
        // The second colour runs one line width below and to the right of the first, which makes a
        // groove. With w 1, l 0, r 99 and b 49, the first colour takes columns 0 and 98 and row
        // 48, the second columns 1 and 99 and row 49.
        painter.drawPolyline(QPolygon({{x0, y}, {l, y}, {l, b - w}, {r - w, b - w}, {r - w, y}, {x1, y}}));
        painter.setPen(pen2);
        painter.drawPolyline(QPolygon({{x0, y + w}, {l + w, y + w}, {l + w, b - 2 * w}}));
        painter.drawPolyline(QPolygon({{l + w, b}, {r, b}, {r, y + w}}));
        // The inner top line right of the title is drawn separately and stops at x1, so the gap
        // stays open in both colours.
        painter.drawLine(QPoint(r - 2 * w, y + w), QPoint(x1, y + w));
    }

    if (!m_showTitle || m_title.isEmpty())
        return;
    painter.setFont(m_titleFont);
    const QString title = PaddedTitle();
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (enabled) {
        // Centred on the top line, or lifted above it.
        painter.setPen(m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::WindowText));
        // The box is as high as the lift. At 0 it has no height and the text centres on the line;
        // at 10 it centres 5 pixels above. The text is taller than such a box, so it relies on
        // Qt::TextDontClip.
        painter.drawText(QRect(x0, y - m_titleLift, x1 - x0, m_titleLift), kFlags, title);
        return;
    }
    // Embossed: a light copy one pixel down-right under the disabled text.
    const int titleHeight = QFontMetrics(m_titleFont).height();
    const QRect box(x0, y - titleHeight / 2, x1 - x0, titleHeight);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Light));
    painter.drawText(box.translated(1, 1), kFlags, title);
    // Drawn second, so that the light copy shows only where the text does not cover it.
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(box, kFlags, title);
}
