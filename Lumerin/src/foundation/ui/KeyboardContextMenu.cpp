/*
 * An application-wide event filter turns Shift+F10 and the Menu key into a context menu event for
 * the focus widget. It also notes keyboard requests that the platform sends itself, so that one
 * Menu key press does not open two menus. Both flags live on between events and depend on that
 * order: the platform's request first, then the key press.
 */
#include "ui/KeyboardContextMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsShiftF10(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

}  // namespace

KeyboardContextMenuKeys::KeyboardContextMenuKeys(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyboardContextMenuKeys::~KeyboardContextMenuKeys()
{
    qApp->removeEventFilter(this);
}

bool KeyboardContextMenuKeys::RequestMenu(QWidget& widget)
{
    // The same place the platform gives the Menu key's request.
    const QPoint local = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, local, widget.mapToGlobal(local),
                              QApplication::keyboardModifiers());
    // Qt events start out accepted; with the flag cleared, a true result means that a receiver
    // took the request.
    request.setAccepted(false);
    QApplication::sendEvent(&widget, &request);
    return request.isAccepted();
}

bool KeyboardContextMenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The filter also sees the request sent below; m_sending keeps it from counting as the
    // platform's.
    if (event->type() == QEvent::ContextMenu && !m_sending
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        m_platformRequested = true;
        return false;
    }
    if (event->type() != QEvent::KeyPress || QApplication::activePopupWidget() != nullptr)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool menuKey = key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier;
    if (!menuKey && !IsShiftF10(key))
        return false;
    // A key press reaches the filter once per receiver on its way up: the focus widget's is the one.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || watched != focus)
        return false;
    // The platform has already asked for this press, so the key is swallowed once and the note
    // cleared.
    if (menuKey && m_platformRequested) {
        m_platformRequested = false;
        return true;
    }
    m_sending = true;
    RequestMenu(*focus);
    m_sending = false;
    m_platformRequested = false;
    return true;
}

QPoint KeyboardMenuPoint(const QAbstractItemView& view)
{
    const QRect item = view.visualRect(view.currentIndex());
    // An item at left 10, top 40 and height 20 gives the point (20, 49).
    const QPoint local = item.isValid() ? QPoint(item.left() + item.height() / 2, item.center().y()) : QPoint(2, 2);
    return view.viewport()->mapToGlobal(local);
}
