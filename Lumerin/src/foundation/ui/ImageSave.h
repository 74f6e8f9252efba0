#pragma once
// Pictures the console saves (the display capture, the map view's map): the format follows the
// file's extension, the file is replaced only when complete, and a failed write tells the user
// with the path.

#include <QByteArray>
#include <QString>

class QImage;

namespace imagesave {

inline constexpr int kNotSaved = 429;

// "jpeg" when the file's extension is "jpg" in any case, else "png".
QByteArray FormatFor(const QString& path);
// Writes the picture in the format through a temporary file that replaces the path only when
// complete; false, leaving the path as it was and with the reason when asked, when anything fails.
bool Write(const QImage& picture, const QString& path, const QByteArray& format, QString* reason = nullptr);
// Message 429 with the path and, when known, the reason, through the installed prompts.
void WarnNotSaved(const QString& path, const QString& reason = QString());

}  // namespace imagesave
