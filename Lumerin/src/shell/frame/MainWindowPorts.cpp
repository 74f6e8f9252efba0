/*
 * Looks spectrum views up through a QPointer, which turns null when the window is destroyed.
 */
#include "frame/MainWindowPorts.h"

#include "frame/CMainFrame.h"

void MainWindowPorts::SetWindow(CMainFrame* window)
{
    m_window = window;
}

BSpectrumViewPort* MainWindowPorts::GetSpectrumView(std::uint32_t viewCommand)
{
    return m_window ? m_window->GetSpectrumView(viewCommand) : nullptr;
}
