// Arbitrary bytes into every stream payload decoder and the channel-map checks.
// Input: byte 0 picks the target, byte 1 the size of the stream's channel map (top bit: an
// empty map instead of none), byte 2 the AQ mask, byte 3 the Wi-Fi capabilities and HwFFT
// sub-type; the rest is the message. Decoded records are walked so that a count that
// disagrees with its data is caught too.

#include "streams/ChannelTable.h"
#include "streams/ChannelValidation.h"
#include "streams/decode/Decoders.h"
#include "wire/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace sarn::detail;

// Inputs shorter than this are dropped, so the four parameter bytes can be read without further
// checks; an input of exactly four bytes gives an empty message.
constexpr std::size_t PARAMETER_BYTES = 4;
constexpr unsigned MAX_CHANNELS = 80;
constexpr std::size_t ENTRY_BYTES = 12;

// Traps instead of using assert, so a broken rule stops the run even in builds that define NDEBUG.
void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Ids start at 1 and centres lie 5 MHz apart: a count of 3 gives 2412000, 2417000 and 2422000 kHz.
// A count of 0 gives an empty map.
ChannelMap referenceChannels(unsigned count) {
    ChannelMap map;
    for (unsigned i = 0; i < count; ++i)
        map.entries.push_back({i + 1, 2412000 + 5000 * i, 10000});
    return map;
}

// Reads every point through the record's own accessor.
void walk(const HwFftData& fft) {
    float sum = 0.0f;
    for (unsigned i = 0; i < fft.pointCount(); ++i)
        sum += fft.getRTFFTData(i);
    // An HD record may hold more data than getSize() reports, so only the upper bound is checked;
    // any other record must match exactly.
    if (const auto* hd = dynamic_cast<const HwFftHDData*>(&fft))
        check(hd->getSize() <= hd->data.size());
    else
        check(fft.count == fft.data.size());
    // The volatile store keeps the compiler from dropping the sum, and with it the reads being
    // tested.
    volatile float sink = sum;
    (void)sink;
}

// Compares the numbers of entries only, not which channels they are.
void checkSubset(const ChannelMap& marked, const ChannelMap& reference) {
    check(marked.entries.size() <= reference.entries.size());
}

// An empty result means the decoder refused the message, which is a valid outcome; the checks
// apply to accepted messages only. Where the result is dropped, the decoder just has to run
// without a crash.
void decodeOne(unsigned target, const DecodeInput& input, std::span<const std::uint8_t> message) {
    switch (target) {
    case 0:
        if (auto fft = decodeHwFft(input, message))
            walk(*fft);
        break;
    case 1:
        // An accepted record without points fails here too.
        if (auto pvf = decodePvf(input, message))
            check(pvf->count == pvf->points.size() && pvf->count > 0);
        break;
    case 2:
        if (auto pvt = decodePvt(input, message))
            check(pvt->count == pvt->points.size() && pvt->count > 0);
        break;
    case 3:
        if (auto aq = decodeAq(input, message))
            check(aq->count == aq->channels.size());
        break;
    case 4:
        // Without a reference map there is nothing to compare with, so the check is skipped.
        if (auto interferer = decodeInterfererFlags(input, message); interferer && input.channels)
            checkSubset(interferer->channels, *input.channels);
        break;
    case 5:
        if (auto interferer = decodeInterfererTags(input, message); interferer && input.channels)
            checkSubset(interferer->channels, *input.channels);
        break;
    case 6:
        if (auto event = decodeWifiEvent(input, message))
            check(event->infoCount <= sizeof event->info);
        break;
    case 7:
        if (auto bss = decodeBssRecord(input, message))
            check(bss->rateCount <= sizeof bss->rates);
        break;
    case 8:
        decodeStaRecord(input, message);
        break;
    case 9:
        decodeNicStatus(input, message);
        break;
    case 10:
        decodeStationRecord(input, message);
        break;
    case 11:
        if (auto geiger = decodeGeiger(input, message))
            check(geiger->count == geiger->entries.size());
        break;
    case 12:
        if (auto snapshot = decodeSnapshot(input, message))
            check(snapshot->bytes.size() == message.size());
        break;
    case 13:
        // Sends the same message through the dispatcher once for each request value in this range.
        for (int kind = sarn::MONITORED_BAND; kind <= sarn::SNAPSHOT_BUFFER; ++kind)
            decodeStreamMessage(static_cast<sarn::RequestType>(kind), input, message);
        break;
    case 14:
        for (bool periodic : {false, true}) {
            if (auto sighting = findStationSighting(message, periodic))
                makeWifiGeigerEvent(nullptr, *sighting);
        }
        decodeClosedStreamIds(message);
        break;
    default:
        break;
    }
}

// The message as channel entries of 12 bytes, validated against bands taken from its head.
void validate(std::span<const std::uint8_t> bytes, std::uint8_t mode) {
    ChannelMap map;
    // A tail shorter than an entry is ignored: 30 bytes give two entries and leave six unread.
    for (std::size_t offset = 0; offset + ENTRY_BYTES <= bytes.size(); offset += ENTRY_BYTES) {
        const std::uint8_t* entry = bytes.data() + offset;
        map.entries.push_back({sarn::wire::be32(entry), sarn::wire::be32(entry + 4), sarn::wire::be32(entry + 8)});
    }
    std::vector<BandEdges> bands;
    // Up to three entries double as bands, so some channels match a band exactly and validation
    // can get past its band test.
    for (std::size_t i = 0; i < map.entries.size() && i < 3; ++i)
        bands.push_back({map.entries[i].centerKHz, map.entries[i].halfWidthKHz});
    // Bit 0 sets the restriction; bit 1 chooses which of the two band arguments gets the bands,
    // the other staying empty.
    const bool restrict = mode & 1;
    const auto valid = (mode & 2) ? validateChannels(&map, restrict, bands, {})
                                  : validateChannels(&map, restrict, {}, bands);
    if (!valid)
        return;
    check(!valid->entries.empty() && valid->entries.size() <= map.entries.size());
    for (const ChannelEntry& channel : valid->entries) {
        // A centre below its half-width would put the channel's lower edge under zero.
        check(channel.halfWidthKHz != 0 && channel.centerKHz >= channel.halfWidthKHz);
        check(!restrict || isWifiChannelCentre(channel.centerKHz));
    }
    if (!bands.empty()) {
        const ChannelMap kept = keepAqChannels(*valid, bands.front());
        check(kept.entries.size() <= valid->entries.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < PARAMETER_BYTES)
        return 0;
    // 0 to 14 go to decodeOne, 15 to validate.
    const unsigned target = data[0] % 16;
    // The modulo keeps the count within 0 to 80: 0x50 gives 80, while 0x51 wraps to 0.
    const ChannelMap channels = referenceChannels((data[1] & 0x7F) % (MAX_CHANNELS + 1));
    const bool emptyInsteadOfNone = data[1] & 0x80;

    DecodeInput input;
    // For byte 1, 0x00 gives no map, 0x80 an empty one and 0x05 five channels. The input only
    // points at the local map, which must outlive the decoding.
    input.channels = channels.entries.empty() && !emptyInsteadOfNone ? nullptr : &channels;
    input.aqAcceptedMask = data[2];
    input.wifiCaps = data[3];
    // The modulo keeps the cast within 0 to 4.
    input.hwFftSubType = static_cast<sarn::HwFftSubType>(data[3] % 5);
    input.streamId = data[0];

    const std::span<const std::uint8_t> message(data + PARAMETER_BYTES, size - PARAMETER_BYTES);
    if (target == 15)
        validate(message, data[2]);
    else
        decodeOne(target, input, message);
    return 0;
}
