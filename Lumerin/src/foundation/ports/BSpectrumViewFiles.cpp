/*
 * Builds the paths of view files from a folder and a view's name, and turns such a path back into
 * a name. A saved view's name is shortened until it fits and then checked, while a recording's
 * view name is used whole or replaced by the numbered unnamed one. ViewNameFromFile maps that
 * replacement back to an empty name, so it needs the same viewIndex that TempViewFile was given.
 */
#include "ports/BSpectrumViewFiles.h"

#include <QFileInfo>

namespace BSpectrumViewFiles {

namespace {

constexpr char kExtension[] = ".xml";
// sizeof counts the closing NUL, so this is 4.
constexpr qsizetype kExtensionLength = qsizetype(sizeof(kExtension) - 1);
// NAME_MAX bytes, the extension included.
constexpr qsizetype kMaxFileNameBytes = 255;
// The longest path before the extension, in UTF-16 units (the views' own limit).
constexpr qsizetype kMaxPathUnits = 255;

qsizetype Utf8Bytes(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The longest start of name, ending on a character boundary, within both limits.
QString CutName(const QString& name, qsizetype maxUnits, qsizetype maxBytes)
{
    qsizetype units = 0;
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const bool pair = name[end].isHighSurrogate() && end + 1 < name.size() && name[end + 1].isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        // An unpaired surrogate becomes U+FFFD (three bytes) in UTF-8.
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(name[end], name[end + 1])
                                        : (name[end].isSurrogate() ? char32_t(0xFFFD) : char32_t(name[end].unicode()));
        // Both limits are tested before the character is taken, so a surrogate pair goes in whole
        // or not at all. With 251 bytes allowed, 83 three-byte characters fit (249) and the 84th
        // ends the loop.
        if (units + width > maxUnits || bytes + Utf8Bytes(codePoint) > maxBytes)
            break;
        units += width;
        bytes += Utf8Bytes(codePoint);
        end += width;
    }
    return name.left(end);
}

}  // namespace

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    return name.toUtf8().size() + kExtensionLength <= kMaxFileNameBytes;
}

std::filesystem::path SavedViewFile(const std::filesystem::path& folder, const QString& name)
{
    if (folder.empty())
        return {};
    const QString folderText = QString::fromStdString(folder.string());
    const qsizetype before = folderText.size() + (folderText.endsWith(QLatin1Char('/')) ? 0 : 1);
    // A folder of 6 units without a closing slash leaves 255 - 7 = 248 units for the name. A
    // folder too long for the limit makes this zero or negative; the cut is then empty and refused
    // below.
    const QString cut = CutName(name, kMaxPathUnits - before, kMaxFileNameBytes - kExtensionLength);
    // Tested after the cut, because cutting can itself leave "." or "..".
    if (!IsPlainFileName(cut))
        return {};
    return folder / (cut + QLatin1String(kExtension)).toStdString();
}

QString UnnamedName(unsigned viewIndex)
{
    // Widened before adding 1, so the largest index does not wrap to 0.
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
