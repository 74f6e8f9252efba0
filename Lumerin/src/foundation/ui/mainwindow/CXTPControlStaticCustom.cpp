// Tool-bar captions that re-lay out their bar only when their width changes.
#include "ui/mainwindow/CXTPControlStaticCustom.h"

#include <QEvent>
#include <QFontMetrics>

namespace {

// Room left and right of the text, as the bar's other controls keep.
constexpr int kSideMargin = 3;

}  // namespace

CXTPControlStaticCustom::CXTPControlStaticCustom(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    FixSize(0);
}

void CXTPControlStaticCustom::SetCaption(const QString& text)
{
    QString caption = text;
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0) {
        m_shortcut = text.mid(tab + 1);
        caption = text.left(tab);
    }
    if (caption == this->text())
        return;
    // With a fixed size, QLabel's own geometry update stops here and only the label repaints.
    setText(caption);
    const int width = MeasureWidth();
    if (width != m_width)
        FixSize(width);
}

void CXTPControlStaticCustom::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FixSize(text().isEmpty() ? 0 : MeasureWidth());
}

int CXTPControlStaticCustom::MeasureWidth() const
{
    return fontMetrics().horizontalAdvance(text()) + 2 * (kSideMargin + margin() + frameWidth());
}

void CXTPControlStaticCustom::FixSize(int width)
{
    m_width = width;
    const int height = fontMetrics().height() + 2 * (margin() + frameWidth());
    // setFixedSize asks the bar for a delayed layout pass.
    setFixedSize(width, height);
}
