// Floor plans made by the test read through the reader: pictures in three formats load; broken,
// foreign and oversized files are refused with a reason, the oversized one before any decode.
#include "map/ui/PlanImage.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

// Gives each test its own temporary folder, removed with the fixture, and raises or lowers Qt's
// image allocation limit to the reader's own value. That limit is static in QImageReader, so it
// would leak into later tests of the process if it were not put back.
class PlanImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Read before the next line overwrites it; TearDown puts this value back.
        m_previousLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(ReaderPlanImage::kAllocationLimitMiB);
    }
    void TearDown() override { QImageReader::setAllocationLimit(m_previousLimit); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Writes a white 320 x 200 plan with a dark grey block. The format is passed to save() rather
    // than taken from the name's suffix.
    QString SavePlan(const QString& name, const char* format) const
    {
        QImage plan(320, 200, QImage::Format_RGB32);
        plan.fill(Qt::white);
        QPainter painter(&plan);
        painter.fillRect(20, 20, 120, 80, Qt::darkGray);
        // The painter is still in scope at the save, so painting has to be ended by hand first.
        painter.end();
        const QString path = Path(name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(plan.save(path, format));
        return path;
    }

    // An existing file of the name is truncated. The QFile closes when the function returns, so
    // the bytes are on disk before a reader opens the path.
    QString WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while
    // the checksum covers type and data. A 13-byte IHDR thus has length 13, a checksum over 17
    // bytes and takes 25 bytes in the file.
    static void AppendChunk(QByteArray& png, const char* type, const QByteArray& data)
    {
        const QByteArray body = QByteArray(type, 4) + data;
        // PNG numbers are big-endian; swapped here, the bytes can be appended straight from memory
        // on any host.
        const quint32 length = qToBigEndian(static_cast<quint32>(data.size()));
        const quint32 crc = qToBigEndian(static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()))));
        png.append(reinterpret_cast<const char*>(&length), 4);
        png.append(body);
        png.append(reinterpret_cast<const char*>(&crc), 4);
    }

    // A PNG whose header claims the size; its data is a few bytes, never reached.
    static QByteArray PngHeader(quint32 width, quint32 height)
    {
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        quint32 big = qToBigEndian(width);
        header.append(reinterpret_cast<const char*>(&big), 4);
        big = qToBigEndian(height);
        header.append(reinterpret_cast<const char*>(&big), 4);
        // The explicit length keeps the zero bytes, which would end a plain C string. With the two
        // sizes the header makes the 13 bytes IHDR needs.
        header.append("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
        AppendChunk(png, "IHDR", header);
        AppendChunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00", 4));
        AppendChunk(png, "IEND", {});
        return png;
    }

    QTemporaryDir m_dir;
    int m_previousLimit = 0;
};

}  // namespace

TEST_F(PlanImageFiles, PicturesLoad)
{
    ReaderPlanImage reader;
    for (const auto& [name, format] : std::vector<std::pair<QString, const char*>>{
             {"plan.png", "PNG"}, {"plan.jpg", "JPEG"}, {"plan.bmp", "BMP"}}) {
        const PlanPicture picture = reader.Load(SavePlan(name, format));
        ASSERT_TRUE(picture.Loaded()) << name.toStdString() << ": " << picture.reason.toStdString();
        EXPECT_EQ(picture.image.size(), QSize(320, 200));
    }
    // The counter runs over all loads of one reader, so each of the three files was decoded once.
    EXPECT_EQ(reader.Decodes(), 3);
}

TEST_F(PlanImageFiles, BadFilesAreRefusedWithAReason)
{
    const QByteArray png = ReadBytes(SavePlan("good.png", "PNG"));
    QByteArray jpeg = ReadBytes(SavePlan("good.jpg", "JPEG"));
    // The scan data after the headers overwritten with markers that are not allowed there.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // Without a scan marker indexOf gives -1, and the loop below would overwrite the file's
    // headers instead.
    ASSERT_GT(scan, 0);
    // Starts past the scan header, which with its marker takes 14 bytes for three colour
    // components, so the headers still parse and the damage shows in decoding. The bound keeps i +
    // 1 inside the array.
    for (qsizetype i = scan + 20; i < jpeg.size() - 2; i += 2)
        jpeg[i] = '\xFF', jpeg[i + 1] = '\xC8';
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.png"));

    const std::vector<QString> paths = {
        WriteBytes("truncated.png", png.left(png.size() / 2)),
        WriteBytes("text.png", "not a picture\n"),
        WriteBytes("empty.png", {}),
        Path("folder.png"),
        Path("missing.png"),
        WriteBytes("corrupt.jpg", jpeg),
    };
    ReaderPlanImage reader;
    for (const QString& path : paths) {
        const PlanPicture picture = reader.Load(path);
        EXPECT_FALSE(picture.Loaded()) << path.toStdString();
        EXPECT_FALSE(picture.reason.isEmpty()) << path.toStdString();
    }
}

TEST_F(PlanImageFiles, OversizedHeaderRefusedBeforeDecoding)
{
    ReaderPlanImage reader;
    // 16385 x 10 has just 163,850 pixels, so its length has to refuse it; 9000 x 8000 has shorter
    // sides but 72 million pixels.
    for (const QSize size : {QSize(40000, 40000), QSize(16385, 10), QSize(9000, 8000)}) {
        const QString path = WriteBytes("huge.png", PngHeader(static_cast<quint32>(size.width()),
                                                              static_cast<quint32>(size.height())));
        const PlanPicture picture = reader.Load(path);
        EXPECT_FALSE(picture.Loaded());
        // The reason has to name the width found in the header, so a general read error would not
        // pass.
        EXPECT_TRUE(picture.reason.contains(QString::number(size.width()))) << picture.reason.toStdString();
    }
    EXPECT_EQ(reader.Decodes(), 0);
}
