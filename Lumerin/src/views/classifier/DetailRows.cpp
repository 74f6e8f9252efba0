/*
 * Builds the property rows of the detail dialog. DetailRows picks the path by device type: a
 * network gives a fixed list, partly taken from the finished description, while an interferer
 * gives only the rows its record has values for. Interferer values come from the record itself and
 * from one transmitter chosen by index. The order of the add calls is the order of the rows, which
 * the export keeps too.
 */
#include "classifier/DetailRows.h"

#include "classifier/ClassifierStringIds.h"
#include "format/CFormat.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"
#include "texts/RecordBounds.h"
#include "texts/RecordValues.h"
#include "texts/ViewStringIds.h"

#include <array>

namespace {

// Names of the rows, by their string ids.
namespace rowname {
// These ids repeat short names found in the unit namespace: rowname::kPulseWidth is the title 616,
// unit::kPulseWidth the suffix 661. Mixing them up still compiles.
constexpr int kBssid = 542;
constexpr int kSignal = 543;
constexpr int kMac = 550;
constexpr int kSsid = 551;
constexpr int kPrivacy = 643;
constexpr int kPreamble = 646;
constexpr int kBeacon = 645;
constexpr int kRates = 608;
constexpr int kNetworkAddress = 659;
constexpr int kChannels = 622;
constexpr int kPower = 638;
constexpr int kDutyCycle = 611;
constexpr int kModulation = 609;
constexpr int kCentre = 614;
constexpr int kBandwidth = 613;
constexpr int kPulseWidth = 616;
constexpr int kPulsePeriod = 617;
constexpr int kPulseRate = 618;
constexpr int kHopChannels = 619;
constexpr int kDwellTime = 621;
constexpr int kRatio = 610;
constexpr int kOffset = 640;
constexpr int kTransmitterFrequency = 639;
constexpr int kPulseCount = 615;
constexpr int kTransmitter = 658;
constexpr int kSweepRate = 620;
constexpr int kPowerLevel = 612;
}  // namespace rowname

// Units after the values, by their string ids.
namespace unit {
constexpr int kPulseWidth = 661;
constexpr int kPeriod = 662;
constexpr int kRate = 663;
constexpr int kTime = 664;
constexpr int kRatio = 665;
constexpr int kCount = 666;
constexpr int kSweeps = 667;
constexpr int kLevel = 668;
}  // namespace unit

// Divided by a period in microseconds, this gives a rate per second.
constexpr double kMicrosecondsPerSecond = 1000000.0;

// Modulations 0 to 10 in the detail list (the traps use the same texts).
constexpr std::array<int, 11> kModulationTexts = {623, 650, 669, 670, 671, 651, 652, 653, 654, 655, 656};

// Adds no space of its own, so the number formats used with it end in one, as in "%lld ".
QString WithUnit(const QString& value, int unitId)
{
    return value + StringText(unitId);
}

QString YesNo(std::uint8_t flag)
{
    return StringText(flag != 0 ? classifiertext::kYes : classifiertext::kNo);
}

// Kinds other than the two known ones share the "unknown" text of the modulations. InterfererRows
// leaves the row out for kNoTransmitter, so that value does not get here from there.
QString TransmitterKindText(int kind)
{
    if (kind == recordvalue::kTransmitterKind1)
        return StringText(viewtext::kTransmitterKind1);
    if (kind == recordvalue::kTransmitterKind2)
        return StringText(viewtext::kTransmitterKind2);
    return StringText(viewtext::kUnknownModulation);
}

}  // namespace

namespace classifier {

// The modulation is the index into the table: 2 gives string 669, while -1 and 11 fall outside and
// give the unknown text.
QString ModulationDetailText(int modulation)
{
    if (modulation >= 0 && modulation < static_cast<int>(kModulationTexts.size()))
        return StringText(kModulationTexts[static_cast<std::size_t>(modulation)]);
    return StringText(viewtext::kUnknownModulation);
}

// Tells two cases apart: NO_CHANNELS gives an empty text, and InterfererRows then drops the row,
// while a count of 0 gives a text saying so and the row stays.
QString FormatChannels(const NetworkDevice& record, const DeviceTextSources& sources)
{
    const int count = recordbounds::ChannelCount(record);
    if (count == NetworkDevice::NO_CHANNELS)
        return {};
    if (count == 0)
        return StringText(viewtext::kNoChannels);
    return views::FormatChannelRuns(record, sources);
}

// Every network gets the same eight rows; a missing rate list shows "not available" instead of
// losing its row. Address and SSID come from the description, so they match the rest of the
// dialog.
std::vector<PropertyRow> BssRows(const Bss& record, const ClassifierDescription& description)
{
    const StringTable& strings = StringTable::Instance();
    QString rates = views::FormatRateList(record);
    if (rates.isEmpty())
        rates = strings.Text(viewtext::kNotAvailable);
    return {
        {strings.Text(rowname::kBssid), description.macText},
        {strings.Text(rowname::kSignal), strings.Format(classifiertext::kPowerDbm, static_cast<double>(record.rssi))},
        {strings.Text(rowname::kMac), description.macText},
        {strings.Text(rowname::kSsid), description.ssidName},
        {strings.Text(rowname::kPrivacy), YesNo(record.flagB)},
        {strings.Text(rowname::kPreamble), YesNo(record.flagC)},
        {strings.Text(rowname::kBeacon), format::FormatC("%u", static_cast<unsigned>(record.wordB))},
        {strings.Text(rowname::kRates), rates},
    };
}

std::vector<PropertyRow> InterfererRows(const Interferer& record, int index, const DeviceTextSources& sources)
{
    const StringTable& strings = StringTable::Instance();
    // Power, offset, frequency and kind below belong to this one transmitter; the other rows are
    // the same whatever the index.
    const Transmitter& transmitter = recordbounds::TransmitterAt(record, index);
    std::vector<PropertyRow> rows;
    // Takes the value by copy and moves it into the row, so callers can hand over temporaries or
    // move their own strings.
    const auto add = [&rows, &strings](int nameId, QString value) {
        rows.push_back(PropertyRow{strings.Text(nameId), std::move(value)});
    };

    // An empty text means there is nothing to show, so the row is left out rather than shown
    // blank. The same holds for the channels.
    if (QString address = views::FormatNetworkAddress(record); !address.isEmpty())
        add(rowname::kNetworkAddress, std::move(address));
    if (QString channels = FormatChannels(record, sources); !channels.isEmpty())
        add(rowname::kChannels, std::move(channels));
    add(rowname::kPower, strings.Format(classifiertext::kPowerDbm, static_cast<double>(transmitter.power)));
    // Record values carry a separate presence flag, so a measured 0 still gets its row, here as
    // "0.0%". Test the flag, not the value, when adding such a row.
    if (record.hasLevel16 != 0)
        add(rowname::kDutyCycle, format::FormatC("%0.1f%%", static_cast<double>(record.level16)));
    // Only kNoModulation drops the row; a number outside the table still shows, with the unknown
    // text.
    if (record.deviceType != recordvalue::kNoModulation)
        add(rowname::kModulation, ModulationDetailText(record.deviceType));
    // Stored in thousandths of the shown unit: 2437000 becomes 2437.0 MHz. The bandwidth below is
    // scaled the same way.
    if (record.hasValueA != 0)
        add(rowname::kCentre, strings.Format(classifiertext::kDetailFrequencyMHz, static_cast<double>(record.valueA) / 1000.0));
    if (record.hasValueB != 0)
        add(rowname::kBandwidth,
            strings.Format(classifiertext::kDetailBandwidthMHz, static_cast<double>(record.valueB) / 1000.0));
    if (record.hasWordA != 0)
        add(rowname::kPulseWidth, WithUnit(format::FormatC("%lld ", static_cast<long long>(record.wordA)), unit::kPulseWidth));
    // One stored period feeds two rows: 1250 microseconds gives a period of "1.25 " and a rate of
    // 1000000 / 1250, "800.0 ".
    if (record.hasWordB != 0) {
        add(rowname::kPulsePeriod,
            WithUnit(format::FormatC("%.2f ", static_cast<double>(record.wordB) / 1000.0), unit::kPeriod));
        // A period of 0 has no rate: "not available" rather than a division by zero.
        add(rowname::kPulseRate,
            record.wordB != 0
                ? WithUnit(format::FormatC("%.1f ", kMicrosecondsPerSecond / static_cast<double>(record.wordB)), unit::kRate)
                : strings.Text(viewtext::kNotAvailable));
    }
    // A bare count without a unit, hence no trailing space in the format.
    if (record.hasByteB != 0)
        add(rowname::kHopChannels, format::FormatC("%lld", static_cast<long long>(record.byteB)));
    // Three decimals keep the full resolution after the division: 400 becomes "0.400 ".
    if (record.hasWordD != 0)
        add(rowname::kDwellTime, WithUnit(format::FormatC("%.3f ", static_cast<double>(record.wordD) / 1000.0), unit::kTime));
    // The stored fraction is shown in millionths: 0.00002 becomes "20.0 ".
    if (record.hasRatio != 0)
        add(rowname::kRatio, WithUnit(format::FormatC("%.1f ", static_cast<double>(record.ratio) * 1000000.0), unit::kRatio));
    // The transmitter's offset and frequency have no presence flag: 0 itself means no row. The
    // offset can be negative, so -150 shows as "-0.150 ".
    if (transmitter.signedWideValue != 0)
        add(rowname::kOffset,
            WithUnit(format::FormatC("%.3f ", static_cast<double>(transmitter.signedWideValue) / 1000.0), unit::kTime));
    if (transmitter.wideValue != 0)
        add(rowname::kTransmitterFrequency,
            strings.Format(viewtext::kFrequencyMHz, static_cast<double>(transmitter.wideValue) / 1000.0));
    if (record.hasCount16 != 0)
        add(rowname::kPulseCount, WithUnit(format::FormatC("%lld ", static_cast<long long>(record.count16)), unit::kCount));
    if (transmitter.kind != recordvalue::kNoTransmitter)
        add(rowname::kTransmitter, TransmitterKindText(transmitter.kind));
    if (record.hasWordC != 0)
        add(rowname::kSweepRate, WithUnit(format::FormatC("%lld ", static_cast<long long>(record.wordC)), unit::kSweeps));
    if (record.hasDbm8 != 0)
        add(rowname::kPowerLevel, WithUnit(format::FormatC("%.1f ", static_cast<double>(record.dbm8)), unit::kLevel));
    return rows;
}

// The index matters only for an interferer, and the description only for a network; each path
// ignores the other argument.
std::vector<PropertyRow> DetailRows(const ClassifiedDevice& device, int index, const ClassifierDescription& description,
                                    const DeviceTextSources& sources)
{
    if (const Bss* network = std::get_if<Bss>(&device))
        return BssRows(*network, description);
    return InterfererRows(std::get<Interferer>(device), index, sources);
}

}  // namespace classifier
