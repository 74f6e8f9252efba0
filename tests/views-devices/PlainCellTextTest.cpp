// The devices list's plain cells drawn with their texts laid out once and kept draw exactly the
// pixels the style draws: two tables over the same cells (texts that fit, that are cut, empty,
// every alignment, a cell narrower than an ellipsis), one drawn by the style, one by the kept
// layouts, compared pixel by pixel, also after a column narrows, the font changes and a second
// paint reads the kept layouts.

#include "common/TestPictures.h"

#include "devices/ui/PlainCellText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeptLayoutDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!PlainCellText::IsPlain(cell)) {
            ++fallbacks;
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        m_text.Paint(*painter, cell, cell.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1);
    }
    mutable int fallbacks = 0;

private:
    mutable PlainCellText m_text;
};

struct Case {
    const char* text;
    Qt::Alignment alignment;
};

const Case kCases[] = {
    {"-47 dBm", Qt::AlignRight | Qt::AlignVCenter},
    {"Microwave Oven 1 (Kitchen, second floor, by the window)", Qt::AlignLeft | Qt::AlignVCenter},
    {"00:1A:2B:3C:4D:5E", Qt::AlignHCenter | Qt::AlignVCenter},
    {"", Qt::AlignLeft | Qt::AlignVCenter},
    {"36, 40, 44, 48, 52, 56, 60, 64", Qt::AlignRight | Qt::AlignVCenter},
    {"W", Qt::AlignHCenter | Qt::AlignVCenter},
    {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", Qt::AlignHCenter | Qt::AlignTop},
    {"2026-12-18 02:00:30", Qt::AlignLeft | Qt::AlignBottom},
};

class PlainCellTextTest : public ::testing::Test {
protected:
    PlainCellTextTest()
    {
        const int columns = 4;
        for (int row = 0; row < 6; ++row) {
            QList<QStandardItem*> items;
            for (int column = 0; column < columns; ++column) {
                const Case& cell = kCases[(row * columns + column) % std::size(kCases)];
                auto* item = new QStandardItem(QString::fromUtf8(cell.text));
                item->setTextAlignment(cell.alignment);
                item->setEditable(false);
                items.append(item);
            }
            model.appendRow(items);
        }
        byStyle.setItemDelegate(new QStyledItemDelegate(&byStyle));
        byKeptLayouts.setItemDelegate(keptLayouts);
        for (QTableView* table : {&byStyle, &byKeptLayouts}) {
            table->setModel(&model);
            table->setShowGrid(false);
            table->setWordWrap(false);
            table->verticalHeader()->hide();
            // One window holds both, so the focus moves between them within it.
            table->setParent(&window);
            table->setGeometry(0, table == &byStyle ? 0 : 210, 520, 200);
            const int widths[] = {90, 160, 5, 120};
            for (int column = 0; column < 4; ++column)
                table->setColumnWidth(column, widths[column]);
        }
        window.resize(520, 410);
        window.setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        // Neither table has the focus until a case gives it.
        window.setFocus();
    }

    // Each table is given the focus before its picture when `focused` (one widget has it at a time).
    void ExpectSamePixels(const QString& name, bool focused = false)
    {
        if (focused)
            byStyle.setFocus();
        const QImage style = test_pictures::Picture(*byStyle.viewport(), QStringLiteral("views-devices"), name + QStringLiteral("-style"));
        if (focused)
            byKeptLayouts.setFocus();
        const QImage kept = test_pictures::Picture(*byKeptLayouts.viewport(), QStringLiteral("views-devices"), name + QStringLiteral("-kept"));
        ASSERT_EQ(style.size(), kept.size());
        int differing = 0;
        for (int y = 0; y < style.height(); ++y)
            for (int x = 0; x < style.width(); ++x)
                differing += style.pixel(x, y) != kept.pixel(x, y);
        EXPECT_EQ(differing, 0) << name.toStdString();
    }

    QStandardItemModel model;
    QWidget window;
    QTableView byStyle;
    QTableView byKeptLayouts;
    KeptLayoutDelegate* keptLayouts = new KeptLayoutDelegate(&byKeptLayouts);
};

TEST_F(PlainCellTextTest, DrawsThePixelsTheStyleDraws)
{
    ExpectSamePixels(QStringLiteral("plain-cells"));
    EXPECT_EQ(keptLayouts->fallbacks, 0);
    // Drawn again from the kept layouts.
    ExpectSamePixels(QStringLiteral("plain-cells"));

    // A narrower column cuts texts that fitted; taller rows place the lines anew.
    for (QTableView* table : {&byStyle, &byKeptLayouts}) {
        table->setColumnWidth(0, 40);
        table->verticalHeader()->setDefaultSectionSize(31);
    }
    ExpectSamePixels(QStringLiteral("plain-cells-narrow"));

    QFont bold = byStyle.font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    for (QTableView* table : {&byStyle, &byKeptLayouts})
        table->setFont(bold);
    ExpectSamePixels(QStringLiteral("plain-cells-bold"));
}

TEST_F(PlainCellTextTest, LeavesSelectedFocusedAndDecoratedCellsToTheStyle)
{
    model.item(1, 1)->setIcon(QIcon(QPixmap(8, 8)));
    model.item(2, 0)->setCheckable(true);
    model.item(3, 3)->setBackground(Qt::yellow);
    model.item(4, 1)->setText(QStringLiteral("two\nlines"));
    for (QTableView* table : {&byStyle, &byKeptLayouts}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setCurrentIndex(model.index(0, 1));
        table->selectRow(5);
    }
    ExpectSamePixels(QStringLiteral("plain-cells-and-others"), true);
    // The selected row's four cells, the icon, check, brush and two lines at least.
    EXPECT_GE(keptLayouts->fallbacks, 8);
}

// The tree column's names drawn from kept layouts land where QPainter::drawText puts them: rooms
// of odd and even heights, one lower than the line (clipped), texts with spaces at either end.
TEST(PlainCellTextLineTest, DrawsThePixelsThePainterDraws)
{
    const QString texts[] = {QStringLiteral("Unknown Device"), QStringLiteral("Base Station 1 [12]"),
                             QStringLiteral(" Transmitter 3 "), QStringLiteral("W")};
    const int heights[] = {18, 19, 8, 31};
    QFont bold = QApplication::font();
    bold.setBold(true);
    PlainCellText kept;
    for (const QFont& font : {QApplication::font(), bold}) {
        for (const QString& text : texts) {
            for (int height : heights) {
                QImage byPainter(200, 40, QImage::Format_RGB32);
                QImage byKept(200, 40, QImage::Format_RGB32);
                const QRect room(7, 5, QFontMetrics(font).horizontalAdvance(text) + 2, height);
                for (int pass = 0; pass < 2; ++pass) {
                    byPainter.fill(Qt::white);
                    byKept.fill(Qt::white);
                    QPainter painter(&byPainter);
                    painter.setFont(font);
                    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
                    QPainter keptPainter(&byKept);
                    kept.PaintLine(keptPainter, room, text, font);
                }
                EXPECT_TRUE(byPainter == byKept) << text.toStdString() << " in " << height << " px";
            }
        }
    }
}

}  // namespace
