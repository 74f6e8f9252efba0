/*
 * Looks up the read and write communities separately, so one may come from the registry while the
 * other falls back to the default.
 */
#include "agent/SnmpCommunities.h"

#include "support/ConsoleRegEntry.h"

std::string ReadSnmpCommunity(const char* valueName)
{
    const std::optional<QString> value = BConsoleRegEntry_CU().GetString(QLatin1StringView(valueName));
    if (!value || value->isEmpty())
        return kDefaultSnmpCommunity;
    return value->toStdString();
}

SnmpCommunities ReadSnmpCommunities()
{
    return {ReadSnmpCommunity(regvalue::kSnmpReadCommunity), ReadSnmpCommunity(regvalue::kSnmpWriteCommunity)};
}
