/*
 * Logs each map call as a line of text in `calls` and answers with values the test can set or with
 * fixed ones. The entry is added before the answer is worked out, so calls that return false are
 * in the list too, in the order they came.
 */
#include "common/FakeMapManager.h"

#include <sstream>

namespace testcommon {

namespace {

// The stream's default format keeps six significant digits: 12.5 and 3 give "start 12.5,3", while
// 1234567 becomes 1.23457e+06.
std::string PointCall(const char* name, double x, double y)
{
    std::ostringstream text;
    text << name << ' ' << x << ',' << y;
    return text.str();
}

}  // namespace

std::vector<std::string> FakeMapManager::CallsOf(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // Only the beginning is compared, so "addDevice 1" also finds "addDevice 12".
        if (call.starts_with(prefix))
            found.push_back(call);
    }
    return found;
}

bool FakeMapManager::addDevice(std::uint64_t deviceId)
{
    calls.push_back("addDevice " + std::to_string(deviceId));
    return addDeviceResult;
}

bool FakeMapManager::setModelType(int type)
{
    calls.push_back("setModelType " + std::to_string(type));
    return true;
}

bool FakeMapManager::getGrid(int* nodesAcross, int* nodesDown, float* spacing)
{
    calls.emplace_back("getGrid");
    // Without a grid the three outputs stay unwritten.
    if (!grid)
        return false;
    *nodesAcross = grid->columns;
    *nodesDown = grid->rows;
    *spacing = grid->cellSize;
    return true;
}

bool FakeMapManager::startMapReading(const MapLocation* position)
{
    calls.push_back(PointCall("start", position->x, position->y));
    return startResult;
}

bool FakeMapManager::stopMapReading()
{
    calls.emplace_back("stop");
    return true;
}

int FakeMapManager::removeReadings(double x, double y)
{
    calls.push_back(PointCall("remove", x, y));
    return 1;
}

std::vector<float> FakeMapManager::getHeatMap(const HeatMapParam* param)
{
    calls.push_back("getHeatMap " + std::to_string(param->type) + " " + std::to_string(param->deviceId));
    return heatMap;
}

bool FakeMapManager::getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut)
{
    calls.push_back("getDeviceLocation " + std::to_string(deviceId));
    // With no location set, neither the position nor the power is written.
    if (!location)
        return false;
    *out = *location;
    *powerOut = -50.0;
    return true;
}

void FakeMapManager::shutdown()
{
    calls.emplace_back("shutdown");
    ++shutdowns;
}

}  // namespace testcommon
