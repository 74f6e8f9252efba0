#pragma once
// The device naming helpers every device display shares (devices list, device tree, air traffic,
// the classifier dialogs and the plots' hover texts): a network's display name, an interferer's
// decorated name and its transmitters' names, the network address, the channel runs and the
// rate list.

#include "texts/DeviceTextSources.h"

#include <Kestor/KestorDevices.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace views {

// The six BSSID bytes as "00:1A:2B:C3:04:FF".
QString BssidText(const std::uint8_t (&mac)[6]);

// The SSID, or " (" BSSID ")" when it has none (the leading space is part of the name).
QString SsidOrAddress(const Bss& record);
// The network's display name: SsidOrAddress followed, when its channel is monitored, by string
// 742 with the channel's least name.
QString FormatBssName(const Bss& record, const DeviceTextSources& sources);

// Decorates `name` by the classifier's display flags (first or second level): the instance
// number, the modulation in parentheses, the centre frequency. A modulation of 2 to 4 (analog
// video) files the record under category -5 instead and returns true.
bool FormatInterfererName(QString& name, Interferer& record, const kestor::Classifier& classifier, bool second);

// An interferer's name and group as every device display gives them. Without a known
// classifier: strings 591 and 592. A single transmitter of a classifier that shows no network
// is named by the classifier's device label (its name when that is empty), anything else by its
// first transmitter; either name decorated by FormatInterfererName. The group is the
// classifier's category, or category -5's name when the decoration moved a single transmitter
// there.
struct InterfererNaming {
    QString name;
    QString group;
    const kestor::Classifier* classifier = nullptr;
    bool byTransmitter = false;  // named by its first transmitter
    bool movedToAnalogVideo = false;
};
InterfererNaming NameInterferer(Interferer& record, const DeviceTextSources& sources);

// Transmitter i by its kind: string 596 or 597, else string 598 with i + 1.
QString FormatTransmitterName(int index, const Interferer& record);

// The address bytes in use as "0A:0B:0C".
QString FormatNetworkAddress(const Interferer& record);

// Runs of adjacent monitored channels of the record's list: "1-3, 6" (bbc/ChannelRuns.h, the
// traps' rule too). Ids of no monitored channel are skipped and end a run; each run's channels'
// start frequencies (Hz) are added to `startFreqs` when given. A list of -1 or 0 channels gives
// an empty text.
QString FormatChannelRuns(const NetworkDevice& record, const DeviceTextSources& sources,
                          std::vector<std::int64_t>* startFreqs = nullptr);

// The rates in Mbit/s, "1, 2, 5.5, 11 Mbit/s" (the basic-rate mark dropped); empty without rates.
QString FormatRateList(const Bss& record);

// The name text of a modulation; empty for 2 to 4 (filed as analog video) and values the
// session never gives.
QString ModulationNameText(int modulation);
// The type of an analog video modulation, 2 to 4.
bool IsAnalogVideoModulation(int modulation);

}  // namespace views
