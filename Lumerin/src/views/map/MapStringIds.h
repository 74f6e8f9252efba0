#pragma once
// String ids of the map view, its panel and dialogs (Lumerin/res/strings/views-map.inc).

namespace maptext {

inline constexpr int kFitEntry = 825;
inline constexpr int kZoomOutTip = 826;
inline constexpr int kLoadTitle = 827;
inline constexpr int kLoadFilter = 828;
inline constexpr int kPlanNotLoaded = 829;
inline constexpr int kZoomInTip = 830;
inline constexpr int kDistanceNeeded = 831;
inline constexpr int kFirstToolTip = 835;     // 835-838, the four tools
inline constexpr int kFirstPlanTip = 839;     // 839-841, the plan strip
inline constexpr int kFirstModel = 842;       // 842-845, location models 0-3
inline constexpr int kFirstDeviceKind = 846;  // 846-852
inline constexpr int kDeviceKindCount = 7;
inline constexpr int kGridSpacingLabel = 853;
inline constexpr int kSavedMapPrefix = 856;
// What a failed save of the map says it was saving.
inline constexpr int kMapBeingSaved = 3186;
inline constexpr int kRecordingExtension = 258;
// The survey's.
inline constexpr int kReadingFailed = 382;  // shared with the device finder
inline constexpr int kMetres = 833;
inline constexpr int kFeet = 834;
inline constexpr int kOutsidePlan = 857;
inline constexpr int kNotLocatable = 858;
inline constexpr int kSurveyWouldBeLost = 3120;
// The device to locate: how one is chosen, or why none can be, by the kind of session.
inline constexpr int kChooseDevice = 3121;
inline constexpr int kNoDeviceOnRemoteSensor = 3122;
inline constexpr int kNoDeviceWithoutLiveSensor = 3123;
inline constexpr int kOnlyInterferers = 3124;
inline constexpr int kNoReadingsInPlayback = 3125;

// The map's help page, for the view and its scale dialog.
inline constexpr int kHelpTopic = 44;

}  // namespace maptext
