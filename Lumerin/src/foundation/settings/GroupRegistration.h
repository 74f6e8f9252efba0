#pragma once
// The groups' GetInstance: the group in its place of the store, made and registered when the
// place is empty or holds another kind of group.

#include "settings/BLocalSettings.h"

#include <memory>

template <typename Group>
Group& RegisteredGroup(BLocalSettings& store, BSettingsContainer* (BLocalSettings::*get)() const,
                       void (BLocalSettings::*set)(std::unique_ptr<BSettingsContainer>))
{
    if (auto* group = dynamic_cast<Group*>((store.*get)()))
        return *group;
    auto group = std::make_unique<Group>();
    Group& registered = *group;
    (store.*set)(std::move(group));
    return registered;
}
