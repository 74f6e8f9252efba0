// The saved-view open and save dialogs from the English language library's forms, offscreen,
// driven as a user drives them, in a temporary data folder; with pictures of both.
#include "ViewsTestEnv.h"

#include "savedviews/CSpectrumViewDialogs.h"

#include "support/StringTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using viewstest::ViewsTest;
using Answer = ShellPrompts::Answer;
namespace fs = std::filesystem;

// Finds a form control by the object name FormLoader derives from its number. A missing control is
// recorded as a non-fatal failure that shows the number, and null is returned, so a caller that
// dereferences the result at once would crash after that message.
template <typename T>
T* Control(const QDialog& dialog, int id)
{
    T* control = dialog.findChild<T*>(FormLoader::ControlName(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Gives the visible texts from top to bottom, marks included, so one comparison covers names,
// order and marks together.
QStringList Entries(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts << list.item(row)->text();
    }
    return texts;
}

// The click goes to the viewport because item views take mouse events there and visualItemRect
// answers in viewport coordinates. The dialog must be shown and the row must exist, since item()
// gives null for a row out of range.
void ClickEntry(QListWidget& list, int row, bool twice = false)
{
    const QPoint at = list.visualItemRect(list.item(row)).center();
    if (twice) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }
}

// The mark is read from the string table, so expectations follow the loaded language. It needs the
// language that the suite's set-up loads.
QString ReadOnlyMark()
{
    return StringTable::Instance().Text(575);
}

// Adds the standard set of RFID views. In the lists below they stand as Lab in row 0, Office in
// row 1 and Shelf in row 2, and the tests rely on those rows.
class ViewDialogs : public ViewsTest {
protected:
    // The three kinds of entry: a read-only default view, a plain one, and one whose name holds
    // the read-only text (it must still open and delete as itself).
    void WriteThreeViews()
    {
        WriteView("RFID", QStringLiteral("Lab"), fs::perms(0444));
        WriteView("RFID", QStringLiteral("Office"));
        // This file is writable, yet its entry looks just as a read-only view named Shelf would. A
        // dialog that recovered names by cutting the mark off the text would pick the wrong file.
        WriteView("RFID", QStringLiteral("Shelf") + ReadOnlyMark());
    }
};

TEST_F(ViewDialogs, OpenListsTheSensorTypesViewsAndOpensTheDefaultByItsName)
{
    WriteThreeViews();
    // A view of another sensor type, which must stay out of the list expected below.
    WriteView("WIFI", QStringLiteral("Roof"));
    ASSERT_TRUE(CViewOpen::HasSavedViews());

    CSpectrumViewOpen dialog(QString(), QStringLiteral("Lab"));
    ASSERT_TRUE(dialog.HasForm());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), StringTable::Instance().Text(520));
    auto* list = Control<QListWidget>(dialog, 1012);
    auto* check = Control<QCheckBox>(dialog, 1015);
    // The default's star follows the read-only mark. Shelf shows the mark once, and there it is
    // part of the name, because its file is writable.
    EXPECT_EQ(Entries(*list), (QStringList{QStringLiteral("Lab") + ReadOnlyMark() + QStringLiteral("*"),
                                           QStringLiteral("Office"), QStringLiteral("Shelf") + ReadOnlyMark()}));
    // The first entry is the default: selected and checked.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(check->isChecked());
    viewstest::SavePicture(dialog, "open");

    // The check box follows the selection: off on Office, on again on Lab. Moving through the
    // entries must not change the default itself, as the name read after OK confirms.
    ClickEntry(*list, 1);
    EXPECT_FALSE(check->isChecked());
    ClickEntry(*list, 0);
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The returned names are bare, without the mark and star that the entry shows.
    EXPECT_EQ(dialog.GetSelectedName(), QStringLiteral("Lab"));
    EXPECT_EQ(dialog.GetDefaultName(), QStringLiteral("Lab"));
    EXPECT_TRUE(env.prompts.asked.empty());
}

TEST_F(ViewDialogs, OpenUncheckingTheDefaultClearsItAndCheckingAnotherMovesIt)
{
    WriteThreeViews();
    {
        // The default, not the first argument, decides where the open dialog starts: with Office
        // passed first and Lab as default, OK returns Lab.
        CSpectrumViewOpen dialog(QStringLiteral("Office"), QStringLiteral("Lab"));
        dialog.show();
        QTest::mouseClick(Control<QCheckBox>(dialog, 1015), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.GetSelectedName(), QStringLiteral("Lab"));
        // A null and an empty QString compare equal, so this accepts either form of no default.
        EXPECT_EQ(dialog.GetDefaultName(), QString());
    }
    {
        CSpectrumViewOpen dialog(QString(), QStringLiteral("Lab"));
        dialog.show();
        auto* list = Control<QListWidget>(dialog, 1012);
        ClickEntry(*list, 2);
        // Checking the box on Shelf moves the default away from Lab, and the double click below
        // must carry that change out as OK would.
        QTest::mouseClick(Control<QCheckBox>(dialog, 1015), Qt::LeftButton);
        // A double click opens as OK does; the name holding the read-only text is itself.
        ClickEntry(*list, 2, true);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetSelectedName(), QStringLiteral("Shelf") + ReadOnlyMark());
        EXPECT_EQ(dialog.GetDefaultName(), QStringLiteral("Shelf") + ReadOnlyMark());
    }
}

TEST_F(ViewDialogs, OpenDeletesAWritableViewAfterAskingAndKeepsAReadOnlyOne)
{
    WriteThreeViews();
    // Office is the default here, so deleting it has to clear the default as well as remove the
    // file.
    CSpectrumViewOpen dialog(QString(), QStringLiteral("Office"));
    dialog.show();
    auto* list = Control<QListWidget>(dialog, 1012);
    auto* remove = Control<QPushButton>(dialog, 1017);
    auto* ok = Control<QPushButton>(dialog, 1);

    // Cancelled: nothing happens.
    ClickEntry(*list, 1);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    env.prompts.answers = {Answer::Cancel};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(ViewsFolder("RFID") / "Office.xml"));
    EXPECT_EQ(list->count(), 3);

    // Confirmed: the default view goes, with its entry and the default.
    env.prompts.answers = {Answer::Ok};
    // No new click on the entry is needed: the cancelled deletion left Office selected.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(ViewsFolder("RFID") / "Office.xml"));
    EXPECT_EQ(Entries(*list), (QStringList{QStringLiteral("Lab") + ReadOnlyMark(), QStringLiteral("Shelf") + ReadOnlyMark()}));
    // With the deleted entry gone nothing is chosen, so both buttons stay off until an entry is
    // clicked again.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(dialog, 1015)->isChecked());
    EXPECT_EQ(dialog.GetDefaultName(), QString());

    // A read-only view: 472, and the file and entry stay (root too: unlink ignores the mode).
    ClickEntry(*list, 0);
    EXPECT_TRUE(ok->isEnabled());
    // The record still holds the questions of the two earlier deletions. Clearing it lets the next
    // check show exactly one confirmation, 471, followed by the refusal, 472.
    env.prompts.asked.clear();
    env.prompts.answers = {Answer::Ok};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{471, 472}));
    EXPECT_TRUE(fs::exists(ViewsFolder("RFID") / "Lab.xml"));
    EXPECT_EQ(list->count(), 2);

    // The entry whose name holds the read-only text deletes its own file, not Shelf.xml.
    WriteView("RFID", QStringLiteral("Shelf"));
    ClickEntry(*list, 1);
    env.prompts.answers = {Answer::Ok};
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(ViewsFolder("RFID") / (QStringLiteral("Shelf") + ReadOnlyMark() + QStringLiteral(".xml")).toStdString()));
    EXPECT_TRUE(fs::exists(ViewsFolder("RFID") / "Shelf.xml"));
}

TEST_F(ViewDialogs, NoViewsGives467AndAFileInPlaceOfTheFolder468)
{
    EXPECT_FALSE(CViewOpen::HasSavedViews());
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{467});

    // The dialog opened anyway lists nothing and keeps OK disabled.
    {
        // Braces are needed: with parentheses this line would declare a function taking two
        // parameters instead of creating a dialog.
        CSpectrumViewOpen dialog{QString(), QString()};
        dialog.show();
        EXPECT_EQ(Control<QListWidget>(dialog, 1012)->count(), 0);
        EXPECT_FALSE(Control<QPushButton>(dialog, 1)->isEnabled());
    }
    // The record was not cleared, so it holds the 467 from HasSavedViews and a second one from the
    // dialog itself.
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{467, 467}));

    fs::remove_all(ViewsFolder("RFID"));
    // Opening for writing creates an empty file under the folder's name, and the temporary QFile
    // closes it at the end of the statement. A file in that place stops root too, which mode bits
    // would not.
    QFile(QString::fromStdString(ViewsFolder("RFID").string())).open(QIODevice::WriteOnly);
    env.prompts.asked.clear();
    EXPECT_FALSE(CViewOpen::HasSavedViews());
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{468});
}

TEST_F(ViewDialogs, HelpButtonsAndF1ShowTheirTopics)
{
    WriteThreeViews();
    CSpectrumViewOpen open{QString(), QString()};
    open.show();
    QTest::mouseClick(Control<QPushButton>(open, 1011), Qt::LeftButton);
    open.activateWindow();
    // Qt fires shortcuts in the active window, so F1 has to wait until activation has really
    // happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
    QTest::keyClick(&open, Qt::Key_F1);
    open.close();
    CSpectrumViewSave save{QString(), QString()};
    save.show();
    QTest::mouseClick(Control<QPushButton>(save, 1014), Qt::LeftButton);
    save.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&save));
    QTest::keyClick(&save, Qt::Key_F1);
    // Each dialog reports its topic twice, first from the button and then from F1: 10 for open, 9
    // for save.
    EXPECT_EQ(helpTopics, (std::vector<int>{10, 10, 9, 9}));
}

TEST_F(ViewDialogs, SaveStartsOnTheCurrentViewAndTakesATypedName)
{
    WriteThreeViews();
    // The first argument is the current view and the second the default. Both are Office, so row 1
    // is selected, its name is in the edit and the box is checked.
    CSpectrumViewSave dialog(QStringLiteral("Office"), QStringLiteral("Office"));
    ASSERT_TRUE(dialog.HasForm());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), StringTable::Instance().Text(521));
    auto* list = Control<QListWidget>(dialog, 1016);
    auto* edit = Control<QLineEdit>(dialog, 1013);
    auto* check = Control<QCheckBox>(dialog, 1015);
    auto* ok = Control<QPushButton>(dialog, 1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("Office"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(ok->isEnabled());
    viewstest::SavePicture(dialog, "save");

    // Choosing an entry puts its pure name into the edit.
    ClickEntry(*list, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Lab"));
    EXPECT_FALSE(check->isChecked());
    edit->clear();
    EXPECT_FALSE(ok->isEnabled());
    // The typed name has two spaces before and one after, and GetName gives "Bench 2": the ends
    // are trimmed while the inner space stays.
    QTest::keyClicks(edit, QStringLiteral("  Bench 2 "));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Bench 2"));
    // The default takes the trimmed name too, although no such view is saved yet.
    EXPECT_EQ(dialog.GetDefaultName(), QStringLiteral("Bench 2"));
    EXPECT_TRUE(env.prompts.asked.empty());
}

TEST_F(ViewDialogs, SaveOverTheCurrentViewIsSilentOverAnotherAsksOverAReadOnlyOneGives540)
{
    WriteThreeViews();
    {
        CSpectrumViewSave dialog(QStringLiteral("Office"), QStringLiteral("Office"));
        dialog.show();
        // Unchecked on the default view: the default is cleared.
        QTest::mouseClick(Control<QCheckBox>(dialog, 1015), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetName(), QStringLiteral("Office"));
        EXPECT_EQ(dialog.GetDefaultName(), QString());
        EXPECT_TRUE(env.prompts.asked.empty());
    }
    // Over another saved view: asked first; No keeps the dialog, Yes replaces.
    for (const ShellPrompts::Answer answer : {ShellPrompts::Answer::No, ShellPrompts::Answer::Yes}) {
        CSpectrumViewSave over(QStringLiteral("Lab"), QString());
        over.show();
        env.prompts.asked.clear();
        env.prompts.answers = {answer};
        Control<QLineEdit>(over, 1013)->setText(QStringLiteral("Office"));
        QTest::mouseClick(Control<QPushButton>(over, 1), Qt::LeftButton);
        EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{3099});
        // Both sides are false for No and true for Yes, so one line checks both outcomes.
        EXPECT_EQ(over.result() == QDialog::Accepted, answer == ShellPrompts::Answer::Yes);
    }
    env.prompts.asked.clear();
    CSpectrumViewSave dialog{QString(), QString()};
    dialog.show();
    // Lab exists and is read-only. The refusal 540 comes alone, without the question about
    // replacing that a writable view gets.
    ClickEntry(*Control<QListWidget>(dialog, 1016), 0);
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{540});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ViewDialogs, SaveRefusesNamesThatWouldLeaveTheFolderAndStays)
{
    CSpectrumViewSave dialog{QString(), QString()};
    dialog.show();
    auto* edit = Control<QLineEdit>(dialog, 1013);
    auto* ok = Control<QPushButton>(dialog, 1);
    EXPECT_FALSE(ok->isEnabled());
    const QString message700 = StringTable::Instance().Text(700);
    // The last name holds a null character. The explicit length of 3 keeps all of "a\0b"; without
    // it the text would end after "a", which is a harmless name.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x|y"),
                               QString::fromUtf16(u"a\0b", 3)}) {
        // Emptied for each name, so the comparison shows that one click gives exactly one message.
        ui->messages.clear();
        edit->setText(bad);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(ui->messages, QStringList{message700}) << bad.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << bad.toStdString();
    }
    // Three spaces are enough to enable OK, unlike an empty edit, but the trimmed name is empty
    // and gives 473. That is the first shell prompt here, since the bad names were reported
    // through the UI messages.
    edit->setText(QStringLiteral("   "));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{473});
    EXPECT_TRUE(dialog.isVisible());
    // None of the refused names left a file behind.
    EXPECT_TRUE(fs::is_empty(ViewsFolder("RFID")));
}

TEST_F(ViewDialogs, SaveDeletesAfterAskingAndEmptiesTheName)
{
    WriteThreeViews();
    CSpectrumViewSave dialog(QStringLiteral("Office"), QStringLiteral("Office"));
    dialog.show();
    env.prompts.answers = {Answer::Ok};
    // The current view is selected from the start, so Delete works without a click on the list.
    QTest::mouseClick(Control<QPushButton>(dialog, 1017), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(ViewsFolder("RFID") / "Office.xml"));
    EXPECT_EQ(Control<QListWidget>(dialog, 1016)->count(), 2);
    // The edit is emptied with the entry. If the old name stayed, OK would remain enabled and
    // could save the deleted view again.
    EXPECT_TRUE(Control<QLineEdit>(dialog, 1013)->text().isEmpty());
    EXPECT_FALSE(Control<QPushButton>(dialog, 1)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, 1017)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(dialog, 1015)->isChecked());
    EXPECT_EQ(dialog.GetDefaultName(), QString());

    ClickEntry(*Control<QListWidget>(dialog, 1016), 0);
    env.prompts.asked.clear();
    env.prompts.answers = {Answer::Ok};
    QTest::mouseClick(Control<QPushButton>(dialog, 1017), Qt::LeftButton);
    // The read-only rule matches the open dialog's: the question comes first, then the refusal,
    // and the file stays.
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{471, 472}));
    EXPECT_TRUE(fs::exists(ViewsFolder("RFID") / "Lab.xml"));
}

}  // namespace
