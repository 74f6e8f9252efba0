#pragma once
// Values of the session's device records that the texts test for.

namespace recordvalue {

inline constexpr int kAnalogVideoCategory = -5;  // the session's category of analog video senders
inline constexpr int kNoModulation = -1;
inline constexpr int kNoTransmitter = -1;        // an unused transmitter slot
inline constexpr int kTransmitterKind1 = 1;
inline constexpr int kTransmitterKind2 = 2;

}  // namespace recordvalue
