#pragma once
// Pictures of the snapshot dialogs for review, in the build folder: shell-snapshot-<name>.png.

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace snapshottest {

inline void SavePicture(QWidget& widget, const char* name)
{
    QApplication::processEvents();
    widget.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-snapshot-%1.png").arg(name)));
}

}  // namespace snapshottest
