#include "devices/ui/PlainCellText.h"

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextOption>

size_t qHash(const PlainCellText::Key& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.width, key.height, key.alignment);
}

namespace {

// A line longer than any text.
constexpr int kUnboundedLine = 0x01000000;

// One line of the text across the width, as the style lays it out; its natural width.
qreal LayOutLine(QTextLayout& layout, int width)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal natural = 0;
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        natural = line.naturalTextWidth();
    }
    layout.endLayout();
    return natural;
}

// A layout of the text, left to right, aligned in its line.
void Prepare(QTextLayout& layout, const QString& text, const QFont& font, Qt::Alignment alignment,
             QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(alignment);
    // Else the layout drops its shaped glyphs at the end of each layout and shapes them again
    // at each draw.
    layout.setCacheEnabled(true);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setText(text);
}

}  // namespace

PlainCellText::PlainCellText() : m_laidOut(kKeptTexts) {}

bool PlainCellText::IsPlain(const QStyleOptionViewItem& option)
{
    constexpr QStyle::State kDrawnOver = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    return option.features == QStyleOptionViewItem::HasDisplay && !(option.state & kDrawnOver) &&
           option.backgroundBrush.style() == Qt::NoBrush && option.direction == Qt::LeftToRight &&
           option.textElideMode == Qt::ElideRight && !option.text.contains(QLatin1Char('\n')) &&
           !option.text.contains(QChar::LineSeparator);
}

PlainCellText::LaidOut* PlainCellText::Kept(const Key& key, const QFont& font)
{
    if (font != m_font) {
        m_laidOut.clear();
        m_font = font;
    }
    return m_laidOut.object(key);
}

const PlainCellText::LaidOut& PlainCellText::LayOut(const Key& key, const QFont& font)
{
    if (const LaidOut* kept = Kept(key, font))
        return *kept;
    auto* laidOut = new LaidOut;
    Prepare(laidOut->layout, key.text, font, Qt::Alignment::fromInt(key.alignment), QTextOption::ManualWrap);
    const bool tooLong = LayOutLine(laidOut->layout, key.width) > key.width;
    // The line's room is placed by the height of the whole text, elided or not.
    const QSize size = laidOut->layout.boundingRect().size().toSize();
    laidOut->top = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment::fromInt(key.alignment), size,
                                       QRect(0, 0, key.width, key.height)).top();
    if (tooLong) {
        laidOut->layout.setText(QFontMetrics(font).elidedText(key.text, Qt::ElideRight, key.width));
        LayOutLine(laidOut->layout, key.width);
    }
    m_laidOut.insert(key, laidOut);
    return *laidOut;
}

const PlainCellText::LaidOut& PlainCellText::LayOutPainterLine(const Key& key, const QFont& font)
{
    if (const LaidOut* kept = Kept(key, font))
        return *kept;
    auto* laidOut = new LaidOut;
    Prepare(laidOut->layout, key.text, font, Qt::AlignLeft, QTextOption::WordWrap);
    // The painter's line is as long as the text needs and centred on its own height, to the
    // fraction of a pixel.
    const qreal natural = LayOutLine(laidOut->layout, kUnboundedLine);
    const qreal height = laidOut->layout.lineCount() > 0 ? laidOut->layout.lineAt(0).height() : 0;
    laidOut->top = (key.height - height) / 2;
    laidOut->outside = natural > key.width || laidOut->top < 0;
    m_laidOut.insert(key, laidOut);
    return *laidOut;
}

void PlainCellText::PaintLine(QPainter& painter, const QRect& room, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    const LaidOut& laidOut = LayOutPainterLine({text, room.width(), room.height(), kPainterLine}, font);
    if (laidOut.outside) {
        painter.save();
        painter.setClipRect(room, Qt::IntersectClip);
    }
    laidOut.layout.draw(&painter, QPointF(room.x(), room.y() + laidOut.top));
    if (laidOut.outside)
        painter.restore();
}

void PlainCellText::Paint(QPainter& painter, const QStyleOptionViewItem& option, int textMargin)
{
    if (option.text.isEmpty())
        return;
    const QRect room = option.rect.adjusted(textMargin, 0, -textMargin, 0);
    const LaidOut& laidOut = LayOut({option.text, room.width(), room.height(), static_cast<int>(option.displayAlignment)},
                                    option.font);
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter.save();
    painter.setClipRect(option.rect);
    painter.setPen(option.palette.color(group, QPalette::Text));
    laidOut.layout.draw(&painter, QPointF(room.x(), room.y() + laidOut.top));
    painter.restore();
}
