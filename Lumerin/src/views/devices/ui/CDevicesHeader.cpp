#include "devices/ui/CDevicesHeader.h"

#include "devices/HeaderTitleLayout.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/LanguageResources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// The title's room in a section: 3 px left, 1 top, 3 right (13 with an arrow) and 3 bottom.
constexpr QMargins kTitleMargins(3, 1, 3, 3);
constexpr int kArrowRoom = 10;
constexpr int kArrowAboveBottom = 14;
constexpr int kHeightPadding = 4;
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::AlignHCenter;

}  // namespace

CDevicesHeader::CDevicesHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    m_arrows = CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kArrowBitmap)), kArrowWidth);
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionMoved, this, &CDevicesHeader::OnSectionMoved);
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

void CDevicesHeader::SetSortKeys(const DevicesSortKeys& keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    updateGeometry();
    viewport()->update();
}

QString CDevicesHeader::MarkOf(int logicalIndex) const
{
    if (logicalIndex == m_keys[DevicesSortKeys::kPrimary].position)
        return QStringLiteral("'");
    if (logicalIndex == m_keys[DevicesSortKeys::kSecondary].position)
        return QStringLiteral("\"");
    return {};
}

int CDevicesHeader::TitleHeight(int logicalIndex) const
{
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const QString mark = MarkOf(logicalIndex);
    const QString text = mark.isEmpty() ? title : title + QLatin1Char('_') + mark;
    const QRect room = QRect(0, 0, sectionSize(logicalIndex), 10000) - kTitleMargins - QMargins(0, 0, kArrowRoom, 0);
    return fontMetrics().boundingRect(room, kWrapFlags, text).height();
}

QSize CDevicesHeader::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    int tallest = fontMetrics().height();
    for (int section = 0; section < count(); ++section)
        if (!isSectionHidden(section))
            tallest = std::max(tallest, TitleHeight(section));
    hint.setHeight(tallest + kTitleMargins.top() + kTitleMargins.bottom() + kHeightPadding);
    return hint;
}

void CDevicesHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid() || model() == nullptr)
        return;
    QStyleOptionHeader frame;
    initStyleOption(&frame);
    initStyleOptionForIndex(&frame, logicalIndex);
    frame.rect = rect;
    const bool pressed = frame.state & QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_HeaderSection, &frame, painter, this);

    painter->save();
    QRect text = rect - kTitleMargins;
    if (pressed)
        text.translate(1, 1);
    const QString title = model()->headerData(logicalIndex, orientation()).toString();
    const QString mark = MarkOf(logicalIndex);
    painter->setPen(palette().color(QPalette::ButtonText));
    if (mark.isEmpty()) {
        const HeaderTitleLayout layout = LayOutPlainHeaderTitle(title, text.height(), [&](const QString& part) {
            return painter->boundingRect(text, kWrapFlags, part).height();
        });
        text.setTop(text.top() + layout.top);
        painter->drawText(text, kWrapFlags, layout.wrapped);
        painter->restore();
        return;
    }
    text.setRight(text.right() - kArrowRoom);
    const bool primary = logicalIndex == m_keys[DevicesSortKeys::kPrimary].position;
    const bool ascending = m_keys[primary ? DevicesSortKeys::kPrimary : DevicesSortKeys::kSecondary].ascending;
    const int arrow = ascending ? kArrowAscending : kArrowDescending;
    if (arrow < m_arrows.size())
        painter->drawPixmap(text.right() + 1, text.bottom() + 1 - kArrowAboveBottom, m_arrows[arrow]);
    const QRect room = text;
    const HeaderTitleLayout layout = LayOutHeaderTitle(title, mark, room.height(), [&](const QString& part) {
        return painter->boundingRect(room, kWrapFlags, part).height();
    });
    text.setTop(room.top() + layout.top);
    if (!layout.wrapped.isEmpty()) {
        const QRect drawn = painter->boundingRect(text, kWrapFlags, layout.wrapped);
        painter->drawText(text, kWrapFlags, layout.wrapped);
        text.setTop(drawn.bottom() + 1);
    }
    if (!layout.lastLine.isEmpty()) {
        const QString line = painter->fontMetrics().elidedText(layout.lastLine, Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
    }
    painter->restore();
}

void CDevicesHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit ColumnMenuRequested(logicalIndexAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CDevicesHeader::OnSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    if (m_undoingMove)
        return;
    // Tree mode: the first column stays first.
    if (m_treeMode && (oldVisualIndex == 0 || newVisualIndex == 0)) {
        m_undoingMove = true;
        moveSection(visualIndex(logicalIndex), oldVisualIndex);
        m_undoingMove = false;
    }
    viewport()->update();
    if (QWidget* list = parentWidget())
        list->update();
}
