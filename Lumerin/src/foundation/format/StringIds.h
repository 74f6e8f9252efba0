/*
 * Names the numbers of language texts, so that the formatters pick a text by constant; a number
 * must match the string table's.
 */
#pragma once
// Ids of the string table that the value formatters use (texts in Lumerin/res/strings/format.inc).

namespace stringid {
inline constexpr int kTraceLabelFirst = 166;  // 166 to 169: traces 0 to 3
// Taken for a trace index outside 0 to 3.
inline constexpr int kTraceLabelOther = 294;
// The level texts take one 32-bit integer.
inline constexpr int kLevelKind4 = 221;
inline constexpr int kLevelKind5 = 226;
inline constexpr int kLevelKind6 = 238;
inline constexpr int kLevelKind7 = 239;
inline constexpr int kDurationMicroseconds = 264;
inline constexpr int kDurationMilliseconds = 265;
inline constexpr int kDurationSeconds = 266;
inline constexpr int kValueText318 = 318;
// Chosen by the power of ten of the value; the frequency patterns take one double.
inline constexpr int kFrequencyGHz = 440;
inline constexpr int kFrequencyHundredsMHz = 441;
inline constexpr int kFrequencyTensMHz = 442;
inline constexpr int kFrequencyMHz = 443;
inline constexpr int kFrequencyHundredsKHz = 444;
inline constexpr int kFrequencyTensKHz = 445;
inline constexpr int kFrequencyKHz = 446;
inline constexpr int kFrequencyHundredsHz = 447;
inline constexpr int kFrequencyTensHz = 448;
inline constexpr int kFrequencyHz = 449;
// A strftime pattern, not a printf one.
inline constexpr int kDateTimePattern = 450;
inline constexpr int kCountPlural = 451;
inline constexpr int kCountSingular = 452;
inline constexpr int kSecondsText = 453;
inline constexpr int kValueText818 = 818;
}  // namespace stringid
