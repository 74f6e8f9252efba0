// The numeric rows in a shown grid: typing with Enter or leaving for another row, the arrow
// keys, the spin buttons (a click, a two-second hold), read-only rows, values from code.
#include "console-propgrid/DemoGrid.h"
#include "propgrid/NumericValueValidator.h"
#include "ui/propgrid/CPropGridSpinCtrl.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolTip>

#include <vector>

namespace {

using namespace propgrid_test;

class NumericItems : public GridTest {
protected:
    NumericItems() { BuildDemoGrid(grid, demo); }

    QLineEdit* Select(CPropGridItem* item)
    {
        ClickRow(item, PropGrid::kValueColumn);
        auto* edit = qobject_cast<QLineEdit*>(item->GetInplaceEdit());
        EXPECT_NE(edit, nullptr);
        return edit;
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The middle of the spin control's upper or lower half.
    static QPoint SpinButton(const CPropGridSpinCtrl& spin, bool up)
    {
        return {spin.width() / 2, up ? spin.height() / 4 : spin.height() * 3 / 4};
    }

    DemoGrid demo;
};

TEST_F(NumericItems, EnterTakesTheTypedNumberWithItsUnit)
{
    Show();
    QLineEdit* edit = Select(demo.centre);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("2.437 GHz"));
    Type(edit, QStringLiteral("2.45"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2450e6);
    EXPECT_EQ(edit->text(), QStringLiteral("2.45 GHz"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 1);

    // Beyond the range: held at the limit.
    Type(edit, QStringLiteral("2600 m"));
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2500e6);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 2);
    // Not a number: the value stays and its text comes back, and nothing is reported (the
    // panel would mark its view modified for a change that never happened).
    Type(edit, QStringLiteral("nan"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2500e6);
    EXPECT_EQ(edit->text(), QStringLiteral("2.5 GHz"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 2);
}

// What each kind of typed text gives in a frequency row (2400 to 2500 MHz) and a level row
// (-130 to 6 dBm): the value taken, reported only when it changed, and the note shown under the row
// (none, not a number, held to the range). The note is a tool tip: the focus stays in the row's edit.
TEST_F(NumericItems, TypedTextGivesAValueOrANote)
{
    enum class Note { None, NotANumber, HeldToTheRange, ForeignUnit };
    struct Case {
        const char* typed;
        double expected;
        Note note;
    };
    struct Row {
        CPropGridItemEditSpin* item;
        double start;
        std::vector<Case> cases;
    };
    const Row rows[] = {
        {demo.centre,
         2437e6,
         {{"2,45 GHz", 2450e6, Note::None},
          {"2.45 GHz", 2450e6, Note::None},
          {"2,45", 2450e6, Note::None},
          {"2450 MHz", 2450e6, Note::None},
          {"2 GHz", 2400e6, Note::HeldToTheRange},
          {"", 2437e6, Note::NotANumber},
          {"abc", 2437e6, Note::NotANumber},
          {"2;45", 2437e6, Note::NotANumber},
          {"-30 dBm", 2437e6, Note::ForeignUnit}}},
        {demo.reference,
         -20,
         {{"-30,5 dBm", -30.5, Note::None},
          {"-30.5", -30.5, Note::None},
          {"-200 dBm", -130, Note::HeldToTheRange},
          {"", -20, Note::NotANumber},
          {"dBm", -20, Note::NotANumber},
          {"2.4 GHz", -20, Note::ForeignUnit}}},
    };
    Show();
    for (const Row& row : rows) {
        for (const Case& c : row.cases) {
            SCOPED_TRACE(c.typed);
            row.item->SetDoubleValue(row.start);
            QToolTip::hideText();
            const int reportedBefore = log.Count(propgrid::kValueChanged, row.item);
            QLineEdit* edit = Select(row.item);
            ASSERT_NE(edit, nullptr);
            Type(edit, QString::fromUtf8(c.typed));
            if (*c.typed == '\0')
                edit->clear();
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_DOUBLE_EQ(row.item->GetDoubleValue(), c.expected);
            // A refused text is no change: the panel marks nothing modified.
            EXPECT_EQ(log.Count(propgrid::kValueChanged, row.item) - reportedBefore, c.expected != row.start ? 1 : 0);
            const QString note = QToolTip::isVisible() ? QToolTip::text() : QString();
            switch (c.note) {
            case Note::None:
                EXPECT_TRUE(note.isEmpty()) << note.toStdString();
                break;
            case Note::NotANumber:
                EXPECT_EQ(note, QStringLiteral("\"%1\" is not a number. The value stays %2.")
                                    .arg(QString::fromUtf8(c.typed), row.item->GetValue()));
                break;
            case Note::ForeignUnit:
                EXPECT_TRUE(note.startsWith(QStringLiteral("\"%1\" is not in ").arg(QString::fromUtf8(c.typed))))
                    << note.toStdString();
                EXPECT_TRUE(note.endsWith(QStringLiteral(", the unit of this field. The value stays %1.")
                                              .arg(row.item->GetValue())))
                    << note.toStdString();
                break;
            case Note::HeldToTheRange:
                EXPECT_TRUE(note.contains(QStringLiteral("lies outside"))) << note.toStdString();
                break;
            }
            // The grid has the keys again, on the same row.
            EXPECT_EQ(QApplication::focusWidget(), &grid);
            EXPECT_TRUE(row.item->IsSelected());
        }
    }
    QToolTip::hideText();
}

TEST_F(NumericItems, ANumberLeftByChoosingAnotherRowIsDropped)
{
    Show();
    QLineEdit* edit = Select(demo.centre);
    ASSERT_NE(edit, nullptr);
    Type(edit, QStringLiteral("2.41"));
    ClickRow(demo.span);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2437e6);
    EXPECT_EQ(demo.centre->GetValue(), QStringLiteral("2.437 GHz"));
    // Nothing changed, so nothing is reported.
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 0);
    EXPECT_EQ(demo.centre->GetInplaceEdit(), nullptr);
    // A number set while the row is not selected is ignored too.
    demo.centre->SetValue(QStringLiteral("2.42"));
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2437e6);
}

TEST_F(NumericItems, ArrowKeysStepSilentlyAndReportOnceWhenLetGo)
{
    Show();
    QLineEdit* edit = Select(demo.centre);
    ASSERT_NE(edit, nullptr);
    // Held: one step per key event, reported at the release.
    for (int i = 0; i < 3; ++i) {
        QTest::keyPress(edit, Qt::Key_Up);
    }
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2440e6);
    EXPECT_EQ(edit->text(), QStringLiteral("2.44 GHz"));
    EXPECT_EQ(demo.centre->GetStep(), 1e6);
    EXPECT_TRUE(log.events.empty());
    QTest::keyRelease(edit, Qt::Key_Up);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2439e6);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 2);

    // A row that reports every step: each step, then the release.
    edit = Select(demo.markerValue);
    ASSERT_NE(edit, nullptr);
    QTest::keyPress(edit, Qt::Key_Down);
    QTest::keyPress(edit, Qt::Key_Down);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.markerValue), 2);
    QTest::keyRelease(edit, Qt::Key_Down);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.markerValue), 3);
    EXPECT_DOUBLE_EQ(demo.markerValue->GetDoubleValue(), 2435e6);

    // At the end of the range a step, by key or button, moves nothing and reports nothing: the
    // rows that follow the value (a stop after its start) stay as they are.
    demo.centre->SetDoubleValue(demo.centre->GetMinimum());
    edit = Select(demo.centre);
    ASSERT_NE(edit, nullptr);
    const int reported = log.Count(propgrid::kValueChanged, demo.centre);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::mouseClick(demo.centre->GetSpinCtrl(), Qt::LeftButton, {}, SpinButton(*demo.centre->GetSpinCtrl(), false));
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), demo.centre->GetMinimum());
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), reported);
    // One step up from there is a change again.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), reported + 1);
}

TEST_F(NumericItems, TheSpinControlStandsAtTheRightOfTheSelectedRow)
{
    Show();
    EXPECT_EQ(demo.centre->GetSpinCtrl(), nullptr);
    QLineEdit* edit = Select(demo.centre);
    CPropGridSpinCtrl* spin = demo.centre->GetSpinCtrl();
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(spin->isVisible());
    const QRect row = grid.visualItemRect(demo.centre);
    EXPECT_EQ(spin->geometry().right(), row.right());
    EXPECT_EQ(spin->width(), CPropGridItemEditSpin::kSpinWidth);
    EXPECT_EQ(edit->geometry().right(), grid.ValueCellRect(*demo.centre).right() - CPropGridItemEditSpin::kSpinRoom);

    // A click: one step up, reported at the release; the focus stays in the edit.
    QTest::mouseClick(spin, Qt::LeftButton, {}, SpinButton(*spin, true));
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2438e6);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 1);
    QTest::mouseClick(spin, Qt::LeftButton, {}, SpinButton(*spin, false));
    EXPECT_DOUBLE_EQ(demo.centre->GetDoubleValue(), 2437e6);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.centre), 2);
    EXPECT_TRUE(edit->hasFocus());

    // Hidden when the row is left, shown again on its next selection.
    ClickRow(demo.span);
    EXPECT_FALSE(spin->isVisible());
    Select(demo.centre);
    EXPECT_TRUE(spin->isVisible());
}

TEST_F(NumericItems, HoldingTheSpinSpeedsUpSilentlyAndReportsOnceOnRelease)
{
    Show();
    demo.span->SetDoubleRange(0, 100e9, 20e6);
    ASSERT_NE(Select(demo.span), nullptr);
    CPropGridSpinCtrl* spin = demo.span->GetSpinCtrl();
    ASSERT_NE(spin, nullptr);
    QTest::mousePress(spin, Qt::LeftButton, {}, SpinButton(*spin, true));
    EXPECT_EQ(spin->StepsPerTick(), 1);
    // The hold itself is what is tested: its length is the wait.
    QElapsedTimer held;
    held.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.elapsed() >= 2000 && spin->StepsPerTick() == 5; }, 10000));
    EXPECT_TRUE(log.events.empty());
    QTest::mouseRelease(spin, Qt::LeftButton, {}, SpinButton(*spin, true));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, demo.span), 1);
    EXPECT_EQ(spin->StepsPerTick(), 1);
    // The press stepped at once, the repeat after it (1e6 a step in this range).
    EXPECT_GE(demo.span->GetDoubleValue(), 21e6);
}

TEST_F(NumericItems, StepsAndTrySetValueStayInTheRange)
{
    auto* time = new CPropGridItemEditSpin(QStringLiteral("Interval"), unitkind::kDurationUs, 0, 100, 50, 1);
    demo.amplitude->AddChildItem(time);
    time->SpinBy(1, false);
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 55);
    EXPECT_DOUBLE_EQ(time->GetStep(), 5);
    time->SpinBy(20, false);
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 100);
    time->SpinBy(-30, true);
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 0);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, time), 1);

    EXPECT_FALSE(time->TrySetValue(101, true));
    EXPECT_FALSE(time->TrySetValue(-0.5, true));
    EXPECT_TRUE(time->TrySetValue(12.5, false));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, time), 1);
    // Kept as given, though its text is rounded.
    EXPECT_TRUE(time->TrySetValue(33.3333, true));
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 33.3333);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, time), 2);

    // Values and ranges from code are not checked and report nothing.
    time->SetIntRange(10, 20, 50);
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 50);
    EXPECT_EQ(time->GetValue(), FormatValueByKind(unitkind::kDurationUs, 50));
    time->SpinBy(0, true);  // beyond the maximum: refused
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 50);
    time->SetIntValue(5);
    time->SpinBy(0, true);  // below the minimum: raised to it
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 10);
    // The minimum step is a floor.
    time->SetMinimumStep(8);
    time->SpinBy(1, false);
    EXPECT_DOUBLE_EQ(time->GetDoubleValue(), 18);
    EXPECT_DOUBLE_EQ(time->GetStep(), 8);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, time), 3);
}

TEST_F(NumericItems, AReadOnlySpinRowHasNoControlsAndRefusesSteps)
{
    Show();
    ClickRow(demo.bandwidth, PropGrid::kValueColumn);
    EXPECT_EQ(grid.GetSelectedItem(), demo.bandwidth);
    EXPECT_EQ(demo.bandwidth->GetInplaceEdit(), nullptr);
    EXPECT_EQ(demo.bandwidth->GetSpinCtrl(), nullptr);
    demo.bandwidth->SpinBy(-1, true);
    EXPECT_FALSE(demo.bandwidth->TrySetValue(100000, true));
    EXPECT_DOUBLE_EQ(demo.bandwidth->GetDoubleValue(), 156250);
    EXPECT_TRUE(log.events.empty());
    // Made writable while selected, it gets both; read-only again, both go.
    demo.bandwidth->SetReadOnly(false);
    ASSERT_NE(demo.bandwidth->GetSpinCtrl(), nullptr);
    EXPECT_TRUE(demo.bandwidth->GetSpinCtrl()->isVisible());
    EXPECT_NE(demo.bandwidth->GetInplaceEdit(), nullptr);
    demo.bandwidth->SetReadOnly(true);
    EXPECT_FALSE(demo.bandwidth->GetSpinCtrl()->isVisible());
    EXPECT_EQ(demo.bandwidth->GetInplaceEdit(), nullptr);
}

class RefuseAbove : public NumericValueValidator {
public:
    explicit RefuseAbove(double limit) : m_limit(limit) {}
    bool Accept(unsigned itemId, double value, bool) override
    {
        lastItem = itemId;
        return value <= m_limit;
    }
    unsigned lastItem = 0;

private:
    double m_limit;
};

TEST_F(NumericItems, AValidatorCanRefuseAValue)
{
    RefuseAbove validator(-10);
    demo.reference->SetID(209);
    demo.reference->SetValidator(&validator);
    Show();
    QLineEdit* edit = Select(demo.reference);
    ASSERT_NE(edit, nullptr);
    Type(edit, QStringLiteral("-5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(demo.reference->GetDoubleValue(), -20);
    EXPECT_EQ(validator.lastItem, 209U);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_FALSE(demo.reference->TrySetValue(-9, true));
    EXPECT_TRUE(demo.reference->TrySetValue(-11, true));
    EXPECT_DOUBLE_EQ(demo.reference->GetDoubleValue(), -11);
}

TEST_F(NumericItems, AResetWhileTheSpinIsHeldEndsCleanly)
{
    Show();
    ASSERT_NE(Select(demo.centre), nullptr);
    QPointer<CPropGridSpinCtrl> spin = demo.centre->GetSpinCtrl();
    QObject::connect(&grid, &PropGrid::notify, &grid, [this](int code, CPropGridItem*) {
        if (code == propgrid::kValueChanged) {
            grid.ResetContent();
        }
    });
    QTest::mousePress(spin, Qt::LeftButton, {}, SpinButton(*spin, true));
    QTest::mouseRelease(spin, Qt::LeftButton, {}, SpinButton(*spin, true));
    EXPECT_EQ(grid.topLevelItemCount(), 0);
    DeleteLaterNow();
    EXPECT_TRUE(spin.isNull());
}

}  // namespace
