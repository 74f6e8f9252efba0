// Typing, pasting and leaving the two number boxes, and the summary that follows them.
#include "halvick-window/WindowFixture.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace halvick::test {
namespace {

TEST_F(WindowTest, TypedKeysPassTheBoxFilters)
{
    ASSERT_TRUE(open());
    showActive();
    for (QLineEdit* box : {frequency(), runLength()}) {
        // The keys go in one by one through the box's key handling, which drops the letters, the
        // comma and the minus sign.
        typeInto(box, QStringLiteral("a12.5a,-e"));
        EXPECT_EQ(box->text(), "12.5");
        // The cursor stands at the end after typing, so Left puts it before the 5.
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Backspace);  // the "." before the 5
        EXPECT_EQ(box->text(), "125");
        QTest::keyClick(box, Qt::Key_Home);  // blocked: the cursor stays before the 5
        // Delete takes the 5. Had Home moved the cursor, it would take the 1 and leave 25.
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), "12");
        QTest::keyClick(box, Qt::Key_A);
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->text(), "12");
    }
    EXPECT_EQ(label("lblSummary")->text(), "Make calculations for a product with a run-length of 12 feet at 12 MHz...");
}

TEST_F(WindowTest, PastedFrequencyIsCheckedOnLeaving)
{
    ASSERT_TRUE(open());
    showActive();
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    frequency()->setFocus();
    // Pasting gets past the key filters, which is how a letter can stand in the box. Ctrl+A first
    // makes the paste replace the old text.
    QTest::keyClick(frequency(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(frequency(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(frequency()->text(), "12a");
    // Text that does not read as a number counts as 0 in the summary.
    EXPECT_TRUE(label("lblSummary")->text().endsWith(QStringLiteral("at 0 MHz...")));

    QTest::keyClick(frequency(), Qt::Key_Tab);
    // The message and the return of the focus may come through the event loop, so both are waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Only numbers can be entered for frequency.")});
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == frequency(); }));
    EXPECT_EQ(frequency()->text(), "12a");

    // Once mended, leaving passes quietly.
    typeInto(frequency(), QStringLiteral("12"));
    QTest::keyClick(frequency(), Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() != frequency(); }));
    // Gives a late second message the chance to arrive before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(WindowTest, LeavingAnEmptyBoxPutsZero)
{
    ASSERT_TRUE(open());
    showActive();
    for (QLineEdit* box : {runLength(), frequency()}) {
        typeInto(box, QString());
        EXPECT_EQ(box->text(), "");
        QTest::keyClick(box, Qt::Key_Tab);
        // The zero is put in on leaving, so the text is read after the focus has moved.
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }));
        EXPECT_EQ(box->text(), "0");
    }
    EXPECT_EQ(label("lblSummary")->text(), "Make calculations for a product with a run-length of 0 feet at 0 MHz...");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WindowTest, SummaryFollowsTheList)
{
    ASSERT_TRUE(open());
    showActive();
    // The 100 feet and 0 MHz expected below are the values the window starts with.
    selectProduct(QStringLiteral("CX 50-5 PTFE"));
    EXPECT_EQ(label("lblSummary")->text(),
              "Make calculations for CX 50-5 PTFE with a run-length of 100 feet at 0 MHz...");
    products()->setFocus();
    // Moves to the row above, so the summary must follow the keyboard as it follows a click.
    QTest::keyClick(products(), Qt::Key_Up);
    EXPECT_EQ(label("lblSummary")->text(),
              "Make calculations for CX 50-10 Foam PE with a run-length of 100 feet at 0 MHz...");
}

} // namespace
} // namespace halvick::test
