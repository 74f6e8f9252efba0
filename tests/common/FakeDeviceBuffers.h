#pragma once
// Device, channel-summary (channels and categories), duty-cycle and device-statistics buffers for console tests and
// benchmarks (the channel and time charts):
// they hand out the records of a vector the caller keeps (their own by default) and count their
// copies (every copy call counts once). close deletes a buffer made with new (as the session's buffers go with their close);
// one that the caller owns (`owned` false) stays. GUI-thread use only.
#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testcommon {

// close() for the three: delete unless the caller owns the buffer.
template <class Self>
void CloseFake(Self* buffer)
{
    if (!buffer->callerOwned)
        delete buffer;
}

// The records into the caller's array, never more than max; counts the copy.
template <class Record>
int CopyFakeRecords(const std::vector<Record>& records, Record* out, int max, int& copies)
{
    ++copies;
    const int count = std::min(max, static_cast<int>(records.size()));
    std::copy_n(records.begin(), count, out);
    return count;
}

class FakeInterfererBuffer : public InterfererBuffer {
public:
    void close() override { CloseFake(this); }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(records->size()); }
    void disable() override {}
    int cpyInterferers(Interferer* out, int max) override { return CopyFakeRecords(*records, out, max, *pulls); }
    int getInterfererCount() override { return size(); }
    // The current records, then the history.
    int cpyAllInterferers(Interferer* out, int max) override
    {
        const int current = cpyInterferers(out, max);
        const int older = std::min(max - current, static_cast<int>(history.size()));
        std::copy_n(history.begin(), older, out + current);
        return current + older;
    }
    int getAllInterfererCount() override { return size() + static_cast<int>(history.size()); }

    std::vector<Interferer> ownRecords;
    std::vector<Interferer>* records = &ownRecords;
    std::vector<Interferer> history;  // devices no longer current, only in cpyAllInterferers
    int ownPulls = 0;
    int* pulls = &ownPulls;
    bool callerOwned = false;
};

class FakeBssBuffer : public BssBuffer {
public:
    void close() override { CloseFake(this); }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(records->size()); }
    void disable() override {}
    int cpyBss(Bss* out, int max) override { return CopyFakeRecords(*records, out, max, pulls); }
    int getBssCount() override { return size(); }

    std::vector<Bss> ownRecords;
    std::vector<Bss>* records = &ownRecords;
    int pulls = 0;
    bool callerOwned = false;
};

class FakeSummaryBuffer : public ChannelSummaryBuffer {
public:
    int getChannelSummaryCount() override { return static_cast<int>(channelRecords.size()); }
    int cpyChannelSummaries(ChannelSummary* out, int max) override
    {
        return CopyFakeRecords(channelRecords, out, std::min(max, channelCopyLimit), channelCopies);
    }
    int getCategorySummaryCount() override { return static_cast<int>(records->size()); }
    int cpyCategorySummaries(ChannelCatagorySummary* out, int max) override
    {
        return CopyFakeRecords(*records, out, max, *pulls);
    }
    void close() override { CloseFake(this); }

    std::vector<ChannelCatagorySummary> ownRecords;
    std::vector<ChannelCatagorySummary>* records = &ownRecords;
    int ownPulls = 0;
    int* pulls = &ownPulls;
    bool callerOwned = false;
    // The channel summaries; a copy hands out at most channelCopyLimit of them (as a buffer
    // that lost records between its count and its copy).
    std::vector<ChannelSummary> channelRecords;
    int channelCopyLimit = 1 << 30;
    int channelCopies = 0;
};

// The duty-cycle points of a time chart's trace: cpyRange hands out `records` (oldest first) up
// to the caller's max; the spacing is `interval`.
class FakeSmcPlotBuffer : public SmcPlotBuffer {
public:
    void close() override { CloseFake(this); }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(records.size()); }
    void disable() override {}
    int cpyRange(SmcAqStats* out, int max) override { return CopyFakeRecords(records, out, max, copies); }
    void cpyLast(SmcAqStats* out) override
    {
        if (!records.empty())
            *out = records.back();
    }
    int getChannel() override { return channel; }
    std::int64_t getSpan() override { return span; }
    int getInterval() override { return interval; }

    std::vector<SmcAqStats> records;
    int interval = 2;
    int channel = 0;
    std::int64_t span = 600;
    int copies = 0;
    bool callerOwned = false;
};

// The device-statistics buckets of a time chart's trace: cpyDeviceStats hands out `records`
// (oldest first) up to the caller's max; getPointCount answers `pointCount` (the span's
// buckets) unless it is negative, then the records held.
class FakeDeviceStatsBuffer : public DeviceStatsBuffer {
public:
    void close() override { CloseFake(this); }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(records.size()); }
    void disable() override {}
    int cpyDeviceStats(DeviceStats* out, int max) override { return CopyFakeRecords(records, out, max, copies); }
    DeviceStats* getLastDeviceStats(DeviceStats* out) override
    {
        if (!records.empty())
            *out = records.back();
        return out;
    }
    int getPointCount() override { return pointCount >= 0 ? pointCount : size(); }
    int getChannel() override { return channel; }
    int getCategory() override { return category; }
    int getInterval() override { return interval; }

    std::vector<DeviceStats> records;
    int pointCount = -1;
    int interval = 20;
    int channel = 0;
    int category = -100;
    int copies = 0;
    bool callerOwned = false;
};

}  // namespace testcommon
