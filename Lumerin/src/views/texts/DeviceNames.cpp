/*
 * Turns device records into the names and short lists that the displays share. NameInterferer
 * picks a base name from the classifier or the first transmitter and passes it to
 * FormatInterfererName, which adds instance number, modulation and frequency and may move the
 * record to the analog video category. Network names join the SSID or address with the channel's
 * name. Channel and rate lists are built from the record's arrays, with counts taken from
 * recordbounds and channel ids resolved through the monitored channels.
 */
#include "texts/DeviceNames.h"

#include "bbc/BBCChannel.h"
#include "bbc/ChannelRuns.h"
#include "format/CFormat.h"
#include "format/ValueText.h"
#include "support/StringTable.h"
#include "texts/RecordBounds.h"
#include "texts/RecordValues.h"
#include "texts/SsidText.h"
#include "texts/ViewStringIds.h"

namespace {

constexpr int kInstanceWidth = 6;
// Modulations 5 to 10 are named by strings 651 to 656.
constexpr int kFirstNamedModulation = 5;
constexpr int kLastModulation = 10;
constexpr int kFirstNamedModulationText = 651;
// Names modulation 1, which is handled apart from the run that starts at 5.
constexpr int kDigitalModulationText = 650;

// The high bit of a rate byte marks a basic rate; the rest counts 500 kbit/s steps.
constexpr std::uint8_t kBasicRateMark = 0x80;

}  // namespace

namespace views {

// Taking the array by reference fixes its length at six, so a shorter array or a bare pointer does
// not compile.
QString BssidText(const std::uint8_t (&mac)[6])
{
    return format::FormatC("%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

QString SsidOrAddress(const Bss& record)
{
    const QString ssid = DecodeSsid(record);
    return ssid.isEmpty() ? QStringLiteral(" (") + BssidText(record.mac) + u')' : ssid;
}

QString FormatBssName(const Bss& record, const DeviceTextSources& sources)
{
    QString name = SsidOrAddress(record);
    if (const BBCChannel* channel = sources.MonitoredChannel(record.channelId))
        name += StringTable::Instance().Format(viewtext::kBssChannelSuffix, channel->GetLeastName());
    return name;
}

// The record is not const because the decoration may rewrite its category. Callers that share a
// record see that change.
InterfererNaming NameInterferer(Interferer& record, const DeviceTextSources& sources)
{
    InterfererNaming naming;
    naming.classifier = sources.Classifier(record.templateId);
    const kestor::Classifier* classifier = naming.classifier;
    if (classifier == nullptr) {
        naming.name = StringText(viewtext::kUnknownDevice);
        naming.group = StringText(viewtext::kUnknownCategory);
        return naming;
    }
    // A record with no transmitters, of a classifier that shows no network, is still named by the
    // classifier.
    naming.byTransmitter = recordbounds::TransmitterCount(record) > 1 || classifier->displayNetwork != 0;
    if (naming.byTransmitter) {
        naming.name = FormatTransmitterName(0, record);
        // The result is dropped on purpose of the grouping rule: a device named by its transmitter
        // stays in the classifier's category, even when its modulation is analog video.
        FormatInterfererName(naming.name, record, *classifier, false);
    } else {
        const QString deviceLabel = RecordText(classifier->deviceLabel);
        naming.name = deviceLabel.isEmpty() ? RecordText(classifier->name) : deviceLabel;
        naming.movedToAnalogVideo = FormatInterfererName(naming.name, record, *classifier, false);
    }
    // The group depends on what the decoration returned, so it can be chosen only after the name
    // is complete.
    naming.group = naming.movedToAnalogVideo ? sources.CategoryName(recordvalue::kAnalogVideoCategory)
                                             : RecordText(classifier->category);
    return naming;
}

bool IsAnalogVideoModulation(int modulation)
{
    return modulation >= 2 && modulation <= 4;
}

QString ModulationNameText(int modulation)
{
    if (modulation == 0)
        return StringText(viewtext::kModulation0Name);
    if (modulation == 1)
        return StringText(kDigitalModulationText);
    // Modulation 7 gives 651 + 7 - 5 = string 653. Values that reach the end of the function give
    // an empty text, and FormatInterfererName then leaves out the parentheses.
    if (modulation >= kFirstNamedModulation && modulation <= kLastModulation)
        return StringText(kFirstNamedModulationText + modulation - kFirstNamedModulation);
    return {};
}

// A single transmitter has one name, which can take all three additions. Otherwise they are split
// over two levels: the first gets the modulation, the second the instance number and the centre
// frequency. At the second level the instance number is added whatever displayInstanceIndex says.
bool FormatInterfererName(QString& name, Interferer& record, const kestor::Classifier& classifier, bool second)
{
    const bool single = record.transmitterCount == 1 && classifier.displayNetwork == 0;
    if (second || (single && classifier.displayInstanceIndex != 0))
        name += QStringLiteral(" ") + FormatPadded(record.instanceNumber, kInstanceWidth);

    bool analogVideo = false;
    if (classifier.displayModulationType != 0 && (single || !second) && record.deviceType != recordvalue::kNoModulation) {
        if (IsAnalogVideoModulation(record.deviceType)) {
            // This writes to the caller's record and not just to the name. The name gets no
            // modulation text in this case; the returned true tells the caller to change the
            // group.
            record.category = recordvalue::kAnalogVideoCategory;
            analogVideo = true;
        } else if (const QString text = ModulationNameText(record.deviceType); !text.isEmpty()) {
            name += QStringLiteral(" (") + text + u')';
        }
    }

    // valueA is in kHz: 2437000 is shown as 2437.00, followed by the unit's string.
    if (classifier.displayCenterFrequency != 0 && (single || second))
        name += format::FormatC(" @ %.2f ", static_cast<double>(record.valueA) / 1000.0) + StringText(viewtext::kMHz);
    return analogVideo;
}

QString FormatTransmitterName(int index, const Interferer& record)
{
    // The two known kinds have fixed names without a number, so two transmitters of the same kind
    // are named alike. Other kinds are numbered from 1, while index counts from 0.
    switch (recordbounds::TransmitterAt(record, index).kind) {
    case recordvalue::kTransmitterKind1:
        return StringText(viewtext::kTransmitterKind1);
    case recordvalue::kTransmitterKind2:
        return StringText(viewtext::kTransmitterKind2);
    default:
        return StringTable::Instance().Format(viewtext::kTransmitterNumber, index + 1);
    }
}

QString FormatNetworkAddress(const Interferer& record)
{
    // getNetworkStr writes the text into the record it is called on.
    Interferer copy = record;
    // fromUtf16 makes its own copy of the characters, so the result outlives the local record.
    return QString::fromUtf16(copy.getNetworkStr());
}

QString FormatChannelRuns(const NetworkDevice& record, const DeviceTextSources& sources,
                          std::vector<std::int64_t>* startFreqs)
{
    // The first function lets through ids of monitored channels alone. The later lookups rely on
    // this, as they use the channel pointer without testing it.
    const std::vector<ChannelRun> runs = FindChannelRuns(
        record.channelIds, recordbounds::ChannelCount(record),
        [&sources](std::uint32_t id) { return sources.MonitoredChannel(id) != nullptr; },
        [&sources](std::uint32_t id, std::uint32_t previous) {
            return sources.MonitoredChannel(id)->IsPreviousChannel(sources.MonitoredChannel(previous)->GetId());
        });
    if (startFreqs != nullptr) {
        for (const ChannelRun& run : runs) {
            // A run holds positions in channelIds, not ids, and its last position is included.
            // Frequencies are appended, so a caller that reuses a list must clear it first.
            for (int i = run.first; i <= run.last; ++i)
                startFreqs->push_back(sources.MonitoredChannel(record.channelIds[i])->GetRFRange().GetStartFreq());
        }
    }
    return JoinChannelRuns(
        runs, record.channelIds, [&sources](std::uint32_t id) { return sources.MonitoredChannel(id)->GetLeastName(); },
        StringText(viewtext::kChannelRun), StringText(viewtext::kChannelSeparator));
}

QString FormatRateList(const Bss& record)
{
    const int count = recordbounds::RateCount(record);
    QString text;
    for (int r = 0; r < count; ++r) {
        // With the mark removed, 0x8B becomes 11 steps and is shown as 5.5; 0x96 becomes 22 steps
        // and is shown as 11. Odd values are the ones that need a decimal.
        const int value = record.rates[r] & ~kBasicRateMark;
        const bool last = r + 1 == count;
        if (value % 2 != 0)
            text += format::FormatC(last ? "%.1f Mbit/s" : "%.1f, ", value / 2.0);
        else
            text += format::FormatC(last ? "%d Mbit/s" : "%d, ", value / 2);
    }
    return text;
}

}  // namespace views
