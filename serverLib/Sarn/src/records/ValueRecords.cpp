/*
 * Implements construction, copying and release of the value records. Objects with a release or
 * close method delete themselves there, so they must come from new and must not be used
 * afterwards. VspClient also supports arrays, whose first entries are kept in a locked registry so
 * that release can choose the matching form of delete. The radio and monitored band constructors
 * derive antenna flags, resolution and point count from their arguments.
 */
#include <Sarn/Sarn.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

ChannelMap::~ChannelMap() = default;

// A null source empties the map.
void ChannelMap::assign(const ChannelMap* other) {
    if (other == this)
        return;
    entries = other != nullptr ? other->entries : std::vector<ChannelEntry>{};
}

void ChannelMap::release() {
    delete this;
}

SarnVSPConfigParams::~SarnVSPConfigParams() = default;

SensorStatus::~SensorStatus() = default;

void SensorStatus::release() {
    delete this;
}

WifiNICs::~WifiNICs() = default;

void WifiNICs::release() {
    delete this;
}

void WifiNICs::clear() {
    channels.clear();
    nicCount = 0;
    nics = {};
}

namespace {

// Arrays made by VspClient::newArray, by their first entry. A registry rather than a mark in
// the entry, because a copy of the first entry must not free the original array.
struct ClientArrays {
    std::mutex lock;
    std::unordered_map<const VspClient*, std::size_t> counts;
};

// The registry is never deleted, so clients released during static destruction still find it.
ClientArrays& clientArrays() {
    static ClientArrays* arrays = new ClientArrays;
    return *arrays;
}

}  // namespace

VspClient::~VspClient() = default;

// Returns null for a count of zero. The caller frees the array by calling release on its first
// entry.
VspClient* VspClient::newArray(std::size_t count) {
    if (count == 0)
        return nullptr;
    auto* array = new VspClient[count];
    ClientArrays& arrays = clientArrays();
    std::lock_guard guard(arrays.lock);
    arrays.counts.emplace(array, count);
    return array;
}

// For an array of 3, releasing entry 0 frees all three, while releasing entry 1 or 2 does nothing.
// A client found in no array is deleted singly. The registration is erased before the memory is
// freed, since a new object could otherwise reuse the address and be taken for the array.
void VspClient::release() {
    {
        ClientArrays& arrays = clientArrays();
        std::lock_guard guard(arrays.lock);
        const auto found = arrays.counts.find(this);
        if (found != arrays.counts.end()) {
            arrays.counts.erase(found);
        } else {
            // A later entry of an array lives and dies with the array.
            const bool insideArray = std::any_of(arrays.counts.begin(), arrays.counts.end(), [this](const auto& entry) {
                // std::less gives a total order even for pointers into unrelated objects, where
                // the built-in operator does not guarantee one.
                return std::less<>{}(entry.first, this) && std::less<>{}(this, entry.first + entry.second);
            });
            if (!insideArray)
                delete this;
            return;
        }
    }
    delete[] this;
}

Classifier::~Classifier() = default;

RadioBand::~RadioBand() = default;

// Antenna flags come from bits 1 to 3 of the mask: 0x0A sets antenna1 and antenna3.
RadioBand::RadioBand(std::uint32_t left, std::uint32_t right, std::uint32_t resolution, std::uint32_t width,
                     std::uint32_t kind, std::uint32_t word, const std::uint8_t entryBytes24to29[6],
                     std::int8_t minAmplitude, std::int8_t maxAmplitude, std::uint8_t mask, std::uint8_t byte39,
                     std::uint8_t byte40, const std::uint8_t serial[6])
    : leftKHz(left), rightKHz(right), resolutionLimit(resolution), bandwidth(width), minRefAmplitude(minAmplitude),
      maxRefAmplitude(maxAmplitude), antennaMask(mask), antenna1((mask & 0x02) != 0), antenna2((mask & 0x04) != 0),
      antenna3((mask & 0x08) != 0), radioKind(kind), radioWord(word) {
    // Stored order of the entry bytes: 24, 40, 25, 39, 26, 27, 28, 29.
    info[0] = entryBytes24to29[0];
    info[1] = byte40;
    info[2] = entryBytes24to29[1];
    info[3] = byte39;
    std::copy(entryBytes24to29 + 2, entryBytes24to29 + 6, info + 4);
    std::copy(serial, serial + 6, serialNumber);
}

namespace {

constexpr std::uint32_t LOW_BAND_RESOLUTION_HZ = 46875;
constexpr std::uint32_t NORMAL_RESOLUTION_HZ = 156250;
// Bands whose edges add up to at most this (kHz) are low bands.
constexpr std::uint64_t LOW_BAND_EDGE_SUM_KHZ = 4000000;

}  // namespace

// Given a point count, the resolution is the span divided by it, rounded to nearest: 100 MHz over
// 256 points gives 390625 Hz. With zero points the resolution is chosen first: 902000 to 928000
// kHz is a low band, so 26 MHz at 46875 Hz gives 555 points.
MonitoredBand::MonitoredBand(unsigned leftKHz, unsigned rightKHz, unsigned update, unsigned dwellMs, unsigned points,
                             unsigned word, unsigned byte, int param, bool isActive, RadioBand* band)
    : updateMs(update), bandWord(word), bandParam(param), active(isActive ? 1 : 0), leftBandEdgeKHz(leftKHz),
      rightBandEdgeKHz(rightKHz), msecsDwell(dwellMs), radioUsage(0), numPoints(points), bandByte(byte),
      radioBand(band) {
    // Widening before the multiplication keeps the span in Hz from overflowing 32 bits. Reversed
    // edges give a span of zero.
    const std::uint64_t spanHz = (rightKHz >= leftKHz ? std::uint64_t{rightKHz} - leftKHz : 0) * 1000;
    if (points != 0) {
        resBWHz = static_cast<std::uint32_t>((spanHz + points / 2) / points);
    } else {
        const bool lowBand = rightKHz != 0 && std::uint64_t{leftKHz} + rightKHz <= LOW_BAND_EDGE_SUM_KHZ;
        resBWHz = lowBand ? LOW_BAND_RESOLUTION_HZ : NORMAL_RESOLUTION_HZ;
        numPoints = static_cast<std::uint32_t>((spanHz + resBWHz / 2) / resBWHz);
    }
}

MonitoredBand::~MonitoredBand() = default;

SarnStream* MonitoredBand::createStream(SarnStreamRequest*) {
    return nullptr;
}

bool MonitoredBand::close() {
    delete this;
    return true;
}

bool MonitoredBand::setAntenna(sarn::AntennaSelect) {
    return false;
}

sarn::AntennaSelect MonitoredBand::getAntenna() {
    return sarn::DEFAULT_ANTENNA;
}
