// The map saved as a picture: the extension picks JPEG ("jpg" in any case) or PNG, the files read
// back by QImageReader and by ImageMagick's identify; a folder gone before the write leaves no file.
#include "common/TestRun.h"
#include "ui/ImageSave.h"
#include "ui/SaveFailureBox.h"

#include "common/ProgramRun.h"
#include "common/ScriptedPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

TEST(MapSave, FormatsReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage map(640, 400, QImage::Format_RGB32);
    map.fill(QColor(0x7F, 0x7F, 0x7F));
    struct Case {
        const char* name;
        QByteArray format;
        const char* identified;
    };
    const std::vector<Case> cases = {{"map.jpg", "jpeg", "JPEG"}, {"map.JPG", "jpeg", "JPEG"}, {"map.png", "png", "PNG"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_EQ(imagesave::FormatFor(path), c.format) << c.name;
        ASSERT_TRUE(imagesave::Write(map, path, imagesave::FormatFor(path))) << c.name;
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        EXPECT_EQ(reader.size(), QSize(640, 400)) << c.name;
    }

    // The folder removed before the write: failure, and nothing left behind.
    const QString gone = dir.filePath("gone");
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const QString path = gone + "/map.png";
    EXPECT_FALSE(imagesave::Write(map, path, imagesave::FormatFor(path)));
    EXPECT_FALSE(QFileInfo::exists(path));

    // A link at the name is replaced by the picture; the user's file it led to stays.
    const QString notes = dir.filePath("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    const QString link = dir.filePath("linked.png");
    ASSERT_TRUE(QFile::link(notes, link));
    ASSERT_TRUE(imagesave::Write(map, link, imagesave::FormatFor(link)));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("notes"));
    }

    // The user is told, with the path.
    testcommon::ScriptedPrompts prompts;
    ShellPrompts* const before = &ShellPrompts::Installed();
    ShellPrompts::Install(&prompts);
    imagesave::WarnNotSaved(QStringLiteral("The map"), path);
    ShellPrompts::Install(before);
    ASSERT_EQ(prompts.AskedIds(), std::vector<int>{savefailure::kBoxId});
    EXPECT_EQ(prompts.asked.front().text, QStringLiteral("The map could not be saved as %1. Nothing was written.").arg(path));
    EXPECT_EQ(prompts.asked.front().icon, ShellPrompts::Icon::Warning);

    // An outside reader agrees on what was written. Run through the tests' own program runner: a
    // QProcess child trips ThreadSanitizer's fork.
    TESTS_REQUIRE_TOOLS("identify");
    for (const Case& c : cases) {
        const testcommon::ProgramRun run =
            testcommon::RunProgram({"identify", "-format", "%m %w %h", dir.filePath(c.name).toStdString()});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, std::string(c.identified) + " 640 400") << c.name;
    }
}
