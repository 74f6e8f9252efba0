/*
 * Answers SNMP requests on a thread of its own. Each agent object owns a transport, a request
 * handler and a worker, which loops through receive, decode, respond, encode and send, and sweeps
 * idle snapshots in between. The static operations manage one shared agent under g_lock; they need
 * SetHost first, since port, data source and communities come from the host. Once the worker runs,
 * the datagram and request buffers belong to it; other threads reach it through the stop flag and
 * the transport's wake-up.
 */
#include "agent/BSnmpAgent.h"

#include "engine/SnmpAddress.h"
#include "engine/SnmpCodec.h"
#include "support/Trace.h"

#include <cerrno>
#include <mutex>
#include <system_error>

namespace {

// Stands in for a session that gives nothing: every table is empty.
class EmptyDataSource : public SnmpDataSource {
public:
    std::unique_ptr<SnmpChannelSummaryFeed> OpenChannelSummaries() override { return nullptr; }
    std::unique_ptr<SnmpInterfererFeed> OpenInterferers() override { return nullptr; }
    std::uint32_t GetStartTime() override { return 0; }
    bool IsMonitoredChannel(std::uint32_t) override { return false; }
};

// The console's agent and what it needs. The static operations belong to the GUI thread; the
// lock only keeps a stray caller from tearing them. Recursive, as a host may ask IsRunning.
std::recursive_mutex g_lock;
std::unique_ptr<BSnmpAgent> g_agent;
std::shared_ptr<SnmpAgentHost> g_host;
// Set by Shutdown and not cleared again.
bool g_shutDown = false;

void Trace(const char* text) { BTraceLog(true, kTraceSnmp).Trace("%s", text); }

}  // namespace

// The handler is built on a reference to *m_source, so m_source must stay declared before
// m_handler. A null source is replaced by the empty one, so that reference is valid.
BSnmpAgent::BSnmpAgent(std::shared_ptr<SnmpDataSource> source, SnmpCommunities communities,
                       const SnmpAgentOptions& options)
    : m_source(source ? std::move(source) : std::make_shared<EmptyDataSource>()),
      m_handler(std::make_unique<SnmpRequestHandler>(*m_source, std::move(communities), options.idleLimit)),
      m_options(options)
{
    Trace("BSnmpAgent Creation.\n");
}

BSnmpAgent::~BSnmpAgent()
{
    // The order matters: raise the flag, wake the worker out of its wait, join it, and then drop
    // the handler it was using, while the source is still alive. If binding failed there is no
    // worker to join.
    m_stop.store(true, std::memory_order_release);
    if (m_worker.joinable()) {
        m_transport.Wake();
        m_worker.join();
    }
    m_handler.reset();
    Trace("BSnmpAgent Released.\n");
}

std::unique_ptr<BSnmpAgent> BSnmpAgent::Create(int port, std::shared_ptr<SnmpDataSource> source,
                                               SnmpCommunities communities, const SnmpAgentOptions& options)
{
    if (port < 1 || port > 0xFFFF) {
        BTraceLog(true, kTraceSnmp).Trace("Request port %d is not a valid port.\n", port);
        return nullptr;
    }
    try {
        std::unique_ptr<BSnmpAgent> agent(new BSnmpAgent(std::move(source), std::move(communities), options));
        if (!agent->Bind(port))
            return nullptr;
        // The worker waits on the socket itself: no hand-over between threads per request.
        agent->m_transport.Start(SnmpReceiveMode::Caller);
        // Started last, when the port is bound and the transport set up, because the worker uses
        // them at once. If anything here throws, the unique_ptr destroys the half-started agent
        // and the caller gets null.
        agent->m_worker = std::thread(&BSnmpAgent::Work, agent.get());
        return agent;
    } catch (const SnmpException& e) {
        BTraceLog(true, kTraceSnmp).Trace("BSnmpAgent could not start (SNMP exception %d).\n", e.code());
    } catch (const std::exception& e) {
        BTraceLog(true, kTraceSnmp).Trace("BSnmpAgent could not start: %s\n", e.what());
    }
    return nullptr;
}

bool BSnmpAgent::Bind(int port)
{
    m_transport.SetBindAddress(m_options.bindAddress);
    int error = 0;
    // Exactly the configured port: managers are told where to ask.
    if (m_transport.Bind(static_cast<std::uint16_t>(port), false, &error) != 0) {
        m_port = port;
        return true;
    }
    if (error == EACCES || error == EPERM)
        BTraceLog(true, kTraceSnmp).Trace("Request port %d is not permitted.\n", port);
    else
        BTraceLog(true, kTraceSnmp).Trace("Request port %d is in use.\n", port);
    m_port = -1;
    return false;
}

void BSnmpAgent::Work()
{
    auto lastSweep = BSnmpBuffer::Clock::now();
    while (!m_stop.load(std::memory_order_acquire)) {
        AnswerOne();
        // By elapsed time: steady traffic must not keep idle snapshots alive.
        const auto now = BSnmpBuffer::Clock::now();
        // With the default options a quiet worker comes round about every 250 ms, so roughly each
        // fourth round sweeps; under load many requests pass between two sweeps.
        if (now - lastSweep >= m_options.sweepInterval) {
            m_handler->SweepIdle(now);
            m_handler->Traces().Flush(now);
            lastSweep = now;
        }
    }
}

// Handles at most one request and lets no exception out, since one leaving the thread function
// would end the whole program. A timeout or a request without a response simply returns.
void BSnmpAgent::AnswerOne()
{
    SnmpTraceLimiter& traces = m_handler->Traces();
    // The request object is reused. A DECODE_FAILED left from an earlier packet would make a later
    // failure, such as one in sending, be traced as a malformed packet.
    m_request.flags = 0;
    try {
        if (!m_transport.Receive(m_datagram, m_options.receiveTimeout))
            return;
        DecodeMessage(m_datagram.bytes.data(), m_datagram.bytes.size(), m_request);
        const SnmpRequester requester{HostOrderAddress(m_datagram.sourceAddress), m_datagram.sourcePort};
        std::optional<SnmpPdu> response = m_handler->Respond(requester, m_request);
        if (!response)
            return;
        const std::vector<std::uint8_t> bytes = SnmpRequestHandler::EncodeResponse(*response);
        // From the address the request reached: a manager on a connected socket, or behind a
        // stateful firewall, takes answers from no other.
        m_transport.SendFrom(m_datagram.localPort, m_datagram.localAddress, m_datagram.sourceAddress,
                             m_datagram.sourcePort, bytes.data(), bytes.size());
    } catch (const SnmpException& e) {
        if ((m_request.flags & SnmpPdu::DECODE_FAILED) != 0)
            traces.Trace("Malformed packet received and discarded.\n");
        else
            traces.Trace("Request not answered (SNMP exception %d).\n", e.code());
    } catch (const std::exception& e) {
        traces.Trace("Request not answered: %s\n", e.what());
    } catch (...) {
        traces.Trace("Request not answered.\n");
    }
}

bool BSnmpAgent::Start()
{
    const std::lock_guard lock(g_lock);
    if (g_agent)
        return true;
    if (g_shutDown) {
        Trace("BSnmpAgent not started: the console is shutting down.\n");
        return false;
    }
    if (!g_host)
        return false;
    // A copy keeps the host alive through the calls below, even if one of them replaces it through
    // SetHost on this thread.
    const std::shared_ptr<SnmpAgentHost> host = g_host;
    g_agent = Create(host->GetAgentSettings().port, host->GetDataSource(), host->GetCommunities());
    return g_agent != nullptr;
}

void BSnmpAgent::Stop()
{
    const std::lock_guard lock(g_lock);
    // The destructor joins the worker while g_lock is held, so code running on the worker must not
    // call these static operations: each would wait for the other.
    g_agent.reset();
}

void BSnmpAgent::ApplySettings()
{
    const std::lock_guard lock(g_lock);
    if (!g_host)
        return;
    const SnmpAgentSettings settings = g_host->GetAgentSettings();
    if (!settings.enabled) {
        Stop();
        return;
    }
    // Running on port 161 with 161 configured changes nothing; with 1161 configured the agent is
    // stopped and a new one started. If the new port cannot be bound, no agent is left running.
    if (g_agent && g_agent->GetPort() == settings.port)
        return;
    Stop();
    Start();
}

void BSnmpAgent::SetActive(bool active)
{
    const std::lock_guard lock(g_lock);
    if (!active) {
        Stop();
        return;
    }
    // Becoming active while the sensor is not live leaves the agent as it is.
    if (IsSensorLive())
        ApplySettings();
}

bool BSnmpAgent::IsRunning()
{
    const std::lock_guard lock(g_lock);
    return g_agent != nullptr;
}

bool BSnmpAgent::IsSensorLive()
{
    const std::lock_guard lock(g_lock);
    return g_host && g_host->IsLive();
}

int BSnmpAgent::GetRunningPort()
{
    const std::lock_guard lock(g_lock);
    return g_agent ? g_agent->GetPort() : -1;
}

void BSnmpAgent::Shutdown()
{
    const std::lock_guard lock(g_lock);
    // Raised under the same lock that Start takes, so no start can slip in between the flag and
    // the stop.
    g_shutDown = true;
    Stop();
}

void BSnmpAgent::SetHost(std::shared_ptr<SnmpAgentHost> host)
{
    const std::lock_guard lock(g_lock);
    // Neither starts nor stops an agent; a running one keeps the data source it was created with.
    g_host = std::move(host);
}
