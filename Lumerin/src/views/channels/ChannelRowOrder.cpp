/*
 * Supplies the comparison functions that order channel summaries. Each column has a key function
 * that reads one value, and the ascending and descending templates turn it into a pair of
 * comparators. These sit in a table that ComparatorFor indexes by column and direction. Since they
 * are plain functions without state, the caller can hand the result straight to a sort.
 */
#include "channels/ChannelRowOrder.h"

#include <Kestor/KestorDataSets.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Summaries from a recording come unchecked: a NaN power sorts as the lowest, so the order
// stays strict.
float orderedFloat(float value)
{
    return std::isnan(value) ? -std::numeric_limits<float>::infinity() : value;
}

// hasBss sorts "set" before "clear".
int bssKey(const ChannelSummary& s) { return s.wifiPresent != 0 ? 0 : 1; }
int runtimeIdKey(const ChannelSummary& s) { return s.channelNumber; }
std::int64_t frequencyKey(const ChannelSummary& s) { return s.centerFrequencyHz; }
int dutyCycleKey(const ChannelSummary& s) { return s.measuredDutyCycle; }
// The three float keys go through orderedFloat because a NaN differs from every value, itself
// included, and would break the comparison below.
float bssPowerKey(const ChannelSummary& s) { return orderedFloat(s.inNetworkApPower); }
float interferencePowerKey(const ChannelSummary& s) { return orderedFloat(s.maxInterferencePower); }
float snrKey(const ChannelSummary& s) { return orderedFloat(s.signalMargin); }
int trustedKey(const ChannelSummary& s) { return s.inNetworkApCount; }
int knownKey(const ChannelSummary& s) { return s.knownApCount; }
int unknownKey(const ChannelSummary& s) { return s.otherApCount; }
int interfererKey(const ChannelSummary& s) { return s.interfererCount; }
int adHocKey(const ChannelSummary& s) { return s.adHocBssCount; }

// Channels with equal keys fall back to the runtime id, so the order does not depend on how the
// summaries arrived. With duty cycles 10, 10 and 5 on channels 7, 3 and 9, the order is 9, 3, 7.
template <auto Key>
bool ascending(const ChannelSummary* a, const ChannelSummary* b)
{
    const auto left = Key(*a);
    const auto right = Key(*b);
    if (left != right)
        return left < right;
    return a->channelNumber < b->channelNumber;
}

// Swapping the arguments, rather than negating the result, keeps equal elements "not less" in both
// directions, as std::sort requires.
template <auto Key>
bool descending(const ChannelSummary* a, const ChannelSummary* b)
{
    return ascending<Key>(b, a);
}

// Indexed by column id * 2 + ascending.
constexpr std::array<channelorder::Comparator, channelcolumn::kCount * 2> kComparators{
    descending<runtimeIdKey>,         ascending<runtimeIdKey>,
    descending<frequencyKey>,         ascending<frequencyKey>,
    descending<bssKey>,               ascending<bssKey>,
    descending<dutyCycleKey>,         ascending<dutyCycleKey>,
    descending<bssPowerKey>,          ascending<bssPowerKey>,
    descending<interferencePowerKey>, ascending<interferencePowerKey>,
    descending<snrKey>,               ascending<snrKey>,
    descending<trustedKey>,           ascending<trustedKey>,
    descending<knownKey>,             ascending<knownKey>,
    descending<unknownKey>,           ascending<unknownKey>,
    descending<interfererKey>,        ascending<interfererKey>,
    descending<adHocKey>,             ascending<adHocKey>,
};

}  // namespace

namespace channelorder {

Comparator ComparatorFor(const channelcolumn::SortKey& key)
{
    // An id outside the table falls back to the channel column but keeps its direction. Column 4
    // ascending reads entry 9, descending entry 8.
    const int id = channelcolumn::IsValid(key.columnId) ? key.columnId : channelcolumn::kChannel;
    return kComparators[static_cast<std::size_t>(id * 2 + (key.ascending ? 1 : 0))];
}

}  // namespace channelorder
