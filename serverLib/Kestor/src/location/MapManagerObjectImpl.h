#pragma once
// The console's floor-map object: holds the map's size, units and model, owns the location
// engine and turns 64-bit interferer ids into copies of the session's current records.

#include "location/LocSys.h"

#include <Kestor/KestorBuffers.h>

#include <memory>

namespace kestor {

class MapManagerObjectImpl final : public MapManagerObject {
public:
    // Null when refused: no callback, a size not above 1.0 (or NaN, infinite, or too large
    // for the grid), or a model type of 4 or outside 0..4. The rounded size is written back
    // into params. sarn and lookup may be null.
    static MapManagerObjectImpl* open(MapManagerParams* params, MapManagerCallback* callback, Sarn* sarn,
                                      InterfererLookup* lookup);
    ~MapManagerObjectImpl() override;
    MapManagerObjectImpl(const MapManagerObjectImpl&) = delete;
    MapManagerObjectImpl& operator=(const MapManagerObjectImpl&) = delete;

    bool addDevice(std::uint64_t deviceId) override;
    bool setModelType(int type) override;
    int getModelType() override;
    bool getGrid(int* nodesAcross, int* nodesDown, float* spacing) override;
    bool startMapReading(const MapLocation* position) override;
    bool stopMapReading() override;
    int removeReadings(double x, double y) override;
    std::vector<float> getHeatMap(const HeatMapParam* param) override;
    bool getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut) override;
    void shutdown() override;

    void close() override { engine_.reset(); }
    StreamStatus status() override { return STREAM_OPEN_NO_DATA; }
    int size() override { return 0; }
    void disable() override { close(); }

    LocSys* engine() { return engine_.get(); }

private:
    MapManagerObjectImpl(const MapManagerParams& params, MapManagerCallback* callback, InterfererLookup* lookup);
    static bool acceptedModel(int type) { return type >= 0 && type < 4; }
    // The current record of an interferer id; false for BSS and station ids, unknown ids and
    // records whose own id differs.
    bool findDevice(std::uint64_t deviceId, Interferer* out);

    double width_;
    double height_;
    std::uint8_t metric_;
    int modelType_;
    int model_;
    MapManagerCallback* callback_;
    std::unique_ptr<LocSys> engine_;
    InterfererLookup* lookup_;
};

}  // namespace kestor
