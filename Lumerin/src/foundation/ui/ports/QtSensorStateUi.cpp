/*
 * Hands the state machine's requests straight to Qt; override cursors stack, so each
 * BeginWaitCursor needs its own EndWaitCursor.
 */
#include "ui/ports/QtSensorStateUi.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

void QtSensorStateUi::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtSensorStateUi::BeginWaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtSensorStateUi::EndWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
