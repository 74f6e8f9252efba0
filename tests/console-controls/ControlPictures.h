#pragma once
// Pictures of the controls for the tests' pixel checks, saved as pictures/console-controls/<name>.png.

#include "common/TestPictures.h"

namespace controls_test {

// The background the controls are drawn on in the pictures.
inline const QColor kBack(Qt::white);

inline QImage Picture(QWidget& widget, const QString& name)
{
    return test_pictures::Picture(widget, QStringLiteral("console-controls"), name);
}

using test_pictures::HasColor;
using test_pictures::InkBox;

} // namespace controls_test
