/*
 * Builds the variable bindings of the alarm trap and the clear trap, and holds the conversions
 * that fit the console's values into 32-bit integers and length-limited UTF-8. Both builders begin
 * with AddCommonHead and then add the interferer's id as object 4, by which a receiver can pair a
 * clear with its alarm. The alarm adds what the record holds, the values PassesFilters stored in
 * the entry, and the strongest networks. Optional values are left out rather than sent as
 * placeholders.
 */
#include "traps/TrapBindings.h"

#include "bbc/ChannelRuns.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The number is appended as it is, so the prefix has to end with its own dot.
std::string Object(int number) { return trap_oid::kObjectPrefix + std::to_string(number); }

SnmpVarBind Integer(int number, std::int32_t value)
{
    SnmpVarBind binding(Object(number));
    binding.SetInteger(value);
    return binding;
}

SnmpVarBind Octets(int number, std::string_view bytes)
{
    SnmpVarBind binding(Object(number));
    binding.SetOctetString(bytes);
    return binding;
}

// The address goes out as raw bytes, not as dotted text.
std::string AddressBytes(const SnmpIpAddress& address)
{
    return std::string(reinterpret_cast<const char*>(address.data()), address.size());
}

// sysUpTime.0, snmpTrapOID.0, .1 = 1, .2 = the source address, .3 = the session start.
void AddCommonHead(std::vector<SnmpVarBind>& out, std::uint32_t upTime, const char* trapOid,
                   const SnmpIpAddress& source, std::int32_t sessionStart)
{
    // SNMPv2 requires sysUpTime.0 and snmpTrapOID.0 as the first two bindings, in this order.
    SnmpVarBind time(trap_oid::kSysUpTime);
    time.SetUnsigned32(snmp_tag::TIME_TICKS, upTime);
    out.push_back(std::move(time));
    SnmpVarBind identity(trap_oid::kSnmpTrapOid);
    identity.SetOid(trapOid);
    out.push_back(std::move(identity));
    out.push_back(Integer(1, 1));
    out.push_back(Octets(2, AddressBytes(source)));
    out.push_back(Integer(3, sessionStart));
}

// Property 3 in millionths, kept within 64 bits before its low 32 bits go out.
std::int32_t ScaledMillionths(float value)
{
    const double scaled = static_cast<double>(value) * 1000000.0;
    if (std::isnan(scaled))
        return 0;
    // Just below 2^63, so the cast to a signed 64-bit value stays defined. 0.25 gives 250000;
    // 5000.0 gives 5000000000, of which the low 32 bits are 705032704.
    constexpr double limit = 9.2e18;
    return TrapLow32(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::clamp(scaled, -limit, limit))));
}

}  // namespace

std::string TrapUtf8(std::u16string_view text, std::size_t maxBytes)
{
    // The length is passed along, so the text needs no terminator. The cut comes after the
    // conversion because the limit counts UTF-8 bytes, not UTF-16 units.
    const QString converted = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    return TrapUtf8Cut(converted.toStdString(), maxBytes);
}

std::string TrapUtf8Cut(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    // For the bytes 61 C3 A9 and a limit of 2, the byte at 2 is a continuation, so end moves to 1
    // and only the first letter is kept. Reading utf8[end] stays in range because the text is
    // longer than the limit.
    std::size_t end = maxBytes;
    // Back up over continuation bytes to the start of the character that crosses the limit.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

std::int32_t TrapRound(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);  // halves away from zero
    // Both limits are exact in double, and clamping before the cast keeps it defined. -70.5
    // becomes -71.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, low, high));
}

// Keeps the bit pattern, not the value: 0xFFFFFFFF becomes -1, and 0x100000005 becomes 5.
std::int32_t TrapLow32(std::uint64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Turns seconds into hundredths: 90 seconds give 9000. The result wraps after about 497 days, and
// a data time at or before the start gives 0.
std::uint32_t TrapUpTime(std::int64_t dataTime, std::int64_t startTime)
{
    if (dataTime <= startTime)
        return 0;
    // TimeTicks wrap like any sysUpTime.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(dataTime - startTime) * 100u);
}

std::string TrapModulationText(int modulation, TrapContext& context)
{
    // Indexed by the modulation number: 2 selects text 669 and 5 selects 651. Numbers outside the
    // table get the unknown text.
    static constexpr std::array<int, 11> kTexts = {623, 650, 669, 670, 671, 651, 652, 653, 654, 655, 656};
    if (modulation >= 0 && modulation < static_cast<int>(kTexts.size()))
        return context.Text(kTexts[static_cast<std::size_t>(modulation)]);
    return context.Text(trap_text::UNKNOWN_MODULATION);
}

std::string TrapChannelText(const Interferer& record, TrapContext& context)
{
    if (record.channelCount == 0)
        return context.Text(trap_text::NO_CHANNELS);
    // The monitored channels only, as the device views write them.
    const std::vector<ChannelRun> runs = FindChannelRuns(
        record.channelIds, std::clamp(record.channelCount, 0, NetworkDevice::MAX_CHANNELS),
        [&context](std::uint32_t id) { return context.IsMonitoredChannel(id) && context.GetChannelLeastName(id); },
        [&context](std::uint32_t id, std::uint32_t previous) { return context.IsNextChannel(id, previous); });
    return JoinChannelRuns(
        runs, record.channelIds, [&context](std::uint32_t id) { return *context.GetChannelLeastName(id); },
        context.Text(trap_text::CHANNEL_RUN), context.Text(trap_text::CHANNEL_SEPARATOR));
}

std::string TrapCategoryText(const Interferer& record, SnmpDataSource* session, TrapContext& context)
{
    // The empty result still goes out as object 15, with no bytes.
    if (session == nullptr || !session->IsSessionOpen())
        return {};
    const std::optional<SnmpClassifierInfo> classifier = session->GetClassifier(record.templateId);
    if (!classifier)
        return TrapUtf8Cut(context.Text(trap_text::NO_CLASSIFIER));
    constexpr int kAnalogVideoCategory = -5;
    // The analog video name replaces the classifier's category only if all these hold: at most one
    // transmitter, a network that is not displayed, a modulation that is shown, and a device type
    // from 2 to 4.
    if (record.transmitterCount <= 1 && !classifier->displayNetwork && classifier->showModulation &&
        record.deviceType >= 2 && record.deviceType <= 4)
        return TrapUtf8(session->GetDeviceCategoryName(kAnalogVideoCategory));
    return TrapUtf8(classifier->category);
}

std::vector<SnmpVarBind> BuildInterfererAlarmBindings(const interferAlarmTrackingInfo_tag& entry,
                                                      const Interferer& record, SnmpDataSource* session,
                                                      TrapContext& context, const SnmpIpAddress& source)
{
    const std::int64_t start = session != nullptr ? session->GetStartTime() : 0;
    std::vector<SnmpVarBind> out;
    AddCommonHead(out, TrapUpTime(context.GetDataTime(), start), trap_oid::kInterfererAlarm, source,
                  static_cast<std::int32_t>(start));
    out.push_back(Integer(4, TrapLow32(record.uniqueId())));
    out.push_back(Octets(15, TrapUtf8Cut(TrapCategoryText(record, session, context))));
    out.push_back(Integer(21, TrapRound(record.getAvgPower())));

    // Works on a copy because the record is const here.
    Interferer copy = record;  // getNetworkStr fills the record's own text
    const std::string network = TrapUtf8(copy.getNetworkStr());
    if (!network.empty())
        out.push_back(Octets(24, network));
    if (record.deviceType != -1)
        out.push_back(Octets(27, TrapUtf8Cut(TrapModulationText(record.deviceType, context))));
    if (record.hasCount16)  // property 5
        out.push_back(Integer(25, TrapLow32(record.count16)));
    if (record.hasWordD)  // property 12
        out.push_back(Integer(34, TrapLow32(record.wordD)));
    if (record.hasValueB)  // bandwidth, kHz
        out.push_back(Integer(20, TrapLow32(record.valueB)));
    if (record.hasValueA)  // centre frequency, kHz
        out.push_back(Integer(19, TrapLow32(record.valueA)));
    // NO_CHANNELS leaves the object out, while a count of 0 sends the text for no channels.
    if (record.channelCount != NetworkDevice::NO_CHANNELS)
        out.push_back(Octets(23, TrapUtf8Cut(TrapChannelText(record, context))));
    if (record.hasLevel16)  // duty cycle, per cent
        out.push_back(Integer(22, TrapRound(record.level16)));
    if (record.hasWordB)  // property 8
        out.push_back(Integer(30, TrapLow32(record.wordB)));
    if (record.hasWordC)  // property 10
        out.push_back(Integer(32, TrapLow32(record.wordC)));
    // These three values are meaningful only if their filter ran, so each flag guards its own
    // object.
    if (entry.apFilterApplied)
        out.push_back(Integer(16, entry.channelNumber));
    if (entry.utilizationFilterApplied)
        out.push_back(Integer(17, entry.utilization));
    if (entry.powerFilterApplied)
        out.push_back(Integer(18, entry.power));
    if (record.hasRatio)  // property 3
        out.push_back(Integer(28, ScaledMillionths(record.ratio)));
    if (record.hasWordA)  // property 7
        out.push_back(Integer(29, TrapLow32(record.wordA)));
    if (record.hasByteB)  // property 9
        out.push_back(Integer(31, TrapLow32(record.byteB)));
    const Transmitter& first = record.transmitters[0];
    if (first.signedWideValue != 0)
        out.push_back(Integer(35, TrapLow32(static_cast<std::uint64_t>(first.signedWideValue))));
    if (first.wideValue != 0)
        out.push_back(Integer(26, TrapLow32(first.wideValue)));
    if (record.hasDbm8)  // property 11
        out.push_back(Integer(33, TrapRound(record.dbm8)));
    // Each network takes two numbers, address then power: 5 and 6, 7 and 8, up to 13 and 14.
    // Stopping after 13 allows five networks and keeps clear of 15, the category.
    int number = 5;
    for (const TopBssEntry& bss : entry.topBss) {
        if (number > 13)
            break;
        out.push_back(Octets(number, std::string(reinterpret_cast<const char*>(bss.bssid.data()), bss.bssid.size())));
        out.push_back(Integer(number + 1, TrapRound(bss.power)));
        number += 2;
    }
    return out;
}

std::vector<SnmpVarBind> BuildAlarmClearedBindings(const interferAlarmTrackingInfo_tag& entry, TrapContext& context,
                                                   const SnmpIpAddress& source)
{
    std::vector<SnmpVarBind> out;
    // Uses the start time saved when tracking began, so the clear needs neither the session nor
    // the interferer's record.
    AddCommonHead(out, TrapUpTime(context.GetDataTime(), entry.sessionStartTime), trap_oid::kAlarmCleared, source,
                  entry.sessionStartTime);
    out.push_back(Integer(4, TrapLow32(entry.interfererId)));
    return out;
}
