#pragma once
// Follows one device through a Geiger request; a reset replaces the request so the console
// restarts a search without reopening the buffer.

#include "location/GeigerRequestImpl.h"

#include <Kestor/KestorBuffers.h>

#include <memory>

namespace kestor {

class DeviceFinderBufferImpl final : public DeviceFinderBuffer {
public:
    static constexpr int MAX_TX_COUNT = GeigerRequestImpl::MAX_READINGS;

    DeviceFinderBufferImpl(DeviceType type, std::int64_t instanceId, Sarn* sarn, StatusCallback* statusCallback,
                           DeviceFinderCallback* callback);
    ~DeviceFinderBufferImpl() override;
    DeviceFinderBufferImpl(const DeviceFinderBufferImpl&) = delete;
    DeviceFinderBufferImpl& operator=(const DeviceFinderBufferImpl&) = delete;

    int cpyDeviceTxValues(DeviceTxValue* out, int max) override;
    int getTxCount() override;
    int getMaxTxCount() override;
    bool resetDeviceTxValues() override;
    std::int64_t getInstanceId() override { return instanceId_; }

    void close() override { delete this; }
    StreamStatus status() override;
    int size() override { return getTxCount(); }
    void disable() override { shutdownStream(); }

    time32 lastUpdate();
    // Closes the request's stream and deletes the request.
    void shutdownStream();

private:
    DeviceType type_;
    std::int64_t instanceId_;
    std::unique_ptr<GeigerRequestImpl> request_;
    StatusCallback* statusCallback_;
    DeviceFinderCallback* callback_;
    Sarn* sarn_;
};

}  // namespace kestor
