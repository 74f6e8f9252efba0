#pragma once
// The 0-100 % value axis the duty cycle charts share: its labels and its scale text.

#include <QString>

namespace percentaxis {

inline constexpr int kSteps = 10;

// "50%" and the like, for the axis' ends and middle.
QString Label(int percent);
// The scale pair's value: the percent a division spans.
QString ScaleText();

}  // namespace percentaxis
