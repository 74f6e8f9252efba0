#include "charts/SummaryBuffer.h"

#include "charts/BufferClose.h"
#include "charts/DeviceBuffers.h"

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
    std::vector<ChannelCatagorySummary> records = CopyRecords<ChannelCatagorySummary>(
        [&] { return buffer.getCategorySummaryCount(); },
        [&](ChannelCatagorySummary* out, int max) { return buffer.cpyCategorySummaries(out, max); });
    if (records.empty())
        return false;
    m_records = std::move(records);
    return true;
}

}  // namespace channelcharts
