// The signals that end the console from outside close its window as the window's own close
// does: the terminal's Ctrl+C, a plain kill and the terminal going away.
#include "app/TerminationSignals.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignals, EachClosesTheWindow)
{
    QWidget window;
    TerminationSignals termination;
    ASSERT_TRUE(termination.IsInstalled());
    termination.SetWindow(&window);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        window.show();
        QSignalSpy received(&termination, &TerminationSignals::received);
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.front().front().toInt(), number);
    }
}

// A signal while a box's loop runs inside the application's loop: nobody is there to answer, so
// the box ends as Cancel would; the code that opened it goes on with its window still there, and
// the window closes once that code has returned.
TEST(TerminationSignals, ASignalDuringANestedBoxEndsTheBoxThenClosesTheWindow)
{
    QWidget window;
    window.show();
    TerminationSignals termination;
    ASSERT_TRUE(termination.IsInstalled());
    termination.SetWindow(&window);
    int answer = -2;
    bool visibleWhenTheBoxReturned = false;
    bool closedAfterwards = false;
    QEventLoop applicationLoop;
    QTimer::singleShot(0, &window, [&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        QTimer::singleShot(0, &box, [] { ::raise(SIGTERM); });
        answer = box.exec();
        visibleWhenTheBoxReturned = window.isVisible();
        QTimer::singleShot(0, &applicationLoop, [&] {
            closedAfterwards = QTest::qWaitFor([&] { return !window.isVisible(); }, 10000);
            applicationLoop.quit();
        });
    });
    applicationLoop.exec();
    EXPECT_NE(answer, QMessageBox::Yes);
    EXPECT_TRUE(visibleWhenTheBoxReturned);
    EXPECT_TRUE(closedAfterwards);
}

}  // namespace
