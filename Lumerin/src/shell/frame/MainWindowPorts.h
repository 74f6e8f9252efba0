#pragma once
// Where the sensor state machine finds the spectrum views: the main window while it exists.
// Kept apart from the window so that the machine, which outlives it at exit, finds no views
// rather than a deleted window.
#include "session/SensorStatePorts.h"

#include <QPointer>

class CMainFrame;

class MainWindowPorts : public SpectrumViewSource {
public:
    void SetWindow(CMainFrame* window);
    BSpectrumViewPort* GetSpectrumView(std::uint32_t viewCommand) override;

private:
    QPointer<CMainFrame> m_window;
};
