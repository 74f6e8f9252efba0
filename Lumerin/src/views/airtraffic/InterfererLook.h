#pragma once
// What the air-traffic picture shows of one interferer: its frequency span, its row colour,
// its label texts and its tooltip.

#include "airtraffic/AirTrafficTypes.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorDevices.h>
#include <Kestor/KestorTypes.h>

#include "bbc/BBCRFRange.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace airtraffic {

// Centre frequency and bandwidth (kHz) when the record has both; else the span from the
// lowest start to the highest end of its listed channels that the manager knows; else none.
std::optional<BBCRFRange> GetInterfererRange(const Interferer& record, const DeviceTextSources& sources);

// The row colour: mode 2 from fillEmpty at 0 % duty cycle to fillFull at 100 %; mode 3 from
// fillEmpty at -90 dBm and below to fillFull at -30 dBm and above (NaN counts as -90); the
// midpoint when the record lacks the value; fillFull in any other mode.
std::uint32_t ComputeFillColor(const Interferer& record, int colorMode, const CAirTrafficDisplayColorScheme& scheme);

struct DeviceTexts {
    QString name;
    QString category;
};
// The row's name and category: "Name not available." without a session, else the device
// displays' naming (views::NameInterferer, which may file the record under -5).
DeviceTexts GetDeviceTexts(Interferer& record, const DeviceTextSources& sources);

// The row's label "category: name".
QString InterfererLabel(const DeviceTexts& texts);
// What a row may show of its device, longest first: the label, the name, the name without what
// follows " @ " ("Reader 1"), and its last word when that is a number ("1").
QStringList InterfererLabels(const DeviceTexts& texts);
// The label followed by the duty cycle, the power and, for an active device, its up-time at
// the session time.
QString InterfererToolTip(const QString& label, const Interferer& record, kestor::time32 sessionTime);

}  // namespace airtraffic
