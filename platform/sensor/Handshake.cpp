/*
 * Reads the client's connect message, settles the protocol version and lays out the reply, with
 * fields at fixed offsets behind the magic. The signed-part functions give views into the caller's
 * message, which must outlive them.
 */
#include "Handshake.h"

#include "wire/ByteOrder.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr std::uint16_t CONNECT_BODY_LENGTH = 100;
constexpr std::uint16_t CONNECT_REPLY_BODY_LENGTH = 40;
constexpr std::size_t SIGNED_FROM = 8;  // everything after the magic

}  // namespace

ConnectParse parseConnect(std::span<const std::uint8_t, proto::CONNECT_SIZE> bytes, ConnectRequest& request) {
    using sarn::wire::be16;
    using sarn::wire::be32;
    if (!std::equal(proto::MAGIC.begin(), proto::MAGIC.end(), bytes.begin()))
        return ConnectParse::NotOurs;
    // Both the length and the type must match exactly. The request is filled only after these
    // checks, so it is unchanged unless the result is Ok.
    if (be16(&bytes[8]) != CONNECT_BODY_LENGTH || be16(&bytes[10]) != proto::CONNECT)
        return ConnectParse::Malformed;
    std::copy(bytes.begin(), bytes.end(), request.bytes.begin());
    request.lowestVersion = be32(&bytes[12]);
    request.highestVersion = be32(&bytes[16]);
    request.keepAliveSecs = be16(&bytes[20]);
    request.wantsSigning = bytes[22] != 0;
    std::copy_n(bytes.begin() + 28, request.nonce.size(), request.nonce.begin());
    std::copy_n(bytes.begin() + 44, request.name.size(), request.name.begin());
    return ConnectParse::Ok;
}

std::uint32_t chooseVersion(const ConnectRequest& request, std::uint32_t sensorHighest) {
    // A client speaking 3 to 7 and a sensor up to 5 settle on 5, if VERSION_FIRST allows it; a
    // client that starts at 6 gets 0.
    const std::uint32_t version = std::min(request.highestVersion, sensorHighest);
    if (version < request.lowestVersion || version < proto::VERSION_FIRST)
        return 0;
    return version;
}

ConnectReply connectReply(std::uint16_t status, std::uint32_t version, const Nonce& sensorNonce,
                          const Signature& signature) {
    // Zeroed first, so bytes not written below, such as 14 and 15, go out as 0.
    ConnectReply reply{};
    std::copy(proto::MAGIC.begin(), proto::MAGIC.end(), reply.begin());
    sarn::wire::putBe16(&reply[8], CONNECT_REPLY_BODY_LENGTH);
    sarn::wire::putBe16(&reply[10], proto::CONNECT_REPLY);
    sarn::wire::putBe16(&reply[12], status);
    sarn::wire::putBe32(&reply[16], version);
    std::copy(sensorNonce.begin(), sensorNonce.end(), reply.begin() + 20);
    std::copy(signature.begin(), signature.end(), reply.begin() + 36);
    return reply;
}

std::span<const std::uint8_t> connectSignedPart(const ConnectRequest& request) {
    return std::span<const std::uint8_t>(request.bytes).subspan(SIGNED_FROM);
}

std::span<const std::uint8_t> replySignedPart(const ConnectReply& reply) {
    // The view runs to the end of the reply, so it includes the signature field at offset 36 with
    // whatever that holds when the bytes are read.
    return std::span<const std::uint8_t>(reply).subspan(SIGNED_FROM);
}

}  // namespace brevind
