// Cost of decoding each stream kind at realistic sizes, each beside a deep copy of the record the
// decoder built from the same message: "<case>/decode" against "<case>/copy" shows what reading
// the bytes (byte order, scaling, every bound checked) adds to building the same record with the
// same allocations from values already decoded. Every decoded record is checked against the
// message's bytes: a decoder that returns the wrong values fails its benchmark and the program.

#include "streams/decode/Decoders.h"
#include "streams/decode/WifiLayout.h"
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

constexpr double kDecodeToCopyTarget = 4.0;

struct Case {
    std::string name;
    sarn::RequestType kind;
    DecodeInput input;
    std::vector<std::uint8_t> message;
    // Whether the record holds what the message says; set by each case's maker.
    std::function<bool(const StreamMsg&, const std::vector<std::uint8_t>&)> holdsMessage;
    // A deep copy of the record as its own type: the same allocations, the values as they are.
    std::function<StreamMsg*(const StreamMsg&)> copy;
};

// The record's check and copy as its type T; a record of another type fails the check.
template <typename T, typename Check>
void expectRecord(Case& c, Check check) {
    c.holdsMessage = [check](const StreamMsg& record, const std::vector<std::uint8_t>& message) {
        const auto* typed = dynamic_cast<const T*>(&record);
        return typed != nullptr && check(*typed, message);
    };
    c.copy = [](const StreamMsg& record) -> StreamMsg* { return new T(static_cast<const T&>(record)); };
}

float sweepPoint(const std::vector<std::uint8_t>& message, std::size_t offset) {
    return static_cast<float>(sarn::wire::be16s(message.data() + offset)) / 128.0f;
}

template <std::size_t N>
bool sameBytes(const std::uint8_t (&field)[N], const std::vector<std::uint8_t>& message, std::size_t offset) {
    return std::memcmp(field, message.data() + offset, N) == 0;
}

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
    expectRecord<HwFftData>(c, [points, bytes](const HwFftData& fft, const std::vector<std::uint8_t>& m) {
        return fft.pointCount() == points && fft.data.size() == bytes && fft.data.front() == m[18] &&
               fft.data.back() == m.back();
    });
    return c;
}

Case sweep(std::uint16_t type, sarn::RequestType kind, const char* name, std::size_t points) {
    Case c{name + std::to_string(points), kind, {}, message(type, 20 + 2 * points)};
    c.message[16] = 20;
    const auto holds = [points](const auto& sweep, const std::vector<std::uint8_t>& m) {
        return sweep.count == points && sweep.points.size() == points && sweep.points.front() == sweepPoint(m, 20) &&
               sweep.points.back() == sweepPoint(m, m.size() - 2);
    };
    if (kind == sarn::PVF)
        expectRecord<PvfData>(c, holds);
    else
        expectRecord<PvtData>(c, holds);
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
    // The first measurement (signed bytes) starts at byte 18 with the band's value.
    expectRecord<SmcAqData>(c, [&channels](const SmcAqData& aq, const std::vector<std::uint8_t>& m) {
        const std::size_t last = channels.entries.size() - 1;
        return aq.count == channels.entries.size() && aq.channels.size() == channels.entries.size() &&
               aq.channels[last].centerKHz == channels.entries[last].centerKHz && aq.measured[6] == 1 &&
               aq.bandValue[0].asFloat == static_cast<float>(static_cast<std::int8_t>(m[18])) &&
               aq.channels[last].values[0].asFloat == static_cast<float>(static_cast<std::int8_t>(m[18 + last + 1]));
    });
    return c;
}

Case interfererFlags() {
    // Every flagged value, a 40-channel bit-set and an address of 6 bytes.
    Case c{"InterfererFlags40Channels", sarn::INTERFERER, {}, message(msg::INTERFERER_FLAGS, 24 + 27 + 8 + 7)};
    sarn::wire::putBe32(c.message.data() + 16, 0x7FF);
    c.message[20] = 1;  // an update
    c.message[21] = 24;
    c.message[24 + 27 + 8] = 6;
    c.input.channels = &FORTY_CHANNELS;
    expectRecord<InterfererEventData>(c, [](const InterfererEventData& event, const std::vector<std::uint8_t>& m) {
        return event.event == InterfererEventData::EVENT_UPDATE && event.deviceId == sarn::wire::be32(m.data() + 4) &&
               event.hasChannels == 1 && event.bytes.size() == 6;
    });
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
    c.message[20] = 1;  // an update
    c.message[21] = 22;
    std::memcpy(c.message.data() + 22, body.data(), body.size());
    c.input.channels = &FORTY_CHANNELS;
    expectRecord<InterfererEventData>(c, [](const InterfererEventData& event, const std::vector<std::uint8_t>& m) {
        return event.event == InterfererEventData::EVENT_UPDATE && event.deviceId == sarn::wire::be32(m.data() + 4) &&
               event.templateId.present == 1 && event.templateId.value == sarn::wire::be32(m.data() + 16);
    });
    return c;
}

Case bssRecord() {
    Case c{"BssRecord", sarn::WIFI802_EVENT, {}, message(msg::BSS_RECORD, 60)};
    c.input.channels = &FOURTEEN_CHANNELS;
    expectRecord<Wifi802EventData>(c, [](const Wifi802EventData& bss, const std::vector<std::uint8_t>& m) {
        const std::uint32_t kind = (m[wifi::BSS_FLAGS_BYTE] & wifi::BSS_FLAG_UP) ? 1 : 2;
        return bss.kind == kind && bss.macValid == 1 && sameBytes(bss.mac, m, wifi::BSS_MAC_OFFSET) &&
               bss.rssi == static_cast<float>(static_cast<std::int8_t>(m[wifi::BSS_RSSI_BYTE]));
    });
    return c;
}

Case stationRecord() {
    Case c{"StationRecord", sarn::WIFI802_PERIODIC, {}, message(msg::STA_RECORD, 44)};
    c.input.wifiCaps = 0x01;
    expectRecord<Station802Data>(c, [](const Station802Data& station, const std::vector<std::uint8_t>& m) {
        return sameBytes(station.addrA, m, wifi::STA_ADDRESS_A_OFFSET) &&
               sameBytes(station.addrB, m, wifi::STA_ADDRESS_B_OFFSET) && station.hasExtra == 1;
    });
    return c;
}

Case geiger(std::size_t entries) {
    Case c{"Geiger" + std::to_string(entries), sarn::GEIGER_COUNTER, {}, message(msg::GEIGER_DATA, 20 + 6 * entries)};
    c.message[16] = 20;
    c.message[17] = static_cast<std::uint8_t>(entries);
    c.message[18] = 6;
    expectRecord<GeigerEventData>(c, [entries](const GeigerEventData& geiger, const std::vector<std::uint8_t>& m) {
        const std::size_t last = 20 + 6 * (entries - 1);
        return geiger.count == entries && geiger.entries.size() == entries &&
               geiger.entries.back().id == m[last + 4] &&
               geiger.entries.back().a == static_cast<float>(sarn::wire::be16s(m.data() + last)) / 128.0f;
    });
    return c;
}

Case snapshot(std::size_t bytes) {
    Case c{"Snapshot" + std::to_string(bytes), sarn::SNAPSHOT_BUFFER, {}, message(msg::SNAPSHOT_DATA, bytes)};
    expectRecord<SnapshotBufferData>(c, [](const SnapshotBufferData& snapshot, const std::vector<std::uint8_t>& m) {
        return snapshot.size == m.size() && snapshot.bytes == m;
    });
    return c;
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

// Names of the cases whose records did not hold their message, for the program's end.
std::vector<std::string>& wrongDecodes() {
    static std::vector<std::string> names;
    return names;
}

void decode(benchmark::State& state, const Case& c) {
    StreamMsgPtr<> first = decodeStreamMessage(c.kind, c.input, c.message);
    if (!first || !c.holdsMessage(*first, c.message)) {
        wrongDecodes().push_back(c.name);
        state.SkipWithError(first ? "the record does not hold the message's values" : "sample message refused");
        return;
    }
    for (auto _ : state) {
        auto decoded = decodeStreamMessage(c.kind, c.input, c.message);
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.message.size()));
}

// The baseline: the same record built again from the decoded one, freed as the decoded one is.
void copy(benchmark::State& state, const Case& c) {
    const StreamMsgPtr<> decoded = decodeStreamMessage(c.kind, c.input, c.message);
    if (!decoded) {
        state.SkipWithError("sample message refused");
        return;
    }
    for (auto _ : state) {
        const StreamMsgPtr<> record(c.copy(*decoded));
        benchmark::DoNotOptimize(record.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.message.size()));
}

const bool registered = [] {
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((c.name + "/decode").c_str(), decode, std::cref(c));
        benchmark::RegisterBenchmark((c.name + "/copy").c_str(), copy, std::cref(c));
    }
    return true;
}();

// No stated goal: the target is set here. A decoder makes the same allocations as the copy and
// reads each value with its byte order, scale and bound checks, so it may cost up to 4 copies.
void PrintVerdicts(const RatioReporter& reporter)
{
    for (const Case& c : cases())
        PrintTimeVerdict(reporter, c.name + "/decode", c.name + "/copy", kDecodeToCopyTarget);
    for (const std::string& name : wrongDecodes())
        std::fprintf(stderr, "FAILED: %s decoded to a record that does not hold the message's values\n", name.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int code = RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
    return code != 0 || !wrongDecodes().empty() ? 1 : 0;
}
