#pragma once
// The stacking order of the interferer rows and the text of the order bar.

#include <Kestor/KestorDevices.h>

#include <QString>

#include <cstddef>
#include <limits>
#include <vector>

namespace airtraffic {

// Above 0 when a goes before b (lower in the picture) in the order (AirTrafficOrder):
// 1 the larger duty cycle, 3 the larger power (both records must have the value, else -1),
// 2 the later first sighting, 4 the earlier one; any other order -1.
int CompareInterferers(const Interferer& a, const Interferer& b, int order);

// The records in the order the picture stacks them: each record, in arrival order, goes before
// the first one already placed that it compares above (CompareInterferers), else last. Equal
// keys keep their arrival order. Runs in n log n; with `first` below the count, only that many
// records come back, the same as the whole order's first ones, in n log first.
std::vector<const Interferer*> OrderInterferers(const std::vector<const Interferer*>& arrivals, int order,
                                                std::size_t first = std::numeric_limits<std::size_t>::max());

// The order bar's text: "Decreasing Duty Cycle" ... "Arbitrary Order".
QString OrderLabel(int order);

}  // namespace airtraffic
