#pragma once
// The map view's cursors: the tools' own pictures (bitmaps 811, 813 and 836-838 of the language
// with their hot spots), the system arrow, and the forbidden cursor outside the plan.

#include <QCursor>

namespace mapcursors {

// `id`: a cursor of maptools::CursorFor. A picture the language lacks falls back on a system shape.
QCursor Cursor(int id);

}  // namespace mapcursors
