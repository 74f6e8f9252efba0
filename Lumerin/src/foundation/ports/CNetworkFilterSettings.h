#pragma once
// The network filter's settings group ("NetworkFilterSettings"): the category the user gave each
// Wi-Fi network in the devices view, by the network's 64-bit id. The in-network (-6), known (-7)
// and unknown (-3) marks are kept in the settings file, one list each; other categories live in
// memory only. The session gets every mark: all of them when it starts, each new one at once.
// GUI thread only.

#include "ports/NetworkCategoriesPort.h"
#include "settings/BSettingsContainer.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

class BLocalSettings;
class NetworkDevice;
class SensorSessionHolder;

class CNetworkFilterSettings : public BSettingsContainer, public NetworkCategoriesPort {
public:
    static constexpr const char* kElementName = "NetworkFilterSettings";
    static constexpr const char* kDeviceName = "Device";

    // The categories the file keeps, each in a list of its own, in the file's order.
    struct KeptList {
        std::int32_t category;
        const char* elementName;
    };
    static constexpr std::array<KeptList, 3> kKeptLists = {{
        {-6, "IN_NetworkDevices"},
        {-7, "OUT_NetworkDevices"},
        {-3, "NEW_NetworkDevices"},
    }};

    // holder: where the session is found (null: the console's holder).
    explicit CNetworkFilterSettings(SensorSessionHolder* holder = nullptr) : m_holder(holder) {}

    // The group registered with store, made and registered when missing.
    static CNetworkFilterSettings& GetInstance(BLocalSettings& store);

    // Adds the marks of the file's lists; a "Device" that holds no whole 64-bit number and any
    // other child are skipped with a trace line.
    bool Read(const BXmlElement& root) override;
    // The three lists, each network as a signed 64-bit decimal; written even when empty.
    bool Write(BXmlDocument& document) override;

    // Marks the network under its geigerId (the later mark wins) and gives the open session the
    // one mark.
    void SetNetworkCategory(const NetworkDevice& network, std::int32_t category);
    void SetNetworkCategory(std::uint64_t networkId, std::int32_t category);
    // Replaces the open session's marks with all of them; nothing without a session.
    void ApplyToSession() override;

    const std::map<std::uint64_t, std::int32_t>& GetCategories() const { return m_categories; }

    // A "Device" text as an id: a whole decimal number (white space around it allowed) that fits
    // 64 bits, signed as written or unsigned; none otherwise.
    static std::optional<std::uint64_t> ParseNetworkId(QStringView text);

private:
    SensorSessionHolder& holder() const;

    SensorSessionHolder* m_holder;
    std::map<std::uint64_t, std::int32_t> m_categories;
};
