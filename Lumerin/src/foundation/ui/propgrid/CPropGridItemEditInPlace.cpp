#include "ui/propgrid/CPropGridItemEditInPlace.h"

#include "ui/propgrid/CPropGridItemEditSpin.h"

#include <QKeyEvent>

CPropGridItemEditInPlace::CPropGridItemEditInPlace(CPropGridItemEditSpin* item, QWidget* parent)
    : QLineEdit(parent), m_item(item)
{
    setFrame(false);
}

void CPropGridItemEditInPlace::keyPressEvent(QKeyEvent* event)
{
    const bool up = event->key() == Qt::Key_Up;
    if ((up || event->key() == Qt::Key_Down) && m_item != nullptr) {
        // Each key event is one step (Qt sends one per repeat).
        m_arrowHeld = true;
        m_item->SpinBy(up ? event->count() : -event->count(), false);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CPropGridItemEditInPlace::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key repeats as releases and presses: the run ends with the real release.
    if (!m_arrowHeld || event->isAutoRepeat()) {
        return;
    }
    m_arrowHeld = false;
    if (m_item != nullptr) {
        m_item->EndSpinRun();
    }
}
