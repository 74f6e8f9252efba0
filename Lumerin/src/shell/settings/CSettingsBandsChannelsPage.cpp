/*
 * Asks the band manager once, at the call, which page class to create; with no manager it falls
 * back to Wi-Fi.
 */
#include "settings/CSettingsBandsChannelsPage.h"

#include "bbc/BBCManager.h"
#include "settings/CSettingsBandsChannels_RFID.h"
#include "settings/CSettingsBandsChannels_WIFI.h"

CSettingsBaseDlg* MakeBandsChannelsPage(CSettings& dialog)
{
    const BBCManager* manager = BBCManager::GetInstance();
    if (manager != nullptr && manager->IsRunningWithLBR()) {
        return new CSettingsBandsChannels_RFID(dialog);
    }
    return new CSettingsBandsChannels_WIFI(dialog);
}
