/*
 * Keeps one record per transmitter and feeds it from data notices. BeginSearch arms the first
 * notice, in which TakeReadings sets the clock offset and lets BuildRecords decide whether the old
 * records still fit; later notices go to the records by position. The chart, age and log queries
 * read the selected record through Selected(), which guards against an index that has no record.
 */
#include "finder/FinderState.h"

#include "finder/FinderStringIds.h"

#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <array>

namespace {

TransmitterLabel LabelFor(int kind, const std::array<int, 3>& seen)
{
    switch (kind) {
    case 0: return {findertext::kKindZero, seen[0]};
    case 1: return {findertext::kKindOne, seen[1]};
    case 2: return {findertext::kKindTwo, seen[2]};
    default: return {findertext::kOtherKind, 0};
    }
}

}  // namespace

// Leaves histories and peaks alone, since the same transmitters may answer again. Ages restart at
// sessionNow, so they count from the start of the search until a reading arrives.
void FinderState::BeginSearch(int transmitterIndex, std::int64_t sessionNow)
{
    m_selected = transmitterIndex;
    m_firstDataPending = true;
    for (TransmitterRecord& record : m_records)
        record.lastTime = sessionNow;
}

void FinderState::ForgetRecords()
{
    m_records.clear();
    m_labels.clear();
}

// The pointer leads into m_records, so it must not be held across ForgetRecords or a rebuild in
// TakeReadings.
const TransmitterRecord* FinderState::Selected() const
{
    if (m_selected < 0 || m_selected >= RecordCount())
        return nullptr;
    return &m_records[static_cast<std::size_t>(m_selected)];
}

// Stores the index unchecked; Selected() does the range test, so an index may be set before its
// record exists.
bool FinderState::Select(int index)
{
    if (index == m_selected)
        return false;
    m_selected = index;
    return true;
}

bool FinderState::BuildRecords(const std::vector<DeviceTxValue>& readings, std::int64_t pcNow)
{
    // Records survive when count and kinds agree position by position; otherwise histories and
    // peaks would end up under another transmitter.
    bool same = readings.size() == m_records.size();
    for (std::size_t i = 0; same && i < readings.size(); ++i)
        same = m_records[i].kind == readings[i].kind;
    if (same)
        return false;
    m_records.clear();
    m_labels.clear();
    std::array<int, 3> seen{};
    for (const DeviceTxValue& reading : readings) {
        if (RecordCount() == kRecordCapacity)
            break;
        // Counted before the label is made, so numbers start at 1: kinds 0, 1, 0 get 1, 1 and 2.
        if (reading.kind >= 0 && reading.kind <= 2)
            ++seen[static_cast<std::size_t>(reading.kind)];
        TransmitterRecord record;
        record.kind = reading.kind;
        record.lastTime = pcNow;
        m_records.push_back(std::move(record));
        m_labels.push_back(LabelFor(reading.kind, seen));
    }
    return true;
}

FinderUpdate FinderState::TakeReadings(const std::vector<DeviceTxValue>& readings, std::int64_t pcNow)
{
    FinderUpdate update;
    if (m_firstDataPending) {
        m_firstDataPending = false;
        // With PC time 1000 and a first stamp of 940 the offset becomes 60, and a later stamp of
        // 950 means 1010. front() needs a reading, hence the test.
        if (!readings.empty())
            m_clockOffset = pcNow - readings.front().time;
        update.recordsRebuilt = BuildRecords(readings, pcNow);
    }
    // A notice may hold 10 readings but there are at most 8 records, and later notices rebuild
    // nothing, so the shorter list sets the limit.
    const std::size_t count = std::min(readings.size(), m_records.size());
    for (std::size_t i = 0; i < count; ++i) {
        const DeviceTxValue& reading = readings[i];
        if (!HasMeasurement(reading))
            continue;
        TransmitterRecord& record = m_records[i];
        record.hasReading = true;
        record.last = reading;
        const bool newPeak = static_cast<float>(static_cast<int>(reading.first)) > record.peak.first;
        if (newPeak)
            record.peak = reading;
        if (static_cast<int>(i) == m_selected) {
            update.selectedChanged = true;
            update.selectedPeakChanged = newPeak;
        }
        record.lastTime = OnPcClock(reading);
        record.history.push_back(reading);
    }
    Trim(pcNow);
    return update;
}

void FinderState::Trim(std::int64_t pcNow)
{
    for (TransmitterRecord& record : m_records) {
        // Relies on the oldest value being in front and stops at the first one young enough. At
        // pcNow 1000 a value at 399 goes and one at 400 stays.
        while (!record.history.empty() && OnPcClock(record.history.front()) < pcNow - kHistorySeconds)
            record.history.pop_front();
    }
}

bool FinderState::PeakToCurrent()
{
    if (!Selected())
        return false;
    TransmitterRecord& record = m_records[static_cast<std::size_t>(m_selected)];
    record.peak = record.last;
    return true;
}

void FinderState::ClearSelectedHistory()
{
    if (Selected())
        m_records[static_cast<std::size_t>(m_selected)].history.clear();
}

// The last reading stays, so PeakToCurrent can still raise the peak from the floor to it.
void FinderState::ResetSelected()
{
    if (!Selected())
        return;
    TransmitterRecord& record = m_records[static_cast<std::size_t>(m_selected)];
    record.history.clear();
    record.peak = FloorReading();
}

std::vector<FinderChartPoint> FinderState::ChartPoints(std::int64_t pcNow) const
{
    std::vector<FinderChartPoint> points;
    const TransmitterRecord* record = Selected();
    if (!record || record->history.size() < 2)
        return points;
    points.reserve(record->history.size() + 1);
    for (const DeviceTxValue& value : record->history) {
        if (!HasMeasurement(value))
            continue;
        const double x = static_cast<double>(OnPcClock(value) - pcNow);
        // The lead-in repeats the first level 5 s earlier: values at -120 and -60 give points at
        // -125, -120 and -60.
        if (points.empty())
            points.push_back({x - kLeadInSeconds, value.first});
        points.push_back({x, value.first});
    }
    return points;
}

std::optional<std::int64_t> FinderState::SecondsSinceLast(std::int64_t pcNow) const
{
    const TransmitterRecord* record = Selected();
    if (!record)
        return std::nullopt;
    // A sensor clock running ahead of the PC's makes no negative age.
    return std::max<std::int64_t>(pcNow - record->lastTime, 0);
}

// Null once the history is trimmed or cleared, even if the record still has its last reading. The
// pointer ends with that history value.
const DeviceTxValue* FinderState::NewestReading() const
{
    const TransmitterRecord* record = Selected();
    if (!record || record->history.empty())
        return nullptr;
    return &record->history.back();
}

std::vector<DeviceTxValue> CopyReadings(DeviceFinderBuffer& buffer)
{
    const int wanted = std::clamp(buffer.getTxCount(), 0, FinderState::kMaxReadings);
    // One element more than wanted, so data() points at a real element even when wanted is 0.
    std::vector<DeviceTxValue> readings(static_cast<std::size_t>(wanted) + 1);
    // The returned count is bounded too: a negative one would turn into a huge size in resize().
    const int copied = std::clamp(buffer.cpyDeviceTxValues(readings.data(), wanted), 0, wanted);
    readings.resize(static_cast<std::size_t>(copied));
    return readings;
}
