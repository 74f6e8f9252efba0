// Spectrum engine commands that open, arm and describe streams with ids of their own. Each
// granted stream goes into the client's stream table with the parameters it was given.

#include "Bands.h"
#include "CommandHandlers.h"
#include "Connection.h"
#include "Sensor.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr std::uint8_t MAX_HWFFT_SUBTYPE = 4;
// The measurement bits that can be granted. Other bits are dropped without an error: 0xFF is
// granted as 0x7F, while 0x80 leaves nothing and is refused.
constexpr std::uint32_t AQ_MEASUREMENTS = 0x7F;
// A range table may not begin inside the fixed part of the command.
constexpr std::size_t AQ_RANGES_MIN_OFFSET = 28;
// One range is two 32-bit words, the low and then the high frequency in kHz.
constexpr std::size_t AQ_RANGE_SIZE = 8;
constexpr std::uint32_t MAX_SWEEP_USECS = 30000;
constexpr std::uint16_t MAX_SWEEP_POINTS = 8192;
constexpr std::uint16_t MIN_SWEEP_POINTS = 2;
constexpr std::uint32_t RESOLUTION_STEP_HZ = 500;
constexpr std::uint32_t DEFAULT_RESOLUTION_DIVISOR = 128;
constexpr std::size_t HWFFT_REPLY_SIZE = 20;
constexpr std::size_t AQ_REPLY_SIZE = 16;
constexpr std::size_t SWEEP_REPLY_SIZE = 24;
constexpr float TRIGGER_STEPS_PER_DB = 128.0f;

// The interval the stream sends at: the one asked for, unless the sensor's options fix one.
std::uint32_t updateFor(const CommandContext& context, std::uint32_t askedUs) {
    const std::uint32_t fixedUs = context.sensor.options().streamUpdateUs;
    return fixedUs != 0 ? fixedUs : askedUs;
}

// Returns a copy, because the pointer from find leads into the sensor's shared state, which the
// caller no longer holds once this function returns.
std::optional<MonitoredBand> bandById(Sensor& sensor, std::uint32_t id) {
    auto state = sensor.state();
    const MonitoredBand* band = state->bands.find(id);
    return band ? std::optional<MonitoredBand>(*band) : std::nullopt;
}

std::optional<MonitoredBand> bandContaining(Sensor& sensor, std::uint32_t frequencyKHz) {
    auto state = sensor.state();
    const MonitoredBand* band = state->bands.findContaining(frequencyKHz);
    return band ? std::optional<MonitoredBand>(*band) : std::nullopt;
}

// Starts a stream entry with its id, its kind and a copy of the whole command, so the entry does
// not depend on the message buffer. The handlers fill in the fields their kind needs.
StreamInfo streamFrom(const CommandContext& context, std::uint32_t id, StreamKind kind) {
    StreamInfo stream;
    stream.id = id;
    stream.kind = kind;
    stream.openCommand.assign(context.command.all().begin(), context.command.all().end());
    return stream;
}

// Zero is refused and the upper limit itself is allowed, so 1 to 30000 microseconds pass.
bool validSweepUsecs(std::uint32_t usecs) { return usecs > 0 && usecs <= MAX_SWEEP_USECS; }

// Trigger levels travel in 1/128 dB.
float triggerLevel(std::int32_t scaled) { return static_cast<float>(scaled) / TRIGGER_STEPS_PER_DB; }

// Caps the count without an error: 10000 becomes 8192, and the client learns the granted number
// from the reply. There is no lower bound here, so callers check MIN_SWEEP_POINTS first.
std::uint16_t grantedPoints(std::uint16_t requested) { return std::min(requested, MAX_SWEEP_POINTS); }

}  // namespace

// The client chooses only the stream id, the band and the subtype; frequency, points and antenna
// come from the monitored band, which must therefore exist first. The update interval is the
// band's too, unless the options fix one.
void handleHwFft(const CommandContext& context) {
    const std::uint32_t streamId = context.command.u32(8);
    const std::uint8_t subType = context.command.u8(20);
    const std::optional<MonitoredBand> band = bandById(context.sensor, context.command.u32(4));
    std::uint16_t status = proto::OK;
    if (!band) {
        status = proto::INVALID_MONITOR_ID;
    } else if (subType > MAX_HWFFT_SUBTYPE) {
        status = proto::INVALID_VALUE;
    } else {
        StreamInfo stream = streamFrom(context, streamId, StreamKind::HwFft);
        stream.bandId = band->id;
        stream.centreKHz = band->centreKHz;
        stream.spanKHz = band->spanKHz;
        stream.points = band->points;
        stream.updateUs = updateFor(context, band->updateUs);
        stream.subType = subType;
        stream.antenna = band->antenna;
        // The table has the last word: add can still turn the stream down, and its status then
        // replaces OK. The stream is moved away here, so the reply below reads the band instead.
        status = context.connection.streams().add(std::move(stream));
    }
    Message reply = context.replyMessage(status, HWFFT_REPLY_SIZE);
    if (status == proto::OK) {
        reply.u16(6, band->points);
        reply.u32(12, band->centreKHz);
        reply.u32(16, band->spanKHz);
    }
    context.connection.reply(reply);
}

// Checks go from the band to the mask, then the table's place and size, then each range, and the
// first failure sets the status. Nothing is added to the stream table unless every range passed.
void handleAq(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::uint32_t accepted = command.u32(12) & AQ_MEASUREMENTS;
    // The command says where its range table lies and how many entries it has. An offset of 28
    // with 3 ranges needs 24 bytes, so the command must reach byte 52. A count of 0 is accepted,
    // but the offset must still be at least 28.
    const std::size_t rangesOffset = command.u16(22);
    const std::size_t rangeCount = command.u8(24);
    const std::optional<MonitoredBand> band = bandById(context.sensor, command.u32(4));
    std::uint16_t status = proto::OK;
    if (!band) {
        status = proto::INVALID_MONITOR_ID;
    } else if (accepted == 0) {
        status = proto::INVALID_VALUE;
    } else if (rangesOffset < AQ_RANGES_MIN_OFFSET ||
               command.slice(rangesOffset, rangeCount * AQ_RANGE_SIZE).size() != rangeCount * AQ_RANGE_SIZE) {
        status = proto::INVALID_LENGTH;
    } else {
        // Reading is safe from overruns only after the size check above. Both band edges count as
        // inside, and a range may be a single frequency, with low equal to high.
        for (std::size_t i = 0; i < rangeCount && status == proto::OK; ++i) {
            const std::uint32_t low = command.u32(rangesOffset + i * AQ_RANGE_SIZE);
            const std::uint32_t high = command.u32(rangesOffset + i * AQ_RANGE_SIZE + 4);
            if (low > high || low < band->leftKHz() || high > band->rightKHz())
                status = proto::UNSUPPORTED_FREQUENCY;
        }
    }
    if (status == proto::OK) {
        StreamInfo stream = streamFrom(context, command.u32(8), StreamKind::Aq);
        stream.bandId = band->id;
        stream.centreKHz = band->centreKHz;
        stream.spanKHz = band->spanKHz;
        stream.points = band->points;
        stream.updateUs = updateFor(context, band->updateUs);
        stream.bandByte = command.u8(16);
        stream.mask = accepted;
        for (std::size_t i = 0; i < rangeCount; ++i)
            stream.ranges.push_back(FrequencyRange{command.u32(rangesOffset + i * AQ_RANGE_SIZE),
                                                   command.u32(rangesOffset + i * AQ_RANGE_SIZE + 4)});
        status = context.connection.streams().add(std::move(stream));
    }
    Message reply = context.replyMessage(status, AQ_REPLY_SIZE);
    // The stream id is echoed on failure too, so the client can match a refusal to its request;
    // the granted mask is then 0.
    reply.u32(8, command.u32(8));
    reply.u32(12, status == proto::OK ? accepted : 0);
    context.connection.reply(reply);
}

// The target id is stored unchecked, so the status is simply the stream table's answer to the new
// entry.
void handleGeigerCounter(const CommandContext& context) {
    StreamInfo stream = streamFrom(context, context.command.u32(4), StreamKind::Geiger);
    stream.targetId = context.command.u32(8);
    context.replyStatus(context.connection.streams().add(std::move(stream)));
}

// The centre is checked against the bands of the scene's radios, not the monitored bands, so no
// monitor has to be open. Values are checked before the frequency: a command wrong in both gets
// INVALID_VALUE.
void handleSnapshotBuffer(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::uint32_t centreKHz = command.u32(8);
    const std::uint32_t sweepUsecs = command.u32(12);
    const std::uint8_t triggerMode = command.u8(17);
    const std::vector<RadioBandFacts> radios = context.sensor.scene().radioBands();
    const bool inRadio = std::any_of(radios.begin(), radios.end(),
                                     [&](const RadioBandFacts& r) { return r.contains(centreKHz, centreKHz); });
    std::uint16_t status = proto::OK;
    if ((triggerMode != 0 && triggerMode != 2 && triggerMode != 3) || !validSweepUsecs(sweepUsecs)) {
        status = proto::INVALID_VALUE;
    } else if (!inRadio) {
        status = proto::UNSUPPORTED_FREQUENCY;
    } else {
        StreamInfo stream = streamFrom(context, command.u32(4), StreamKind::Snapshot);
        stream.centreKHz = centreKHz;
        stream.sweepUsecs = sweepUsecs;
        // The byte is a signed level: 0xCE is read as -50 dBm.
        stream.referenceDbm = static_cast<std::int8_t>(command.u8(16));
        stream.triggerMode = triggerMode;
        stream.antenna = command.u8(18);
        // The cast must come before the division, or negative levels would turn into huge positive
        // ones. The word 0xFFFFEC00 is -5120, which gives -40 dB.
        stream.triggerDbm = triggerLevel(static_cast<std::int32_t>(command.u32(20)));
        stream.triggerDelayUs = command.u32(24);
        status = context.connection.streams().add(std::move(stream));
    }
    context.replyStatus(status);
}

// PVF and PVT replies differ only in the word at 16: the granted span, or the resolution.
static void replySweep(const CommandContext& context, std::uint16_t status, const StreamInfo& stream,
                       std::uint32_t wordAt16) {
    Message reply = context.replyMessage(status, SWEEP_REPLY_SIZE);
    // The id is filled in whatever the status, so callers must pass a stream that has its id even
    // when the request was refused. The granted values follow only on OK.
    reply.u32(8, stream.id);
    if (status == proto::OK) {
        reply.u8(6, stream.radioUsage);
        reply.u32(12, stream.centreKHz);
        reply.u32(16, wordAt16);
        reply.u16(20, stream.points);
    }
    context.connection.reply(reply);
}

// A power-versus-frequency sweep inside one monitored band; a span wider than the band is
// narrowed and the sweep moved inside it.
void handlePvf(const CommandContext& context) {
    const MessageView& command = context.command;
    std::uint32_t centreKHz = command.u32(8);
    std::uint32_t spanKHz = command.u32(12);
    const std::uint16_t requestedPoints = command.u16(20);
    const std::optional<MonitoredBand> band = bandContaining(context.sensor, centreKHz);
    std::uint16_t status = proto::OK;
    // Created before the checks, unlike in the handlers above, because replySweep needs its id for
    // a refusal as well.
    StreamInfo stream = streamFrom(context, command.u32(4), StreamKind::Pvf);
    if (!band) {
        status = proto::UNSUPPORTED_FREQUENCY;
    } else if (requestedPoints < MIN_SWEEP_POINTS) {
        status = proto::INVALID_VALUE;
    } else {
        // The span is limited first, then the centre is moved just far enough for the sweep to
        // fit. In a band from 2400000 to 2483500 kHz, a centre of 2405000 with a span of 20000
        // gives half = 10000 and lowest = 2410000, so the sweep is centred there.
        spanKHz = std::min(spanKHz, band->spanKHz);
        const std::uint32_t half = (spanKHz + 1) / 2;
        const std::uint32_t lowest = band->leftKHz() + half;
        // An odd span rounds half up, so a sweep as wide as its band can put the upper limit 1 kHz
        // below lowest: for 5 kHz, left + 2 against left + 3. The max prevents that, as std::clamp
        // is undefined when its limits are reversed.
        centreKHz = std::clamp(centreKHz, lowest, std::max(lowest, band->rightKHz() - half));
        stream.bandId = band->id;
        stream.centreKHz = centreKHz;
        stream.spanKHz = spanKHz;
        stream.points = grantedPoints(requestedPoints);
        stream.updateUs = updateFor(context, command.u32(16));
        // A triggered sweep is armed from the start; a single-shot one again by each ArmStream.
        stream.triggered = command.u8(27) != 0;
        stream.armed = stream.triggered;
        stream.singleShot = command.u8(26) == proto::SWEEP_SINGLE_SHOT;
        // Only the low 16 bits hold the level here, and they are signed: 0xEC00 is -5120, or -40
        // dB. The power-versus-time command uses the full 32-bit word.
        stream.triggerDbm = triggerLevel(static_cast<std::int16_t>(command.u32(28) & 0xFFFF));
        stream.antenna = command.u8(32);
        stream.radioUsage = band->radioUsage;
        // Passed without a move, because replySweep still reads the granted values from this
        // stream.
        status = context.connection.streams().add(stream);
    }
    replySweep(context, status, stream, stream.spanKHz);
}

// A power-versus-time sweep at one frequency of a monitored band.
void handlePvt(const CommandContext& context) {
    const MessageView& command = context.command;
    const std::uint32_t centreKHz = command.u32(8);
    const std::uint32_t sweepUsecs = command.u32(12);
    std::uint32_t resolutionHz = command.u32(20);
    const std::uint16_t requestedPoints = command.u16(24);
    const std::optional<MonitoredBand> band = bandContaining(context.sensor, centreKHz);
    std::uint16_t status = proto::OK;
    StreamInfo stream = streamFrom(context, command.u32(4), StreamKind::Pvt);
    if (!band) {
        status = proto::UNSUPPORTED_FREQUENCY;
    } else {
        // The radio span bounds the resolution; a request without one takes 1/128 of the span.
        const std::uint32_t radioSpanHz = RESOLUTION_STEP_HZ * band->radio.resolutionLimit;
        // A radio limit of 40000 steps of 500 Hz spans 20 MHz, so the default is 20000000 / 128 =
        // 156250 Hz. It is filled in before the check below, and the reply reports it.
        if (resolutionHz == 0)
            resolutionHz = radioSpanHz / DEFAULT_RESOLUTION_DIVISOR;
        // A resolution equal to the whole radio span still passes. The centre needs no adjusting
        // as in handlePvf, since a single frequency found inside the band already fits.
        if (!validSweepUsecs(sweepUsecs) || resolutionHz > radioSpanHz || requestedPoints < MIN_SWEEP_POINTS) {
            status = proto::INVALID_VALUE;
        } else {
            stream.bandId = band->id;
            stream.centreKHz = centreKHz;
            stream.sweepUsecs = sweepUsecs;
            stream.updateUs = updateFor(context, command.u32(16));
            stream.resolutionHz = resolutionHz;
            stream.points = grantedPoints(requestedPoints);
            stream.triggered = command.u8(31) != 0;
            stream.armed = stream.triggered;
            stream.singleShot = command.u8(30) == proto::SWEEP_SINGLE_SHOT;
            stream.triggerDbm = triggerLevel(static_cast<std::int32_t>(command.u32(32)));
            // Signed: a negative delay starts the sweep before the trigger instant.
            stream.sweepDelayUs = static_cast<std::int32_t>(command.u32(36));
            stream.antenna = command.u8(40);
            stream.radioUsage = band->radioUsage;
            status = context.connection.streams().add(stream);
        }
    }
    replySweep(context, status, stream, stream.resolutionHz);
}

// Sets the armed flag that StreamPump::pump clears for the streams its poll reports as disarmed.
// Only sweeps can be armed; an existing stream of another kind gets the same INVALID_STREAM_ID as
// an unknown id. Arming an already armed sweep changes nothing.
void handleArmStream(const CommandContext& context) {
    const std::uint32_t id = context.command.u32(4);
    // This is a copy, good for checking the kind only; the flag has to be changed through modify
    // to reach the table.
    const std::optional<StreamInfo> stream = context.connection.streams().find(id);
    const bool sweep = stream && (stream->kind == StreamKind::Pvf || stream->kind == StreamKind::Pvt);
    if (sweep)
        context.connection.streams().modify(id, [](StreamInfo& s) { s.armed = true; });
    context.replyStatus(sweep ? proto::OK : proto::INVALID_STREAM_ID);
}

}  // namespace brevind
