#pragma once
// The agent's answer to one decoded request, without sockets or threads: the checks, the
// choice of the requester's group snapshot, the response, and the sweep of idle snapshots.
// The worker thread alone uses it.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpCommunities.h"
#include "engine/SnmpPdu.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class SnmpDataSource;

namespace snmp_error {
constexpr std::int32_t kTooBig = 1;
constexpr std::int32_t kNoSuchName = 2;
constexpr std::int32_t kNotWritable = 17;
}  // namespace snmp_error

class SnmpRequestHandler {
public:
    using Clock = BSnmpBuffer::Clock;

    // A snapshot unused this long is dropped.
    static constexpr std::chrono::seconds kIdleLimit{15};
    // Snapshots kept at most; the least recently used goes first.
    static constexpr std::size_t kMaxRequesters = 1024;
    // The largest UDP payload over IPv4.
    static constexpr std::size_t kMaxResponseBytes = 65507;

    SnmpRequestHandler(SnmpDataSource& source, SnmpCommunities communities,
                       std::chrono::milliseconds idleLimit = kIdleLimit);
    ~SnmpRequestHandler();
    SnmpRequestHandler(const SnmpRequestHandler&) = delete;
    SnmpRequestHandler& operator=(const SnmpRequestHandler&) = delete;

    // Version, PDU type and community; false (with its trace line) means no answer.
    bool CheckRequest(const SnmpPdu& request) const;
    // The requester's snapshot of the request's group, prepared for the request; null with
    // errorStatus and errorIndex set when the request cannot be answered from one.
    BSnmpBuffer* Dispatch(std::uint32_t requester, const SnmpPdu& request, std::int32_t& errorStatus,
                          std::int32_t& errorIndex, Clock::time_point now);
    // The Response to a request from requester (an IPv4 address in host order); nothing when
    // the request gets no answer.
    std::optional<SnmpPdu> Respond(std::uint32_t requester, const SnmpPdu& request,
                                   Clock::time_point now = Clock::now());
    // Drops the snapshots unused for the idle limit.
    void SweepIdle(Clock::time_point now);

    std::size_t GetBufferCount() const { return m_buffers.size(); }
    const BSnmpBuffer* FindBuffer(std::uint32_t requester) const;

    // The response's bytes; a response above kMaxResponseBytes (or beyond the encoder) becomes
    // tooBig without bindings.
    static std::vector<std::uint8_t> EncodeResponse(SnmpPdu& response);

private:
    void DropLeastRecentlyUsed();

    SnmpDataSource& m_source;
    SnmpCommunities m_communities;
    std::chrono::milliseconds m_idleLimit;
    std::unordered_map<std::uint32_t, std::unique_ptr<BSnmpBuffer>> m_buffers;
};
