// The rows with embedded forms: made on the first paint, laid out over the value cell, what a
// user's click reports, what code changes silently, read-only and locked states, a missing form.
#include "console-propgrid/DemoGrid.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/forms/LanguageResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace propgrid_test;

// Every test gets its own fixture, and so a fresh grid, so switches and clicks made in one test
// can't leak into another. Tests reach a row's embedded controls by numeric id and type, which
// works only once Show() has painted the row.
class EmbeddedItems : public GridTest {
protected:
    EmbeddedItems() { BuildDemoGrid(grid, demo); }

    // A null control fails the test but leaves only this helper, so the caller's remaining lines
    // still run.
    void Click(QWidget* control)
    {
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // The rows belong to the grid, and ResetContent() deletes them, so these pointers must not be
    // followed after a reset.
    DemoGrid demo;
};

TEST_F(EmbeddedItems, FormsAreMadeOnTheFirstPaintOverTheValueCell)
{
    EXPECT_EQ(Form(demo.trace), nullptr);
    Show();
    // The list type is spelled out because the rows are of different item classes, and a plain
    // braced list would have no common pointer type to deduce.
    for (CPropGridItem* item : std::initializer_list<CPropGridItem*>{demo.frequency, demo.amplitude, demo.resolution,
                                                                      demo.trace, demo.marker, demo.tools,
                                                                      demo.actions, demo.hover}) {
        QWidget* form = Form(item);
        ASSERT_NE(form, nullptr) << item->GetCaption().toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->geometry(), grid.ValueCellRect(*item));
        EXPECT_EQ(form->palette().color(QPalette::Window), grid.BackColor());
    }
    // The on/off halves leave room for the colour button.
    const int width = Form(demo.trace)->width();
    // Integer division: a 201-pixel form gives (201 - 40) / 2 = 80, so "on" covers 0 to 79, "off"
    // starts at 80 and the colour button at 160. The odd pixel goes to the colour button.
    const int half = (width - 40) / 2;
    EXPECT_EQ(Control<QRadioButton>(demo.trace, 1049)->geometry(), QRect(0, 0, half, Form(demo.trace)->height()));
    EXPECT_EQ(Control<QRadioButton>(demo.trace, 1050)->geometry().left(), half);
    const QRect colour = Control<QPushButton>(demo.trace, 1051)->geometry();
    EXPECT_EQ(colour.left(), 2 * half);
    // QRect::right() is left + width - 1, so width - 3 leaves two free pixels at the form's right
    // edge.
    EXPECT_EQ(colour.right(), width - 3);
    EXPECT_TRUE(Control<QPushButton>(demo.trace, 1051)->isVisible());
    // The marker row's form has the colour button too, but keeps it hidden.
    EXPECT_FALSE(Control<QPushButton>(demo.marker, 1051)->isVisible());
    // Drawing alone reports nothing.
    EXPECT_TRUE(log.events.empty());
}

TEST_F(EmbeddedItems, OnOffReportsOnlyAUserSwitchAndTheColourButton)
{
    Show();
    QRadioButton* on = Control<QRadioButton>(demo.trace, 1049);
    QRadioButton* off = Control<QRadioButton>(demo.trace, 1050);
    ASSERT_TRUE(on->isChecked());
    Click(on);  // already on
    EXPECT_TRUE(log.events.empty());
    Click(off);
    EXPECT_EQ(demo.trace->GetOn(), 0);
    // One switch changes both radios, one going off and the other on, yet it must arrive as a
    // single report.
    EXPECT_EQ(log.Count(propgrid::kEditorChanged, demo.trace), 1);
    Click(Control<QPushButton>(demo.trace, 1051));
    EXPECT_EQ(log.Count(propgrid::kFirstButton, demo.trace), 1);
    // From code: the radios follow, nothing is reported.
    demo.trace->SetOn(1);
    EXPECT_TRUE(on->isChecked());
    demo.trace->SetOn(0);
    EXPECT_TRUE(off->isChecked());
    // The two events are the switch and the colour click above; a report from either SetOn call
    // would raise the total.
    EXPECT_EQ(log.events.size(), 2U);
}

TEST_F(EmbeddedItems, LockedRadiosStayDisabledWhateverTheReadOnlyState)
{
    // The lock is set before the form exists, so the row has to remember it and apply it when the
    // radios are made.
    demo.hover->SetOnOffReadOnly(true);
    Show();
    QRadioButton* on = Control<QRadioButton>(demo.hover, 1049);
    QRadioButton* off = Control<QRadioButton>(demo.hover, 1050);
    EXPECT_FALSE(on->isEnabled());
    // Making the row writable refreshes the controls, and that must not lift the separate lock.
    // The radios are enabled only when the row is both writable and unlocked.
    demo.hover->SetReadOnly(false);
    EXPECT_FALSE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    demo.hover->SetOnOffReadOnly(false);
    EXPECT_TRUE(on->isEnabled());
    // Read-only disables the radios and the colour button; unlocking a read-only row keeps them.
    demo.trace->SetReadOnly(true);
    EXPECT_FALSE(Control<QRadioButton>(demo.trace, 1049)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(demo.trace, 1051)->isEnabled());
    demo.trace->SetOnOffReadOnly(false);
    EXPECT_FALSE(Control<QRadioButton>(demo.trace, 1049)->isEnabled());
    demo.trace->SetReadOnly(false);
    // The colour button has a switch of its own: with the row writable again the radios come back
    // while the button stays disabled.
    demo.trace->EnableColor(false);
    EXPECT_TRUE(Control<QRadioButton>(demo.trace, 1049)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(demo.trace, 1051)->isEnabled());
}

TEST_F(EmbeddedItems, ButtonsStandByTheirTextsAndReportTheirCodes)
{
    Show();
    // One text: one 60-pixel button at the right; the second is hidden.
    QPushButton* single = Control<QPushButton>(demo.amplitude, 1052);
    const int width = Form(demo.amplitude)->width();
    // In a form 200 wide and 20 high this is x 140, y 1, 60 wide and 18 high: flush right, with
    // one pixel free above and below.
    EXPECT_EQ(single->geometry(), QRect(width - 60, 1, 60, Form(demo.amplitude)->height() - 2));
    EXPECT_FALSE(Control<QPushButton>(demo.amplitude, 1053)->isVisible());
    Click(single);
    EXPECT_EQ(log.Count(propgrid::kFirstButton, demo.amplitude), 1);

    QPushButton* first = Control<QPushButton>(demo.actions, 1052);
    QPushButton* second = Control<QPushButton>(demo.actions, 1053);
    EXPECT_EQ(first->geometry().left(), 0);
    EXPECT_EQ(second->geometry().left(), Form(demo.actions)->width() - 60);
    EXPECT_EQ(first->text(), QStringLiteral("Reset"));
    EXPECT_EQ(second->text(), QStringLiteral("Apply"));
    Click(first);
    Click(second);
    EXPECT_EQ(log.Count(propgrid::kFirstButton, demo.actions), 1);
    EXPECT_EQ(log.Count(propgrid::kSecondButton, demo.actions), 1);

    demo.actions->EnableButtons(false);
    EXPECT_FALSE(first->isEnabled());
    // Enabled again first, so that the disabled state checked next can come only from read-only.
    demo.actions->EnableButtons(true);
    demo.actions->SetReadOnly(true);
    EXPECT_FALSE(second->isEnabled());
    // New texts: the second gone, the first moves to the right.
    demo.actions->SetButtonTexts(QStringLiteral("Only"), QString());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->geometry().left(), Form(demo.actions)->width() - 60);
}

TEST_F(EmbeddedItems, ACheckReportsClicksButNotCode)
{
    Show();
    // Id 1053 is also the second push button in the button rows. Ids need to be unique only within
    // one form, so a lookup takes the row as well as the id.
    QCheckBox* box = Control<QCheckBox>(demo.resolution, 1053);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Auto"));
    // On the box itself: the control spans the cell, its text is short.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(demo.resolution->GetCheck(), 0);
    EXPECT_EQ(log.Count(propgrid::kEditorChanged, demo.resolution), 1);
    demo.resolution->SetCheck(1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(log.events.size(), 1U);
    demo.resolution->SetReadOnly(true);
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(EmbeddedItems, AComboOutsideItsEntriesShowsAndReportsEntryZero)
{
    // With two entries the valid indexes are 0 and 1, so -1 and 5 miss on either side.
    auto* below = new CPropGridItemCombo(QStringLiteral("Below"), -1, {QStringLiteral("a"), QStringLiteral("b")});
    auto* beyond = new CPropGridItemCombo(QStringLiteral("Beyond"), 5, {QStringLiteral("a"), QStringLiteral("b")});
    grid.AddCategory(below);
    grid.AddCategory(beyond);
    // The index is kept as given until the form is made; after Show() the row itself holds 0, not
    // just the list.
    EXPECT_EQ(below->GetCurSel(), -1);
    Show();
    for (CPropGridItemCombo* item : {below, beyond}) {
        QComboBox* list = Control<QComboBox>(item, 1054);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(item->GetCurSel(), 0);
    }
    // The user's choice is stored and reported; a later SetCurSel stores only.
    QComboBox* list = Control<QComboBox>(demo.frequency, 1054);
    EXPECT_EQ(list->geometry().topLeft(), QPoint(0, 1));
    EXPECT_EQ(list->width(), Form(demo.frequency)->width());
    // A closed list keeps its value under the arrow keys; a choice made in it reports.
    list->setFocus();
    // The list stands at entry 0, so Down, End or Page Down would move it if the keys got through.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(list, key);
    EXPECT_EQ(demo.frequency->GetCurSel(), 0);
    EXPECT_EQ(log.Count(propgrid::kEditorChanged, demo.frequency), 0);
    // Setting the index on the widget itself stands in for the user's choice: the row hears the
    // list's change and stores and reports it.
    list->setCurrentIndex(1);
    EXPECT_EQ(demo.frequency->GetCurSel(), 1);
    EXPECT_EQ(log.Count(propgrid::kEditorChanged, demo.frequency), 1);
    demo.frequency->SetCurSel(2);
    EXPECT_EQ(demo.frequency->GetCurSel(), 2);
    // Unlike SetOn and SetCheck, which move their controls, SetCurSel leaves the open form's list
    // where it was: the row holds 2 while the list shows 1.
    EXPECT_EQ(list->currentIndex(), 1);
    // The log covers the whole grid, so a total of one also shows that correcting the two
    // out-of-range rows reported nothing.
    EXPECT_EQ(log.events.size(), 1U);
}

TEST_F(EmbeddedItems, ToolsReportTheirCodesWhileWritable)
{
    Show();
    auto* strip = Control<CToolCtrl>(demo.tools, 2055);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->ButtonCount(), propgrid::kToolCount);
    for (int tool = 0; tool < propgrid::kToolCount; ++tool) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->HighlightRect(tool).center());
        // The code is kFirstTool plus the button's index, so the order of the strip's buttons must
        // match the order of the tool codes.
        EXPECT_EQ(log.Count(propgrid::kFirstTool + tool, demo.tools), 1) << tool;
    }
    QTest::mouseMove(strip, strip->HighlightRect(0).center());
    EXPECT_EQ(strip->HotToolTip(), QStringLiteral("Marker to the highest peak"));
    demo.tools->SetReadOnly(true);
    EXPECT_FALSE(strip->IsButtonEnabled(4));
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->HighlightRect(4).center());
    // Five events are one for each tool clicked in the loop; the click on the disabled last button
    // adds none.
    EXPECT_EQ(log.events.size(), 5U);
}

TEST_F(EmbeddedItems, ReadOnlyBeforeTheFirstPaintHolds)
{
    // No controls exist yet, so each row must keep the state itself and apply it when its form is
    // made.
    demo.tools->SetReadOnly(true);
    demo.resolution->SetReadOnly(true);
    demo.frequency->SetReadOnly(true);
    demo.actions->SetReadOnly(true);
    Show();
    EXPECT_FALSE(Control<CToolCtrl>(demo.tools, 2055)->IsButtonEnabled(0));
    EXPECT_FALSE(Control<QCheckBox>(demo.resolution, 1053)->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(demo.frequency, 1054)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(demo.actions, 1052)->isEnabled());
}

TEST_F(EmbeddedItems, WithoutItsFormARowShowsItsValueText)
{
    // The current resources are shared by the whole process, so they are put back below for the
    // tests that follow. An ASSERT failing in between would skip that.
    const LanguageResources english = LanguageResources::Current();
    LanguageResources::SetCurrent(LanguageResources(QStringLiteral("/no-such-language")));
    demo.trace->SetValue(QStringLiteral("on"));
    Show();
    EXPECT_EQ(Form(demo.trace), nullptr);
    EXPECT_EQ(Form(demo.tools), nullptr);
    LanguageResources::SetCurrent(english);
    // Tried once: the row keeps its text.
    Paint();
    // The failed attempt is remembered: neither the restored resources nor another paint brings
    // the form back. SetOn below must therefore work with no radios to update.
    EXPECT_EQ(Form(demo.trace), nullptr);
    demo.trace->SetOn(1);
    EXPECT_EQ(demo.trace->GetOn(), 1);
}

TEST_F(EmbeddedItems, ARowResetFromItsOwnClickIsNotTouchedAgain)
{
    Show();
    // The handler runs inside the button's own click, so the row and its form are dropped while
    // the button is still on the call stack.
    QObject::connect(&grid, &PropGrid::notify, &grid, [this](int code, CPropGridItem*) {
        if (code == propgrid::kFirstButton) {
            grid.ResetContent();
        }
    });
    // A QPointer turns null when the widget is destroyed, which lets the end of the test tell a
    // hidden form from a deleted one.
    QPointer<QWidget> form = Form(demo.actions);
    Click(Control<QPushButton>(demo.actions, 1052));
    EXPECT_EQ(grid.topLevelItemCount(), 0);
    // The form is hidden at once but still exists, because its deletion is deferred until the
    // click has unwound. DeleteLaterNow() then carries it out.
    EXPECT_FALSE(form->isVisible());
    DeleteLaterNow();
    EXPECT_TRUE(form.isNull());
}

}  // namespace
