#pragma once
// The frequency category's modes (`FreqMode`) and the index of the mode combo. Built with two
// modes the combo offers centre and span, then channel; with three, start and stop between.

#include <QStringList>

#include <cstdint>

namespace frequencymode {

inline constexpr std::uint32_t kCentreAndSpan = 0;
inline constexpr std::uint32_t kStartAndStop = 1;
inline constexpr std::uint32_t kChannel = 2;

// The combo's entries.
QStringList Entries(bool threeModes);
// The combo index that shows the mode (SetFrequencyModeSelection).
int SelectionOf(std::uint32_t freqMode, bool threeModes);
// The mode of a combo index (GetFrequencyModeFromSelection); an index outside the entries is
// centre and span.
std::uint32_t ModeOf(int selection, bool threeModes);

}  // namespace frequencymode
