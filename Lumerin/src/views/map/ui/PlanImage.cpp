/*
 * Loads a plan picture through a chain of checks, from the path through the format to the size,
 * and decodes the pixels last. A step that fails leaves the image null and fills in the reason.
 */
#include "map/ui/PlanImage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PlanImage", text);
}

bool TooLarge(QSize size)
{
    constexpr std::int64_t kBytesPerPixel = 4;
    // Multiplied in 64 bits. A picture of 16384 x 4096 pixels comes to exactly 256 MiB and still
    // passes; one more row does not.
    return size.width() > ReaderPlanImage::kMaxSide || size.height() > ReaderPlanImage::kMaxSide ||
           std::int64_t{size.width()} * size.height() * kBytesPerPixel > ReaderPlanImage::kMaxPixelBytes;
}

}  // namespace

PlanPicture ReaderPlanImage::Load(const QString& path)
{
    PlanPicture picture;
    const QFileInfo file(path);
    if (!file.isFile()) {
        picture.reason = file.exists() ? Tr("not a file") : Tr("file not found");
        return picture;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        picture.reason = reader.errorString();
        return picture;
    }
    const QSize size = reader.size();
    if (size.isValid() && TooLarge(size)) {
        picture.reason = Tr("the picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height());
        return picture;
    }
    ++m_decodes;
    if (!reader.read(&picture.image)) {
        // A failed read can leave part of a picture behind; clearing it keeps Loaded() false.
        picture.image = QImage();
        picture.reason = reader.errorString();
    }
    return picture;
}
