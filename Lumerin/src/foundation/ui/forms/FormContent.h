#pragma once
// A window whose whole content is one form of the language library: the form fills it edge to
// edge and the window takes the form's title. A form too tall for the window's screen scrolls
// above its button row (KeepButtonsOnScreen).
#include <QWidget>

namespace FormLoader {

// The form of the template placed in `window`; null (the window stays empty) when it does not
// load.
QWidget* LoadAsContent(int templateId, QWidget& window);

}  // namespace FormLoader
