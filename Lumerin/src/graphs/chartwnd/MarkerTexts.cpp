/*
 * Builds each marker readout in two steps: the number becomes text first, then goes into a string
 * from the string table, which supplies the wording.
 */
#include "chartwnd/MarkerTexts.h"

#include "format/ValueText.h"
#include "support/StringTable.h"

namespace chartwnd {

QString MarkerFrequencyText(std::int64_t hertz)
{
    return StringTable::Instance().Format(markerstring::kMarkerFrequency, FormatValueKind2Int(hertz));
}

QString MarkerLevelText(double level)
{
    return StringTable::Instance().Format(markerstring::kMarkerLevel, FormatValueString318(level));
}

QString DeltaFrequencyText(std::int64_t hertz)
{
    return StringTable::Instance().Format(markerstring::kDeltaFrequency, FormatValueKind2Int(hertz));
}

// A difference of two levels is in dB, not dBm.
QString DeltaLevelText(double level)
{
    // The unit is joined to the number first, so the readout string receives both as one value.
    const QString decibels = FormatValueString818(level) + u' ' + StringTable::Instance().Text(markerstring::kDecibels);
    return StringTable::Instance().Format(markerstring::kDeltaLevel, decibels);
}

}  // namespace chartwnd
