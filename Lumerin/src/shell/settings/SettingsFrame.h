#pragma once
// What the settings pages ask of the main window: tell the open views that a setting they
// draw with changed, and bring the alert settings into force. Tests record the calls.
class CMainFrame;

class SettingsFrame {
public:
    virtual ~SettingsFrame() = default;
    virtual void BroadcastDateFormatChanged() = 0;
    virtual void BroadcastWhitePlotChanged() = 0;
    virtual void ApplyAlertSettings() = 0;
};

// The program's: the main window's broadcasts.
class MainFrameSettings final : public SettingsFrame {
public:
    explicit MainFrameSettings(CMainFrame& frame) : m_frame(frame) {}
    void BroadcastDateFormatChanged() override;
    void BroadcastWhitePlotChanged() override;
    void ApplyAlertSettings() override;

private:
    CMainFrame& m_frame;
};
