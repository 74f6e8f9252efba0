#pragma once
// The figures of the classifier summary dialog: the activity level, the power bar's position
// and text, the type pictures, where the picture goes and where the detail dialog opens.

#include "classifier/ClassifierDescription.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace classifier {

// 1 for a network and an interferer without a duty cycle; else 1 to 5 by the duty cycle
// (below 5, 25, 50, 75 %; a duty cycle that is not a number gives 5).
int ActivityLevel(const ClassifiedDevice& device);

// The power bar's position: the average power truncated toward zero; none for a power that is
// not finite (the bar then lights nothing).
std::optional<int> PowerBarPosition(float averagePower);
// "-70.0 dBm", or string 360 for a power that is not finite.
QString PowerText(float averagePower);

// The pictures of a device type, in table order; none for a type without a picture.
std::vector<int> TypeBitmapIds(std::uint32_t typeKey);

// The picture's rectangle grown or shrunk to the bitmap's size around its old centre (each side
// moves by half the difference, rounded toward zero).
QRect CentredPictureRect(const QRect& picture, const QSize& bitmap);

// Where the detail dialog opens relative to its form's position: lower on larger desktops.
QPoint DetailPlacementOffset(int desktopHeight);

}  // namespace classifier
