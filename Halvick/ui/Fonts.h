#pragma once
// The window's fonts by the names it was designed with; the sans fonts installed here stand in.
#include <QFont>

namespace halvick {

namespace fonts {
inline constexpr const char* kTahoma = "Tahoma";
inline constexpr const char* kArial = "Arial";
inline constexpr const char* kPrint = kTahoma;
} // namespace fonts

// Maps Tahoma to DejaVu Sans and Arial to Liberation Sans; safe to call more than once.
void installFontSubstitutions();

QFont windowFont(const char* family, double pointSize, bool bold = false);

} // namespace halvick
