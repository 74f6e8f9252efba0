#pragma once
// What a recording of a live session holds, by stream key: for each monitored band its three
// FFT streams (the current and the average spectrum and the FFT duty cycle), its duty cycle and
// its duty-cycle history; once the interferers, the
// device statistics and the channel summaries; and in a Wi-Fi session the Wi-Fi traffic. A
// recording completed from its stream files tells from it which kinds of data lost theirs (the
// session library as it completes one, the console when it says what it played).

#include <Sarn/SarnTypes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kestor {

constexpr std::uint32_t DEVICE_STATS_STREAM_KEY = 0x00000706;
constexpr std::uint32_t CHANNEL_SUMMARY_STREAM_KEY = 0x00050706;
// A band's duty-cycle history: this | (-band id) << 8.
constexpr std::uint32_t AGGREGATES_STREAM_KEY_BASE = 0x10005;

// Whether a band overlaps one of the Wi-Fi ranges: a session monitoring one is a Wi-Fi session.
inline bool overlapsWifi(std::int64_t lowKHz, std::int64_t highKHz) {
    struct RangeKHz {
        std::int64_t low;
        std::int64_t high;
    };
    constexpr RangeKHz WIFI_RANGES_KHZ[] = {
        {2400000, 2500000}, {4940000, 4990000}, {5150000, 5350000},
        {5470000, 5725000}, {5725000, 5850000}, {4940000, 5850000},
    };
    return std::any_of(std::begin(WIFI_RANGES_KHZ), std::end(WIFI_RANGES_KHZ),
                       [&](const RangeKHz& range) { return range.low <= highKHz && range.high >= lowKHz; });
}

struct StreamKindsFound {
    std::size_t expected = 0;          // streams the recording had (at least those found)
    std::vector<std::string> missing;  // the kinds of data with fewer streams than it had
};

// keys: the streams found; monitoredBands: the bands the header lists; wifi: one of them
// overlaps Wi-Fi.
inline StreamKindsFound findStreamKinds(const std::vector<std::uint32_t>& keys, std::size_t monitoredBands,
                                        bool wifi) {
    constexpr std::uint32_t TYPE_MASK = 0xFF;
    constexpr std::uint32_t BAND_MASK = 0xFF00;
    const std::set<std::uint32_t> found(keys.begin(), keys.end());
    const auto countOf = [&](auto&& matches) {
        return static_cast<std::size_t>(std::count_if(found.begin(), found.end(), matches));
    };
    // A band's FFT streams by the protocol sub-type their key carries above the band; the
    // high-definition sub-type stands in for the plain one when that was in use.
    const auto fftStreams = [&](std::uint32_t subType, std::uint32_t hdSubType) {
        return countOf([=](std::uint32_t key) {
            const std::uint32_t sub = key >> 16;
            return (key & TYPE_MASK) == sarn::HW_FFT && (sub == subType || sub == hdSubType);
        });
    };
    struct Kind {
        const char* name;
        std::size_t expected;
        std::size_t found;
    };
    const Kind kinds[] = {
        {"current spectrum", monitoredBands, fftStreams(sarn::HWFFT_SUBTYPE_2, sarn::HWFFT_HD_SUBTYPE_4)},
        {"average spectrum", monitoredBands, fftStreams(sarn::HWFFT_SUBTYPE_1, sarn::HWFFT_HD_SUBTYPE_3)},
        {"FFT duty cycle", monitoredBands, fftStreams(sarn::HWFFT_SUBTYPE_0, sarn::HWFFT_SUBTYPE_0)},
        {"duty cycle", monitoredBands,
         countOf([](std::uint32_t key) { return (key & ~BAND_MASK) == static_cast<std::uint32_t>(sarn::AQ); })},
        {"duty-cycle history", monitoredBands,
         countOf([](std::uint32_t key) { return (key & ~BAND_MASK) == AGGREGATES_STREAM_KEY_BASE; })},
        {"interferers", 1, found.count(sarn::INTERFERER)},
        {"Wi-Fi traffic", wifi ? 1U : 0U, found.count(sarn::WIFI802_EVENT)},
        {"device statistics", 1, found.count(DEVICE_STATS_STREAM_KEY)},
        {"channel summaries", 1, found.count(CHANNEL_SUMMARY_STREAM_KEY)},
    };
    StreamKindsFound result;
    std::size_t counted = 0;
    for (const Kind& kind : kinds) {
        counted += kind.found;
        result.expected += std::max(kind.expected, kind.found);
        if (kind.found < kind.expected)
            result.missing.emplace_back(kind.name);
    }
    // Streams of kinds not listed here count as they are.
    result.expected += found.size() - std::min(counted, found.size());
    return result;
}

// "FFT duty cycle, interferers"; empty for none.
inline std::string streamKindList(const std::vector<std::string>& kinds) {
    std::string text;
    for (const std::string& kind : kinds)
        text += (text.empty() ? "" : ", ") + kind;
    return text;
}

}  // namespace kestor
