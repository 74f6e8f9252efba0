/*
 * Shows the thresholds and runs the in-place editing of a cell. A mouse press first ends the open
 * edit, then lets the table move its selection, and only then opens an editor on the pressed cell.
 * The delegate creates the editor and remembers it, which is how the view finds it again to commit
 * and close it.
 */
#include "settings/CSettingsAlertList.h"

#include "settings/AlertThresholdModel.h"
#include "settings/CSettingsAlertHeader.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

QWidget* AlertCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    m_editor = editor;
    return editor;
}

void AlertCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void AlertCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Only the remembered editor clears the pointer, so a late call for an older editor does not
    // lose a newer one.
    if (editor == m_editor) {
        m_editor = nullptr;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void AlertCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    // Without the focus state the style draws no focus frame on the current cell, leaving the row
    // selection as the only highlight.
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    painter->save();
    painter->setPen(QColor::fromRgb(AlertThresholdTable::kGridColor));
    const QRect& cell = option.rect;
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->restore();
}

CSettingsAlertList::CSettingsAlertList(QWidget* parent)
    : QTableView(parent), m_header(new CSettingsAlertHeader(this)), m_delegate(new AlertCellDelegate(this))
{
    setHorizontalHeader(m_header);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No trigger of the base class opens an editor; mousePressEvent() does it by calling edit()
    // itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CSettingsAlertList::SetThresholds(AlertThresholdModel* model)
{
    setModel(model);
    setColumnWidth(0, kLabelWidth);
    setColumnWidth(1, kThresholdWidth);
    setColumnWidth(2, kThresholdWidth);
    // The header's height follows its captions at these widths; the list shows every row.
    m_header->updateGeometry();
    updateGeometries();
    const int frame = 2 * frameWidth();
    // Both scroll bars are off, so the size must hold all columns and rows: the width is 240 + 2 *
    // 70 = 380 pixels plus the frame on both sides.
    setFixedSize(kLabelWidth + 2 * kThresholdWidth + frame,
                 m_header->sizeHint().height() + model->rowCount() * verticalHeader()->defaultSectionSize() + frame);
}

void CSettingsAlertList::FinishEdit()
{
    if (QLineEdit* editor = OpenEditor()) {
        // The commit has to come first, since closing alone would drop the typed text.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CSettingsAlertList::mousePressEvent(QMouseEvent* event)
{
    // The open edit ends first, whether or not the click takes the focus from it.
    FinishEdit();
    QTableView::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    const bool plainClick = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    // The base class has handled the press by now, so comparing with currentIndex() confirms that
    // the cell really became the current one.
    if (event->button() == Qt::LeftButton && plainClick && cell.isValid() && cell == currentIndex() &&
        cell.flags().testFlag(Qt::ItemIsEditable)) {
        edit(cell);
    }
}
