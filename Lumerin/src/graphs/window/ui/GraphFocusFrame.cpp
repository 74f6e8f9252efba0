/*
 * Draws the keyboard-focus dashes on an overlay child of the window, which watches that window's
 * events to stay as large as it and on top.
 */
#include "window/ui/GraphFocusFrame.h"

#include "ui/FocusDashes.h"

#include <QEvent>
#include <QPainter>

namespace {

// Inside the window's bevel, clear of its rounded corners.
constexpr int kInset = 3;

}  // namespace

GraphFocusFrame::GraphFocusFrame(QWidget& window) : QWidget(&window)
{
    setObjectName(QStringLiteral("focus frame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The filter reports only later resizes, so the present size is taken here.
    setGeometry(window.rect());
    window.installEventFilter(this);
}

bool GraphFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Labels made after the frame would cover it.
    if (watched == parent() && event->type() == QEvent::ChildAdded && isVisible())
        raise();
    // The filter only observes; the window still receives the event.
    return QWidget::eventFilter(watched, event);
}

void GraphFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    focusdashes::Draw(painter, rect().adjusted(kInset, kInset, -kInset, -kInset));
}
