#pragma once
// The device finder's data without widgets: the transmitter records of the followed device, the
// readings a data notice brings, the ten-minute histories and the chart's points.
//
// Readings carry the sensor's clock. Each search takes one offset, the PC time minus the first
// reading's stamp, and adds it wherever a stamp meets the PC clock, so a sensor whose clock is
// behind keeps its history and plots at the right place.

#include "finder/TransmitterRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

class DeviceFinderBuffer;

struct FinderChartPoint {
    double x = 0;  // seconds relative to now
    double y = 0;  // dBm
};

// The chooser entry of a record: a string id and, for kinds 0, 1 and 2, its running number.
struct TransmitterLabel {
    int stringId = 0;
    int number = 0;
};

struct FinderUpdate {
    bool recordsRebuilt = false;
    bool selectedChanged = false;  // the selected record got a new current reading
    bool selectedPeakChanged = false;
};

class FinderState {
public:
    static constexpr int kRecordCapacity = 8;
    static constexpr int kMaxReadings = 10;
    static constexpr std::int64_t kHistorySeconds = 600;
    static constexpr double kLeadInSeconds = 5.0;

    // Starts a search: the first data rebuilds the records when the transmitters differ.
    void BeginSearch(int transmitterIndex, std::int64_t sessionNow);
    // Another device: its first data makes new records, with no history and no peak.
    void ForgetRecords();
    // Takes one data notice's readings (at most kMaxReadings), then trims every history.
    FinderUpdate TakeReadings(const std::vector<DeviceTxValue>& readings, std::int64_t pcNow);

    int RecordCount() const { return static_cast<int>(m_records.size()); }
    const TransmitterRecord& Record(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    const std::vector<TransmitterLabel>& Labels() const { return m_labels; }
    int SelectedIndex() const { return m_selected; }
    const TransmitterRecord* Selected() const;
    // True when the selection moved to another record.
    bool Select(int index);

    // The selected record's peak := its last reading; false without a selected record.
    bool PeakToCurrent();
    void ClearSelectedHistory();
    // Empties the selected history and puts its peak back at the floor.
    void ResetSelected();

    // The selected history as chart points, x relative to pcNow, the first kept value also 5 s
    // earlier; empty below two values.
    std::vector<FinderChartPoint> ChartPoints(std::int64_t pcNow) const;
    // Whole seconds from the selected record's last reading to now (0 at least); empty without one.
    std::optional<std::int64_t> SecondsSinceLast(std::int64_t pcNow) const;
    // A reading's stamp on the PC clock (the stamp itself before the first data).
    std::int64_t OnPcClock(const DeviceTxValue& value) const { return value.time + m_clockOffset; }
    // The newest history value of the selected record, for the log.
    const DeviceTxValue* NewestReading() const;

private:
    // True when the records were made anew.
    bool BuildRecords(const std::vector<DeviceTxValue>& readings, std::int64_t pcNow);
    void Trim(std::int64_t pcNow);

    std::vector<TransmitterRecord> m_records;
    std::vector<TransmitterLabel> m_labels;
    int m_selected = 0;
    bool m_firstDataPending = false;
    std::int64_t m_clockOffset = 0;
};

// The bounded copy of a data notice: at most FinderState::kMaxReadings readings.
std::vector<DeviceTxValue> CopyReadings(DeviceFinderBuffer& buffer);
