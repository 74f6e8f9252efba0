#pragma once
// Device records and classifiers for console tests. Header only: the areas that use them link the
// session library (its records' constructors) themselves.

#include <Kestor/KestorDevices.h>
#include <Kestor/KestorSensorRecords.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testcommon {

// An active interferer with the given instance id and one transmitter at -60 dBm on the given
// channels (-1: none reported).
inline Interferer MakeInterferer(std::uint64_t instanceId, std::initializer_list<std::uint32_t> channels = {},
                                 int channelCount = -2)
{
    Interferer record;
    record.instanceId = instanceId;
    record.active = 1;
    record.transmitterCount = 1;
    record.transmitters[0].kind = 0;
    record.transmitters[0].power = -60.0f;
    int i = 0;
    for (std::uint32_t id : channels)
        record.channelIds[i++] = id;
    record.channelCount = channelCount == -2 ? i : channelCount;
    return record;
}

// An active network of the SSID's bytes (taken as they are), BSSID 00:1A:2B:C3:04:<tail>, at
// -50 dBm on the given channels; its own channel is the first of them.
inline Bss MakeBss(std::string_view ssid, std::uint8_t tail = 0xFF, std::initializer_list<std::uint32_t> channels = {})
{
    Bss record;
    record.active = 1;
    record.macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0x04, tail};
    std::memcpy(record.mac, mac, sizeof mac);
    record.ssidLength = static_cast<std::uint32_t>(std::min<std::size_t>(ssid.size(), Bss::SSID_BYTES));
    std::memcpy(record.ssid, ssid.data(), record.ssidLength);
    record.rssi = -50.0f;
    int i = 0;
    for (std::uint32_t id : channels)
        record.channelIds[i++] = id;
    record.channelCount = i;
    record.channelId = i > 0 ? record.channelIds[0] : 0;
    return record;
}

template <std::size_t N>
void SetRecordText(char16_t (&field)[N], std::u16string_view text)
{
    const std::size_t units = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), units, field);
    field[units] = u'\0';
}

// A classifier of the template id with its name, category and device label; every display
// flag clear.
inline kestor::Classifier MakeClassifier(std::uint32_t templateId, std::u16string_view name,
                                         std::u16string_view category = u"Interferers",
                                         std::u16string_view deviceLabel = u"")
{
    kestor::Classifier classifier;
    classifier.templateId = templateId;
    SetRecordText(classifier.name, name);
    SetRecordText(classifier.category, category);
    SetRecordText(classifier.deviceLabel, deviceLabel);
    return classifier;
}

}  // namespace testcommon
