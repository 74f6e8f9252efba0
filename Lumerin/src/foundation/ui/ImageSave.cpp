#include "ui/ImageSave.h"

#include "support/StringTable.h"
#include "ui/ShellPrompts.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace imagesave {

namespace {

constexpr char kJpegSuffix[] = "jpg";

}  // namespace

QByteArray FormatFor(const QString& path)
{
    const bool jpeg = QFileInfo(path).suffix().compare(QLatin1String(kJpegSuffix), Qt::CaseInsensitive) == 0;
    return jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png");
}

bool Write(const QImage& picture, const QString& path, const QByteArray& format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void WarnNotSaved(const QString& path)
{
    ShellPrompts::Request message;
    message.stringId = kNotSaved;
    message.text = StringTable::Instance().Format(kNotSaved, path);
    message.icon = ShellPrompts::Icon::Warning;
    ShellPrompts::Installed().Ask(message);
}

}  // namespace imagesave
