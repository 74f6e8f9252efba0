#pragma once
// The replies that describe the sensor itself, built from the scene: Poll (also the body of
// the discovery reply), RadioInfo, PltfrmInfo and ProtoInfo.

#include "Message.h"
#include "Scene.h"

#include <cstdint>
#include <vector>

namespace brevind {

struct PollFacts {
    std::uint32_t highestVersion = 0;
    std::uint32_t holderAddress = 0;  // host order; 0 when no client holds the sensor
    std::uint32_t uptimeSecs = 0;
};

Message pollReply(const Scene& scene, const PollFacts& facts);
// The magic followed by the Poll reply.
std::vector<std::uint8_t> discoveryReply(const Scene& scene, const PollFacts& facts);
// Entries are shaped by the protocol version in use: no antenna mask or info bytes before
// the version that introduced them.
Message radioInfoReply(const Scene& scene, std::uint32_t version);
Message platformInfoReply(const Scene& scene, std::uint32_t debugLevel);
Message protoInfoReply(const Scene& scene);

}  // namespace brevind
