/*
 * Forwards each request of the settings pages unchanged to the main window it was constructed
 * with.
 */
#include "settings/SettingsFrame.h"

#include "frame/CMainFrame.h"

void MainFrameSettings::BroadcastDateFormatChanged()
{
    m_frame.BroadcastDateFormatChanged();
}

void MainFrameSettings::BroadcastWhitePlotChanged()
{
    m_frame.BroadcastWhitePlotChanged();
}

void MainFrameSettings::ApplyAlertSettings()
{
    m_frame.ApplyAlertSettings();
}
