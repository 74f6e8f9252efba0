// Cost of encoding and decoding SNMP messages of realistic shapes, each beside a plain memcpy
// of the same bytes: "<case>/encode" and "<case>/decode" against "<case>/memcpy".

#include "engine/SnmpCodec.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A GetRequest as a manager sends it: one name, a NULL value.
SnmpPdu getRequest() {
    SnmpPdu pdu;
    pdu.community = "public";
    pdu.requestId = 0x4E4C304D;
    SnmpVarBind b("1.3.6.1.2.1.1.3.0");
    b.SetNullValue();
    pdu.AddVarBind(b);
    return pdu;
}

// A GetBulk response over a table: rows of counters, gauges, a name text and an address.
SnmpPdu tableResponse(int rows) {
    SnmpPdu pdu;
    pdu.community = "public";
    pdu.pduType = snmp_tag::RESPONSE;
    pdu.requestId = 1234567;
    for (int row = 1; row <= rows; ++row) {
        const std::string index = "." + std::to_string(row);
        SnmpVarBind counter("1.3.6.1.4.1.49307.1.3.1.2" + index);
        counter.SetUnsigned32(snmp_tag::COUNTER32, 3000000000u + static_cast<unsigned>(row));
        SnmpVarBind gauge("1.3.6.1.4.1.49307.1.3.1.3" + index);
        gauge.SetUnsigned32(snmp_tag::GAUGE32, static_cast<unsigned>(row * 17));
        SnmpVarBind name("1.3.6.1.4.1.49307.1.3.1.4" + index);
        name.SetOctetString("Channel " + std::to_string(row) + " 2412 MHz");
        SnmpVarBind level("1.3.6.1.4.1.49307.1.3.1.5" + index);
        level.SetInteger(-87 + row % 40);
        SnmpVarBind address("1.3.6.1.4.1.49307.1.3.1.6" + index);
        address.SetIpAddress({10, 0, static_cast<std::uint8_t>(row >> 8), static_cast<std::uint8_t>(row)});
        for (const SnmpVarBind* b : {&counter, &gauge, &name, &level, &address})
            pdu.AddVarBind(*b);
    }
    return pdu;
}

void encode(benchmark::State& state, const SnmpPdu& pdu) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = EncodeMessage(pdu);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void decode(benchmark::State& state, const SnmpPdu& pdu) {
    const std::vector<std::uint8_t> wire = EncodeMessage(pdu);
    SnmpPdu out;
    for (auto _ : state) {
        DecodeMessage(wire.data(), wire.size(), out);
        benchmark::DoNotOptimize(out.varBinds.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

// The baseline: moving the same bytes into a fresh array, as a datagram copy would.
void copy(benchmark::State& state, const SnmpPdu& pdu) {
    const std::vector<std::uint8_t> wire = EncodeMessage(pdu);
    for (auto _ : state) {
        std::vector<std::uint8_t> out(wire.size());
        std::memcpy(out.data(), wire.data(), wire.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

const SnmpPdu GET_REQUEST = getRequest();
const SnmpPdu TABLE_10 = tableResponse(10);
const SnmpPdu TABLE_200 = tableResponse(200);

BENCHMARK_CAPTURE(encode, GetRequest/encode, GET_REQUEST);
BENCHMARK_CAPTURE(decode, GetRequest/decode, GET_REQUEST);
BENCHMARK_CAPTURE(copy, GetRequest/memcpy, GET_REQUEST);
BENCHMARK_CAPTURE(encode, Table10Rows/encode, TABLE_10);
BENCHMARK_CAPTURE(decode, Table10Rows/decode, TABLE_10);
BENCHMARK_CAPTURE(copy, Table10Rows/memcpy, TABLE_10);
BENCHMARK_CAPTURE(encode, Table200Rows/encode, TABLE_200);
BENCHMARK_CAPTURE(decode, Table200Rows/decode, TABLE_200);
BENCHMARK_CAPTURE(copy, Table200Rows/memcpy, TABLE_200);

// No stated goal: the target is set here. Encoding and decoding walk every variable binding
// and allocate its value, so each may cost up to 20 copies of the datagram's bytes.
void PrintVerdicts(const RatioReporter& reporter)
{
    for (const char* shape : {"GetRequest", "Table10Rows", "Table200Rows"}) {
        PrintTimeVerdict(reporter, std::string("encode/") + shape + "/encode", std::string("copy/") + shape + "/memcpy", 20.0);
        PrintTimeVerdict(reporter, std::string("decode/") + shape + "/decode", std::string("copy/") + shape + "/memcpy", 20.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
