#pragma once
// The calculator's own picture: the cross-section of a coaxial cable.
#include <QPixmap>

namespace halvick {

QPixmap coaxPicture(int size);

} // namespace halvick
