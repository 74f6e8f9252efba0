/*
 * Drives an in-place text editor over a tree cell with simulated keys and focus changes, and
 * checks what it reports when editing ends. The fixture keeps one active window; its Open method
 * places an editor over column 1 of an item and collects finished signals in a shared vector. The
 * first test reads that vector, the second connects a receiver of its own that edits the tree.
 * Both flush deferred deletions by hand after an edit has ended, before they look at what is left.
 */
#include "ControlPictures.h"

#include "ui/controls/CTextEditingMiniDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace controls_test;

namespace {

// The arguments of one finished signal, held by value so they can be checked after the editor is
// gone.
struct Report
{
    std::uintptr_t parameter;
    QString text;
    bool accepted;
};

// A window with a list and a second field to move the focus to.
struct MiniEditFixture : ::testing::Test
{
    // The wait for activation matters: a widget gets keyboard focus only in the active window, and
    // Open expects the editor to have it.
    MiniEditFixture()
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QTreeWidget;
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("Device"), QStringLiteral("Name")});
        other = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(other);
        window.resize(320, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Opens an editor over column 1 of `item`, collecting its reports.
    QPointer<CTextEditingMiniDialog> Open(QTreeWidgetItem* item, std::uintptr_t parameter, const QString& text)
    {
        // The item's rectangle spans all columns, so it is cut down to the strip of column 1.
        // Header positions match viewport coordinates only while the list is not scrolled
        // sideways.
        const QRect cell = list->visualItemRect(item).intersected(
            QRect(list->header()->sectionPosition(1), 0, list->header()->sectionSize(1), list->viewport()->height()));
        auto* editor = new CTextEditingMiniDialog(cell, parameter, text);
        // Connected before Create, so a report sent while the editor opens would be collected too.
        QObject::connect(editor, &CTextEditingMiniDialog::finished,
                         [this](std::uintptr_t p, const QString& t, bool a) { reports.push_back({p, t, a}); });
        editor->Create(list->viewport());
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->text(), text);
        // Over the cell: its columns exactly, grown in height only when the row is lower than the font.
        EXPECT_EQ(editor->geometry().left(), cell.left());
        EXPECT_EQ(editor->geometry().width(), cell.width());
        EXPECT_TRUE(editor->geometry().contains(cell));
        return editor;
    }

    // deleteLater only posts an event; this delivers it at once, and the null receiver means for
    // every object.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget window;
    // Owned by the window, which becomes the parent of both widgets through its layout.
    QTreeWidget* list = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Report> reports;
};

} // namespace

TEST_F(MiniEditFixture, EachWayOfEndingReportsOnce)
{
    enum Ending { Enter, FocusAway, Escape };
    struct Case
    {
        Ending ending;
        bool accepted;
        const char* text;
    };
    // Escape has to report the text the editor was opened with, not what was typed.
    const Case cases[] = {{Enter, true, "AP lobby"}, {FocusAway, true, "AP lobby"}, {Escape, false, "old name"}};
    auto* item = new QTreeWidgetItem(list, {QStringLiteral("00:11:22:33:44:55"), QStringLiteral("old name")});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        reports.clear();
        const QPointer<CTextEditingMiniDialog> editor = Open(item, 7, QStringLiteral("old name"));
        QTest::keyClicks(editor, QStringLiteral("AP lobby")); // replaces the selected text
        if (c.ending == Enter) {
            Picture(window, QStringLiteral("miniedit-editing"));
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (c.ending == FocusAway) {
            other->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Fatal on failure, because the next lines index the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].parameter, 7u);
        EXPECT_EQ(reports[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(reports[0].accepted, c.accepted);
        FlushDeletes();
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(reports.size(), 1u); // nothing more from the destruction
    }
}

TEST_F(MiniEditFixture, ReceiverKeepsOrDeletesANewItem)
{
    // The low word carries the row, the high word that the row is new.
    constexpr std::uintptr_t kNewFlag = 1u << 16;
    // For a new item in row 1 the parameter is 65537: the mask gives row 1 and bit 16 marks it as
    // new. A cancelled edit of an existing row changes nothing.
    const auto receive = [this](std::uintptr_t parameter, const QString& text, bool accepted) {
        QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(parameter & 0xFFFF));
        if (accepted)
            item->setText(1, text);
        else if (parameter & kNewFlag)
            delete item;
    };
    new QTreeWidgetItem(list, {QStringLiteral("00:11:22:33:44:55"), QStringLiteral("AP one")});
    // Escape goes first: it removes the fresh item, so the next one lands in row 1 again, which
    // the parameter passed below relies on.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        auto* fresh = new QTreeWidgetItem(list, {QStringLiteral("66:77:88:99:aa:bb"), QString()});
        const QPointer<CTextEditingMiniDialog> editor = Open(fresh, 1 | kNewFlag, QString());
        QObject::connect(editor, &CTextEditingMiniDialog::finished, list, receive);
        QTest::keyClicks(editor, QStringLiteral("AP two"));
        QTest::keyClick(editor, key);
        FlushDeletes();
        if (key == Qt::Key_Escape) {
            EXPECT_EQ(list->topLevelItemCount(), 1);
        } else {
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("AP two"));
        }
    }
    Picture(window, QStringLiteral("miniedit-after"));
}
