// The console page: the interval's field, what each change broadcasts or restarts, the date
// formats and the controls of an idle sensor.
#include "SettingsTestEnv.h"

#include "settings/CSettingsConsole.h"
#include "settings/IntervalSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

namespace {

using settingstest::Click;
using settingstest::SettingsTest;

// These tests open the settings dialog on its console page and check what its controls do to the
// stored settings, the frame's broadcasts and the restart flag. The usual path is a click on a
// control, which marks the page modified, then a click on button 1117, which applies the change
// and clears the mark. The interval field is also tested alone, without a dialog. Settings, frame
// and sensor come from the base fixture and are shared by the dialogs a test opens, so loops reset
// what they compare, and the sensor's state is set before a dialog is opened.
class ConsolePage : public SettingsTest {
protected:
    CSettingsBaseDlg& Page(CSettings& dialog) { return *ShowPage(dialog, SettingsPageKind::Console); }
};

TEST_F(ConsolePage, IntervalFieldHoldsItsValueTo1Through60)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Typed over the selected text; "" is the text deleted.
    const Case cases[] = {{"75", "60"}, {"", "1"}, {"0", "1"}, {"12", "12"}, {"999999999999", "60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        IntervalSpinBox box;
        box.setValue(30);
        box.selectAll();
        // An empty string sends no keys at all, so the deletion needs a real Delete key.
        if (*c.typed == '\0') {
            QTest::keyClick(&box, Qt::Key_Delete);
        }
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        // The limits are applied while typing, without Enter or a change of focus: 75 already
        // reads 60, and an emptied field reads 1. The twelve nines do not fit in an int and must
        // still end at 60.
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box.value(), QString::fromLatin1(c.shown).toInt());
    }
    // Whole minutes only: a decimal separator (point or comma) is refused with a note.
    for (const char* separator : {",", "."}) {
        IntervalSpinBox box;
        box.setValue(30);
        box.selectAll();
        // Hides the note of the previous round, so a visible tooltip can only come from this
        // separator.
        QToolTip::hideText();
        QTest::keyClicks(&box, QStringLiteral("12") + QLatin1String(separator));
        EXPECT_EQ(box.text(), QStringLiteral("12"));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Enter a value from 1 to 60."));
    }
    QToolTip::hideText();
    IntervalSpinBox box;
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    box.setValue(1);
    // Stepping past either end stays there; the field does not wrap from 1 to 60 or back.
    box.stepDown();
    EXPECT_EQ(box.value(), 1);
    box.setValue(60);
    box.stepUp();
    EXPECT_EQ(box.value(), 60);
}

TEST_F(ConsolePage, ChangesBroadcastOrAskForARestart)
{
    struct Case {
        const char* name;
        int control;  // clicked
        QStringList broadcasts;
        bool restart;
    };
    const Case cases[] = {
        {"white plot", 1156, {"white plot"}, false},
        {"keep the current view", 1151, {}, false},
        {"unknown-AP default", 1154, {}, true},
        {"pre-record buffer", 2051, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the flag and the recorded calls outlast a dialog, so without this reset a row would
        // see the results of earlier ones.
        Settings().SetRestartRequired(false);
        frame.calls.clear();
        auto dialog = Open();
        CSettingsBaseDlg& page = Page(*dialog);
        Click(Control<QAbstractButton>(page, c.control));
        EXPECT_TRUE(page.IsModified());
        Click(Control<QPushButton>(page, 1117));
        EXPECT_FALSE(page.IsModified());
        EXPECT_EQ(frame.calls, c.broadcasts);
        EXPECT_EQ(Settings().GetRestartRequired(), c.restart);
    }
    // Each row changed a different setting, so after the loop all four must still hold; a later
    // apply may not undo an earlier one.
    EXPECT_EQ(Settings().GetShowWhitePlot(), 1);
    EXPECT_EQ(Settings().GetKeepCurrentView(), 1);
    EXPECT_EQ(Settings().GetDefaultToUnknownAP(), 1);
    EXPECT_EQ(Settings().GetFifoEnabled(), true);
}

TEST_F(ConsolePage, DateFormats)
{
    const QStringList patterns = CSettingsConsole::DatePatterns();
    ASSERT_EQ(patterns.size(), 4);
    EXPECT_EQ(patterns[0], QStringLiteral("%c"));
    // A pattern that matches none shows line 0 and stays unless the combo is touched.
    Settings().SetDateFormats(QStringLiteral("%H.%M"));
    auto dialog = Open();
    CSettingsBaseDlg& page = Page(*dialog);
    auto* combo = Control<QComboBox>(page, 1082);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Each line is today at 16:00:00.
    EXPECT_TRUE(combo->itemText(3).endsWith(QStringLiteral(" 16:00:00"))) << combo->itemText(3).toStdString();
    EXPECT_TRUE(combo->itemText(1).contains(QStringLiteral("04:00:00 PM"))) << combo->itemText(1).toStdString();
    Click(Control<QRadioButton>(page, 1156));
    Click(Control<QPushButton>(page, 1117));
    EXPECT_EQ(Settings().GetDateFormats(), QStringLiteral("%H.%M"));

    combo->setCurrentIndex(3);
    // Setting the index from code does not emit activated in Qt, only a user's choice does, so the
    // signal is sent by hand.
    emit combo->activated(3);
    Click(Control<QPushButton>(page, 1117));
    EXPECT_EQ(Settings().GetDateFormats(), patterns[3]);
    // The calls of both applies are collected here: the first sent only the plot change, the
    // second only the date format.
    EXPECT_EQ(frame.calls, (QStringList{"white plot", "date format"}));

    // A stored pattern shows its line.
    auto again = Open();
    EXPECT_EQ(Control<QComboBox>(Page(*again), 1082)->currentIndex(), 3);
}

TEST_F(ConsolePage, AnIdleSensorLeavesOnlyThePlotColoursAndTheDateFormat)
{
    // With the pre-record buffer off, the interval 1199 would be disabled anyway. Turning it on
    // makes the idle sensor the reason.
    Settings().SetFifoEnabled(true);
    sensor.state = testcommon::ScriptedSensorControl::kIdle;
    auto dialog = Open();
    CSettingsBaseDlg& page = Page(*dialog);
    for (const int id : {1152, 1151, 1153, 1154, 2051, 1199}) {
        EXPECT_FALSE(Control<QWidget>(page, id)->isEnabled()) << id;
    }
    for (const int id : {1155, 1156, 1082, 1, 2, 1062}) {
        EXPECT_TRUE(Control<QWidget>(page, id)->isEnabled()) << id;
    }

    // Live: the interval follows the pre-record check.
    sensor.state = testcommon::ScriptedSensorControl::kLive;
    auto live = Open();
    CSettingsBaseDlg& livePage = Page(*live);
    EXPECT_TRUE(Control<QWidget>(livePage, 1199)->isEnabled());
    // The box starts checked because the buffer was enabled above, so this click clears it and the
    // interval goes grey.
    Click(Control<QCheckBox>(livePage, 2051));
    EXPECT_FALSE(Control<QWidget>(livePage, 1199)->isEnabled());
}

}  // namespace
