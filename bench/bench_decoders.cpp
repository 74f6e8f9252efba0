// Cost of decoding each stream kind at realistic sizes, each beside a plain memcpy of the same
// bytes: "<case>/decode" against "<case>/memcpy" shows what a decoder adds to moving the data.

#include "streams/decode/Decoders.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace sarn::detail;

struct Case {
    std::string name;
    sarn::RequestType kind;
    DecodeInput input;
    std::vector<std::uint8_t> message;
};

ChannelMap channelsOf(std::uint32_t count) {
    ChannelMap map;
    for (std::uint32_t i = 0; i < count; ++i)
        map.entries.push_back({i + 1, 2412000 + 5000 * i, 10000});
    return map;
}

const ChannelMap FOURTEEN_CHANNELS = channelsOf(14);
const ChannelMap FORTY_CHANNELS = channelsOf(40);

// A message of the given type and length whose payload bytes vary like measured data.
std::vector<std::uint8_t> message(std::uint16_t type, std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 4; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    sarn::wire::putBe16(bytes.data(), static_cast<std::uint16_t>(length));
    sarn::wire::putBe16(bytes.data() + 2, type);
    return bytes;
}

Case hwFft(std::size_t points, sarn::HwFftSubType subType) {
    const bool hd = subType == sarn::HWFFT_HD_SUBTYPE_3 || subType == sarn::HWFFT_HD_SUBTYPE_4;
    const std::size_t bytes = hd ? (points * 3 + 1) / 2 : points;
    Case c{(hd ? "HwFftHD" : "HwFft") + std::to_string(points), sarn::HW_FFT, {}, message(msg::HWFFT_DATA, 18 + bytes)};
    c.message[16] = 18;
    c.input.hwFftSubType = subType;
    return c;
}

Case sweep(std::uint16_t type, sarn::RequestType kind, const char* name, std::size_t points) {
    Case c{name + std::to_string(points), kind, {}, message(type, 20 + 2 * points)};
    c.message[16] = 20;
    return c;
}

Case aq(const ChannelMap& channels) {
    // Seven measurements of channels + 1 values: three of bytes, four of words, each word
    // measurement aligned to an even offset.
    std::size_t end = 18;
    for (unsigned k = 0; k < 7; ++k) {
        const bool words = k == 1 || k == 3 || k == 4 || k == 6;
        end += words ? (end & 1) : 0;
        end += (channels.entries.size() + 1) * (words ? 2 : 1);
    }
    Case c{"Aq" + std::to_string(channels.entries.size()) + "Channels", sarn::AQ, {}, message(msg::AQ_DATA, end)};
    c.message[16] = 18;
    c.input.aqAcceptedMask = 0x7F;
    c.input.channels = &channels;
    return c;
}

Case interfererFlags() {
    // Every flagged value, a 40-channel bit-set and an address of 6 bytes.
    Case c{"InterfererFlags40Channels", sarn::INTERFERER, {}, message(msg::INTERFERER_FLAGS, 24 + 27 + 8 + 7)};
    sarn::wire::putBe32(c.message.data() + 16, 0x7FF);
    c.message[20] = 1;
    c.message[21] = 24;
    c.message[24 + 27 + 8] = 6;
    c.input.channels = &FORTY_CHANNELS;
    return c;
}

Case interfererTags() {
    const std::vector<std::vector<std::uint8_t>> elements = {
        {0, 4, 0, 0, 0, 1},       {1, 4, 0, 0, 0, 2},       {4, 8, 1, 0, 2, 0, 3, 0, 4, 0},
        {7, 5, 0, 0, 0, 0x12, 0x34}, {8, 6, 0, 1, 2, 3, 4, 5}, {13, 1, 0xF0},
        {16, 8, 0, 0, 0, 1, 0, 0, 0, 2}, {17, 4, 0, 1, 2, 1}};
    std::vector<std::uint8_t> body;
    for (const auto& element : elements)
        body.insert(body.end(), element.begin(), element.end());
    Case c{"InterfererTags40Channels", sarn::INTERFERER, {}, message(msg::INTERFERER_TAGS, 22 + body.size())};
    c.message[20] = 1;
    c.message[21] = 22;
    std::memcpy(c.message.data() + 22, body.data(), body.size());
    c.input.channels = &FORTY_CHANNELS;
    return c;
}

Case bssRecord() {
    Case c{"BssRecord", sarn::WIFI802_EVENT, {}, message(msg::BSS_RECORD, 60)};
    c.input.channels = &FOURTEEN_CHANNELS;
    return c;
}

Case stationRecord() {
    Case c{"StationRecord", sarn::WIFI802_PERIODIC, {}, message(msg::STA_RECORD, 44)};
    c.input.wifiCaps = 0x01;
    return c;
}

Case geiger(std::size_t entries) {
    Case c{"Geiger" + std::to_string(entries), sarn::GEIGER_COUNTER, {}, message(msg::GEIGER_DATA, 20 + 6 * entries)};
    c.message[16] = 20;
    c.message[17] = static_cast<std::uint8_t>(entries);
    c.message[18] = 6;
    return c;
}

Case snapshot(std::size_t bytes) {
    return {"Snapshot" + std::to_string(bytes), sarn::SNAPSHOT_BUFFER, {}, message(msg::SNAPSHOT_DATA, bytes)};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        hwFft(256, sarn::HWFFT_SUBTYPE_0),
        hwFft(1024, sarn::HWFFT_SUBTYPE_0),
        hwFft(1024, sarn::HWFFT_HD_SUBTYPE_3),
        sweep(msg::PVF_DATA, sarn::PVF, "Pvf", 500),
        sweep(msg::PVT_DATA, sarn::PVT, "Pvt", 500),
        aq(FOURTEEN_CHANNELS),
        interfererFlags(),
        interfererTags(),
        bssRecord(),
        stationRecord(),
        geiger(16),
        snapshot(8192),
    };
    return all;
}

void decode(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        auto decoded = decodeStreamMessage(c.kind, c.input, c.message);
        if (!decoded) {
            state.SkipWithError("sample message refused");
            break;
        }
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.message.size()));
}

void copy(benchmark::State& state, const Case& c) {
    std::vector<std::uint8_t> destination(c.message.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), c.message.data(), c.message.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.message.size()));
}

const bool registered = [] {
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((c.name + "/decode").c_str(), decode, std::cref(c));
        benchmark::RegisterBenchmark((c.name + "/memcpy").c_str(), copy, std::cref(c));
    }
    return true;
}();

// No stated goal: the target is set here. A decoder builds owned records from the bytes (one
// allocation or a few each), so it may cost up to 20 plain copies of the same bytes.
void PrintVerdicts(const RatioReporter& reporter)
{
    for (const Case& c : cases())
        PrintTimeVerdict(reporter, c.name + "/decode", c.name + "/memcpy", 20.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
