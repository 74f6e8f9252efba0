#pragma once
// The device finder's control panel (form 183): stop (1098), restart the readings (1099) and
// reset all (1227). The view enables 1098 and 1099 while a stream is open and 1227 at every data
// message; 1227 disables itself after use. Accelerators are the application's, so the panel
// forwards no keys.

#include <QWidget>

class QPushButton;

// What the panel's buttons ask of the view that owns it.
class FinderPanelActions {
public:
    virtual ~FinderPanelActions() = default;
    virtual void StopFinding(bool keepControls) = 0;
    virtual void RestartReadings() = 0;
    virtual void ResetAll() = 0;
};

class CDevFinderViewControl : public QWidget {
public:
    static constexpr int kTemplateId = 183;
    static constexpr int kStopButton = 1098;
    static constexpr int kRestartButton = 1099;
    static constexpr int kResetAllButton = 1227;

    CDevFinderViewControl(FinderPanelActions& view, QWidget* parent = nullptr);

    void EnableStreamControls(bool enable);
    void EnableResetAll();
    QPushButton* Button(int id) const;

private:
    FinderPanelActions& m_view;
    QWidget* m_form = nullptr;
};
