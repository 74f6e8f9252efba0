#include "charts/CategoryTable.h"

#include <Kestor/Kestor.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace channelcharts {

CategoryTable ReadCategoryTable(Kestor* session)
{
    CategoryTable table;
    if (session == nullptr)
        return table;
    const int count = session->getDeviceCategoryCount();
    if (count <= 0)
        return table;
    std::vector<kestor::DeviceCategory> copied(static_cast<std::size_t>(count));
    const int filled = std::clamp(session->cpyDeviceCategories(copied.data(), count), 0, count);
    table.reserve(static_cast<std::size_t>(filled));
    for (int i = 0; i < filled; ++i) {
        const kestor::DeviceCategory& category = copied[static_cast<std::size_t>(i)];
        // The name may fill its array without a terminator.
        const char16_t* end = std::find(std::begin(category.name), std::end(category.name), u'\0');
        // The id travels unsigned; its bits are the signed id (two's complement).
        table.push_back({static_cast<std::int32_t>(category.id), QString::fromUtf16(category.name, end - std::begin(category.name))});
    }
    return table;
}

int IndexOfCategory(const CategoryTable& table, int id)
{
    const auto found = std::find_if(table.begin(), table.end(), [id](const Category& c) { return c.id == id; });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

}  // namespace channelcharts
