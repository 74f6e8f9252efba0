// Session streams: interferer events, 802.11 events, Geiger counters, 802.11 periodic
// records and snapshot buffers.

#include "commands/StreamCommands.h"
#include "commands/WifiCommands.h"
#include "session/SensorSarn.h"
#include "streams/ChannelTable.h"
#include "streams/ChannelValidation.h"
#include "streams/SensorSarnStream.h"
#include "session/StatusCodes.h"

#include <cstring>

namespace sarn::detail {

namespace {

constexpr std::uint32_t CODE_CLASSIFIER_LOAD_FAILED = 0x01002000;
// A requested period of 0 becomes this default; other values are clamped to the two limits below.
constexpr unsigned DEFAULT_RECORD_PERIOD = 20;
constexpr unsigned MIN_RECORD_PERIOD = 6;
constexpr unsigned MAX_RECORD_PERIOD = 65535;

const char* yesNo(bool b) { return b ? "yes" : "no"; }

std::vector<FrequencyRange> toRanges(const std::vector<BandEdges>& edges) {
    std::vector<FrequencyRange> ranges;
    for (const BandEdges& e : edges)
        ranges.push_back(FrequencyRange{e.leftKHz, e.rightKHz});
    return ranges;
}

std::vector<std::uint32_t> centres(const ChannelMap& map) {
    std::vector<std::uint32_t> out;
    for (const ChannelEntry& e : map.entries)
        out.push_back(e.centerKHz);
    return out;
}

}  // namespace

// --- interferer -------------------------------------------------------------------------

InterfererStream::InterfererStream(SensorSarn& s, SarnStreamRequest* r) : SensorSarnStream(s, r, sarn::INTERFERER, 0) {}

// A missing map, or one with nothing usable, does not fail the open: channels stays empty and the
// templates are still loaded. The log shows both cases, as the map's presence and the channel
// counts before and after validation.
bool InterfererStream::open(ApiGuard& guard) {
    auto* r = static_cast<InterfererRequest*>(request);
    if (auto valid = validateChannels(r->channels, false, session.openBandEdges(), session.radioBandEdges()))
        channels = std::move(*valid);
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Requesting createIntfStream, bm=%s/%s, nc=%u/%u",
        yesNo(r->channels != nullptr), yesNo(!channels.entries.empty()), r->channels ? r->channels->count() : 0u,
        channels.count());
    // The result of the open rests on this load alone. The failure notification is raised with a
    // null link, so it is not tied to this stream.
    if (!session.loadTemplates(guard, channels, *r)) {
        session.notifyf(nullptr, sarn::NOTIFY_WARNING, CODE_CLASSIFIER_LOAD_FAILED, "Load of Classifiers failed");
        return false;
    }
    return true;
}

void InterfererStream::closeOpen(ApiGuard& guard) {
    session.unloadTemplatesForClose(guard);
    state = LinkState::Closed;
}

// --- 802.11 events ----------------------------------------------------------------------

Wifi802Stream::Wifi802Stream(SensorSarn& s, SarnStreamRequest* r) : SensorSarnStream(s, r, sarn::WIFI802_EVENT, 0) {}

// Reads the period and wifiParam from the current request and the centres from channels at the
// moment of the call. GeigerStream::openWifi relies on this: it swaps those values, calls here,
// and puts them back.
bool Wifi802Stream::sendProtoMonitor(ApiGuard& guard, SarnCallback* target) {
    Wifi802Request* r = wifiRequest();
    PrtMntrParams params = protoMonitorParams(session.config(), session.nicKind(), r->recordPeriod, r->wifiParam,
                                              session.recordPeriod(), session.vspVersion());
    PrtMntrCmd command(params, centres(channels));
    command.target = target;
    return session.sendSync(command, guard.cs());
}

// Sends the monitor command first and the detect command second, and waits for each. The second is
// sent whatever the first returned, and one success is enough for the stream to count as started.
bool Wifi802Stream::startMonitoring(ApiGuard& guard) {
    Wifi802Request* r = wifiRequest();
    bool monitored = sendProtoMonitor(guard, request);
    Prt1OpenCmd detect(wifiDetectCentres(channels.entries, toRanges(session.radioBandEdges())), r->wifiFlagA != 0,
                       r->recordPeriod != 0);
    detect.target = request;
    bool detecting = session.sendSync(detect, guard.cs());
    return monitored || detecting;
}

// A request without a map gets the whole built-in table, while a map with nothing usable leaves
// channels empty and the open goes on. The two cases are told apart in the log by the first
// yes/no.
bool Wifi802Stream::open(ApiGuard& guard) {
    Wifi802Request* r = wifiRequest();
    if (!r->channels) {
        channels = wifiChannelMap();
    } else if (auto valid = validateChannels(r->channels, true, session.openBandEdges(), session.radioBandEdges())) {
        channels = std::move(*valid);
    }
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Requesting %s, bm=%s/%s, nc=%u/%u", "createWifi802Stream",
        yesNo(r->channels != nullptr), yesNo(!channels.entries.empty()), r->channels ? r->channels->count() : 0u,
        channels.count());
    // A slave session does not start monitoring; it queues a list command and reports the stream
    // open without waiting for the result.
    if (!session.isMasterSession()) {
        session.sendAsync(std::make_unique<ApListCmd>());
        return true;
    }
    return startMonitoring(guard);
}

// Replaces the request of an open stream without closing it. Only a master session may do so, and
// the new request must be of the same kind, since wifiRequest() casts it unchecked from then on.
// Refusals before the channels are rebuilt leave the stream as it was.
bool Wifi802Stream::updateRequest(SarnStreamRequest* newRequest) {
    ApiGuard guard(session.lock());
    if (!session.isConnected() || state != LinkState::Open || !newRequest)
        return false;
    if (newRequest->requestType() != sarn::WIFI802_EVENT) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "updateRequest invoked with invalid RequestType");
        return false;
    }
    if (!session.isMasterSession()) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "Cannot use updateRequest as slave");
        return false;
    }
    auto* r = static_cast<Wifi802Request*>(newRequest);
    // Built apart from channels so that a map with nothing usable ends as an empty list, not as
    // the previous request's channels.
    ChannelMap rebuilt;
    if (!r->channels)
        rebuilt = wifiChannelMap();
    else if (auto valid = validateChannels(r->channels, true, session.openBandEdges(), session.radioBandEdges()))
        rebuilt = std::move(*valid);
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Requesting %s, bm=%s/%s, nc=%u/%u", "updateWifiRequest",
        yesNo(r->channels != nullptr), yesNo(!rebuilt.entries.empty()), r->channels ? r->channels->count() : 0u,
        rebuilt.count());
    channels = std::move(rebuilt);
    // The old target has to be saved before notifyTarget is overwritten, because
    // retargetNotifications needs it to tell which notifications to move.
    SarnCallback* previous = notifyTarget;
    request = newRequest;
    notifyTarget = newRequest;
    session.retargetNotifications(this, previous);
    // A false result here does not bring the old request back: the new request, target and
    // channels are already in place.
    return startMonitoring(guard);
}

// A master stops both halves of startMonitoring by sending the same two commands with empty
// channel lists. Their results are not checked, so the stream ends Closed even if the sensor
// refuses. Streams that depend on this one are then closed as well.
void Wifi802Stream::closeOpen(ApiGuard& guard) {
    if (session.isMasterSession()) {
        Prt1OpenCmd detect({}, false, false);
        session.sendSync(detect, guard.cs());
        PrtMntrCmd monitor(PrtMntrParams{}, {});
        session.sendSync(monitor, guard.cs());
    }
    state = LinkState::Closed;
    // The periodic records and a Wi-Fi Geiger counter ride on this stream.
    for (StreamLink* l : std::vector<StreamLink*>(session.links())) {
        // The loop runs over a copy of the links because unlink is called inside it. The wifiMode
        // test keeps Geiger counters with their own sensor stream out of this.
        bool rides = l->kind == sarn::WIFI802_PERIODIC ||
                     (l->kind == sarn::GEIGER_COUNTER && static_cast<GeigerStream*>(l)->wifiMode);
        if (!rides)
            continue;
        // Has to be read before the state is overwritten; a stream already being closed gets no
        // implicit-close warning.
        bool wasClosing = l->state == LinkState::Closing;
        l->state = LinkState::Closed;
        if (!wasClosing)
            session.notifyLink(l, sarn::NOTIFY_WARNING, CODE_IMPLICIT_CLOSE, "Implicit close of %s",
                            sarn::requestTypeName(l->kind));
        session.unlink(l);
    }
    watching = false;
}

// --- Geiger counters --------------------------------------------------------------------

GeigerStream::GeigerStream(SensorSarn& s, SarnStreamRequest* r, std::uint32_t i, bool wifi)
    : SensorSarnStream(s, r, sarn::GEIGER_COUNTER, i), wifiMode(wifi) {}

// The Wi-Fi kind opens no sensor stream of its own and goes through the 802.11 event stream
// instead.
bool GeigerStream::open(ApiGuard& guard) {
    if (wifiMode)
        return openWifi(guard);
    GeigerOpenCmd command(id, static_cast<GeigerRequest*>(request)->targetId);
    command.target = request;
    return session.sendSync(command, guard.cs());
}

// Borrows the open 802.11 event stream: sends its monitor command once with this counter's
// settings, then records the station to watch there. SensorSarn::dispatchStreamMessage compares
// station records with that address and makes the measurements.
bool GeigerStream::openWifi(ApiGuard& guard) {
    auto* r = static_cast<GeigerRequest*>(request);
    if (!session.isMasterSession() || session.nicKind() == 0xFFFF)
        return false;
    auto* wifi = static_cast<Wifi802Stream*>(session.findLink(sarn::WIFI802_EVENT, 0));
    // The event stream holds a single watched station, so a second Wi-Fi counter is refused while
    // watching is set.
    if (!wifi || wifi->state != LinkState::Open || wifi->watching) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "Must open %s before requesting Wifi %s",
            sarn::requestTypeName(sarn::WIFI802_EVENT), sarn::requestTypeName(sarn::GEIGER_COUNTER));
        return false;
    }
    Wifi802Request* wifiRequest = wifi->wifiRequest();
    // Copies of what sendProtoMonitor reads, taken before any of it is changed.
    const ChannelMap savedChannels = wifi->channels;
    const std::uint16_t savedPeriod = wifiRequest->recordPeriod;
    const std::uint16_t savedParam = wifiRequest->wifiParam;
    // Unless nicKind is 1, monitoring is narrowed to the one channel being watched. The request
    // gives MHz and the map kHz, so 2437 has to match a centre of 2437000; without a match the
    // open fails before anything is changed.
    if (session.nicKind() != 1) {
        const ChannelEntry* match = nullptr;
        for (const ChannelEntry& e : wifi->channels.entries)
            if (e.centerKHz == std::uint32_t{r->channelMHz} * 1000)
                match = &e;
        if (!match)
            return false;
        wifi->channels = ChannelMap({*match});
    }
    wifiRequest->recordPeriod = 1;
    wifiRequest->wifiParam = 1;
    bool sent = wifi->sendProtoMonitor(guard, request);
    // Restored before the result is looked at, so a failed send also leaves the event stream with
    // its own period, parameter and channels.
    wifiRequest->recordPeriod = savedPeriod;
    wifiRequest->wifiParam = savedParam;
    wifi->channels = savedChannels;
    if (!sent)
        return false;
    // Set only after a successful send, since dispatch starts matching stations against watchedMac
    // once this is true.
    wifi->watching = true;
    std::memcpy(wifi->watchedMac.data(), r->mac, 6);
    wifi->watchedChannelMHz = r->channelMHz;
    return true;
}

// The Wi-Fi kind has no sensor stream to close. It stops the watch and, if the event stream is
// still open, sends that stream's own monitor settings again to undo what openWifi sent. Failures
// then go to the event stream's request.
void GeigerStream::closeOpen(ApiGuard& guard) {
    if (!wifiMode) {
        SensorSarnStream::closeOpen(guard);
        return;
    }
    state = LinkState::Closed;
    if (auto* wifi = static_cast<Wifi802Stream*>(session.findLink(sarn::WIFI802_EVENT, 0))) {
        wifi->watching = false;
        if (wifi->state == LinkState::Open)
            wifi->sendProtoMonitor(guard, wifi->request);
    }
}

// --- 802.11 periodic records ------------------------------------------------------------

Wifi802PeriodicStream::Wifi802PeriodicStream(SensorSarn& s, SarnStreamRequest* r)
    : SensorSarnStream(s, r, sarn::WIFI802_PERIODIC, 0) {}

// Sends nothing to the sensor. It needs an open 802.11 event stream and a period equal to the
// session's.
bool Wifi802PeriodicStream::open(ApiGuard&) {
    auto* r = static_cast<Wifi802PeriodicRequest*>(request);
    StreamLink* wifi = session.findLink(sarn::WIFI802_EVENT, 0);
    if (!wifi || wifi->state != LinkState::Open) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "Must open %s before requesting %s",
            sarn::requestTypeName(sarn::WIFI802_EVENT), name());
        return false;
    }
    unsigned period = r->periodSecs == 0 ? DEFAULT_RECORD_PERIOD : r->periodSecs;
    // A request for 0 gives 20, 3 gives 6 and 100000 gives 65535. The adjusted value is written
    // back to the caller's request even if the open is then refused.
    period = std::clamp(period, MIN_RECORD_PERIOD, MAX_RECORD_PERIOD);
    r->periodSecs = period;
    // The sensor reports at the session's record period; another period is refused.
    if (period != session.recordPeriod()) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "%s period %u differs from the record period %u", name(),
            period, static_cast<unsigned>(session.recordPeriod()));
        return false;
    }
    return true;
}

// No command is needed, because open sent none.
void Wifi802PeriodicStream::closeOpen(ApiGuard&) { state = LinkState::Closed; }

// --- snapshot buffers -------------------------------------------------------------------

SnapshotStream::SnapshotStream(SensorSarn& s, SarnStreamRequest* r, std::uint32_t i)
    : SensorSarnStream(s, r, sarn::SNAPSHOT_BUFFER, i) {}

// Checks the request field by field and stops at the first refusal, so nothing is sent unless all
// the checks pass.
bool SnapshotStream::open(ApiGuard& guard) {
    auto* r = static_cast<SnapshotBufferRequest*>(request);
    SessionLog* out = session.sessionLog();
    // Written as a negated range so that NaN, which fails every comparison, is refused too. -256.0
    // is accepted and 256.0 is not.
    if (!(r->triggerValue >= -256.0f && r->triggerValue < 256.0f)) {
        log(out, LOG_WARNING, CODE_REFUSED, "Snapshot Buffer request triggerValue (%.1f) must be in range [-256.0, 256.0)",
            static_cast<double>(r->triggerValue));
        return false;
    }
    if (r->triggerMode != sarn::NO_TRIGGER && r->triggerMode != sarn::RSSI && r->triggerMode != sarn::CLASSIFIER) {
        log(out, LOG_WARNING, CODE_REFUSED,
            "Snapshot Buffer request has an illegal value for triggerMode (must be ether sarn::NO_TRIGGER or "
            "sarn::RSSI or sarn::CLASSIFIER)");
        return false;
    }
    if (r->sweepUsecs == 0 || r->sweepUsecs > MAX_SWEEP_USECS) {
        log(out, LOG_WARNING, CODE_REFUSED, "Snapshot Buffer request sweepUsecs (%u) must be in range [1, 30000]",
            r->sweepUsecs);
        return false;
    }
    SnapshotBufferParams params;
    params.streamId = id;
    params.snapParam = r->snapParam;
    params.sweepUsecs = r->sweepUsecs;
    params.snapByte = r->snapByte;
    params.triggerMode = r->triggerMode;
    // The default choice is resolved here, so the command carries the session's antenna and not
    // the placeholder.
    params.antenna = static_cast<std::uint8_t>(r->antenna == sarn::DEFAULT_ANTENNA ? session.sessionAntenna() : r->antenna);
    params.triggerValue = r->triggerValue;
    params.snapWord = r->snapWord;
    SnapshotBufferCmd command(params);
    command.target = request;
    return session.sendSync(command, guard.cs());
}

}  // namespace sarn::detail
