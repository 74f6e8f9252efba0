#pragma once
// The devices list's columns as the settings keep them per mode: the sort keys found by their
// column ids among the shown columns, the layout written back, and the columns the header's
// add-column menu offers.

#include "devices/DevicesColumns.h"

#include <vector>

class CDevicesViewSettings;

namespace devicescolumns {

// The keys at the display positions of the settings' sort columns (0 when not shown).
DevicesSortKeys KeysFromSettings(const CDevicesViewSettings& settings, const std::vector<int>& shownIds);
// The mode's columns in display order, their widths (by display position) and the ids at the
// two sort positions.
void SaveLayout(CDevicesViewSettings& settings, int mode, const std::vector<int>& shownIds,
                const std::vector<int>& widths, const DevicesSortKeys& keys);
// Ids 1 to 11 not shown, in id order; tree mode never offers the network and category columns.
std::vector<int> AddableColumns(int mode, const std::vector<int>& shownIds);

}  // namespace devicescolumns
