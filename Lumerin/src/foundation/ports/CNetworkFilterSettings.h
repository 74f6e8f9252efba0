#pragma once
// Stand-in for the network filter's settings group ("NetworkFilterSettings"): keeps the
// element as read so that the user's lists survive every save, and hands the session an empty
// category list until the network filter brings its own group.

#include "ports/NetworkCategoriesPort.h"
#include "settings/BKeptElementSettings.h"

class BLocalSettings;
class SensorSessionHolder;

class CNetworkFilterSettings : public BKeptElementSettings, public NetworkCategoriesPort {
public:
    static constexpr const char* kElementName = "NetworkFilterSettings";

    // holder: where ApplyToSession finds the session (null: the console's holder).
    explicit CNetworkFilterSettings(SensorSessionHolder* holder = nullptr)
        : BKeptElementSettings(kElementName), m_holder(holder)
    {
    }

    // The group registered with store, made and registered when missing.
    static CNetworkFilterSettings& GetInstance(BLocalSettings& store);

    // Needs an open session; nothing without one.
    void ApplyToSession() override;

private:
    SensorSessionHolder* m_holder;
};
