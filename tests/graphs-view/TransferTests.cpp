// Clipboard transfer of graph windows: the transfer text as bytes, the checks a paste makes of
// the file it names, copy and paste over plain settings, and the clipboard that carries them.
#include "graphs-settings/GraphSettingsTestSupport.h"

#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "view/GraphTransfer.h"
#include "view/ui/GraphClipboard.h"
#include "viewfile/SavedViewFormat.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace graphcommand;

constexpr int kWifi = BSensorStateMachine::kSensorTypeWifi;
constexpr int kRfid = BSensorStateMachine::kSensorTypeRfid;

// UTF-16LE bytes of the text, without terminator.
QByteArray Utf16(const QString& text)
{
    // A character outside the basic plane arrives here as two surrogate units and so gives four
    // bytes. No byte order mark is added.
    QByteArray bytes;
    for (const QChar unit : text) {
        // Low byte first, whatever the machine's own byte order: 'T' (0x0054) becomes 54 00.
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

// One zero UTF-16 unit. The count constructor is needed because a plain "\0" literal would be read
// as an empty string.
const QByteArray kTerminator(2, '\0');

QString PathText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(GraphTransferText, BlocksWrittenAndRead)
{
    const QString path = QStringLiteral("/data/Xfer.xml");
    const QByteArray wifi = graphtransfer::EncodeText(kWifi, path);
    EXPECT_EQ(wifi, Utf16(QStringLiteral("TAVREL|WIFI=/data/Xfer.xml")) + kTerminator);
    // Counted in UTF-16 units: 7 for the marker, 5 for the tag and 14 for this path make 26, so 52
    // bytes plus the 2 of the terminator, 54 in all.
    EXPECT_EQ(wifi.size(), (7 + 5 + path.size()) * 2 + 2);
    EXPECT_EQ(graphtransfer::EncodeText(kRfid, path), Utf16(QStringLiteral("TAVREL|RFID=/data/Xfer.xml")) + kTerminator);
    // Any type but Wi-Fi is tagged RFID.
    EXPECT_EQ(graphtransfer::EncodeText(0, path), graphtransfer::EncodeText(kRfid, path));

    struct Case {
        const char* what;
        QByteArray block;
        QString text;
    };
    const QByteArray marker = Utf16(QStringLiteral("TAVREL|"));
    // An empty expected text means that the block is refused. The marker takes 14 bytes, so the
    // 16-byte blocks hold just one unit after it and are too short, while 18 bytes is the smallest
    // block here that yields text. Reading stops at the first zero unit or, without one, at the
    // last whole unit, which drops a stray odd byte.
    const Case cases[] = {
        {"a written block", wifi, QStringLiteral("WIFI=/data/Xfer.xml")},
        {"non-ASCII path", graphtransfer::EncodeText(kWifi, QStringLiteral("/d/\u00e9\u4e2d/Xfer.xml")),
         QStringLiteral("WIFI=/d/\u00e9\u4e2d/Xfer.xml")},
        {"16 bytes: the marker and one character", marker + Utf16(QStringLiteral("W")), QString()},
        {"16 bytes: the marker and its terminator", marker + kTerminator, QString()},
        {"18 bytes without terminator", marker + Utf16(QStringLiteral("WI")), QStringLiteral("WI")},
        {"no terminator, an odd byte at the end", marker + Utf16(QStringLiteral("WIFI=/x")) + QByteArray(1, 'y'),
         QStringLiteral("WIFI=/x")},
        {"the text ends at the first terminator", marker + Utf16(QStringLiteral("AB")) + kTerminator + Utf16(QStringLiteral("CD")),
         QStringLiteral("AB")},
        {"another marker", Utf16(QStringLiteral("TAVREX|WIFI=/data/Xfer.xml")) + kTerminator, QString()},
        {"the marker in UTF-8", QByteArray("TAVREL|WIFI=/data/Xfer.xml") + kTerminator, QString()},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graphtransfer::DecodeText(c.block), c.text) << c.what;
}

TEST(GraphTransferText, PasteOpensOnlyTheConsolesOwnTransferFile)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const fs::path folder = data.path().toStdString();
    const fs::path own = graphtransfer::TransferFile(folder);
    EXPECT_EQ(own, folder / "Xfer.xml");
    const QString ownText = QStringLiteral("WIFI=") + PathText(own);
    const fs::path other = folder / "Other.xml";
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The file must exist so that later refusals of this path cannot be put down to
    // a missing file.
    QFile(PathText(other)).open(QIODevice::WriteOnly);

    // Missing file.
    EXPECT_FALSE(graphtransfer::PastePath(ownText, kWifi, folder));
    // A folder in its place.
    fs::create_directory(own);
    EXPECT_FALSE(graphtransfer::PastePath(ownText, kWifi, folder));
    // The name has to be free again, since create_symlink fails on an existing entry.
    fs::remove(own);
    // A link in its place, even to a file of the folder.
    fs::create_symlink(other, own);
    // The link's target is an ordinary file that exists, so the refusal comes from the link
    // itself.
    EXPECT_FALSE(graphtransfer::PastePath(ownText, kWifi, folder));
    // Removes the link and leaves Other.xml alone. Without this the open below would follow the
    // link and write to Other.xml instead of creating a regular file here.
    fs::remove(own);

    // The file stays empty, yet the first case below accepts it: PastePath judges the text and the
    // kind of file, not the contents.
    QFile(PathText(own)).open(QIODevice::WriteOnly);
    struct Case {
        const char* what;
        QString text;
        int sensorType;
        bool accepted;
    };
    // The transfer file now exists, so the refusals of its own path turn on the text or the
    // session's type. The spelling with "/./" leads to the same file on disk but is still refused,
    // because the path must match the expected one as written.
    const Case cases[] = {
        {"the own file", ownText, kWifi, true},
        {"RFID text in an RFID session", QStringLiteral("RFID=") + PathText(own), kRfid, true},
        {"Wi-Fi text in an RFID session", ownText, kRfid, false},
        {"another file", QStringLiteral("WIFI=") + PathText(other), kWifi, false},
        {"the own file by another spelling", QStringLiteral("WIFI=") + PathText(folder / "." / "Xfer.xml"), kWifi, false},
        {"a file of another folder", QStringLiteral("WIFI=/etc/passwd"), kWifi, false},
        {"no tag", PathText(own), kWifi, false},
        {"empty", QString(), kWifi, false},
    };
    for (const Case& c : cases) {
        const auto path = graphtransfer::PastePath(c.text, c.sensorType, folder);
        EXPECT_EQ(path.has_value(), c.accepted) << c.what;
        // EXPECT_EQ does not end the test on a mismatch, so the optional is checked before it is
        // dereferenced.
        if (path) {
            EXPECT_EQ(*path, own) << c.what;
        }
    }
    // With no data folder there is no transfer file to match, so even a text accepted above is
    // refused.
    EXPECT_FALSE(graphtransfer::PastePath(ownText, kWifi, fs::path()));
}

// Each test gets its own temporary folder, deleted with the fixture, so an Xfer.xml left by one
// test cannot satisfy a paste in another.
class GraphTransferTest : public graphtest::GraphSettingsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        folder = data.path().toStdString();
    }

    // The window's section as the view file writes it.
    static QByteArray Section(const graphtest::TestWindowList& list, int index)
    {
        // Comparing the written bytes covers every setting the view file stores, without naming
        // them one by one.
        return graphtest::ViewBytes(list.GetWindowSettings(index));
    }

    QTemporaryDir data;
    fs::path folder;
};

TEST_F(GraphTransferTest, CopyAndPasteAddEqualWindowsInDisplayOrder)
{
    graphtest::TestWindowList source;
    source.Add(kRealTimeFft, true);
    source.Add(kPowerVsFrequency);
    source.Add(kSweptSpectrogram, true);
    // An explicitly set level on a copied window, which has to come through the file for the
    // section comparison below to hold.
    source.windows[2].settings->SetRefLevel(-20);

    // The block carries only the sensor tag and the path; the settings themselves go through
    // Xfer.xml in the folder. The paste below therefore needs this same folder, with the file
    // still in place.
    const QByteArray block = graphtransfer::CopyWindows(source, kWifi, folder);
    EXPECT_EQ(graphtransfer::DecodeText(block), QStringLiteral("WIFI=") + PathText(folder / "Xfer.xml"));

    graphtest::TestWindowList target;
    target.Add(kPowerVsTime);
    const graphview::Outcome pasted = graphtransfer::PasteWindows(target, block, kWifi, folder);
    EXPECT_TRUE(pasted.done);
    EXPECT_EQ(pasted.messageId, 0);
    EXPECT_TRUE(target.modified);
    // The pasted windows go after the one already there, and the unselected power-vs-frequency
    // window is not among them.
    EXPECT_EQ(target.Commands(), (std::vector<std::uint32_t>{kPowerVsTime, kRealTimeFft, kSweptSpectrogram}));
    EXPECT_EQ(Section(target, 1), Section(source, 0));
    // Source index 1 was not copied, so source 2 follows directly after source 0 and also lands at
    // index 2, behind the target's own window.
    EXPECT_EQ(Section(target, 2), Section(source, 2));
    // The first pasted window is selected alone.
    EXPECT_TRUE(target.windows[1].selected);
    EXPECT_FALSE(target.windows[2].selected);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(GraphTransferTest, PasteRefusesTheOtherSensorTypeAndFillsTheViewToNine)
{
    graphtest::TestWindowList source;
    for (int i = 0; i < 3; ++i)
        source.Add(kRealTimeFft, true);
    const QByteArray block = graphtransfer::CopyWindows(source, kWifi, folder);
    // An empty block would be refused as well, and the sensor type check below would then pass for
    // the wrong reason.
    ASSERT_FALSE(block.isEmpty());

    graphtest::TestWindowList rfid;
    // The same block and file are accepted further down in a Wi-Fi session, so only the session's
    // type can cause this refusal, and the target must stay untouched.
    const graphview::Outcome refused = graphtransfer::PasteWindows(rfid, block, kRfid, folder);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.messageId, 710);
    EXPECT_TRUE(rfid.windows.empty());
    EXPECT_FALSE(rfid.modified);

    graphtest::TestWindowList eight;
    for (int i = 0; i < 8; ++i)
        eight.Add(kSweptSpectrogram);
    const graphview::Outcome full = graphtransfer::PasteWindows(eight, block, kWifi, folder);
    // A partial paste counts as done and still carries a message: of three windows only one fits
    // beside the eight, and 461 reports the full view.
    EXPECT_TRUE(full.done);
    EXPECT_EQ(full.messageId, 461);
    EXPECT_EQ(eight.windows.size(), 9u);
    EXPECT_EQ(eight.windows.back().command, kRealTimeFft);

    // A link put in the transfer file's place is never followed.
    const fs::path own = folder / "Xfer.xml";
    // The valid contents stay reachable through the link, so the refusal below cannot come from a
    // missing or damaged file.
    fs::rename(own, folder / "Kept.xml");
    fs::create_symlink(folder / "Kept.xml", own);
    graphtest::TestWindowList linked;
    EXPECT_EQ(graphtransfer::PasteWindows(linked, block, kWifi, folder).messageId, 710);
    EXPECT_TRUE(linked.windows.empty());
}

TEST_F(GraphTransferTest, AFailingWritePutsNoTransferOnTheClipboard)
{
    graphtest::TestWindowList source;
    source.Add(kRealTimeFft, true);
    GraphClipboard clipboard;
    clipboard.Put(QImage(), graphtransfer::CopyWindows(source, kWifi, folder));
    // The clipboard must hold a good transfer first, or its absence after the failed copy would
    // prove nothing.
    ASSERT_TRUE(clipboard.HasTransfer());

    // The next copy cannot write its file: the helper says why, and the earlier copy, still on
    // disk, is no longer named by the clipboard.
    const fs::path unwritable = folder / "missing" / "folder";
    const QByteArray failed = graphtransfer::CopyWindows(source, kWifi, unwritable);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(notifier.messages[0].first.contains(QStringLiteral("Xfer.xml")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Put replaces the whole clipboard even when the block is empty. If the earlier block stayed,
    // a paste would bring back the windows of the previous copy, whose file still exists.
    clipboard.Put(picture, failed);
    EXPECT_FALSE(clipboard.HasTransfer());
    EXPECT_TRUE(clipboard.TransferBlock().isEmpty());
    EXPECT_TRUE(fs::exists(folder / "Xfer.xml"));
    graphtest::TestWindowList target;
    // An empty block takes the ordinary refusal path, with the same message as a wrong sensor
    // type.
    EXPECT_EQ(graphtransfer::PasteWindows(target, clipboard.TransferBlock(), kWifi, folder).messageId, 710);
    EXPECT_TRUE(target.windows.empty());
}

TEST(GraphClipboard, CarriesThePictureBesideTheTextAndFollowsClipboardChanges)
{
    // The system clipboard is the process's: an earlier case's copy would already be a transfer.
    QGuiApplication::clipboard()->clear();
    GraphClipboard clipboard;
    // The spy has to be connected before the first Put, because the count below includes that
    // change.
    QSignalSpy presence(&clipboard, &GraphClipboard::transferPresenceChanged);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    const QByteArray block = graphtransfer::EncodeText(kWifi, QStringLiteral("/data/Xfer.xml"));
    clipboard.Put(picture, block);
    EXPECT_TRUE(clipboard.HasTransfer());
    EXPECT_EQ(clipboard.TransferBlock(), block);
    // The clipboard owns this object and may delete it when its contents change, so it is examined
    // before the next setText.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(64, 48));
    // The type is spelled out here instead of using kMimeType, so a change to the constant fails
    // the test; consoles must agree on this string to exchange windows.
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-lumerin-graph-windows")));

    // Another program's text, even one that looks like a transfer, is no transfer.
    QGuiApplication::clipboard()->setText(QStringLiteral("TAVREL|WIFI=/data/Xfer.xml"));
    EXPECT_FALSE(clipboard.HasTransfer());
    // Our type with a foreign marker.
    auto* foreign = new QMimeData;
    foreign->setData(QString::fromLatin1(GraphClipboard::kMimeType), Utf16(QStringLiteral("OTHER|WIFI=/data/Xfer.xml")) + kTerminator);
    // The clipboard takes ownership of the data object, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(foreign);
    // The right type is not enough: the bytes must also begin with the marker.
    EXPECT_FALSE(clipboard.HasTransfer());
    // The same transfer put by another console of this user.
    auto* again = new QMimeData;
    again->setData(QString::fromLatin1(GraphClipboard::kMimeType), block);
    QGuiApplication::clipboard()->setMimeData(again);
    EXPECT_TRUE(clipboard.HasTransfer());
    // The signal reports changes of presence, not of the clipboard: true for Put, false for the
    // plain text, nothing for the foreign marker since the state stays false, then true for the
    // repeated block. The assertion also guards the index used next.
    ASSERT_EQ(presence.count(), 3);
    EXPECT_EQ(presence.at(1).at(0).toBool(), false);
    // This comes after the count, as it would add a fourth change.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(clipboard.HasTransfer());
}

}  // namespace
