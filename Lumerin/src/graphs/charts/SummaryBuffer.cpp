/*
 * Keeps one session buffer at a time and copies its records out when pulled, dropping the old ones
 * whenever the buffer is closed or reopened.
 */
#include "charts/SummaryBuffer.h"

#include "charts/BufferClose.h"
#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

namespace channelcharts {

bool SummaryBuffer::Open(Kestor& session, NotificationCallback* sink)
{
    Close();
    m_buffer = session.openChannelSummaryBuffer(sink);
    return IsOpen();
}

void SummaryBuffer::Close()
{
    CloseQuietly(m_buffer);
    m_records.clear();
}

bool SummaryBuffer::Pull()
{
    if (!IsOpen())
        return false;
    ChannelSummaryBuffer& buffer = *m_buffer;
    // Pulled aside first: a pull that gives none keeps the last summaries.
    std::vector<ChannelCatagorySummary> records;
    CopyRecordsInto(
        records, [&] { return buffer.getCategorySummaryCount(); },
        [&](ChannelCatagorySummary* out, int max) { return buffer.cpyCategorySummaries(out, max); });
    if (records.empty())
        return false;
    // Replaces the storage, so a span taken from Records() before this pull must not be used after
    // it.
    m_records = std::move(records);
    return true;
}

}  // namespace channelcharts
