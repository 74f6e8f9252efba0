#pragma once
// The tool-bar control that hosts the play-back slider. It carries the slider's command id
// and repaints the slider when its bar is floated or docked, since the slider's background
// follows the bar's.

#include <QPointer>
#include <QWidgetAction>

class CTransSliderCtrl;
class QToolBar;

class CXTPControlSlider : public QWidgetAction
{
    Q_OBJECT

public:
    enum class DockState { Floating = 0, Docked = 1, Unknown = 2 };

    // A control hosting the slider, with the slider's control id as its id; null for none.
    static CXTPControlSlider* CreateFromWnd(CTransSliderCtrl* slider, QObject* parent);

    CTransSliderCtrl* Slider() const { return m_slider; }
    int Id() const { return m_id; }
    DockState LastDockState() const { return m_dockState; }

    // Called when the bar holding the slider was floated or docked: on a change the slider
    // repaints. Returns whether the state changed.
    bool NoteDockState(bool floating);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CXTPControlSlider(CTransSliderCtrl* slider, QObject* parent);
    void FollowBar();

    QPointer<CTransSliderCtrl> m_slider;
    // Held as a QObject: the bar may be half destroyed when the slider leaves it.
    QPointer<QObject> m_bar;
    QMetaObject::Connection m_barConnection;
    int m_id = 0;
    DockState m_dockState = DockState::Unknown;
};
