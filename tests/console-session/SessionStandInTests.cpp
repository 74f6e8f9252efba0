// The holder over the real session library against a sensor stand-in on loopback.
#include "SessionTestSupport.h"

#include "common/ProcessThreads.h"

#include "session/BKestorPtr.h"
#include "session/KestorEntryPoints.h"
#include "session/ModulePaths.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr std::uint32_t kCodeKicked = 0x70010000;

// Runs the GUI thread's events until the predicate holds or the time runs out.
bool PumpUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more, since the last round of events may have made it true just as the time ran
    // out.
    return predicate();
}

class SessionStandInTest : public SessionHolderTest {
protected:
    void SetUp() override
    {
        testcommon::installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
        brevind::StandIn& standIn = standIns.start();
        install.writeSettings(testcommon::settingsFor(standIn));
        // InstallLibrary returns the library it replaces, which is kept so that TearDown can put
        // it back.
        fake = BKestorPtr::InstallLibrary(&entryPoints);
    }

    void TearDown() override
    {
        BKestorPtr().CloseSession();
        BKestorPtr::InstallLibrary(fake);
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    KestorEntryPoints entryPoints;
    SessionLibrary* fake = nullptr;
};

TEST_F(SessionStandInTest, KickedLiveSessionEndsThroughOneErrorMessage)
{
    const std::size_t threadsBefore = testcommon::processThreadCount();
    BKestorPtr holder;
    ASSERT_EQ(holder.OpenSession(), 0);
    bool master = false;
    ASSERT_EQ(holder->startSensor(&master, u"127.0.0.2", nullptr), 0);
    EXPECT_TRUE(master);
    EXPECT_EQ(holder->getStatus(), 3);

    // The main window's forced disconnect, on the GUI thread.
    window->onDelivery = [](const DeliveredMessage& m) {
        // Closes the session from inside the handler of its own message, through a second
        // BKestorPtr.
        if (m.message == 0x8065)
            BKestorPtr().CloseSession();
    };
    standIns.back()->kickAll();
    ASSERT_TRUE(PumpUntil([&] { return !window->delivered.empty(); }, std::chrono::seconds(20)));
    // This predicate never holds, so events run for the full 300 ms and a second message would
    // show in the size checked below.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));  // nothing else may follow

    ASSERT_EQ(window->delivered.size(), 1u);
    EXPECT_EQ(window->delivered[0].message, 0x8065);
    EXPECT_EQ(window->delivered[0].code, kCodeKicked);
    EXPECT_TRUE(window->delivered[0].onGuiThread);
    // The close went through another BKestorPtr, yet this one is empty too: they share one
    // session.
    EXPECT_FALSE(holder);
    // Threads may still be ending when the close returns, so the count is polled for up to five
    // seconds.
    EXPECT_TRUE(testcommon::eventually([&] { return testcommon::processThreadCount() == threadsBefore; },
                                       std::chrono::seconds(5)))
        << testcommon::processThreadCount() << " threads, " << threadsBefore << " before the session";
}

}  // namespace
