/*
 * Copies the session's device categories into a plain table, keeping their order, and finds an
 * entry's index by its signed id. The charts use that index as the category's rank, so the order
 * must not be changed here.
 */
#include "charts/CategoryTable.h"

#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>

#include <algorithm>
#include <cstdint>

namespace channelcharts {

CategoryTable ReadCategoryTable(Kestor* session)
{
    CategoryTable table;
    if (session == nullptr)
        return table;
    for (const kestor::DeviceCategory& category : CopyDeviceCategories(*session)) {
        // The id travels unsigned; its bits are the signed id (two's complement).
        table.push_back({static_cast<std::int32_t>(category.id), RecordText(category.name)});
    }
    return table;
}

int IndexOfCategory(const CategoryTable& table, int id)
{
    // A linear search; should an id occur twice, the first entry wins.
    const auto found = std::find_if(table.begin(), table.end(), [id](const Category& c) { return c.id == id; });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

}  // namespace channelcharts
