#pragma once
// The session's device-finder stream for console tests: it hands out the readings a test puts in
// (as many as the stream reports, up to the caller's bound) and counts closes and restarts.
// GUI-thread use only.

#include <Kestor/KestorBuffers.h>

#include <cstdint>
#include <vector>

namespace testcommon {

class FakeDeviceFinderBuffer : public DeviceFinderBuffer {
public:
    std::vector<DeviceTxValue> readings;
    std::int64_t instanceId = 0;
    int closes = 0;
    int resets = 0;

    void close() override { ++closes; }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return getTxCount(); }
    void disable() override {}
    int cpyDeviceTxValues(DeviceTxValue* out, int max) override;
    int getTxCount() override { return static_cast<int>(readings.size()); }
    int getMaxTxCount() override { return 10; }
    bool resetDeviceTxValues() override;
    std::int64_t getInstanceId() override { return instanceId; }
};

}  // namespace testcommon
