#include "ports/BSpectrumViewFiles.h"

#include <QFileInfo>

namespace BSpectrumViewFiles {

namespace {

constexpr char kExtension[] = ".xml";
// NAME_MAX bytes, the extension included.
constexpr qsizetype kMaxFileNameBytes = 255;

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    return name.toUtf8().size() + qsizetype(sizeof(kExtension) - 1) <= kMaxFileNameBytes;
}

}  // namespace

QString UnnamedName(unsigned viewIndex)
{
    return QStringLiteral("__unnamed%1__").arg(static_cast<qulonglong>(viewIndex) + 1);
}

std::filesystem::path TempViewFile(const std::filesystem::path& folder, const QString& viewName,
                                   unsigned viewIndex)
{
    if (folder.empty())
        return {};
    const QString name = IsPlainFileName(viewName) ? viewName : UnnamedName(viewIndex);
    return folder / (name + QLatin1String(kExtension)).toStdString();
}

QString ViewNameFromFile(const QString& path, unsigned viewIndex)
{
    const QString name = QFileInfo(path).completeBaseName();
    return name == UnnamedName(viewIndex) ? QString() : name;
}

}  // namespace BSpectrumViewFiles
