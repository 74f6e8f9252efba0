// Opening a sensor: discovery, the local service, connect, handshake and the initial queries.

#include "session/SensorSarn.h"

#include "bands/SensorRadioBand.h"
#include "commands/SystemCommands.h"
#include "commands/BandCommands.h"
#include "commands/WifiCommands.h"
#include "session/Discovery.h"
#include "support/Text.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"
#include "wire/NameTables.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/random.h>
#include <sys/socket.h>

namespace sarn::detail {

namespace {

constexpr std::uint32_t LOCALHOST = 0x7F000001;
// "255.255.255.255:65535".
constexpr std::size_t kLongestEndpointText = 21;
// The sizes follow from the layouts below: 8 magic bytes plus 100 give 108 for the connect
// message, whose name field fills bytes 44 to 107, and 8 plus 40 give 48 for the reply. The
// confirm message has no magic.
constexpr std::size_t CONNECT_SIZE = 108;
constexpr std::size_t CONNECT_REPLY_SIZE = 48;
constexpr std::size_t CONFIRM_SIZE = 16;
constexpr std::uint16_t STATUS_SESSION_LIMIT = 0x0F01;

// The session that runs the local sensor service of this process, if any.
std::mutex localOwnerMutex;
// Not owned, and read or written under localOwnerMutex. A session has to be removed through
// forgetLocalOwner before it is freed, since localOwnerConnected follows the pointer.
SensorSarn* localOwner = nullptr;

bool localOwnerConnected() {
    std::lock_guard<std::mutex> lock(localOwnerMutex);
    return localOwner != nullptr && localOwner->isConnected();
}

void setLocalOwner(SensorSarn* session) {
    std::lock_guard<std::mutex> lock(localOwnerMutex);
    localOwner = session;
}

// getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
// carries on from where it got to.
void fillNonce(std::uint8_t* nonce) {
    std::size_t got = 0;
    while (got < NONCE_SIZE) {
        ssize_t n = ::getrandom(nonce + got, NONCE_SIZE - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;
    }
}

}  // namespace

// Clears the entry when it names this session, so ending a session that owns no service leaves
// another session's claim in place.
void forgetLocalOwner(SensorSarn* session) {
    std::lock_guard<std::mutex> lock(localOwnerMutex);
    if (localOwner == session)
        localOwner = nullptr;
}

// Remote sensors are polled over UDP first; the local one may have its service started instead.
// Both then go through connectAndHandshake, and a failure there undoes the thread, the socket and
// a service started here. The text left in *holder comes from calloc, so the caller releases it
// with free.
sarn::OpenStatus SensorSarn::openSensor(bool* isMaster, const char16_t* address, char16_t** holder,
                                        bool noLocalStart) {
    // "ADDRESS" or "ADDRESS:PORT": a sensor on another port than the configured one.
    std::string text = address ? toUtf8(std::u16string_view(address, u16len(address, kLongestEndpointText))) : "127.0.0.1";
    log(&log_, LOG_INFO, 0xF0000000, "openSensor(%s)", address ? text.c_str() : "local");
    if (holder)
        *holder = nullptr;

    platform::net::Endpoint endpoint;
    if (!platform::net::parseIpv4Endpoint(text, settings_.sensorPort, &endpoint) || endpoint.address == 0) {
        log(&log_, LOG_ERROR, 0xF8010000, "openSensor invoked with invalid IPAddrStr argument");
        return sarn::OPEN_INVALID_ADDRESS;
    }
    const std::uint32_t ip = endpoint.address;
    // From here on text holds the address without the port, as used in the log lines and in
    // status_.address.
    text = platform::net::ipv4Text(ip);
    const bool local = ip == LOCALHOST;
    const std::string peer = local ? "local" : text;

    DiscoveryReply discovery;
    if (!local) {
        // Discovery runs before the session lock is taken, so other calls are not held up while
        // the poll waits for its answer.
        if (!pollSensor(ip, endpoint.port, std::chrono::milliseconds(settings_.discoveryTimeoutMs), discovery)) {
            log(&log_, LOG_ERROR, 0xF8020000, "openSensor: no UDP SYSPOLL response from %s:%u", text.c_str(),
                unsigned{endpoint.port});
            return sarn::OPEN_NO_DISCOVERY_REPLY;
        }
        // A held sensor is refused when its highest version is 0x0100FFFF or lower. One reporting
        // 0x01010000 is tried even while another client is on it.
        if (discovery.held() && !discovery.newer()) {
            std::string held = ipv4Text(discovery.holder);
            if (holder) {
                std::u16string h = toU16(held);
                auto* copy = static_cast<char16_t*>(std::calloc(16, sizeof(char16_t)));
                if (copy)
                    copyToFixed(copy, 16, h);
                *holder = copy;
            }
            log(&log_, LOG_WARNING, 0xF8040000, "openSensor: sensor @ %s is already connected to %s", text.c_str(),
                held.c_str());
            return sarn::OPEN_SENSOR_HELD;
        }
    }

    ApiGuard guard(lock_);
    if (connected_)
        return sarn::OPEN_CONNECTED;
    if (!running_)
        return sarn::OPEN_LIBRARY_NOT_READY;
    address_ = ip;
    port_ = endpoint.port;
    peerName_ = peer;
    log_.setAddress(peer);

    if (local) {
        // With noLocalStart the session connects to a service that must already be listening, and
        // it will not stop that service later, since startedService_ stays false.
        if (!noLocalStart) {
            // A service of another console, or one left running, holds the sensor's port: that is
            // known at once, so a free port starts ours without waiting out a discovery.
            if (localOwnerConnected() || sensorPortTaken(LOCALHOST, port_)) {
                log(&log_, LOG_ERROR, 0xF8040000, "openSensor Local Vesk service application already in use");
                return sarn::OPEN_LOCAL_SERVICE_IN_USE;
            }
            const std::string program = localServiceProgram(settings_);
            std::string error;
            guard.cs().unlock();  // the start-up wait needs no session state
            bool started = localService_.start(basePath_, program, port_,
                                               settings_.localServiceStartTimeoutMs, &log_, error);
            guard.cs().lock();
            if (!started) {
                log(&log_, LOG_ERROR, 0xF8050000, "openSensor CreateProcess(\"brevind.exe\") failed, %s", error.c_str());
                return sarn::OPEN_LOCAL_SERVICE_START_FAILED;
            }
            // Remembers that the service belongs to this session: runInitialQueries then sends the
            // restart command first, and the failure path below knows to stop it.
            startedService_ = true;
            setLocalOwner(this);
        }
        // Local connections go unsigned, which is why the zeroed discovery.mac passed to the
        // handshake does no harm: the keys are derived from it for signed connections alone.
        signing_ = false;
    } else {
        signing_ = true;
    }

    sarn::OpenStatus result = connectAndHandshake(guard, ip, discovery.mac);
    if (result != sarn::OPEN_CONNECTED) {
        // The order matters. Shutting the socket down wakes a receive thread blocked on it, and
        // the lock is released so that thread can take it on its way out. The descriptor is closed
        // after the join, because a closed number could be reused while the thread still reads
        // from it.
        socket_.shutdownBoth();
        guard.cs().unlock();
        if (receiveThread_.joinable())
            receiveThread_.join();
        guard.cs().lock();
        socket_.close();
        exchange_->closeAll();
        if (startedService_) {
            localService_.stop();
            startedService_ = false;
            forgetLocalOwner(this);
        }
        return result;
    }

    // The handshake's poll wrote the sensor's id into the status: a local sensor is never
    // discovered, so the discovery reply holds none to copy over it.
    copyToFixed(status_.address, 16, toU16(local ? "127.0.0.1" : text));
    status_.port = port_;
    if (isMaster)
        *isMaster = isMaster_;
    // Set last, under the lock. While the handshake lets go of the lock in its waits, calls such
    // as getClients or setDebug find this false and return without sending.
    connected_ = true;
    logConnectedSensor();
    sendAsync(std::make_unique<SysPollCmd>());
    return sarn::OPEN_CONNECTED;
}

// Expects the session lock to be held through guard. An old receive thread is joined first,
// because assigning a new std::thread over a joinable one terminates the program. The send timeout
// is split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
sarn::OpenStatus SensorSarn::connectAndHandshake(ApiGuard& guard, std::uint32_t address, const std::uint8_t mac[6]) {
    if (address == 0) {
        log(&log_, LOG_ERROR, 0xF8010000, "Bad Sensor IP/MAC address");
        return sarn::OPEN_SOCKET_FAILURE;
    }
    if (receiveThread_.joinable())
        receiveThread_.join();  // the thread of an earlier, failed connection
    int error = 0;
    socket_ = platform::net::tcpConnect(platform::net::Endpoint{address, port_},
                                        std::chrono::milliseconds(settings_.handshakeTimeoutMs), &error);
    if (!socket_.valid()) {
        log(&log_, LOG_ERROR, 0xF8080000, "Sensor Connect failure, %s", systemErrorText(error).c_str());
        return sarn::OPEN_SOCKET_FAILURE;
    }
    // A sensor that stops reading must not hold a sender (and the session lock) forever.
    timeval sendTimeout{static_cast<time_t>(settings_.commandTimeoutMs / 1000),
                        static_cast<suseconds_t>((settings_.commandTimeoutMs % 1000) * 1000)};
    ::setsockopt(socket_.fd(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    return handshake(guard, mac);
}

// Sends the connect message, reads the fixed-size reply, checks it, and for signed sessions
// answers with a confirm message. Up to there this thread reads the socket itself; then the
// receive thread takes over and the first commands go through it.
sarn::OpenStatus SensorSarn::handshake(ApiGuard& guard, const std::uint8_t mac[6]) {
    // Cleared before the receive thread exists, so an event left from an earlier connection cannot
    // end a wait, and one set by the new connection cannot be wiped.
    masterSeen_.reset();
    bandListSeen_.reset();
    templateListSeen_.reset();
    masterBandList_.clear();
    masterInfo_ = MasterInfo{};
    isMaster_ = false;

    std::uint8_t connect[CONNECT_SIZE] = {};
    std::memcpy(connect, msg::MAGIC, sizeof msg::MAGIC);
    // The length field counts what follows the 8 magic bytes, 108 - 8 = 100. The reply is checked
    // by the same rule, 48 - 8 = 40.
    wire::putBe16(connect + 8, 100);
    wire::putBe16(connect + 10, msg::CONNECT);
    // Offers the range of versions this library speaks; the sensor's choice is checked against the
    // same two limits further down.
    wire::putBe32(connect + 12, sarn::CLIENT_VSP_MIN);
    wire::putBe32(connect + 16, sarn::CLIENT_VSP_MAX);
    wire::putBe16(connect + 20, config_.debugMode != 0 ? 310 : 10);
    connect[22] = signing_ ? 1 : 0;
    connect[23] = 0xC0;
    if (signing_)
        fillNonce(connect + 28);
    // The name travels as its UTF-16 units in memory order (little-endian).
    for (std::size_t i = 0; i < 32; ++i)
        wire::putLe16(connect + 44 + 2 * i, clientName_[i]);
    if (!platform::net::sendAll(socket_.fd(), connect, sizeof connect)) {
        // errno is saved first because the calls that build and write the log line may change it.
        int e = errno;
        log(&log_, LOG_ERROR, 0xF80A0000, "Send of CONNCMD failed (%d), %s", e, systemErrorText(e).c_str());
        return sarn::OPEN_SEND_FAILED;
    }

    std::uint8_t reply[CONNECT_REPLY_SIZE] = {};
    std::size_t got = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.handshakeTimeoutMs);
    int receiveError = 0;
    // TCP may deliver the reply in pieces, so it is gathered until 48 bytes are there. One
    // deadline covers them together: with a 3000 ms timeout and a first piece after 1000 ms, 2000
    // ms remain for the rest.
    while (got < sizeof reply) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            receiveError = ETIMEDOUT;
            break;
        }
        if (platform::net::waitReadable(socket_.fd(), left) != platform::net::Wait::Ready) {
            receiveError = errno ? errno : ETIMEDOUT;
            break;
        }
        long n = platform::net::receiveSome(socket_.fd(), reply + got, sizeof reply - got);
        if (n <= 0) {
            // A return of 0 means the sensor closed the connection and sets no errno, so a reset
            // is reported in its place.
            receiveError = n == 0 ? ECONNRESET : errno;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // Nothing received is a receive failure; a partial reply, say 20 of 48 bytes, falls through
    // and is reported as malformed.
    if (got == 0) {
        log(&log_, LOG_ERROR, 0xF80B0000, "Recv of CONNRSP failed (%d), %s", receiveError,
            systemErrorText(receiveError).c_str());
        return sarn::OPEN_RECEIVE_FAILED;
    }
    bool magicGood = got >= 8 && std::memcmp(reply, msg::MAGIC, 8) == 0;
    // Each field is read once its bytes have arrived and is 0 otherwise, so the log line below can
    // print both even for a short reply.
    std::uint16_t lengthField = got >= 10 ? wire::be16(reply + 8) : 0;
    std::uint16_t typeField = got >= 12 ? wire::be16(reply + 10) : 0;
    if (got != sizeof reply || !magicGood || lengthField != 40 || typeField != msg::CONNECT_REPLY) {
        log(&log_, LOG_ERROR, 0xF80D0000, "Malformed/incomplete/errored (%s) CONNRSP (%d/%d) magic=%s",
            typeName(typeField).c_str(), static_cast<int>(got), lengthField, magicGood ? "good" : "bad");
        return sarn::OPEN_MALFORMED_REPLY;
    }
    std::uint16_t status = wire::be16(reply + 12);
    if (status != 0) {
        // The status is added to the log code: 0x0F01 is logged as 0xF80D0F01, and this one value
        // also has its own result, OPEN_SESSION_LIMIT.
        log(&log_, LOG_ERROR, 0xF80D0000 + status, "CONNRSP error = %s", statusName(status).c_str());
        return status == STATUS_SESSION_LIMIT ? sarn::OPEN_SESSION_LIMIT : sarn::OPEN_CONNECT_ERROR;
    }
    std::uint32_t version = wire::be32(reply + 16);
    if (version < sarn::CLIENT_VSP_MIN || version > sarn::CLIENT_VSP_MAX) {
        log(&log_, LOG_ERROR, 0xF80F0000, "Bad Sensor VOV version(0x%08x)", version);
        return sarn::OPEN_UNSUPPORTED_VERSION;
    }
    // Later steps choose by this version: who is master, and whether client and channel lists may
    // be asked for.
    vspVersion_ = version;
    status_.vspVersion = version;

    if (signing_) {
        const std::uint8_t* clientNonce = connect + 28;
        const std::uint8_t* sensorNonce = reply + 20;
        // The keys need both nonces, so they cannot be derived before the reply is in. The
        // sensor's signature is checked before it seeds the receive chain, and the confirm
        // signature seeds the send chain once it has been sent.
        signingState_.deriveKeys(secrets_, mac, clientNonce, sensorNonce);
        if (!signingState_.checkSig1(connect, sensorNonce, reply + 36)) {
            log(&log_, LOG_ERROR, 0xF80E0000, "Bad SIG1 Signature received from sensor");
            return sarn::OPEN_BAD_SIGNATURE;
        }
        signingState_.startReceiveChain(reply + 36);
        std::uint8_t confirm[CONFIRM_SIZE] = {};
        // Without magic bytes in front, the length field here is the whole message, 16.
        wire::putBe16(confirm, CONFIRM_SIZE);
        wire::putBe16(confirm + 2, msg::CONFIRM);
        signingState_.confirmSignature(reply, clientNonce, confirm + 4);
        if (!platform::net::sendAll(socket_.fd(), confirm, sizeof confirm)) {
            int e = errno;
            log(&log_, LOG_ERROR, 0xF80A0000, "Send of CONN3 failed (%d), %s", e, systemErrorText(e).c_str());
            return sarn::OPEN_SEND_FAILED;
        }
        signingState_.startSendChain(confirm + 4);
    }

    // The receive state is reset before the thread starts, while no other thread uses it.
    receiveFill_ = 0;
    unverified_.clear();
    unverifiedBytes_ = 0;
    unverifiedSince_ = std::chrono::steady_clock::now();
    waitErrors_ = 0;
    // Must be true before the first wait, since waitHandshakeEvent accepts an event only while it
    // is set.
    inHandshake_ = true;
    try {
        receiveThread_ = std::thread([this] { receiveLoop(); });
    } catch (const std::system_error& e) {
        inHandshake_ = false;
        log(&log_, LOG_ERROR, 0xF8050000, "Failed to create RxLoop thread, %s", e.what());
        return sarn::OPEN_RX_THREAD_FAILED;
    }

    sarn::OpenStatus result = runInitialQueries(guard);
    if (result == sarn::OPEN_CONNECTED)
        result = decideMasterOrSlave(guard);
    inHandshake_ = false;
    return result;
}

// The sendAsync calls do not wait for answers, and the first one that fails skips the rest. The
// closing sendSync does wait, so success means the sensor has answered at least the poll. It comes
// last so that the other queries are already on their way.
sarn::OpenStatus SensorSarn::runInitialQueries(ApiGuard& guard) {
    bool sent = true;
    if (startedService_)
        sent = sent && sendAsync(std::make_unique<PltRestartCmd>(1));
    if (config_.debugMode != 0)
        sent = sent && sendAsync(std::make_unique<PltDebugCmd>(config_.debugMode));
    sent = sent && sendAsync(std::make_unique<RadioQueryCmd>());
    sent = sent && sendAsync(std::make_unique<PltInfoCmd>());
    sent = sent && sendAsync(std::make_unique<PrtQueryCmd>());
    if (!sent)
        return sarn::OPEN_INITIAL_QUERIES_FAILED;
    SysPollCmd poll;
    if (!sendSync(poll, guard.cs()))
        return sarn::OPEN_INITIAL_QUERIES_FAILED;
    if (config_.debugMode != 0)
        status_.debugLevel = config_.debugMode;
    return sarn::OPEN_CONNECTED;
}

// Called with the lock held and returns with it held. It is dropped in between so the receive
// thread can store the awaited message, and the flags are read after it is taken again.
bool SensorSarn::waitHandshakeEvent(ApiGuard& guard, platform::Event& event) {
    guard.cs().unlock();
    bool seen = event.waitFor(std::chrono::milliseconds(settings_.handshakeTimeoutMs));
    guard.cs().lock();
    // Close sets the events too, to end the wait: only a live link counts.
    return seen && running_ && inHandshake_;
}

sarn::OpenStatus SensorSarn::decideMasterOrSlave(ApiGuard& guard) {
    // Sensors below 0x01010000 are not waited on for a master message, and their client counts as
    // master: 0x0100FFFF takes this branch.
    if (vspVersion_ < 0x01010000) {
        isMaster_ = true;
    } else {
        if (!waitHandshakeEvent(guard, masterSeen_)) {
            log(&log_, LOG_ERROR, 0xF80C0000, "No master ID message from the sensor");
            return sarn::OPEN_INITIAL_QUERIES_FAILED;
        }
        // Bit 0 of the flags decides: 3 makes this client the master, 2 does not.
        isMaster_ = (masterInfo_.flags & 1) != 0;
    }

    if (isMaster_) {
        if (!classifierArchive_.empty()) {
            sendAsync(std::make_unique<PutZipCmd>(classifierArchive_.data(), classifierArchive_.size()));
            // clear alone would keep the buffer's capacity; shrink_to_fit asks for the memory
            // back, as the archive is no longer needed here.
            classifierArchive_.clear();
            classifierArchive_.shrink_to_fit();
        }
    } else {
        // Each wait has its own full timeout, so the two together can take twice
        // handshakeTimeoutMs. Both lists have to be in before cloneMasterBands runs.
        if (!waitHandshakeEvent(guard, bandListSeen_) || !waitHandshakeEvent(guard, templateListSeen_)) {
            log(&log_, LOG_ERROR, 0xF80C0000, "No band list or template list from the sensor");
            return sarn::OPEN_INITIAL_QUERIES_FAILED;
        }
        // Fetching the archive may fail or bring back nothing without failing the open; the
        // session then keeps the classifiers it has.
        GetZipCmd getZip;
        if (sendSync(getZip, guard.cs()) && !getZip.archive.empty())
            loadClassifierArchive(getZip.archive.data(), getZip.archive.size());
    }
    cloneMasterBands();
    return sarn::OPEN_CONNECTED;
}

void SensorSarn::logConnectedSensor() {
    const std::uint8_t* m = status_.mac;
    log(&log_, LOG_INFO, 0xF0000000, "Sensor=%s/%02X:%02X:%02X:%02X:%02X:%02X@%u is connected", peerName_.c_str(), m[0],
        m[1], m[2], m[3], m[4], m[5], unsigned{port_});
    log(&log_, LOG_INFO, 0xF0000000, "SensorVSP=(%s, %s) Using %s", versionText(status_.sensorVspMin).c_str(),
        versionText(status_.sensorVspMax).c_str(), versionText(vspVersion_).c_str());
    log(&log_, LOG_INFO, 0xF0000000, "SensorApp=%s", versionText(status_.appVersion).c_str());
    // Splits the version into bytes, highest first, to borrow the dotted address format:
    // 0x01020304 is logged as 1.2.3.4.
    std::uint8_t hw[4];
    wire::putBe32(hw, status_.hardwareVersion);
    log(&log_, LOG_INFO, 0xF0000000, "SensorHdw=%s", ipv4Text(hw).c_str());
    log(&log_, LOG_INFO, 0xF0000000, "SensorPlt=%s", versionText(status_.platformVersion).c_str());
    log(&log_, LOG_INFO, 0xF0000000, "RavudoDrv=%s", versionText(status_.driverVersion).c_str());
    for (auto& band : radioBands_)
        log(&log_, LOG_INFO, 0xF0000000, "Hardware Radio Band = (%u, %u) KHz, BW=%u", band->leftKHz, band->rightKHz,
            band->bandwidth);
    if (nics_.nicCount == 0) {
        log(&log_, LOG_INFO, 0xF0000000, "No useable Sensor Wifi NICs");
        return;
    }
    log(&log_, LOG_INFO, 0xF0000000, "Sensor Wifi NICs:");
    // The second bound guards the fixed array in case the reported count is larger than MAX_NICS.
    for (std::uint32_t i = 0; i < nics_.nicCount && i < WifiNICs::MAX_NICS; ++i) {
        const WifiNIC& nic = nics_.nics[i];
        // Prefers the version text, then the vendor. The literal makes the whole expression a
        // temporary string, which the const reference keeps alive to the end of the loop body.
        const std::u16string& name = !nic.version.empty() ? nic.version : !nic.vendor.empty() ? nic.vendor : u"Unknown";
        log(&log_, LOG_INFO, 0xF0000000, "\t%s", toUtf8(name).c_str());
    }
}

// While signing is on, the bytes are fed to the signing state even when sign is false, so that
// state keeps step with the stream. With sign set, a SYSSIGN message follows directly, and nothing
// else may be written to the socket between the two.
bool SensorSarn::signedSend(const std::uint8_t* bytes, std::size_t length, bool sign) {
    if (!socket_.valid())
        return false;
    if (signing_)
        signingState_.feedSent(bytes, length);
    if (!platform::net::sendAll(socket_.fd(), bytes, length))
        return false;
    if (sign && signing_) {
        std::uint8_t sysSign[SYSSIGN_SIZE];
        signingState_.nextSysSign(sysSign);
        if (!platform::net::sendAll(socket_.fd(), sysSign, sizeof sysSign))
            return false;
    }
    return true;
}

}  // namespace sarn::detail
