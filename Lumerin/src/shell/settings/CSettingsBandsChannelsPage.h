#pragma once
// The band and channel page for the sensor as it runs when the page is made: the RFID page
// while the sensor runs RFID bands, else the Wi-Fi page.
class CSettings;
class CSettingsBaseDlg;

// The page's list text.
inline constexpr int kBandsChannelsListText = 482;

CSettingsBaseDlg* MakeBandsChannelsPage(CSettings& dialog);
