/*
 * Runs one client's session on a thread of its own: handshake, then a loop that receives, frames
 * and executes commands, then an orderly close. On a signed session each command waits in a queue
 * until a SYSSIGN message proves it, and each message sent is followed by a signature. Writes are
 * serialised by sendMutex_, because the pump is started alongside the receive loop. The atomic
 * stage settles whether a connection joins or is ended first, and closing_ and stopRequested_ end
 * the loops.
 */
#include "Connection.h"

#include "CommandDispatch.h"
#include "Handshake.h"
#include "Protocol.h"
#include "Sensor.h"
#include "SessionMessages.h"
#include "StopPoll.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <sys/socket.h>
#include <sys/time.h>

namespace brevind {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A peer has this long to complete its handshake; until then it holds a thread and a place
// among the stand-in's connections.
// How long a closing connection waits for the client to close its side, so that the last
// message is not lost to a reset.
constexpr milliseconds LINGER{1000};
// The most one recv takes; a chunk may hold several messages or part of one, which the framer
// sorts out.
constexpr std::size_t RECEIVE_CHUNK = 65536;
// Commands held back until their signature arrives; a client that never signs is cut off.
constexpr std::size_t MAX_UNVERIFIED_BYTES = 256 * 1024;
// A client that reads nothing for this long while the sensor has messages for it is cut
// off, so that no send waits without end.
constexpr long SEND_TIMEOUT_SECS = 3;

// Each session gets fresh random bytes, since the session keys are derived from them; only the low
// byte of each draw is kept.
Nonce randomNonce() {
    std::random_device random;
    Nonce nonce;
    for (auto& byte : nonce)
        byte = static_cast<std::uint8_t>(random());
    return nonce;
}

}  // namespace

Connection::Connection(Sensor& sensor, platform::net::Socket socket, platform::net::Endpoint peer, std::uint32_t id)
    : sensor_(sensor), socket_(std::move(socket)), peer_(peer), id_(id), pump_(sensor, *this) {
    // With this set, a blocked send fails after three seconds; sendAll then returns false and the
    // write side is closed. Failing to set it is only logged.
    const timeval timeout{SEND_TIMEOUT_SECS, 0};
    if (::setsockopt(socket_.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0)
        sensor_.log().warning("connection %u: no send time-out, errno %d", id_, errno);
}

Connection::~Connection() { stop(); }

void Connection::start() { thread_ = std::thread([this] { run(); }); }

// The event cuts short a delayed reply; the loops see the flag at their next tick. It joins the
// thread, so it must not be called from that thread.
void Connection::stop() {
    stopRequested_ = true;
    stopEvent_.set();
    if (thread_.joinable())
        thread_.join();
}

// Succeeds only while the stage is still Handshake; after that the connection has joined or
// already ended. It does not wait for the thread, so the object must outlive the call until stop()
// has joined it.
bool Connection::endBeforeHandshake() {
    Stage handshaking = Stage::Handshake;
    if (!stage_.compare_exchange_strong(handshaking, Stage::Ended))
        return false;
    stopRequested_ = true;
    stopEvent_.set();
    return true;
}

// The closing order matters: the pump stops first, then the write side closes, the sensor lets go
// of the client, and only then is the socket lingered on and closed.
void Connection::run() {
    const bool joined = handshake();
    if (joined) {
        pump_.start();
        serve();
        pump_.stop();
    }
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        closeWriteLocked();
    }
    // An admitted connection that never joined gives back its place with withdraw; a joined one
    // leaves instead. A refused one took no place and does neither.
    if (joined_)
        sensor_.leave(id_);
    else if (admitted_)
        sensor_.withdraw();
    linger();
    {
        // Under the lock, so that no other thread is inside a send on the descriptor when its
        // number is freed.
        std::lock_guard<std::mutex> lock(sendMutex_);
        socket_.close();
    }
    finished_ = true;
}

// One deadline covers both the connect message and the confirm, so a slow peer cannot restart the
// clock with each byte. False sends run() straight to the close.
bool Connection::handshake() {
    const auto deadline = Clock::now() + milliseconds(sensor_.options().handshakeTimeoutMs);
    std::vector<std::uint8_t> buffer;
    if (!waitForBytes(proto::CONNECT_SIZE, buffer, deadline))
        return false;
    // The receive may have taken more than the connect message; the surplus starts the framed
    // stream and must not be lost.
    framer_.append(std::span<const std::uint8_t>(buffer).subspan(proto::CONNECT_SIZE));

    ConnectRequest request;
    const ConnectParse parsed =
        parseConnect(std::span<const std::uint8_t, proto::CONNECT_SIZE>(buffer.data(), proto::CONNECT_SIZE), request);
    if (parsed == ConnectParse::NotOurs) {
        sensor_.log().malformed("connection %u: no protocol magic, closed", id_);
        return false;
    }
    const Options& options = sensor_.options();
    const std::uint32_t version = chooseVersion(request, options.version);
    std::uint16_t status = proto::OK;
    // The first fault found decides the status. Admission comes last because it takes a place in
    // the sensor, which only a request that passed everything else should hold.
    if (parsed == ConnectParse::Malformed)
        status = proto::INVALID_LENGTH;
    else if (options.faults.refuseConnect)
        status = *options.faults.refuseConnect;
    else if (version == 0)
        status = proto::UNSUPPORTED_VERSION;
    else if (request.wantsSigning != options.signs())
        status = proto::AUTHENTICATION_FAILURE;
    else
        admitted_ = (status = sensor_.admit()) == proto::OK;

    const std::uint32_t replyVersion = options.faults.replyVersion.value_or(version);
    if (status != proto::OK) {
        sensor_.log().malformed("connection %u refused, status %04X", id_, status);
        sendBytes(connectReply(status, replyVersion, Nonce{}, Signature{}));
        return false;
    }
    version_ = version;
    signs_ = options.signs();
    keepAliveSecs_ = request.keepAliveSecs;

    Nonce sensorNonce{};
    Signature wireSig1{};
    SessionKeys keys{};
    if (signs_) {
        sensorNonce = randomNonce();
        keys = deriveSessionKeys(sensor_.secrets(), sensor_.scene().platform().mac, request.nonce, sensorNonce);
        const Signature sig1 = keyedSignature(keys.sensorSend, connectSignedPart(request), sensorNonce);
        sendChain_.setKey(keys.sensorSend);
        sendChain_.start(sig1);
        // The chain starts from the true signature; only the copy put on the wire is altered when
        // the fault switch is 0. Later values of the switch count SYSSIGN messages, from 1.
        wireSig1 = sig1;
        if (options.faults.corruptSignature == 0u)
            wireSig1[0] ^= 0xFF;
    }
    const ConnectReply reply = connectReply(proto::OK, replyVersion, sensorNonce, wireSig1);
    if (!sendBytes(reply))
        return false;

    if (signs_) {
        std::vector<std::uint8_t> confirm;
        if (!nextMessage(confirm, deadline))
            return false;
        const MessageView view(confirm);
        // Proves that the client derived the same keys and saw this very reply: the signature
        // covers the reply as it was sent, with the client's own nonce.
        const Signature expected = keyedSignature(keys.sensorReceive, replySignedPart(reply), request.nonce);
        const auto received = view.slice(4, proto::SIGNATURE_SIZE);
        if (view.type() != proto::CONFIRM || view.size() != proto::SIGNATURE_MESSAGE_SIZE ||
            !std::equal(expected.begin(), expected.end(), received.begin(), received.end())) {
            sensor_.log().malformed("connection %u: bad confirm, refused", id_);
            sendAndClose(systemFaultMessage(proto::AUTHENTICATION_FAILURE));
            return false;
        }
        // Both directions are chained apart, each with its own key and its own first signature,
        // this one from the confirm.
        receiveChain_.setKey(keys.sensorReceive);
        Signature confirmSignature;
        std::copy(received.begin(), received.end(), confirmSignature.begin());
        receiveChain_.start(confirmSignature);
    }

    // The exchange lets only one side win: either this thread joins, or endBeforeHandshake has
    // ended it and the sensor never sees the client.
    Stage handshaking = Stage::Handshake;
    if (!stage_.compare_exchange_strong(handshaking, Stage::Joined))
        return false;  // ended to make room for a newer connection
    ClientInfo client;
    client.connectionId = id_;
    client.peer = peer_;
    client.name = request.name;
    client.keepAliveSecs = keepAliveSecs_;
    client.version = version_;
    client.joined = Clock::now();
    // Set before the join so that run() takes the leave path from here on. shared_from_this needs
    // the connection to be held by a shared_ptr.
    joined_ = true;
    handshakeEnd_ = Clock::now();
    sensor_.join(shared_from_this(), client);
    return true;
}

void Connection::serve() {
    const FaultSwitches& faults = sensor_.options().faults;
    const auto joined = Clock::now();
    std::optional<Clock::time_point> kickAt;
    std::optional<Clock::time_point> faultAt;
    if (faults.kickAfterMs)
        kickAt = joined + milliseconds(*faults.kickAfterMs);
    if (faults.faultStatus)
        faultAt = joined + milliseconds(faults.faultAfterMs);
    // A keep-alive of 30 s with a margin of 500 ms allows 30500 ms. The 64-bit factor keeps the
    // product from overflowing.
    const auto silenceAllowed =
        milliseconds(std::uint64_t{keepAliveSecs_} * 1000 + sensor_.options().keepAliveMarginMs);

    lastHeard_ = joined;
    // Commands that came along with the handshake are already in the framer, and poll would not
    // report them again.
    if (!processBuffered())
        return;
    while (!stopRequested_ && !closing_) {
        const platform::net::Wait wait = platform::net::waitReadable(socket_.fd(), TICK);
        if (wait == platform::net::Wait::Error && errno != EINTR)
            return;
        if (wait == platform::net::Wait::Ready) {
            if (!receiveMore())
                return;
            lastHeard_ = Clock::now();
            if (!processBuffered())
                return;
        }
        const auto now = Clock::now();
        // Any bytes received count as a sign of life, not just a complete command.
        if (now - lastHeard_ > silenceAllowed) {
            sensor_.log().warning("client %u silent beyond its keep-alive of %u s, dropped", id_, keepAliveSecs_);
            return;
        }
        if (kickAt && now >= *kickAt) {
            kickAt.reset();
            sensor_.log().info("kicking client %u", id_);
            sendAndClose(kickMessage(sensor_.address(), standInName()));
        }
        if (faultAt && now >= *faultAt) {
            faultAt.reset();
            sensor_.log().info("system fault %04X to client %u", *faults.faultStatus, id_);
            sendAndClose(systemFaultMessage(*faults.faultStatus));
        }
    }
}

bool Connection::receiveMore() {
    std::vector<std::uint8_t> chunk(RECEIVE_CHUNK);
    const long count = platform::net::receiveSome(socket_.fd(), chunk.data(), chunk.size());
    if (count <= 0)
        return false;
    framer_.append(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(count)));
    return true;
}

// Appends whatever arrives until at least count bytes are there, so the buffer may end up longer.
// Waiting in ticks lets it notice a stop request or the deadline.
bool Connection::waitForBytes(std::size_t count, std::vector<std::uint8_t>& buffer, Clock::time_point deadline) {
    std::vector<std::uint8_t> chunk(RECEIVE_CHUNK);
    while (buffer.size() < count) {
        if (stopRequested_ || Clock::now() >= deadline)
            return false;
        const platform::net::Wait wait = platform::net::waitReadable(socket_.fd(), TICK);
        if (wait == platform::net::Wait::Error && errno != EINTR)
            return false;
        if (wait != platform::net::Wait::Ready)
            continue;
        const long got = platform::net::receiveSome(socket_.fd(), chunk.data(), chunk.size());
        if (got <= 0)
            return false;
        buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + got);
    }
    return true;
}

// Asks the framer before the socket, since the message may already be buffered, and copies it out
// so the caller need not rely on the framer's view.
bool Connection::nextMessage(std::vector<std::uint8_t>& message, Clock::time_point deadline) {
    for (;;) {
        std::span<const std::uint8_t> framed;
        switch (framer_.next(&framed)) {
        case Framer::Next::Message:
            message.assign(framed.begin(), framed.end());
            return true;
        case Framer::Next::Malformed:
            sensor_.log().malformed("connection %u: message length below its header, closed", id_);
            return false;
        case Framer::Next::NeedMore:
            break;
        }
        std::vector<std::uint8_t> more;
        if (!waitForBytes(1, more, deadline))
            return false;
        framer_.append(more);
    }
}

// Runs every complete message in the framer. True means more bytes are needed; false means the
// session is over. The flags are tested each time round because a handled message may have closed
// the connection.
bool Connection::processBuffered() {
    for (;;) {
        if (closing_ || stopRequested_)
            return false;
        std::span<const std::uint8_t> message;
        switch (framer_.next(&message)) {
        case Framer::Next::Message:
            handleMessage(message);
            break;
        case Framer::Next::Malformed:
            sensor_.log().malformed("client %u: message length below its header, closed", id_);
            return false;
        case Framer::Next::NeedMore:
            return true;
        }
    }
}

void Connection::handleMessage(std::span<const std::uint8_t> message) {
    const MessageView view(message);
    const std::uint16_t type = view.type();
    if (type == proto::SYSSIGN) {
        checkSignature(message);
        return;
    }
    // Fed before the type is judged, so an ignored message still counts towards the signature that
    // follows it. SYSSIGN itself returned above and is not fed here.
    if (signs_)
        receiveChain_.feed(message);
    if (!proto::isCommand(type)) {
        sensor_.log().malformed("client %u: unexpected message type %04X ignored", id_, type);
        return;
    }
    sensor_.observations().command(ReceivedCommand{id_, type, static_cast<std::uint16_t>(message.size())});
    if (!signs_) {
        execute(message);
        return;
    }
    // The limit is 262144 bytes: with 262000 held, a command of 200 more closes the session before
    // it is queued.
    if (unverifiedBytes_ + message.size() > MAX_UNVERIFIED_BYTES) {
        sensor_.log().malformed("client %u: too many unsigned commands, closed", id_);
        sendAndClose(systemFaultMessage(proto::EXCESSIVE_BACKLOG));
        return;
    }
    unverifiedBytes_ += message.size();
    unverified_.emplace_back(message.begin(), message.end());
}

// One signature covers all that was fed since the last, so a match releases the whole queue and a
// mismatch discards it unexecuted.
void Connection::checkSignature(std::span<const std::uint8_t> message) {
    if (!signs_) {
        sensor_.log().malformed("client %u: SYSSIGN on an unsigned session ignored", id_);
        return;
    }
    const Signature expected = receiveChain_.next();
    const auto received = MessageView(message).slice(4, proto::SIGNATURE_SIZE);
    if (message.size() != proto::SIGNATURE_MESSAGE_SIZE ||
        !std::equal(expected.begin(), expected.end(), received.begin(), received.end())) {
        sensor_.log().malformed("client %u: bad signature, closed", id_);
        unverified_.clear();
        sendAndClose(systemFaultMessage(proto::AUTHENTICATION_FAILURE));
        return;
    }
    // Commands run only once their signature checks out, in the order they came.
    while (!unverified_.empty() && !closing_) {
        const std::vector<std::uint8_t> command = std::move(unverified_.front());
        unverified_.pop_front();
        unverifiedBytes_ -= command.size();
        execute(command);
    }
}

void Connection::execute(std::span<const std::uint8_t> command) {
    const MessageView view(command);
    sensor_.log().detail("client %u: command %04X, %zu bytes", id_, view.type(), command.size());
    dispatchCommand(*this, sensor_, view);
}

// The lock spans the message and its SYSSIGN, so no other sender can slip between them and the
// chain is fed in the order the bytes go out.
bool Connection::send(const Message& message) {
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (writeClosed_)
        return false;
    if (!platform::net::sendAll(socket_.fd(), message.view().data(), message.size())) {
        closeWriteLocked();
        return false;
    }
    const FaultSwitches& faults = sensor_.options().faults;
    // Skips both the chain and the SYSSIGN. The timed switch needs joined_, since handshakeEnd_
    // has no meaning before that.
    const bool unsignedNow =
        faults.omitSignatures ||
        (faults.unsignedAfterMs && joined_ && Clock::now() - handshakeEnd_ >= milliseconds(*faults.unsignedAfterMs));
    if (signs_ && !unsignedNow) {
        sendChain_.feed(message.view());
        Signature signature = sendChain_.next();
        ++signaturesSent_;
        if (faults.corruptSignature == signaturesSent_)
            signature[0] ^= 0xFF;
        Message sysSign(proto::SYSSIGN, proto::SIGNATURE_MESSAGE_SIZE);
        sysSign.bytes(4, signature);
        if (!platform::net::sendAll(socket_.fd(), sysSign.view().data(), sysSign.size())) {
            closeWriteLocked();
            return false;
        }
    }
    ++messagesSent_;
    // The message that reaches the count is still delivered: with 3, the third goes out and then
    // the write side closes. Signatures and handshake bytes are not counted.
    if (faults.dropAfterMessages && messagesSent_ >= *faults.dropAfterMessages) {
        sensor_.log().info("client %u: dropped after %u messages", id_, messagesSent_);
        closeWriteLocked();
    }
    return true;
}

void Connection::reply(const Message& message) {
    const FaultSwitches& faults = sensor_.options().faults;
    // The withheld set is keyed by command type, so the response bit is removed first.
    const auto commandType = static_cast<std::uint16_t>(message.type() & ~proto::RESPONSE_BIT);
    if (faults.withheldReplies.count(commandType)) {
        sensor_.log().detail("client %u: reply %04X withheld", id_, message.type());
        return;
    }
    // The wait holds up the calling thread, so for a handler's reply the client's later commands
    // wait too. A stop ends it early and the reply is dropped.
    if (faults.replyDelayMs > 0 && stopEvent_.waitFor(milliseconds(faults.replyDelayMs)))
        return;
    send(message);
}

// send() takes the same mutex and must have released it before it is locked here, as it is not
// recursive.
void Connection::sendAndClose(const Message& message) {
    send(message);
    std::lock_guard<std::mutex> lock(sendMutex_);
    closeWriteLocked();
}

// For the handshake's own bytes, which go out without a SYSSIGN and without feeding the send
// chain.
bool Connection::sendBytes(std::span<const std::uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (writeClosed_ || !platform::net::sendAll(socket_.fd(), bytes.data(), bytes.size())) {
        closeWriteLocked();
        return false;
    }
    return true;
}

// The caller must hold sendMutex_. Shutting only the write side still delivers queued data and
// leaves reading open for linger(); closing_ also ends the serve loop.
void Connection::closeWriteLocked() {
    if (!writeClosed_ && socket_.valid())
        ::shutdown(socket_.fd(), SHUT_WR);
    writeClosed_ = true;
    closing_ = true;
}

// Reads and discards until the client closes, because closing a socket with unread data resets the
// connection. A stop request cuts the wait short.
void Connection::linger() {
    const auto deadline = Clock::now() + LINGER;
    std::vector<std::uint8_t> discard(RECEIVE_CHUNK);
    while (!stopRequested_ && Clock::now() < deadline) {
        const platform::net::Wait wait = platform::net::waitReadable(socket_.fd(), TICK);
        if (wait == platform::net::Wait::Error && errno != EINTR)
            return;
        if (wait == platform::net::Wait::Ready &&
            platform::net::receiveSome(socket_.fd(), discard.data(), discard.size()) <= 0)
            return;
    }
}

}  // namespace brevind
