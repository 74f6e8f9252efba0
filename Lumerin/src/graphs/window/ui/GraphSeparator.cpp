/*
 * Paints a white strip whose top pixel row takes theme colour 0, or 1 while selected.
 */
#include "window/ui/GraphSeparator.h"

#include "ui/UIUtilities.h"

#include <QPainter>

GraphSeparator::GraphSeparator(QWidget* parent) : QWidget(parent)
{
    // Qt erases nothing beneath an opaque widget, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GraphSeparator::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void GraphSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 1), UIUtilities::GetThemeColor(m_selected ? 1 : 0));
}
