#pragma once
// The devices view's group of LocalSettings.xml ("DevicesViewSettings"), kept as read until
// the devices view brings its own.

#include "settings/BKeptElementSettings.h"

class BLocalSettings;

class CDevicesViewSettings : public BKeptElementSettings {
public:
    static constexpr const char* kElementName = "DevicesViewSettings";

    CDevicesViewSettings() : BKeptElementSettings(kElementName) {}

    // The group registered with store, made and registered when missing.
    static CDevicesViewSettings& GetInstance(BLocalSettings& store);
};
