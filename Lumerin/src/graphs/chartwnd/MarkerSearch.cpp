/*
 * Answers marker questions from three inputs: the chart model for X places and visibility, the
 * settings for whether a trace is on, and the trace sources for levels. FindNearestPoint turns a
 * frequency into a point of one trace. DetectPeaks walks a trace once and yields its peaks, which
 * PeakLists keeps in two orders so that Next can search either with the same code. The free
 * functions keep no state. The lists go stale when the data change, so they have to be cleared and
 * set again.
 */
#include "chartwnd/MarkerSearch.h"

#include "settings/CGraphSettings.h"
#include "window/TraceDataSource.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace chartwnd {

namespace {

// A trace number below 0 or past the end gives null just like an empty slot, so LevelAt then falls
// back to the chart's own value.
const TraceDataSource* SourceOf(const TraceSources& sources, int trace)
{
    return trace >= 0 && static_cast<std::size_t>(trace) < sources.size() ? sources[static_cast<std::size_t>(trace)]
                                                                           : nullptr;
}

// The trace's level at a point: its data, hidden past the data's end, or the chart's value
// when the trace has no data.
double LevelAt(const chart::ChartModel& model, const TraceDataSource* source, int trace, int point)
{
    if (source == nullptr)
        return model.value(trace, point);
    const auto index = static_cast<std::size_t>(point);
    return index < source->pointCount() ? source->valueAt(index) : chart::kHidden;
}

// The tie on frequency gives two peaks of equal level different places, so a search by level can
// step from one to the other instead of taking them for the same entry.
bool LevelOrder(const Peak& a, const Peak& b)
{
    return a.level < b.level || (a.level == b.level && a.frequency < b.frequency);
}

bool FrequencyOrder(const Peak& a, const Peak& b)
{
    return a.frequency < b.frequency;
}

}  // namespace

bool TraceTakesMarkers(const chart::ChartModel& model, const CGraphSettings& settings, int trace)
{
    const CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
    // The model's own count is tested as well because FindNearestPoint starts its upper bound at
    // that count minus one.
    return traceSettings != nullptr && traceSettings->IsOn() && traceSettings->GetPointCount() > 0 &&
           model.isSeriesVisible(trace) && model.pointCount() > 0;
}

std::optional<NearestPoint> FindNearestPoint(const chart::ChartModel& model, const CGraphSettings& settings,
                                             const TraceSources& sources, std::int64_t x, int trace)
{
    if (!TraceTakesMarkers(model, settings, trace))
        return std::nullopt;
    const double target = static_cast<double>(x);
    const auto X = [&](int point) { return model.xValue(trace, point); };
    int lo = 0;
    int hi = model.pointCount() - 1;
    // Needs X values that rise with the index. For X values 10, 20, 30, 40 and target 26, lo and
    // hi close in on 20 and 30; 30 is 4 away and 20 is 6 away, so the point at 30 wins below.
    while (hi - 1 > lo) {
        const int mid = lo + (hi - lo) / 2;
        if (X(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    int nearest = lo;
    if (target > X(lo)) {
        if (lo + 1 < model.pointCount() && std::fabs(X(lo + 1) - target) < std::fabs(target - X(lo)))
            nearest = lo + 1;
    } else if (target < X(lo) && lo > 0) {
        if (std::fabs(target - X(lo - 1)) < std::fabs(X(lo) - target))
            nearest = lo - 1;
    }
    // Before the first refresh the series' points have no place yet.
    if (!chart::IsShownValue(X(nearest)))
        return std::nullopt;
    return NearestPoint{nearest, X(nearest), LevelAt(model, SourceOf(sources, trace), trace, nearest)};
}

std::vector<Peak> DetectPeaks(const chart::ChartModel& model, const TraceSources& sources, int trace)
{
    std::vector<Peak> peaks;
    const TraceDataSource* source = SourceOf(sources, trace);
    int points = model.pointCount();
    // Points past the end of the data would read as hidden, so the walk stops at the shorter of
    // the two counts.
    if (source != nullptr)
        points = static_cast<int>(std::min<std::size_t>(source->pointCount(), static_cast<std::size_t>(points)));

    // While climbing this is the highest point so far, afterwards the lowest. Levels -80, -50,
    // -60, -58, -40, -41 give the peaks -50, confirmed by the drop to -60, and -40, still open at
    // the end.
    std::optional<Peak> candidate;
    bool climbing = true;
    for (int point = 0; point < points; ++point) {
        const Peak here{point, LevelAt(model, source, trace, point), model.xValue(trace, point)};
        // Hidden points are gaps, not levels.
        if (!chart::IsShownValue(here.level) || !chart::IsShownValue(here.frequency))
            continue;
        if (!candidate) {
            candidate = here;
            continue;
        }
        // Both comparisons are strict, so a change of exactly 6.0 neither starts a climb nor
        // confirms a peak.
        if (here.level - candidate->level > kPeakExcursion) {
            climbing = true;
            candidate = here;
        } else if (climbing) {
            if (candidate->level - here.level > kPeakExcursion) {
                peaks.push_back(*candidate);
                climbing = false;
                // The point that confirmed the peak is also the first low to measure the next
                // climb from.
                candidate = here;
            } else if (here.level > candidate->level) {
                candidate = here;
            }
        } else if (here.level < candidate->level) {
            candidate = here;
        }
    }
    // While not climbing the candidate is a low, so it is not added. A trace without shown points
    // leaves no candidate and gives an empty list.
    if (candidate && climbing)
        peaks.push_back(*candidate);
    return peaks;
}

void PeakLists::Clear()
{
    m_byFrequency.clear();
    m_byLevel.clear();
}

void PeakLists::Set(std::vector<Peak> byFrequency)
{
    // The caller must pass the peaks in frequency order: only the level list is sorted here, and
    // Next searches both by halving.
    m_byFrequency = std::move(byFrequency);
    m_byLevel = m_byFrequency;
    std::stable_sort(m_byLevel.begin(), m_byLevel.end(), LevelOrder);
}

std::optional<Peak> PeakLists::Next(const Peak& key, bool backward, bool extreme, bool byLevel) const
{
    const std::vector<Peak>& list = byLevel ? m_byLevel : m_byFrequency;
    if (list.empty())
        return std::nullopt;
    if (extreme)
        return backward ? list.front() : list.back();

    // Frequency order ignores the level, so a marker still matches its peak there when only its
    // level differs. The point index takes no part in either order.
    const auto less = byLevel ? LevelOrder : FrequencyOrder;
    const auto equal = [&](const Peak& a, const Peak& b) { return !less(a, b) && !less(b, a); };
    if (less(key, list.front()))
        return list.front();
    if (less(list.back(), key))
        return list.back();

    std::size_t lo = 0;
    std::size_t hi = list.size() - 1;
    // The two tests above leave the key between the first and last entry. The loop ends with lo
    // and hi as neighbours around the key, or both on an entry equal to it.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (less(list[mid], key)) {
            lo = mid;
        } else if (less(key, list[mid])) {
            hi = mid;
        } else {
            lo = mid;
            hi = mid;
        }
    }
    std::optional<std::size_t> same;
    if (equal(key, list[lo]))
        same = lo;
    else if (equal(key, list[hi]))
        same = hi;
    // With frequencies 10, 20, 30 and key 20, forward gives 30 and backward 10. On the first or
    // last entry the marker stays where it is instead of wrapping round.
    if (same) {
        if (backward)
            return list[*same == 0 ? 0 : *same - 1];
        return list[std::min(*same + 1, list.size() - 1)];
    }
    // The key lies between two peaks: with 25 among 10, 20, 30, backward gives 20 and forward 30.
    return backward ? list[lo] : list[hi];
}

}  // namespace chartwnd
