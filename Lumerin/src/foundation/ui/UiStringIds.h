#pragma once
// Ids of the string table that the UI helpers use (texts in Lumerin/res/strings/ui-utilities.inc).

namespace stringid {
inline constexpr int kExportFileTimePattern = 427;
inline constexpr int kForbiddenFileNameCharacters = 455;
inline constexpr int kVersionPattern = 695;
inline constexpr int kForbiddenFileNameMessage = 700;
inline constexpr int kExportFilePrefix = 731;
inline constexpr int kExportDialogTitle = 732;
inline constexpr int kExportDialogFilter = 733;
// What a failed save of an export says it was saving.
inline constexpr int kExportBeingSaved = 3188;
inline constexpr int kExportTempNotMade = 3091;     // the folder, the reason
inline constexpr int kExportTempNotWritten = 3092;  // the reason
inline constexpr int kExportDataMenuText = 32854;
}  // namespace stringid
