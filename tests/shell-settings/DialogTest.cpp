// The settings dialog with the program's pages (and fake band and alert pages where the list
// needs them), driven by the keyboard and mouse offscreen.
#include "SettingsTestEnv.h"

#include "settings/IntervalSpinBox.h"
#include "settings/SettingsIconList.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace {

using settingstest::Click;
using settingstest::SettingsTest;
using Answer = ShellPrompts::Answer;

// A band or alert page stand-in on the console's form: clean until its radio is clicked.
class FakeSettingsPage : public CSettingsBaseDlg {
public:
    // The caller chooses whether applying asks for confirmation, so one class serves as the band
    // page (true) and the alert page (false).
    FakeSettingsPage(CSettings& dialog, int titleId, bool needsConfirmation)
        : CSettingsBaseDlg(157, titleId, 23, dialog), m_needsConfirmation(needsConfirmation)
    {
    }
    bool NeedsConfirmation() const override { return m_needsConfirmation; }
    // Only clears the modified mark; the radio buttons are left as they are, since there are no
    // stored values behind this page.
    void Load() override { SetModified(false); }

protected:
    void OnInitDialog() override
    {
        // Listens to clicked, which Qt emits for a user's click but not for setChecked, so setting
        // the button from code leaves the page clean.
        connect(Control<QRadioButton>(1155), &QRadioButton::clicked, this, [this] { SetModified(true); });
    }

private:
    bool m_needsConfirmation;
};

// Starts from the program's own table and registers two kinds that it already lists, which
// replaces their entries: the list stays at five pages. The flag after the title id leaves a page
// out for an RFID sensor, so the alert page, registered with true, is missing there.
SettingsPageTable WithFakePages()
{
    SettingsPageTable table = SettingsPageTable::Program();
    table.Register({SettingsPageKind::BandsChannels, 482, false,
                    [](CSettings& dialog) { return new FakeSettingsPage(dialog, 482, true); }});
    table.Register({SettingsPageKind::Alerts, 783, true,
                    [](CSettings& dialog) { return new FakeSettingsPage(dialog, 783, false); }});
    return table;
}

class SettingsDialog : public SettingsTest {
protected:
    // The rectangle is in the viewport's coordinates, so the mouse event must go to the viewport
    // and not to the list widget.
    static QPoint ItemCentre(const QListWidget& list, int row)
    {
        return list.visualItemRect(list.item(row)).center();
    }
    static void ClickItem(QListWidget& list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, ItemCentre(list, row));
        // Delivers whatever the click has queued before the caller looks at the page or the
        // selection.
        QApplication::processEvents();
    }
};

TEST_F(SettingsDialog, OpensOnTheSensorPageAndListsThePagesOfTheSensor)
{
    const SettingsPageTable table = WithFakePages();
    auto wifi = Open(false, table);
    EXPECT_EQ(wifi->windowTitle(), StringTable::Instance().Text(487) + StringTable::Instance().Text(485));
    EXPECT_EQ(wifi->CurrentIndex(), 0);
    QListWidget& list = *wifi->IconList();
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.item(4)->text(), StringTable::Instance().Text(854));
    EXPECT_EQ(list.viewMode(), QListView::IconMode);
    EXPECT_EQ(list.gridSize(), QSize(98, 98));
    EXPECT_EQ(list.iconSize(), QSize(64, 64));
    Grab(*wifi, QStringLiteral("list-wifi"));

    auto rfid = Open(true, table);
    // Without the alert page the RFID list has four items, and the SNMP page moves from row 4 to
    // row 3. Rows and page kinds therefore differ between sensors, and a lookup must go by kind.
    QListWidget& rfidList = *rfid->IconList();
    ASSERT_EQ(rfidList.count(), 4);
    EXPECT_EQ(rfid->KindAt(3), SettingsPageKind::SnmpTraps);
    // The SNMP item shows the SNMP icon (image 4), not the alerts' icon.
    const std::vector<QIcon> images = settings_icons::LoadImages();
    // Fatal on failure, because image 4 is read on the next line.
    ASSERT_EQ(images.size(), 5U);
    EXPECT_EQ(rfidList.item(3)->icon().pixmap(64).toImage(), images[4].pixmap(64).toImage());
    Grab(*rfid, QStringLiteral("list-rfid"));

    // The program's own pages: sensor, console, bands and channels, alerts and SNMP traps.
    EXPECT_EQ(SettingsPageTable::Program().Listed(false).size(), 5U);
}

TEST_F(SettingsDialog, ClicksChangePagesAndAnEmptyAreaKeepsTheItem)
{
    auto dialog = Open(false, WithFakePages());
    QListWidget& list = *dialog->IconList();
    ClickItem(list, 1);
    EXPECT_EQ(dialog->CurrentIndex(), 1);
    EXPECT_EQ(dialog->windowTitle(), StringTable::Instance().Text(487) + StringTable::Instance().Text(483));
    Grab(*dialog, QStringLiteral("console"));

    // A point 8 pixels below the last item. The two assertions after it make sure that it is
    // inside the viewport and on no item, or the clicks would test something else.
    const QPoint empty(list.viewport()->width() / 2, list.visualItemRect(list.item(4)).bottom() + 8);
    ASSERT_LT(empty.y(), list.viewport()->height());
    ASSERT_EQ(list.itemAt(empty), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, empty);
    QApplication::processEvents();
    // None of the three clicks on the empty area may clear the selection; the list has to go on
    // showing which page is open.
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.item(1)->isSelected());

    // Leaving a changed page asks 488; Cancel keeps the page, its edit and its item, and undoes
    // the next change without asking; No leaves and the edit is gone when the page shows again.
    Click(Control<QRadioButton>(*dialog->CurrentPage(), 1156));
    ASSERT_TRUE(dialog->CurrentPage()->IsModified());
    // Answers are lined up before the click, because the prompt is raised and answered while the
    // click is being handled.
    env.prompts.answers = {Answer::Cancel};
    ClickItem(list, 2);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{488});
    EXPECT_EQ(dialog->CurrentIndex(), 1);
    EXPECT_EQ(list.currentRow(), 1);
    // Current row and selection are separate states in a QListWidget, so both are checked: the
    // click moved to row 2 and both must be back on row 1.
    EXPECT_EQ(list.selectedItems(), QList<QListWidgetItem*>{list.item(1)});
    ClickItem(list, 2);
    // Still one prompt in the record, so the second click was turned back without a question. The
    // third click, below, asks again and gets No.
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{488});
    EXPECT_EQ(dialog->CurrentIndex(), 1);
    EXPECT_TRUE(Control<QRadioButton>(*dialog->CurrentPage(), 1156)->isChecked());
    env.prompts.answers = {Answer::No};
    ClickItem(list, 2);
    EXPECT_EQ(dialog->CurrentIndex(), 2);
    ClickItem(list, 1);
    // The page reads the stored settings when it is shown again, so the button is back on 1155 and
    // the page is clean.
    EXPECT_TRUE(Control<QRadioButton>(*dialog->CurrentPage(), 1155)->isChecked());
    EXPECT_FALSE(dialog->CurrentPage()->IsModified());
    // Nothing has been applied up to here, so no settings file may have been written.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    // Yes applies, saves and moves on.
    Click(Control<QRadioButton>(*dialog->CurrentPage(), 1156));
    env.prompts.answers = {Answer::Yes};
    ClickItem(list, 4);
    EXPECT_EQ(dialog->CurrentIndex(), 4);
    EXPECT_EQ(Settings().GetShowWhitePlot(), 1);
    ExpectWellFormedFile();
    // The one apply gives one broadcast; the edits dropped by Cancel and No sent none.
    EXPECT_EQ(frame.calls, QStringList{"white plot"});
}

TEST_F(SettingsDialog, KeysReachThePage)
{
    std::vector<int> topics;
    // The opener records the topic instead of opening help, and returns true to report success. It
    // holds a reference to a local vector, so the previous opener must be put back before the test
    // ends.
    const UIUtilities::HelpOpener previous = UIUtilities::SetHelpOpener([&](int topic, const QUrl&) {
        topics.push_back(topic);
        return true;
    });
    auto dialog = Open();
    dialog->activateWindow();
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    ShowPage(*dialog, SettingsPageKind::Console);
    CSettingsBaseDlg& console = *dialog->CurrentPage();
    Click(Control<QPushButton>(console, 1062));
    auto* interval = Control<IntervalSpinBox>(console, 1199);
    interval->setFocus();
    QTest::keyClick(interval, Qt::Key_F1);
    // The sensor page gives topic 25. The console page gives 24 twice, once from its help button
    // and once from F1 pressed inside the interval field, so the key must travel from the control
    // up to its page.
    EXPECT_EQ(topics, (std::vector<int>{25, 24, 24}));

    // Typing reaches the interval; Enter is the page's OK, which applies and closes.
    Settings().SetFifoEnabled(true);
    // The page was loaded before the buffer was turned on. Loading it again checks the box and
    // enables the interval, which could not take typing while disabled.
    console.Load();
    interval->selectAll();
    QTest::keyClicks(interval, QStringLiteral("75"));
    EXPECT_EQ(interval->text(), QStringLiteral("60"));
    EXPECT_TRUE(console.IsModified());
    QTest::keyClick(interval, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // The limited value is what gets stored: 75 was typed, 60 shown and 60 saved. Changing the
    // interval also asks for a restart.
    EXPECT_EQ(Settings().GetFifoInterval(), 60);
    EXPECT_TRUE(Settings().GetRestartRequired());
    ExpectWellFormedFile();

    // Escape is the page's Cancel: nothing applied.
    Settings().SetRestartRequired(false);
    auto again = Open();
    ShowPage(*again, SettingsPageKind::Console);
    Click(Control<QRadioButton>(*again->CurrentPage(), 1156));
    // Sent to the page and not the dialog, so it is the page that has to turn Escape into its
    // Cancel.
    QTest::keyClick(again->CurrentPage(), Qt::Key_Escape);
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_FALSE(again->isVisible());
    // The earlier OK saved only the interval, so the plot setting is still at its starting value
    // of 0.
    EXPECT_EQ(Settings().GetShowWhitePlot(), 0);
    UIUtilities::SetHelpOpener(previous);
}

TEST_F(SettingsDialog, ABandPageAsksForConfirmationOncePerDialog)
{
    const SettingsPageTable table = WithFakePages();
    auto dialog = Open(false, table);
    CSettingsBaseDlg* band = ShowPage(*dialog, SettingsPageKind::BandsChannels);
    ASSERT_NE(band, nullptr);
    auto* apply = Control<QPushButton>(*band, 1117);
    EXPECT_FALSE(apply->isEnabled());
    Click(Control<QRadioButton>(*band, 1155));
    EXPECT_TRUE(apply->isEnabled());
    // Just one answer is supplied, for the one question expected from this dialog.
    env.prompts.answers = {Answer::Yes};
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(band->IsModified());
    // The confirmation outlasts the apply that asked for it, while the modified mark is cleared.
    EXPECT_TRUE(band->IsConfirmed());
    Click(Control<QRadioButton>(*band, 1156));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{490});

    // A new dialog makes a new page, which starts unconfirmed, so question 490 comes again.
    auto next = Open(false, table);
    band = ShowPage(*next, SettingsPageKind::BandsChannels);
    Click(Control<QRadioButton>(*band, 1155));
    // The two answers serve two presses of OK. Cancel leaves the dialog open with the page still
    // unconfirmed, so the second press asks again; No then lets the dialog close as accepted.
    env.prompts.answers = {Answer::Cancel, Answer::No};
    Click(Control<QPushButton>(*band, 1));
    EXPECT_TRUE(next->isVisible());
    Click(Control<QPushButton>(*band, 1));
    EXPECT_FALSE(next->isVisible());
    EXPECT_EQ(next->result(), QDialog::Accepted);
    // The record covers both dialogs: one question from the first and two from the second.
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{490, 490, 490}));
}

TEST_F(SettingsDialog, ASaveThatFailsIsShownAndKeepsTheDialogOpen)
{
    // The settings folder is a file: the store's message 346 reaches the prompts.
    std::filesystem::create_directories(env.Path("data"));
    QFile blocker(QString::fromStdString((env.Path("data") / "LocalSettings").string()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Only the file's presence matters: a plain file at this path prevents a folder of the same
    // name from being created.
    blocker.close();
    auto dialog = Open();
    ShowPage(*dialog, SettingsPageKind::Console);
    CSettingsBaseDlg& console = *dialog->CurrentPage();
    Click(Control<QRadioButton>(console, 1156));
    Click(Control<QPushButton>(console, 1));
    ASSERT_EQ(env.prompts.asked.size(), 1U);
    EXPECT_EQ(env.prompts.asked[0].text, StringTable::Instance().Text(346));
    // After a failed save the change must not count as applied. The page stays modified and its
    // Apply button enabled, so the user can try again.
    EXPECT_TRUE(console.IsModified());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Control<QPushButton>(console, 1117)->isEnabled());
}

TEST_F(SettingsDialog, ASettingsFileThatCannotBeWrittenIsShownAndKeepsThePageModified)
{
    // A folder in the file's place fails the write for any user (root ignores permissions).
    std::filesystem::create_directories(SettingsFile());
    auto dialog = Open();
    ShowPage(*dialog, SettingsPageKind::Console);
    CSettingsBaseDlg& console = *dialog->CurrentPage();
    Click(Control<QRadioButton>(console, 1156));
    Click(Control<QPushButton>(console, 1117));
    ASSERT_EQ(env.prompts.asked.size(), 1U);
    // The message has to name the file that could not be written; the rest of its wording is left
    // open.
    EXPECT_TRUE(env.prompts.asked[0].text.contains(QString::fromStdString(SettingsFile().filename().string())));
    EXPECT_TRUE(console.IsModified());
    // OK tries the save again and fails in the same way, so a second message appears and the
    // dialog stays open, keeping the edit.
    Click(Control<QPushButton>(console, 1));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(env.prompts.asked.size(), 2U);
}

}  // namespace
