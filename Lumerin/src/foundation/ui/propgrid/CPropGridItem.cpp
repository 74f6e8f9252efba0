#include "ui/propgrid/CPropGridItem.h"

#include "support/StringTable.h"
#include "ui/propgrid/PropGrid.h"

#include <QComboBox>
#include <QLineEdit>

CPropGridItem::CPropGridItem(int captionId, const QString& value, QString* bound)
    : CPropGridItem(StringTable::Instance().Text(captionId), value, bound)
{
}

CPropGridItem::CPropGridItem(const QString& caption, const QString& value, QString* bound) : m_bound(bound)
{
    SetCaption(caption);
    setText(PropGrid::kValueColumn, bound != nullptr ? *bound : value);
}

CPropGridItem::~CPropGridItem()
{
    if (PropGrid* grid = GetGrid()) {
        grid->ForgetItem(*this);
    }
    CloseInplaceEdit();
}

QRect CPropGridItem::GetValueRect() const
{
    const PropGrid* grid = GetGrid();
    return grid != nullptr ? grid->ValueCellRect(*this) : QRect();
}

void CPropGridItem::SetValue(const QString& text)
{
    setText(PropGrid::kValueColumn, text);
    if (m_bound != nullptr) {
        *m_bound = text;
    }
    // Equal texts repaint nothing, but an edit still showing what was typed must show the value.
    if (auto* edit = qobject_cast<QLineEdit*>(m_inplace); edit != nullptr && edit->text() != text) {
        edit->setText(text);
    }
}

void CPropGridItem::OnValueChanged(const QString& text)
{
    SetValue(text);
    Notify(propgrid::kValueChanged);
}

bool CPropGridItem::OnDrawItemValue(QPainter&, const QRect&)
{
    return false;
}

void CPropGridItem::OnSelect()
{
    if (IsEditable()) {
        OpenInplaceEdit();
    }
}

void CPropGridItem::OnDeselect()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_inplace)) {
        CommitInplaceText(edit->text());
    }
    CloseInplaceEdit();
}

void CPropGridItem::SetValueFromId(int stringId)
{
    SetValue(StringTable::Instance().Text(stringId));
}

void CPropGridItem::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (IsSelected()) {
        if (!IsEditable()) {
            CloseInplaceEdit();
        } else if (m_inplace == nullptr) {
            OpenInplaceEdit();
        }
    }
    emitDataChanged();  // the texts change colour
}

void CPropGridItem::SetCaption(const QString& caption)
{
    setText(PropGrid::kCaptionColumn, caption);
    // A narrow grid cuts the caption short; the whole text shows on hover.
    setToolTip(PropGrid::kCaptionColumn, caption);
    // Owners may draw the whole row themselves: the old caption must not stay under the new one.
    if (PropGrid* grid = GetGrid())
        grid->viewport()->update();
}

void CPropGridItem::SetCaptionFromId(int stringId)
{
    SetCaption(StringTable::Instance().Text(stringId));
}

CPropGridItem* CPropGridItem::AddChildItem(CPropGridItem* child)
{
    addChild(child);
    return child;
}

PropGrid* CPropGridItem::GetGrid() const
{
    return qobject_cast<PropGrid*>(treeWidget());
}

bool CPropGridItem::IsSelected() const
{
    const PropGrid* grid = GetGrid();
    return grid != nullptr && grid->GetSelectedItem() == this;
}

void CPropGridItem::Notify(int code)
{
    if (PropGrid* grid = GetGrid()) {
        emit grid->notify(code, this);
    }
}

bool CPropGridItem::IsEditable() const
{
    // Categories are headings; their values are never typed.
    return !m_readOnly && parent() != nullptr;
}

QWidget* CPropGridItem::CreateInplaceEdit(QWidget* parent)
{
    if (!m_dropDown) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    auto* list = new QComboBox(parent);
    list->addItems(m_constraints);
    // The editor closes (and is deleted) before the row goes, so the row outlives the connection.
    QObject::connect(list, &QComboBox::activated, list,
                     [this, list](int index) { OnValueChanged(list->itemText(index)); });
    return list;
}

void CPropGridItem::PlaceInplaceEdit(QWidget& edit)
{
    edit.setGeometry(GetValueRect());
}

void CPropGridItem::ReleaseInplaceEdit(QWidget&) {}

void CPropGridItem::CommitInplaceText(const QString& text)
{
    if (text != GetValue()) {
        OnValueChanged(text);
    }
}

QWidget* CPropGridItem::MakeInplaceEdit(QWidget* parent)
{
    m_inplace = CreateInplaceEdit(parent);
    return m_inplace;
}

void CPropGridItem::OpenInplaceEdit()
{
    if (PropGrid* grid = GetGrid(); grid != nullptr && m_inplace == nullptr) {
        grid->openPersistentEditor(this, PropGrid::kValueColumn);
    }
}

void CPropGridItem::CloseInplaceEdit()
{
    if (m_inplace == nullptr) {
        return;
    }
    QWidget* edit = m_inplace;
    m_inplace = nullptr;
    QObject::disconnect(edit, nullptr, edit, nullptr);  // the drop-down's choice
    ReleaseInplaceEdit(*edit);
    PropGrid* grid = GetGrid();
    if (grid != nullptr && edit->hasFocus()) {
        grid->setFocus();  // else the focus would wander to the next widget in the chain
    }
    // Hidden now and deleted later: the edit may be inside one of its own events.
    edit->hide();
    edit->deleteLater();
    if (grid != nullptr) {
        grid->closePersistentEditor(this, PropGrid::kValueColumn);
    }
}
