#pragma once
// The session's wrappers around the buffers it hands out: each lists itself in the session's
// registry (session/BufferRegistry.h) and takes itself off when closed. Calls go straight to
// the wrapped buffer, whose own disable makes it answer 1, 0 or false; the wrappers add the
// disable that the channel summary and delay-spread buffers lack, and keep a disabled device
// finder from opening a new stream on a protocol session that may be gone.

#include "events/ActiveBssSource.h"
#include "session/BufferRegistry.h"
#include "sweeps/SweepSessionLinks.h"

#include <Kestor/KestorBuffers.h>

#include <memory>
#include <mutex>

namespace kestor {

class InterfererLookup;

// The KestorStream part shared by the wrappers of KestorStream buffers.
template <typename Interface>
class ListedStream : public Interface, public ListedBuffer {
public:
    explicit ListedStream(Interface* wrapped) : wrapped_(wrapped) {}

    void close() override {
        closeThroughRegistry([this] { wrapped_->close(); });
        delete this;
    }
    StreamStatus status() override { return isCut() ? STREAM_NOT_OPEN : wrapped_->status(); }
    int size() override { return isCut() ? 0 : wrapped_->size(); }
    void disable() override { wrapped_->disable(); }

protected:
    ~ListedStream() override = default;
    void disableWrapped() override { wrapped_->disable(); }

    Interface* const wrapped_;
};

class ListedSmcPlotBuffer final : public ListedStream<SmcPlotBuffer> {
public:
    using ListedStream::ListedStream;
    int cpyRange(SmcAqStats* out, int max) override { return wrapped_->cpyRange(out, max); }
    void cpyLast(SmcAqStats* out) override { wrapped_->cpyLast(out); }
    int getChannel() override { return wrapped_->getChannel(); }
    std::int64_t getSpan() override { return wrapped_->getSpan(); }
    int getInterval() override { return wrapped_->getInterval(); }
};

class ListedRtFftPlotBuffer final : public ListedStream<RtFftPlotBuffer> {
public:
    using ListedStream::ListedStream;
    int cpyLastSweep(Sweep* destination) override { return wrapped_->cpyLastSweep(destination); }
    int cpySweeps(FftSweepCache* destination) override { return wrapped_->cpySweeps(destination); }
    int getNumPoints() override { return wrapped_->getNumPoints(); }
    int getSweepCount() override { return wrapped_->getSweepCount(); }
    int getCacheShape() override { return wrapped_->getCacheShape(); }
    int getFftType() override { return wrapped_->getFftType(); }
};

class ListedSwPlotBuffer final : public ListedStream<SwPlotBuffer> {
public:
    using ListedStream::ListedStream;
    void resumeStream() override { wrapped_->resumeStream(); }
    const SwPvfStreamParams* getStreamParams() override { return wrapped_->getStreamParams(); }
    int cpySweep(SoftSweep* destination) override { return wrapped_->cpySweep(destination); }
};

// Tells the session the PvT stream is gone also when the console disabled the buffer itself
// before closing it (the wrapped buffer's disable cuts its own link to the session).
class ListedSwPvtPlotBuffer final : public ListedStream<SwPvtPlotBuffer> {
public:
    ListedSwPvtPlotBuffer(SwPvtPlotBuffer* wrapped, SweepSessionLinks* links) : ListedStream(wrapped), links_(links) {}
    void close() override {
        SweepSessionLinks* links = isCut() ? nullptr : links_;
        closeThroughRegistry([this] { wrapped_->close(); });
        if (links != nullptr)
            links->pvtStreamClosed();
        delete this;
    }
    void resumeStream() override { wrapped_->resumeStream(); }
    const SwPvtStreamParams* getStreamParams() override { return wrapped_->getStreamParams(); }
    int cpySweep(SoftSweep* destination) override { return wrapped_->cpySweep(destination); }

private:
    SweepSessionLinks* const links_;
};

class ListedInterfererBuffer final : public ListedStream<InterfererBuffer> {
public:
    using ListedStream::ListedStream;
    int cpyInterferers(Interferer* out, int max) override { return wrapped_->cpyInterferers(out, max); }
    int getInterfererCount() override { return wrapped_->getInterfererCount(); }
    int cpyAllInterferers(Interferer* out, int max) override { return wrapped_->cpyAllInterferers(out, max); }
    int getAllInterfererCount() override { return wrapped_->getAllInterfererCount(); }
};

// Keeps the in-place walk of the active networks that the channel summary looks for.
class ListedBssBuffer final : public ListedStream<BssBuffer>, public ActiveBssSource {
public:
    ListedBssBuffer(BssBuffer* wrapped, ActiveBssSource* active) : ListedStream(wrapped), active_(active) {}
    int cpyBss(Bss* out, int max) override { return wrapped_->cpyBss(out, max); }
    int getBssCount() override { return wrapped_->getBssCount(); }
    void forEachActiveBss(const BssVisitor& visit) override { active_->forEachActiveBss(visit); }

private:
    ActiveBssSource* const active_;
};

class ListedDeviceStatsBuffer final : public ListedStream<DeviceStatsBuffer> {
public:
    using ListedStream::ListedStream;
    int cpyDeviceStats(DeviceStats* out, int max) override { return wrapped_->cpyDeviceStats(out, max); }
    DeviceStats* getLastDeviceStats(DeviceStats* out) override { return wrapped_->getLastDeviceStats(out); }
    int getPointCount() override { return wrapped_->getPointCount(); }
    int getChannel() override { return wrapped_->getChannel(); }
    int getCategory() override { return wrapped_->getCategory(); }
    int getInterval() override { return wrapped_->getInterval(); }
};

class ListedDeviceFinderBuffer final : public ListedStream<DeviceFinderBuffer> {
public:
    using ListedStream::ListedStream;
    int cpyDeviceTxValues(DeviceTxValue* out, int max) override { return wrapped_->cpyDeviceTxValues(out, max); }
    int getTxCount() override { return wrapped_->getTxCount(); }
    int getMaxTxCount() override { return wrapped_->getMaxTxCount(); }
    // A reset opens a new stream: never once the session has let go of its protocol session.
    bool resetDeviceTxValues() override { return !isCut() && wrapped_->resetDeviceTxValues(); }
    std::int64_t getInstanceId() override { return wrapped_->getInstanceId(); }
};

// The console ends a map manager with shutdown; its close only ends the engine.
class ListedMapManager final : public ListedStream<MapManagerObject> {
public:
    // lookup: what the engine finds devices through; kept until shutdown.
    ListedMapManager(MapManagerObject* wrapped, std::unique_ptr<InterfererLookup> lookup);

    void close() override { wrapped_->close(); }
    void shutdown() override;

    bool addDevice(std::uint64_t deviceId) override { return !isCut() && wrapped_->addDevice(deviceId); }
    bool setModelType(int type) override { return wrapped_->setModelType(type); }
    int getModelType() override { return wrapped_->getModelType(); }
    bool getGrid(int* nodesAcross, int* nodesDown, float* spacing) override {
        return wrapped_->getGrid(nodesAcross, nodesDown, spacing);
    }
    bool startMapReading(const MapLocation* position) override {
        return !isCut() && wrapped_->startMapReading(position);
    }
    bool stopMapReading() override { return wrapped_->stopMapReading(); }
    int removeReadings(double x, double y) override { return wrapped_->removeReadings(x, y); }
    std::vector<float> getHeatMap(const HeatMapParam* param) override {
        return isCut() ? std::vector<float>{} : wrapped_->getHeatMap(param);
    }
    bool getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut) override {
        return !isCut() && wrapped_->getDeviceLocation(deviceId, out, powerOut);
    }

private:
    ~ListedMapManager() override;
    std::unique_ptr<InterfererLookup> lookup_;
};

// The channel summary buffer has no disable: the wrapper's closes the wrapped buffer, which
// takes its callback off the cache, and answers 0 from then on.
class ListedChannelSummaryBuffer final : public ChannelSummaryBuffer, public ListedBuffer {
public:
    explicit ListedChannelSummaryBuffer(ChannelSummaryBuffer* wrapped) : wrapped_(wrapped) {}

    int getChannelSummaryCount() override;
    int cpyChannelSummaries(ChannelSummary* out, int max) override;
    int getCategorySummaryCount() override;
    int cpyCategorySummaries(ChannelCatagorySummary* out, int max) override;
    void close() override;

private:
    ~ListedChannelSummaryBuffer() override = default;
    void disableWrapped() override;
    void closeWrapped();

    std::mutex mutex_;  // the wrapped pointer against calls on other threads
    ChannelSummaryBuffer* wrapped_;
};

// Ended by delete. Its disable deletes the wrapped buffer, which leaves the 802.11 request's
// listeners; it then answers false.
class ListedDelaySpreadBuffer final : public DelaySpreadBuffer, public ListedBuffer {
public:
    explicit ListedDelaySpreadBuffer(DelaySpreadBuffer* wrapped) : wrapped_(wrapped) {}
    ~ListedDelaySpreadBuffer() override;

    bool isOpen() override;
    bool getDelaySpread(DelaySpread* out) override;

private:
    void disableWrapped() override;
    void deleteWrapped();

    std::mutex mutex_;
    DelaySpreadBuffer* wrapped_;
};

}  // namespace kestor
