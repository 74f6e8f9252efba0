#pragma once
// What the frequency and run-length boxes let through as the user types.
#include <QStringView>

namespace halvick {

// Key codes of the key-down filter (the virtual-key numbering the boxes were designed with).
namespace keycode {
constexpr int kBackspace = 8;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;
constexpr int kDigit0 = 48;
constexpr int kDigit9 = 57;
} // namespace keycode

// Key down: backspace, the arrow keys, delete and the digit keys pass.
bool keyDownPasses(int keyCode);

// Key press: backspace, "." and the digits pass.
bool keyPressPasses(char32_t character);

// Leaving the frequency box: only "." and digits (an empty box passes; it then becomes "0").
bool frequencyTextValid(QStringView text);

} // namespace halvick
