#pragma once
// The channels table's row order: one ascending and one descending comparator per column over
// the summaries the rows point at, ties broken by runtime id (descending too when the column
// sorts descending). Each compares the value its column shows.

#include "channels/ChannelColumns.h"

class ChannelSummary;

namespace channelorder {

using Comparator = bool (*)(const ChannelSummary* a, const ChannelSummary* b);

// The key must come checked (CheckedSortKey): its id indexes the table.
Comparator ComparatorFor(const channelcolumn::SortKey& key);

}  // namespace channelorder
