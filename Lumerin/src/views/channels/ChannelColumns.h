#pragma once
// The channels table's twelve columns: their ids, header and tooltip strings, and which
// sensors may show them; the sort key checked against the shown columns; and the column
// bookkeeping the header menu and the settings share.

#include <array>
#include <vector>

class CChannelsViewSettings;

namespace channelcolumn {

enum Id : int {
    kChannel = 0,
    kFrequency = 1,
    kHasBss = 2,
    kTotalDutyCycle = 3,
    kTrustedBssMaxPower = 4,
    kInterfererMaxPower = 5,
    kSnr = 6,
    kTrustedApCount = 7,
    kKnownApCount = 8,
    kUnknownApCount = 9,
    kInterfererCount = 10,
    kAdHocCount = 11,
};
inline constexpr int kCount = 12;
// The pseudo column whose text tells whether a row shows a summary.
inline constexpr int kHasDataColumn = -1;

struct Strings {
    int header;
    int tooltip;
};
inline constexpr std::array<Strings, kCount> kStrings{{{347, 514},
                                                       {348, 515},
                                                       {349, 516},
                                                       {354, 676},
                                                       {355, 701},
                                                       {356, 768},
                                                       {769, 770},
                                                       {357, 677},
                                                       {861, 866},
                                                       {862, 867},
                                                       {358, 697},
                                                       {863, 868}}};

inline bool IsValid(int id)
{
    return id >= 0 && id < kCount;
}

// The id whose header string is `stringId` (the add-column commands), or -1.
int IdOfHeaderString(int stringId);

struct SortKey {
    int columnId = kChannel;
    bool ascending = true;
};

// An id outside 0-11 or not shown sorts by the channel column ascending.
SortKey CheckedSortKey(int columnId, bool ascending, const std::vector<int>& shownIds);

// The kind's columns (0 Wi-Fi, 1 other) that are not shown, in id order.
std::vector<int> HiddenColumns(int kind, const std::vector<int>& shownIds);
// Where a column added from the header's menu goes: right after the clicked one, or at the end
// when none was clicked.
int InsertPosition(int clickedIndex, int shownCount);
// The layout back into the settings: the kind's columns in display order, each one's width
// under its id, and the sort key.
void SaveColumns(CChannelsViewSettings& settings, int kind, const std::vector<int>& shownIds,
                 const std::vector<int>& widths, const SortKey& sort);

}  // namespace channelcolumn
