// Making streams: the checks both factories share, then the kind's own open.

#include "streams/StreamFactory.h"

#include "bands/SensorMonitoredBand.h"
#include "commands/BandCommands.h"
#include "session/SensorSarn.h"
#include "streams/SensorSarnStream.h"
#include "session/StatusCodes.h"

#include <memory>

namespace sarn::detail {

namespace {

// Both factories refuse a null request, take the session lock, check the connection, pick a stream
// class by request type and hand the new object to one shared open step. That step links the
// stream to the session, opens it, and returns it to the caller or forgets and deletes it. The
// base class below fills the decoders' common input and handles closing, which ends with the
// object deleting itself. One guard on the session lock spans the checks, the construction and the
// open.
constexpr std::uint32_t CODE_EXISTS = 0xD8040000;
constexpr std::uint32_t CODE_NOT_CONNECTED = 0xD8060000;

// Opens the stream under the held lock; a stream that did not open is deleted.
SarnStream* finishOpen(SensorSarn& session, ApiGuard& guard, std::unique_ptr<SensorSarnStream> stream) {
    // The session gets a raw pointer while the unique_ptr keeps ownership, so a failed open has to
    // undo this link.
    session.link(stream.get());
    bool opened = stream->open(guard);
    if (opened)
        stream->state = LinkState::Open;
    // Messages held back while the stream was opening move on either way.
    session.wakeDelivery();
    if (!opened) {
        // The return destroys the stream, so its link must go first or the session would keep a
        // dangling pointer.
        session.forgetLink(stream.get(), guard.cs());
        return nullptr;
    }
    log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Successfully opened %s", stream->name());
    // Ownership leaves the unique_ptr here; the object later ends through close(), which deletes
    // it.
    return stream.release();
}

}  // namespace

// Unlike createSessionStream, this does not look for an existing stream of the same type. Ids are
// taken inside the switch cases, so a refused request uses none up.
SarnStream* createBandStream(SensorSarn& session, SensorMonitoredBand& band, SarnStreamRequest* request) {
    if (!request) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "MonitoredBand::createStream invoked with NULL request");
        return nullptr;
    }
    ApiGuard guard(session.lock());
    if (!session.isConnected()) {
        log(session.sessionLog(), LOG_ERROR, CODE_NOT_CONNECTED,
            "MonitoredBand::createStream and sensor connection has closed");
        return nullptr;
    }
    const sarn::RequestType type = request->requestType();
    // Integer division drops the fraction of a MHz: an edge at 2402500 kHz is logged as 2402.
    if (type != sarn::AQ)
        log(session.sessionLog(), LOG_INFO, CODE_OPENED, "Requesting createStream(%s) in [%u, %u]",
            sarn::requestTypeName(type), band.getLeftBandEdgeKHz() / 1000, band.getRightBandEdgeKHz() / 1000);
    std::unique_ptr<SensorSarnStream> stream;
    switch (type) {
    case sarn::HW_FFT:
        stream = std::make_unique<HwFftStream>(session, band, request, session.takeNextId());
        break;
    case sarn::PVF:
        stream = std::make_unique<PvfStream>(session, band, request, session.takeNextId());
        break;
    case sarn::PVT:
        stream = std::make_unique<PvtStream>(session, band, request, session.takeNextId());
        break;
    case sarn::AQ:
        stream = std::make_unique<AqStream>(session, band, request, session.takeNextId());
        break;
    // Nothing has been linked yet, so a plain return is enough.
    default:
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "MonitoredBand::createStream invoked with invalid RequestType");
        return nullptr;
    }
    return finishOpen(session, guard, std::move(stream));
}

SarnStream* createSessionStream(SensorSarn& session, SarnStreamRequest* request) {
    if (!request) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "createEventStream invoked with NULL request");
        return nullptr;
    }
    ApiGuard guard(session.lock());
    if (!session.isConnected()) {
        log(session.sessionLog(), LOG_ERROR, CODE_NOT_CONNECTED, "createEventStream invoked before Sarn::openSensor");
        return nullptr;
    }
    const sarn::RequestType type = request->requestType();
    // The range test relies on the enum order. A type added between these two ends would pass it
    // and, without a case of its own below, become a SnapshotStream.
    if (type < sarn::INTERFERER || type > sarn::SNAPSHOT_BUFFER) {
        log(session.sessionLog(), LOG_WARNING, CODE_REFUSED, "createEventStream invoked with invalid RequestType");
        return nullptr;
    }
    bool exists = false;
    if (type == sarn::GEIGER_COUNTER) {
        // Any number of sensor counters, beside a Wi-Fi counter too; a Wi-Fi counter only while
        // no counter exists.
        if (static_cast<GeigerRequest*>(request)->wifiMode != 0)
            for (StreamLink* l : session.links())
                if (l->kind == sarn::GEIGER_COUNTER)
                    exists = true;
    } else {
        // One stream of each of these kinds per session. The link's state is not looked at, so a
        // stream counts until its link is forgotten.
        for (StreamLink* l : session.links())
            if (l->kind == type)
                exists = true;
    }
    if (exists) {
        log(session.sessionLog(), LOG_WARNING, CODE_EXISTS, "createEventStream invoked and %s already exists",
            sarn::requestTypeName(type));
        return nullptr;
    }
    std::unique_ptr<SensorSarnStream> stream;
    switch (type) {
    case sarn::INTERFERER:
        stream = std::make_unique<InterfererStream>(session, request);
        break;
    case sarn::WIFI802_EVENT:
        stream = std::make_unique<Wifi802Stream>(session, request);
        break;
    case sarn::GEIGER_COUNTER: {
        // The cast is unchecked: it relies on a request of type GEIGER_COUNTER being a
        // GeigerRequest. A Wi-Fi counter takes no new id but uses 0, the stream id
        // makeWifiGeigerEvent puts in its events.
        const bool wifiMode = static_cast<GeigerRequest*>(request)->wifiMode != 0;
        stream = std::make_unique<GeigerStream>(session, request, wifiMode ? 0 : session.takeNextId(), wifiMode);
        break;
    }
    case sarn::WIFI802_PERIODIC:
        stream = std::make_unique<Wifi802PeriodicStream>(session, request);
        break;
    default:
        stream = std::make_unique<SnapshotStream>(session, request, session.takeNextId());
        break;
    }
    return finishOpen(session, guard, std::move(stream));
}

// --- the base ---------------------------------------------------------------------------

SensorSarnStream::SensorSarnStream(SensorSarn& s, SarnStreamRequest* r, sarn::RequestType k, std::uint32_t i)
    : StreamLink(k, i, r), session(s) {
    request = r;
}

SensorSarnStream::~SensorSarnStream() = default;

// Sets only the fields shared by all kinds; the others keep their defaults. An empty map becomes
// null, so decoders see one form of "no channels". The pointer refers to the stream's own map, so
// the input must not outlive the stream.
DecodeInput SensorSarnStream::decodeInput() const {
    DecodeInput input;
    input.request = request;
    input.streamId = id;
    input.channels = channels.entries.empty() ? nullptr : &channels;
    input.wifiCaps = session.wifiCaps();
    return input;
}

// Reports no result: close() learns that the stream closed by finding its state changed to Closed
// after this returns.
void SensorSarnStream::closeOpen(ApiGuard& guard) {
    SmcCloseCmd command(id);
    command.target = request;
    session.sendSync(command, guard.cs());
}

bool SensorSarnStream::close() {
    {
        ApiGuard guard(session.lock());
        // The sensor is told only about a linked, open stream on a live connection; otherwise the
        // close is purely local.
        if (linked && state == LinkState::Open && session.isConnected()) {
            state = LinkState::Closing;
            closeOpen(guard);
            if (state == LinkState::Closed)
                log(session.sessionLog(), LOG_INFO, 0xE0000000, "Successfully closed %s", name());
        }
        // Set whatever the sensor answered, since the object is about to go.
        state = LinkState::Closed;
        session.forgetLink(this, guard.cs());
    }
    // The inner block has ended, so the guard is gone before the destructor runs. No member may be
    // touched after this, and the caller's pointer is dead.
    delete this;
    return true;
}

}  // namespace sarn::detail
