// Spectrum engine commands about the radio itself: radio bands, monitored bands and their
// close, classifier templates and antennas.

#include "Bands.h"
#include "CommandHandlers.h"
#include "Connection.h"
#include "InfoReplies.h"
#include "Sensor.h"
#include "SessionMessages.h"

#include "wire/ByteOrder.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr std::size_t CLASS_LOAD_REPLY_SIZE = 12;
constexpr std::size_t TEMPLATE_HEADER_SIZE = 24;
constexpr std::size_t TEMPLATE_RANGES_OFFSET = 16;
constexpr std::size_t MAX_TEMPLATE_RANGES = 255;
constexpr std::uint8_t EXTERNAL_ANTENNA = 3;
constexpr std::int16_t EXTERNAL_ANTENNA_DELTA = -256;  // -2 dB: connected
constexpr std::int16_t NO_EXTERNAL_ANTENNA = 0x7FFF;

// Bit n of the mask stands for antenna n, so a mask of 0x09 admits 0 and 3. The antenna number can
// come straight from a command byte; the bound of 7 is tested first so that a value such as 200 is
// refused before it becomes a shift wider than the integer.
bool hasAntenna(const RadioBandFacts& radio, std::uint8_t antenna) {
    return antenna <= 7 && (radio.antennaMask & (1u << antenna));
}

}  // namespace

void handleRadioInfo(const CommandContext& context) {
    context.connection.reply(radioInfoReply(context.sensor.scene(), context.connection.version()));
}

void handleMonitorBand(const CommandContext& context) {
    const MonitorBandRequest request = MonitorBandRequest::parse(context.command);
    BandGrant grant;
    {
        // The master check, the grant and the add share one state handle, so the band is added to
        // the same list the grant was worked out against. The handle is gone before the reply,
        // which may be held back by the configured delay.
        auto state = context.sensor.state();
        if (!state->clients.isMaster(context.connection.id())) {
            grant.status = proto::INSUFFICIENT_PRIVILEGES;
        } else {
            grant = grantMonitorBand(request, context.sensor.scene().radioBands(), state->bands);
            if (grant.status == proto::OK)
                state->bands.add(grant.band);
        }
    }
    if (grant.status == proto::OK)
        context.sensor.log().info("client %u: monitoring band %u, %u kHz +- %u, %u points", context.connection.id(),
                                  grant.band.id, grant.band.centreKHz, grant.band.spanKHz / 2, grant.band.points);
    context.connection.reply(monitorBandReply(request, grant));
}

// Closing a band ends every stream on it, on every client: the closer learns their ids from
// the reply, the others from an unsolicited CloseStream response.
void handleCloseStream(const CommandContext& context) {
    const std::uint32_t id = context.command.u32(4);
    Connection& self = context.connection;
    // The id may name a stream or a band. The client's own streams are tried first, and closing
    // one of those needs no master role.
    if (self.streams().remove(id)) {
        self.reply(closedStreamsMessage(proto::OK, {id}));
        return;
    }
    bool bandClosed = false;
    {
        auto state = context.sensor.state();
        // The && keeps a client that is not master from reaching the remove. It gets the same
        // INVALID_STREAM_ID as an id that names no band.
        bandClosed = state->clients.isMaster(self.id()) && state->bands.remove(id);
    }
    if (!bandClosed) {
        self.reply(closedStreamsMessage(proto::INVALID_STREAM_ID, {id}));
        return;
    }
    context.sensor.log().info("client %u: band %u closed", self.id(), id);
    for (const auto& other : context.sensor.connections()) {
        if (other.get() == &self)
            continue;
        // The band has already left the shared state here, and each table now drops its streams on
        // it. A client that had none gets no message.
        const std::vector<std::uint32_t> ended = other->streams().removeBand(id);
        if (!ended.empty())
            other->send(closedStreamsMessage(proto::OK, ended));
    }
    // The closer's list starts with the band itself, followed by its own streams: closing band 5
    // with streams 8 and 9 open answers 5, 8, 9. The other clients are told only their own stream
    // ids.
    std::vector<std::uint32_t> ids{id};
    const std::vector<std::uint32_t> ended = self.streams().removeBand(id);
    ids.insert(ids.end(), ended.begin(), ended.end());
    self.reply(closedStreamsMessage(proto::OK, ids));
}

// A whole template loads (the stand-in reads its body to know what it classifies), a bare
// header updates or unloads. The devices of an unloaded template go Down on every client
// before the unload is answered.
void handleClassLoad(const CommandContext& context) {
    const std::uint32_t templateId = context.command.u32(8);
    std::uint16_t status = proto::INSUFFICIENT_PRIVILEGES;
    bool unusableBody = false;
    {
        auto state = context.sensor.state();
        // The status stays INSUFFICIENT_PRIVILEGES unless the client is master, so nobody else
        // changes the templates.
        if (state->clients.isMaster(context.connection.id()))
            status = state->templates.apply(context.command);
        // Looked up after apply so that it sees the template just stored. The pointer is used only
        // while the state handle lives; what the log needs leaves the block as a bool.
        const LoadedTemplate* loaded = state->templates.find(templateId);
        unusableBody = status == proto::OK && context.command.size() > TEMPLATE_HEADER_SIZE && loaded &&
                       !loaded->body.usable();
    }
    // An unload is exactly the 24 header bytes with zero at offset 20. A command with a body is
    // never taken for one, whatever that field holds.
    const bool unloaded = status == proto::OK && context.command.size() == TEMPLATE_HEADER_SIZE &&
                          context.command.u32(20) == 0;
    if (unusableBody)
        context.sensor.log().warning("client %u: template %u has no body the stand-in reads; it classifies nothing",
                                     context.connection.id(), templateId);
    // This runs without the state handle and before the reply goes out, which keeps the promised
    // order of device messages first, answer second.
    if (unloaded)
        for (const auto& connection : context.sensor.connections())
            connection->pump().retireTemplate(templateId);
    Message reply = context.replyMessage(status, CLASS_LOAD_REPLY_SIZE);
    reply.u32(8, context.command.u32(8));
    context.connection.reply(reply);
}

// Id 0 sets the whole sensor's antenna, a band id that band's, a stream id that stream's.
void handleSetAntenna(const CommandContext& context) {
    const std::uint32_t id = context.command.u32(4);
    const std::uint8_t antenna = context.command.u8(8);
    const std::vector<RadioBandFacts> radios = context.sensor.scene().radioBands();
    std::uint16_t status = proto::OK;
    if (id == 0) {
        // Id 0 is judged by the first radio band alone; with no radio bands at all the answer is
        // INVALID_VALUE.
        status = !radios.empty() && hasAntenna(radios.front(), antenna) ? proto::OK : proto::INVALID_VALUE;
    } else if (const auto stream = context.connection.streams().find(id)) {
        // The radio facts are copied out so that the antenna check and the stream update run after
        // the state handle is released. If the stream's band is no longer there, the copy stays
        // empty and the answer is INVALID_VALUE.
        std::optional<RadioBandFacts> radio;
        {
            auto state = context.sensor.state();
            const MonitoredBand* band = state->bands.find(stream->bandId);
            if (band)
                radio = band->radio;
        }
        status = radio && hasAntenna(*radio, antenna) ? proto::OK : proto::INVALID_VALUE;
        if (status == proto::OK)
            context.connection.streams().modify(id, [&](StreamInfo& s) { s.antenna = antenna; });
    } else {
        // An id that is none of this client's streams is looked up as a band, whose antenna is
        // checked against the radio the band was granted on.
        auto state = context.sensor.state();
        MonitoredBand* band = state->bands.find(id);
        if (!band)
            status = proto::INVALID_STREAM_ID;
        else if (!hasAntenna(band->radio, antenna))
            status = proto::INVALID_VALUE;
        else
            band->antenna = antenna;
    }
    context.replyStatus(status);
}

void handleTestAntenna(const CommandContext& context) {
    const std::uint32_t centreKHz = context.command.u32(4);
    const std::vector<RadioBandFacts> radios = context.sensor.scene().radioBands();
    // Passing the centre as both ends asks which radio band holds that single frequency.
    auto radio = std::find_if(radios.begin(), radios.end(),
                              [&](const RadioBandFacts& r) { return r.contains(centreKHz, centreKHz); });
    // The answer comes from the antenna mask, not from a measurement. A frequency outside every
    // radio band and a band without antenna 3 both report NO_EXTERNAL_ANTENNA, and the status is
    // OK in either case.
    const bool external = radio != radios.end() && hasAntenna(*radio, EXTERNAL_ANTENNA);
    Message reply = context.replyMessage(proto::OK);
    reply.u16(6, static_cast<std::uint16_t>(external ? EXTERNAL_ANTENNA_DELTA : NO_EXTERNAL_ANTENNA));
    context.connection.reply(reply);
}

void handleTemplateList(const CommandContext& context) {
    const std::uint32_t id = context.command.u32(4);
    // The template is copied while the state is held, so the reply can be built and delayed
    // without keeping the state or a pointer into it.
    std::optional<LoadedTemplate> found;
    {
        auto state = context.sensor.state();
        if (const LoadedTemplate* loaded = state->templates.find(id))
            found = *loaded;
    }
    if (!found) {
        context.replyStatus(proto::INVALID_TEMPLATE_ID);
        return;
    }
    // The count travels in one byte at offset 14, hence the cap of 255. Ranges follow from offset
    // 16 at 8 bytes each, so two ranges fill bytes 16 to 31 and make a reply of 32 bytes.
    const std::size_t count = std::min(found->ranges.size(), MAX_TEMPLATE_RANGES);
    Message reply = context.replyMessage(proto::OK, TEMPLATE_RANGES_OFFSET + 8 * count);
    reply.u32(8, found->id);
    // This one offset travels little-endian.
    std::uint8_t offset[2];
    // The offset 16 goes out as 0x10, then 0x00. It is prepared by hand and written as raw bytes
    // to keep that order.
    sarn::wire::putLe16(offset, static_cast<std::uint16_t>(TEMPLATE_RANGES_OFFSET));
    reply.bytes(12, offset);
    reply.u8(14, static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        reply.u32(TEMPLATE_RANGES_OFFSET + 8 * i, found->ranges[i].lowKHz);
        reply.u32(TEMPLATE_RANGES_OFFSET + 8 * i + 4, found->ranges[i].highKHz);
    }
    context.connection.reply(reply);
}

}  // namespace brevind
