#pragma once
// One power-versus-frequency stream, shared by the decorators of every client that asked for
// equal parameters. It keeps only the newest sweep.
//
// Held by counted references: one per subscribed decorator and one for its stream, which its
// own close releases; it is deleted when the last goes, never inside its own notify (the
// protocol library's end codes only close the stream).

#include "sweeps/SweepStreamCore.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorParams.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <memory>

namespace kestor {

class SwPlotBufferImpl final : public SwPlotBuffer, public PvfRequest {
public:
    // Opens the stream on the band; on failure "Unable to Open PvF Stream." is logged and the
    // buffer reports status 1. forwarder and links may be null.
    SwPlotBufferImpl(StatusCallback* forwarder, ::MonitoredBand* band, const SwPvfStreamParams& params,
                     SweepSessionLinks* links);
    SwPlotBufferImpl(const SwPlotBufferImpl&) = delete;
    SwPlotBufferImpl& operator=(const SwPlotBufferImpl&) = delete;

    void resumeStream() override;
    // The requested parameters until the first sweep, then its description.
    const SwPvfStreamParams* getStreamParams() override;
    int cpySweep(SoftSweep* destination) override;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    // Disables and releases the stream's reference (once).
    void close() override;
    StreamStatus status() override;
    int size() override;
    void disable() override;

    void subscribe(NotificationCallback* subscriber) { core_.subscribe(subscriber); }
    void unsubscribe(NotificationCallback* subscriber) { core_.unsubscribe(subscriber); }
    int subscriberCount() { return core_.subscriberCount(); }
    // Band id, centre, span, reference amplitude, level selector and option flag equal those
    // of the description or of the requested parameters.
    bool matches(const SwPvfStreamParams& params);

    void retain() { references_.fetch_add(1); }
    void release();

    // The protocol request's fields for the parameters.
    static void fillRequest(PvfRequest& request, const SwPvfStreamParams& params);
    static bool sameStream(const SwPvfStreamParams& a, const SwPvfStreamParams& b);

private:
    ~SwPlotBufferImpl() override;

    SweepStreamCore core_;
    const SwPvfStreamParams requested_;
    std::unique_ptr<const SwPvfStreamParams> description_;  // written once, under the lock
    std::atomic<int> references_{1};
    std::atomic<bool> closed_{false};
};

}  // namespace kestor
