#pragma once
// The main window's one control-panel host: a dock whose pages are the views' control panels.
// Views own their panels and show them here while they are active; the host never deletes one.

#include <QDockWidget>
#include <QPointer>

class QStackedWidget;

class CSpectrumControlBar : public QDockWidget {
    Q_OBJECT

public:
    // The dock's object name, under which the main window keeps its layout.
    static constexpr char kObjectName[] = "ControlPanelPane";

    // The first host made registers itself as the process's host.
    explicit CSpectrumControlBar(QWidget* parent = nullptr);
    // Hands every panel back to its owner (unparented, hidden) and ends the registration.
    ~CSpectrumControlBar() override;

    // The registered host; null when none exists.
    static CSpectrumControlBar* GetInstance();

    // Shows the panel in place of the one shown before, sized to the host, and repaints at
    // once. False for no panel (a panel held by QPointer arrives as null once destroyed) and
    // for the panel already shown.
    bool ShowControl(QWidget* panel);
    // Takes a panel into the pages without showing it, so that from then on the host hands it
    // back with the others when it goes first. False for no panel.
    bool AddControl(QWidget* panel);
    // Shows the empty page. False when no panel is shown; true also when the shown panel was
    // destroyed meanwhile.
    bool HideControl();

    // The panel shown; null when none is, or when it was destroyed.
    QWidget* CurrentControl() const { return m_current; }

private:
    QStackedWidget* m_pages;
    QWidget* m_emptyPage;
    QPointer<QWidget> m_current;
    // A panel was shown and not hidden since, even if it was destroyed meanwhile.
    bool m_showing = false;
};
