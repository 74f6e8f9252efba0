/*
 * Turns message types and status words into readable text for log lines. Two constant tables are
 * searched from the front by one shared template, and a value without a row comes back as its hex
 * digits, so callers get printable text for any input. Types are reduced to their key before the
 * search, while statuses are looked up whole.
 */
#include "wire/NameTables.h"

#include "wire/MessageTypes.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace sarn::detail {

namespace {

using NameRow = std::pair<std::uint16_t, const char*>;

// Rows are keyed with the class bits clear; a row holding a full response or stream type could not
// be found, because typeName masks its argument first.
constexpr NameRow TYPE_NAMES[] = {
    {0x0000, "Poll"},          {0x0003, "Ping"},          {0x0005, "ClientList"},     {0x0006, "KickOrMaster"},
    {0x1010, "Restart"},       {0x1011, "IPConfig"},      {0x1012, "Discovery"},      {0x1013, "SetKey"},
    {0x1014, "DwnldOpen"},     {0x1015, "DwnldSend"},     {0x1016, "DwnldClose"},     {0x1017, "PltfrmInfo"},
    {0x1018, "Debug"},         {0x1019, "PutZip"},        {0x101a, "GetZip"},         {0x4000, "ProtoInfo"},
    {0x4001, "ProtoMonitor"},  {0x4002, "BSSRecord"},     {0x4003, "STARecord"},      {0x4004, "NICStatus"},
    {0x4005, "APList"},        {0x2010, "RadioInfo"},     {0x2011, "MonitorBand"},    {0x2012, "CloseStream"},
    {0x2013, "HwFFT"},         {0x2014, "PulseHist"},     {0x2015, "AQ"},             {0x2016, "PulseEvent"},
    {0x2017, "SpctrlMask"},    {0x2018, "ClassInfo"},     {0x2019, "Interferer"},     {0x2020, "PVF"},
    {0x2021, "PVT"},           {0x2022, "HoldStream"},    {0x2023, "ArmStream"},      {0x2024, "TemplateList"},
    {0x201a, "SetAntenna"},    {0x201b, "Wifi802Detect"}, {0x201c, "GeigerCntr"},     {0x201d, "TestAntenna"},
    {0x201f, "SnapshotBuffer"},
};
// Stops the build when a row is added or lost without this count being changed too.
static_assert(std::size(TYPE_NAMES) == 41);

// Most of these arrive in replies, but 0xffff is also set on the client side when a send fails, a
// wait times out or the connection closes.
constexpr NameRow STATUS_NAMES[] = {
    {0x0000, "Command accepted"},
    {0x0f00, "Command unknown/unsupported"},
    {0x0f01, "Session limit exceeded"},
    {0x0f02, "Hardware failure"},
    {0x0f03, "Unspecified error"},
    {0x0f04, "Authentication Failure"},
    {0x0f05, "Unsupported VOV Version"},
    {0x0f06, "Service unknown/unsupported"},
    {0x0f07, "Invalid Length"},
    {0x0f08, "Kicked Off"},
    {0x0f09, "Insufficient Privileges"},
    {0x0f0a, "Excessive VOV Backlog"},
    {0x1f00, "Unknown image type"},
    {0x1f01, "Bad image size"},
    {0x1f02, "No resource"},
    {0x1f03, "Incomplete download"},
    {0x1f04, "Unexpected send"},
    {0x1f05, "Write error"},
    {0x1f06, "Bad sequence number"},
    {0x1f07, "Bad parameters"},
    {0x1f08, "Bad checksum"},
    {0x1f09, "Bad version"},
    {0x1f0a, "Bad hardware ID"},
    {0x1f0b, "Bad BIOS header"},
    {0x2f10, "Invalid Stream ID"},
    {0x2f11, "Invalid Monitor ID"},
    {0x2f12, "Unsupported Frequency"},
    {0x2f13, "Out of Resources"},
    {0x2f14, "Invalid Value"},
    {0x2f15, "Invalid Pulse Filter"},
    {0x2f16, "Invalid Framework ID"},
    {0x2f17, "Invalid Template ID"},
    {0x2f18, "Invalid Template"},
    {0x2f19, "Invalid Instance ID"},
    {0xffff, "Connection Closed"},
};
static_assert(std::size(STATUS_NAMES) == 35);

// First match wins; anything unlisted is shown as four upper-case hex digits.
template <std::size_t N>
std::string lookUp(const NameRow (&table)[N], std::uint16_t key) {
    // A linear search, so the rows need no sorted order.
    for (const auto& [rowKey, name] : table) {
        if (rowKey == key)
            return name;
    }
    // Four digits and the terminator take five of the eight bytes; a 16-bit key cannot need more.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(key));
    return hex;
}

}  // namespace

std::string typeName(std::uint16_t type) {
    // 0x4202 becomes 0x4002 and gives "BSSRecord"; 0x0001 has no row and gives "0001".
    return lookUp(TYPE_NAMES, static_cast<std::uint16_t>(type & msg::KEY_MASK));
}

const char* classWord(std::uint16_t type) {
    switch (type & msg::CLASS_MASK) {
    case msg::CLASS_COMMAND:
        return "Command";
    case msg::CLASS_RESPONSE:
        return "Response";
    case msg::CLASS_STREAM:
        return "Stream";
    default:
        return "????";
    }
}

std::string statusName(std::uint16_t status) { return lookUp(STATUS_NAMES, status); }

}  // namespace sarn::detail
