#pragma once
// Where a marker lands on a trace: the nearest point to a frequency, the trace's peaks (a rise
// followed by a drop of more than 6 dB) and the peak a marker moves to from where it is.

#include "chart/ChartModel.h"
#include "chartwnd/ChartRefresh.h"

#include <cstdint>
#include <optional>
#include <vector>

class CGraphSettings;

namespace chartwnd {

struct NearestPoint {
    int index = 0;
    double x = 0.0;
    double level = chart::kHidden;  // kHidden where the trace holds no value
};

// A trace takes markers when it is on, its series is visible and it has points.
bool TraceTakesMarkers(const chart::ChartModel& model, const CGraphSettings& settings, int trace);

// The series' point nearest to x by binary search over its X values (a tie keeps the left
// point). The level is the trace's data at that point, or the chart's value when the trace has
// no data. Nothing when the trace takes no markers or its points have no X yet.
std::optional<NearestPoint> FindNearestPoint(const chart::ChartModel& model, const CGraphSettings& settings,
                                             const TraceSources& sources, std::int64_t x, int trace);

struct Peak {
    int index = 0;
    double level = 0.0;
    double frequency = 0.0;
    bool operator==(const Peak&) const = default;
};

// A level must rise or drop by more than this to make a peak.
inline constexpr double kPeakExcursion = 6.0;

// The trace's peaks in frequency order. Walking from point 0 while climbing, the highest point
// becomes a peak once a later point lies more than 6.0 below it; the lowest point after it
// starts the next climb once a later point lies more than 6.0 above it. A climb still open at
// the end is a peak, so a trace without such a drop has one peak: its highest point.
std::vector<Peak> DetectPeaks(const chart::ChartModel& model, const TraceSources& sources, int trace);

// Both peak lists of a window: in frequency order and in level order (ties by frequency). They
// are built on the first search after Clear, which the windows call whenever they redraw.
class PeakLists {
public:
    void Clear();
    bool IsEmpty() const { return m_byFrequency.empty(); }
    void Set(std::vector<Peak> byFrequency);
    const std::vector<Peak>& ByFrequency() const { return m_byFrequency; }
    const std::vector<Peak>& ByLevel() const { return m_byLevel; }

    // The peak a marker at `key` moves to: with extreme the first (backward) or last entry of
    // the list; otherwise the entry after the key (before it when backward); a key beyond
    // either end gives that end. Frequency order compares frequencies, level order levels and
    // then frequencies. Nothing while the lists are empty.
    std::optional<Peak> Next(const Peak& key, bool backward, bool extreme, bool byLevel) const;

private:
    std::vector<Peak> m_byFrequency;
    std::vector<Peak> m_byLevel;
};

}  // namespace chartwnd
