#include "ui/ImageSave.h"

#include "support/StringTable.h"
#include "ui/ShellPrompts.h"
#include "ui/UiStringIds.h"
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
        savetarget::WriteWhole(path, bytes, failure, platform::UserFileMode());
    if (reason != nullptr)
        *reason = failure;
    return failure.isEmpty();
}

void WarnNotSaved(const QString& path, const QString& reason)
{
    ShellPrompts::Request message;
    message.stringId = kNotSaved;
    message.text = StringTable::Instance().Format(kNotSaved, path);
    if (!reason.isEmpty())
        message.text += u' ' + StringTable::Instance().Format(stringid::kSaveFailedReason, reason);
    message.icon = ShellPrompts::Icon::Warning;
    ShellPrompts::Installed().Ask(message);
}

}  // namespace imagesave
