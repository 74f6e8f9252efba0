/*
 * Paints a sortable header whose titles wrap, and sizes itself to the tallest visible one.
 * Painting draws the style's frame, then the title and sort arrow, taking text positions from a
 * cache of plans filled on demand. A change of keys or section width asks for a new geometry,
 * since either can change how a title wraps. Section moves are checked after the fact and reversed
 * when they disturb the first column in tree mode.
 */
#include "devices/ui/CDevicesHeader.h"

#include "devices/HeaderTitleLayout.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/LanguageResources.h"

#include <QHashFunctions>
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
constexpr qsizetype kMostTitlePlans = 256;

}  // namespace

CDevicesHeader::CDevicesHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    m_arrows = CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kArrowBitmap)), kArrowWidth);
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionMoved, this, &CDevicesHeader::OnSectionMoved);
    // A narrower section may wrap its title onto more lines, so the layout has to ask for the size
    // hint again.
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

void CDevicesHeader::SetSortKeys(const DevicesSortKeys& keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    // The mark is part of the measured text and can add a line, so the height may change along
    // with the picture.
    updateGeometry();
    viewport()->update();
}

QString CDevicesHeader::MarkOf(int logicalIndex) const
{
    // The primary key is tested first, so it wins when both keys sit on the same column.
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
    // The arrow's room is taken off for unmarked titles too: a 100 px section leaves 100 - 3 - 3 -
    // 10 = 84 px to wrap in. The large height only keeps the rectangle from limiting the text.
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
    // A tallest title of 26 px gives 26 + 1 + 3 + 4 = 34.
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
    // The title, mark and arrow all follow this rectangle, so they shift together while the
    // section is pressed.
    if (pressed)
        text.translate(1, 1);
    const QString title = model()->headerData(logicalIndex, orientation()).toString();
    const QString mark = MarkOf(logicalIndex);
    painter->setPen(palette().color(QPalette::ButtonText));
    if (mark.isEmpty()) {
        const TitlePlan& plan = PlanOf(*painter, title, mark, text);
        text.setTop(text.top() + plan.layout.top);
        painter->drawText(text, kWrapFlags, plan.layout.wrapped);
        painter->restore();
        return;
    }
    // Done before the plan is requested, so the title wraps clear of the arrow, which is drawn in
    // the strip freed here.
    text.setRight(text.right() - kArrowRoom);
    const bool primary = logicalIndex == m_keys[DevicesSortKeys::kPrimary].position;
    const bool ascending = m_keys[primary ? DevicesSortKeys::kPrimary : DevicesSortKeys::kSecondary].ascending;
    const int arrow = ascending ? kArrowAscending : kArrowDescending;
    // Guards the index in case the bitmap yielded fewer images than expected.
    if (arrow < m_arrows.size())
        painter->drawPixmap(text.right() + 1, text.bottom() + 1 - kArrowAboveBottom, m_arrows[arrow]);
    const TitlePlan& plan = PlanOf(*painter, title, mark, text);
    // Both offsets in the plan count from the top of the unshifted room, so it is kept while text
    // has its top moved.
    const QRect room = text;
    text.setTop(room.top() + plan.layout.top);
    if (!plan.layout.wrapped.isEmpty())
        painter->drawText(text, kWrapFlags, plan.layout.wrapped);
    if (!plan.lastLine.isEmpty()) {
        text.setTop(room.top() + plan.lastLineTop);
        painter->drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, plan.lastLine);
    }
    painter->restore();
}

size_t qHash(const CDevicesHeader::TitleKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.title, key.mark, key.room.width(), key.room.height());
}

// The reference points into the hash, and a later call may clear or grow it, so a caller must
// finish with one plan before asking for the next.
const CDevicesHeader::TitlePlan& CDevicesHeader::PlanOf(QPainter& painter, const QString& title, const QString& mark,
                                                        const QRect& room) const
{
    // The font is not part of the key, so a change of font has to drop every plan.
    if (painter.font() != m_titlePlanFont) {
        m_titlePlans.clear();
        m_titlePlanFont = painter.font();
    }
    // Only the room's size is in the key, not its place; plans hold offsets, so a scrolled, moved
    // or pressed section of the same size reuses its plan.
    const TitleKey key{title, mark, room.size()};
    if (const auto kept = m_titlePlans.constFind(key); kept != m_titlePlans.cend())
        return *kept;
    const auto measure = [&](const QString& part) { return painter.boundingRect(room, kWrapFlags, part).height(); };
    TitlePlan plan;
    if (mark.isEmpty()) {
        plan.layout = LayOutPlainHeaderTitle(title, room.height(), measure);
    } else {
        plan.layout = LayOutHeaderTitle(title, mark, room.height(), measure);
        QRect text = room;
        text.setTop(room.top() + plan.layout.top);
        // QRect's bottom is the last row inside, hence the + 1. With the room's top at 1,
        // layout.top 10 and a wrapped part 14 px high, the last line starts at 25 and is stored as
        // 24. Without a wrapped part it starts at layout.top.
        if (!plan.layout.wrapped.isEmpty())
            text.setTop(painter.boundingRect(text, kWrapFlags, plan.layout.wrapped).bottom() + 1);
        plan.lastLineTop = text.top() - room.top();
        if (!plan.layout.lastLine.isEmpty())
            plan.lastLine = painter.fontMetrics().elidedText(plan.layout.lastLine, Qt::ElideRight, text.width());
    }
    // Titles, marks and widths are few; a header resized through many widths starts afresh.
    if (m_titlePlans.size() >= kMostTitlePlans)
        m_titlePlans.clear();
    return *m_titlePlans.insert(key, plan);
}

void CDevicesHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Handled entirely here, so the base class does not see a right-button release.
    if (event->button() == Qt::RightButton) {
        emit ColumnMenuRequested(logicalIndexAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CDevicesHeader::OnSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    // The moveSection call below emits sectionMoved again before it returns; without the flag the
    // undo would itself be undone, over and over.
    if (m_undoingMove)
        return;
    // Tree mode: the first column stays first.
    if (m_treeMode && (oldVisualIndex == 0 || newVisualIndex == 0)) {
        m_undoingMove = true;
        // Dropping the section from place 3 onto place 0 pushes the tree column to 1; moving it
        // from 0 back to 3 restores both.
        moveSection(visualIndex(logicalIndex), oldVisualIndex);
        m_undoingMove = false;
    }
    viewport()->update();
    if (QWidget* list = parentWidget())
        list->update();
}
