/*
 * Keeps one entry for each kind of settings page, with its list text, a Wi-Fi-only flag and the
 * function that creates it. Program fills a table with the built-in pages through Register, and
 * Listed copies out the entries to show. No page is created here; that happens when an entry's
 * function is called.
 */
#include "settings/SettingsPageTable.h"

#include "settings/CSettingsAlert.h"
#include "settings/CSettingsBandsChannelsPage.h"
#include "settings/CSettingsConsole.h"
#include "settings/CSettingsSNMPTraps.h"
#include "settings/CSettingsSensor.h"

void SettingsPageTable::Register(SettingsPageEntry entry)
{
    // The kind is copied so that the key does not refer into the entry being moved. Registering a
    // kind again replaces its entry.
    const SettingsPageKind kind = entry.kind;
    m_entries.insert_or_assign(kind, std::move(entry));
}

std::vector<SettingsPageEntry> SettingsPageTable::Listed(bool runningWithLbr) const
{
    std::vector<SettingsPageEntry> listed;
    for (const auto& [kind, entry] : m_entries) {
        // An entry without a creating function is left out too.
        if (entry.make && !(entry.wifiOnly && runningWithLbr)) {
            listed.push_back(entry);
        }
    }
    return listed;
}

SettingsPageTable SettingsPageTable::Program()
{
    SettingsPageTable table;
    RegisterBuiltInSettingsPages(table);
    return table;
}

void RegisterBuiltInSettingsPages(SettingsPageTable& table)
{
    table.Register({SettingsPageKind::Sensor, CSettingsSensor::kListText, false,
                    [](CSettings& dialog) { return new CSettingsSensor(dialog); }});
    table.Register({SettingsPageKind::Console, CSettingsConsole::kListText, false,
                    [](CSettings& dialog) { return new CSettingsConsole(dialog); }});
    table.Register({SettingsPageKind::BandsChannels, kBandsChannelsListText, false, MakeBandsChannelsPage});
    // The true marks this page as Wi-Fi only, so Listed drops it when runningWithLbr is set.
    table.Register({SettingsPageKind::Alerts, CSettingsAlert::kListText, true,
                    [](CSettings& dialog) { return new CSettingsAlert(dialog); }});
    table.Register({SettingsPageKind::SnmpTraps, CSettingsSNMPTraps::kListText, false,
                    [](CSettings& dialog) { return new CSettingsSNMPTraps(dialog); }});
}
