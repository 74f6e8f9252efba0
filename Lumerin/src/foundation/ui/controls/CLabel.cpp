/*
 * Paints a single line of text and its optional marker from stored settings. No layout is cached:
 * MarkerRect and TextRect work out both areas from the current size, marker mode and horizontal
 * alignment whenever they are asked. ShownText cuts the text to the same area that painting uses,
 * so callers see what is on the screen. A paint fills the background, draws the marker, then the
 * clipped text, and last brings the tooltip into line with whether the text was cut.
 */
#include "ui/controls/CLabel.h"

#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/mainwindow/TabCaption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cstdlib>

namespace {

constexpr int kPresetFontHeight = 12;

} // namespace

CLabel::CLabel(QWidget* parent)
    : CLabel(QColor(), QColor(), parent)
{
}

// An invalid colour selects the palette's. Colours and font are copied once here, so a later
// change of the palette or the application font does not reach the label.
CLabel::CLabel(const QColor& background, const QColor& text, QWidget* parent)
    : QWidget(parent),
      m_background(background.isValid() ? background : palette().color(QPalette::Base)),
      m_textColor(text.isValid() ? text : palette().color(QPalette::Text)),
      m_font(QApplication::font())
{
    // Every pixel is painted here, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UIUtilities::CreateToolTip(this);
}

void CLabel::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A screen reader reads the label by its accessible name, as it reads a QLabel's text.
    setAccessibleName(m_text);
    // A label sized by its layout follows its text.
    updateGeometry();
    update();
}

void CLabel::SetTextById(int stringId)
{
    // Id 0 stands for no text and never reaches the string table.
    SetText(stringId == 0 ? QString() : StringTable::Instance().Text(stringId));
}

void CLabel::ClearText()
{
    m_text.clear();
    setAccessibleName(m_text);
    update();
}

void CLabel::SetFontSize(int height, bool redraw)
{
    // Qt keeps a font's size in either pixels or points and returns -1 for the other, so height 0
    // copies whichever one the application font uses. Only the size changes; a weight set by
    // SetBold stays. Heights 12 and -12 both give 12 pixels.
    const QFont application = QApplication::font();
    if (height == 0 && application.pixelSize() > 0)
        m_font.setPixelSize(application.pixelSize());
    else if (height == 0)
        m_font.setPointSizeF(application.pointSizeF());
    else
        m_font.setPixelSize(std::abs(height));
    Redraw(redraw);
}

void CLabel::SetBold(bool bold, bool redraw)
{
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    Redraw(redraw);
}

void CLabel::SetTextColor(const QColor& color, bool redraw)
{
    m_textColor = color;
    Redraw(redraw);
}

void CLabel::SetBkColor(const QColor& color, bool redraw)
{
    m_background = color;
    Redraw(redraw);
}

void CLabel::SetMarkerColor(const QColor& color, bool redraw)
{
    m_markerColor = color;
    m_markerMode = kMarkerSquare;
    Redraw(redraw);
}

void CLabel::ShowMarker(int mode, bool redraw)
{
    m_markerMode = mode;
    Redraw(redraw);
}

void CLabel::SetWordEllipsis(bool on)
{
    if (on == m_wordEllipsis)
        return;
    m_wordEllipsis = on;
    update();
}

QString CLabel::ShownText() const
{
    const QFontMetrics metrics(m_font);
    const int width = TextRect().width();
    return m_wordEllipsis ? ElideAfterWholeWord(m_text, metrics, width)
                          : metrics.elidedText(m_text, Qt::ElideRight, width);
}

void CLabel::SetAlignment(int code)
{
    m_horizontal = code == kAlignLeft ? Qt::AlignLeft : code == kAlignRight ? Qt::AlignRight : Qt::AlignHCenter;
}

void CLabel::SetVerticalAlignment(int code)
{
    m_vertical = code == kAlignTop ? Qt::AlignTop : code == kAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
}

QRect CLabel::MarkerRect() const
{
    if (m_markerMode == kMarkerNone)
        return {};
    // A right-aligned label has its marker on the right. At 100 pixels wide it starts at 82 and
    // ends at 97, leaving the text 0 to 79.
    const int x = m_horizontal == Qt::AlignRight ? width() - kMarkerInset - kMarkerWidth : kMarkerInset;
    return {x, kMarkerInset, kMarkerWidth, height() - 2 * kMarkerInset};
}

QRect CLabel::TextRect() const
{
    QRect text = rect();
    if (m_markerMode == kMarkerNone)
        return text;
    // setWidth keeps the left edge and cuts the right, setLeft does the reverse; at 100 pixels
    // wide both leave 80. Centred text gives way on the left too, where its marker sits.
    if (m_horizontal == Qt::AlignRight)
        text.setWidth(text.width() - kMarkerTextGap);
    else
        text.setLeft(kMarkerTextGap);
    return text;
}

QSize CLabel::sizeHint() const
{
    // Measures the full text, not the elided one, so a layout that grants this size shows it
    // uncut. A 60-pixel text with a marker asks for 60 + 20 + 4 = 84.
    const QFontMetrics metrics(m_font);
    const int marker = m_markerMode == kMarkerNone ? 0 : kMarkerTextGap;
    return {metrics.horizontalAdvance(m_text) + marker + 2 * kMarkerInset, metrics.height() + 2 * kMarkerInset};
}

void CLabel::Redraw(bool redraw)
{
    // With false the new value is only stored and appears at the next paint, so a caller can
    // change several settings and repaint once.
    if (redraw)
        update();
}

void CLabel::PaintMarker(QPainter& painter, const QRect& marker) const
{
    if (m_markerMode == kMarkerSquare) {
        // Filling the whole cell first and a smaller rectangle over it leaves a one-pixel border
        // in the text colour.
        painter.fillRect(marker, m_textColor);
        painter.fillRect(marker.adjusted(1, 1, -1, -1), m_markerColor);
        return;
    }
    if (m_markerMode != kMarkerPlus)
        return;
    // The plus sits against the marker's right edge, centred on its height.
    const int right = marker.x() + marker.width();
    const int middle = marker.y() + marker.height() / 2;
    // For a marker at x 2, right is 18: the upright bar covers columns 13 and 14 and the flat one
    // 10 to 17, so they cross in the middle.
    painter.fillRect(QRect(right - kPlusVerticalBarOffset, middle - kPlusLength / 2, kPlusThickness, kPlusLength),
                     m_textColor);
    painter.fillRect(QRect(right - kPlusLength, middle - kPlusThickness / 2, kPlusLength, kPlusThickness),
                     m_textColor);
}

void CLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Qt does not erase an opaque widget, so this fill must cover everything, including the strip
    // between marker and text.
    painter.fillRect(rect(), m_background);
    if (m_markerMode != kMarkerNone)
        PaintMarker(painter, MarkerRect());

    const QRect textRect = TextRect();
    painter.fillRect(textRect, m_background);
    painter.setClipRect(textRect); // overhanging glyphs stay off the marker
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    const QFontMetrics metrics(m_font);
    painter.drawText(textRect, static_cast<int>(m_horizontal | m_vertical | Qt::TextSingleLine), ShownText());

    // The full text pops up only over a label that shows it cut.
    const QString tip = metrics.horizontalAdvance(m_text) > textRect.width() ? m_text : QString();
    // Compared first so that a paint does not set an unchanged tooltip again. A text that fits has
    // an empty tip, which removes an earlier one.
    if (toolTip() != tip)
        setToolTip(tip);
}

namespace {

void StyleLabel(CLabel& label, const QColor& text, const QColor& background, bool bold, int alignment)
{
    label.SetTextColor(text);
    label.SetBkColor(background);
    label.SetBold(bold);
    label.SetFontSize(kPresetFontHeight);
    // The updates requested above run later, from the event loop, so the repaint already uses this
    // alignment.
    label.SetAlignment(alignment);
}

} // namespace

void StyleLabelBold(CLabel& label, const QColor& text, const QColor& background)
{
    StyleLabel(label, text, background, true, CLabel::kAlignRight);
}

void StyleLabelPlain(CLabel& label, const QColor& text, const QColor& background)
{
    StyleLabel(label, text, background, false, CLabel::kAlignLeft);
}
