#include "ports/CNetworkFilterSettings.h"

#include "session/SensorStatePorts.h"
#include "settings/GroupRegistration.h"

#include <Kestor/Kestor.h>

CNetworkFilterSettings& CNetworkFilterSettings::GetInstance(BLocalSettings& store)
{
    return RegisteredGroup<CNetworkFilterSettings>(store, &BLocalSettings::GetNetworkFilterSettings,
                                                   &BLocalSettings::SetNetworkFilterSettings);
}

void CNetworkFilterSettings::ApplyToSession()
{
    SensorSessionHolder& holder = m_holder ? *m_holder : SensorSessionHolder::Program();
    if (Kestor* session = holder.Session())
        session->setNetworkCategories(nullptr, 0);
}
