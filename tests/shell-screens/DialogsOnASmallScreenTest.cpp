// Every dialog of the console on an 800x600 screen (the offscreen platform's own): shown as the
// console shows it, the dialog with a window manager's title bar fits the screen, and every
// button outside a scrolled body lies wholly inside the dialog and on the screen. The settings
// dialog is checked with each of its pages. Pictures in pictures/shell-screens.
#include "shell-settings/SettingsTestEnv.h"

#include "bbc/BBCManager.h"

#include "common/TestPictures.h"
#include "classifier/ClassifierDescription.h"
#include "classifier/ui/CClassifierDetailDialog.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "diagnostics/CAboutDlg.h"
#include "diagnostics/CAboutRavudoDlg.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "recording/CRecordInfoDlg.h"
#include "recording/CaptureFileDialogs.h"
#include "savedviews/CViewOpen.h"
#include "savedviews/CViewSave.h"
#include "session/CSensorErrorDlg.h"
#include "session/CSensorSetupDlg.h"
#include "snapshot/CSBActiveInterferesDlg.h"
#include "snapshot/CSBCaptureStatusDlg.h"
#include "snapshot/CSnapshotBufferCaptureDlg.h"
#include "texts/DeviceTextSources.h"
#include "ui/forms/ButtonsOnScreen.h"

#include <Kestor/KestorDataSets.h>

#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each dialog is built with one shared owner window as parent, shown without a modal loop and
// measured by ExpectFits, which both dialog tests go through. One test walks a table of factories
// and makes a fresh dialog per entry; the other keeps a single settings dialog and changes its
// page between checks. ExpectFits measures against the screen it finds rather than the constant
// below, so the separate screen-size test is what gives the other results their meaning.
constexpr QSize kSmallScreen(800, 600);

// The owner window is a member of the fixture, so it outlives the dialogs that the test bodies
// create with it as their parent.
class DialogsOnASmallScreen : public settingstest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The console's main window fills the small screen; dialogs open over it.
        owner.setGeometry(QRect(QPoint(), kSmallScreen));
        owner.show();
    }
    void TearDown() override
    {
        // The bands page made the band manager on the settings released next; it goes first.
        BBCManager::ReleaseInstance();
        SettingsTest::TearDown();
    }

    // Shows the dialog as exec would, then checks its size and its buttons; saves its picture.
    void ExpectFits(QDialog& dialog, const QString& name)
    {
        // The same checks run for many dialogs, so the trace puts the dialog's name into each
        // failure message.
        SCOPED_TRACE(name.toStdString());
        dialog.show();
        // Delivers the pending show and layout events first; geometry read before them might not
        // be the final one.
        QApplication::processEvents();
        const QRect screen = dialog.screen()->availableGeometry();
        const QRect placed = dialog.frameGeometry();
        // QWidget::height() leaves out the window frame, so the title bar is added as a fixed
        // allowance. The width check uses frameGeometry() instead. Exactly filling the screen
        // still passes.
        EXPECT_LE(dialog.height() + FormLoader::kTitleBarAllowance, screen.height()) << dialog.height();
        EXPECT_LE(placed.width(), screen.width());
        const QRect inside(QPoint(), dialog.size());
        // Counts the buttons really checked, so that a dialog in which none is found cannot pass
        // unnoticed.
        int buttons = 0;
        // The search is recursive, so buttons inside nested panels and button boxes are found too.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // isVisibleTo() skips buttons that are hidden within the dialog, such as those on a
            // page not shown. Buttons in a scroll area may lie outside the visible part, since the
            // user can scroll to them.
            if (!button->isVisibleTo(&dialog) || InScrolledBody(*button, dialog))
                continue;
            ++buttons;
            // A button's own position is relative to its direct parent, so it is mapped to the
            // dialog first. A 30 pixel high button at y 20 in a panel at y 500 ends at 550 and
            // fails in a dialog 540 high.
            const QRect atDialog(button->mapTo(&dialog, QPoint()), button->size());
            // Checked apart from the dialog rectangle, because a dialog placed partly off the
            // screen can still hold all its buttons.
            const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
            EXPECT_TRUE(inside.contains(atDialog)) << button->text().toStdString();
            EXPECT_TRUE(screen.contains(onScreen)) << button->text().toStdString();
        }
        test_pictures::Picture(dialog, QStringLiteral("shell-screens"), name);
        dialog.hide();
        // Only the progress dialog may have no button to check. Any other dialog whose buttons are
        // all hidden or scrolled fails here.
        EXPECT_TRUE(buttons > 0 || name == QStringLiteral("progress"));
    }

    static bool InScrolledBody(const QWidget& widget, const QDialog& dialog)
    {
        // The walk starts at the parent and stops at the dialog, so a scroll area around the
        // dialog itself would not count. A scroll area's content sits in its viewport, whose
        // parent is the area, so the walk reaches it.
        for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &dialog; up = up->parentWidget()) {
            if (qobject_cast<const QScrollArea*>(up) != nullptr)
                return true;
        }
        return false;
    }

    QMainWindow owner;
};

TEST_F(DialogsOnASmallScreen, TheScreenIs800x600)
{
    // Fatal on purpose: the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kSmallScreen);
}

TEST_F(DialogsOnASmallScreen, EveryDialogFitsWithItsButtonsOnTheScreen)
{
    using Make = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
    // Holds a factory rather than a dialog, so each dialog is constructed only when its turn
    // comes.
    struct Case {
        const char* name;
        Make make;
    };
    const Case cases[] = {
        {"about", [](QWidget* parent) { return std::make_unique<CAboutDlg>(1, 2, parent); }},
        {"about-sensor", [](QWidget* parent) { return std::make_unique<CAboutRavudoDlg>(nullptr, parent); }},
        {"record-info", [](QWidget* parent) {
             return std::make_unique<CRecordInfoDlg>(CaptureInfo{}, QStringLiteral("/data/rec/survey.qrd"), parent);
         }},
        {"capture-save", [](QWidget* parent) { return std::make_unique<CCaptureSaveDlg>(parent); }},
        {"capture-open", [](QWidget* parent) { return std::make_unique<CCaptureOpenDlg>(parent); }},
        {"view-open", [](QWidget* parent) {
             return std::make_unique<CViewOpen>(QString(), QStringLiteral("Default"), parent);
         }},
        {"view-save", [](QWidget* parent) {
             return std::make_unique<CViewSave>(QString(), QStringLiteral("Default"), parent);
         }},
        {"sensor-error", [](QWidget* parent) { return std::make_unique<CSensorErrorDlg>(1, true, QString(), parent); }},
        {"sensor-setup", [](QWidget* parent) {
             SensorSetupContext context;
             context.remoteAllowed = true;
             return std::make_unique<CSensorSetupDlg>(context, parent);
         }},
        {"snapshot-capture", [](QWidget* parent) {
             return std::make_unique<CSnapshotBufferCaptureDlg>(QStringLiteral(TEST_BINARY_DIR), parent);
         }},
        {"snapshot-status", [](QWidget* parent) { return std::make_unique<CSBCaptureStatusDlg>(nullptr, parent); }},
        {"snapshot-interferers", [](QWidget* parent) { return std::make_unique<CSBActiveInterferesDlg>(parent); }},
        {"classifier-detail", [](QWidget* parent) {
             return std::make_unique<CClassifierDetailDialog>(ClassifiedDevice{Interferer{}}, 0, parent,
                                                              DeviceTextSources{});
         }},
        {"classifier-summary", [](QWidget* parent) {
             return std::make_unique<CClassifierSummaryDialog>(ClassifiedDevice{Interferer{}}, 0, parent,
                                                               DeviceTextSources{});
         }},
        {"map-scale", [](QWidget* parent) { return std::make_unique<CDlgScale>(false, parent); }},
        {"progress", [](QWidget* parent) { return std::make_unique<CDlgProgress>(parent); }},
    };
    for (const Case& c : cases) {
        // The dialog is destroyed at the end of each pass, which also takes it off the owner's
        // child list, so the owner does not delete it again.
        std::unique_ptr<QDialog> dialog = c.make(&owner);
        ExpectFits(*dialog, QString::fromLatin1(c.name));
    }
}

TEST_F(DialogsOnASmallScreen, TheSettingsDialogFitsWithEachPage)
{
    // Both contexts are run because each gets a dialog of its own, and the row count is read from
    // that dialog's list.
    for (const bool rfid : {false, true}) {
        CSettings dialog(SettingsPageTable::Program(), Context(rfid), &owner);
        // Stops the test before the page list of a dialog without a form is used.
        ASSERT_TRUE(dialog.HasForm());
        QListWidget* list = dialog.IconList();
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            // The name keeps the pictures of both passes apart: row 2 gives settings-2 without
            // rfid and settings-rfid-2 with it.
            ExpectFits(dialog, QStringLiteral("settings-%1%2").arg(rfid ? "rfid-" : "").arg(row));
        }
    }
}

}  // namespace
