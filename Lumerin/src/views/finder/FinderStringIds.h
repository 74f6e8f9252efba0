/*
 * Names the numbers under which the finder's texts are looked up in the StringTable, so that
 * FinderState can choose a text by id and FinderTexts can fetch it.
 */
#pragma once
// String ids of the device finder view (Lumerin/res/strings/views-finder.inc).

namespace findertext {

inline constexpr int kRotatedFaceName = 345;
inline constexpr int kNoDevice = 372;
inline constexpr int kTimeColumn = 373;
inline constexpr int kNoteColumn = 374;
inline constexpr int kLevelColumn = 375;
inline constexpr int kNoLastReading = 376;
inline constexpr int kNoReadings = 377;
inline constexpr int kLastReadingAt = 378;
inline constexpr int kSecondsSinceReading = 379;
inline constexpr int kCannotStart = 380;
inline constexpr int kNothingToRecord = 381;
inline constexpr int kStreamEnded = 382;
inline constexpr int kViewTitle = 383;
inline constexpr int kLogTimeFormat = 384;
inline constexpr int kDeleteRowQuestion = 385;
// LabelFor picks one of these four by kind. The first three texts are formatted with a running
// number; kOtherKind is fetched without one.
inline constexpr int kKindZero = 386;
inline constexpr int kKindOne = 387;
inline constexpr int kKindTwo = 388;
inline constexpr int kOtherKind = 389;
inline constexpr int kMeterUnit = 413;

}  // namespace findertext
