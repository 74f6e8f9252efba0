#pragma once
// Pictures the console saves (the display capture, the map view's map): the format follows the
// file's extension, the file is replaced only when complete (a link at the name is replaced, not
// written through), and a failed write is told in the one box of a failed save.

#include <QByteArray>
#include <QString>

class QImage;

namespace imagesave {

// "jpeg" when the file's extension is "jpg" in any case, else "png".
QByteArray FormatFor(const QString& path);
// Writes the picture in the format through a temporary file that replaces the path only when
// complete; false, leaving the path as it was and with the reason when asked, when anything fails.
bool Write(const QImage& picture, const QString& path, const QByteArray& format, QString* reason = nullptr);
// The failed save's box: what (as a sentence starts), the path, the reason when known.
void WarnNotSaved(const QString& what, const QString& path, const QString& reason = QString());

}  // namespace imagesave
