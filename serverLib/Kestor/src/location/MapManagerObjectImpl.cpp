/*
 * Checks the size and model of a floor map, builds the location engine for it and passes console
 * calls on to that engine. Device ids are first turned into current records through the lookup, so
 * the engine works on records rather than ids. Once close() has dropped the engine, the calls that
 * need it return false, zero or an empty list. shutdown() deletes the object and must be the last
 * call.
 */
#include "location/MapManagerObjectImpl.h"

#include "support/KestorLog.h"

#include <cmath>

namespace kestor {

namespace {

constexpr double MIN_SIZE = 1.0;
// A grid this far above the node cap after rescaling (a very long, narrow map) would make a
// path-loss table of billions of pairs.
constexpr double MAX_NODES_AFTER_RESCALE = 4.0 * LocGrid::NODE_CAP;
constexpr double MAX_NODES_PER_SIDE = 1e9;
constexpr std::uint64_t TOP_BYTE = 0xFF00000000000000ULL;
constexpr int ID_SHIFT = 8;

bool sizeUsable(double side) { return std::isfinite(side) && side > MIN_SIZE; }

// Refuses sizes whose node counts overflow, before and after the grid's rescaling.
bool gridUsable(double width, double height, bool metric) {
    // Three feet are 0.9144 metres, so both unit systems start from the same spacing: a side of
    // 300 feet gives 100 steps.
    const double spacing = metric ? 0.9144 : 3.0;
    if (width / spacing > MAX_NODES_PER_SIDE || height / spacing > MAX_NODES_PER_SIDE)
        return false;
    // Throwaway copies: the sizes the caller sees are rounded later, when open() builds the
    // engine.
    double roundedWidth = width;
    double roundedHeight = height;
    const LocGrid grid = LocGrid::build(roundedWidth, roundedHeight, metric);
    // The cast comes before the product, so 100,000 by 100,000 nodes compares as 1e10 instead of
    // overflowing an int.
    return static_cast<double>(grid.nodesAcross) * grid.nodesDown <= MAX_NODES_AFTER_RESCALE;
}

}  // namespace

// The caller owns the result and frees it through shutdown(). On refusal params keeps its values,
// because the rounded size is written only after the engine exists.
MapManagerObjectImpl* MapManagerObjectImpl::open(MapManagerParams* params, MapManagerCallback* callback,
                                                 Sarn* sarn, InterfererLookup* lookup) {
    if (params == nullptr || callback == nullptr || !acceptedModel(params->modelType))
        return nullptr;
    const bool metric = params->units != 0;
    // The size tests come first, so gridUsable() divides only finite numbers above the minimum.
    if (!sizeUsable(params->width) || !sizeUsable(params->height) ||
        !gridUsable(params->width, params->height, metric)) {
        kestorLog(LOG_LEVEL_ERROR, "Map manager refused a map of %g x %g", params->width, params->height);
        return nullptr;
    }
    // Built in two steps because the engine takes width_ and height_ by reference and rounds them
    // in place, so both must already hold the map's size.
    auto* object = new MapManagerObjectImpl(*params, callback, lookup);
    object->engine_ = std::make_unique<LocSys>(sarn, callback, lookup, object->width_, object->height_, metric,
                                               object->model_);
    params->width = object->width_;
    params->height = object->height_;
    int across = 0;
    int down = 0;
    float spacing = 0.0f;
    if (!object->getGrid(&across, &down, &spacing)) {
        delete object;
        return nullptr;
    }
    return object;
}

MapManagerObjectImpl::MapManagerObjectImpl(const MapManagerParams& params, MapManagerCallback* callback,
                                           InterfererLookup* lookup)
    : width_(params.width),
      height_(params.height),
      metric_(params.units),
      modelType_(params.modelType),
      model_(params.modelType),
      callback_(callback),
      lookup_(lookup) {}

MapManagerObjectImpl::~MapManagerObjectImpl() { close(); }

// The instance id sits above the low 8 bits of the lower 32: id 0x503 gives 5. The shift drops the
// other bits, so the record found must also carry exactly the full id asked for.
bool MapManagerObjectImpl::findDevice(std::uint64_t deviceId, Interferer* out) {
    if ((deviceId & TOP_BYTE) != 0 || lookup_ == nullptr)
        return false;
    const auto instanceId = static_cast<std::int64_t>(static_cast<std::uint32_t>(deviceId) >> ID_SHIFT);
    return lookup_->findByInstanceId(out, instanceId) && out->uniqueId() == deviceId;
}

bool MapManagerObjectImpl::addDevice(std::uint64_t deviceId) {
    Interferer record;
    if (!engine_ || !findDevice(deviceId, &record))
        return false;
    return engine_->addDevice(record);
}

bool MapManagerObjectImpl::setModelType(int type) {
    if (!engine_ || !acceptedModel(type))
        return false;
    // Keeps the type as the console set it, so getModelType() returns 2 after a call with 2,
    // whatever model the engine runs.
    modelType_ = type;
    model_ = type;
    engine_->setModel(type);  // types 2 and 3 run as model 0
    return true;
}

int MapManagerObjectImpl::getModelType() { return engine_ ? modelType_ : 0; }

// Each output may be null. Without an engine the counts become 0 and spacing is left as it was.
bool MapManagerObjectImpl::getGrid(int* nodesAcross, int* nodesDown, float* spacing) {
    if (!engine_) {
        if (nodesAcross != nullptr)
            *nodesAcross = 0;
        if (nodesDown != nullptr)
            *nodesDown = 0;
        return false;
    }
    if (nodesAcross != nullptr)
        *nodesAcross = engine_->nodesAcross();
    if (nodesDown != nullptr)
        *nodesDown = engine_->nodesDown();
    if (spacing != nullptr)
        *spacing = static_cast<float>(engine_->spacingMapUnits());
    return true;
}

bool MapManagerObjectImpl::startMapReading(const MapLocation* position) {
    if (!engine_ || position == nullptr)
        return false;
    return engine_->startMapReading(position->x, position->y);
}

bool MapManagerObjectImpl::stopMapReading() {
    if (!engine_)
        return false;
    engine_->stopMapReading();
    return true;
}

int MapManagerObjectImpl::removeReadings(double x, double y) {
    if (!engine_)
        return 0;
    return engine_->removeReadings(LocPosition{1, x, y, 0.0});
}

std::vector<float> MapManagerObjectImpl::getHeatMap(const HeatMapParam* param) {
    Interferer record;
    // findDevice() stands last because it reads param and fills the record that the engine call
    // needs.
    if (!engine_ || param == nullptr || (param->type != PROBABILITY_MAP && param->type != SIGNAL_STRENGTH_MAP) ||
        !findDevice(param->deviceId, &record))
        return {};
    return engine_->getHeatMap(param->type, record);
}

bool MapManagerObjectImpl::getDeviceLocation(std::uint64_t deviceId, MapLocation* out, double* powerOut) {
    Interferer record;
    if (!engine_ || !findDevice(deviceId, &record))
        return false;
    LocPosition position;
    double power = 0.0;
    const bool located = engine_->getDeviceLocation(record, &position, &power);
    if (out != nullptr && located) {
        out->x = position.x;
        out->y = position.y;
    }
    // Written even when the device was not located, so the caller then gets the engine's -127. An
    // unknown device returns earlier and leaves both outputs untouched.
    if (powerOut != nullptr)
        *powerOut = power;
    return located;
}

void MapManagerObjectImpl::shutdown() {
    // The destructor closes again, which does nothing once the engine is gone.
    close();
    delete this;
}

}  // namespace kestor
