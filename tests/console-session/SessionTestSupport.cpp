/*
 * Ties a fake library, a dispatcher and a recording window together for the session tests. A test
 * fills a sink through Notify, RunPosted lets the dispatcher deliver, and Record logs each message
 * with the session number and thread of that moment. The destructor closes the session first and
 * then runs what is still posted, while dispatcher and window exist.
 */
#include "SessionTestSupport.h"

#include "session/BKestorPtr.h"

#include <QCoreApplication>
#include <QThread>

void PrintTo(const DeliveredMessage& message, std::ostream* out)
{
    *out << "{0x" << std::hex << message.message << " code 0x" << message.code << std::dec << " session "
         << message.currentNumber << (message.onGuiThread ? " GUI" : " other thread") << "}";
}

void PrintTo(const SessionMessage& message, std::ostream* out)
{
    *out << "{0x" << std::hex << message.number << " w " << message.wParam << " l 0x" << message.lParam << std::dec
         << "}";
}

void RecordingWindow::Record(int message, std::uint32_t code)
{
    const DeliveredMessage entry{message, code, BKestorPtr::CurrentSessionNumber(),
                                 QThread::currentThread() == QCoreApplication::instance()->thread()};
    // Logged before the callback runs, so that a callback which closes the session cannot change
    // or lose the entry.
    delivered.push_back(entry);
    if (onDelivery)
        onDelivery(entry);
}

SessionHolderTest::SessionHolderTest()
{
    dispatcher->SetMainWindow(window.get(), window.get());
    library.live = &live;
    library.playback = &playback;
    library.replay = &replay;
}

SessionHolderTest::~SessionHolderTest()
{
    BKestorPtr().CloseSession();
    RunPosted();
}

void SessionHolderTest::Notify(NotificationCallback* sink, int type, std::uint32_t code)
{
    sink->type = type;
    sink->code = code;
    sink->setMsg(u"ignored");
    sink->notify();
}

void SessionHolderTest::RunPosted()
{
    // Events posted while these run (a dispatcher's deferred delivery) need another pass.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
}
