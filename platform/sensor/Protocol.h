#pragma once
// The sensor's view of the wire protocol: message types, statuses, fixed sizes and the
// versions it can speak. Written from the sensor's side on purpose, apart from the client
// library's tables, so that a misreading on either side shows up in the tests.

#include <array>
#include <cstdint>

namespace brevind::proto {

constexpr std::array<std::uint8_t, 8> MAGIC = {'%', 'V', 'O', 'V', 0x91, 0xCE, 0x57, 0x62};

constexpr std::uint16_t DEFAULT_PORT = 37540;

// Type word: bits 8-11 the class, bits 12-15 the family.
constexpr std::uint16_t CLASS_MASK = 0x0F00;
constexpr std::uint16_t CLASS_COMMAND = 0x0000;
constexpr std::uint16_t RESPONSE_BIT = 0x0100;

// Commands the client sends.
constexpr std::uint16_t POLL = 0x0000;
constexpr std::uint16_t CONNECT = 0x0001;
constexpr std::uint16_t PING = 0x0003;
constexpr std::uint16_t CLIENT_LIST = 0x0005;
constexpr std::uint16_t KICK_OR_MASTER = 0x0006;
constexpr std::uint16_t RESTART = 0x1010;
constexpr std::uint16_t PLATFORM_INFO = 0x1017;
constexpr std::uint16_t DEBUG = 0x1018;
constexpr std::uint16_t PUT_ZIP = 0x1019;
constexpr std::uint16_t GET_ZIP = 0x101A;
constexpr std::uint16_t RADIO_INFO = 0x2010;
constexpr std::uint16_t MONITOR_BAND = 0x2011;
constexpr std::uint16_t CLOSE_STREAM = 0x2012;
constexpr std::uint16_t HW_FFT = 0x2013;
constexpr std::uint16_t AQ = 0x2015;
constexpr std::uint16_t CLASS_LOAD = 0x2019;
constexpr std::uint16_t SET_ANTENNA = 0x201A;
constexpr std::uint16_t WIFI802_DETECT = 0x201B;
constexpr std::uint16_t GEIGER_COUNTER = 0x201C;
constexpr std::uint16_t TEST_ANTENNA = 0x201D;
constexpr std::uint16_t SNAPSHOT_BUFFER = 0x201F;
constexpr std::uint16_t PVF = 0x2020;
constexpr std::uint16_t PVT = 0x2021;
constexpr std::uint16_t ARM_STREAM = 0x2023;
constexpr std::uint16_t TEMPLATE_LIST = 0x2024;
constexpr std::uint16_t PROTO_INFO = 0x4000;
constexpr std::uint16_t PROTO_MONITOR = 0x4001;
constexpr std::uint16_t AP_LIST = 0x4005;

// Handshake and session messages.
constexpr std::uint16_t CONNECT_REPLY = 0x0101;
constexpr std::uint16_t CONFIRM = 0x0201;
constexpr std::uint16_t SYSSIGN = 0x0202;
constexpr std::uint16_t SYSTEM_FAULT = 0x0204;
constexpr std::uint16_t MASTER_ID = 0x0206;
constexpr std::uint16_t BAND_LIST = 0x2211;
constexpr std::uint16_t TEMPLATE_LIST_MSG = 0x2224;

// Stream messages; the ones of streams with ids of their own carry the id at offset 4.
constexpr std::uint16_t HW_FFT_DATA = 0x2213;
constexpr std::uint16_t AQ_DATA = 0x2215;
constexpr std::uint16_t INTERFERER_FLAGS = 0x2219;
constexpr std::uint16_t WIFI_EVENT = 0x221B;
constexpr std::uint16_t GEIGER_DATA = 0x221C;
constexpr std::uint16_t INTERFERER_TAGS = 0x221E;
constexpr std::uint16_t SNAPSHOT_DATA = 0x221F;
constexpr std::uint16_t PVF_DATA = 0x2220;
constexpr std::uint16_t PVT_DATA = 0x2221;
constexpr std::uint16_t BSS_RECORD = 0x4202;
constexpr std::uint16_t STA_RECORD = 0x4203;
constexpr std::uint16_t NIC_STATUS = 0x4204;

// Statuses.
constexpr std::uint16_t OK = 0x0000;
constexpr std::uint16_t UNKNOWN_COMMAND = 0x0F00;
constexpr std::uint16_t SESSION_LIMIT = 0x0F01;
constexpr std::uint16_t AUTHENTICATION_FAILURE = 0x0F04;
constexpr std::uint16_t UNSUPPORTED_VERSION = 0x0F05;
constexpr std::uint16_t INVALID_LENGTH = 0x0F07;
constexpr std::uint16_t KICKED_OFF = 0x0F08;
constexpr std::uint16_t INSUFFICIENT_PRIVILEGES = 0x0F09;
constexpr std::uint16_t EXCESSIVE_BACKLOG = 0x0F0A;
constexpr std::uint16_t INVALID_STREAM_ID = 0x2F10;
constexpr std::uint16_t INVALID_MONITOR_ID = 0x2F11;
constexpr std::uint16_t UNSUPPORTED_FREQUENCY = 0x2F12;
constexpr std::uint16_t OUT_OF_RESOURCES = 0x2F13;
constexpr std::uint16_t INVALID_VALUE = 0x2F14;
constexpr std::uint16_t INVALID_TEMPLATE_ID = 0x2F17;
constexpr std::uint16_t INVALID_TEMPLATE = 0x2F18;

// Protocol versions the client branches on.
constexpr std::uint32_t VERSION_FIRST = 0x01000001;
constexpr std::uint32_t VERSION_ANTENNAS = 0x01000002;  // antenna mask and info bytes
constexpr std::uint32_t VERSION_BEFORE_CLIENTS = 0x0100FFFF;  // above: ClientList, TemplateList, Kick
constexpr std::uint32_t VERSION_MASTER = 0x01010000;  // master election
constexpr std::uint32_t VERSION_LAST = VERSION_MASTER;

// Fixed sizes.
constexpr std::size_t HEADER_SIZE = 4;  // u16 length, u16 type
constexpr std::size_t RESPONSE_HEADER_SIZE = 6;  // plus u16 status
constexpr std::size_t CONNECT_SIZE = 108;
constexpr std::size_t CONNECT_REPLY_SIZE = 48;
constexpr std::size_t NONCE_SIZE = 16;
constexpr std::size_t SIGNATURE_SIZE = 12;
constexpr std::size_t SIGNATURE_MESSAGE_SIZE = 16;  // CONFIRM and SYSSIGN
constexpr std::size_t CLIENT_NAME_SIZE = 64;  // 32 UTF-16 units as the client stores them
constexpr std::size_t DISCOVERY_POLL_SIZE = 12;
constexpr std::size_t MAX_MESSAGE_SIZE = 0xFFFF;

// The mode byte of a PVF or PVT open command that asks for one triggered sweep per arming.
constexpr std::uint8_t SWEEP_SINGLE_SHOT = 0x80;

inline bool isCommand(std::uint16_t type) { return (type & CLASS_MASK) == CLASS_COMMAND; }

}  // namespace brevind::proto
