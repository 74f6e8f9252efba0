#pragma once
// The session's channel-summary buffer the duty cycle vs channel chart reads, and the
// per-channel, per-category records of its last pull that found any. The session owns the
// buffer; it ends with close, which never lets an exception out.

#include <Kestor/KestorDataSets.h>

#include <span>
#include <vector>

class ChannelSummaryBuffer;
class Kestor;
class NotificationCallback;

namespace channelcharts {

class SummaryBuffer {
public:
    SummaryBuffer() = default;
    ~SummaryBuffer() { Close(); }
    SummaryBuffer(const SummaryBuffer&) = delete;
    SummaryBuffer& operator=(const SummaryBuffer&) = delete;

    // Opens the buffer with the sink (borrowed; it must outlive the buffer); false when the
    // session refused it.
    bool Open(Kestor& session, NotificationCallback* sink);
    // Closes the buffer and forgets the records.
    void Close();
    bool IsOpen() const { return m_buffer != nullptr; }

    // Copies the category summaries; a pull that finds none keeps the last records and answers
    // false.
    bool Pull();
    bool HasRecords() const { return !m_records.empty(); }
    std::span<const ChannelCatagorySummary> Records() const { return m_records; }

private:
    ChannelSummaryBuffer* m_buffer = nullptr;
    std::vector<ChannelCatagorySummary> m_records;
};

}  // namespace channelcharts
