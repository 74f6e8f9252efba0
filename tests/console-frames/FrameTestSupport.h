#pragma once
// A recording main window and views for the frame tests: every call the frames make on the
// main window, and every operation a view is asked, goes into one log of short lines.

#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"
#include "ports/FrameHost.h"
#include "ui/frames/ViewFactoryTable.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <string>
#include <vector>

class CSpectrumControlBar;
class QLineEdit;
class QMdiArea;

namespace frames_test {

using Log = std::vector<std::string>;

// The lines of the log that start with prefix.
Log Lines(const Log& log, const std::string& prefix);

// A view with a line edit to type into and a control panel of its own.
class TestView : public CBaseView {
public:
    TestView(Log& log, std::string name, int closeAnswer = kCloseAgreed);
    ~TestView() override;

    QLineEdit* Edit() const { return m_edit; }
    QWidget* Panel() const { return m_panel; }

    void StartView() override;
    void StopView() override;
    int QueryClose() override;
    bool ShowControlPanel() override;
    void OnThemeChanged() override;
    // Logged as "deactivated v32807" in its own log, apart from the frames' calls.
    void OnViewDeactivated() override;
    // Logged as "help v32807"; answers helpAnswer.
    bool ShowHelp() override;

    Log viewLog;
    bool helpAnswer = false;
    // The topic F1 opens when the view answers false; the views' topic when 0.
    int helpTopic = 0;
    int HelpTopic() const override { return helpTopic != 0 ? helpTopic : CBaseView::HelpTopic(); }

    static int Live();
    static int LivePanels();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Log& m_log;
    std::string m_name;
    int m_closeAnswer;
    QLineEdit* m_edit;
    QPointer<QWidget> m_panel;
};

// The main window's side: a view table per command, the calls logged as "save 32807",
// "restore 32807", "clear 32807", "message 706" and "panel 1".
class RecordingHost : public QMainWindow, public FrameHost {
public:
    RecordingHost(const ViewFactoryTable& factories, Log& log);
    ~RecordingHost() override;

    QMdiArea& Area() const { return *m_area; }
    CSpectrumControlBar& ControlBar() const { return *m_controlBar; }
    CBaseFrame* GetView(std::uint32_t viewCommand) const;
    // Activates the open frame of the command, or opens a new one: id set, then shown.
    CBaseFrame* ActivateView(std::uint32_t viewCommand) override;

    void SaveControlPanelState(std::uint32_t viewCommand) override;
    void RestoreControlPanelState(std::uint32_t viewCommand) override;
    void ClearView(std::uint32_t viewCommand) override;
    void ShowMessage(int stringId) override;
    void ShowControlPanel(bool show) override;
    // Logged as "playback controls".
    void UpdatePlaybackControls() override;

private:
    const ViewFactoryTable& m_factories;
    Log& m_log;
    QMdiArea* m_area;
    CSpectrumControlBar* m_controlBar;
    std::array<QPointer<CBaseFrame>, 6> m_views;
};

// A factory table whose commands 32807 to 32812 make TestViews named "v32807" and so on.
ViewFactoryTable TestFactories(Log& log);

// Runs the deferred deletes of closed frames.
void DeleteClosedFrames();

}  // namespace frames_test
