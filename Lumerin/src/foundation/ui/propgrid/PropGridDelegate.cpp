#include "ui/propgrid/PropGridDelegate.h"

#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int kTextMargin = 3;

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QFont& font, const QColor& colour)
{
    const QRect area = cell.adjusted(kTextMargin, 0, -1, 0);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}
}  // namespace

PropGridDelegate::PropGridDelegate(PropGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void PropGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CPropGridItem* item = m_grid.ItemOf(index);
    if (item == nullptr) {
        return;
    }
    if (index.column() == PropGrid::kValueColumn) {
        if (!item->OnDrawItemValue(*painter, option.rect)) {
            PaintValue(*painter, option.rect, *item);
        }
        return;
    }
    PaintCaption(*painter, option.rect, *item);
}

void PropGridDelegate::PaintCaption(QPainter& painter, const QRect& cell, const CPropGridItem& item) const
{
    const bool category = item.parent() == nullptr;
    const QPalette& palette = m_grid.palette();
    QColor background = category ? m_grid.LineColor() : m_grid.BackColor();
    QColor text = item.GetReadOnly() && !category ? palette.color(QPalette::Disabled, QPalette::Text) : m_grid.TextColor();
    if (item.IsSelected()) {
        // The kit's look: highlighted while the grid has the focus, else grey.
        const bool focused = m_grid.HasFocusWithin();
        background = focused ? palette.color(QPalette::Highlight) : m_grid.LineColor().darker(110);
        if (focused) {
            text = palette.color(QPalette::HighlightedText);
        }
    }
    painter.save();
    painter.fillRect(cell, background);
    QFont font = m_grid.font();
    font.setBold(category);
    DrawCellText(painter, cell, item.GetCaption(), font, text);
    painter.restore();
}

void PropGridDelegate::PaintValue(QPainter& painter, const QRect& cell, const CPropGridItem& item) const
{
    const bool category = item.parent() == nullptr;
    painter.save();
    painter.fillRect(cell, category ? m_grid.LineColor() : m_grid.BackColor());
    const QColor text =
        item.GetReadOnly() ? m_grid.palette().color(QPalette::Disabled, QPalette::Text) : m_grid.TextColor();
    DrawCellText(painter, cell, item.GetValue(), m_grid.font(), text);
    painter.restore();
}

QSize PropGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_grid.RowHeight()};
}

QWidget* PropGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CPropGridItem* item = m_grid.ItemOf(index);
    QWidget* editor = item != nullptr ? item->MakeInplaceEdit(parent) : nullptr;
    // A drop-down row's list keeps its value under the arrow keys, as the lists of forms do.
    if (qobject_cast<QComboBox*>(editor) != nullptr) {
        m_grid.AdoptForm(*editor);
    }
    return editor;
}

void PropGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const CPropGridItem* item = m_grid.ItemOf(index);
    if (item == nullptr) {
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->text() != item->GetValue()) {
            edit->setText(item->GetValue());
        }
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        list->setCurrentIndex(static_cast<int>(item->GetConstraints().indexOf(item->GetValue())));
    }
}

void PropGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // The row, not the model, takes what was typed; a drop-down reports its choice itself.
    CPropGridItem* item = m_grid.ItemOf(index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr && item != nullptr) {
        item->CommitInplaceText(edit->text());
    }
}

void PropGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (CPropGridItem* item = m_grid.ItemOf(index)) {
        item->PlaceInplaceEdit(*editor);
    }
}

bool PropGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    CPropGridItem* item = m_grid.GetSelectedItem();
    if (editor == nullptr || item == nullptr || item->GetInplaceEdit() != editor) {
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!confirm && key != Qt::Key_Escape) {
            return false;
        }
        // Enter takes the text, Escape restores the value; either way the grid has the keys
        // again on the same row, so that the arrows move between rows and no longer step it.
        // The focus moves first: the note the row may show about the text would go with it.
        if (edit != nullptr && !confirm) {
            edit->setText(item->GetValue());
        }
        const QString typed = edit != nullptr ? edit->text() : QString();
        if (editor->hasFocus()) {
            m_grid.setFocus(Qt::OtherFocusReason);
        }
        if (edit != nullptr && confirm) {
            item->CommitInplaceText(typed);
        }
        return true;
    }
    if (event->type() != QEvent::FocusOut || edit == nullptr ||
        static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && editor->isAncestorOf(focus)) {
        return false;
    }
    if (focus == &m_grid || (focus != nullptr && m_grid.isAncestorOf(focus))) {
        // A click in the grid: when it selects another row, that row's deselection has the
        // text (and drops it, for numbers); only then is it known.
        QMetaObject::invokeMethod(
            &m_grid, [grid = &m_grid, lost = QPointer<QWidget>(editor)] { grid->CommitAfterFocusLoss(lost); },
            Qt::QueuedConnection);
        return false;
    }
    item->CommitInplaceText(edit->text());
    return false;
}
