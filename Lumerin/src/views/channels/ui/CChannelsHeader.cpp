/*
 * Paints a table header by hand and sizes it to its wrapped titles. Titles and column ids are read
 * from the model on demand, so the only state kept here is the arrow images, the sort section and
 * its direction. One measuring routine serves both sizeHint and paintSection, which keeps the
 * height asked for in step with the text drawn. Sorting, moving and menus are left to whoever
 * listens to the signals.
 */
#include "channels/ui/CChannelsHeader.h"

#include "channels/ui/ChannelsTableModel.h"
#include "devices/HeaderTitleLayout.h"

#include "ui/controls/MaskedImages.h"
#include "ui/forms/LanguageResources.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// The title's box inside a section: 3 pixels in on the left, 13 on the right (room for the
// arrow), 1 at the top and 3 at the bottom.
constexpr QMargins kTitleMargins(3, 1, 13, 3);
// The right inset is 3 here against 13 above: paintSection takes the arrow's 10 pixels off
// separately, and only in the sort section.
constexpr QMargins kDrawMargins(3, 1, 3, 3);
constexpr int kHeightPadding = 4;
constexpr int kArrowAboveBottom = 14;
constexpr int kTitleFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

}  // namespace

CChannelsHeader::CChannelsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // The strip is cut into tiles 10 pixels wide, so kArrowDescending and kArrowAscending are
    // indexes into this list.
    m_arrows = CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kSortBitmap)), kArrowWidth);
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A wider column may need fewer lines: the height follows.
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

int CChannelsHeader::GetColumnId(int index) const
{
    // Without a model the answer is -1.
    return model() != nullptr ? model()->headerData(index, Qt::Horizontal, ChannelsTableModel::kColumnIdRole).toInt() : -1;
}

void CChannelsHeader::SetSortIndicator(int index, bool ascending)
{
    // An index equal to the section count is accepted and matches no section, so no arrow is
    // drawn.
    m_sortIndex = index;
    m_sortAscending = ascending;
    viewport()->update();
}

QString CChannelsHeader::title(int logicalIndex) const
{
    return model() != nullptr ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int CChannelsHeader::titleHeight(const QString& text, int sectionWidth) const
{
    // A section 100 pixels wide leaves 84 for text; the floor of 1 keeps the width positive in
    // sections of 16 pixels or less.
    const int width = std::max(1, sectionWidth - kTitleMargins.left() - kTitleMargins.right());
    return fontMetrics().boundingRect(QRect(0, 0, width, 1 << 16), kTitleFlags, text).height();
}

QSize CChannelsHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Starting from one line of text keeps a header without sections or titles from collapsing.
    int tallest = fontMetrics().height();
    for (int section = 0; section < count(); ++section)
        tallest = std::max(tallest, titleHeight(title(section), sectionSize(section)));
    // The 4 pixels equal the top and bottom draw margins (1 + 3): a tallest title of 30 gives a
    // height of 34, and paintSection gets its 30 back.
    size.setHeight(tallest + kHeightPadding);
    return size;
}

void CChannelsHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader frame;
    initStyleOption(&frame);
    initStyleOptionForIndex(&frame, logicalIndex);
    // initStyleOption fills in the whole widget's rectangle, so the section's own must be set
    // afterwards.
    frame.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &frame, painter, this);

    QRect box = rect.marginsRemoved(kDrawMargins);
    // A pressed section's content moves one pixel right and down.
    if (frame.state & QStyle::State_Sunken)
        box.translate(1, 1);
    if (logicalIndex == m_sortIndex) {
        // In a 100 pixel section starting at 0 the box ends at 96, then at 86, and the arrow
        // covers 87 to 96.
        box.setRight(box.right() - kArrowWidth);
        const int image = m_sortAscending ? kArrowAscending : kArrowDescending;
        if (image < m_arrows.size())
            painter->drawPixmap(box.right() + 1, box.bottom() + 1 - kArrowAboveBottom, m_arrows[image]);
    }
    // Measured from the section and not from the box, so neither the arrow nor the pressed state
    // changes how a title wraps.
    const int sectionWidth = rect.width();
    const HeaderTitleLayout layout = LayOutPlainHeaderTitle(
        title(logicalIndex), box.height(), [this, sectionWidth](const QString& text) { return titleHeight(text, sectionWidth); });
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(QRect(box.left(), box.top() + layout.top, box.width(), box.height() - layout.top), kTitleFlags,
                      layout.wrapped);
    painter->restore();
}

void CChannelsHeader::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = logicalIndexAt(event->pos());
    emit headerMenuRequested(index, event->globalPos());
    event->accept();
}
