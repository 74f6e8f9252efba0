#pragma once
// The channel identifiers of a chart-drawn window: the channels of the group the settings'
// ChannelIdentifier names, each channel's power from a trace (the sum of its points' powers),
// and the brackets that mark the channels over the plot.

#include "chart/ChartModel.h"
#include "chartwnd/ChartOverlay.h"
#include "chartwnd/ChartRefresh.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class BBCChannelizationID;
class BBCManager;

namespace chartwnd {

// Brackets are drawn only while the X axis spans at most this much.
inline constexpr std::int64_t kMaxIdentifierSpan = 255'500'000;

// A channel of the identifier's group, copied out of the band/channel manager (whose
// definitions a new session reloads).
struct ChannelSpan {
    QString name;
    QString leastName;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The channels of the group with that id that the manager knows, in the group's order; empty
// for an id that names no group.
std::vector<ChannelSpan> GroupChannels(const BBCManager& manager, const BBCChannelizationID& groupId);

// The power of each channel in dBm: 10 x log10 of the sum of 10^(L / 10) over the trace's first
// `points` points (of the trace's own count at most) whose X lies in [start, end) of the
// channel; no value for a channel that holds no point with a level (0 dBm would read as a
// real, strong signal).
std::vector<std::optional<double>> SumChannelPowers(const std::vector<ChannelSpan>& channels, const TraceDataSource& trace,
                                     const PointLayout& layout, std::size_t points);

// Whether the window marks the channel: its edges, inset by 5 % of its width, lie within [start,
// stop]. A channel the window does not mark has no power either, on the plot or in an export.
bool ChannelWithinSpan(const ChannelSpan& channel, std::int64_t start, std::int64_t stop);

// Drops the power of every channel the window does not mark.
void KeepPowersWithinSpan(std::vector<std::optional<double>>& powers, const std::vector<ChannelSpan>& channels,
                          std::int64_t start, std::int64_t stop);

// The channels and, where the window shows a trace's channel power, one power per channel
// (empty otherwise). Every channel keeps its own entry, also where its bracket is not drawn.
struct ChannelPowers {
    int trace = 0;
    std::vector<ChannelSpan> channels;
    std::vector<std::optional<double>> powers;

    bool Exist() const { return !powers.empty(); }
    void Clear()
    {
        channels.clear();
        powers.clear();
    }
};

struct BracketColours {
    chart::Argb first = 0;   // the plots' blue, mapped
    chart::Argb second = 0;  // the plots' green, mapped: a bracket overlapping the one before
    chart::Argb power = 0;   // the power trace's colour
};

// Brackets of the channels whose edges, inset by 5 % of the channel's width, lie within
// [start, stop] and inside the plot. A channel overlapping the bracket before it takes the
// second colour unless that one did; a power text wider than its bracket reads "..".
std::vector<ChannelBracket> LayoutBrackets(const chart::ChartModel& model, const ChannelPowers& powers,
                                           std::int64_t start, std::int64_t stop, const BracketColours& colours,
                                           const TextMeasure& measure);

}  // namespace chartwnd
