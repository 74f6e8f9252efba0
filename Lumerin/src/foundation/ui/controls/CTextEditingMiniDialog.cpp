#include "ui/controls/CTextEditingMiniDialog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace {

// The edit sits one pixel inside the cell; that pixel is the editor's outline.
constexpr int kOutline = 1;

} // namespace

CTextEditingMiniDialog::CTextEditingMiniDialog(const QRect& cell, std::uintptr_t notifyParameter, const QString& text)
    : m_cell(cell), m_notifyParameter(notifyParameter), m_text(text)
{
    setFrame(false);
    setTextMargins(kOutline, 0, kOutline, 0);
    setText(text);
    connect(this, &QLineEdit::returnPressed, this, [this] { Finish(true); });
}

void CTextEditingMiniDialog::Create(QWidget* notifyWindow)
{
    setParent(notifyWindow);
    // A row lower than the font would cut the descenders: grow it evenly around the cell.
    const int shortBy = fontMetrics().height() + 2 * kOutline - m_cell.height();
    setGeometry(shortBy > 0 ? m_cell.adjusted(0, -shortBy / 2, 0, shortBy - shortBy / 2) : m_cell);
    selectAll();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void CTextEditingMiniDialog::Finish(bool accepted)
{
    if (m_done)
        return;
    m_done = true;
    m_accepted = accepted;
    if (accepted)
        m_text = text();
    emit finished(m_notifyParameter, m_text, m_accepted);
    hide(); // hiding drops the focus; m_done keeps that from reporting again
    deleteLater();
}

void CTextEditingMiniDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Finish(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CTextEditingMiniDialog::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu takes the focus for a moment; that is not leaving it.
    if (event->reason() != Qt::PopupFocusReason)
        Finish(true);
}

void CTextEditingMiniDialog::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
