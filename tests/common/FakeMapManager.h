#pragma once
// The session's map manager for console tests: answers as a test sets it up and writes each call
// it gets to `calls` ("addDevice 7", "start 10,20", "stop", "remove 10,20", "shutdown"...), plus
// the opener the survey takes, which records the parameters it was given. shutdown only counts:
// the test owns the fake. GUI-thread use only.

#include <Kestor/KestorBuffers.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testcommon {

class FakeMapManager : public MapManagerObject {
public:
    struct Grid {
        int columns = 0;
        int rows = 0;
        float cellSize = 0.0f;
    };

    bool startResult = true;
    bool addDeviceResult = false;
    std::optional<MapLocation> location;  // none: getDeviceLocation fails
    std::optional<Grid> grid;             // none: getGrid fails
    std::vector<float> heatMap;
    std::vector<std::string> calls;
    int shutdowns = 0;

    // The calls whose text starts with `prefix`.
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    void close() override { calls.emplace_back("close"); }
    kestor::StreamStatus status() override { return kestor::STREAM_OPEN_NO_DATA; }
    int size() override { return 0; }
    void disable() override {}

    bool addDevice(std::uint64_t deviceId) override;
    bool setModelType(int type) override;
    int getModelType() override { return 0; }
    bool getGrid(int* nodesAcross, int* nodesDown, float* spacing) override;
    bool startMapReading(const MapLocation* position) override;
    bool stopMapReading() override;
    int removeReadings(double x, double y) override;
    std::vector<float> getHeatMap(const HeatMapParam* param) override;
    bool getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut) override;
    void shutdown() override;
};

// Hands out `manager` (or none when null) and keeps the parameters of every open.
class FakeMapManagerOpener {
public:
    FakeMapManager* manager = nullptr;
    std::vector<MapManagerParams> opened;

    MapManagerObject* operator()(const MapManagerParams& params)
    {
        opened.push_back(params);
        return manager;
    }
};

}  // namespace testcommon
