/*
 * Builds and reads the clipboard block that stands for a set of copied graph windows. A copy
 * writes the transfer file first and encodes its path only when the write succeeded. A paste runs
 * the other way: it decodes the block, compares the text with this console's own tag and path, and
 * loads the path it computed itself, not the one from the clipboard. Both directions form the path
 * with TransferFile and PathText, so the comparison is plain text equality.
 */
#include "view/GraphTransfer.h"

#include "session/BSensorStateMachine.h"
#include "viewfile/GraphWindowList.h"

#include <QtEndian>

#include <system_error>

namespace graphtransfer {

namespace {

constexpr qsizetype kUnitBytes = 2;

QString Text(const char16_t* units)
{
    return QString::fromUtf16(units);
}

QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

void AppendUnits(QByteArray& block, const QString& text)
{
    // Each code unit is written low byte first whatever the host's byte order, so T (0x0054)
    // becomes the bytes 54 00.
    for (const QChar unit : text) {
        char bytes[kUnitBytes];
        qToLittleEndian<quint16>(unit.unicode(), bytes);
        block.append(bytes, kUnitBytes);
    }
}

}  // namespace

std::filesystem::path TransferFile(const std::filesystem::path& dataFolder)
{
    if (dataFolder.empty())
        return {};
    return dataFolder / kTransferFileName;
}

QString ModeTag(int sensorType)
{
    return Text(sensorType == BSensorStateMachine::kSensorTypeWifi ? kWifiTag : kRfidTag);
}

QByteArray EncodeText(int sensorType, const QString& path)
{
    QByteArray block;
    AppendUnits(block, Text(kMarker) + ModeTag(sensorType) + path);
    block.append(kUnitBytes, '\0');
    return block;
}

QString DecodeText(const QByteArray& block)
{
    // The marker's 7 characters take 14 bytes and the terminator 2, so a block of exactly 16 bytes
    // carries no text.
    if (block.size() <= kMinimumBlockBytes)
        return {};
    QByteArray marker;
    AppendUnits(marker, Text(kMarker));
    if (!block.startsWith(marker))
        return {};
    QString text;
    // A block without a terminator ends at its last whole character.
    const qsizetype units = block.size() / kUnitBytes;
    // Starts at unit 7, just past the marker. The division drops an odd last byte: 17 bytes give 8
    // units, and only unit 7 is read.
    for (qsizetype unit = marker.size() / kUnitBytes; unit < units; ++unit) {
        const auto value = qFromLittleEndian<quint16>(block.constData() + unit * kUnitBytes);
        if (value == 0)
            break;
        text.append(QChar(value));
    }
    return text;
}

std::optional<std::filesystem::path> PastePath(const QString& text, int sensorType,
                                               const std::filesystem::path& dataFolder)
{
    const QString tag = ModeTag(sensorType);
    const std::filesystem::path own = TransferFile(dataFolder);
    // The empty test comes first because a text holding only the tag would otherwise equal the
    // empty path.
    if (own.empty() || !text.startsWith(tag) || text.mid(tag.size()) != PathText(own))
        return std::nullopt;
    // Another program could otherwise have the console parse any file it names.
    std::error_code error;
    // symlink_status does not follow a link, so a link reports its own type and is refused. With
    // the error argument a missing file is refused too instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(own, error)))
        return std::nullopt;
    return own;
}

QByteArray CopyWindows(const GraphWindowList& windows, int sensorType, const std::filesystem::path& dataFolder)
{
    const std::filesystem::path file = TransferFile(dataFolder);
    if (file.empty() || !graphview::SaveViewFile(windows, PathText(file), true))
        return {};
    return EncodeText(sensorType, PathText(file));
}

graphview::Outcome PasteWindows(GraphWindowList& windows, const QByteArray& block, int sensorType,
                                const std::filesystem::path& dataFolder)
{
    const std::optional<std::filesystem::path> file = PastePath(DecodeText(block), sensorType, dataFolder);
    if (!file)
        return {false, kRefusedMessage};
    const graphview::Outcome loaded = graphview::LoadViewFile(windows, PathText(*file));
    if (loaded.done)
        windows.SetModified(true);
    return loaded;
}

}  // namespace graphtransfer
