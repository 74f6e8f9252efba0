#pragma once
// The session's one power-versus-time stream, keeping only the newest sweep. The client's
// callback is its only subscriber; the buffer is deleted by its close.

#include "sweeps/SweepStreamCore.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorParams.h>
#include <Sarn/Sarn.h>

#include <memory>

namespace kestor {

class SwPvtPlotBufferImpl final : public SwPvtPlotBuffer, public PvtRequest {
public:
    // Subscribes the callback and opens the stream; on failure "Unable to Open PvT Stream."
    // is logged and the buffer reports status 1. forwarder and links may be null.
    SwPvtPlotBufferImpl(const SwPvtStreamParams& params, ::MonitoredBand* band, StatusCallback* forwarder,
                        NotificationCallback* callback, SweepSessionLinks* links);
    SwPvtPlotBufferImpl(const SwPvtPlotBufferImpl&) = delete;
    SwPvtPlotBufferImpl& operator=(const SwPvtPlotBufferImpl&) = delete;

    void resumeStream() override;
    // The parameters, with the first sweep's description written in once it came.
    const SwPvtStreamParams* getStreamParams() override;
    int cpySweep(SoftSweep* destination) override;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    // Disables, tells the session the PvT stream is gone, and deletes the buffer.
    void close() override;
    StreamStatus status() override;
    int size() override;
    // Drops the sweep, closes the stream and cuts the links to the session.
    void disable() override;

    static void fillRequest(PvtRequest& request, const SwPvtStreamParams& params);

private:
    ~SwPvtPlotBufferImpl() override;

    SweepStreamCore core_;
    const SwPvtStreamParams requested_;
    std::unique_ptr<const SwPvtStreamParams> described_;  // written once, under the lock
};

}  // namespace kestor
