/*
 * Picks an image format from the file name, encodes the picture in memory and passes the finished
 * bytes to the shared save routine. An encoding error therefore ends the save before the path is
 * touched.
 */
#include "ui/ImageSave.h"

#include "ui/SaveFailureBox.h"
#include "xml/SaveTarget.h"

#include "platform/files/NewFileMode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace imagesave {

namespace {

constexpr char kJpegSuffix[] = "jpg";

}  // namespace

QByteArray FormatFor(const QString& path)
{
    // "map.JPG" gives jpeg; a name without an extension gives png.
    const bool jpeg = QFileInfo(path).suffix().compare(QLatin1String(kJpegSuffix), Qt::CaseInsensitive) == 0;
    return jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png");
}

bool Write(const QImage& picture, const QString& path, const QByteArray& format, QString* reason)
{
    // Encoded whole first: the file is then written by the one way every save goes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    QString failure;
    if (!writer.write(picture))
        failure = writer.errorString();
    else
        savetarget::WriteWhole(path, bytes, failure, platform::UserFileMode(), platform::LinkAtName::Replace);
    if (reason != nullptr)
        *reason = failure;
    // The failure text alone decides the result: it stays empty unless the encoder or WriteWhole
    // filled it.
    return failure.isEmpty();
}

void WarnNotSaved(const QString& what, const QString& path, const QString& reason)
{
    savefailure::Show(SaveFailureAt(what, path, reason));
}

}  // namespace imagesave
