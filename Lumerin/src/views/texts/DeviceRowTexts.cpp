/*
 * Fills the texts and sort keys of device rows from their records. FillEntry stores the record,
 * clears the lists that are built by appending, and hands over to the network or interferer filler
 * before it adds the times. An interferer's further transmitters are filled from its finished main
 * row by FillTransmitterEntry, and share its record. TakeFill then puts a row filled aside in the
 * place of an existing row's contents, while the context carries the name sources, mode, session
 * time and date format that the fillers use.
 */
#include "texts/DeviceRowTexts.h"

#include "format/CFormat.h"
#include "format/DisplayTimeZone.h"
#include "format/SpanSizeText.h"
#include "settings/BLocalSettings.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"
#include "texts/RecordBounds.h"
#include "texts/RecordValues.h"
#include "texts/ViewStringIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::int64_t kUpTimeStep = 15;  // up-times advance in steps of the 15-second refresh
constexpr std::size_t kMostDateBytes = 128;

// The span formatter works on UTF-8 std::string, so the pattern goes in as UTF-8 and the result is
// converted back.
QString TimeSpanText(int patternId, std::int64_t seconds)
{
    return QString::fromStdString(format::fillTimeSpan(StringTable::Instance().TextUtf8(patternId), seconds));
}

QString PowerText(float power)
{
    return format::FormatC("%.1f", static_cast<double>(power));
}

// Column 3 and the frequency key of a transmitter.
void SetTransmitterFrequency(DeviceRow& row, const Transmitter& transmitter)
{
    // A value of 0 means that no frequency is known. The key is then 0 too, the same as for
    // networks. Otherwise the key keeps the kHz value that the text shows in MHz: 2437000 is
    // sorted as 2437000 and formatted from 2437.0.
    row.texts[devicecolumn::kFrequency] =
        transmitter.wideValue == 0
            ? StringText(viewtext::kNotAvailable)
            : StringTable::Instance().Format(viewtext::kFrequencyMHz, static_cast<double>(transmitter.wideValue) / 1000.0);
    row.frequencyKey = static_cast<std::int64_t>(transmitter.wideValue);
}

// Joins the details in a fixed order with the rates last. The rate list brings no separator at its
// end, so the chop is needed just when there are no rates; on an empty text it does nothing.
QString BssDetails(const Bss& record)
{
    const StringTable& strings = StringTable::Instance();
    QString details;
    if (record.flagA != 0)
        details += strings.Text(viewtext::kAdHocDetail);
    if (record.flagB != 0)
        details += strings.Text(viewtext::kInfoFlag1Detail);
    if (record.flagC != 0)
        details += strings.Text(viewtext::kInfoFlag2Detail);
    if (record.wordB != 0)
        details += strings.Format(viewtext::kInfoValueDetail, static_cast<int>(record.wordB));
    if (recordbounds::RateCount(record) != 0)
        details += strings.Text(viewtext::kRatesDetail) + views::FormatRateList(record);
    else
        details.chop(2);  // each detail text ends with a two-character separator
    return details;
}

QString InterfererDetails(const Interferer& record)
{
    const StringTable& strings = StringTable::Instance();
    QString details;
    // The flags decide whether a value is shown, so a value of 0 with its flag set still appears.
    // Unlike the network details, these texts bring no separator, and the comma is added between
    // them.
    if (record.hasValueA != 0)
        details += strings.Format(viewtext::kCentreDetail, static_cast<double>(record.valueA) / 1000.0);
    if (record.hasValueB != 0) {
        if (!details.isEmpty())
            details += QStringLiteral(", ");
        details += strings.Format(viewtext::kBandwidthDetail, static_cast<double>(record.valueB) / 1000.0);
    }
    return details;
}

}  // namespace

// Takes the session time, sources and date format once, so rows filled with the same context agree
// on them. The date format is kept as UTF-8 because the time formatter takes a char pointer.
DeviceRowContext DeviceRowContext::Current(DeviceListMode mode)
{
    return DeviceRowContext{DeviceTextSources::Current(), mode, BKestorPtr().GetSessionTime(),
                            BLocalSettings::GetInstance().GetDateFormats().toUtf8()};
}

namespace views {

// The subtraction is done in 64 bits, so two 32-bit times cannot overflow it.
std::int64_t UpTimeSeconds(kestor::time32 sessionTime, kestor::time32 firstSeen)
{
    // A clock behind the device's first sighting shows no up-time rather than a negative one.
    const std::int64_t up = std::max<std::int64_t>(0, std::int64_t{sessionTime} - firstSeen);
    // Integer division drops the part of a step: 107 seconds become 7 * 15 = 105, and the text
    // stays the same until 120.
    return up / kUpTimeStep * kUpTimeStep;
}

QString UpTimeText(std::int64_t seconds)
{
    return TimeSpanText(viewtext::kUpTimeSpan, seconds);
}

void FormatStartTime(DeviceRow& row, const QByteArray& dateFormat)
{
    const kestor::time32 start = row.record->firstSeen;
    // Without a first sighting or a format the column is left as it is, not emptied.
    if (start == 0 || dateFormat.isEmpty())
        return;
    row.texts[devicecolumn::kStartTime] =
        format::DisplayTimeZone::GetInstance().Format(dateFormat.constData(), start, kMostDateBytes);
}

// Fills a main row. The record must be in place before the fillers and the time functions run,
// because they read it through the row.
void FillEntry(DeviceRow& row, std::shared_ptr<NetworkDevice> record, DeviceKind kind, const DeviceRowContext& context)
{
    row.kind = kind;
    row.record = std::move(record);
    row.transmitterIndex = 0;
    if (context.mode == DeviceListMode::Tree)
        row.groupPath.clear();
    // FormatChannelList appends its frequencies, so without this a row filled twice would hold the
    // old channels as well.
    row.channelFreqs.clear();

    if (kind == DeviceKind::Bss)
        FillBssEntry(row, context);
    else
        FillInterfererEntry(row, context);

    FormatStartTime(row, context.dateFormat);
    FormatUpTime(row, context.sessionTime);
}

// Touches just the seconds and the up-time column, so it can also be called alone as time passes,
// on a row that has its record.
void FormatUpTime(DeviceRow& row, kestor::time32 now)
{
    const NetworkDevice& device = *row.record;
    if (device.active == 1) {
        row.seconds = UpTimeSeconds(now, device.firstSeen);
        row.texts[devicecolumn::kUpTime] = UpTimeText(row.seconds);
    } else {
        // A device that is down shows its full duration, not cut to steps: first seen at 1000 and
        // last at 1100 gives 100, where an active device at 1100 gives 90. The text is held at 0
        // or above.
        row.seconds = std::int64_t{device.lastSeen} - device.firstSeen;
        row.texts[devicecolumn::kUpTime] = TimeSpanText(viewtext::kDurationSpan, std::max<std::int64_t>(0, row.seconds));
    }
}

// Fills the columns of a network. The address serves two columns, and the category goes to the
// group path in tree mode or to the group column in list mode. No duty cycle text is written, and
// its key is 0.
void FillBssEntry(DeviceRow& row, const DeviceRowContext& context)
{
    const Bss& record = row.AsBss();
    const QString bssid = BssidText(record.mac);
    row.texts[devicecolumn::kBssid] = bssid;
    row.texts[devicecolumn::kAddress] = bssid;
    const QString name = FormatBssName(record, context.sources);
    row.texts[devicecolumn::kName] = name;

    const QString category = context.sources.CategoryName(record.category);
    if (context.mode == DeviceListMode::Tree) {
        row.groupPath = QStringList{category};
    } else {
        row.texts[devicecolumn::kGroup] = category;
        row.texts[devicecolumn::kSecondName] = name;
    }

    row.texts[devicecolumn::kPower] = PowerText(record.rssi);
    row.powerKey = record.rssi;
    row.texts[devicecolumn::kFrequency] = StringText(viewtext::kNotAvailable);
    row.frequencyKey = 0;
    row.dutyCycleKey = 0.0f;
    FormatChannelList(row, context.sources);
    row.texts[devicecolumn::kDetails] = BssDetails(record);
    row.rowCount = 1;
}

// Fills an interferer's main row, which shows its first transmitter. The record is taken as not
// const because naming it can change its category; other holders of the shared record see that
// too.
void FillInterfererEntry(DeviceRow& row, const DeviceRowContext& context)
{
    auto& record = static_cast<Interferer&>(*row.record);
    const int transmitters = recordbounds::TransmitterCount(record);
    // A device that went down without transmitters still has its main row.
    row.rowCount = std::max(transmitters, 1);

    const InterfererNaming naming = NameInterferer(record, context.sources);
    const QString& name = naming.name;
    const QString& group = naming.group;
    QString second;
    QString upper;
    if (const kestor::Classifier* classifier = naming.classifier) {
        // A device named by its transmitter needs a second name to say which network or device it
        // belongs to. It is decorated at the second level, which adds the instance number and the
        // frequency that the first name lacks.
        if (naming.byTransmitter) {
            const QString networkLabel = RecordText(classifier->networkLabel);
            second = networkLabel.isEmpty() ? RecordText(classifier->name) : networkLabel;
            FormatInterfererName(second, record, *classifier, true);
        }
        // The supercategory belongs to the classifier's own category, so a device moved to analog
        // video goes without it.
        if (!naming.movedToAnalogVideo)
            upper = RecordText(classifier->supercategory);
    }

    row.texts[devicecolumn::kName] = name;
    row.texts[devicecolumn::kSecondName] = second;
    if (context.mode == DeviceListMode::Tree) {
        row.groupPath.clear();
        // Empty levels are skipped so that the tree gets no nameless groups. The path has one to
        // three parts: supercategory, group and second name. An unknown device has the group
        // alone.
        if (!upper.isEmpty())
            row.groupPath.append(upper);
        row.groupPath.append(group);
        if (!second.isEmpty())
            row.groupPath.append(second);
    } else {
        row.texts[devicecolumn::kGroup] = group;
    }
    row.texts[devicecolumn::kAddress] = FormatNetworkAddress(record);

    const Transmitter& first = record.transmitters[0];
    SetTransmitterFrequency(row, first);
    row.texts[devicecolumn::kPower] = PowerText(first.power);
    row.powerKey = first.power;
    // Without the flag the column is not written, and KeepOwnTexts later carries the row's earlier
    // text over. Adding 0.5 before floor rounds halves up: 2.5 gives 3, while "%.0f" by itself
    // would usually give 2.
    if (record.hasLevel16 != 0)
        row.texts[devicecolumn::kDutyCycle] = format::FormatC("%.0f", std::floor(static_cast<double>(record.level16) + 0.5));
    row.dutyCycleKey = record.level16;
    FormatChannelList(row, context.sources);
    row.texts[devicecolumn::kDetails] = InterfererDetails(record);
}

// Fills the row of a further transmitter. The main row must be complete first, since category
// path, times, duty cycle and channels are copied from it and not worked out again.
void FillTransmitterEntry(DeviceRow& sub, const DeviceRow& main, int index, const DeviceRowContext& context)
{
    if (context.mode == DeviceListMode::Tree)
        sub.groupPath = main.groupPath;
    // The whole set is copied first and the name, power and frequency are then replaced. In the
    // other order the main row's values would overwrite them.
    sub.texts = main.texts;
    sub.kind = main.kind;
    sub.record = main.record;
    sub.seconds = main.seconds;
    sub.rowCount = main.rowCount;
    sub.dutyCycleKey = main.dutyCycleKey;
    sub.channelFreqs = main.channelFreqs;

    auto& record = static_cast<Interferer&>(*sub.record);
    QString name = FormatTransmitterName(index, record);
    // The result is not needed here, because the row takes its group from the main row.
    if (const kestor::Classifier* classifier = context.sources.Classifier(record.templateId))
        FormatInterfererName(name, record, *classifier, false);
    const Transmitter& transmitter = recordbounds::TransmitterAt(record, index);
    sub.texts[devicecolumn::kName] = name;
    sub.texts[devicecolumn::kPower] = PowerText(transmitter.power);
    sub.powerKey = transmitter.power;
    SetTransmitterFrequency(sub, transmitter);
    sub.transmitterIndex = index;
}

// Carries over from the old row what the new fill should not lose. It changes `filled` and leaves
// `row` alone.
void KeepOwnTexts(DeviceRow& filled, const DeviceRow& row)
{
    // The kind is tested first because AsInterferer is an unchecked cast that must not be used on
    // a network.
    if (filled.kind == DeviceKind::Interferer && filled.AsInterferer().hasLevel16 == 0)
        filled.texts[devicecolumn::kDutyCycle] = row.texts[devicecolumn::kDutyCycle];
    // The paths are already equal; the assignment makes both lists share one block of data, as
    // Qt's implicit sharing allows.
    if (filled.groupPath == row.groupPath)
        filled.groupPath = row.groupPath;
}

// Moves a finished fill into an existing row. The row's children, device count, expanded state and
// merge marks are not touched, so its place in the list and its open state survive.
void TakeFill(DeviceRow& row, DeviceRow&& filled)
{
    // This must come before the swaps, while `row` still holds the old duty cycle text and
    // `filled` the new record.
    KeepOwnTexts(filled, row);
    row.record.swap(filled.record);
    // Kind and record have to change together, since AsBss and AsInterferer cast the record by
    // what the kind promises.
    row.kind = filled.kind;
    // An equal path keeps the row's list: rows of one group then share it, and compare fast.
    if (filled.groupPath != row.groupPath)
        row.groupPath = std::move(filled.groupPath);
    row.texts.swap(filled.texts);
    row.seconds = filled.seconds;
    row.powerKey = filled.powerKey;
    row.frequencyKey = filled.frequencyKey;
    // Swapped, not moved: the old values go with `filled`, freed when its owner likes.
    row.channelFreqs.swap(filled.channelFreqs);
    row.dutyCycleKey = filled.dutyCycleKey;
    row.rowCount = filled.rowCount;
    row.transmitterIndex = filled.transmitterIndex;
}

// A record without a channel list and one with an empty list get different texts, and neither adds
// frequencies. In the last case the start frequencies are appended to the row's list, which the
// caller must have cleared.
void FormatChannelList(DeviceRow& row, const DeviceTextSources& sources)
{
    const int count = recordbounds::ChannelCount(*row.record);
    if (count == NetworkDevice::NO_CHANNELS)
        row.texts[devicecolumn::kChannels] = StringText(viewtext::kNotAvailable);
    else if (count == 0)
        row.texts[devicecolumn::kChannels] = StringText(viewtext::kNoChannels);
    else
        row.texts[devicecolumn::kChannels] = FormatChannelRuns(*row.record, sources, &row.channelFreqs);
}

}  // namespace views
