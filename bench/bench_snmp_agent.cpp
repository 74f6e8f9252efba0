// The agent against snmpd, the reference agent, on loopback, serving the same objects: the
// agent's whole tree (its session object, 40 channel rows, 20 interferer rows) written into
// snmpd's configuration. Two loads from one client of ours:
// - 16 requests in flight: answered requests per second for a Get of a cell, a GetNext of an
//   instance and a GetBulk of 10 repetitions on two columns;
// - a whole-tree walk as snmpbulkwalk makes it (GetBulk, max-repetitions 10, one request in
//   flight, each from the last name answered), the agent and snmpd in turn in every iteration.
// The summary after the table gives the ratios.

#include "agent/BSnmpAgent.h"
#include "snmp-agent/SnmpFakeDataSource.h"
#include "agent/SnmpRequestHandler.h"
#include "common/RunningProgram.h"
#include "common/ToolFolder.h"
#include "engine/SnmpCodec.h"
#include "engine/SnmpOid.h"
#include "platform/net/Socket.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <poll.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace net = platform::net;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 40;
constexpr int kInterferers = 20;
constexpr int kInFlight = 16;
constexpr std::int32_t kWalkRepetitions = 10;
constexpr int kRequestsPerRound = 3000;
constexpr std::uint32_t kLoopback = 0x7F000001;
const std::string kColumn = "1.3.6.1.4.1.49307.1.3.1.1.";
const std::string kEnterprise = "1.3.6.1.4.1.49307";

enum class Kind { Get, GetNext, GetBulk };

std::shared_ptr<SnmpFakeDataSource> MakeSource()
{
    auto source = std::make_shared<SnmpFakeDataSource>();
    std::vector<ChannelSummary> rows;
    std::set<std::uint32_t> monitored;
    for (int row = 0; row < kRows; ++row) {
        ChannelSummary summary(row + 1);
        summary.centerFrequencyHz = 2412000000LL + row * 5000000LL;
        summary.wifiPresent = 1;
        summary.measuredDutyCycle = 10 + row;
        summary.inNetworkApPower = -50.5f;
        summary.maxInterferencePower = -70.0f;
        summary.inNetworkApCount = 1;
        summary.signalMargin = 19.5f;
        summary.knownApCount = row % 3;
        summary.otherApCount = row % 5;
        summary.interfererCount = row % 4;
        summary.adHocBssCount = row % 2;
        summary.overlappingBssCount = row % 6;
        rows.push_back(summary);
        monitored.insert(static_cast<std::uint32_t>(row + 1));
    }
    source->SetChannelSummaries(std::move(rows));
    source->SetMonitoredChannels(std::move(monitored));
    std::vector<Interferer> interferers(kInterferers);
    for (int row = 0; row < kInterferers; ++row) {
        interferers[static_cast<std::size_t>(row)].instanceId = 0x100 + static_cast<std::uint64_t>(row);
        interferers[static_cast<std::size_t>(row)].active = 1;
    }
    source->SetInterferers(std::move(interferers));
    source->SetStartTime(1700000000);
    return source;
}

SnmpPdu MakeRequest(Kind kind, std::int32_t requestId)
{
    SnmpPdu request;
    request.community = kDefaultSnmpCommunity;
    request.requestId = requestId;
    const auto add = [&](const std::string& name) {
        SnmpVarBind binding(name);
        binding.SetNullValue();
        request.varBinds.push_back(binding);
    };
    switch (kind) {
    case Kind::Get:
        request.pduType = snmp_tag::GET_REQUEST;
        add(kColumn + "2.5");
        break;
    case Kind::GetNext:
        request.pduType = snmp_tag::GET_NEXT_REQUEST;
        add(kColumn + "2.5");
        break;
    case Kind::GetBulk:
        request.pduType = snmp_tag::GET_BULK_REQUEST;
        request.errorIndex = 10;
        add(kColumn + "1");
        add(kColumn + "2");
        break;
    }
    return request;
}

std::size_t ExpectedBindings(Kind kind) { return kind == Kind::GetBulk ? 20 : 1; }

SnmpPdu WalkRequest(const std::string& from, std::int32_t requestId)
{
    SnmpPdu request;
    request.community = kDefaultSnmpCommunity;
    request.requestId = requestId;
    request.pduType = snmp_tag::GET_BULK_REQUEST;
    request.errorIndex = kWalkRepetitions;
    SnmpVarBind binding(from);
    binding.SetNullValue();
    request.varBinds.push_back(binding);
    return request;
}

// True while a walk from the enterprise goes on with this binding: below the enterprise and not
// past the end.
bool InWalk(const SnmpVarBind& binding)
{
    return binding.type() != snmp_tag::END_OF_MIB_VIEW && binding.name().starts_with(kEnterprise + ".");
}

// snmpd's configuration: every object of the agent's tree with the agent's answer, as override
// lines (an empty string where the agent answers NULL, two octets as NULL's).
std::string SnmpdConfig(SnmpFakeDataSource& source, std::uint16_t port)
{
    std::string config = "agentaddress udp:127.0.0.1:" + std::to_string(port) + "\nrocommunity " +
                         kDefaultSnmpCommunity + "\n";
    SnmpRequestHandler handler(source, {});
    std::string from = kEnterprise;
    for (bool more = true; more;) {
        const std::optional<SnmpPdu> response = handler.Respond({kLoopback, 1}, WalkRequest(from, 1));
        more = false;
        for (const SnmpVarBind& value : response->varBinds) {
            if (!InWalk(value))
                break;
            more = true;
            from = value.name();
            if (value.type() == snmp_tag::GAUGE32)
                config += "override ." + from + " uinteger " + std::to_string(value.AsUnsigned32()) + "\n";
            else if (value.type() == snmp_tag::INTEGER)
                config += "override ." + from + " integer " + std::to_string(value.AsInteger()) + "\n";
            else
                config += "override ." + from + " octet_str \"\"\n";
        }
    }
    return config;
}

std::uint16_t FreePort()
{
    int error = 0;
    const net::Socket socket = net::udpBind(net::Endpoint{kLoopback, 0}, &error);
    return socket.valid() ? net::localEndpoint(socket).port : 0;
}

struct Round {
    std::size_t answered = 0;
    bool wellFormed = true;
    double seconds = 0;
};

// One walk of the whole tree from the enterprise, one request in flight: its requests and bindings.
struct Walk {
    std::size_t requests = 0;
    std::size_t bindings = 0;
    bool complete = false;
    double seconds = 0;
};

Walk WalkTree(const net::Socket& socket, std::uint16_t port)
{
    Walk walk;
    std::vector<std::uint8_t> buffer(65536);
    const net::Endpoint agent{kLoopback, port};
    std::string from = kEnterprise;
    std::int32_t requestId = 1;
    SnmpPdu response;
    const auto start = Clock::now();
    for (;;) {
        const std::vector<std::uint8_t> bytes = EncodeMessage(WalkRequest(from, ++requestId));
        if (!net::sendTo(socket, agent, bytes.data(), bytes.size()))
            return walk;
        ++walk.requests;
        long got = -1;
        do {  // a late answer to an earlier request is passed over
            pollfd ready{socket.fd(), POLLIN, 0};
            if (::poll(&ready, 1, 1000) <= 0)
                return walk;
            got = net::receiveFromNow(socket, buffer.data(), buffer.size(), nullptr);
            try {
                DecodeMessage(buffer.data(), static_cast<std::size_t>(std::max(got, 0L)), response);
            } catch (const SnmpException&) {
                return walk;
            }
        } while (response.requestId != requestId);
        if (response.errorStatus != 0 || response.varBinds.empty())
            return walk;
        for (const SnmpVarBind& binding : response.varBinds) {
            if (!InWalk(binding)) {
                walk.complete = true;
                walk.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                return walk;
            }
            ++walk.bindings;
            from = binding.name();
        }
    }
}

// total requests to port, kInFlight outstanding; a request unanswered for 200 ms is lost.
Round Drive(std::uint16_t port, Kind kind, int total)
{
    Round round;
    int error = 0;
    const net::Socket socket = net::udpBind(net::Endpoint{kLoopback, 0}, &error);
    if (!socket.valid())
        return round;
    net::setReceiveBufferSize(socket, 1 << 20);
    std::vector<std::uint8_t> buffer(65536);
    const net::Endpoint agent{kLoopback, port};
    int sent = 0;
    int outstanding = 0;
    bool checked = false;
    const auto start = Clock::now();
    while (sent < total || outstanding > 0) {
        while (outstanding < kInFlight && sent < total) {
            const std::vector<std::uint8_t> bytes = EncodeMessage(MakeRequest(kind, 1000 + sent));
            if (net::sendTo(socket, agent, bytes.data(), bytes.size()))
                ++outstanding;
            ++sent;
        }
        pollfd ready{socket.fd(), POLLIN, 0};
        if (::poll(&ready, 1, 200) <= 0) {
            outstanding = 0;  // lost
            continue;
        }
        for (;;) {
            const long got = net::receiveFromNow(socket, buffer.data(), buffer.size(), nullptr);
            if (got <= 0)
                break;
            ++round.answered;
            --outstanding;
            if (!checked) {
                // One answer per round is looked at: the rest only counted.
                SnmpPdu response;
                try {
                    DecodeMessage(buffer.data(), static_cast<std::size_t>(got), response);
                    round.wellFormed = response.errorStatus == 0 && response.varBinds.size() == ExpectedBindings(kind);
                } catch (const SnmpException&) {
                    round.wellFormed = false;
                }
                checked = true;
            }
        }
    }
    round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return round;
}

// The agent and snmpd, started once for the whole run; snmpd is ended by its pid.
class Peers {
public:
    Peers()
    {
        m_source = MakeSource();
        SnmpAgentOptions options;
        options.bindAddress = {127, 0, 0, 1};
        for (int attempt = 0; attempt < 5 && !m_agent; ++attempt)
            m_agent = BSnmpAgent::Create(FreePort(), m_source, {}, options);
        StartSnmpd();
    }
    std::uint16_t AgentPort() const { return m_agent ? static_cast<std::uint16_t>(m_agent->GetPort()) : 0; }
    std::uint16_t SnmpdPort() const { return m_snmpdPort; }

private:
    void StartSnmpd()
    {
        m_snmpdPort = FreePort();
        const fs::path config = m_tools.path() / "snmpd.conf";
        std::ofstream(config) << SnmpdConfig(*m_source, m_snmpdPort);

        m_snmpd.emplace(std::vector<std::string>{"snmpd", "-f", "-C", "-c", config.string(), "-Ln", "-m", ""},
                        m_tools.Options(), "/dev/null", "/dev/null");
        if (!m_snmpd->started())
            return;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline && Drive(m_snmpdPort, Kind::Get, 1).answered == 0) {
        }
    }

    testcommon::ToolFolder m_tools;
    std::shared_ptr<SnmpFakeDataSource> m_source;
    std::unique_ptr<BSnmpAgent> m_agent;
    std::uint16_t m_snmpdPort = 0;
    std::optional<testcommon::RunningProgram> m_snmpd;  // ends before its folder goes
};

Peers& ThePeers()
{
    static Peers peers;
    return peers;
}

// Answered requests per second of each benchmark, for the summary.
std::map<std::string, double>& Rates()
{
    static std::map<std::string, double> rates;
    return rates;
}

void Load(benchmark::State& state, Kind kind, bool reference, const std::string& key)
{
    const std::uint16_t port = reference ? ThePeers().SnmpdPort() : ThePeers().AgentPort();
    if (port == 0 || (reference && Drive(port, Kind::Get, 1).answered == 0)) {
        state.SkipWithError(reference ? "snmpd did not start (is it installed?)" : "the agent did not start");
        return;
    }
    std::size_t answered = 0;
    double seconds = 0;
    for (auto _ : state) {
        const Round round = Drive(port, kind, kRequestsPerRound);
        if (!round.wellFormed) {
            state.SkipWithError("an answer was not the expected response");
            return;
        }
        answered += round.answered;
        seconds += round.seconds;
    }
    state.counters["answered/s"] = benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(state.iterations() * kRequestsPerRound) - static_cast<double>(answered);
    Rates()[key] = seconds > 0 ? static_cast<double>(answered) / seconds : 0;
}

// Each iteration walks the whole tree on the agent and then on snmpd, so that both see the same
// moment of the machine's load; the counters are requests per second of each.
void WalkBoth(benchmark::State& state)
{
    const std::uint16_t ports[] = {ThePeers().AgentPort(), ThePeers().SnmpdPort()};
    int error = 0;
    const net::Socket socket = net::udpBind(net::Endpoint{kLoopback, 0}, &error);
    if (ports[0] == 0 || ports[1] == 0 || !socket.valid()) {
        state.SkipWithError("the agent or snmpd did not start (is snmpd installed?)");
        return;
    }
    Walk totals[2];
    for (auto _ : state) {
        for (int peer = 0; peer < 2; ++peer) {
            const Walk walk = WalkTree(socket, ports[peer]);
            if (!walk.complete) {
                state.SkipWithError(peer == 0 ? "the agent's walk did not end" : "snmpd's walk did not end");
                return;
            }
            totals[peer].requests += walk.requests;
            totals[peer].bindings = walk.bindings;
            totals[peer].seconds += walk.seconds;
        }
    }
    if (totals[0].bindings != totals[1].bindings) {
        state.SkipWithError("the agent and snmpd walked different numbers of objects");
        return;
    }
    const double agent = static_cast<double>(totals[0].requests) / totals[0].seconds;
    const double snmpd = static_cast<double>(totals[1].requests) / totals[1].seconds;
    state.counters["bindings"] = static_cast<double>(totals[0].bindings);
    state.counters["agent_req/s"] = agent;
    state.counters["snmpd_req/s"] = snmpd;
    state.counters["ratio"] = agent / snmpd;
    Rates()["BulkWalkTree/agent"] = agent;
    Rates()["BulkWalkTree/snmpd"] = snmpd;
}

void Register(const char* name, Kind kind)
{
    for (const bool reference : {false, true}) {
        const std::string key = std::string(name) + (reference ? "/snmpd" : "/agent");
        benchmark::RegisterBenchmark(key.c_str(), Load, kind, reference, key)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register("Get", Kind::Get);
    Register("GetNext", Kind::GetNext);
    Register("GetBulk10x2", Kind::GetBulk);
    benchmark::RegisterBenchmark("BulkWalkTree/agent+snmpd", WalkBoth)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // No stated goal: the target is set here, the agent answering at least half the requests a
    // second that snmpd answers for the same objects.
    std::fprintf(stderr, "\nanswered requests per second\n");
    for (const char* name : {"Get", "GetNext", "GetBulk10x2", "BulkWalkTree"})
        PrintRatioVerdict(std::string(name) + " agent", FoundFigure(Rates(), std::string(name) + "/agent"), "snmpd",
                          FoundFigure(Rates(), std::string(name) + "/snmpd"), 0.5, Bound::AtLeast,
                          FigureUnit::PerSecond);
    return 0;
}
