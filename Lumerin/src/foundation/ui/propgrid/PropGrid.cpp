#include "ui/propgrid/PropGrid.h"

#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGridDelegate.h"
#include "ui/FocusDashes.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>

namespace {
// Room around the font in a row.
constexpr int kRowPadding = 8;

bool IsBelow(const QTreeWidgetItem* item, const QTreeWidgetItem& ancestor)
{
    for (; item != nullptr; item = item->parent()) {
        if (item == &ancestor) {
            return true;
        }
    }
    return false;
}
}  // namespace

PropGrid::PropGrid(QWidget* parent)
    : QTreeWidget(parent), m_delegate(new PropGridDelegate(*this)), m_rowHeight(fontMetrics().height() + kRowPadding)
{
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setIndentation(kIndentation);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selected row opens its editor itself (OnSelect).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(m_delegate);
}

PropGrid::~PropGrid()
{
    // The rows first, while the editors and embedded forms they close still exist.
    ResetContent();
}

CPropGridItem* PropGrid::AddCategory(CPropGridItem* category)
{
    addTopLevelItem(category);
    return category;
}

void PropGrid::ResetContent()
{
    m_selected = nullptr;
    clear();
}

CPropGridItem* PropGrid::ItemOf(const QModelIndex& index) const
{
    return dynamic_cast<CPropGridItem*>(itemFromIndex(index));
}

QRect PropGrid::ValueCellRect(const CPropGridItem& item) const
{
    return visualRect(indexFromItem(&item, kValueColumn));
}

void PropGrid::ShowNote(const CPropGridItem& item, const QString& note)
{
    const QRect cell = ValueCellRect(item);
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), note, viewport(), cell);
}

void PropGrid::SetRowHeight(int height)
{
    m_rowHeight = height;
    doItemsLayout();
}

void PropGrid::SetDividerRatio(double ratio)
{
    m_dividerRatio = ratio;
    setColumnWidth(kCaptionColumn, DividerPosition());
}

void PropGrid::SetCaptionWidthWanted(int pixels)
{
    m_captionWidthWanted = pixels;
    setColumnWidth(kCaptionColumn, DividerPosition());
}

int PropGrid::DividerPosition() const
{
    const int width = viewport()->width();
    const int byShare = static_cast<int>(width * m_dividerRatio);
    const int wanted = std::min(m_captionWidthWanted, width - kMinimumValueWidth);
    return std::max(byShare, wanted);
}

QColor PropGrid::LineColor() const
{
    return palette().color(QPalette::Button);
}

QColor PropGrid::TextColor() const
{
    return palette().color(QPalette::Text);
}

QColor PropGrid::BackColor() const
{
    return palette().color(QPalette::Base);
}

bool PropGrid::HasFocusWithin() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void PropGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeWidget::currentChanged(current, previous);
    // The focus moving into a row's editor makes its value cell current: the same row.
    CPropGridItem* chosen = ItemOf(current);
    if (chosen == m_selected) {
        return;
    }
    CPropGridItem* old = m_selected;
    m_selected = nullptr;
    if (old != nullptr) {
        old->OnDeselect();
    }
    m_selected = chosen;
    if (m_selected != nullptr) {
        m_selected->OnSelect();
    }
}

void PropGrid::ForgetItem(const CPropGridItem& item)
{
    if (IsBelow(m_selected, item)) {
        m_selected = nullptr;
    }
}

void PropGrid::CommitAfterFocusLoss(const QWidget* edit)
{
    auto* line = qobject_cast<const QLineEdit*>(edit);
    if (line != nullptr && m_selected != nullptr && m_selected->GetInplaceEdit() == edit && !line->hasFocus()) {
        m_selected->CommitInplaceText(line->text());
    }
}

void PropGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CPropGridItem* item = ItemOf(index);
    if (item == nullptr) {
        return;
    }
    if (m_ownerDrawn) {
        PropGridRowPaint paint;
        paint.painter = painter;
        paint.rect = option.rect;
        paint.selected = item == m_selected;
        paint.focused = paint.selected && HasFocusWithin();
        m_rowPaint = &paint;
        // Drawing is const for Qt, but the owner's handler is an ordinary slot.
        emit const_cast<PropGrid*>(this)->notify(propgrid::kDrawRow, item);
        m_rowPaint = nullptr;
        if (paint.handled) {
            DrawFocusMark(*painter, option.rect, *item);
            return;
        }
    }
    // The margin left of the caption (expand buttons) in the line colour, as the kit draws it.
    const bool category = item->parent() == nullptr;
    const QRect caption = visualRect(index);
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), caption.left() - option.rect.left(),
                            option.rect.height()),
                      LineColor());
    // The delegate marks the selected caption; the style draws no selection across the row.
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    QTreeWidget::drawRow(painter, plain, index);
    DrawGridLines(*painter, option.rect, category);
    DrawFocusMark(*painter, option.rect, *item);
}

void PropGrid::DrawFocusMark(QPainter& painter, const QRect& row, const CPropGridItem& item) const
{
    // The row the keys act on, marked while the focus is in the grid or one of its editors.
    if (&item == m_selected && HasFocusWithin()) {
        focusdashes::Draw(painter, row);
    }
}

void PropGrid::DrawGridLines(QPainter& painter, const QRect& row, bool category) const
{
    painter.save();
    painter.setPen(LineColor());
    painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    if (!category) {
        const int divider = columnViewportPosition(kValueColumn) - 1;
        painter.drawLine(divider, row.top(), divider, row.bottom());
    }
    painter.restore();
}

void PropGrid::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    setColumnWidth(kCaptionColumn, DividerPosition());
}

void PropGrid::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    // A click on the selected row's value goes on in its editor.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_selected != nullptr && index.column() == kValueColumn && ItemOf(index) == m_selected) {
        if (QWidget* edit = m_selected->GetInplaceEdit()) {
            edit->setFocus(Qt::MouseFocusReason);
        }
    }
}

void PropGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    // Up and Down move the focus with the row, into a form row's controls too.
    if (modifiers == Qt::NoModifier && arrow) {
        StepRow(key == Qt::Key_Down);
        return;
    }
    QWidget* editor = m_selected != nullptr ? m_selected->GetInplaceEdit() : nullptr;
    // F4, Alt+Down (or Up) and Space open a drop-down row's list, as they open a list in a
    // form; Alt and an arrow move no row.
    const bool altArrow = modifiers == Qt::AltModifier && arrow;
    const bool opens = altArrow || (modifiers == Qt::NoModifier && (key == Qt::Key_F4 || key == Qt::Key_Space));
    if (auto* list = qobject_cast<QComboBox*>(editor); list != nullptr && opens) {
        list->setFocus(Qt::OtherFocusReason);
        list->showPopup();
        return;
    }
    if (altArrow) {
        return;
    }
    // Typing on the selected row goes on in its editor: it replaces a value, or picks the
    // list's entry that begins so. The editor keeps the focus for the keys that follow.
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (editor != nullptr && typed) {
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
        }
        QCoreApplication::sendEvent(editor, event);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PropGrid::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    viewport()->update();
    if (!byKeyboard) {
        return;
    }
    // Later: the focus also arrives here while rows are being taken away (a hidden editor hands
    // it on), when no row may become current.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && currentItem() == nullptr && topLevelItemCount() > 0) {
            setCurrentItem(topLevelItem(0));
        }
    });
}

void PropGrid::AdoptForm(QWidget& form)
{
    form.installEventFilter(this);
    for (QWidget* control : form.findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool PropGrid::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !object->isWidgetType() ||
        !isAncestorOf(static_cast<QWidget*>(object))) {
        return QTreeWidget::eventFilter(object, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down opens a list; the plain keys go to the next row, not to the list's value
        // or the other radio button.
        if (alt) {
            break;
        }
        StepRow(key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (qobject_cast<QComboBox*>(object) != nullptr) {
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeWidget::eventFilter(object, event);
}

bool PropGrid::focusNextPrevChild(bool next)
{
    // Qt also asks this when the focused row's form or editor is hidden or going: then the
    // focus moves on as ever, and no row changes.
    const QWidget* focus = QApplication::focusWidget();
    if (!HasFocusWithin() || focus == nullptr || !focus->isVisible() || !isVisible()) {
        return QTreeWidget::focusNextPrevChild(next);
    }
    if (!StepRow(next)) {
        LeaveGrid(next);
    }
    return true;
}

bool PropGrid::StepRow(bool down)
{
    QTreeWidgetItem* from = currentItem();
    QTreeWidgetItem* to = from == nullptr ? topLevelItem(0) : (down ? itemBelow(from) : itemAbove(from));
    if (to == nullptr) {
        return false;
    }
    setCurrentItem(to, kValueColumn);
    scrollToItem(to);
    FocusRow(*to);
    return true;
}

void PropGrid::FocusRow(QTreeWidgetItem& row)
{
    if (QWidget* form = itemWidget(&row, kValueColumn)) {
        for (QWidget* control : form->findChildren<QWidget*>()) {
            const bool checkedOrPlain = qobject_cast<QRadioButton*>(control) == nullptr ||
                                        static_cast<QRadioButton*>(control)->isChecked();
            if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isEnabled() && control->isVisible() &&
                checkedOrPlain) {
                control->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    setFocus(Qt::TabFocusReason);
}

void PropGrid::LeaveGrid(bool next)
{
    for (QWidget* widget = next ? nextInFocusChain() : previousInFocusChain(); widget != this;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (isAncestorOf(widget) || (widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isEnabled() ||
            !widget->isVisible()) {
            continue;
        }
        widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}
