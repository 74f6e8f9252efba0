// The play-back slider that shows its bar's background.
#include "ui/mainwindow/CTransSliderCtrl.h"

#include "ui/mainwindow/BarColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolBar>

CTransSliderCtrl::CTransSliderCtrl(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

bool CTransSliderCtrl::IsCreated() const
{
    return testAttribute(Qt::WA_WState_Created);
}

bool CTransSliderCtrl::SetPosition(int position)
{
    // Leaves the value untouched while the user drags, so the thumb is not pulled away from the
    // mouse.
    if (!m_following || !IsCreated())
        return false;
    // Blocks all of the slider's signals until the function returns, not just valueChanged.
    const QSignalBlocker blocker(this);
    setValue(position);
    update();
    return true;
}

// Climbs through all ancestors, so the bar is also found when the slider sits in a container
// inside it.
QToolBar* CTransSliderCtrl::Bar() const
{
    for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* bar = qobject_cast<QToolBar*>(parent))
            return bar;
    }
    return nullptr;
}

void CTransSliderCtrl::paintEvent(QPaintEvent* event)
{
    if (QToolBar* bar = Bar()) {
        const BarColors colors = BarColorsOf(bar->palette());
        // The painter must be gone before QSlider::paintEvent opens its own on this widget; this
        // block's end sees to that.
        QPainter painter(this);
        if (bar->isFloating()) {
            painter.fillRect(rect(), colors.base);
        } else {
            // The shade runs over the whole bar, so the slider's part of it matches the rest.
            const QRect barArea(mapFrom(bar, QPoint(0, 0)), bar->size());
            // In slider coordinates: in a bar 40 high with the slider 10 below its top, the shade
            // runs from -10 to 29.
            QLinearGradient shade(barArea.topLeft(), barArea.bottomLeft());
            shade.setColorAt(0.0, colors.light);
            shade.setColorAt(1.0, colors.base);
            painter.fillRect(rect(), shade);
        }
    }
    QSlider::paintEvent(event);
}
