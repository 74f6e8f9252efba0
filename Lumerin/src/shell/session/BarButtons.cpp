/*
 * Decides whether two tool-bar buttons show: one by asking a predicate at each layout, the other
 * by whether Shift is down. The Shift button is a separate action from TakeOwnBarButton, which
 * triggers the command and copies its look on every change, so it can be hidden without touching
 * the command. Shift is read at layout and then followed through an event filter on the
 * application.
 */
#include "session/BarButtons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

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

QAction* TakeOwnBarButton(QToolBar& bar, QAction* command)
{
    if (command == nullptr || !bar.actions().contains(command))
        return nullptr;
    auto* button = new QAction(&bar);
    button->setObjectName(command->objectName() + QStringLiteral("Button"));
    button->setData(command->data());
    const auto follow = [button, command] {
        button->setIcon(command->icon());
        button->setText(command->text());
        button->setToolTip(command->toolTip());
        button->setStatusTip(command->statusTip());
        button->setEnabled(command->isEnabled());
    };
    follow();
    // The button goes in before the command is removed, because the command marks the place for
    // insertAction.
    bar.insertAction(command, button);
    bar.removeAction(command);
    QObject::connect(button, &QAction::triggered, command, &QAction::trigger);
    QObject::connect(command, &QAction::changed, button, follow);
    return button;
}

CControlSnapshotBuffer::CControlSnapshotBuffer(QToolBar& bar, QAction* command) : m_button(TakeOwnBarButton(bar, command))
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
    // Asks for the keys held right now, so a Shift pressed before this layout counts although its
    // key event has passed.
    show(QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

void CControlSnapshotBuffer::show(bool shiftHeld)
{
    if (m_button && m_button->isVisible() != shiftHeld) {
        m_button->setVisible(shiftHeld);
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
    // The event is never consumed, so Shift still reaches the widget that has the focus.
    return false;
}
