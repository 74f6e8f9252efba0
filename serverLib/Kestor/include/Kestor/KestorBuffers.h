#pragma once
// The buffers a session returns. The library owns them; the caller ends each with close
// (release for AboutSensorInfo), never with delete. cpy operations copy into the caller's
// array, never more than its max, and return the count copied.

#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorDevices.h>
#include <Kestor/KestorParams.h>

#include <cstdint>
#include <string>
#include <vector>

// Sweep classes shared with the console's graph windows.
class Sweep;
class SoftSweep;
class FftSweepCache;

class KESTOR_EXPORT KestorStream {
public:
    virtual ~KestorStream();
    virtual void close() = 0;  // ends the buffer and deletes it
    virtual kestor::StreamStatus status() = 0;
    virtual int size() = 0;  // records or points held now
    // Stops the buffer's stream; the buffer stays valid and reports status 1 until closed.
    virtual void disable() = 0;
};

class KESTOR_EXPORT SmcPlotBuffer : public virtual KestorStream {
public:
    virtual int cpyRange(SmcAqStats* out, int max) = 0;
    virtual void cpyLast(SmcAqStats* out) = 0;
    virtual int getChannel() = 0;
    virtual std::int64_t getSpan() = 0;
    virtual int getInterval() = 0;
};

class KESTOR_EXPORT SwPlotBuffer : public virtual KestorStream {
public:
    virtual void resumeStream() = 0;
    virtual const SwPvfStreamParams* getStreamParams() = 0;
    virtual int cpySweep(SoftSweep* destination) = 0;
};

class KESTOR_EXPORT SwPvtPlotBuffer : public virtual KestorStream {
public:
    virtual void resumeStream() = 0;
    virtual const SwPvtStreamParams* getStreamParams() = 0;
    virtual int cpySweep(SoftSweep* destination) = 0;
};

// Declared for the interface; the library makes none.
class KESTOR_EXPORT PvtPlotBuffer : public SwPlotBuffer {};

class KESTOR_EXPORT RtFftPlotBuffer : public virtual KestorStream {
public:
    virtual int cpyLastSweep(Sweep* destination) = 0;
    virtual int cpySweeps(FftSweepCache* destination) = 0;
    virtual int getNumPoints() = 0;
    virtual int getSweepCount() = 0;
    virtual int getCacheShape() = 0;  // (points << 16) | sweeps
    virtual int getFftType() = 0;
};

class KESTOR_EXPORT InterfererBuffer : public virtual KestorStream {
public:
    virtual int cpyInterferers(Interferer* out, int max) = 0;
    virtual int getInterfererCount() = 0;
    virtual int cpyAllInterferers(Interferer* out, int max) = 0;
    virtual int getAllInterfererCount() = 0;
};

class KESTOR_EXPORT BssBuffer : public virtual KestorStream {
public:
    virtual int cpyBss(Bss* out, int max) = 0;
    virtual int getBssCount() = 0;
};

// Declared for the interface; the library makes none.
class KESTOR_EXPORT StationBuffer : public virtual KestorStream {
public:
    virtual int cpyStations(Station* out, int max) = 0;
    virtual int getStationCount() = 0;
    virtual int cpyAllStations(Station* out, int max) = 0;
    virtual int getAllStationCount() = 0;
};

// Not a KestorStream.
class KESTOR_EXPORT ChannelSummaryBuffer {
public:
    virtual ~ChannelSummaryBuffer();
    virtual int getChannelSummaryCount() = 0;
    virtual int cpyChannelSummaries(ChannelSummary* out, int max) = 0;
    virtual int getCategorySummaryCount() = 0;
    virtual int cpyCategorySummaries(ChannelCatagorySummary* out, int max) = 0;
    virtual void close() = 0;
};

class KESTOR_EXPORT DeviceStatsBuffer : public virtual KestorStream {
public:
    virtual int cpyDeviceStats(DeviceStats* out, int max) = 0;
    virtual DeviceStats* getLastDeviceStats(DeviceStats* out) = 0;
    virtual int getPointCount() = 0;
    virtual int getChannel() = 0;
    virtual int getCategory() = 0;
    virtual int getInterval() = 0;
};

class KESTOR_EXPORT DeviceFinderBuffer : public virtual KestorStream {
public:
    virtual int cpyDeviceTxValues(DeviceTxValue* out, int max) = 0;
    virtual int getTxCount() = 0;
    virtual int getMaxTxCount() = 0;
    virtual bool resetDeviceTxValues() = 0;
    virtual std::int64_t getInstanceId() = 0;
};

// Not a KestorStream.
class KESTOR_EXPORT DelaySpreadBuffer {
public:
    virtual ~DelaySpreadBuffer();
    virtual bool isOpen() = 0;
    virtual bool getDelaySpread(DelaySpread* out) = 0;
};

class KESTOR_EXPORT MapManagerObject : public virtual KestorStream {
public:
    virtual bool addDevice(std::uint64_t deviceId) = 0;
    virtual bool setModelType(int type) = 0;
    virtual int getModelType() = 0;
    virtual bool getGrid(int* nodesAcross, int* nodesDown, float* spacing) = 0;
    virtual bool startMapReading(const MapLocation* position) = 0;
    virtual bool stopMapReading() = 0;
    virtual int removeReadings(double x, double y) = 0;
    // nodesAcross x nodesDown floats (index j * nodesAcross + i), empty when there is no map.
    // A container, so that no array allocated here is freed by the caller's module.
    virtual std::vector<float> getHeatMap(const HeatMapParam* param) = 0;
    virtual bool getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut) = 0;
    virtual void shutdown() = 0;
};

// The sensor information text.
class KESTOR_EXPORT AboutSensorInfo {
public:
    virtual ~AboutSensorInfo();
    virtual void buildText() = 0;
    // Copies at most units - 1 units and ends the buffer; returns the length copied.
    virtual unsigned getText(char16_t* buffer, unsigned units) = 0;
    virtual void release() = 0;
};

// The whole text of `info` (built, then read into a buffer doubled from `firstUnits` until it
// fits), after which the information is released; empty for no information.
KESTOR_EXPORT std::u16string takeSensorInfoText(AboutSensorInfo* info, unsigned firstUnits);
