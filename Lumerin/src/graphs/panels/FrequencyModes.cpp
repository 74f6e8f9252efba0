/*
 * Maps frequency modes to the mode combo's indexes and back; the order of the entries must match
 * both conversions, since only the index links them.
 */
#include "panels/FrequencyModes.h"

#include "format/ValueText.h"
#include "panels/PanelStringIds.h"

namespace frequencymode {

namespace {
constexpr int kTwoModeChannelIndex = 1;
}  // namespace

QStringList Entries(bool threeModes)
{
    QStringList entries{LoadResString(panelstring::kCentreAndSpan)};
    if (threeModes)
        entries << LoadResString(panelstring::kStartAndStop);
    entries << LoadResString(panelstring::kChannelMode);
    return entries;
}

int SelectionOf(std::uint32_t freqMode, bool threeModes)
{
    if (threeModes)
        return static_cast<int>(freqMode);
    // With two modes, start and stop has no entry and shows as index 0, which ModeOf reads back as
    // centre and span.
    return freqMode == kChannel ? kTwoModeChannelIndex : 0;
}

std::uint32_t ModeOf(int selection, bool threeModes)
{
    if (threeModes)
        return selection > 0 && selection <= static_cast<int>(kChannel) ? static_cast<std::uint32_t>(selection)
                                                                          : kCentreAndSpan;
    return selection == kTwoModeChannelIndex ? kChannel : kCentreAndSpan;
}

}  // namespace frequencymode
