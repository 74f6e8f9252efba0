// The page and the dialog from the language library's forms, on the offscreen platform.
#include "QrdTestSupport.h"

#include "language/LanguageLibrary.h"
#include "page/CaptureInfoForm.h"

#include <QRDProperties/CaptureInfo.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// The cases write recordings with known header values into a temporary folder, open them through
// the page, the dialog or the modal entry point, and read the labels back. Labels are found by
// control number, so the numbers in the checks have to match those in kValueControls. The fixture
// supplies a complete recording and one whose length was cleared, and both start from the same
// file name. Modal dialogs block their caller, so whatever closes them is queued on a timer first.
std::map<int, QString> shownTexts(const QWidget& form) {
    std::map<int, QString> texts;
    for (const auto& control : qrd::kValueControls) {
        const auto* label = form.findChild<QLabel*>(qrd::valueLabelName(control.id));
        // A label that is absent gets a marker text, so the comparison fails with a readable
        // message instead of using a null pointer.
        texts[control.id] = label ? label->text() : QStringLiteral("(missing)");
    }
    return texts;
}

class CaptureInfoPageTest : public ::testing::Test {
protected:
    std::string recording() {
        // The start is 12:00 UTC on 15 July 2024, shown as 08:00 in the recording's zone. 90061
        // seconds are 86400 + 3600 + 60 + 1, hence the end a day later at 09:01:01.
        auto layout = qrdtest::recordingSpec(1, 18, 1721044800, 90061);
        // Read as 16-bit parts this is 2, 5, 1234 and 7. The page shows the first three as
        // 2.5.1234.
        layout.headerTag = 0x0002000504D20007ull;
        layout.monitoredBands = {{2400000, 2483500}, {5150000, 5350000}, {902000, 928000}};
        return folder.write("Office survey 2024-07-15.qrd", layout);
    }
    // A recording whose writer was killed: its length field (bytes 10-13) is still 0.
    std::string unfinished() {
        const std::string path = recording();
        // The mode r+b opens the file for changes without emptying it, so just the four length
        // bytes are overwritten.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        const char zeros[4] = {};
        if (file == nullptr || std::fseek(file, 10, SEEK_SET) != 0 || std::fwrite(zeros, 1, 4, file) != 4)
            ADD_FAILURE() << "cannot clear the length of " << path;
        if (file != nullptr)
            std::fclose(file);
        // recording() uses one fixed name, so the damaged file is moved off it. A later
        // recording() then writes a fresh file instead of overwriting this one.
        std::filesystem::rename(path, folder.path() / "unfinished.qrd");
        return (folder.path() / "unfinished.qrd").string();
    }
    qrdtest::RecordingFolder folder;
};

TEST_F(CaptureInfoPageTest, PageShowsTheTenTexts) {
    QWidget owner;
    QWidget* page = createCaptureInfoPage(QString::fromStdString(recording()), &owner);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &owner);
    const auto texts = shownTexts(*page);
    EXPECT_EQ(texts.at(1225), "Office survey 2024-07-15.qrd");
    EXPECT_EQ(texts.at(1221), "Mon 15 Jul 2024 08:00:00");
    EXPECT_EQ(texts.at(1222), "Tue 16 Jul 2024 09:01:01");
    EXPECT_EQ(texts.at(1223), "1 d 01:01:01");
    EXPECT_EQ(texts.at(1228), "Eastern Daylight Time");
    // Only the unit is checked, because the number depends on how large a file the test's writer
    // makes.
    EXPECT_TRUE(texts.at(1224).endsWith(" KB"));
    EXPECT_EQ(texts.at(1226), "1.18");
    EXPECT_EQ(texts.at(1227), "2.5.1234");
    EXPECT_EQ(texts.at(1057), "02:00:00:12:34:56 (1193046)");
    // The bands keep the order of the recording, with 902 MHz last, and are not sorted by
    // frequency.
    EXPECT_EQ(texts.at(1199), QString::fromUtf8("2.4 \u2013 2.4835 GHz\n5.15 \u2013 5.35 GHz\n902 \u2013 928 MHz"));
    EXPECT_EQ(page->windowTitle(), "Capture Info");
    // Deleting a child takes it out of its parent's list, so the owner does not delete it a second
    // time.
    delete page;
}

// Names and zones are shown as they are, never as markup.
TEST_F(CaptureInfoPageTest, NamesAreNeverMarkup) {
    auto layout = qrdtest::recordingSpec(1, 18, 1705320000, 60);
    const std::string path = folder.write("<b>bold<b>.qrd", layout);
    std::unique_ptr<QWidget> page(createCaptureInfoPage(QString::fromStdString(path), nullptr));
    ASSERT_NE(page, nullptr);
    const auto* name = page->findChild<QLabel*>(qrd::valueLabelName(1225));
    ASSERT_NE(name, nullptr);
    // text() returns the string as it was set even when the label draws it as markup, so the
    // format has to be checked as well.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), "<b>bold<b>.qrd");
}

// A file whose header cannot be read says why on the page; a readable one shows no such line.
// The picture of the missing file's dialog is kept: <build>/qrd-properties/capture-info-missing.png.
TEST_F(CaptureInfoPageTest, AFileThatCannotBeReadSaysWhy) {
    std::filesystem::create_directories(folder.path() / "folder.qrd");
    // The entries are evaluated in order, and unfinished() has to come before recording(): it
    // writes and then moves away the very file name that the last entry needs.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(folder.path() / "missing.qrd").string(), "The file does not exist."},
        {(folder.path() / "folder.qrd").string(), "This is a folder, not a file."},
        {folder.writeBytes("empty.qrd", {}), "The file is empty."},
        {folder.writeBytes("notes.qrd", {'Q', 'R', 'D', 'v', '1', 0, 1, 0}), "The file is not a recording."},
        {unfinished(), "The recording is damaged or was never finished. A recording that was never finished is "
                       "completed when it is opened in the console."},
        {recording(), ""},
    };
    const auto library = qrd::LanguageLibrary::load();
    ASSERT_NE(library, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<QDialog> dialog(qrd::buildDialog(*library, QString::fromStdString(c.path), nullptr));
        ASSERT_NE(dialog, nullptr);
        const auto* problem = dialog->findChild<QLabel*>(QStringLiteral("readProblem"));
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->text(), QString::fromUtf8(c.reason));
        // The dialog is never shown, so isVisible would be false for every label. isVisibleTo
        // tells whether the label would appear once the dialog does.
        EXPECT_EQ(problem->isVisibleTo(dialog.get()), *c.reason != '\0');
        // The file name is shown even when nothing in the file can be read.
        EXPECT_EQ(shownTexts(*dialog).at(1225), QString::fromStdString(std::filesystem::path(c.path).filename().string()));
        if (c.path.find("missing") != std::string::npos) {
            dialog->adjustSize();
            const auto folderOut = std::filesystem::path(TEST_BINARY_DIR) / "qrd-properties";
            std::filesystem::create_directories(folderOut);
            EXPECT_TRUE(dialog->grab().save(QString::fromStdString((folderOut / "capture-info-missing.png").string())));
        }
    }
}

// The dialog's picture is kept for review: <build>/qrd-properties/capture-info-dialog.png.
TEST_F(CaptureInfoPageTest, DialogShowsTheTextsAndClosesWithOk) {
    const auto library = qrd::LanguageLibrary::load();
    ASSERT_NE(library, nullptr);
    std::unique_ptr<QDialog> dialog(qrd::buildDialog(*library, QString::fromStdString(recording()), nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownTexts(*dialog).at(1223), "1 d 01:01:01");
    dialog->adjustSize();
    const auto folderOut = std::filesystem::path(TEST_BINARY_DIR) / "qrd-properties";
    std::filesystem::create_directories(folderOut);
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString((folderOut / "capture-info-dialog.png").string())));
    std::unique_ptr<QWidget> page(createCaptureInfoPage(QString::fromStdString(recording()), nullptr));
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint().expandedTo(QSize(360, 0)));
    EXPECT_TRUE(page->grab().save(QString::fromStdString((folderOut / "capture-info-page.png").string())));

    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // exec blocks until the dialog closes, so the click is queued beforehand and runs inside its
    // event loop.
    QTimer::singleShot(0, dialog.get(), [&] { buttons->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    // Closing only hides the dialog, so the same object can be run again and give the other
    // result.
    QTimer::singleShot(0, dialog.get(), [&] { buttons->button(QDialogButtonBox::Cancel)->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
}

// The console's way in: a modal dialog that returns once it is closed.
TEST_F(CaptureInfoPageTest, ModalEntryPointReturnsTheDialogsResult) {
    QWidget owner;
    QString shownName;
    QTimer::singleShot(0, [&] {
        // The entry point does not hand out its dialog, so it is found as the active modal widget.
        // The name has to be copied before accept lets the call return.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (const auto* name = dialog->findChild<QLabel*>(qrd::valueLabelName(1225)))
            shownName = name->text();
        dialog->accept();
    });
    EXPECT_EQ(showCaptureInfoDialog(QString::fromStdString(recording()), &owner), QDialog::Accepted);
    EXPECT_EQ(shownName, "Office survey 2024-07-15.qrd");
}

TEST(CaptureInfoLanguage, NoLanguageLibraryShowsNothing) {
    qrdtest::RecordingFolder empty;
    EXPECT_EQ(qrd::LanguageLibrary::load(empty.path()), nullptr);
    // A folder with a percent sign is not read as a pattern code.
    const auto odd = empty.path() / "100%s";
    std::filesystem::create_directories(odd);
    // The copy has the file name that load looks for in a folder. Getting a text out of it below
    // shows that the library works from the odd path.
    std::filesystem::copy_file(LANGUAGE_LIBRARY_PATH, odd / "libLumerinENU.so");
    const auto library = qrd::LanguageLibrary::load(odd);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->fileName(), (odd / "libLumerinENU.so").string());
    EXPECT_EQ(library->text(623), "Unknown");
}

}  // namespace
