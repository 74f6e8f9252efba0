#include "finder/ui/CRotatedLabel.h"

#include "finder/FinderStringIds.h"
#include "support/StringTable.h"

#include <QFontMetrics>
#include <QPainter>

CRotatedLabel::CRotatedLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {}

void CRotatedLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QFont CRotatedLabel::CaptionFont() const
{
    QFont caption(StringTable::Instance().Text(findertext::kRotatedFaceName));
    caption.setPixelSize(QFontInfo(font()).pixelSize());
    caption.setWeight(QFont::Normal);
    caption.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return caption;
}

QSize CRotatedLabel::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    return {metrics.height(), metrics.horizontalAdvance(m_text)};
}

void CRotatedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(CaptionFont());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    // The text's start sits at the bottom of a run centred on the height; the baseline is one
    // ascent in from the left edge once turned.
    const int y = (height() + metrics.horizontalAdvance(m_text)) / 2;
    painter.translate(metrics.ascent(), y);
    painter.rotate(-90);
    painter.drawText(0, 0, m_text);
}
