#pragma once
// The texts and sort keys of the devices list's rows, from the session's records.

#include "texts/DeviceRow.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorTypes.h>

#include <QByteArray>

struct DeviceRowContext {
    DeviceTextSources sources;
    DeviceListMode mode = DeviceListMode::Tree;
    kestor::time32 sessionTime = 0;  // the session's current time, for up-times
    QByteArray dateFormat;           // strftime codes of the start time

    // The program's sources, session time and date format.
    static DeviceRowContext Current(DeviceListMode mode);
};

namespace views {

// A device's main row: kind 0 a Bss, 1 an Interferer (the record's own type).
void FillEntry(DeviceRow& row, std::shared_ptr<NetworkDevice> record, DeviceKind kind, const DeviceRowContext& context);
void FillBssEntry(DeviceRow& row, const DeviceRowContext& context);
void FillInterfererEntry(DeviceRow& row, const DeviceRowContext& context);
// Transmitter row i of a main row: the main row's texts with the transmitter's name, power and
// frequency.
void FillTransmitterEntry(DeviceRow& sub, const DeviceRow& main, int index, const DeviceRowContext& context);
// Column 4 and the channel start frequencies.
void FormatChannelList(DeviceRow& row, const DeviceTextSources& sources);
// An active device's up-time at the session time in whole 15-second steps (the devices list
// refreshes up-times every 15 s); 0 while the clock is behind the first sighting.
std::int64_t UpTimeSeconds(kestor::time32 sessionTime, kestor::time32 firstSeen);
// The up-time as a time span of string 606.
QString UpTimeText(std::int64_t seconds);
// Column 7 and the seconds: an active device's up-time at now in 15-second steps, an ended
// device's duration.
void FormatUpTime(DeviceRow& row, kestor::time32 now);
// Column 6 again, after a change of the date format.
void FormatStartTime(DeviceRow& row, const QByteArray& dateFormat);
// Gives a row what a fill made on a fresh row (`filled`), as if the row itself had been filled:
// a text the fill leaves alone when the record lacks its value (an interferer's duty cycle)
// keeps the row's own. The row's place in the list (children, count, expanded) stays; its old
// values are left in `filled`, to be freed with it.
void TakeFill(DeviceRow& row, DeviceRow&& filled);
// What a fresh fill (`filled`) that takes a row's place keeps of that row: the texts the fill
// leaves alone (as TakeFill), and the row's group path list when the paths are equal, so the
// rows of one group still share it.
void KeepOwnTexts(DeviceRow& filled, const DeviceRow& row);

}  // namespace views
