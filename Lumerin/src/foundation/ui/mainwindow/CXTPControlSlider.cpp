// The tool-bar control of the play-back slider.
#include "ui/mainwindow/CXTPControlSlider.h"

#include "ui/mainwindow/CTransSliderCtrl.h"

#include <QEvent>
#include <QToolBar>

CXTPControlSlider* CXTPControlSlider::CreateFromWnd(CTransSliderCtrl* slider, QObject* parent)
{
    // Tested here because the constructor reads the slider's id in its initialiser list. The id is
    // copied once; a later SetControlId doesn't reach the control.
    if (slider == nullptr)
        return nullptr;
    return new CXTPControlSlider(slider, parent);
}

CXTPControlSlider::CXTPControlSlider(CTransSliderCtrl* slider, QObject* parent)
    : QWidgetAction(parent), m_slider(slider), m_id(slider->ControlId())
{
    setDefaultWidget(slider);
    // The bar takes the slider as its child when the control is added to it.
    slider->installEventFilter(this);
    FollowBar();
}

// The first call always counts as a change, because the state starts as Unknown.
bool CXTPControlSlider::NoteDockState(bool floating)
{
    const DockState state = floating ? DockState::Floating : DockState::Docked;
    if (state == m_dockState)
        return false;
    m_dockState = state;
    // A hidden slider needs no update; it paints anew when it is shown.
    if (m_slider != nullptr && m_slider->isVisible())
        m_slider->update();
    return true;
}

bool CXTPControlSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider && event->type() == QEvent::ParentChange)
        FollowBar();
    return QWidgetAction::eventFilter(watched, event);
}

void CXTPControlSlider::FollowBar()
{
    auto* bar = m_slider != nullptr ? qobject_cast<QToolBar*>(m_slider->parentWidget()) : nullptr;
    // The same bar again: a second connection would report each change twice.
    if (static_cast<QObject*>(bar) == m_bar.data())
        return;
    // Otherwise the former bar's floating would still change the state.
    disconnect(m_barConnection);
    m_bar = bar;
    // Without a bar the last known state is kept.
    if (bar == nullptr)
        return;
    m_barConnection = connect(bar, &QToolBar::topLevelChanged, this, &CXTPControlSlider::NoteDockState);
    // The signal reports later changes only, so the present state is taken at once.
    NoteDockState(bar->isFloating());
}
