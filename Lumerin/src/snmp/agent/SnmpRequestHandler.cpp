#include "agent/SnmpRequestHandler.h"

#include "agent/SnmpMibGroups.h"
#include "engine/SnmpCodec.h"
#include "support/Trace.h"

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

bool SnmpRequestHandler::CheckRequest(const SnmpPdu& request) const
{
    if (request.version != SNMP_VERSION_2C) {
        BTraceLog(true, kTraceSnmp).Trace("Non-SNMPv2C packet received and discarded.\n");
        return false;
    }
    // Answering responses, traps or reports would let two agents, or one spoofed datagram,
    // keep each other busy for ever.
    if (!IsAnsweredType(request.pduType)) {
        BTraceLog(true, kTraceSnmp).Trace("Non-request PDU 0x%02X received and discarded.\n", request.pduType);
        return false;
    }
    const std::string& wanted = request.pduType == SET_REQUEST ? m_communities.write : m_communities.read;
    if (request.community != wanted) {
        BTraceLog(true, kTraceSnmp).Trace("Authentication failure.\n");
        return false;
    }
    return true;
}

BSnmpBuffer* SnmpRequestHandler::Dispatch(std::uint32_t requester, const SnmpPdu& request, std::int32_t& errorStatus,
                                          std::int32_t& errorIndex, Clock::time_point now)
{
    if (request.pduType == SET_REQUEST) {
        errorStatus = snmp_error::kNotWritable;
        return nullptr;
    }
    if (request.varBinds.empty()) {
        errorStatus = snmp_error::kNoSuchName;
        errorIndex = 0;
        return nullptr;
    }
    const SnmpMibGroup* group = FindMibGroup(request.varBinds.front().name());
    if (group == nullptr) {
        errorStatus = snmp_error::kNoSuchName;
        errorIndex = 1;
        return nullptr;
    }
    for (std::size_t i = request.varBinds.size(); i-- > 1;) {
        if (!IsUnderPrefix(request.varBinds[i].name(), group->prefix)) {
            errorStatus = snmp_error::kNoSuchName;
            errorIndex = static_cast<std::int32_t>(i + 1);
            return nullptr;
        }
    }

    auto found = m_buffers.find(requester);
    if (found != m_buffers.end() && found->second->GetPrefix() != group->prefix) {
        m_buffers.erase(found);
        found = m_buffers.end();
    }
    if (found == m_buffers.end()) {
        std::unique_ptr<BSnmpBuffer> created = group->create(m_source);
        created->SetLastUse(now);
        if (m_buffers.size() >= kMaxRequesters)
            DropLeastRecentlyUsed();
        found = m_buffers.emplace(requester, std::move(created)).first;
    }
    BSnmpBuffer& buffer = *found->second;
    if (!buffer.Prepare(request, errorIndex)) {
        errorStatus = snmp_error::kNoSuchName;
        return nullptr;
    }
    buffer.SetLastUse(now);
    return &buffer;
}

void SnmpRequestHandler::DropLeastRecentlyUsed()
{
    const auto oldest = std::min_element(m_buffers.begin(), m_buffers.end(), [](const auto& a, const auto& b) {
        return a.second->GetLastUse() < b.second->GetLastUse();
    });
    if (oldest != m_buffers.end())
        m_buffers.erase(oldest);
}

std::optional<SnmpPdu> SnmpRequestHandler::Respond(std::uint32_t requester, const SnmpPdu& request,
                                                   Clock::time_point now)
{
    if (!CheckRequest(request))
        return std::nullopt;
    std::int32_t errorStatus = 0;
    std::int32_t errorIndex = 0;
    BSnmpBuffer* buffer = Dispatch(requester, request, errorStatus, errorIndex, now);

    SnmpPdu response;
    if (errorStatus != 0) {
        response = request;
    } else {
        response.version = request.version;
        response.community = request.community;
        response.requestId = request.requestId;
        if (buffer != nullptr)
            buffer->Fill(request, response);
    }
    response.pduType = RESPONSE;
    response.errorStatus = errorStatus;
    response.errorIndex = errorIndex;
    return response;
}

void SnmpRequestHandler::SweepIdle(Clock::time_point now)
{
    std::erase_if(m_buffers, [this, now](const auto& entry) { return now - entry.second->GetLastUse() >= m_idleLimit; });
}

const BSnmpBuffer* SnmpRequestHandler::FindBuffer(std::uint32_t requester) const
{
    const auto found = m_buffers.find(requester);
    return found == m_buffers.end() ? nullptr : found->second.get();
}

std::vector<std::uint8_t> SnmpRequestHandler::EncodeResponse(SnmpPdu& response)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeMessage(response);
    } catch (const SnmpException&) {
        bytes.clear();  // beyond the work buffer or a single item's length: too big as well
    }
    if (bytes.empty() || bytes.size() > kMaxResponseBytes) {
        response.varBinds.clear();
        response.errorStatus = snmp_error::kTooBig;
        response.errorIndex = 0;
        bytes = EncodeMessage(response);
    }
    return bytes;
}
