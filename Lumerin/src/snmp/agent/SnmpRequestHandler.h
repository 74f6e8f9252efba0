#pragma once
// The agent's answer to one decoded request, without sockets or threads: the checks, the
// requester's snapshots, the response, and the sweep of idle snapshots. The worker thread alone
// uses it.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpCommunities.h"
#include "agent/SnmpRequesterSnapshots.h"
#include "agent/SnmpTraceLimiter.h"
#include "engine/SnmpPdu.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class SnmpDataSource;

namespace snmp_error {
constexpr std::int32_t kTooBig = 1;
constexpr std::int32_t kNoSuchName = 2;
constexpr std::int32_t kNotWritable = 17;
}  // namespace snmp_error

// A manager as the agent tells managers apart: by address and port, so that two managers on one
// host keep a snapshot each.
struct SnmpRequester {
    std::uint32_t address = 0;  // IPv4, host order
    std::uint16_t port = 0;

    std::uint64_t Key() const { return std::uint64_t{address} << 16 | port; }
};

class SnmpRequestHandler {
public:
    using Clock = BSnmpBuffer::Clock;

    // A requester's snapshots unused this long are dropped.
    static constexpr std::chrono::seconds kIdleLimit{15};
    // Requesters kept at most; the least recently used goes first. Each one-off command a
    // manager runs comes from a port of its own, and each requester may hold a copy of the
    // session's tables: 128 cover the managers of one console and bound what senders cost.
    static constexpr std::size_t kMaxRequesters = 128;
    // The largest UDP payload over IPv4.
    static constexpr std::size_t kMaxResponseBytes = 65507;

    SnmpRequestHandler(SnmpDataSource& source, SnmpCommunities communities,
                       std::chrono::milliseconds idleLimit = kIdleLimit);
    ~SnmpRequestHandler();
    SnmpRequestHandler(const SnmpRequestHandler&) = delete;
    SnmpRequestHandler& operator=(const SnmpRequestHandler&) = delete;

    // Version, PDU type and community; false (with its trace line) means no answer.
    bool CheckRequest(const SnmpPdu& request);
    // The Response to a request from requester; nothing when the request gets no answer.
    std::optional<SnmpPdu> Respond(SnmpRequester requester, const SnmpPdu& request,
                                   Clock::time_point now = Clock::now());
    // Drops the snapshots of requesters idle for the idle limit.
    void SweepIdle(Clock::time_point now);

    // The agent's trace lines that senders cause, held to a few per interval.
    SnmpTraceLimiter& Traces() { return m_traces; }

    std::size_t GetRequesterCount() const { return m_requesters.size(); }
    // The group prefixes of the requester's snapshots, in the order of the group table.
    std::vector<std::string_view> GetSnapshotGroups(SnmpRequester requester) const;

    // The response's bytes; a response above kMaxResponseBytes (or beyond the encoder) becomes
    // tooBig without bindings.
    static std::vector<std::uint8_t> EncodeResponse(SnmpPdu& response);

private:
    // Answers a GetRequest into response; false with errorStatus and errorIndex set when the
    // request cannot be answered from one group.
    bool AnswerGet(SnmpRequester requester, const SnmpPdu& request, SnmpPdu& response, std::int32_t& errorStatus,
                   std::int32_t& errorIndex, Clock::time_point now);
    SnmpRequesterSnapshots& SnapshotsOf(SnmpRequester requester, Clock::time_point now);
    void DropLeastRecentlyUsed();

    SnmpDataSource& m_source;
    SnmpCommunities m_communities;
    std::chrono::milliseconds m_idleLimit;
    // Declared before the snapshots, whose release it traces.
    SnmpTraceLimiter m_traces;
    std::unordered_map<std::uint64_t, SnmpRequesterSnapshots> m_requesters;
};
