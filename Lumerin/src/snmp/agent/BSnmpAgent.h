#pragma once
// The console's SNMPv2c agent: one worker thread that receives requests on the request port
// and answers them from per-requester snapshots of the session's data. At most one agent runs;
// the static operations start, stop and adjust it on the GUI thread.

#include "agent/SnmpAgentHost.h"
#include "agent/SnmpRequestHandler.h"
#include "engine/SnmpTransport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

struct SnmpAgentOptions {
    // How long the worker waits for a request before it looks at its stop flag again.
    std::chrono::milliseconds receiveTimeout{250};
    // How often idle snapshots are swept and held-back trace lines counted.
    std::chrono::milliseconds sweepInterval{1000};
    // A requester's snapshot unused this long is dropped.
    std::chrono::milliseconds idleLimit{SnmpRequestHandler::kIdleLimit};
    // The request port's local address; any address unless set.
    SnmpIpAddress bindAddress{};
};

class BSnmpAgent {
public:
    // The console's agent. Start: true when it runs, already or now. Stop: stops it and
    // returns after its worker joined and its snapshots closed. ApplySettings: follows
    // SNMPAgentEnabled and SNMPAgentPort, restarting the agent on a new port. SetActive: the
    // session's running state; true applies the settings only while the sensor is live.
    static bool Start();
    static void Stop();
    static void ApplySettings();
    static void SetActive(bool active);
    static bool IsRunning();
    // The host reports the sensor live; false without a host.
    static bool IsSensorLive();
    // The running agent's port; -1 when none runs.
    static int GetRunningPort();
    // Stops the agent for good: later Starts are refused. The console calls it before its exit
    // save, whose settings Write would otherwise start the agent again.
    static void Shutdown();
    // The console's services; the agent starts only with a host.
    static void SetHost(std::shared_ptr<SnmpAgentHost> host);

    // An agent of its own on port, or null (with its trace line) when the port is outside
    // 1-65535 or cannot be bound.
    static std::unique_ptr<BSnmpAgent> Create(int port, std::shared_ptr<SnmpDataSource> source,
                                              SnmpCommunities communities, const SnmpAgentOptions& options = {});

    virtual ~BSnmpAgent();
    BSnmpAgent(const BSnmpAgent&) = delete;
    BSnmpAgent& operator=(const BSnmpAgent&) = delete;

    int GetPort() const { return m_port; }

private:
    BSnmpAgent(std::shared_ptr<SnmpDataSource> source, SnmpCommunities communities, const SnmpAgentOptions& options);
    bool Bind(int port);
    void Work();
    void AnswerOne();

    std::shared_ptr<SnmpDataSource> m_source;
    std::unique_ptr<SnmpRequestHandler> m_handler;
    SnmpAgentOptions m_options;
    int m_port = -1;
    SnmpTransport m_transport;
    // The worker's request in hand, reused so that a request costs no new buffers.
    SnmpDatagram m_datagram;
    SnmpPdu m_request;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
