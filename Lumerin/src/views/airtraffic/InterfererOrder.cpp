#include "airtraffic/InterfererOrder.h"

#include "airtraffic/AirTrafficTypes.h"
#include "texts/RecordBounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

template <typename T>
int Sign(T a, T b)
{
    return a > b ? 1 : (a == b ? 0 : -1);
}

// The value orders 1 and 3 compare; none when the record lacks it (NaN compares like a missing
// value: never greater, never equal).
std::optional<double> OrderValue(const Interferer& record, int order)
{
    double value = 0.0;
    if (order == kOrderDutyCycle) {
        if (record.hasLevel16 == 0)
            return std::nullopt;
        value = record.level16;
    } else {
        if (recordbounds::TransmitterCount(record) < 1)
            return std::nullopt;
        value = record.getAvgPower();
    }
    return std::isnan(value) ? std::nullopt : std::optional(value);
}

}  // namespace

namespace airtraffic {

int CompareInterferers(const Interferer& a, const Interferer& b, int order)
{
    switch (order) {
    case kOrderDutyCycle:
    case kOrderPowerLevel: {
        const std::optional<double> left = OrderValue(a, order);
        const std::optional<double> right = OrderValue(b, order);
        return left && right ? Sign(*left, *right) : -1;
    }
    // 64-bit differences: a 32-bit one overflows for sightings 2^31 s apart.
    case kOrderRecentDiscovery:
        return Sign<std::int64_t>(a.firstSeen, b.firstSeen);
    case kOrderUpTime:
        return Sign<std::int64_t>(b.firstSeen, a.firstSeen);
    default:
        return -1;
    }
}

std::vector<const Interferer*> OrderInterferers(const std::vector<const Interferer*>& arrivals, int order,
                                                std::size_t first)
{
    struct Keyed {
        double key;
        std::size_t arrival;
        const Interferer* record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(arrivals.size());
    if (order == kOrderDutyCycle || order == kOrderPowerLevel) {
        // Records with a value stay sorted, largest first, while the list grows. One without a
        // value goes last, and later records pass it only when they beat a valued record placed
        // before it: it sorts as if it had the smallest value placed before it, after the
        // records of that value that came earlier.
        double smallestBefore = std::numeric_limits<double>::infinity();
        for (const Interferer* record : arrivals) {
            const std::optional<double> value = OrderValue(*record, order);
            if (value)
                smallestBefore = std::min(smallestBefore, *value);
            keyed.push_back({value.value_or(smallestBefore), keyed.size(), record});
        }
    } else if (order == kOrderRecentDiscovery || order == kOrderUpTime) {
        const double sign = order == kOrderRecentDiscovery ? 1.0 : -1.0;
        for (const Interferer* record : arrivals)
            keyed.push_back({sign * static_cast<double>(record->firstSeen), keyed.size(), record});
    } else {
        return std::vector<const Interferer*>(arrivals.begin(), arrivals.begin() + static_cast<std::ptrdiff_t>(
                                                                                     std::min(first, arrivals.size())));
    }
    // Arrival order breaks ties, so the first records of a partial sort are those of a stable one.
    const auto before = [](const Keyed& a, const Keyed& b) {
        return a.key > b.key || (a.key == b.key && a.arrival < b.arrival);
    };
    const auto placed = keyed.begin() + static_cast<std::ptrdiff_t>(std::min(first, keyed.size()));
    if (placed == keyed.end())
        std::sort(keyed.begin(), keyed.end(), before);
    else
        std::partial_sort(keyed.begin(), placed, keyed.end(), before);
    keyed.erase(placed, keyed.end());
    std::vector<const Interferer*> ordered;
    ordered.reserve(keyed.size());
    for (const Keyed& entry : keyed)
        ordered.push_back(entry.record);
    return ordered;
}

QString OrderLabel(int order)
{
    switch (order) {
    case kOrderDutyCycle:
        return QStringLiteral("Decreasing Duty Cycle");
    case kOrderRecentDiscovery:
        return QStringLiteral("Less-recent Discovery");
    case kOrderPowerLevel:
        return QStringLiteral("Decreasing Power Level");
    case kOrderUpTime:
        return QStringLiteral("Less Up-time");
    default:
        return QStringLiteral("Arbitrary Order");
    }
}

}  // namespace airtraffic
