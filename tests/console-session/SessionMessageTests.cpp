// Which notification becomes which session message, through a real sink and the dispatcher.
#include "SessionTestSupport.h"

#include "session/BKestorPtr.h"
#include "session/SessionEvent.h"

#include <cerrno>
#include <optional>

namespace {

// Catches the session events on their way into the dispatcher.
class EventTap : public QObject {
public:
    // One entry for each session event seen since the last clear. The test empties it before each
    // case, so that an event of one case cannot count for the next.
    std::vector<SessionMessage> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees every event sent to the watched object, so the type is checked first; the
        // static_cast below would otherwise read some other event as a SessionEvent.
        if (SessionEvent::IsSessionEventType(event->type())) {
            const auto& e = static_cast<const SessionEvent&>(*event);
            seen.push_back({e.Message(), e.WParam(), e.LParam()});
        }
        // The base filter answers false, so the event still goes on to the dispatcher; true would
        // stop it here.
        return QObject::eventFilter(watched, event);
    }
};

struct MessageCase {
    int type;
    std::uint32_t code;
    std::optional<SessionMessage> expected;
};

// Only 0x8065 carries parameters in this table: wParam is 1 and lParam is the code. Code 0 with
// type 1 is still an error, so {1, 0} gives {0x8065, 1, 0} and not silence.
const MessageCase kMessageCases[] = {
    {1, 0x70010000, SessionMessage{0x8065, 1, 0x70010000}},
    {1, 0, SessionMessage{0x8065, 1, 0}},
    {1, 0xFFFFFFFF, SessionMessage{0x8065, 1, 0xFFFFFFFF}},  // the code is passed whole
    {2, 0x60010000, SessionMessage{0x8066, 0, 0}},
    {2, 0x01002000, SessionMessage{0x8067, 0, 0}},
    {2, 0x50010000, SessionMessage{0x806A, 0, 0}},
    {2, 0x50020000, SessionMessage{0x806A, 0, 0}},
    {3, 2, SessionMessage{0x8068, 0, 0}},
    {3, 3, SessionMessage{0x8069, 0, 0}},
    // A recording that could not be written; the error number comes in the second data word.
    {3, 4, SessionMessage{0x806B, 0, 0}},
    // Ignored: unlisted warning codes, other information codes, other types.
    {2, 0x70010000, std::nullopt},
    {2, 0x50030000, std::nullopt},
    {2, 2, std::nullopt},
    {3, 0, std::nullopt},
    {3, 5, std::nullopt},
    {3, 0x60010000, std::nullopt},
    {0, 0x70010000, std::nullopt},
    {4, 2, std::nullopt},
    {-1, 3, std::nullopt},
};

TEST_F(SessionHolderTest, EachNotificationPostsItsMessageWithItsParameters)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    ASSERT_NE(sink, nullptr);
    EventTap tap;
    dispatcher->installEventFilter(&tap);

    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " code 0x" << std::hex << c.code);
        tap.seen.clear();
        Notify(sink, c.type, c.code);
        RunPosted();
        if (c.expected) {
            ASSERT_EQ(tap.seen.size(), 1u);
            EXPECT_EQ(tap.seen[0], *c.expected);
            // The mapping function, called directly with the same type and code, must agree with
            // what came through the sink.
            EXPECT_EQ(SessionMessageFor(c.type, c.code), c.expected);
        } else {
            EXPECT_TRUE(tap.seen.empty());
        }
    }
}

TEST_F(SessionHolderTest, EachMessageReachesItsHandlerOnTheGuiThread)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    // All cases are notified before any posted event runs, so the list below checks the order of
    // delivery as well. Of the 19 cases 9 have no message, which leaves ten deliveries.
    for (const MessageCase& c : kMessageCases)
        Notify(sink, c.type, c.code);
    RunPosted();

    const std::uint32_t number = BKestorPtr::CurrentSessionNumber();
    const std::vector<DeliveredMessage> expected = {
        {0x8065, 0x70010000, number, true}, {0x8065, 0, number, true}, {0x8065, 0xFFFFFFFF, number, true},
        {0x8066, 0, number, true},          {0x8067, 0, number, true}, {0x806A, 0, number, true},
        {0x806A, 0, number, true},          {0x8068, 0, number, true}, {0x8069, 0, number, true},
        {0x806B, 0, number, true},
    };
    EXPECT_EQ(window->delivered, expected);
}

TEST_F(SessionHolderTest, AWriteFailureCarriesItsErrorNumber)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    NotificationCallback* sink = library.SinkOf(&live);
    ASSERT_NE(sink, nullptr);
    // Set before Notify, which fills in type, code and text but leaves word2 as it finds it.
    sink->word2 = ENOSPC;
    Notify(sink, 3, 4);
    RunPosted();
    ASSERT_EQ(window->delivered.size(), 1u);
    EXPECT_EQ(window->delivered[0].message, 0x806B);
    EXPECT_EQ(window->delivered[0].code, static_cast<std::uint32_t>(ENOSPC));
}

}  // namespace
