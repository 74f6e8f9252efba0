// Opening, closing and replacing the single session through the fake entry points.
#include "SessionTestSupport.h"

#include "session/BKestorPtr.h"

#include <chrono>

using ::testing::_;
using ::testing::Eq;
using ::testing::Return;

namespace {

// Drives a BKestorPtr through opening, replay and closing against a mocked library, checking the
// result code, the session then held and the current session number. A result of 0 means a new
// session with a new number; 1 (one was already open) and -1 (none was obtained) leave session and
// number as they were. Expectations on Init, EnterReplay and Shutdown show which calls reach the
// library, so they are set just before the step they watch.
struct OpenCase {
    const char* name;
    bool alreadyOpen;
    bool libraryGivesSession;
    int expected;
};

class OpenSessionTest : public SessionHolderTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenSessionTest, ResultAndCurrentSession)
{
    const OpenCase& c = GetParam();
    BKestorPtr holder;
    if (c.alreadyOpen) {
        ASSERT_EQ(holder.OpenSession(), 0);
    }
    const std::uint32_t numberBefore = BKestorPtr::CurrentSessionNumber();
    // With no playback object to hand out, the fake's Init gives null for the path, which the
    // holder must report as -1.
    if (!c.libraryGivesSession)
        library.playback = nullptr;
    // An open session is kept: the library is not asked again.
    EXPECT_CALL(library, Init(_, Eq(u"/rec/a.qrd"))).Times(c.alreadyOpen ? 0 : 1);

    EXPECT_EQ(holder.OpenSession(QStringLiteral("/rec/a.qrd")), c.expected);

    Kestor* expectedSession = c.alreadyOpen ? &live : (c.libraryGivesSession ? &playback : nullptr);
    EXPECT_EQ(holder.Get(), expectedSession);
    EXPECT_EQ(static_cast<bool>(holder), expectedSession != nullptr);
    if (c.expected == 0) {
        // A higher number, not merely a different one, marks the new session.
        EXPECT_GT(BKestorPtr::CurrentSessionNumber(), numberBefore);
    } else {
        EXPECT_EQ(BKestorPtr::CurrentSessionNumber(), numberBefore);
    }
}

// The names become part of the test names, where googletest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OpenSessionTest,
                         ::testing::Values(OpenCase{"AlreadyOpenKeepsFirst", true, true, 1},
                                           OpenCase{"LibraryGivesSession", false, true, 0},
                                           OpenCase{"LibraryGivesNone", false, false, -1}),
                         [](const ::testing::TestParamInfo<OpenCase>& test) { return std::string(test.param.name); });

TEST_F(SessionHolderTest, EmptyPathOpensTheLiveSessionWithAFreshSink)
{
    NotificationCallback* givenSink = nullptr;
    // Stands in for the default action to catch the sink, so it has to return the live session
    // itself.
    EXPECT_CALL(library, Init(_, Eq(u""))).WillOnce([&](NotificationCallback* sink, const std::u16string&) {
        givenSink = sink;
        return &live;
    });
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    ASSERT_NE(givenSink, nullptr);
    // The sink carries the number of the session it was made for, which is what lets a later event
    // be matched with the current session.
    EXPECT_EQ(static_cast<BKestorPtr::Callback*>(givenSink)->SessionNumber(), BKestorPtr::CurrentSessionNumber());
    EXPECT_EQ(holder.operator->(), &live);
}

TEST_F(SessionHolderTest, CloseShutsTheSessionDownOnceAndOnlyWhenOpen)
{
    BKestorPtr holder;
    EXPECT_CALL(library, Shutdown(_)).Times(0);
    holder.CloseSession();  // none open: nothing to shut down
    ::testing::Mock::VerifyAndClearExpectations(&library);

    ASSERT_EQ(holder.OpenSession(), 0);
    // The second CloseSession below falls under this expectation too, so a repeated shutdown would
    // fail it.
    EXPECT_CALL(library, Shutdown(&live)).Times(1);
    holder.CloseSession();
    EXPECT_FALSE(holder);
    EXPECT_EQ(BKestorPtr::CurrentSessionNumber(), 0u);
    holder.CloseSession();
}

TEST_F(SessionHolderTest, FailedReplayLeavesTheLiveSessionCurrent)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    const std::uint32_t liveNumber = BKestorPtr::CurrentSessionNumber();
    EXPECT_CALL(library, EnterReplay(_, Eq(u"/cfg/LocalSettings.xml"), 0x0001000200030004u,
                                     std::vector<std::u16string>{u"/tmp/v1.xml", u"/tmp/v2.xml"}))
        .WillOnce(Return(nullptr));
    // The live session must survive a failed switch, so nothing may be shut down on the way.
    EXPECT_CALL(library, Shutdown(_)).Times(0);

    EXPECT_EQ(holder.EnterReplay(QStringLiteral("/cfg/LocalSettings.xml"), 0x0001000200030004u,
                                 {QStringLiteral("/tmp/v1.xml"), QStringLiteral("/tmp/v2.xml")}),
              -1);
    EXPECT_EQ(holder.Get(), &live);
    EXPECT_EQ(BKestorPtr::CurrentSessionNumber(), liveNumber);
    ::testing::Mock::VerifyAndClearExpectations(&library);
}

TEST_F(SessionHolderTest, ReplayAndBackToLiveEachGetANewSessionNumber)
{
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    const std::uint32_t liveNumber = BKestorPtr::CurrentSessionNumber();

    ASSERT_EQ(holder.EnterReplay(QStringLiteral("/cfg/s.xml"), 7, {}), 0);
    EXPECT_EQ(holder.Get(), &replay);  // the live session is not shut down
    const std::uint32_t replayNumber = BKestorPtr::CurrentSessionNumber();
    // Entering replay changes the number even though CloseSession was not called in between.
    EXPECT_NE(replayNumber, liveNumber);

    EXPECT_CALL(library, Shutdown(_)).Times(::testing::AnyNumber());  // the live one at the end
    // gMock tries the newest expectation first, so the replay session is counted here and any
    // other falls through to the general one above. In the reverse order the general one would
    // take both.
    EXPECT_CALL(library, Shutdown(&replay)).Times(1);
    holder.CloseSession();
    ASSERT_EQ(holder.OpenSession(), 0);  // the library hands back the live session
    EXPECT_EQ(holder.Get(), &live);
    // The same live object returns under a new number. Events from its first opening therefore
    // stay stale, which comparing session pointers could not show.
    EXPECT_NE(BKestorPtr::CurrentSessionNumber(), liveNumber);
    EXPECT_NE(BKestorPtr::CurrentSessionNumber(), replayNumber);
    EXPECT_NE(library.SinkOf(&live), nullptr);
}

TEST_F(SessionHolderTest, SessionTimeComesFromTheSessionElseTheSystemClock)
{
    BKestorPtr holder;
    const auto systemNow = [] {
        return static_cast<kestor::time32>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const kestor::time32 before = systemNow();
    const kestor::time32 withoutSession = holder.GetSessionTime();
    // The clock may pass into the next second during the call, so the result is bracketed by two
    // readings instead of compared with one.
    EXPECT_GE(withoutSession, before);
    EXPECT_LE(withoutSession, systemNow());

    playback.canned.captureInfo.currentTime = 1'000'000'000;  // 2001: far from now
    ASSERT_EQ(holder.OpenSession(QStringLiteral("/rec/a.qrd")), 0);
    EXPECT_EQ(holder.GetSessionTime(), 1'000'000'000);
}

TEST_F(SessionHolderTest, WithoutEntryPointsNoSessionOpens)
{
    // The installed library is shared by all holders, so the previous one is kept and put back at
    // the end. The checks in between are EXPECT, not ASSERT, so that a failure cannot skip that
    // step.
    SessionLibrary* installed = BKestorPtr::InstallLibrary(nullptr);
    BKestorPtr holder;
    EXPECT_EQ(holder.OpenSession(), -1);
    EXPECT_EQ(holder.EnterReplay(QString(), 0, {}), -1);
    EXPECT_FALSE(holder);
    BKestorPtr::InstallLibrary(installed);
}

}  // namespace
