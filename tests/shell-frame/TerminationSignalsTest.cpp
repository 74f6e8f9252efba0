// The signals that end the console from outside close its window as the window's own close
// does: the terminal's Ctrl+C, a plain kill and the terminal going away.
#include "app/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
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

}  // namespace
