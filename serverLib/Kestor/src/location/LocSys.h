#pragma once
// The location engine: tracks devices, reads their Geiger power at spots the user marks and
// searches the map's grid for the node and transmit power that best explain the readings.
// Console calls (GUI thread) and power messages (delivery thread) share one recursive lock.

#include "location/LocGrid.h"
#include "location/LocObject.h"

#include <Kestor/KestorCallbacks.h>
#include <Sarn/Sarn.h>
#include <Sarn/SarnRequests.h>
#include <Sarn/StreamMsg.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kestor {

// Where the engine finds a device's current interferer record.
class InterfererLookup {
public:
    virtual ~InterfererLookup() = default;
    virtual bool findCurrent(Interferer* out, const Interferer& key) = 0;
    virtual bool findByInstanceId(Interferer* out, std::int64_t instanceId) = 0;
};

class LocSys;

// One Geiger stream of a map reading: knows its device and hands its messages to the engine.
class LocGeigerStream final : public GeigerRequest {
public:
    LocGeigerStream(LocSys& engine, std::uint32_t deviceId);
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification*) override {}

private:
    LocSys& engine_;
    std::uint32_t deviceId_;
};

class LocSys {
public:
    static constexpr int MAX_STREAMS = 10;
    static constexpr int MESSAGES_PER_SPOT = 10;
    static constexpr int SPOTS_TO_LOCATE = 4;
    static constexpr double FLOOR_DBM = -93.0;
    static constexpr double SPREAD_DB = 7.0;

    // width and height (map units) come back rounded to the grid. sarn, callback and lookup
    // may be null (no streams, no progress, no devices found).
    LocSys(Sarn* sarn, MapManagerCallback* callback, InterfererLookup* lookup, double& width, double& height,
           bool metric, int modelType);
    ~LocSys();
    LocSys(const LocSys&) = delete;
    LocSys& operator=(const LocSys&) = delete;

    bool addDevice(const Interferer& device);
    void setModel(int type);
    int modelType();
    int nodesAcross();
    int nodesDown();
    double spacingMapUnits();

    // Reading cycle. startMapReading: true when at least one stream was opened.
    bool startMapReading(double x, double y);
    void stopMapReading();
    void onPowerReading(std::uint32_t deviceId, const GeigerEventData& message);
    // The parts of the cycle on their own, for callers that feed readings directly.
    void startReading();
    bool addReading(const LocPosition& position, LocObject& device, const GeigerEventData& message);
    void endReading();

    int removeReadings(const LocPosition& position);
    // False (position zero, power -127) unless the device is tracked, has readings and was
    // heard at 4 spots.
    bool getDeviceLocation(const Interferer& device, LocPosition* out, double* power);
    // kind 0 probability (0..100), 1 received power (dBm); empty when not available.
    std::vector<float> getHeatMap(int kind, const Interferer& device);

    // Engine steps, exposed for tests and the benchmark.
    LocMap expectedRss(int node, double power, bool pathLossOnly);
    std::optional<LocMap> computeMap(const LocObject& device, double power);
    std::optional<LocMap> locate(const LocObject& device);
    LocObject* findDevice(const Interferer& device);
    LocObject* findClassified(std::uint32_t deviceId);
    float pathLoss(int a, int b);

private:
    struct OpenStream {
        std::unique_ptr<LocGeigerStream> request;
        SarnStream* stream = nullptr;
    };

    double toMetres(double mapUnits) const { return metric_ ? mapUnits : mapUnits * FEET_TO_METRES; }
    double spacingUnits() const { return metric_ ? grid_.spacingMetres : grid_.spacingFeet; }
    LocPosition nodePosition(int node) const;  // map units
    // Under the lock: ends the running reading and hands its streams out for closing.
    std::vector<OpenStream> endMapReading();
    // Without the lock held by this call: closes streams; when fromDelivery, the requests are
    // kept until a later console call frees them (one of them is still being delivered to).
    void closeStreams(std::vector<OpenStream> streams, bool fromDelivery);

    Sarn* sarn_;
    MapManagerCallback* callback_;
    InterfererLookup* lookup_;
    std::recursive_mutex lock_;
    bool metric_;
    LocGrid grid_;
    PathLossModel model_;
    std::unique_ptr<PathLossTable> pathLoss_;
    LocPosition readingPosition_;
    bool reading_ = false;
    int maxHeard_ = 0;
    unsigned readingNumber_ = 0;
    std::vector<std::unique_ptr<LocObject>> devices_;
    std::vector<OpenStream> streams_;
    std::vector<std::unique_ptr<LocGeigerStream>> retired_;
};

}  // namespace kestor
