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

QString DeltaLevelText(double level)
{
    return StringTable::Instance().Format(markerstring::kDeltaLevel, FormatValueString318(level));
}

}  // namespace chartwnd
