/*
 * Turns one decoded request into a response or into silence. Respond runs the checks first, then
 * refuses a Set, answers a Get through AnswerGet from a single group, and hands GetNext and
 * GetBulk to a walk over the requester's snapshots. Those snapshots live in m_requesters under the
 * requester's key, and their last-use times decide both who is evicted from a full map and what
 * SweepIdle removes. EncodeResponse is a separate step that makes the bytes and puts a tooBig
 * error in place of a response that does not fit.
 */
#include "agent/SnmpRequestHandler.h"

#include "agent/SnmpMibGroups.h"
#include "agent/SnmpWalk.h"
#include "engine/SnmpCodec.h"

#include <algorithm>

namespace {

using namespace snmp_tag;

bool IsAnsweredType(std::uint8_t type)
{
    return type == GET_REQUEST || type == GET_NEXT_REQUEST || type == GET_BULK_REQUEST || type == SET_REQUEST;
}

}  // namespace

SnmpRequestHandler::SnmpRequestHandler(SnmpDataSource& source, SnmpCommunities communities,
                                       std::chrono::milliseconds idleLimit)
    : m_source(source), m_communities(std::move(communities)), m_idleLimit(idleLimit)
{
}

SnmpRequestHandler::~SnmpRequestHandler() = default;

bool SnmpRequestHandler::CheckRequest(const SnmpPdu& request)
{
    if (request.version != SNMP_VERSION_2C) {
        m_traces.Trace("Non-SNMPv2C packet received and discarded.\n");
        return false;
    }
    // Answering responses, traps or reports would let two agents, or one spoofed datagram,
    // keep each other busy for ever.
    if (!IsAnsweredType(request.pduType)) {
        m_traces.Trace("Non-request PDU 0x%02X received and discarded.\n", request.pduType);
        return false;
    }
    // A Set must carry the write community, the other answered types the read one; the write
    // community does not open reads unless the two are equal.
    const std::string& wanted = request.pduType == SET_REQUEST ? m_communities.write : m_communities.read;
    if (request.community != wanted) {
        m_traces.Trace("Authentication failure.\n");
        return false;
    }
    return true;
}

// Finds or makes the requester's entry and readies it for a request at now. Eviction comes before
// insertion, so the new entry is never the victim and the map never grows past kMaxRequesters. The
// returned reference holds until the entry is erased, since an unordered_map does not move its
// elements.
SnmpRequesterSnapshots& SnmpRequestHandler::SnapshotsOf(SnmpRequester requester, Clock::time_point now)
{
    auto found = m_requesters.find(requester.Key());
    if (found == m_requesters.end()) {
        if (m_requesters.size() >= kMaxRequesters)
            DropLeastRecentlyUsed();
        found = m_requesters.emplace(requester.Key(), SnmpRequesterSnapshots(now)).first;
    }
    found->second.BeginRequest(now);
    return found->second;
}

bool SnmpRequestHandler::AnswerGet(SnmpRequester requester, const SnmpPdu& request, SnmpPdu& response,
                                   std::int32_t& errorStatus, std::int32_t& errorIndex, Clock::time_point now)
{
    // Set ahead of the checks, so that each early return below reports it; it is cleared once the
    // buffer is prepared.
    errorStatus = snmp_error::kNoSuchName;
    const std::span<const SnmpMibGroup> groups = SnmpMibGroups();
    const SnmpMibGroup* group = FindMibGroup(request.varBinds.front().name());
    if (group == nullptr) {
        errorIndex = 1;
        return false;
    }
    // Runs from the back, so with several strays the last one is reported: of four names with the
    // second and fourth outside the group, errorIndex is 4. Index 0 chose the group and needs no
    // check.
    for (std::size_t i = request.varBinds.size(); i-- > 1;) {
        if (!IsUnderPrefix(request.varBinds[i].name(), group->prefix)) {
            errorIndex = static_cast<std::int32_t>(i + 1);
            return false;
        }
    }
    // Reached only when all names share the group, so a request refused above neither makes an
    // entry nor evicts another requester's.
    SnmpRequesterSnapshots& snapshots = SnapshotsOf(requester, now);
    const auto slot = static_cast<std::size_t>(group - groups.data());
    snapshots.KeepOnly(slot);
    BSnmpBuffer& buffer = snapshots.Use(slot, m_source, m_traces);
    if (!buffer.Prepare(request, errorIndex))
        return false;
    snapshots.SetLastUse(now);
    errorStatus = 0;
    buffer.Fill(response);
    return true;
}

void SnmpRequestHandler::DropLeastRecentlyUsed()
{
    const auto oldest = std::min_element(m_requesters.begin(), m_requesters.end(), [](const auto& a, const auto& b) {
        return a.second.GetLastUse() < b.second.GetLastUse();
    });
    if (oldest != m_requesters.end())
        m_requesters.erase(oldest);
}

std::optional<SnmpPdu> SnmpRequestHandler::Respond(SnmpRequester requester, const SnmpPdu& request,
                                                   Clock::time_point now)
{
    if (!CheckRequest(request))
        return std::nullopt;
    SnmpPdu response;
    response.version = request.version;
    response.community = request.community;
    response.requestId = request.requestId;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
    if (request.pduType == SET_REQUEST) {
        // Refused without a look at the bindings, so errorIndex stays 0 and no snapshot is made or
        // touched.
        errorStatus = snmp_error::kNotWritable;
    } else if (request.varBinds.empty()) {
        errorStatus = snmp_error::kNoSuchName;
    } else if (request.pduType == GET_REQUEST) {
        AnswerGet(requester, request, response, errorStatus, errorIndex, now);
    } else {
        SnmpRequesterSnapshots& snapshots = SnapshotsOf(requester, now);
        SnmpWalk(snapshots, m_source, m_traces).Answer(request, response);
        snapshots.KeepOnlyRead();
        snapshots.SetLastUse(now);
    }
    if (errorStatus != 0)
        response = request;  // an error answers with the request's own bindings and values
    // These three are set after the copy above, which also brings over the request's PDU type and,
    // for a GetBulk, the non-repeaters and max-repetitions held in the two error fields.
    response.pduType = RESPONSE;
    response.errorStatus = errorStatus;
    response.errorIndex = errorIndex;
    return response;
}

void SnmpRequestHandler::SweepIdle(Clock::time_point now)
{
    // An entry idle for exactly the limit goes too, and its snapshots are released with it.
    std::erase_if(m_requesters,
                  [this, now](const auto& entry) { return now - entry.second.GetLastUse() >= m_idleLimit; });
}

std::vector<std::string_view> SnmpRequestHandler::GetSnapshotGroups(SnmpRequester requester) const
{
    std::vector<std::string_view> prefixes;
    const auto found = m_requesters.find(requester.Key());
    if (found == m_requesters.end())
        return prefixes;
    for (std::size_t slot = 0; slot < snmp_mib::kGroupCount; ++slot) {
        if (const BSnmpBuffer* buffer = found->second.Find(slot))
            prefixes.push_back(buffer->GetPrefix());
    }
    return prefixes;
}

std::vector<std::uint8_t> SnmpRequestHandler::EncodeResponse(SnmpPdu& response)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeMessage(response);
    } catch (const SnmpException&) {
        bytes.clear();  // beyond the work buffer or a single item's length: too big as well
    }
    // The limit of 65507 is 65535 less 20 bytes of IPv4 header and 8 of UDP header. The response
    // itself is changed here, so the caller sees the tooBig status as well as the shorter bytes.
    if (bytes.empty() || bytes.size() > kMaxResponseBytes) {
        response.varBinds.clear();
        response.errorStatus = snmp_error::kTooBig;
        response.errorIndex = 0;
        bytes = EncodeMessage(response);
    }
    return bytes;
}
