// The row base: captions and values by id, the bound string, the in-place edit, value-change
// notifications, drop-down rows and rows deleted by a reset.
#include "common/ListKeys.h"
#include "console-propgrid/PropGridFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

using namespace propgrid_test;

constexpr int kMissingString = 990299;

class ItemTest : public GridTest {
protected:
    ItemTest()
    {
        category = grid.AddCategory(new CPropGridItem(QStringLiteral("General")));
        text = category->AddChildItem(new CPropGridItem(kCaption, QStringLiteral("first"), &bound));
        other = category->AddChildItem(new CPropGridItem(QStringLiteral("Other"), QStringLiteral("x")));
        category->setExpanded(true);
    }
    QLineEdit* Edit(CPropGridItem* item) const { return qobject_cast<QLineEdit*>(item->GetInplaceEdit()); }

    QString bound = QStringLiteral("bound");
    CPropGridItem* category;
    CPropGridItem* text;
    CPropGridItem* other;
};

TEST_F(ItemTest, CaptionsAndValuesComeFromTheStringTable)
{
    // A bound string gives the first value text.
    EXPECT_EQ(text->GetCaption(), QStringLiteral("Centre"));
    EXPECT_EQ(text->GetValue(), QStringLiteral("bound"));
    EXPECT_EQ(CPropGridItem(kMissingString).GetCaption(), QString());

    text->SetCaptionFromId(kValueText);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("Peak"));
    text->SetValueFromId(kValueText);
    EXPECT_EQ(text->GetValue(), QStringLiteral("Peak"));
    EXPECT_EQ(bound, QStringLiteral("Peak"));
    // A missing id empties the value, and the bound string with it.
    text->SetValueFromId(kMissingString);
    EXPECT_EQ(text->GetValue(), QString());
    EXPECT_EQ(bound, QString());
}

TEST_F(ItemTest, SetValueReachesTheBoundStringTheCellAndAnOpenEdit)
{
    Show();
    // No edit yet: the cell repaints with the new text.
    ASSERT_EQ(text->GetInplaceEdit(), nullptr);
    text->SetValue(QStringLiteral("second"));
    EXPECT_EQ(bound, QStringLiteral("second"));
    EXPECT_EQ(grid.indexFromItem(text, PropGrid::kValueColumn).data().toString(), QStringLiteral("second"));

    grid.setCurrentItem(text);
    ASSERT_NE(Edit(text), nullptr);
    EXPECT_EQ(Edit(text)->text(), QStringLiteral("second"));
    text->SetValue(QStringLiteral("third"));
    EXPECT_EQ(Edit(text)->text(), QStringLiteral("third"));
    // Code alone reports nothing.
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ItemTest, EveryValueChangeReportsExactlyOnce)
{
    text->OnValueChanged(QStringLiteral("a"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 1);
    text->OnValueChanged(QStringLiteral("a"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 2);
    EXPECT_EQ(bound, QStringLiteral("a"));
    ASSERT_EQ(log.events.size(), 2U);
}

TEST_F(ItemTest, TypedTextIsTakenOnEnterOrWhenAnotherRowIsChosenAndEscapeRestores)
{
    Show();
    ClickRow(text, PropGrid::kValueColumn);
    QLineEdit* edit = Edit(text);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("bound"));
    EXPECT_TRUE(log.events.empty());

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(text->GetValue(), QStringLiteral("typed"));
    EXPECT_EQ(bound, QStringLiteral("typed"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 1);
    // Enter again with the same text changes nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 1);

    // A text row takes what was typed when the user moves on.
    QTest::keyClicks(edit, QStringLiteral(" more"));
    ClickRow(other);
    QApplication::processEvents();
    EXPECT_EQ(text->GetValue(), QStringLiteral("typed more"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 2);
    EXPECT_EQ(text->GetInplaceEdit(), nullptr);
    EXPECT_NE(Edit(other), nullptr);
}

TEST_F(ItemTest, TypedTextIsTakenWhenTheFocusLeavesTheGrid)
{
    QWidget window;
    auto* outside = new QLineEdit(&window);
    grid.setParent(&window);
    grid.setGeometry(0, 30, 360, 300);
    window.resize(360, 330);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ClickRow(text, PropGrid::kValueColumn);
    QLineEdit* edit = Edit(text);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("!"));
    outside->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(text->GetValue(), QStringLiteral("bound!"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, text), 1);
    // The row stays selected with its edit.
    EXPECT_EQ(Edit(text), edit);
    grid.setParent(nullptr);
}

TEST_F(ItemTest, AnOwnerDrawnGridOffersEveryRowToItsOwner)
{
    grid.SetOwnerDrawn(true);
    std::vector<CPropGridItem*> offered;
    QObject::connect(&grid, &PropGrid::notify, &grid, [&](int code, CPropGridItem* item) {
        if (code != propgrid::kDrawRow) {
            return;
        }
        PropGridRowPaint* paint = grid.RowPaint();
        ASSERT_NE(paint, nullptr);
        offered.push_back(item);
        // The owner draws the text row itself; the others are left to the grid.
        if (item == text) {
            paint->painter->fillRect(paint->rect, Qt::red);
            paint->handled = true;
        }
    });
    Show();
    EXPECT_EQ(grid.RowPaint(), nullptr);
    EXPECT_NE(std::find(offered.begin(), offered.end(), text), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), other), offered.end());
    const QImage picture = SavePicture(grid, QStringLiteral("owner-drawn"));
    const QRect row = grid.visualItemRect(text);
    EXPECT_EQ(picture.pixelColor(row.center()), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(grid.visualItemRect(other).center()), QColor(Qt::red));
}

TEST_F(ItemTest, TypingOnTheSelectedRowStartsItsEdit)
{
    Show();
    grid.setCurrentItem(other);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_N);
    QLineEdit* edit = Edit(other);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("ew"));
    EXPECT_EQ(edit->text(), QStringLiteral("new"));
    // Escape restores the value and gives the keys back to the grid, on the same row.
    const QString value = other->GetValue();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), value);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_TRUE(other->IsSelected());
    // Return takes the typed text, and the same.
    QTest::keyClick(&grid, Qt::Key_X);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(other->GetValue(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_TRUE(other->IsSelected());
}

TEST_F(ItemTest, ReadOnlyRowsAndCategoriesOpenNoEdit)
{
    Show();
    grid.setCurrentItem(category);
    EXPECT_EQ(category->GetInplaceEdit(), nullptr);
    other->SetReadOnly(true);
    grid.setCurrentItem(other);
    EXPECT_EQ(other->GetInplaceEdit(), nullptr);
    // Made writable while selected: the edit opens; read-only again: it closes.
    other->SetReadOnly(false);
    EXPECT_NE(Edit(other), nullptr);
    other->SetReadOnly(true);
    EXPECT_EQ(other->GetInplaceEdit(), nullptr);
}

TEST_F(ItemTest, ADropDownRowReportsTheChosenEntry)
{
    other->SetDropDown(true);
    other->SetConstraints({QStringLiteral("2.4 GHz"), QStringLiteral("5 GHz")});
    other->SetValue(QStringLiteral("5 GHz"));
    Show();
    grid.setCurrentItem(other);
    auto* list = qobject_cast<QComboBox*>(other->GetInplaceEdit());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), 1);
    // Closed, it keeps its value under the arrow keys; opened, Up and Return choose.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(other->GetValue(), QStringLiteral("5 GHz"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, other), 0);
    grid.setCurrentItem(other);
    list = qobject_cast<QComboBox*>(other->GetInplaceEdit());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testcommon::ChooseInOpenedList(*list, -1));
    EXPECT_EQ(other->GetValue(), QStringLiteral("2.4 GHz"));
    EXPECT_EQ(log.Count(propgrid::kValueChanged, other), 1);
    SavePicture(grid, QStringLiteral("drop-down"));
    // Typed on the grid, a key picks the entry that begins with it.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_5);
    EXPECT_EQ(other->GetValue(), QStringLiteral("5 GHz"));
    EXPECT_EQ(QApplication::focusWidget(), list);
}

class CountedItem : public CPropGridItem {
public:
    CountedItem(const QString& caption, int& alive) : CPropGridItem(caption), m_alive(alive) { ++m_alive; }
    ~CountedItem() override { --m_alive; }

private:
    int& m_alive;
};

TEST_F(ItemTest, AResetDeletesEveryRowEvenWhileOneIsBeingEdited)
{
    int alive = 0;
    CPropGridItem* counted = category->AddChildItem(new CountedItem(QStringLiteral("Counted"), alive));
    counted->AddChildItem(new CountedItem(QStringLiteral("Below"), alive));
    Show();
    grid.setCurrentItem(counted);
    ClickRow(text, PropGrid::kValueColumn);
    ASSERT_NE(text->GetInplaceEdit(), nullptr);
    QTest::keyClicks(text->GetInplaceEdit(), QStringLiteral("x"));
    ASSERT_EQ(alive, 2);
    grid.ResetContent();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(grid.topLevelItemCount(), 0);
    EXPECT_EQ(grid.GetSelectedItem(), nullptr);
    DeleteLaterNow();
    Paint();
    // The dropped rows reported nothing on their way out.
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ItemTest, DeletingTheSelectedRowLeavesTheGridUsable)
{
    Show();
    grid.setCurrentItem(text);
    ASSERT_NE(text->GetInplaceEdit(), nullptr);
    delete text;
    DeleteLaterNow();
    Paint();
    EXPECT_NE(grid.GetSelectedItem(), text);
    grid.setCurrentItem(other);
    EXPECT_NE(other->GetInplaceEdit(), nullptr);
}

}  // namespace

namespace {

// The caption column: its share of the width, widened for the captions as far as the values keep
// their least room, and never narrower than its share.
TEST_F(ItemTest, TheCaptionColumnWidensForItsCaptionsWhileTheValuesKeepTheirRoom)
{
    grid.SetDividerRatio(0.35);
    Show();
    const int width = grid.viewport()->width();
    const int share = static_cast<int>(width * 0.35);
    struct Case {
        int wanted;
        int divider;
    };
    for (const Case c : {Case{0, share}, Case{share - 10, share}, Case{share + 20, share + 20},
                         Case{width, width - PropGrid::kMinimumValueWidth}}) {
        SCOPED_TRACE(c.wanted);
        grid.SetCaptionWidthWanted(c.wanted);
        EXPECT_EQ(grid.DividerPosition(), c.divider);
        EXPECT_EQ(grid.columnWidth(PropGrid::kCaptionColumn), c.divider);
    }
    // A grid too narrow for both keeps its share.
    grid.resize(PropGrid::kMinimumValueWidth + 40, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid.DividerPosition(), static_cast<int>(grid.viewport()->width() * 0.35));
}

}  // namespace
