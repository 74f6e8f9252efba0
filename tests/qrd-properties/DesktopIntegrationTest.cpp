// The desktop association: the viewer's entry validates, the file type is known by its
// extension and by its magic, and the library exports its entry points only.
#include "QrdTestSupport.h"

#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// These cases check the desktop files and the built library with the system's own tools. The type
// check has two halves: the parent builds a private MIME database and starts this same program
// again, and the disabled case looks the files up in that child. The file paths pass between them
// in one environment variable, joined and split at colons, so the variable and the case name in
// the filter have to stay in step.
constexpr char kMimeType[] = "application/x-tavrel-capture";
constexpr char kChildVariable[] = "QRD_MIME_CHECK_FILES";

TEST(DesktopIntegration, DesktopEntryValidates) {
    const auto result = qrdtest::runProgram(QStringLiteral("desktop-file-validate"),
                                            {QStringLiteral(QRD_DESKTOP_DIR "/recordinfo.desktop")});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
}

// Runs in a child of the test program whose data folders hold only the installed type
// (Qt reads its MIME database once per process).
TEST(DesktopIntegration, DISABLED_MimeCheckInChild) {
    const char* files = std::getenv(kChildVariable);
    ASSERT_NE(files, nullptr) << "runs as the child of TypeIsKnownByGlobAndByMagic";
    const QStringList paths = QString::fromUtf8(files).split(QLatin1Char(':'));
    QMimeDatabase database;
    for (const QString& path : paths)
        EXPECT_EQ(database.mimeTypeForFile(path).name(), kMimeType) << path.toStdString();
    // A file of another kind must not match, or a rule that accepts everything would pass the loop
    // above.
    EXPECT_NE(database.mimeTypeForFile(QStringLiteral("/etc/hostname")).name(), kMimeType);
}

TEST(DesktopIntegration, TypeIsKnownByGlobAndByMagic) {
    qrdtest::RecordingFolder folder;
    const fs::path packages = folder.path() / "data" / "mime" / "packages";
    fs::create_directories(packages);
    // update-mime-database reads the packages folder below the directory it is given, so the
    // description has to be there before the tool runs.
    fs::copy_file(QRD_DESKTOP_DIR "/TavrelSpectrumCapture.xml", packages / "TavrelSpectrumCapture.xml");
    const auto update = qrdtest::runProgram(QStringLiteral("update-mime-database"),
                                            {QString::fromStdString((folder.path() / "data" / "mime").string())});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();

    const auto layout = qrdtest::recordingSpec(1, 18, 1705320000, 60);
    // The two files part the rules: the empty one has only its extension to go by, and the one
    // called renamed has only its content.
    const std::string byGlob = folder.writeBytes("empty.qrd", {});
    const std::string byMagic = folder.write("renamed", layout);
    // Both XDG variables point into the temporary folder, so types already installed on the
    // machine or for the user cannot make the lookup succeed.
    const auto child = qrdtest::runProgram(QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--gtest_also_run_disabled_tests"),
                                            QStringLiteral("--gtest_filter=DesktopIntegration.DISABLED_MimeCheckInChild")},
                                           {"XDG_DATA_DIRS=" + (folder.path() / "data").string(),
                                            "XDG_DATA_HOME=" + (folder.path() / "home").string(),
                                            std::string(kChildVariable) + "=" + byGlob + ":" + byMagic});
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString();
    // A skipped case also ends with exit code 0, so the code alone would not prove that the check
    // ran.
    EXPECT_FALSE(child.out.contains("SKIPPED")) << child.out.toStdString();
}

TEST(DesktopIntegration, LibraryExportsOnlyItsEntryPoints) {
    const auto result = qrdtest::runProgram(QStringLiteral("nm"),
                                            {QStringLiteral("-DC"), QStringLiteral("--defined-only"), QStringLiteral(QRD_LIBRARY_PATH)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList names;
    for (const QString& line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line of nm is address, kind and name. Everything from the third field on is taken,
        // because a demangled signature contains spaces itself.
        const QString name = line.section(QLatin1Char(' '), 2);
        // These symbols come from the toolchain and not from the library's sources, so they do not
        // count as exports.
        if (!QStringList{"__bss_start", "_edata", "_end", "_init", "_fini"}.contains(name))
            names << name;
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"createCaptureInfoPage(QString const&, QWidget*)",
                                  "describeCaptureFile(QString const&, CaptureInfoText*)",
                                  "showCaptureInfoDialog(QString const&, QWidget*)"}));
}

}  // namespace
