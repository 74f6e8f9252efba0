/*
 * Turns one interferer event into one SNMP message: both public calls hand Send a callback that
 * builds their bindings, and Send does the rest, from parsing the target to a single SendPdu.
 * Nothing carries over between traps, since each gets its own transport, local port and request
 * id. Failures end in TraceDropped, so the caller cannot tell whether a trap left.
 */
#include "traps/BSNMPTrapGenerator.h"

#include "agent/SnmpCommunities.h"
#include "engine/SnmpPdu.h"
#include "engine/SnmpRequestId.h"
#include "engine/SnmpTransport.h"
#include "support/Trace.h"
#include "traps/TrapBindings.h"
#include "traps/TrapTarget.h"

namespace {

void TraceDropped(const char* reason)
{
    BTraceLog(true, kTraceSnmp).Trace("SNMP trap not sent: %s\n", reason);
}

}  // namespace

BSNMPTrapGenerator::BSNMPTrapGenerator(TrapContext& context, SnmpDataSource* session, std::uint16_t targetPort)
    : m_context(context), m_session(session), m_targetPort(targetPort)
{
}

template <typename Build>
void BSNMPTrapGenerator::Send(std::string_view target, Build build)
{
    // Parsed before a transport exists, so a target that does not parse costs no local port.
    const std::optional<SnmpIpAddress> address = ParseTrapTarget(target);
    if (!address) {
        TraceDropped("no valid trap target");
        return;
    }
    try {
        SnmpTransport transport;
        const std::uint16_t localPort = transport.Bind(kFirstLocalPort, true);
        if (localPort == 0) {
            TraceDropped("no free local port");
            return;
        }
        transport.Start();
        SnmpPdu message;
        message.version = SNMP_VERSION_2C;
        message.community = ReadSnmpCommunity(regvalue::kSnmpTrapCommunity);
        message.pduType = snmp_tag::TRAP_V2;
        message.requestId = SnmpNextRequestId();
        // build runs inside the try, so an SnmpException it throws also drops just this trap.
        message.varBinds = build(TrapSourceAddress(*address));
        if (!transport.SendPdu(localPort, *address, m_targetPort, message))
            TraceDropped("sendto failed");
    } catch (const SnmpException& failure) {
        TraceDropped(failure.what());
    }
}

void BSNMPTrapGenerator::SendInterfererAlarm(std::string_view target, const interferAlarmTrackingInfo_tag& entry,
                                             const Interferer& record)
{
    // Capturing by reference works because Send calls the lambda before it returns and does not
    // store it.
    Send(target, [&](const SnmpIpAddress& source) {
        return BuildInterfererAlarmBindings(entry, record, m_session, m_context, source);
    });
}

void BSNMPTrapGenerator::SendAlarmCleared(std::string_view target, const interferAlarmTrackingInfo_tag& entry)
{
    Send(target, [&](const SnmpIpAddress& source) { return BuildAlarmClearedBindings(entry, m_context, source); });
}
