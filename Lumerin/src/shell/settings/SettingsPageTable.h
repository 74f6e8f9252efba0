#pragma once
// The pages of the settings dialog, in list order: a list text, an icon of bitmap 156 and a
// factory each. Page kinds register their factory here (RegisterBuiltInSettingsPages); the
// dialog lists the registered kinds that apply to the sensor.
#include <functional>
#include <map>
#include <vector>

class CSettings;
class CSettingsBaseDlg;

// List order; also the icon's index in bitmap 156.
enum class SettingsPageKind { Sensor = 0, Console = 1, BandsChannels = 2, Alerts = 3, SnmpTraps = 4 };

struct SettingsPageEntry {
    // Makes the page (not yet created) for the dialog; the dialog owns it.
    using Factory = std::function<CSettingsBaseDlg*(CSettings& dialog)>;

    SettingsPageKind kind = SettingsPageKind::Sensor;
    int listTextId = 0;
    bool wifiOnly = false;  // left out while the sensor runs RFID bands
    Factory make;
};

class SettingsPageTable {
public:
    // Replaces an entry of the same kind.
    void Register(SettingsPageEntry entry);
    // The entries listed for the sensor, in list order.
    std::vector<SettingsPageEntry> Listed(bool runningWithLbr) const;

    // The program's pages.
    static SettingsPageTable Program();

private:
    std::map<SettingsPageKind, SettingsPageEntry> m_entries;
};

// The pages this shell builds: sensor, console and SNMP traps.
void RegisterBuiltInSettingsPages(SettingsPageTable& table);
