// Tooltips, event pumping, the copy menu and help topics, on real widgets.
#include "ui/UIUtilities.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// Counts paints and custom events apart, so a test can tell a pump that only repaints from one
// that also delivers posted events.
class PaintCounter : public QWidget
{
public:
    int paints = 0;
    int customEvents = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void customEvent(QEvent*) override { ++customEvents; }
};

// Types from QEvent::User upward are free for applications, and QObject::event() passes them to
// customEvent(), where the counter sees them.
constexpr QEvent::Type kTestEvent = static_cast<QEvent::Type>(QEvent::User + 29);

TEST(UiWindows, PumpPaintMessagesPaintsButDeliversNothingElse)
{
    PaintCounter widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Showing the window queues events of its own; they are drained first so that a late paint is
    // not counted as the pump's work.
    QCoreApplication::processEvents();
    const int before = widget.paints;

    // update() only schedules a paint, so the count can't rise until something pumps events. The
    // posted event waits in the queue beside it and belongs to Qt from then on.
    widget.update();
    QCoreApplication::postEvent(&widget, new QEvent(kTestEvent));
    UIUtilities::PumpPaintMessages();
    EXPECT_GT(widget.paints, before);
    EXPECT_EQ(widget.customEvents, 0);

    // The count reaching 1 here shows that the paint-only pump left the event queued rather than
    // dropping it.
    UIUtilities::PumpMessages();
    EXPECT_EQ(widget.customEvents, 1);
}

TEST(UiWindows, TrackCopyMenuIsTrueOnlyForTheExportCommand)
{
    QWidget owner;
    owner.show();
    for (const bool chooseExport : {true, false}) {
        // The choice is queued before TrackCopyMenu() is called, because that call returns only
        // after the menu is done. The timer fires in the event loop that runs meanwhile, when the
        // menu is already the active popup.
        QTimer::singleShot(0, [chooseExport] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (!chooseExport) {
                menu->close();
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == UIUtilities::kExportDataCommand)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        EXPECT_EQ(UIUtilities::TrackCopyMenu(&owner), chooseExport);
    }
}

TEST(UiWindows, ShowHelpTopicAsksTheOpenerForThatTopic)
{
    int askedTopic = -1;
    QUrl askedPage;
    // The opener captures this test's locals by reference, so the previous one has to be put back
    // before they go out of scope.
    auto previous = UIUtilities::SetHelpOpener([&](int topic, const QUrl& page) {
        askedTopic = topic;
        askedPage = page;
        return true;
    });
    EXPECT_TRUE(UIUtilities::ShowHelpTopic(19));
    EXPECT_EQ(askedTopic, 19);
    EXPECT_TRUE(askedPage.isLocalFile());
    EXPECT_TRUE(askedPage.toLocalFile().endsWith(QStringLiteral("/help/19.html"))) << askedPage.toString().toStdString();
    UIUtilities::SetHelpOpener(std::move(previous));
}

TEST(UiWindows, ToolTipsWakeAfter400MsAndWrapAt300Pixels)
{
    UIUtilities::CreateInstance();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    // A second instance call keeps the one style.
    const QStyle* style = QApplication::style();
    UIUtilities::CreateInstance();
    EXPECT_EQ(QApplication::style(), style);

    const QString longText = QStringLiteral(
        "The sensor reports the duty cycle of every channel of the monitored band, averaged over the "
        "last sweep interval, together with the strongest interferer heard on it");
    const QFont font = QToolTip::font();
    const QString wrapped = UIUtilities::WrapToolTipText(longText, font, 300);
    const QStringList lines = wrapped.split(u'\n');
    EXPECT_GT(lines.size(), 1);
    const QFontMetrics metrics(font);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 300) << line.toStdString();
    // Each break takes the place of exactly one space, so turning breaks back into spaces must
    // restore the text with no word lost or split.
    EXPECT_EQ(QString(wrapped).replace(u'\n', u' '), longText);
    EXPECT_EQ(UIUtilities::WrapToolTipText(QStringLiteral("short"), font, 300), QStringLiteral("short"));

    QLabel window(QStringLiteral("hover me"));
    window.setToolTip(longText);
    UIUtilities::CreateToolTip(&window);
    EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
    EXPECT_EQ(window.toolTipDuration(), 20000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Sending the help event directly skips the hover and its 400 ms delay. The label holds the
    // unwrapped text, so a match with the wrapped one proves that wrapping happens on display.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&window, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), wrapped);
    QToolTip::hideText();
    UIUtilities::ReleaseInstance();
}

TEST(UiWindows, SetWindowTextRefreshSetsTheText)
{
    QWidget parent;
    // The parent owns the label and deletes it, so the test must not.
    auto* label = new QLabel(QStringLiteral("old"), &parent);
    UIUtilities::SetWindowTextRefresh(label, QStringLiteral("new"));
    EXPECT_EQ(label->text(), QStringLiteral("new"));
    EXPECT_FALSE(UIUtilities::EnableThemeDialogTexture(&parent));
}

}  // namespace
