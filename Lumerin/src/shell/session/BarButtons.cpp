#include "session/BarButtons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

CControlDevFinder::CControlDevFinder(QAction* action, std::function<bool()> available)
    : m_action(action), m_available(std::move(available))
{
    OnLayout();
}

void CControlDevFinder::OnLayout()
{
    if (m_action) {
        m_action->setVisible(!m_available || m_available());
    }
}

CControlSnapshotBuffer::CControlSnapshotBuffer(QAction* action) : m_action(action)
{
    qApp->installEventFilter(this);
    OnLayout();
}

CControlSnapshotBuffer::~CControlSnapshotBuffer()
{
    qApp->removeEventFilter(this);
}

void CControlSnapshotBuffer::OnLayout()
{
    show(QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

void CControlSnapshotBuffer::show(bool shiftHeld)
{
    if (m_action && m_action->isVisible() != shiftHeld) {
        m_action->setVisible(shiftHeld);
    }
}

bool CControlSnapshotBuffer::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Shift && !key->isAutoRepeat()) {
            show(event->type() == QEvent::KeyPress);
        }
    }
    return false;
}
