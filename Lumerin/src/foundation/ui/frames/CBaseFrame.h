#pragma once
// The MDI child frame of every console view. It holds the view and the view command it was
// opened under, reports its activation and its end to the main window (FrameHost), keeps
// Ctrl+F4 from closing the view and opens help on F1: the view's own, else the view's topic.

#include "ui/frames/CBaseView.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <memory>

class FrameActivation;
class FrameHost;
class QMdiArea;

class CBaseFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CBaseFrame(QWidget* parent = nullptr);
    ~CBaseFrame() override;

    // Takes the view as the frame's widget (the frame deletes it); false for no view, and the
    // frame then has none.
    bool SetView(CBaseView* view);

    // Forward to the view; nothing without a view.
    virtual void StartView();
    virtual void StopView();
    // The view's answer, or agreement (1) without a view.
    virtual int QueryClose();
    // What F1 in the frame opens: the view's own help, else the view's topic (the views' topic
    // without a view). The main window passes its F1 here for the views that decide.
    void ShowViewHelp();

    // The view kept by the frame; null before SetView or once the view is gone.
    CBaseView* GetMainView() const { return m_view; }
    // The view command (32807 to 32813) the main window opened the frame under; 0 until set.
    // The main window sets it before it shows the frame: a frame with 0 reports nothing.
    std::uint32_t GetViewId() const { return m_viewId; }
    void SetViewId(std::uint32_t viewCommand);

    // Called by the area's activation tracker, however the frame became active: Restore and
    // the view's OnViewActivated on entering, OnViewDeactivated and Save on leaving.
    void ReportActivation(bool active);

protected:
    bool event(QEvent* event) override;

private:
    FrameHost* Host() const;
    void FindHostAndArea();

    std::uint32_t m_viewId = 0;
    QPointer<CBaseView> m_view;
    std::weak_ptr<FrameHost* const> m_host;
    QPointer<FrameActivation> m_activation;
};
