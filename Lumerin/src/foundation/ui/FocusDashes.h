#pragma once
// The console's keyboard focus mark: a rectangle of near-black dashes (5 pixels drawn, 3 left
// out) over a white line, so that it shows on every theme's colours. The graph windows and the
// control panels' rows draw it.
#include <QRect>

class QPainter;

namespace focusdashes {

// The rectangle's outline just inside the given one.
void Draw(QPainter& painter, const QRect& rect);

}  // namespace focusdashes
