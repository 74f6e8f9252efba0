#pragma once
// What the first spectrum view of a fresh installation holds once live: the predefined view's
// power-vs-frequency plot, then its real-time FFT of the same band.

namespace testcommon {

inline constexpr int kFirstViewWindows = 2;
inline constexpr int kFirstViewPvfWindow = 0;
inline constexpr int kFirstViewFftWindow = 1;
// The plot's live and maximum-hold traces; its average is off, leaving the session's third
// power-vs-frequency stream for a plot of the user's.
inline constexpr int kFirstViewPvfTracesOn = 2;

}  // namespace testcommon
