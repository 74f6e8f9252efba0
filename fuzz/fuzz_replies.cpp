// Arbitrary sensor replies into the command exchange, with a command of every kind pending,
// and into every reply parser directly.
//
// Input: byte 0 picks the command kind the reply answers, byte 1 holds flags (bit 0: parse as
// a synchronous command; bits 1-2: the sensor's protocol version; bit 3: keep the input's own
// type word), the rest is the reply. Its length word is set to its size, as the receive loop
// guarantees.

#include "commands/Commands.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/CommandExchange.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace sarn::detail;

// There are four entries, so the two version bits of the flags byte index it without a range
// check. Values 2 and 3 both give 0x01010000.
constexpr std::uint32_t VERSIONS[] = {0x01000001, 0x01000002, 0x01010000, 0x01010000};

// Touches every byte handed on, so a range that runs past the reply is caught.
class TouchingContext : public CommandContext {
public:
    // The sensor's version is fixed for the life of the context, so all parsers run for one input
    // see the same one.
    explicit TouchingContext(std::uint32_t version) : version_(version) {
        master_.address[0] = 10;
        master_.port = 5000;
    }
    SessionLog* sessionLog() override { return nullptr; }
    std::uint32_t vspVersion() const override { return version_; }
    // Handed out by reference, like the NIC table below: what one parser stores here is still
    // there for the next within the same input. A new context per input keeps runs independent of
    // each other.
    SensorStatus& sensorStatus() override { return status_; }
    WifiNICs& wifiNICs() override { return nics_; }
    void setNicKind(std::uint16_t) override {}
    void setWifiCaps(std::uint8_t) override {}
    const MasterInfo& masterInfo() const override { return master_; }
    // Copying the bands reads each element the parser produced and keeps them until the next call
    // replaces them.
    void setRadioBands(const std::vector<RadioBandInfo>& bands) override { bands_ = bands; }
    void writeStatusLine() override {}
    void dispatchStreamMessage(const std::uint8_t* message, std::size_t length) override { touch(message, length); }
    void streamsClosed(const std::uint8_t* message, std::size_t length, std::uint32_t, bool) override {
        touch(message, length);
    }
    void notify(SarnCallback*, sarn::NotificationType, std::uint32_t) override {}

private:
    // Reads each byte from message up to length, so a length that is too large becomes a real
    // out-of-range read that a memory checker can report. A length of 0 reads nothing.
    void touch(const std::uint8_t* bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            sum_ = sum_ + bytes[i];
    }

    std::uint32_t version_;
    SensorStatus status_;
    WifiNICs nics_;
    MasterInfo master_;
    std::vector<RadioBandInfo> bands_;
    // Volatile, so the compiler must keep the reads in touch() although nothing uses the sum. It
    // is unsigned, so it wraps without undefined behaviour.
    volatile unsigned sum_ = 0;
};

// A header of HEADER_SIZE zero bytes except for a big-endian 33 at offset 8, so bytes 8 to 11 are
// 00 00 00 21. HEADER_SIZE must therefore be at least 12.
std::vector<std::uint8_t> classifierHeader() {
    std::vector<std::uint8_t> header(ClassLoadCmd::HEADER_SIZE, 0);
    sarn::wire::putBe32(header.data() + 8, 33);
    return header;
}

using Factory = std::function<std::unique_ptr<SensorCommand>()>;

// The table is built once per process, but each call of an entry makes a new command, so no
// command state carries over between inputs. Byte 0 of an input selects by position: inserting or
// reordering entries changes what saved inputs exercise.
const std::vector<Factory>& factories() {
    static const std::vector<Factory> all = {
        [] { return std::make_unique<SysPollCmd>(); },
        [] { return std::make_unique<SysPingCmd>(); },
        [] { return std::make_unique<GetClientsCmd>(); },
        [] { return std::make_unique<KickCmd>(std::array<std::uint8_t, 4>{10, 0, 0, 1}, 5000, 1); },
        [] { return std::make_unique<PltRestartCmd>(1); },
        [] { return std::make_unique<PltInfoCmd>(); },
        [] { return std::make_unique<PltDebugCmd>(2); },
        [] {
            // The four bytes that start a local file header in a ZIP archive.
            const std::uint8_t archive[] = {'P', 'K', 3, 4};
            return std::make_unique<PutZipCmd>(archive, sizeof archive);
        },
        [] { return std::make_unique<GetZipCmd>(); },
        [] { return std::make_unique<RadioQueryCmd>(); },
        [] {
            MonBandParams p;
            p.bandId = 7;
            p.leftKHz = 2400000;
            p.rightKHz = 2483500;
            return std::make_unique<MonBandCmd>(p);
        },
        [] { return std::make_unique<SmcCloseCmd>(7); },
        [] { return std::make_unique<HwFftOpenCmd>(HwFftOpenParams{}); },
        [] { return std::make_unique<AqOpenCmd>(AqOpenParams{}, std::vector<FrequencyRange>{{2400000, 2483500}}); },
        [] {
            const std::vector<std::uint8_t> header = classifierHeader();
            return std::make_unique<ClassLoadCmd>(header.data(), header.size(), false);
        },
        [] { return std::make_unique<SetSmcAntCmd>(0, 1); },
        [] { return std::make_unique<Prt1OpenCmd>(std::vector<std::uint32_t>{2412000}, false, false); },
        [] { return std::make_unique<GeigerOpenCmd>(3, 4); },
        [] { return std::make_unique<TestSmcAntCmd>(); },
        [] { return std::make_unique<SnapshotBufferCmd>(SnapshotBufferParams{}); },
        [] { return std::make_unique<PvfOpenCmd>(PvfOpenParams{}); },
        [] { return std::make_unique<PvtOpenCmd>(PvtOpenParams{}); },
        [] { return std::make_unique<SmcArmCmd>(3); },
        [] { return std::make_unique<GetChannelListCmd>(33); },
        [] { return std::make_unique<PrtQueryCmd>(); },
        [] { return std::make_unique<PrtMntrCmd>(PrtMntrParams{}, std::vector<std::uint32_t>{2412000}); },
        [] { return std::make_unique<ApListCmd>(); },
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes are the least that carry the kind and the flags; exactly two give an empty reply.
    if (size < 2)
        return 0;
    const std::vector<Factory>& kinds = factories();
    // The modulo maps any byte to an entry. With the 27 entries here, byte 30 picks index 3, the
    // KickCmd.
    const Factory& answered = kinds[data[0] % kinds.size()];
    const std::uint8_t flags = data[1];
    const bool sync = (flags & 1) != 0;
    // For example, flags 0x0B give sync, version index (0x0B >> 1) & 3 = 1, which is 0x01000002,
    // and keepType.
    const std::uint32_t version = VERSIONS[(flags >> 1) & 3];
    const bool keepType = (flags & 8) != 0;

    // An exact-size copy, so any read past the reply is caught.
    std::vector<std::uint8_t> reply(data + 2, data + size);
    // A temporary command is made only to read its type and is destroyed at the end of this
    // statement.
    const std::uint16_t answeredType = answered()->type;
    // The length and type words take four bytes, so a shorter reply is left as it came. A reply of
    // 300 bytes starts with 01 2C.
    if (reply.size() >= 4) {
        sarn::wire::putBe16(reply.data(), static_cast<std::uint16_t>(reply.size()));
        if (!keepType)
            sarn::wire::putBe16(reply.data() + 2, static_cast<std::uint16_t>(answeredType | 0x0100));
    }
    // With no type word to read, a short reply goes in under the command's own type, so the
    // exchange still sees truncated replies.
    const std::uint16_t type = reply.size() >= 4 ? sarn::wire::be16(reply.data() + 2) : answeredType;

    // Declared outside the block so that it outlives the exchange that refers to it, and so that
    // the direct parses below reuse it.
    TouchingContext context(version);
    {
        // The callback sends nothing and reports success.
        CommandExchange exchange(context, [](const std::uint8_t*, std::size_t, bool) { return true; });
        for (const Factory& make : kinds)
            exchange.sendAsync(make());
        exchange.matchResponse(type, reply.size(), reply.data());
        // The same reply again, now against whatever the first one left in the exchange, as when a
        // sensor repeats itself.
        exchange.matchResponse(type, reply.size(), reply.data());
        exchange.closeAll();
    }

    // Each parser gets the same bytes whatever their type word says, so parsers also meet replies
    // meant for other commands. The sync flag has to be set before the parse that depends on it.
    for (const Factory& make : kinds) {
        std::unique_ptr<SensorCommand> command = make();
        command->sync = sync;
        command->parseResponse(context, reply.data(), reply.size());
    }
    return 0;
}
