#pragma once
// Ids of the string table that the help window uses (texts in Lumerin/res/strings/help.inc).

namespace stringid {
inline constexpr int kHelpFolderMissing = 29640;    // %1 the folder
inline constexpr int kHelpTopicPageMissing = 29641;  // %1 the topic, %2 the file
inline constexpr int kHelpWindowTitle = 29642;       // %1 the page's title
inline constexpr int kHelpWindowUntitled = 29643;
inline constexpr int kHelpBack = 29644;
inline constexpr int kHelpForward = 29645;
inline constexpr int kHelpContents = 29646;
inline constexpr int kHelpPageMissing = 29647;  // %1 the file
}  // namespace stringid
