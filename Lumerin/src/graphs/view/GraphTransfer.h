#pragma once
// Moving graph windows through the clipboard, within one console or between two consoles of
// one user. The selected windows go into the transfer file Xfer.xml in the data folder (a
// saved-view file); the clipboard carries only a short text that names the file and the sensor
// type it was made for: "TAVREL|", then "WIFI=" or "RFID=", then the file's path, as UTF-16LE
// with a zero terminator. A paste opens only this console's own transfer file.

#include "viewfile/GraphViewOperations.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

class GraphWindowList;

namespace graphtransfer {

inline constexpr char16_t kMarker[] = u"TAVREL|";
inline constexpr char16_t kWifiTag[] = u"WIFI=";
inline constexpr char16_t kRfidTag[] = u"RFID=";
inline constexpr const char* kTransferFileName = "Xfer.xml";
// A block must be larger than this to be read at all.
inline constexpr int kMinimumBlockBytes = 16;
// A paste refused: no transfer, another program's marker, the other sensor type or a path
// that is not this console's transfer file.
inline constexpr int kRefusedMessage = 710;

// <data folder>/Xfer.xml; empty for an empty folder.
std::filesystem::path TransferFile(const std::filesystem::path& dataFolder);
// "WIFI=" for the Wi-Fi sensor type (1), else "RFID=".
QString ModeTag(int sensorType);

// The clipboard block: marker, tag and path as UTF-16LE, then the two-byte terminator.
QByteArray EncodeText(int sensorType, const QString& path);
// The text after the marker, up to the terminator or the block's last whole character; empty
// for a block of 16 bytes or less and for one that does not begin with the marker.
QString DecodeText(const QByteArray& block);

// The transfer file named by a decoded text, when the text begins with the sensor type's tag,
// names exactly this console's transfer file, and that is a regular file (not a link).
std::optional<std::filesystem::path> PastePath(const QString& text, int sensorType,
                                               const std::filesystem::path& dataFolder);

// Writes the selected windows, in display order, to the transfer file and returns the block
// for the clipboard; empty when the file could not be written (the XML helper has shown why),
// so that a paste never loads an older copy as this one.
QByteArray CopyWindows(const GraphWindowList& windows, int sensorType, const std::filesystem::path& dataFolder);

// Adds the windows of the transfer named by the clipboard block (up to the view's limit) and
// marks the view modified when it got any. done: windows were added; messageId: 710 when the
// block is refused, else the load's (461 when the view filled up), 0 for none.
graphview::Outcome PasteWindows(GraphWindowList& windows, const QByteArray& block, int sensorType,
                                const std::filesystem::path& dataFolder);

}  // namespace graphtransfer
