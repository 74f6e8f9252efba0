/*
 * Draws the column captions of a threshold list and works out how tall the header must be to hold
 * them. Measuring and painting share the caption text, the wrap flags and the side inset, so the
 * height that sizeHint() reserves fits what paintSection() draws. Wrapping depends on the column
 * widths, so these must be set before the height is asked for.
 */
#include "settings/CSettingsAlertHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
constexpr int kCaptionSideInset = 3;
constexpr int kCaptionTopInset = 1;
constexpr int kCaptionBottomInset = 3;
constexpr int kHeaderExtraHeight = 4;
constexpr int kCaptionFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignBottom;
}  // namespace

CSettingsAlertHeader::CSettingsAlertHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QString CSettingsAlertHeader::caption(int logicalIndex) const
{
    return model() != nullptr ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().left(kMaxCaption)
                              : QString();
}

QRect CSettingsAlertHeader::textArea(const QRect& section)
{
    return section.adjusted(kCaptionSideInset, kCaptionTopInset, -kCaptionSideInset, -kCaptionBottomInset);
}

QSize CSettingsAlertHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (model() == nullptr) {
        return size;
    }
    int tallest = fontMetrics().height();
    for (int section = 0; section < count(); ++section) {
        // Wraps at the width textArea() leaves: a section of 70 pixels gives 64. The minimum of 1
        // keeps the rectangle valid for a very narrow section.
        const QRect area(0, 0, std::max(sectionSize(section) - 2 * kCaptionSideInset, 1), 1000);
        tallest = std::max(tallest, fontMetrics().boundingRect(area, kCaptionFlags, caption(section)).height());
    }
    // The extra 4 pixels are the top inset of 1 and the bottom inset of 3 that textArea() takes
    // off again.
    size.setHeight(tallest + kHeaderExtraHeight);
    return size;
}

void CSettingsAlertHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) {
        return;
    }
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = rect;
    button.state |= QStyle::State_Raised;
    painter->save();
    painter->fillRect(rect, palette().button());
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, painter, this);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    QRect area = textArea(rect);
    // The caption sits on the bottom of its area, its top at least 1 pixel into the section.
    area.setTop(std::max(area.top(), rect.top() + kCaptionTopInset));
    painter->drawText(area, kCaptionFlags, caption(logicalIndex));
    painter->restore();
}

void CSettingsAlertHeader::mousePressEvent(QMouseEvent* event)
{
    // Accepting without calling the base class keeps the press from the base handling and from the
    // parent widget.
    event->accept();
}

void CSettingsAlertHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
