// The scale and progress dialogs on their forms (English language tree) with real key and mouse
// events: the scale dialog keeps bad lengths with message 831 and the text selected; the progress
// dialog follows the percentages and ends accepted or cancelled.
#include "map/MapStringIds.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "support/StringTable.h"

#include "common/EnglishLanguageTree.h"
#include "common/ScriptedPrompts.h"
#include "common/TestPictures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The scripted prompts installed for the case's length.
class InstalledPrompts {
public:
    // The address of the former prompts is taken before the body installs the new ones; the other
    // way round, the destructor would put back its own dying object.
    InstalledPrompts() : m_before(&ShellPrompts::Installed()) { ShellPrompts::Install(&prompts); }
    ~InstalledPrompts() { ShellPrompts::Install(m_before); }
    testcommon::ScriptedPrompts prompts;

private:
    // Borrowed, not owned: the former prompts must outlive this object.
    ShellPrompts* m_before;
};

}  // namespace

TEST(MapDialogs, ScaleKeepsBadLengths)
{
    // Declared ahead of the dialog so that it is loaded when the dialog is built and outlives it.
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    InstalledPrompts installed;
    CDlgScale dialog(true);
    ASSERT_NE(dialog.DistanceEdit(), nullptr);
    ASSERT_EQ(dialog.ModelList()->count(), CDlgScale::kModelCount);
    dialog.resize(320, 190);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Zero, a negative number, a word and an empty field each have to leave the dialog open. For
    // the empty text the selection is empty too.
    for (const char* text : {"0", "-3", "x", ""}) {
        dialog.DistanceEdit()->setText(QString::fromLatin1(text));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << text;
        EXPECT_EQ(dialog.DistanceEdit()->selectedText(), QString::fromLatin1(text)) << text;
    }
    // One question for each of the four texts, all with the same message id; a second prompt for
    // one text would lengthen the list.
    EXPECT_EQ(installed.prompts.AskedIds(), (std::vector<int>(4, maptext::kDistanceNeeded)));

    dialog.DistanceEdit()->setText("12.5");
    dialog.ModelList()->setCurrentIndex(2);
    test_pictures::Picture(dialog, "views-map", "scale-dialog");
    // Return is typed into the field instead of calling accept(), so this also covers the way from
    // the key to acceptance.
    QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.Distance(), 12.5f);
    EXPECT_TRUE(dialog.Feet());
    EXPECT_EQ(dialog.ModelIndex(), 2);
    // The model names have consecutive string ids, so index 2 is read from kFirstModel + 2.
    EXPECT_EQ(dialog.ModelName(), StringTable::Instance().Text(maptext::kFirstModel + 2));
}

TEST(MapDialogs, ProgressFollowsTheReading)
{
    EnglishLanguageTree language;
    struct Case {
        int status;
        QDialog::DialogCode result;
    };
    // Status 0 means success and any other value tried here, 3, a failure. Each case gets a new
    // dialog because the previous one has already ended.
    for (const Case& c : {Case{0, QDialog::Accepted}, Case{3, QDialog::Rejected}}) {
        CDlgProgress dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (int percent = 0; percent <= 90; percent += 30) {
            dialog.OnProgress(percent, 0);
            EXPECT_EQ(dialog.Position(), percent);
            EXPECT_EQ(dialog.PercentText(), QString::number(percent) + "%");
        }
        if (c.status == 0)
            test_pictures::Picture(dialog, "views-map", "progress-dialog");
        // Enter does not end the reading.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // kDone takes the place of a percentage; with it the status decides between accepted and
        // rejected, and the dialog closes itself.
        dialog.OnProgress(ReadingProgress::kDone, c.status);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.Failed(), c.status != 0);
    }
    CDlgProgress escaped;
    escaped.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&escaped));
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
    // Escape and a failed reading both give Rejected, so Failed() is what tells a cancelled
    // reading from a failed one.
    EXPECT_FALSE(escaped.Failed());
}
