/*
 * Converts between sort keys, which hold display positions, and the settings, which hold column
 * ids. Reading looks each stored id up among the shown columns, and saving turns each position
 * back into an id through the same list, so both need shownIds in display order.
 */
#include "devices/DevicesColumnLayout.h"

#include "settings/CDevicesViewSettings.h"

#include <algorithm>

namespace devicescolumns {

namespace {

// The search runs from the end, so a repeated id gives its last position: for 3 in {3, 5, 3} the
// distance to rend is 3 and the result 2.
int positionOf(const std::vector<int>& shownIds, int id)
{
    const auto at = std::find(shownIds.rbegin(), shownIds.rend(), id);
    return at == shownIds.rend() ? -1 : static_cast<int>(shownIds.rend() - at) - 1;
}

}  // namespace

DevicesSortKeys KeysFromSettings(const CDevicesViewSettings& settings, const std::vector<int>& shownIds)
{
    DevicesSortKeys keys;
    for (int key : {DevicesSortKeys::kPrimary, DevicesSortKeys::kSecondary}) {
        keys[key].position = std::max(0, positionOf(shownIds, settings.GetSortColumnId(key)));
        keys[key].ascending = settings.GetSortDirection(key) == 0;
    }
    return keys;
}

void SaveLayout(CDevicesViewSettings& settings, int mode, const std::vector<int>& shownIds,
                const std::vector<int>& widths, const DevicesSortKeys& keys)
{
    settings.ClearColumns(mode);
    for (std::size_t i = 0; i < shownIds.size(); ++i) {
        settings.AppendColumn(mode, shownIds[i]);
        if (i < widths.size())
            settings.SetColumnWidth(shownIds[i], widths[i]);
    }
    for (int key : {DevicesSortKeys::kPrimary, DevicesSortKeys::kSecondary}) {
        const int position = keys[key].position;
        // A position outside the shown columns leaves the stored sort id as it was; the direction
        // is written either way.
        if (position >= 0 && position < static_cast<int>(shownIds.size()))
            settings.SetSortColumnId(key, shownIds[static_cast<std::size_t>(position)]);
        settings.SetSortDirection(key, keys[key].ascending ? 0 : 1);
    }
}

std::vector<int> AddableColumns(int mode, const std::vector<int>& shownIds)
{
    const int end = mode == CDevicesViewSettings::kTreeMode ? CDevicesViewSettings::kFirstListOnlyColumn : kCount;
    std::vector<int> ids;
    for (int id = 1; id < end; ++id)
        if (positionOf(shownIds, id) < 0)
            ids.push_back(id);
    return ids;
}

}  // namespace devicescolumns
