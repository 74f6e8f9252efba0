/*
 * The style changes just the delay before a tooltip appears and leaves other hints to the base
 * style. The filter acts later, when the tooltip event reaches a watched widget: it shows the text
 * itself, with its own wrapping and display time.
 */
#include "ui/ToolTipStyle.h"

#include "ui/UIUtilities.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

ToolTipStyle::ToolTipStyle(QStyle* base, int wakeUpMs) : QProxyStyle(base), m_wakeUpMs(wakeUpMs) {}

int ToolTipStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return m_wakeUpMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

ToolTipFilter::ToolTipFilter(QObject* parent, int displayMs, int maxWidth)
    : QObject(parent), m_displayMs(displayMs), m_maxWidth(maxWidth)
{
}

bool ToolTipFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Objects that are not widgets, and widgets without a tooltip text, keep the default handling.
    if (event->type() != QEvent::ToolTip || widget == nullptr || widget->toolTip().isEmpty())
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Rich text wraps by itself; plain text gets its line breaks here.
    const QString text = Qt::mightBeRichText(widget->toolTip())
        ? widget->toolTip()
        : UIUtilities::WrapToolTipText(widget->toolTip(), QToolTip::font(), m_maxWidth);
    QToolTip::showText(help->globalPos(), text, widget, QRect(), m_displayMs);
    // Consuming the event keeps the widget from showing its tooltip again, unwrapped and with Qt's
    // timing.
    return true;
}
