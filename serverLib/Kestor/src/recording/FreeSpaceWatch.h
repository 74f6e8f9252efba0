#pragma once
// The free space of the recording's file system for the recorder's stop criteria, without a
// file-system query per message (the query sums per-CPU counters and costs as much as the
// write): it is asked again once 64 KB were written or 100 ms went by since its last answer,
// and in between estimated as that answer less what was written since. An estimate never
// stops a recording: when it falls short of what is needed, the query is made at once.
//
// Not thread-safe: the recorder calls it under its lock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace kestor::recording {

constexpr std::uint64_t FREE_SPACE_QUERY_BYTES = 65536;
constexpr std::chrono::milliseconds FREE_SPACE_QUERY_INTERVAL{100};

class FreeSpaceWatch {
public:
    // Bytes the caller may still write, or none when the query fails.
    using Query = std::function<std::optional<std::uint64_t>()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    FreeSpaceWatch(Query query, Clock clock) : query_(std::move(query)), clock_(std::move(clock)) {}

    // written: bytes written since the last call. The free bytes, at least needed unless
    // freshly queried; none when the query failed.
    std::optional<std::uint64_t> available(std::uint64_t written, std::uint64_t needed);

private:
    Query query_;
    Clock clock_;
    std::optional<std::uint64_t> lastAnswer_;
    std::chrono::steady_clock::time_point answeredAt_{};
    std::uint64_t writtenSince_ = 0;
};

}  // namespace kestor::recording
