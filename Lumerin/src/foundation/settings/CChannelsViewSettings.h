#pragma once
// The channels view's group of LocalSettings.xml ("ChannelsViewSettings"), kept as read until
// the channels view brings its own.

#include "settings/BKeptElementSettings.h"

class BLocalSettings;

class CChannelsViewSettings : public BKeptElementSettings {
public:
    static constexpr const char* kElementName = "ChannelsViewSettings";

    CChannelsViewSettings() : BKeptElementSettings(kElementName) {}

    // The group registered with store, made and registered when missing.
    static CChannelsViewSettings& GetInstance(BLocalSettings& store);
};
