#pragma once
// Fills a graph-type row's settings columns with a settings kind: its probe (the kind's static
// CanLoad) and a factory of its defaults. A command without a row changes nothing.

#include "ports/GraphTypeTable.h"

#include <cstdint>
#include <memory>

namespace settingskinds {

template <typename Settings>
std::unique_ptr<CGraphSettings> MakeSettings()
{
    return std::make_unique<Settings>();
}

template <typename Settings>
void RegisterKind(std::uint32_t command)
{
    if (GraphTypeEntry* row = FindGraphType(command)) {
        row->canLoad = &Settings::CanLoad;
        row->makeSettings = &MakeSettings<Settings>;
    }
}

}  // namespace settingskinds
