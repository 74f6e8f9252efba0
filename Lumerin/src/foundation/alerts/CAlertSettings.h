#pragma once
// The alert settings group of LocalSettings.xml ("AlertSettings"): the thresholds of the
// channel, device and spectrum alerts, their switches and the device categories that raise a
// security alert. It also rates one channel's summary and a device's duty cycle against the
// thresholds. Every alert is a Wi-Fi alert: the switches read as off unless the sensor type is
// Wi-Fi (also before the first session). The sensor type comes from the sensor state machine,
// and the group registered with the store chooses the default categories when the machine
// starts a session. GUI thread only.

#include "ports/AlertDefaultsPort.h"
#include "settings/BSettingsContainer.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class BLocalSettings;
class ChannelSummary;

// The group's stored values, in the order the file holds them.
enum class AlertValue : std::size_t {
    ChannelAlertEnabled,
    ChannelAlertOnBssEnabled,
    DeviceAlertEnabled,
    DeviceAlertOnBssEnabled,
    SpectrumAlertEnabled,
    TotalDutyCycleHigh,
    TotalDutyCycleLow,
    InterfererDutyCycleHigh,
    InterfererDutyCycleLow,
    BssMaxPowerHigh,  // the more severe, lower power
    BssMaxPowerLow,
    InterfererMaxPowerHigh,
    InterfererMaxPowerLow,
    SnrHigh,  // the more severe, lower ratio
    SnrLow,
    TrustedApCount,
    KnownApCount,
    UnknownApCount,
    AdHocCount,
    InterfererCount,
    BssInterfererPowerRatioHigh,
    BssInterfererPowerRatioLow,
    TotalChannelUtilizationHigh,
    TotalChannelUtilizationLow,
    InterfererChannelUtilizationHigh,
    InterfererChannelUtilizationLow,
    SecurityAlertEnabled,
    Count
};

class CAlertSettings : public BSettingsContainer, public AlertDefaultsPort {
public:
    static constexpr const char* kElementName = "AlertSettings";
    static constexpr std::size_t kValueCount = static_cast<std::size_t>(AlertValue::Count);

    // One stored value: its element in the file and its default.
    struct ValueKey {
        const char* key;
        std::int32_t defaultValue;
    };
    // In AlertValue order, which is the file's order.
    static const std::array<ValueKey, kValueCount> kValueKeys;

    // The category id every default selection holds.
    static constexpr std::int32_t kDefaultCategoryId = -2;
    // The session's device-category kind of jammers.
    static constexpr int kJammerCategoryKind = 0;

    // Alert levels.
    static constexpr int kLevelNone = 0;
    static constexpr int kLevelLow = 1;
    static constexpr int kLevelHigh = 2;

    // The sensor type the switches follow: 1 Wi-Fi, 2 RFID, 0 not yet known.
    using SensorTypeSource = std::function<std::int32_t()>;
    static constexpr std::int32_t kSensorTypeWifi = 1;

    CAlertSettings();
    ~CAlertSettings() override;

    // The store's group, made and registered when it has none (at start-up, before the load);
    // it also becomes the machine's alert defaults.
    static CAlertSettings& CreateInstance(BLocalSettings& store);
    static CAlertSettings& CreateInstance();
    // The store's group; null before CreateInstance.
    static CAlertSettings* GetInstance(const BLocalSettings& store);
    static CAlertSettings* GetInstance();

    // A present, non-empty element sets its value (an unreadable number gives 0); a missing or
    // empty one keeps it. A SelectedCategories element marks the categories as loaded and, when
    // it has children, replaces the list.
    bool Read(const BXmlElement& root) override;
    bool Write(BXmlDocument& document) override;

    // Where the sensor type comes from: the program's state machine unless replaced (no
    // machine yet: not yet known); an empty source reads as "not yet known".
    void SetSensorTypeSource(SensorTypeSource source) { m_sensorType = std::move(source); }
    std::int32_t GetSensorType() const { return m_sensorType ? m_sensorType() : 0; }

    // The switches as the alerts see them: the stored switch for a Wi-Fi sensor, else off.
    bool IsChannelAlertEnabled() const { return wifiSwitch(AlertValue::ChannelAlertEnabled); }
    bool IsChannelAlertOnBssEnabled() const { return wifiSwitch(AlertValue::ChannelAlertOnBssEnabled); }
    bool IsDeviceAlertEnabled() const { return wifiSwitch(AlertValue::DeviceAlertEnabled); }
    bool IsDeviceAlertOnBssEnabled() const { return wifiSwitch(AlertValue::DeviceAlertOnBssEnabled); }
    bool IsSpectrumAlertEnabled() const { return wifiSwitch(AlertValue::SpectrumAlertEnabled); }
    bool IsSecurityAlertEnabled() const { return wifiSwitch(AlertValue::SecurityAlertEnabled); }

    // Every stored value as it is (the settings page and the charts); no range check.
    std::int32_t GetValue(AlertValue which) const { return m_values[index(which)]; }
    void SetValue(AlertValue which, std::int32_t value) { m_values[index(which)] = value; }

    void AddSelectedCategory(std::int32_t categoryId) { m_selectedCategories.push_back(categoryId); }
    // Empties the list for the user's own choice (the settings page): like a list read from the
    // file, it is no longer replaced by the defaults when a session starts.
    void ClearSelectedCategories();
    bool IsCategorySelected(std::int32_t categoryId) const;
    // A device of the category raises a security alarm (2) when security alerts are on and the
    // category is selected; else 0.
    int GetSecurityAlertLevel(std::int32_t categoryId) const;
    const std::vector<std::int32_t>& GetSelectedCategories() const { return m_selectedCategories; }
    bool AreCategoriesLoaded() const { return m_categoriesLoaded; }
    // Unless the file chose the categories: -2 and the current session's jammer category.
    // Called whenever a live session or a play-back starts.
    void SelectDefaultCategories() override;
    // The default choice: -2 and, when the current session has one, its jammer category.
    static std::vector<std::int32_t> DefaultCategoryIds();

    // The channel check of one kind (0 to 8) and value; `unused` is not looked at, `count` is
    // the channel's in-network access points (-1: checked without one). Sets `message` to the
    // kind's text with the crossed threshold when the level is above 0.
    int CheckThreshold(int kind, double value, double unused, int count, QString& message);
    int CheckThresholdWithCount(int kind, double value, int count, QString& message);
    int CheckThresholdNoUpper(int kind, double value, QString& message);
    int CheckThresholdLevel(int kind, double value, double unused);

    // Checks one channel's summary; appends a numbered line ("1. ...") per crossing to `text`,
    // lines joined by line feeds, and gives the highest level.
    int EvaluateChannelSummary(const ChannelSummary& summary, QString& text);

    // The level of a device's duty cycle (kind 0; any other kind gives 0).
    int CheckDeviceAlert(int kind, double value, int count) const;

private:
    static constexpr std::size_t index(AlertValue which) { return static_cast<std::size_t>(which); }
    bool wifiSwitch(AlertValue which) const { return GetSensorType() == kSensorTypeWifi && GetValue(which) != 0; }
    void appendLine(QString& text, QString& message);

    std::array<std::int32_t, kValueCount> m_values{};
    bool m_categoriesLoaded = false;
    // The running number of the alert text being built; 0 between evaluations.
    int m_alertLineNumber = 0;
    std::vector<std::int32_t> m_selectedCategories;
    SensorTypeSource m_sensorType;
};
