// Splitting, measuring and drawing the captions of the view tabs.
#include "ui/mainwindow/TabCaption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

// The space belongs to the mark, so an apostrophe inside a word, as in "don't", does not split the
// caption.
const QString kTwoLineMark = QStringLiteral(" '");
const QString kOneLineMark = QStringLiteral(" (");
const QString kEllipsis = QString(QChar(0x2026));

constexpr int kTopLeft = Qt::AlignLeft | Qt::AlignTop;

QString TrimApostrophes(QString text)
{
    // first and last bound a half-open range. The first < last tests stop both loops on a text of
    // nothing but apostrophes, which gives an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u'\'')
        ++first;
    while (last > first && text.at(last - 1) == u'\'')
        --last;
    return text.mid(first, last - first);
}

int FlagsFor(TabCaptionParts::Kind kind)
{
    return kind == TabCaptionParts::Kind::WordWrap ? kTopLeft | Qt::TextWordWrap : kTopLeft;
}

// The text measured for the caption: a two-line caption counts as its first line above an X.
QString MeasuredText(const TabCaptionParts& parts)
{
    // The second line is not measured, so a long one never widens the tab; DrawTabCaption shortens
    // it instead.
    if (parts.kind == TabCaptionParts::Kind::TwoLines)
        return parts.line1 + QStringLiteral("\nX");
    return parts.line1;
}

}  // namespace

TabCaptionParts SplitTabCaption(const QString& caption)
{
    TabCaptionParts parts;
    // This mark is looked for first, so a caption holding both marks, such as "Map (top) 'North'",
    // is shown on two lines.
    const qsizetype mark = caption.indexOf(kTwoLineMark);
    if (mark >= 0) {
        parts.kind = TabCaptionParts::Kind::TwoLines;
        parts.line1 = caption.left(mark);
        // Skips the space but keeps the apostrophe for the trim: in "Range 'Doppler'" the mark is
        // at 5, line1 is "Range", and "'Doppler'" from 6 on becomes "Doppler".
        parts.line2 = TrimApostrophes(caption.mid(mark + 1));
        return parts;
    }
    parts.kind = caption.contains(kOneLineMark) ? TabCaptionParts::Kind::OneLine : TabCaptionParts::Kind::WordWrap;
    parts.line1 = caption;
    return parts;
}

QSize MeasureTabCaption(const QString& caption, const QFont& bold)
{
    const TabCaptionParts parts = SplitTabCaption(caption);
    return QFontMetrics(bold).boundingRect(QRect(0, 0, 1, 1), FlagsFor(parts.kind), MeasuredText(parts)).size();
}

QString ElideAfterWholeWord(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Words are dropped from the end, and the ellipsis is counted in each try: "Front left door"
    // tries "Front left…", then "Front…". When that is too wide as well, the loop ends with one
    // word left and Qt cuts between letters.
    QStringList words = text.split(u' ');
    while (words.size() > 1) {
        words.removeLast();
        const QString candidate = words.join(u' ') + kEllipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void DrawTabCaption(QPainter& painter, const QRect& area, const QString& caption, const QFont& bold,
                    const QFont& normal, const QColor& color)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const TabCaptionParts parts = SplitTabCaption(caption);
    const int flags = FlagsFor(parts.kind);
    // Only the height is taken from the measure; the caption keeps the area's width.
    const QFontMetrics boldMetrics(bold);
    const int height = boldMetrics.boundingRect(area, flags, MeasuredText(parts)).height();
    // An area from y 0 with height 30 has its centre at 14, so a text 16 high starts at 6. A text
    // higher than the area starts above it.
    QRect text(area.left(), area.center().y() - height / 2, area.width(), height);

    painter.save();
    painter.setPen(color);
    painter.setFont(bold);
    if (parts.kind != TabCaptionParts::Kind::TwoLines) {
        painter.drawText(text, flags, parts.line1);
    } else {
        // With an odd height the lower line gets the spare pixel: 31 splits into 15 and 16.
        const int half = text.height() / 2;
        const QRect upper(text.left(), text.top(), text.width(), half);
        const QRect lower(text.left(), text.top() + half, text.width(), text.height() - half);
        painter.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, parts.line1);
        painter.setFont(normal);
        // The width is checked with the normal font's metrics because this line is drawn in that
        // font; the bold ones would cut it at the wrong place.
        painter.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                         ElideAfterWholeWord(parts.line2, QFontMetrics(normal), lower.width()));
    }
    painter.restore();
}
