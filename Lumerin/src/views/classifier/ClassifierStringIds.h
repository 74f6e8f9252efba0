/*
 * Names the string-table entries that the description, detail and export code looks up, either as
 * plain texts or as formats with arguments.
 */
#pragma once
// String ids of the classifier dialogs (Lumerin/res/strings/views-classifier.inc).

namespace classifiertext {

inline constexpr int kUnknownClassifierName = 369;
inline constexpr int kUnknownClassifierType = 370;
// The frequency, bandwidth and power entries are formats that take one double; the callers divide
// the first two by 1000 beforehand.
inline constexpr int kDetailFrequencyMHz = 401;
inline constexpr int kDetailBandwidthMHz = 402;
inline constexpr int kPowerDbm = 403;
// The numbers run against the names here: no is 642 and yes is 641.
inline constexpr int kNo = 642;
inline constexpr int kYes = 641;
inline constexpr int kAdHocNetwork = 644;
inline constexpr int kAccessPoint = 647;
inline constexpr int kChannelName = 648;
inline constexpr int kPropertyColumn = 634;
inline constexpr int kValueColumn = 635;
inline constexpr int kBssCaption = 637;
inline constexpr int kExportInterferer = 819;
inline constexpr int kExportBss = 820;
inline constexpr int kExportType = 821;
inline constexpr int kExportProperties = 822;
inline constexpr int kExportLabels = 823;

}  // namespace classifiertext
