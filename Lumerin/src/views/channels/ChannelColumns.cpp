/*
 * Keeps the rules for lists of column ids: which are hidden, where a new one goes, which may be
 * sorted by, and how a layout is written back to the settings.
 */
#include "channels/ChannelColumns.h"

#include "settings/CChannelsViewSettings.h"

#include <algorithm>

namespace channelcolumn {

int IdOfHeaderString(int stringId)
{
    for (int id = 0; id < kCount; ++id) {
        if (kStrings[static_cast<std::size_t>(id)].header == stringId)
            return id;
    }
    return -1;
}

SortKey CheckedSortKey(int columnId, bool ascending, const std::vector<int>& shownIds)
{
    // The pseudo column -1 fails the first test, so it can never become the sort column.
    if (!IsValid(columnId) || std::find(shownIds.begin(), shownIds.end(), columnId) == shownIds.end())
        return {};
    return {columnId, ascending};
}

std::vector<int> HiddenColumns(int kind, const std::vector<int>& shownIds)
{
    std::vector<int> hidden;
    for (int id = 0; id < kCount; ++id) {
        if (CChannelsViewSettings::IsKindColumn(kind, id) &&
            std::find(shownIds.begin(), shownIds.end(), id) == shownIds.end())
            hidden.push_back(id);
    }
    return hidden;
}

// With five columns shown, a click on index 2 gives 3, while -1 or 5 gives 5, the end.
int InsertPosition(int clickedIndex, int shownCount)
{
    return clickedIndex >= 0 && clickedIndex < shownCount ? clickedIndex + 1 : shownCount;
}

void SaveColumns(CChannelsViewSettings& settings, int kind, const std::vector<int>& shownIds,
                 const std::vector<int>& widths, const SortKey& sort)
{
    // Cleared first, since the columns are then added one by one in display order and would
    // otherwise follow the old ones.
    settings.ClearColumns(kind);
    for (std::size_t position = 0; position < shownIds.size(); ++position) {
        settings.AddColumn(kind, shownIds[position]);
        // Widths are paired with columns by position; a column beyond the end of the widths is
        // added without one.
        if (position < widths.size())
            settings.SetColumnWidth(kind, shownIds[position], widths[position]);
    }
    settings.SetSortColumnId(sort.columnId);
    settings.SetSortDirection(sort.ascending);
}

}  // namespace channelcolumn
