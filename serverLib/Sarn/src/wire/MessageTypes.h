/*
 * Defines the 16-bit type words that tell protocol messages apart, and the masks that split them.
 * Bits 8 to 11 hold the class (command, response or stream), and the remaining bits form a key
 * shared by related messages. Reply matching and name lookup both work on that key, so a new
 * command's value must have its class bits clear.
 */
#pragma once
// Message type words of the sensor protocol.

#include <cstdint>

namespace sarn::detail::msg {

// Selects the class: 0x2112 & 0x0F00 is 0x0100, a response.
constexpr std::uint16_t CLASS_MASK = 0x0F00;
constexpr std::uint16_t CLASS_COMMAND = 0x0000;
constexpr std::uint16_t CLASS_RESPONSE = 0x0100;
constexpr std::uint16_t CLASS_STREAM = 0x0200;
// The complement of CLASS_MASK. Both 0x2112 and 0x2012 reduce to 0x2012, which is how a reply
// finds its command.
constexpr std::uint16_t KEY_MASK = 0xF0FF;

constexpr std::uint8_t MAGIC[8] = {'%', 'V', 'O', 'V', 0x91, 0xCE, 0x57, 0x62};

// Commands (responses are the type | 0x0100).
constexpr std::uint16_t POLL = 0x0000;
constexpr std::uint16_t CONNECT = 0x0001;
constexpr std::uint16_t PING = 0x0003;
constexpr std::uint16_t CLIENT_LIST = 0x0005;
constexpr std::uint16_t KICK_OR_MASTER = 0x0006;
constexpr std::uint16_t RESTART = 0x1010;
constexpr std::uint16_t PLATFORM_INFO = 0x1017;
constexpr std::uint16_t DEBUG = 0x1018;
constexpr std::uint16_t PUT_ZIP = 0x1019;
constexpr std::uint16_t GET_ZIP = 0x101a;
constexpr std::uint16_t RADIO_INFO = 0x2010;
constexpr std::uint16_t MONITOR_BAND = 0x2011;
constexpr std::uint16_t CLOSE_STREAM = 0x2012;
constexpr std::uint16_t HW_FFT = 0x2013;
constexpr std::uint16_t AQ = 0x2015;
constexpr std::uint16_t CLASS_LOAD = 0x2019;
constexpr std::uint16_t SET_ANTENNA = 0x201a;
constexpr std::uint16_t WIFI802_DETECT = 0x201b;
constexpr std::uint16_t GEIGER_COUNTER = 0x201c;
constexpr std::uint16_t TEST_ANTENNA = 0x201d;
constexpr std::uint16_t SNAPSHOT_BUFFER = 0x201f;
constexpr std::uint16_t PVF = 0x2020;
constexpr std::uint16_t PVT = 0x2021;
constexpr std::uint16_t ARM_STREAM = 0x2023;
constexpr std::uint16_t TEMPLATE_LIST = 0x2024;
constexpr std::uint16_t PROTO_INFO = 0x4000;
constexpr std::uint16_t PROTO_MONITOR = 0x4001;
constexpr std::uint16_t AP_LIST = 0x4005;

// Equal to CONNECT | 0x0100; the next one is likewise CLOSE_STREAM | 0x0100.
constexpr std::uint16_t CONNECT_REPLY = 0x0101;
constexpr std::uint16_t CLOSE_STREAM_REPLY = 0x2112;

// Sensor-to-client messages of class 0x200.
constexpr std::uint16_t CONFIRM = 0x0201;
constexpr std::uint16_t SYSSIGN = 0x0202;
constexpr std::uint16_t SYSTEM_FAULT = 0x0204;
constexpr std::uint16_t MASTER_ID = 0x0206;
constexpr std::uint16_t BAND_LIST = 0x2211;
// Has the key of HW_FFT, as 0x2213 & 0xF0FF is 0x2013, so both print under one name.
constexpr std::uint16_t HWFFT_DATA = 0x2213;
constexpr std::uint16_t AQ_DATA = 0x2215;
constexpr std::uint16_t INTERFERER_FLAGS = 0x2219;
constexpr std::uint16_t WIFI802_EVENT = 0x221B;
constexpr std::uint16_t GEIGER_DATA = 0x221C;
constexpr std::uint16_t INTERFERER_TAGS = 0x221E;
constexpr std::uint16_t SNAPSHOT_DATA = 0x221F;
constexpr std::uint16_t PVF_DATA = 0x2220;
constexpr std::uint16_t PVT_DATA = 0x2221;
constexpr std::uint16_t TEMPLATE_LIST_MSG = 0x2224;
// Its key is 0x4002, which has a row in the name table though no command constant here has that
// value.
constexpr std::uint16_t BSS_RECORD = 0x4202;
constexpr std::uint16_t STA_RECORD = 0x4203;
constexpr std::uint16_t NIC_STATUS = 0x4204;

}  // namespace sarn::detail::msg
