// A slave monitors only the master's bands: they are cloned from the band list the sensor
// sent during the handshake.

#include "bands/SensorRadioBand.h"
#include "commands/BandCommands.h"
#include "session/SensorSarn.h"
#include "wire/ByteOrder.h"

namespace sarn::detail {

namespace {
// Four 32-bit fields, one 16-bit field and one byte: 16 + 2 + 1 = 19. A list may announce longer
// entries; their extra bytes are stepped over.
constexpr std::size_t ENTRY_FIXED_SIZE = 19;
}

// Replaced clones are retired instead of destroyed, because open monitored bands hold references
// to them.
void SensorSarn::cloneMasterBands() {
    for (auto& band : masterBands_)
        retiredRadioBands_.push_back(std::move(band));
    masterBands_.clear();
    // The array of plain pointers ends with a null, so every early return below leaves a valid
    // empty list.
    masterBandArray_.assign(1, nullptr);

    const std::vector<std::uint8_t>& list = masterBandList_;
    if (list.size() < 7)
        return;
    const std::size_t offset = list[4];
    const std::size_t count = list[5];
    const std::size_t size = list[6];
    // An offset of 7, 2 entries and a size of 19 need at least 45 bytes. All three numbers are
    // single bytes, so the sum cannot overflow. A count of zero ends without a warning.
    if (count == 0 || size < ENTRY_FIXED_SIZE || offset < 7 || offset + count * size > list.size()) {
        if (count != 0)
            log(&log_, LOG_WARNING, 0xF0000000, "Ignored malformed master band list of %zu bytes", list.size());
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = list.data() + offset + i * size;
        MasterBandEntry entry;
        entry.id = wire::be32(e);
        entry.centerKHz = wire::be32(e + 4);
        entry.spanKHz = wire::be32(e + 8);
        entry.updateUs = wire::be32(e + 12);
        entry.points = wire::be16(e + 16);
        entry.antenna = e[18];
        raiseNextId(entry.id);

        const SensorRadioBand* found = nullptr;
        // The first band containing the centre wins, edges included; the entry's span is not
        // compared.
        for (auto& band : radioBands_)
            if (band->contains(entry.centerKHz)) {
                found = band.get();
                break;
            }
        if (found) {
            log(&log_, LOG_INFO, 0xF0000000, "Cloned master band CF=%u, span=%u", entry.centerKHz / 1000,
                entry.spanKHz / 1000);
        } else {
            log(&log_, LOG_INFO, 0xF0000000, "Cannot find band for CF=%u, span=%u", entry.centerKHz / 1000,
                entry.spanKHz / 1000);
            found = &defaultRadioBand_;
        }
        masterBands_.push_back(std::make_unique<SensorRadioBand>(*this, *found, entry));
    }
    masterBandArray_.clear();
    for (auto& band : masterBands_)
        masterBandArray_.push_back(band.get());
    masterBandArray_.push_back(nullptr);
}

bool SensorSarn::setAntenna(sarn::AntennaSelect wanted) {
    ApiGuard guard(lock_);
    if (!connected_)
        return false;
    const SensorRadioBand* first = radioBands_.empty() ? nullptr : radioBands_.front().get();
    // The range is tested before the shift, as shifting by a negative or too large count is
    // undefined. Antenna 2 needs mask bit 4.
    if (!first || wanted < 0 || wanted > 7 || !(first->antennaMask & (1u << wanted)) || vspVersion_ <= 0x01000001) {
        log(&log_, LOG_WARNING, static_cast<std::uint32_t>(antenna_) | 0x60020000, "setAntenna: %d antenna not supported",
            static_cast<int>(wanted));
        return false;
    }
    SetSmcAntCmd command(0, static_cast<std::uint8_t>(wanted));
    if (!sendSync(command, guard.cs()))
        return false;
    // Kept only once the command succeeded; beginMonitoring uses it for requests that name no
    // antenna.
    antenna_ = wanted;
    auto now = std::chrono::steady_clock::now();
    // The time of the last test is shared with beginMonitoring, so the two together start at most
    // one test in five seconds.
    if (wanted == sarn::EXTERNAL_ANTENNA && !first->masterEntry && !first->lowBand &&
        now - lastAntennaTest_ >= std::chrono::seconds(5)) {
        lastAntennaTest_ = now;
        sendAsync(std::make_unique<TestSmcAntCmd>(nullptr));
    }
    return true;
}

}  // namespace sarn::detail
