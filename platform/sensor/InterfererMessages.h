#pragma once
// Interferer events, in the sensor's two layouts: the flag form (a flag word names the values
// that follow, one transmitter) and the tag form (tag, length, value elements, every
// transmitter). Both travel on the single interferer stream, without a stream id.

#include "Message.h"
#include "RadioScene.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brevind {

enum class InterfererEvent : std::uint8_t { Up = 0, Update = 1, Down = 2 };

struct InterfererEventFacts {
    std::uint32_t deviceId = 0;
    std::uint32_t templateId = 0;
    std::uint32_t sequence = 0;
    InterfererEvent event = InterfererEvent::Up;
    const DeviceReport* report = nullptr;  // null: the event names nothing but the template
    std::vector<bool> channels;            // per channel of the stream, the ones it is heard on; empty: no set
    int deviceType = -1;                   // tag form only; -1 leaves it out
    std::span<const std::uint8_t> address;
};

// Values in flag order: the template, centre and width (kHz), the transmitter's centre, the
// duty cycle as a fraction and in percent, its level, the channels used, the transmitter
// count, the channel set (32 channels a word, the word of channels 0-31 last) and the address.
Message interfererFlagMessage(const InterfererEventFacts& facts);
// Elements: centre and width, the transmitters' centres, widths, levels and kinds, the duty
// cycle as a fraction and in percent, the channels used, the channel set (8 channels a byte,
// the byte of channels 0-7 last), the address and the device type.
Message interfererTagMessage(const InterfererEventFacts& facts);

}  // namespace brevind
