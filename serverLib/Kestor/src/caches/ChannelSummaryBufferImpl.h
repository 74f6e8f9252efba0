#pragma once
// The console's view of the channel summary cache; it is told "data available" after every
// interferer or BSS update while the buffer is open.
#include <Kestor/KestorBuffers.h>

namespace kestor {

class ChannelSummaryCache;

class ChannelSummaryBufferImpl : public ChannelSummaryBuffer {
public:
    ChannelSummaryBufferImpl(NotificationCallback* callback, ChannelSummaryCache* cache);
    ~ChannelSummaryBufferImpl() override;
    ChannelSummaryBufferImpl(const ChannelSummaryBufferImpl&) = delete;
    ChannelSummaryBufferImpl& operator=(const ChannelSummaryBufferImpl&) = delete;

    int getChannelSummaryCount() override;
    int cpyChannelSummaries(ChannelSummary* out, int max) override;
    int getCategorySummaryCount() override;
    int cpyCategorySummaries(ChannelCatagorySummary* out, int max) override;
    void close() override;

private:
    NotificationCallback* callback_;
    ChannelSummaryCache* cache_;
};

}  // namespace kestor
