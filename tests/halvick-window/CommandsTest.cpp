// The menu commands: Print Results, the copies, Update Data File, and the hyperlink.
#include "common/ProgramRun.h"
#include "halvick-core/DataFixtures.h"
#include "halvick-window/WindowFixture.h"
#include "common/TestPictures.h"
#include "ui/WindowHooks.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace halvick::test {
namespace {

class Commands : public WindowTest {
protected:
    // A wrong object name is reported by child(), which puts the name in the failure.
    QAction* action(const char* name) const { return child<QAction>(name); }

    // Opening the File menu decides whether Print Results is offered.
    bool printOffered()
    {
        QMenu* menu = child<QMenu>("mnuFile");
        // popup returns at once, where exec would wait for the user. Showing the menu emits
        // aboutToShow, and the state is read after that, while the menu is still open.
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        const bool enabled = action("mnuFilePrint")->isEnabled();
        menu->hide();
        return enabled;
    }

    // Fills in the reference case of these tests: 100 feet at 100 MHz. Needs an open window. A
    // failed ASSERT leaves this helper but not the calling test, which goes on to its own checks.
    void calculateExample()
    {
        selectProduct(QStringLiteral("CX 50-10 Solid PE"));
        typeInto(frequency(), QStringLiteral("100"));
        typeInto(runLength(), QStringLiteral("100"));
        clickCalculate();
        ASSERT_FALSE(label("lblEfficiency")->text().isEmpty());
    }

    QStringList pdfLines(const QString& pdf)
    {
        const testcommon::ProgramRun pdftotext = testcommon::RunProgram({"pdftotext", pdf.toStdString(), "-"});
        EXPECT_EQ(pdftotext.status, 0) << pdftotext.errors;
        QStringList lines;
        // Compatibility forms undo the ligatures ("ffi") the PDF's text may hold.
        const QString text = QString::fromStdString(pdftotext.output).normalized(QString::NormalizationForm_KC);
        for (const QString& line : text.split(u'\n')) {
            // Trimming takes white space from both ends, including the form feed pdftotext puts at
            // a page's end.
            if (!line.trimmed().isEmpty() && line != QStringLiteral("\f"))
                lines << line.trimmed();
        }
        return lines;
    }
};

TEST_F(Commands, PrintIsOfferedOnlyWithEveryResult)
{
    ASSERT_TRUE(open());
    showActive();
    selectProduct(QStringLiteral("CX 50-5 PTFE"));
    EXPECT_FALSE(printOffered());
    calculateExample();
    EXPECT_TRUE(printOffered());
    typeInto(runLength(), QString());
    EXPECT_FALSE(printOffered());
}

TEST_F(Commands, PrintsTheReportOnThePrinter)
{
    // Kept in the build folder for review.
    const QString pdf = QStringLiteral(TEST_BINARY_DIR "/halvick-report.pdf");
    // Without this, a print that writes nothing could pass on the report of an earlier run.
    QFile::remove(pdf);
    // The user prints to a PDF file in the print dialog.
    choosePrinter = [&](QPrinter& chosen) {
        // The printer is changed in place, so the command that asked prints to this file.
        // Returning true stands for an accepted dialog.
        chosen.setOutputFormat(QPrinter::PdfFormat);
        chosen.setOutputFileName(pdf);
        return true;
    };
    ASSERT_TRUE(open());
    showActive();
    calculateExample();
    ASSERT_TRUE(printOffered());
    action("mnuFilePrint")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // The date line depends on the machine's locale and day, so it is built here and not written
    // out.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // The whole list is compared, so a missing, extra or misplaced line fails the test. With a run
    // of 100 feet the total equals the loss per 100 feet: 1.904 dB, shown as 1.9. The efficiency
    // follows from it: 10 to the power -0.1904 is 0.645, or 64.5 percent.
    const QStringList expected{
        today,
        QStringLiteral("Attenuation & Power Handling Calculations"),
        QStringLiteral("Created with Norrell Technologies BRK HLVK"),
        QStringLiteral("Overview"),
        QStringLiteral("calculations for CX 50-10 Solid PE with a run-length of 100 feet at 100 MHz..."),
        QStringLiteral("Product: CX 50-10 Solid PE"),
        QStringLiteral("Run Length: 100"),
        QStringLiteral("Frequency: 100"),
        QStringLiteral("Results"),
        QStringLiteral("Attenuation per 100 feet: ") + shown("1.904"),
        QStringLiteral("Attenuation per 100 meters: ") + shown("6.246"),
        QStringLiteral("Total Attenuation: ") + shown("1.9"),
        QStringLiteral("Average Power: ") + shown("1.21"),
        QStringLiteral("Efficiency: ") + shown("64.5"),
    };
    QStringList lines = pdfLines(pdf);
    // pdftotext may close up the two blanks after a colon.
    for (QString& line : lines)
        line.replace(QStringLiteral(":  "), QStringLiteral(": "));
    EXPECT_EQ(lines, expected);
}

TEST_F(Commands, ACancelledPrintDialogPrintsNothingAndSaysNothing)
{
    ASSERT_TRUE(open());
    showActive();
    calculateExample();
    ASSERT_TRUE(printOffered());
    // No choosePrinter is set here, so the fixture's hook counts the dialog and answers false, as
    // a cancelled dialog does.
    action("mnuFilePrint")->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// The desktop's print dialog, with or without a printer set up: it offers a PDF file too.
TEST_F(Commands, PrintResultsAsksInThePrintDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    bool shown = false;
    // choosePrinter below blocks while its dialog is open. The zero timer is queued first and
    // fires inside the dialog's own event loop, where the dialog can be inspected and closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog == nullptr)
            return;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Results"));
        EXPECT_TRUE(test_pictures::Save(dialog->grab().toImage(), QStringLiteral("halvick"), QStringLiteral("print-dialog")));
        // Ends the modal loop; without it choosePrinter would wait for a user.
        dialog->reject();
    });
    EXPECT_FALSE(desktopHooks().choosePrinter(printer, nullptr));
    EXPECT_TRUE(shown);
}

TEST_F(Commands, CopiesPutTheirLabelOnTheClipboard)
{
    ASSERT_TRUE(open());
    showActive();
    // A known text shows that copying an empty label really replaces the clipboard: on an empty
    // clipboard a command that did nothing would pass too.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    action("mnuEditCopyAtten100ft")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "");  // an empty label puts an empty text
    calculateExample();
    const std::pair<const char*, const char*> copies[] = {
        {"mnuEditCopyAtten100ft", "lblAtten100ft"}, {"mnuEditCopyAtten100m", "lblAtten100m"},
        {"mnuEditCopyTotalRunAtten", "lblTotalAtten"}, {"mnuEditCopyAvePower", "lblAvePower"},
        {"mnuEditCopyEffiency", "lblEfficiency"},
    };
    for (const auto& [command, source] : copies) {
        action(command)->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), label(source)->text()) << command;
    }
}

TEST_F(Commands, UpdateReloadsTheNamedDataFile)
{
    ASSERT_TRUE(open());
    ASSERT_EQ(products()->count(), 5);
    // Runs inside the command, in place of the dialog, so the new file and the pointer to it are
    // there when the command goes on to load.
    onUpdateDialog = [&] {
        // Eight items for each product, its name first, and the date at the end: 2 x 8 + 1 = 17
        // items.
        makeDataFile(userFile(QStringLiteral("imported/new.hvd")),
                     {QStringLiteral("New A"), "1", "0", "0.002", "40", "0.2", "0.1", "80", QStringLiteral("New B"), "1",
                      "0", "0.002", "40", "0.2", "0.1", "80", QStringLiteral("2027-01-15")});
        writeUserPointer(QStringLiteral("imported/new.hvd"));
    };
    action("mnuUpdate")->trigger();
    ASSERT_EQ(products()->count(), 2);
    EXPECT_EQ(products()->item(0)->text(), "New A");
    EXPECT_EQ(products()->item(1)->text(), "New B");
    EXPECT_EQ(label("lblDataAge")->text(), "The current data file was produced on 2027-01-15");

    // The same file again: no name twice.
    onUpdateDialog = nullptr;
    // The pointer still names the same file, so it is loaded again. A list that was not emptied
    // first would now hold four rows.
    action("mnuUpdate")->trigger();
    EXPECT_EQ(products()->count(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(Commands, FailedUpdateKeepsTheOldList)
{
    ASSERT_TRUE(open());
    selectProduct(QStringLiteral("CX 50-5 PTFE"));
    onUpdateDialog = [&] {
        makeDataFile(userFile(QStringLiteral("bad.hvd")), {QStringLiteral("Only a name"), "1"});
        writeUserPointer(QStringLiteral("bad.hvd"));
    };
    action("mnuUpdate")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("holds 2 items"))) << messages[0].toStdString();
    EXPECT_EQ(products()->count(), 5);
    EXPECT_EQ(window->catalogue().size(), 5u);
    EXPECT_EQ(label("lblDataAge")->text(), "The current data file was produced on 2026-12-01");
    // No product is selected again: the selection made before the update must still hold. The run
    // length is the 100 feet the window starts with.
    typeInto(frequency(), QStringLiteral("100"));
    clickCalculate();
    EXPECT_EQ(label("lblAtten100ft")->text(), shown("4.138"));
}

TEST_F(Commands, HyperlinkOpensTheMakersPage)
{
    ASSERT_TRUE(open());
    showActive();
    QTest::mouseClick(label("lblHyperlink"), Qt::LeftButton);
    EXPECT_EQ(openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/"))});
}

TEST_F(Commands, ExitClosesTheWindow)
{
    ASSERT_TRUE(open());
    // Shown first, since a window that was never visible would pass the check below without the
    // command.
    showActive();
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace halvick::test
