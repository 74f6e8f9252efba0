#pragma once
// Turns an MDI area's activation signal into the frames' activation reports: the frame left
// hears of it first, then the frame entered. The main window losing the activation to a dialog
// or another program is no change of frame. One per area, made by the first frame added.

#include <QObject>
#include <QPointer>

class CBaseFrame;
class QMdiArea;
class QMdiSubWindow;

class FrameActivation : public QObject {
    Q_OBJECT

public:
    // The area's tracker, made on first use; null for a null area.
    static FrameActivation* Attach(QMdiArea* area);

    // The frame is being destroyed: reports its deactivation when it is the active one and
    // forgets it.
    void FrameGoing(CBaseFrame* frame);

private:
    explicit FrameActivation(QMdiArea* area);
    void OnSubWindowActivated(QMdiSubWindow* window);

    QPointer<CBaseFrame> m_active;
};
