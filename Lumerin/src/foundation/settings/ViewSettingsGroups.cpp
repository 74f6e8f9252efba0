/*
 * Binds two view settings groups to their places in BLocalSettings through RegisteredGroup. Getter
 * and setter passed together must name the same place, or a later call could make another group.
 */
#include "settings/CChannelsViewSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "settings/GroupRegistration.h"

CDevicesViewSettings& CDevicesViewSettings::GetInstance(BLocalSettings& store)
{
    return RegisteredGroup<CDevicesViewSettings>(store, &BLocalSettings::GetDevicesViewSettings,
                                                 &BLocalSettings::SetDevicesViewSettings);
}

CChannelsViewSettings& CChannelsViewSettings::GetInstance(BLocalSettings& store)
{
    return RegisteredGroup<CChannelsViewSettings>(store, &BLocalSettings::GetChannelsViewSettings,
                                                  &BLocalSettings::SetChannelsViewSettings);
}
