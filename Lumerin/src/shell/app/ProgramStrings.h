#pragma once
// The program's own texts, which must show even without a language library: the version lines
// (20000, 20001) and the message when the language cannot be loaded (30000, 30001).
#include <QString>

#include <cstdint>

namespace ProgramStrings {
inline constexpr int kVersionLine = 20000;
inline constexpr int kFileVersionLine = 20001;
inline constexpr int kNoLanguage = 30000;
inline constexpr int kNoLanguageCaption = 30001;

// The text of one of the four ids; empty for any other.
QString Text(int id);
// The program's file version as the two 32-bit words (major.minor, build.revision).
std::uint32_t FileVersionMS();
std::uint32_t FileVersionLS();
}  // namespace ProgramStrings
