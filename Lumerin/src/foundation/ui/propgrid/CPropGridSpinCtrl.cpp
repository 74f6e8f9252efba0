/*
 * Turns button and wheel steps into SpinBy calls on the row. The timer m_held carries the state
 * between the handlers: a left press starts it, stepBy reads it for silence and speed, and the
 * release stops it and ends the run.
 */
#include "ui/propgrid/CPropGridSpinCtrl.h"

#include "propgrid/SpinAcceleration.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"

#include <QLineEdit>
#include <QMouseEvent>

CPropGridSpinCtrl::CPropGridSpinCtrl(CPropGridItemEditSpin* item, QWidget* parent)
    : QAbstractSpinBox(parent), m_item(item)
{
    setFocusPolicy(Qt::NoFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only the buttons: the text field stays empty and out of the way.
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    lineEdit()->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineEdit()->hide();
}

void CPropGridSpinCtrl::stepBy(int steps)
{
    if (m_item != nullptr) {
        // The sign survives the speed-up: a step of -1 at 4 steps per tick moves the row by -4.
        m_item->SpinBy(steps * StepsPerTick(), !m_held.isValid());
    }
}

int CPropGridSpinCtrl::StepsPerTick() const
{
    return m_held.isValid() ? SpinStepsPerTick(m_held.elapsed()) : 1;
}

QAbstractSpinBox::StepEnabled CPropGridSpinCtrl::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void CPropGridSpinCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Started before the base call, which can step at once: that first step must already count
        // as held.
        m_held.start();
    }
    QAbstractSpinBox::mousePressEvent(event);
}

void CPropGridSpinCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasHeld = event->button() == Qt::LeftButton && m_held.isValid();
    if (wasHeld) {
        m_held.invalidate();
    }
    QAbstractSpinBox::mouseReleaseEvent(event);
    if (wasHeld && m_item != nullptr) {
        m_item->EndSpinRun();
    }
}
