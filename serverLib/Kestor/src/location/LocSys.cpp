/*
 * Finds where devices are on a floor map from signal powers measured at known spots.
 * startMapReading opens a Geiger stream per device found, and LocGeigerStream passes its messages
 * to onPowerReading, which stores them through addReading until one device has been heard often
 * enough. locate then tries transmit powers, and computeMap scores every node against the levels
 * expectedRss predicts. Methods take lock_ again while a caller holds it, so it must be recursive.
 * Streams are closed with it released, because a delivery may be waiting for it.
 */
#include "location/LocSys.h"

#include "support/KestorLog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kestor {

namespace {

constexpr int DEBUG_LOG = -1;
// Reported as the power when a device cannot be located.
constexpr double NO_POWER = -127.0;

}  // namespace

LocGeigerStream::LocGeigerStream(LocSys& engine, std::uint32_t deviceId)
    : GeigerRequest(deviceId), engine_(engine), deviceId_(deviceId) {}

bool LocGeigerStream::writeStreamMsg(StreamMsg* message) {
    if (const auto* geiger = dynamic_cast<const GeigerEventData*>(message))
        engine_.onPowerReading(deviceId_, *geiger);
    return true;
}

// width and height come back enlarged to whole grid spacings. The grid must exist before setModel
// builds the loss table from it.
LocSys::LocSys(Sarn* sarn, MapManagerCallback* callback, InterfererLookup* lookup, double& width, double& height,
               bool metric, int modelType)
    : sarn_(sarn), callback_(callback), lookup_(lookup), metric_(metric), grid_(LocGrid::build(width, height, metric)) {
    setModel(modelType);
}

LocSys::~LocSys() {
    // Streams are closed while the members are still alive, since their requests hold a reference
    // to this engine.
    stopMapReading();
    std::lock_guard guard(lock_);
    retired_.clear();
}

bool LocSys::addDevice(const Interferer& device) {
    std::lock_guard guard(lock_);
    if (LocObject* tracked = findDevice(device)) {
        // A device already tracked keeps its readings. Its instance id is refreshed only from a
        // record that has a template id.
        if (device.templateId != 0)
            tracked->device.instanceId = device.instanceId;
        return true;
    }
    devices_.push_back(std::make_unique<LocObject>(device));
    return true;
}

void LocSys::setModel(int type) {
    std::lock_guard guard(lock_);
    model_ = PathLossModel::forType(type);
    // Frees the old table before the new one is built, so the two never exist together: at 2400
    // nodes each takes about 11.5 MB. Stored readings are kept, and later computations use the new
    // model.
    pathLoss_.reset();
    pathLoss_ = std::make_unique<PathLossTable>(grid_, model_);
}

int LocSys::modelType() {
    std::lock_guard guard(lock_);
    return model_.type;
}

int LocSys::nodesAcross() {
    std::lock_guard guard(lock_);
    return grid_.nodesAcross;
}

int LocSys::nodesDown() {
    std::lock_guard guard(lock_);
    return grid_.nodesDown;
}

double LocSys::spacingMapUnits() {
    std::lock_guard guard(lock_);
    return spacingUnits();
}

float LocSys::pathLoss(int a, int b) {
    std::lock_guard guard(lock_);
    return pathLoss_->at(a, b);
}

LocPosition LocSys::nodePosition(int node) const {
    LocPosition position;
    // Undoes the row-by-row numbering: with 10 nodes across, node 23 is column 3, row 2.
    position.x = (node % grid_.nodesAcross) * spacingUnits();
    position.y = (node / grid_.nodesAcross) * spacingUnits();
    return position;
}

// The pointer returned points into devices_, so callers in this code use it while they still hold
// lock_.
LocObject* LocSys::findDevice(const Interferer& device) {
    std::lock_guard guard(lock_);
    for (const auto& tracked : devices_)
        if (tracked->sameAs(device))
            return tracked.get();
    return nullptr;
}

LocObject* LocSys::findClassified(std::uint32_t deviceId) {
    std::lock_guard guard(lock_);
    for (const auto& tracked : devices_)
        if (tracked->classified() && tracked->deviceId() == deviceId)
            return tracked.get();
    return nullptr;
}

LocMap LocSys::expectedRss(int node, double power, bool pathLossOnly) {
    std::lock_guard guard(lock_);
    LocMap map;
    map.power = power;
    map.nodesAcross = grid_.nodesAcross;
    map.nodesDown = grid_.nodesDown;
    map.spacing = spacingUnits();
    map.location = nodePosition(node);
    map.location.kind = 1;
    const int count = grid_.nodeCount();
    map.cells.resize(static_cast<std::size_t>(count));
    // The floor in linear units, since powers can be added only there and not in dB. Adding it
    // makes faint levels flatten out at FLOOR_DBM.
    const double floor = std::pow(10.0, FLOOR_DBM / 10.0);
    for (int k = 0; k < count; ++k) {
        const double loss = pathLoss_->at(node, k);
        // Losses are in bels, so the power is divided by 10 to match. At 10 dBm and 5.81 bels the
        // level is about -48.1 dBm before the floor is added. With pathLossOnly the cell is the
        // loss in dB and the power plays no part.
        map.cells[static_cast<std::size_t>(k)] = static_cast<float>(
            pathLossOnly ? 10.0 * loss : 10.0 * std::log10(std::pow(10.0, power / 10.0 - loss) + floor));
    }
    return map;
}

std::optional<LocMap> LocSys::computeMap(const LocObject& device, double power) {
    std::lock_guard guard(lock_);
    if (device.readings.empty())
        return std::nullopt;
    // One spot per (node, reading number): the mean of its powers.
    std::map<std::pair<int, unsigned>, std::pair<double, int>> spots;
    // Averaging first gives each spot the same weight, however many messages arrived there.
    for (const auto& [node, reading] : device.readings) {
        auto& [sum, count] = spots[{node, reading.readingNumber}];
        sum += reading.power;
        ++count;
    }
    const int count = grid_.nodeCount();
    std::vector<double> sums(static_cast<std::size_t>(count), 0.0);
    for (const auto& [key, total] : spots) {
        const double mean = total.first / total.second;
        // Predicts from the reading's node outwards. Loss is the same in both directions, so cell
        // k is also the level this spot would hear from a device at node k.
        const LocMap expected = expectedRss(key.first, power, false);
        for (int k = 0; k < count; ++k) {
            const double diff = mean - expected.cells[static_cast<std::size_t>(k)];
            sums[static_cast<std::size_t>(k)] += diff * diff;
        }
    }
    LocMap map;
    map.power = power;
    map.nodesAcross = grid_.nodesAcross;
    map.nodesDown = grid_.nodesDown;
    map.spacing = spacingUnits();
    map.spots = static_cast<int>(spots.size());
    map.cells.resize(static_cast<std::size_t>(count));
    int best = 0;
    // Strictly less, so the lowest-numbered node wins a tie.
    for (int k = 1; k < count; ++k)  // k runs across then down: scan order
        if (sums[static_cast<std::size_t>(k)] < sums[static_cast<std::size_t>(best)])
            best = k;
    // Including the spot count turns the exponent into a mean squared error, so the map does not
    // sharpen merely because there are more spots. Readings are not empty here, so the count is at
    // least 1.
    const double spread = 2.0 * SPREAD_DB * SPREAD_DB * map.spots;
    for (int k = 0; k < count; ++k)
        map.cells[static_cast<std::size_t>(k)] = static_cast<float>(std::exp(-sums[static_cast<std::size_t>(k)] / spread));
    // Stretches the likelihoods to 0..100: 0.2, 0.5 and 0.8 become 0, 50 and 100.
    const auto [low, high] = std::minmax_element(map.cells.begin(), map.cells.end());
    const float minimum = *low;
    const float range = *high - minimum;
    for (float& cell : map.cells)  // every node equally likely: all 100
        cell = range > 0.0f ? (cell - minimum) * 100.0f / range : 100.0f;
    // This is the sum over the spots, not their mean, so it compares only maps made from the same
    // readings, as in locate.
    map.error = static_cast<float>(sums[static_cast<std::size_t>(best)]);
    map.location = nodePosition(best);
    map.location.kind = 2;
    kestorLog(DEBUG_LOG, "TxCheck Device=%u pwr=%5.1f located at (%.1f, %.1f)\tmse=%.2e", device.deviceId(), power,
              map.location.x, map.location.y, static_cast<double>(map.error));
    return map;
}

// Searches for the transmit power in two passes, first in coarse steps over the whole range and
// then in fine steps around the best coarse power. The map with the smallest error wins, and on a
// tie the one tried first.
std::optional<LocMap> LocSys::locate(const LocObject& device) {
    std::lock_guard guard(lock_);
    if (device.readings.empty())
        return std::nullopt;
    std::optional<LocMap> best;
    const auto consider = [&](double power) {
        std::optional<LocMap> map = computeMap(device, power);
        if (map && (!best || map->error < best->error))
            best = std::move(map);
    };
    // Counted steps: repeated addition of the step would drift past the inclusive end.
    const int coarseSteps = static_cast<int>(std::floor((device.maxPower - device.minPower) / device.coarseStep + 1e-9));
    for (int step = 0; step <= coarseSteps; ++step)
        consider(device.maxPower - step * device.coarseStep);
    if (!best)
        return std::nullopt;
    // Saved because best may change during the fine pass, which must stay centred on the coarse
    // result.
    const double coarse = best->power;
    const double upLimit = std::min(coarse + device.coarseStep, device.maxPower);
    // The limits are left out because the coarse pass has tried the neighbouring steps. With steps
    // of 5 and 0.5 that makes up to 9 powers on each side, and none above when the coarse best is
    // maxPower.
    for (int step = 1; coarse + step * device.fineStep < upLimit; ++step)
        consider(coarse + step * device.fineStep);
    const double downLimit = std::max(coarse - device.coarseStep, device.minPower);
    for (int step = 1; coarse - step * device.fineStep > downLimit; ++step)
        consider(coarse - step * device.fineStep);
    kestorLog(DEBUG_LOG, "Device=%u pwr=%.1f located at (%.1f, %.1f)   mse=%.2e, %u reading spots", device.deviceId(),
              best->power, best->location.x, best->location.y, static_cast<double>(best->error),
              static_cast<unsigned>(best->spots));
    return best;
}

void LocSys::startReading() {
    std::lock_guard guard(lock_);
    // Readings taken from here on share this number, which later groups them into one spot.
    ++readingNumber_;
    maxHeard_ = 0;
    for (const auto& device : devices_)
        device->heardCount = 0;
}

void LocSys::endReading() {
    std::lock_guard guard(lock_);
    // A device gains at most one spot per reading, however many messages it sent.
    for (const auto& device : devices_)
        if (device->heardCount > 0)
            ++device->spotCount;
}

// Stores a message's entries under the nearest grid node and returns false once the reading is
// complete. The caller must then end the reading.
bool LocSys::addReading(const LocPosition& position, LocObject& device, const GeigerEventData& message) {
    std::lock_guard guard(lock_);
    const int node = grid_.nearestNode(toMetres(position.x), toMetres(position.y));
    LocPosition snapped;
    snapped.kind = position.kind;
    snapped.x = (node % grid_.nodesAcross) * grid_.spacingMetres;
    snapped.y = (node / grid_.nodesAcross) * grid_.spacingMetres;
    // Each entry becomes a reading of its own, but the message counts once in heardCount.
    for (std::size_t e = 0; e < message.entries.size(); ++e) {
        SpotReading reading;
        reading.position = snapped;
        reading.entryIndex = static_cast<int>(e);
        reading.time = message.timestamp;
        reading.power = message.entries[e].a;
        reading.node = node;
        reading.readingNumber = readingNumber_;
        device.readings.emplace(node, reading);
    }
    ++device.heardCount;
    // Progress follows the device heard most often, so messages from the others do not report the
    // same step again. Its third message reports 30.
    if (device.heardCount <= maxHeard_)
        return true;
    maxHeard_ = device.heardCount;
    if (maxHeard_ < MESSAGES_PER_SPOT) {
        if (callback_ != nullptr)
            callback_->readingProgress(maxHeard_ * 10);
        return true;
    }
    // The running reading enters spotCount only in endReading, which comes later, so one spot less
    // than SPOTS_TO_LOCATE is enough here.
    if (callback_ != nullptr)
        callback_->readingDone(0, device.spotCount >= SPOTS_TO_LOCATE - 1);
    return false;
}

bool LocSys::startMapReading(double x, double y) {
    bool wasReading = false;
    {
        std::lock_guard guard(lock_);
        wasReading = reading_;
        retired_.clear();  // closed by an earlier delivery; nothing delivers to them any more
    }
    // Done without lock_ because it closes streams. The lock is taken afresh below to set up the
    // new reading.
    if (wasReading)
        stopMapReading();
    std::lock_guard guard(lock_);
    reading_ = true;
    readingPosition_ = LocPosition{1, x, y, 0.0};
    kestorLog(DEBUG_LOG, "***   StartMapReading at (%.1f, %.1f)   ***", x, y);
    startReading();
    for (const auto& device : devices_) {
        // Counts opened streams, so devices that are skipped do not use up a place.
        if (static_cast<int>(streams_.size()) >= MAX_STREAMS)
            break;
        if (!device->classified())
            continue;
        Interferer current;
        // A device the lookup does not currently find gets no stream in this reading, but its
        // earlier readings stay.
        if (lookup_ == nullptr || !lookup_->findCurrent(&current, device->device))
            continue;
        if (current.instanceId != device->device.instanceId) {
            kestorLog(DEBUG_LOG, "\tUpdating id from %u to %u", device->deviceId(),
                      static_cast<std::uint32_t>(current.instanceId));
            device->device.instanceId = current.instanceId;
        }
        // Read after the refresh above, because onPowerReading uses this id to find the device
        // again.
        const std::uint32_t id = device->deviceId();
        auto request = std::make_unique<LocGeigerStream>(*this, id);
        SarnStream* stream = sarn_ != nullptr ? sarn_->createEventStream(request.get()) : nullptr;
        if (stream == nullptr) {
            kestorLog(DEBUG_LOG, "\tFailed to start geiger for id=%u", id);
            continue;
        }
        kestorLog(DEBUG_LOG, "\tStarted geiger for id=%u", id);
        streams_.push_back(OpenStream{std::move(request), stream});
    }
    // False means that no stream could be opened. The reading still counts as running until
    // stopMapReading or the next start ends it.
    return !streams_.empty();
}

// Needs lock_ held by the caller, who closes the returned streams after releasing it. Calling it
// again returns an empty list and does not count the spots twice, because reading_ is already
// false.
std::vector<LocSys::OpenStream> LocSys::endMapReading() {
    std::vector<OpenStream> streams = std::move(streams_);
    streams_.clear();
    if (reading_) {
        endReading();
        reading_ = false;
        kestorLog(DEBUG_LOG, "***   StopMapReading   ***");
    }
    return streams;
}

void LocSys::closeStreams(std::vector<OpenStream> streams, bool fromDelivery) {
    for (OpenStream& open : streams)
        if (open.stream != nullptr)
            open.stream->close();
    // From a delivery, one of these requests is still running its writeStreamMsg further up the
    // stack and must not be destroyed yet. It waits in retired_ until the next startMapReading or
    // the destructor.
    if (!fromDelivery)
        return;  // the requests go with the vector
    std::lock_guard guard(lock_);
    for (OpenStream& open : streams)
        retired_.push_back(std::move(open.request));
}

// Frees the requests at once, so it must not be called from a stream's own delivery.
void LocSys::stopMapReading() {
    std::vector<OpenStream> streams;
    {
        std::lock_guard guard(lock_);
        streams = endMapReading();
    }
    closeStreams(std::move(streams), false);
}

void LocSys::onPowerReading(std::uint32_t deviceId, const GeigerEventData& message) {
    // Declared outside the locked block so the streams can be closed once lock_ is released.
    std::vector<OpenStream> finished;
    {
        std::lock_guard guard(lock_);
        if (message.entries.empty())
            return;
        kestorLog(DEBUG_LOG, "PowerReading instanceId %u", deviceId);
        for (const GeigerEntry& entry : message.entries)
            kestorLog(DEBUG_LOG, "\tt=%d\tvar=%.2f\tpwr=%.2f", message.timestamp, static_cast<double>(entry.b),
                      static_cast<double>(entry.a));
        // A message that arrives after the reading has ended is logged but not stored.
        if (!reading_ || deviceId == 0)
            return;
        LocObject* device = findClassified(deviceId);
        if (device != nullptr && !addReading(readingPosition_, *device, message))
            finished = endMapReading();
    }
    closeStreams(std::move(finished), true);
}

int LocSys::removeReadings(const LocPosition& position) {
    std::lock_guard guard(lock_);
    // Snaps the position just as addReading does, so any point nearest to the same node removes
    // that node's readings, for every tracked device and from every reading taken there.
    const int node = grid_.nearestNode(toMetres(position.x), toMetres(position.y));
    int removed = 0;
    for (const auto& device : devices_) {
        const auto erased = device->readings.erase(node);
        if (erased == 0)
            continue;
        removed += static_cast<int>(erased);
        // Readings of the running reading are counted only when it ends.
        device->spotCount = device->distinctReadingNumbers(reading_ ? readingNumber_ : 0);
    }
    return removed;
}

bool LocSys::getDeviceLocation(const Interferer& device, LocPosition* out, double* power) {
    std::lock_guard guard(lock_);
    // The outputs are reset first, so on failure the caller sees kind 0 and NO_POWER and not old
    // values.
    if (out != nullptr)
        *out = LocPosition{};
    if (power != nullptr)
        *power = NO_POWER;
    LocObject* tracked = findDevice(device);
    // spotCount grows only when a reading ends, so the spot being read does not count yet.
    if (tracked == nullptr || tracked->readings.empty() || tracked->spotCount < SPOTS_TO_LOCATE)
        return false;
    const std::optional<LocMap> best = locate(*tracked);
    if (!best)
        return false;
    tracked->position = best->location;
    if (out != nullptr)
        *out = best->location;
    if (power != nullptr)
        *power = best->power;
    return true;
}

// Returns one cell per node, row by row, or nothing for an unknown device, an unknown kind or a
// device without readings. Unlike getDeviceLocation it does not require SPOTS_TO_LOCATE spots.
std::vector<float> LocSys::getHeatMap(int kind, const Interferer& device) {
    std::lock_guard guard(lock_);
    LocObject* tracked = findDevice(device);
    if (tracked == nullptr || (kind != PROBABILITY_MAP && kind != SIGNAL_STRENGTH_MAP))
        return {};
    std::optional<LocMap> best = locate(*tracked);
    if (!best)
        return {};
    if (kind == PROBABILITY_MAP)
        return std::move(best->cells);
    // The best location is in map units and has to be turned back into its node number. The map
    // then shows the levels expected from a device there at the power found.
    const int node = grid_.nearestNode(toMetres(best->location.x), toMetres(best->location.y));
    return expectedRss(node, best->power, false).cells;
}

}  // namespace kestor
