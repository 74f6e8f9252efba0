#pragma once
// The shape of a saved spectrum view, of the clipboard transfer file and of a window's
// duplicate: a root element, one list element below it, and in the list one section element per
// graph window in display order. The root's name is not checked when reading.

namespace savedview {

inline constexpr const char* kRootElement = "SpectrumViewSettings";
inline constexpr const char* kListElement = "OpenPlots";
inline constexpr const char* kFileExtension = ".xml";
// Graph windows a view holds at most.
inline constexpr int kMaxWindows = 9;

// Messages the view shows for what these operations refuse.
inline constexpr int kViewFullMessage = 461;
inline constexpr int kPowerVsFrequencyLimitMessage = 698;
inline constexpr int kPowerVsTimeLimitMessage = 699;
// The note after loading a view whose values were replaced: %1 the file, %2 the values.
inline constexpr int kValuesReplacedNote = 494;
// A saved view that cannot be parsed: %1 the view's name, %2 the parser's reason.
inline constexpr int kDamagedViewMessage = 495;
// A damaged default view, not loaded when the view fills itself: the predefined view or, where
// there is none, an empty view is shown in its place. %1 and %2 as above.
inline constexpr int kDamagedDefaultViewMessage = 3082;
inline constexpr int kDamagedDefaultViewEmptyMessage = 3083;
inline constexpr int kMissingDefaultViewMessage = 3111;
inline constexpr int kMissingDefaultViewEmptyMessage = 3112;
// What a failed save of a view says it was saving: %s the view's name.
inline constexpr int kViewBeingSaved = 3187;

}  // namespace savedview
