#pragma once
// What the stand-in is told on its command line or by a test that runs it in-process.

#include "Protocol.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace brevind {

enum class Mode {
    Remote,        // a network sensor on a loopback address, signing every message
    LocalService,  // the local sensor service on 127.0.0.1, unsigned
};

// Misbehaviour on purpose, for the client's negative tests.
struct FaultSwitches {
    bool omitSignatures = false;                  // send no SYSSIGN after messages
    std::optional<unsigned> unsignedAfterMs;      // send no SYSSIGN from that long after the handshake on
    std::optional<unsigned> corruptSignature;     // per connection: 0 the connect signature, n the nth SYSSIGN
    std::optional<std::uint16_t> refuseConnect;   // connect reply status
    std::optional<std::uint32_t> replyVersion;    // version written into the connect reply as is
    unsigned replyDelayMs = 0;                    // before every command reply
    std::set<std::uint16_t> withheldReplies;      // command types whose replies are never sent
    std::optional<unsigned> dropAfterMessages;    // close after sending that many messages
    std::optional<unsigned> kickAfterMs;          // kick each client that long after its handshake
    std::optional<std::uint16_t> faultStatus;     // system fault sent faultAfterMs after the handshake
    unsigned faultAfterMs = 0;
};

// Radio bands the stand-in can offer (--bands 2.4,5,900).
constexpr unsigned RADIO_BAND_2_4_GHZ = 0x1;
constexpr unsigned RADIO_BAND_5_GHZ = 0x2;
constexpr unsigned RADIO_BAND_900_MHZ = 0x4;
constexpr unsigned RADIO_BAND_ALL = RADIO_BAND_2_4_GHZ | RADIO_BAND_5_GHZ | RADIO_BAND_900_MHZ;

// A real sensor is one model or the other: a Wi-Fi sensor (2.4 and 5 GHz, with a Wi-Fi NIC)
// or an RFID sensor (902-928 MHz, no Wi-Fi NIC). --model, or BREVIND_MODEL in the
// environment (how a console's local sensor is chosen), picks one; Wi-Fi by default.
enum class SensorModel { Wifi, Rfid };
constexpr const char* MODEL_ENVIRONMENT_VARIABLE = "BREVIND_MODEL";

// The shortest interval a band stream sends at, whatever is asked.
constexpr std::uint32_t FASTEST_UPDATE_US = 10000;

struct Options {
    Mode mode = Mode::Remote;
    std::uint32_t listenAddress = 0x7F000002;  // host order; 127.0.0.1 in local-service mode
    std::uint16_t port = proto::DEFAULT_PORT;  // TCP and UDP; 0 picks a free port (tests)
    std::uint32_t version = 0x01010000;        // highest protocol version spoken
    std::string keysPath;                      // signing secrets; empty: the built-in defaults
    std::string firmwareFolder;                // local-service mode: "/c"
    std::string eventName;                     // local-service mode: "/e", signalled once listening
    int ownerPid = 0;                          // --owner: the program ends with this process
    // The radio bands offered, a set of RADIO_BAND_* bits, and the Wi-Fi NICs: the model's
    // unless --bands or --nics say otherwise.
    SensorModel model = SensorModel::Wifi;
    unsigned radioBands = RADIO_BAND_2_4_GHZ | RADIO_BAND_5_GHZ;
    std::uint16_t nicKind = 1;
    unsigned nicCount = 1;
    unsigned maxClients = 4;
    unsigned keepAliveMarginMs = 5000;  // on top of the keep-alive the client promises
    unsigned handshakeTimeoutMs = 2000;  // a peer still in its handshake then is closed
    std::uint32_t seed = 1;             // the same seed gives the same radio scene
    unsigned churnSecs = 60;            // typical cycle of a transmitter's coming and going
    // Transmitters kept off the air, by device kind or network name, so that a measurement hears
    // the rest alone; the others keep their ids and cycles.
    std::set<std::string> silenced;
    // Non-zero: every band stream sends at this interval (at least FASTEST_UPDATE_US), whatever
    // update the client asked for; for load runs that feed the console as fast as streams go.
    std::uint32_t streamUpdateUs = 0;
    bool verbose = false;
    FaultSwitches faults;

    bool signs() const { return mode == Mode::Remote; }
};

// Options for a sensor of that model: its bands and NICs.
Options optionsForModel(SensorModel model);
// "wifi" or "rfid"; false for anything else.
bool parseSensorModel(const std::string& text, SensorModel* model);

enum class ParseResult { Run, Help, Error };

// args excludes the program name; options holds the defaults (their model included). Error
// sets error to a one-line reason.
ParseResult parseCommandLine(std::span<const std::string> args, Options& options, std::string& error);
std::string usageText();

}  // namespace brevind
