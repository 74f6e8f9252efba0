#pragma once
// A snapshot buffer: the baseband the sensor's receiver records at one centre frequency,
// 8-bit I and Q, handed over in pieces that each fit one message.

#include "Message.h"
#include "RadioScene.h"
#include "StreamTable.h"

#include <cstdint>
#include <vector>

namespace brevind {

constexpr std::uint32_t SNAPSHOT_SAMPLE_RATE = 2000000;

// The capture of that stream starting at `from` (interleaved I and Q, the stream's reference
// level at full scale), as the pieces to send in order.
std::vector<Message> snapshotPieces(const RadioScene& scene, const StreamInfo& stream, SceneTime from);

}  // namespace brevind
