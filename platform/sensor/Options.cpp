/*
 * Turns the command line into options by looking each argument up in a table of handlers. A
 * handler that needs a value takes the following argument through a shared cursor, checks it and
 * stores it, or fills in the error text and stops the parse. Settings that depend on other
 * arguments, such as the bands and NIC count of the model or the address of the local service, are
 * settled after the last argument, so the order on the command line does not matter for them.
 */
#include "Options.h"

#include "Protocol.h"
#include "SceneCast.h"
#include "platform/net/Socket.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace brevind {

namespace {

constexpr std::uint32_t LOCAL_SERVICE_ADDRESS = 0x7F000001;
constexpr unsigned MAX_NICS = 8;
constexpr unsigned MAX_CLIENTS = 16;
constexpr unsigned MIN_CHURN_SECS = 2;
constexpr unsigned MAX_CHURN_SECS = 86400;

// Decimal, or hexadecimal with 0x.
bool parseNumber(const std::string& text, std::uint64_t max, std::uint64_t* value) {
    // Needs a character after the prefix. A bare 0x is read as decimal instead and fails at the x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed, hex ? 16 : 10);
    // The whole text must be used up, so 12a fails, as do empty text, a sign or a leading space.
    // On failure the caller's value stays as it was.
    if (ec != std::errc() || end != last || first == last || parsed > max)
        return false;
    *value = parsed;
    return true;
}

// "2.4,5,900" or any non-empty subset, each band at most once.
bool parseRadioBands(const std::string& text, unsigned* bands) {
    const std::map<std::string, unsigned> names = {
        {"2.4", RADIO_BAND_2_4_GHZ}, {"5", RADIO_BAND_5_GHZ}, {"900", RADIO_BAND_900_MHZ}};
    unsigned chosen = 0;
    std::size_t start = 0;
    // Running on while start equals the size lets a trailing comma count as one more, empty name,
    // which is refused; empty text fails the same way. After a last real name, start is size + 1
    // and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        auto name = names.find(text.substr(start, comma - start));
        // A band already chosen is an error too, so 5,5 is refused.
        if (name == names.end() || (chosen & name->second) != 0)
            return false;
        chosen |= name->second;
        start = comma + 1;
    }
    *bands = chosen;
    return true;
}

// A device kind or network name of the scene.
bool namesTransmitter(const std::string& name) {
    // Names must match exactly, case included, and are looked for among the device kinds before
    // the network names.
    for (const SceneDevice& device : sceneDevices())
        if (device.kind == name)
            return true;
    for (const AccessPoint& accessPoint : sceneAccessPoints())
        if (accessPoint.ssid == name)
            return true;
    return false;
}

// Shared by optionsForModel and the command line, so both give a model the same bands.
unsigned modelRadioBands(SensorModel model) {
    return model == SensorModel::Rfid ? RADIO_BAND_900_MHZ : RADIO_BAND_2_4_GHZ | RADIO_BAND_5_GHZ;
}

unsigned modelNicCount(SensorModel model) { return model == SensorModel::Rfid ? 0 : 1; }

// The cursor over the arguments. While a handler runs, index stands on the option's name, and
// reading a value moves it on to that value. error refers to the caller's string, so a message
// written here is the one parseCommandLine hands back.
struct Parser {
    std::span<const std::string> args;
    std::size_t index = 0;
    std::string& error;

    bool value(const std::string& name, std::string* out) {
        // Fails only when nothing follows. The next argument is taken as it is, even if it looks
        // like another option.
        if (index + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        *out = args[++index];
        return true;
    }

    template <typename T>
    bool number(const std::string& name, std::uint64_t min, std::uint64_t max, T* out) {
        std::string text;
        if (!value(name, &text))
            return false;
        std::uint64_t parsed = 0;
        // parseNumber checks the upper limit and this line the lower one. The caller must choose a
        // max that fits T, because the cast below does not check: 0xFFFF for a 16-bit field, for
        // instance.
        if (!parseNumber(text, max, &parsed) || parsed < min) {
            error = name + ": '" + text + "' is not a number in [" + std::to_string(min) + ", " +
                    std::to_string(max) + "]";
            return false;
        }
        *out = static_cast<T>(parsed);
        return true;
    }

    template <typename T>
    bool optionalNumber(const std::string& name, std::uint64_t max, std::optional<T>* out) {
        // The optional is set only after a good parse, so an empty one means the switch was not
        // given, which differs from a given 0. That matters for --corrupt-signature, where 0
        // selects the connect signature.
        T parsed{};
        if (!number(name, 0, max, &parsed))
            return false;
        *out = parsed;
        return true;
    }
};

}  // namespace

// Gives a caller that has no command line the same bands and NIC count that parseCommandLine would
// derive for the model.
Options optionsForModel(SensorModel model) {
    Options options;
    options.model = model;
    options.radioBands = modelRadioBands(model);
    options.nicCount = modelNicCount(model);
    return options;
}

// Accepts just the two lower-case names and leaves *model alone for anything else.
bool parseSensorModel(const std::string& text, SensorModel* model) {
    if (text == "wifi")
        *model = SensorModel::Wifi;
    else if (text == "rfid")
        *model = SensorModel::Rfid;
    else
        return false;
    return true;
}

// Writes into options as it goes, so after Error or Help they may be partly changed and should not
// be used to run. error is filled only for Error.
ParseResult parseCommandLine(std::span<const std::string> args, Options& options, std::string& error) {
    Parser p{args, 0, error};
    FaultSwitches& f = options.faults;
    // These record what was given explicitly, since a value in options cannot show whether it was
    // chosen or is just the default.
    bool listenGiven = false;
    bool bandsGiven = false;
    bool nicsGiven = false;
    using Handler = std::function<bool(const std::string&)>;
    // Each handler receives the option's name for its error text and returns false once error is
    // set. The handlers capture locals by reference, so the table must not outlive this call.
    const std::map<std::string, Handler> handlers = {
        {"/r", [&](const std::string&) { options.mode = Mode::LocalService; return true; }},
        {"/c", [&](const std::string& n) { return p.value(n, &options.firmwareFolder); }},
        {"/e", [&](const std::string& n) { return p.value(n, &options.eventName); }},
        {"--owner", [&](const std::string& n) { return p.number(n, 1, 0x7FFFFFFF, &options.ownerPid); }},
        {"--listen",
         [&](const std::string& n) {
             std::string text;
             if (!p.value(n, &text))
                 return false;
             std::uint32_t address = 0;
             if (!platform::net::parseIpv4(text, &address) || (address >> 24) != 127) {
                 error = "--listen: '" + text + "' is not a loopback address (127.x.x.x)";
                 return false;
             }
             options.listenAddress = address;
             listenGiven = true;
             return true;
         }},
        {"--port", [&](const std::string& n) { return p.number(n, 0, 0xFFFF, &options.port); }},
        {"--version",
         [&](const std::string& n) {
             return p.number(n, proto::VERSION_FIRST, proto::VERSION_LAST, &options.version);
         }},
        {"--keys", [&](const std::string& n) { return p.value(n, &options.keysPath); }},
        {"--model",
         [&](const std::string& n) {
             std::string text;
             if (!p.value(n, &text))
                 return false;
             // Only the model is stored here. Its bands and NIC count wait until after the loop,
             // because --bands or --nics may still follow.
             if (!parseSensorModel(text, &options.model)) {
                 error = "--model: '" + text + "' is neither wifi nor rfid";
                 return false;
             }
             return true;
         }},
        {"--bands",
         [&](const std::string& n) {
             std::string text;
             if (!p.value(n, &text))
                 return false;
             if (!parseRadioBands(text, &options.radioBands)) {
                 error = "--bands: '" + text + "' is not a list of 2.4, 5 and 900";
                 return false;
             }
             bandsGiven = true;
             return true;
         }},
        {"--nic-kind", [&](const std::string& n) { return p.number(n, 0, 1, &options.nicKind); }},
        {"--nics",
         [&](const std::string& n) {
             // Set before the number is read, which is harmless because a bad number ends the
             // parse.
             nicsGiven = true;
             return p.number(n, 0, MAX_NICS, &options.nicCount);
         }},
        {"--max-clients", [&](const std::string& n) { return p.number(n, 1, MAX_CLIENTS, &options.maxClients); }},
        {"--keepalive-margin",
         [&](const std::string& n) { return p.number(n, 0, 3600000, &options.keepAliveMarginMs); }},
        {"--seed", [&](const std::string& n) { return p.number(n, 0, 0xFFFFFFFF, &options.seed); }},
        {"--churn",
         [&](const std::string& n) { return p.number(n, MIN_CHURN_SECS, MAX_CHURN_SECS, &options.churnSecs); }},
        {"--silence",
         [&](const std::string& n) {
             std::string name;
             if (!p.value(n, &name))
                 return false;
             // Checking the name against the scene makes a misspelt one an error, where it would
             // otherwise silence nothing without a word.
             if (!namesTransmitter(name)) {
                 error = "--silence: '" + name + "' is neither a device kind nor a network of the scene";
                 return false;
             }
             options.silenced.insert(name);
             return true;
         }},
        {"--verbose", [&](const std::string&) { options.verbose = true; return true; }},
        {"--no-signatures", [&](const std::string&) { f.omitSignatures = true; return true; }},
        {"--unsigned-after", [&](const std::string& n) { return p.optionalNumber(n, 3600000, &f.unsignedAfterMs); }},
        {"--corrupt-signature",
         [&](const std::string& n) { return p.optionalNumber(n, 0xFFFFFFFF, &f.corruptSignature); }},
        {"--refuse-connect", [&](const std::string& n) { return p.optionalNumber(n, 0xFFFF, &f.refuseConnect); }},
        {"--reply-version", [&](const std::string& n) { return p.optionalNumber(n, 0xFFFFFFFF, &f.replyVersion); }},
        {"--reply-delay", [&](const std::string& n) { return p.number(n, 0, 600000, &f.replyDelayMs); }},
        {"--withhold",
         [&](const std::string& n) {
             std::uint16_t type = 0;
             if (!p.number(n, 0, 0xFFFF, &type))
                 return false;
             // Clears the response bit, so a command can be named by its own type or by its
             // reply's: 0x0102 and 0x0002 are stored alike.
             f.withheldReplies.insert(static_cast<std::uint16_t>(type & ~proto::RESPONSE_BIT));
             return true;
         }},
        {"--drop-after", [&](const std::string& n) { return p.optionalNumber(n, 0xFFFFFFFF, &f.dropAfterMessages); }},
        {"--kick-after", [&](const std::string& n) { return p.optionalNumber(n, 3600000, &f.kickAfterMs); }},
        {"--fault", [&](const std::string& n) { return p.optionalNumber(n, 0xFFFF, &f.faultStatus); }},
        {"--fault-after", [&](const std::string& n) { return p.number(n, 0, 3600000, &f.faultAfterMs); }},
    };

    // A handler leaves index on the last argument it used, so the increment always lands on the
    // next option.
    for (; p.index < args.size(); ++p.index) {
        const std::string& arg = args[p.index];
        // Help wins over whatever follows it, but an error in an earlier argument has already
        // ended the parse.
        if (arg == "--help" || arg == "-h" || arg == "/?")
            return ParseResult::Help;
        auto handler = handlers.find(arg);
        if (handler == handlers.end()) {
            error = "unknown argument '" + arg + "'";
            return ParseResult::Error;
        }
        if (!handler->second(arg))
            return ParseResult::Error;
    }
    // Uses the final model, so --nics 2 --model rfid keeps two NICs and still gets the 900 MHz
    // band, in either order. Without --bands this replaces any bands the caller had put in
    // options.
    if (!bandsGiven)
        options.radioBands = modelRadioBands(options.model);
    if (!nicsGiven)
        options.nicCount = modelNicCount(options.model);
    // Tested after the loop because /r and --listen can come in either order. An explicit address
    // is refused rather than silently overridden, even if it is 127.0.0.1.
    if (options.mode == Mode::LocalService) {
        if (listenGiven) {
            error = "--listen does not go with /r: the local sensor service listens on 127.0.0.1";
            return ParseResult::Error;
        }
        options.listenAddress = LOCAL_SERVICE_ADDRESS;
    }
    return ParseResult::Run;
}

// The ranges and defaults in this text are typed by hand, so a change to a limit above, such as
// MAX_CLIENTS (1..16) or MAX_CHURN_SECS (2..86400), or to a default in Options must be repeated
// here.
std::string usageText() {
    return "Usage:\n"
           "  brevind /r /c <firmware folder> /e <event name> [options]\n"
           "      the local sensor service: listens on 127.0.0.1, unsigned, signals the event once listening\n"
           "  brevind [--listen <127.x.x.x>] [options]\n"
           "      a network sensor on a loopback address (127.0.0.2 by default), signing every message\n"
           "Options:\n"
           "  --port N                TCP and UDP port (37540; 0 picks a free one)\n"
           "  --version V             highest protocol version, 0x01000001..0x01010000 (0x01010000)\n"
           "  --keys FILE             signing secrets file (built-in secrets when absent)\n"
           "  --model wifi|rfid       the sensor model: Wi-Fi (2.4 and 5 GHz, one Wi-Fi NIC) or RFID\n"
           "                          (902-928 MHz, no Wi-Fi NIC); BREVIND_MODEL in the environment\n"
           "                          gives the default (wifi)\n"
           "  --bands LIST            radio bands offered, a comma list of 2.4, 5 and 900 (the model's)\n"
           "  --nic-kind 0|1          Wi-Fi NIC report kind (1)\n"
           "  --nics N                number of Wi-Fi NICs of kind 1, 0..8 (the model's)\n"
           "  --max-clients N         clients served at once, 1..16 (4)\n"
           "  --keepalive-margin MS   silence allowed beyond the client's promised keep-alive (5000)\n"
           "  --seed N                radio scene seed; the same seed gives the same scene (1)\n"
           "  --churn SECS            typical cycle of a transmitter coming and going, 2..86400 (60)\n"
           "  --silence NAME          keep a transmitter off the air, by device kind (microwave,\n"
           "                          bluetooth, ...) or network name; repeatable\n"
           "  --verbose               log every message\n"
           "  --owner PID             end when the process PID ends (the console that started the service)\n"
           "Negative-test switches:\n"
           "  --no-signatures         send no SYSSIGN\n"
           "  --unsigned-after MS     send no SYSSIGN from MS milliseconds after the handshake on\n"
           "  --corrupt-signature N   corrupt the Nth signature of each connection (0: the connect signature)\n"
           "  --refuse-connect S      answer every connect with status S\n"
           "  --reply-version V       write V into the connect reply whatever the client speaks\n"
           "  --reply-delay MS        wait before every command reply\n"
           "  --withhold TYPE         never reply to commands of TYPE (repeatable)\n"
           "  --drop-after N          close a connection after sending it N messages (SYSSIGN not counted)\n"
           "  --kick-after MS         kick each client MS after its handshake\n"
           "  --fault S               send a system fault of status S ...\n"
           "  --fault-after MS        ... MS after the handshake (0)\n";
}

}  // namespace brevind
