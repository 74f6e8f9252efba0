// The session side of streams: routing sensor messages to their streams, closes reported
// by the sensor, and the NIC status that the delivery thread acts on itself.

#include "bands/SensorMonitoredBand.h"
#include "commands/WifiCommands.h"
#include "session/SensorSarn.h"
#include "streams/SensorSarnStream.h"
#include "streams/StreamFactory.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"
#include "wire/NameTables.h"
#include "session/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace sarn::detail {

namespace {

constexpr std::uint32_t CODE_UNHANDLED = 0x18070000;
constexpr std::uint32_t CODE_CORRUPTED = 0x180C0000;
constexpr std::uint32_t CODE_UNEXPECTED_CLOSE = 0x20000000;
constexpr std::uint32_t CODE_NICS_GONE = 0x50010000;
constexpr std::uint32_t CODE_NICS_BACK = 0x50020000;
constexpr std::uint32_t CODE_NICS_CHANGED = 0x50030000;
// The stream id fills bytes 4 to 7, so a message routed by id needs at least 8 bytes.
constexpr std::size_t STREAM_ID_END = 8;

struct Route {
    sarn::RequestType kind;
    // When false the id in the message is ignored and the link with id 0 is used, the id the
    // interferer and 802.11 streams are created with.
    bool byId;
};

// Which stream a message of this type goes to.
std::optional<Route> routeFor(std::uint16_t type) {
    switch (type) {
    case msg::HWFFT_DATA:
        return Route{sarn::HW_FFT, true};
    case msg::AQ_DATA:
        return Route{sarn::AQ, true};
    case msg::INTERFERER_FLAGS:
    case msg::INTERFERER_TAGS:
        return Route{sarn::INTERFERER, false};
    case msg::WIFI802_EVENT:
    case msg::BSS_RECORD:
    case msg::NIC_STATUS:
    case msg::STA_RECORD:
        return Route{sarn::WIFI802_EVENT, false};
    case msg::GEIGER_DATA:
        return Route{sarn::GEIGER_COUNTER, true};
    case msg::SNAPSHOT_DATA:
        return Route{sarn::SNAPSHOT_BUFFER, true};
    case msg::PVF_DATA:
        return Route{sarn::PVF, true};
    case msg::PVT_DATA:
        return Route{sarn::PVT, true};
    default:
        return std::nullopt;
    }
}

}  // namespace

SarnStream* SensorSarn::createEventStream(SarnStreamRequest* request) { return createSessionStream(*this, request); }

// Finds the link by kind and id, then queues the message raw or decoded depending on the link's
// state. The type is read from bytes 2 and 3 before length is looked at, so the caller must pass
// at least 4 bytes.
void SensorSarn::dispatchStreamMessage(const std::uint8_t* message, std::size_t length) {
    const std::uint16_t type = wire::be16(message + 2);
    std::optional<Route> route = routeFor(type);
    if (!route) {
        log(&log_, LOG_WARNING, CODE_UNHANDLED, "Unhandled %s Stream message", typeName(type).c_str());
        return;
    }
    sarn::RequestType kind = route->kind;
    // Station records go to the periodic stream while one is linked, and otherwise stay with the
    // event stream.
    if (type == msg::STA_RECORD && findLink(sarn::WIFI802_PERIODIC, 0))
        kind = sarn::WIFI802_PERIODIC;
    std::uint32_t id = 0;
    if (route->byId) {
        if (length < STREAM_ID_END) {
            log(&log_, LOG_WARNING, CODE_CORRUPTED, "Dropped Corrupted %s Stream message", typeName(type).c_str());
            return;
        }
        id = wire::be32(message + 4);
    }
    // Wi-Fi Geiger counters are left out of the match because they have no sensor stream behind
    // them; their measurements are made from station records below.
    StreamLink* link = nullptr;
    for (StreamLink* l : links_)
        if (l->kind == kind && l->id == id && (kind != sarn::GEIGER_COUNTER || !static_cast<GeigerStream*>(l)->wifiMode))
            link = l;
    if (!link) {
        log(&log_, LOG_WARNING, CODE_UNHANDLED, "Unhandled %s Stream message", typeName(type).c_str());
        return;
    }
    // Late messages for a stream on its way out are dropped without a log entry. This comes before
    // the Geiger step, so such a record gives no measurement either.
    if (link->state == LinkState::Closing || link->state == LinkState::Closed)
        return;
    auto* stream = static_cast<SensorSarnStream*>(link);
    const std::span<const std::uint8_t> bytes(message, length);

    // A station a Wi-Fi Geiger counter watches also gives that counter a measurement.
    if (type == msg::BSS_RECORD || type == msg::STA_RECORD) {
        auto* wifi = static_cast<Wifi802Stream*>(findLink(sarn::WIFI802_EVENT, 0));
        StreamLink* geiger = nullptr;
        for (StreamLink* l : links_)
            if (l->kind == sarn::GEIGER_COUNTER && static_cast<GeigerStream*>(l)->wifiMode)
                geiger = l;
        if (wifi && wifi->watching && geiger &&
            (geiger->state == LinkState::Open || geiger->state == LinkState::Opening)) {
            // The watched address is compared with each sighting, and a measurement is queued on
            // the counter in addition to the record's normal delivery below. A station that has
            // left raises a warning, but the counter's state is not changed here.
            auto sighting = findStationSighting(bytes, kind == sarn::WIFI802_PERIODIC);
            if (sighting && sighting->mac == wifi->watchedMac) {
                auto* geigerStream = static_cast<SensorSarnStream*>(geiger);
                if (auto measurement = makeWifiGeigerEvent(geigerStream->request, *sighting))
                    queueMessage(geiger, std::move(measurement));
                if (sighting->stationLeft)
                    notifyLink(geiger, sarn::NOTIFY_WARNING, CODE_UNEXPECTED_CLOSE,
                            "Lost wifi geiger signal (AP down)");
            }
        }
    }

    if (link->state == LinkState::Opening) {
        // What decoding needs of the stream arrives with its open reply, maybe in this very read.
        queueRawMessage(link, message, length);
        return;
    }
    if (MessagePtr decoded = decodeFor(*stream, message, length))
        queueMessage(link, std::move(decoded));
}

// Decodes with the stream's current decodeInput and returns null for a message that cannot be
// used. A station record that reached the event stream is the one null result not logged as
// corrupted, since it lands there whenever no periodic stream is linked.
MessagePtr SensorSarn::decodeFor(const SensorSarnStream& stream, const std::uint8_t* message, std::size_t length) {
    const std::uint16_t type = wire::be16(message + 2);
    MessagePtr decoded =
        decodeStreamMessage(stream.kind, stream.decodeInput(), std::span<const std::uint8_t>(message, length));
    if (!decoded) {
        if (!(type == msg::STA_RECORD && stream.kind == sarn::WIFI802_EVENT))
            log(&log_, LOG_WARNING, CODE_CORRUPTED, "Dropped Corrupted %s Stream message", typeName(type).c_str());
        return nullptr;
    }
    return decoded;
}

// Closes and unlinks each stream the sensor lists. The stream whose id is expectedId gets no
// notification; the others are told of an implicit close if the message was solicited, and of an
// unexpected one if not.
void SensorSarn::streamsClosed(const std::uint8_t* message, std::size_t length, std::uint32_t expectedId,
                               bool solicited) {
    for (std::uint32_t id : decodeClosedStreamIds(std::span<const std::uint8_t>(message, length))) {
        // Session streams such as the interferer and 802.11 ones share id 0, so acting on it would
        // close them all.
        if (id == 0)
            continue;
        for (StreamLink* l : std::vector<StreamLink*>(links_)) {
            if (l->id != id)
                continue;
            l->state = LinkState::Closed;
            unlink(l);
            if (id == expectedId)
                continue;
            if (solicited)
                notifyLink(l, sarn::NOTIFY_WARNING, CODE_IMPLICIT_CLOSE, "Implicit close of %s",
                        sarn::requestTypeName(l->kind));
            else
                notifyLink(l, sarn::NOTIFY_WARNING, CODE_UNEXPECTED_CLOSE, "Unexpected close of %s",
                        sarn::requestTypeName(l->kind));
        }
    }
}

// Marks the band's streams Closing and unlinks them, without sending a command or a notification.
void SensorSarn::closeStreamsOfBand(const MonitoredBand* band) {
    for (StreamLink* l : std::vector<StreamLink*>(links_)) {
        // The cast to BandStream below depends on the order of the enumerators: the kinds from
        // HW_FFT to AQ must all be BandStream classes. A new session kind placed between them
        // would be cast wrongly.
        if (l->kind < sarn::HW_FFT || l->kind > sarn::AQ)
            continue;
        auto* stream = static_cast<BandStream*>(l);
        if (stream->band == band) {
            stream->state = LinkState::Closing;
            unlink(stream);
        }
    }
}

// Returns false for anything but an 802.11 event of kind 0, a null message included, and true once
// the status has been acted on. The caller passes in cs, the lock that the query is sent under.
bool SensorSarn::handleNicStatus(std::unique_lock<std::mutex>& cs, StreamMsg* message) {
    auto* event = dynamic_cast<Wifi802EventData*>(message);
    if (!event || event->kind != 0)
        return false;
    // API calls stay out while the NICs are asked again and the 802.11 monitor restarted.
    lock_.takeBusy(cs);
    // Gives the busy mark back on every way out of the function, after the last notification.
    struct BusyRelease {
        SessionLock& lock;
        ~BusyRelease() { lock.yieldBusy(); }
    } busy{lock_};
    // Has to be saved before the query, since the decision below compares the count on both sides
    // of it. The query's own result is not checked.
    const std::uint32_t before = nics_.nicCount;
    PrtQueryCmd query;
    sendSync(query, cs);
    const std::uint32_t after = nics_.nicCount;
    // Going from 2 to 0 closes the Wi-Fi Geiger counters, from 0 to 2 restarts monitoring, and
    // from 2 to 3 is only logged. An unchanged count does nothing more.
    if (before > 0 && after == 0) {
        for (StreamLink* l : std::vector<StreamLink*>(links_)) {
            if (l->kind != sarn::GEIGER_COUNTER || !static_cast<GeigerStream*>(l)->wifiMode)
                continue;
            // Read before the state changes, so that a counter already being closed gets no second
            // message about it.
            bool wasClosing = l->state == LinkState::Closing;
            l->state = LinkState::Closed;
            unlink(l);
            if (!wasClosing)
                notifyLink(l, sarn::NOTIFY_WARNING, CODE_UNEXPECTED_CLOSE, "Unexpected close of %s",
                        sarn::requestTypeName(l->kind));
        }
        notifyf(nullptr, sarn::NOTIFY_WARNING, CODE_NICS_GONE, "No Wifi NICs available");
    } else if (before == 0 && after > 0) {
        auto* wifi = static_cast<Wifi802Stream*>(findLink(sarn::WIFI802_EVENT, 0));
        // The monitor command is rebuilt from the open stream's own request and channels, and
        // queued without waiting for a reply.
        if (wifi && wifi->state == LinkState::Open) {
            Wifi802Request* r = wifi->wifiRequest();
            PrtMntrParams params = protoMonitorParams(config_, nicKind_, r->recordPeriod, r->wifiParam, recordPeriod_,
                                                      vspVersion_);
            std::vector<std::uint32_t> centres;
            for (const ChannelEntry& e : wifi->channels.entries)
                centres.push_back(e.centerKHz);
            sendAsync(std::make_unique<PrtMntrCmd>(params, centres));
        }
        notifyf(nullptr, sarn::NOTIFY_WARNING, CODE_NICS_BACK, "Wifi NIC now available");
    } else if (before != after) {
        log(&log_, LOG_INFO, CODE_NICS_CHANGED, "Number of Wifi NICs now %u", after);
    }
    return true;
}

// Bands that are still opening or closing are left out. An empty result makes validateChannels
// fall back to the radio bands.
std::vector<BandEdges> SensorSarn::openBandEdges() const {
    std::vector<BandEdges> edges;
    for (StreamLink* l : links_)
        if (l->kind == sarn::MONITORED_BAND && l->state == LinkState::Open) {
            auto* band = static_cast<SensorMonitoredBand*>(l);
            edges.push_back(BandEdges{band->getLeftBandEdgeKHz(), band->getRightBandEdgeKHz()});
        }
    return edges;
}

// A slave reports the bands held for its master, so its channels are checked against the master's
// ranges.
std::vector<BandEdges> SensorSarn::radioBandEdges() const {
    std::vector<BandEdges> edges;
    for (const auto& band : isMaster_ ? radioBands_ : masterBands_)
        edges.push_back(BandEdges{band->leftKHz, band->rightKHz});
    return edges;
}

}  // namespace sarn::detail
