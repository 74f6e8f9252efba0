// Cost of encoding and decoding SNMP messages of realistic shapes, each beside a deep copy of the
// same message's records (its community and every binding's name and value, the same
// allocations): "<case>/encode" and "<case>/decode" against "<case>/copy" show what turning the
// records into BER bytes and back (object identifiers as text both ways) adds to building them.
// The encoding must decode to the message it came from, and the decoding must be that message:
// a codec that gets a value wrong fails its benchmark and the program.

#include "engine/SnmpCodec.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kEncodeToCopyTarget = 5.0;
constexpr double kDecodeToCopyTarget = 4.0;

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

// Names of the shapes whose encoding did not decode back to their message, for the program's end.
std::vector<std::string>& wrongRoundTrips() {
    static std::vector<std::string> names;
    return names;
}

// Whether the message's bytes decode back to it; the shape is named at the end when not.
bool RoundTrips(benchmark::State& state, const char* shape, const SnmpPdu& pdu, const std::vector<std::uint8_t>& wire) {
    SnmpPdu decoded;
    DecodeMessage(wire.data(), wire.size(), decoded);
    if (decoded == pdu)
        return true;
    wrongRoundTrips().push_back(shape);
    state.SkipWithError("the bytes do not decode to the message");
    return false;
}

void encode(benchmark::State& state, const SnmpPdu& pdu, const char* shape) {
    if (!RoundTrips(state, shape, pdu, EncodeMessage(pdu)))
        return;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = EncodeMessage(pdu);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void decode(benchmark::State& state, const SnmpPdu& pdu, const char* shape) {
    const std::vector<std::uint8_t> wire = EncodeMessage(pdu);
    if (!RoundTrips(state, shape, pdu, wire))
        return;
    SnmpPdu out;
    for (auto _ : state) {
        DecodeMessage(wire.data(), wire.size(), out);
        benchmark::DoNotOptimize(out.varBinds.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

// The baseline: the message's records built again from the records themselves.
void copy(benchmark::State& state, const SnmpPdu& pdu) {
    for (auto _ : state) {
        SnmpPdu out(pdu);
        benchmark::DoNotOptimize(out.varBinds.data());
    }
}

const SnmpPdu GET_REQUEST = getRequest();
const SnmpPdu TABLE_10 = tableResponse(10);
const SnmpPdu TABLE_200 = tableResponse(200);

BENCHMARK_CAPTURE(encode, GetRequest/encode, GET_REQUEST, "GetRequest");
BENCHMARK_CAPTURE(decode, GetRequest/decode, GET_REQUEST, "GetRequest");
BENCHMARK_CAPTURE(copy, GetRequest/copy, GET_REQUEST);
BENCHMARK_CAPTURE(encode, Table10Rows/encode, TABLE_10, "Table10Rows");
BENCHMARK_CAPTURE(decode, Table10Rows/decode, TABLE_10, "Table10Rows");
BENCHMARK_CAPTURE(copy, Table10Rows/copy, TABLE_10);
BENCHMARK_CAPTURE(encode, Table200Rows/encode, TABLE_200, "Table200Rows");
BENCHMARK_CAPTURE(decode, Table200Rows/decode, TABLE_200, "Table200Rows");
BENCHMARK_CAPTURE(copy, Table200Rows/copy, TABLE_200);

// No stated goal: the targets are set here. Decoding allocates every name and value as the copy
// does and formats each name back into dotted text: up to 4 copies. Encoding parses each name's
// text into sub-identifiers and writes every length, nested lengths included: up to 5.
void PrintVerdicts(const RatioReporter& reporter)
{
    for (const char* shape : {"GetRequest", "Table10Rows", "Table200Rows"}) {
        const std::string baseline = std::string("copy/") + shape + "/copy";
        PrintTimeVerdict(reporter, std::string("encode/") + shape + "/encode", baseline, kEncodeToCopyTarget);
        PrintTimeVerdict(reporter, std::string("decode/") + shape + "/decode", baseline, kDecodeToCopyTarget);
    }
    for (const std::string& name : wrongRoundTrips())
        std::fprintf(stderr, "FAILED: %s: the encoded message does not decode to the message\n", name.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int code = RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
    return code != 0 || !wrongRoundTrips().empty() ? 1 : 0;
}
