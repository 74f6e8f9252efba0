/*
 * Plays the client's end of the session over a plain socket, building each message byte by byte. A
 * connection is opened first, then the handshake trades nonces, derives one key per direction and
 * starts a signature chain for each. Received bytes gather in one buffer, are cut into messages by
 * their length field and reach the ready queue, in a signed session by way of a holding queue that
 * a valid SYSSIGN releases. The receiving calls take from the ready queue and read the socket when
 * it has nothing for them.
 */
#include "RawClient.h"

#include "crypto/SigningSecrets.h"
#include "wire/ByteOrder.h"

#include <algorithm>
#include <random>

namespace standin_test {

namespace {

constexpr std::uint16_t SYSSIGN = 0x0202;
constexpr std::uint16_t CONFIRM = 0x0201;

// The order of the two nonces is part of the key: the handshake passes client then sensor for
// sending and the reverse for receiving, so the two directions get different keys even under equal
// labels.
sarn::crypto::Digest derive(const std::array<std::uint8_t, 16>& key, const std::string& label, const Mac& mac,
                            const std::uint8_t* first, const std::uint8_t* second) {
    sarn::crypto::HmacMd5 hmac(key.data(), key.size());
    hmac.update(label.data(), label.size());
    hmac.update(mac.data(), mac.size());
    hmac.update(first, 16);
    hmac.update(second, 16);
    return hmac.finish();
}

// HMAC-MD5 over the data and then a 16-byte nonce, cut from 16 bytes to the 12 that the messages
// carry.
std::array<std::uint8_t, 12> signature(const sarn::crypto::Digest& key, const std::uint8_t* data, std::size_t length,
                                       const std::uint8_t* nonce) {
    sarn::crypto::HmacMd5 hmac(key.data(), key.size());
    hmac.update(data, length);
    hmac.update(nonce, 16);
    const sarn::crypto::Digest digest = hmac.finish();
    std::array<std::uint8_t, 12> first{};
    std::copy_n(digest.begin(), first.size(), first.begin());
    return first;
}

}  // namespace

// The length counts the 4-byte header too, so 4 gives a message without a body; anything shorter
// makes the header writes throw.
Bytes message(std::uint16_t type, std::size_t length) {
    Bytes bytes(length, 0);
    put16(bytes, 0, static_cast<std::uint16_t>(length));
    put16(bytes, 2, type);
    return bytes;
}

// at() first, so that a field past the end fails the test instead of reading beyond it.
void put16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset + 1);
    sarn::wire::putBe16(bytes.data() + offset, value);
}
void put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    bytes.at(offset + 3);
    sarn::wire::putBe32(bytes.data() + offset, value);
}
std::uint16_t get16(const Bytes& bytes, std::size_t offset) {
    bytes.at(offset + 1);
    return sarn::wire::be16(bytes.data() + offset);
}
std::uint32_t get32(const Bytes& bytes, std::size_t offset) {
    bytes.at(offset + 3);
    return sarn::wire::be32(bytes.data() + offset);
}

std::optional<Bytes> discover(std::uint32_t address, std::uint16_t port) {
    int error = 0;
    platform::net::Socket socket = platform::net::udpBind({0, 0}, &error);
    // The poll is 12 bytes: the 8 of the magic and a bare header of type 0 and length 4.
    Bytes poll(std::begin(MAGIC), std::end(MAGIC));
    const Bytes body = message(0x0000, 4);
    poll.insert(poll.end(), body.begin(), body.end());
    if (!socket.valid() || !platform::net::sendTo(socket, {address, port}, poll.data(), poll.size()))
        return std::nullopt;
    if (platform::net::waitReadable(socket.fd(), 3s) != platform::net::Wait::Ready)
        return std::nullopt;
    Bytes reply(1024);
    const long got = platform::net::receiveFrom(socket, reply.data(), reply.size(), nullptr);
    if (got < 0)
        return std::nullopt;
    // Cut to the size of the datagram, so callers can rely on size() and see no zero padding.
    reply.resize(static_cast<std::size_t>(got));
    return reply;
}

// Copies bytes 14 to 19, so the reply must be at least 20 bytes long.
Mac macOf(const Bytes& discoveryReply) {
    Mac mac{};
    std::copy_n(discoveryReply.begin() + 14, mac.size(), mac.begin());
    return mac;
}

bool RawClient::connect(std::uint32_t address, std::uint16_t port) {
    int error = 0;
    socket_ = platform::net::tcpConnect({address, port}, 3s, &error);
    return socket_.valid();
}

HandshakeResult RawClient::handshake(const ConnectSettings& settings, const Mac& mac) {
    Bytes connect(108, 0);
    std::copy(std::begin(MAGIC), std::end(MAGIC), connect.begin());
    // The length leaves out the magic: 108 bytes in all, less 8, is 100. The signature further
    // down covers the same 100 bytes.
    put16(connect, 8, 100);
    put16(connect, 10, 0x0001);
    put32(connect, 12, settings.lowestVersion);
    put32(connect, 16, settings.highestVersion);
    put16(connect, 20, settings.keepAliveSecs);
    connect[22] = settings.sign ? 1 : 0;
    connect[23] = 0xC0;
    if (settings.sign) {
        // A fresh client nonce in bytes 28 to 43; it stays zero when the session is not signed.
        std::mt19937 random(std::random_device{}());
        std::generate(connect.begin() + 28, connect.begin() + 44, [&] { return static_cast<std::uint8_t>(random()); });
    }
    // Name characters go low byte first, unlike the big-endian numbers above: 't' (0x0074) becomes
    // 74 00. At most 32 fit, the last at bytes 106 and 107, and a shorter name keeps its zero
    // padding.
    for (std::size_t i = 0; i < settings.name.size() && i < 32; ++i) {
        connect[44 + 2 * i] = static_cast<std::uint8_t>(settings.name[i]);
        connect[45 + 2 * i] = static_cast<std::uint8_t>(settings.name[i] >> 8);
    }

    HandshakeResult result;
    if (!platform::net::sendAll(socket_.fd(), connect.data(), connect.size()))
        return result;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Framing is still off here, so the reads only add to the buffer. The 48 bytes are the magic
    // and a 40-byte message; whatever arrives behind them stays for the framing at the end.
    while (buffer_.size() < 48 && readSome(deadline)) {
    }
    if (buffer_.size() < 48)
        return result;
    result.replied = true;
    result.reply.assign(buffer_.begin(), buffer_.begin() + 48);
    buffer_.erase(buffer_.begin(), buffer_.begin() + 48);
    result.status = get16(result.reply, 12);
    result.version = get32(result.reply, 16);
    // A refused or unsigned session needs no keys: signing stays off, sig1Valid stays false, and
    // later messages go straight to the ready queue.
    if (result.status != 0 || !settings.sign) {
        framing_ = true;
        frame();
        return result;
    }

    const sarn::crypto::SigningSecrets secrets = sarn::crypto::defaultSigningSecrets();
    const std::uint8_t* clientNonce = &connect[28];
    const std::uint8_t* sensorNonce = &result.reply[20];
    const sarn::crypto::Digest sendKey = derive(secrets.key, secrets.clientLabel, mac, clientNonce, sensorNonce);
    const sarn::crypto::Digest receiveKey = derive(secrets.key, secrets.sensorLabel, mac, sensorNonce, clientNonce);
    // The sensor signs the client's connect message with the key for its own direction, so the
    // receive key checks it.
    const auto sig1 = signature(receiveKey, &connect[8], 100, sensorNonce);
    result.sig1Valid = std::equal(sig1.begin(), sig1.end(), result.reply.begin() + 36);
    receiveChain_.hmac.setKey(receiveKey.data(), receiveKey.size());
    // The chain starts from the signature as received, not from the computed one; the two differ
    // when the check failed.
    receiveChain_.start(&result.reply[36]);

    // Covers the whole reply after its magic, including the sensor's signature in its last 12
    // bytes.
    auto confirm = signature(sendKey, &result.reply[8], 40, clientNonce);
    if (settings.corruptConfirm)
        confirm[0] ^= 0xFF;
    Bytes confirmMessage = message(CONFIRM, 16);
    std::copy(confirm.begin(), confirm.end(), confirmMessage.begin() + 4);
    platform::net::sendAll(socket_.fd(), confirmMessage.data(), confirmMessage.size());
    sendChain_.hmac.setKey(sendKey.data(), sendKey.size());
    // Starts from the bytes that were sent, so a corrupted confirm also seeds the chain.
    sendChain_.start(confirm.data());
    signing_ = true;
    framing_ = true;
    // Messages that came in with the reply are cut out now, after signing is set, so that they
    // pass through the receive chain.
    frame();
    return result;
}

bool RawClient::send(const Bytes& bytes, bool corruptSignature) {
    if (!platform::net::sendAll(socket_.fd(), bytes.data(), bytes.size()))
        return false;
    if (!signing_)
        return true;
    // The SYSSIGN messages themselves are not hashed; each signature is tied to the one before it
    // through the chain.
    sendChain_.hmac.update(bytes.data(), bytes.size());
    return sendSignature(corruptSignature);
}

bool RawClient::sendSignature(bool corruptSignature) {
    auto sig = sendChain_.next();
    // Spoils just the copy that goes out. The chain has already moved on with the true signature,
    // so the next SYSSIGN is computed as if this one had been right.
    if (corruptSignature)
        sig[0] ^= 0xFF;
    Bytes sysSign = message(SYSSIGN, 16);
    std::copy(sig.begin(), sig.end(), sysSign.begin() + 4);
    return platform::net::sendAll(socket_.fd(), sysSign.data(), sysSign.size());
}

std::optional<Bytes> RawClient::receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The queue is looked at before the failure flags, so messages already released are still
        // handed out after a close or a bad signature.
        if (!ready_.empty()) {
            Bytes next = std::move(ready_.front());
            ready_.pop_front();
            return next;
        }
        if (signatureFailed_ || closed_ || !readSome(deadline))
            return std::nullopt;
    }
}

// One deadline covers all the reads, so a stream of other messages cannot prolong the wait.
// Reading the type is within bounds because framing queues no message under 4 bytes.
std::optional<Bytes> RawClient::receiveType(std::uint16_t type, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto found = std::find_if(ready_.begin(), ready_.end(), [&](const Bytes& m) { return get16(m, 2) == type; });
        if (found != ready_.end()) {
            Bytes next = std::move(*found);
            ready_.erase(found);
            return next;
        }
        if (signatureFailed_ || closed_ || !readSome(deadline))
            return std::nullopt;
    }
}

std::optional<Bytes> RawClient::request(const Bytes& command) {
    if (!send(command))
        return std::nullopt;
    // A response has its command's type with bit 0x0100 set: 0x0012 is answered by 0x0112. A
    // message of that type already queued is taken first.
    return receiveType(static_cast<std::uint16_t>(get16(command, 2) | 0x0100));
}

bool RawClient::waitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_ && readSome(deadline)) {
    }
    return closed_;
}

bool RawClient::readSome(std::chrono::steady_clock::time_point deadline) {
    // Whole milliseconds, rounded down: with less than one left, the time counts as up.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (closed_ || left <= 0ms || platform::net::waitReadable(socket_.fd(), left) != platform::net::Wait::Ready)
        return false;
    std::uint8_t chunk[65536];
    const long got = platform::net::receiveSome(socket_.fd(), chunk, sizeof chunk);
    // An error ends the session just as an orderly close does.
    if (got <= 0) {
        closed_ = true;
        return false;
    }
    buffer_.insert(buffer_.end(), chunk, chunk + got);
    frame();
    return true;
}

void RawClient::frame() {
    // Until the connect reply is taken the buffer starts with the magic, not a length.
    while (framing_ && buffer_.size() >= 4) {
        const std::size_t length = get16(buffer_, 0);
        // Waits for the rest of a partial message: with length 16 and 10 bytes here, nothing is
        // taken until 6 more arrive. A length of 0 would otherwise erase nothing and loop forever.
        if (length < 4 || buffer_.size() < length)
            return;
        Bytes next(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        if (!signing_) {
            ready_.push_back(std::move(next));
        } else if (get16(next, 2) == SYSSIGN) {
            // Closes the signature over all messages since the previous SYSSIGN. On a mismatch
            // those messages stay in the holding queue and are not delivered.
            const auto expected = receiveChain_.next();
            if (next.size() != 16 || !std::equal(expected.begin(), expected.end(), next.begin() + 4)) {
                signatureFailed_ = true;
                return;
            }
            for (Bytes& verified : unverified_)
                ready_.push_back(std::move(verified));
            unverified_.clear();
        } else {
            // Hashed in order of arrival, header included, as the sending side does with its own
            // messages.
            receiveChain_.hmac.update(next.data(), next.size());
            unverified_.push_back(std::move(next));
        }
    }
}

// Opens the first link with the handshake signature and counter 1. The key must be set beforehand,
// because the reset returns to the keyed state.
void RawClient::Chain::start(const std::uint8_t* handshakeSignature) {
    counter = 1;
    std::uint8_t counterBytes[4];
    sarn::wire::putBe32(counterBytes, counter);
    hmac.resetToKeyedStart();
    hmac.update(handshakeSignature, 12);
    hmac.update(counterBytes, sizeof counterBytes);
}

// Finishing uses up the current hash, so the next link is opened at once with this signature and
// the raised counter: the first call signs under counter 1 and leaves 2 in place. Call it once per
// SYSSIGN, or the two ends fall out of step.
std::array<std::uint8_t, 12> RawClient::Chain::next() {
    const sarn::crypto::Digest digest = hmac.finish();
    std::array<std::uint8_t, 12> sig{};
    std::copy_n(digest.begin(), sig.size(), sig.begin());
    ++counter;
    std::uint8_t counterBytes[4];
    sarn::wire::putBe32(counterBytes, counter);
    hmac.resetToKeyedStart();
    hmac.update(sig.data(), sig.size());
    hmac.update(counterBytes, sizeof counterBytes);
    return sig;
}

}  // namespace standin_test
