// Thousands of stream messages through the delivery thread while other threads open and
// close streams and the session itself is opened and shut down again and again.

#include "SessionFixture.h"
#include "TestRequests.h"

#include <memory>
#include <thread>

namespace sessiontest {
namespace {

TEST_F(SessionTest, DeliveryKeepsUpWhileSessionsAndStreamsComeAndGo) {
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    constexpr int ROUNDS = 4;
    constexpr unsigned MESSAGES_PER_ROUND = 1000;
    std::atomic<unsigned> total{0};

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // What the session reports to outlives it.
        RecordingCallback& callback = newCallback();
        BandRequest bandRequest;
        bandRequest.updateMs = 10;
        FftRequest ffts[5];
        Sarn* session = initSarn(install.path().c_str(), &callback, u"stress", 0, nullptr);
        ASSERT_NE(session, nullptr);
        // Whatever ends the round, the session goes first.
        std::unique_ptr<Sarn, void (*)(Sarn*)> shutdown(session, shutdownSarn);
        bool master = false;
        ASSERT_EQ(session->openSensor(&master, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
        MonitoredBand* band = session->getRadioBands(false)[0]->beginMonitoring(&bandRequest);
        ASSERT_NE(band, nullptr);

        // One FFT stream of every sub-type, a sweep each 10 ms.
        for (int subType = 0; subType < 5; ++subType) {
            ffts[subType].subType = static_cast<sarn::HwFftSubType>(subType);
            ffts[subType].onMessage = [&](StreamMsg&) { ++total; };
            ASSERT_NE(band->createStream(&ffts[subType]), nullptr);
        }
        auto delivered = [&] {
            unsigned n = 0;
            for (auto& f : ffts)
                n += f.messages;
            return n;
        };

        // Meanwhile another thread keeps opening and closing a sweep on the same band.
        std::jthread churn([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                SweepRequest pvf;
                pvf.centerKHz = 2437000;
                pvf.spanKHz = 20000;
                pvf.nPoints = 64;
                pvf.onMessage = [&](StreamMsg&) { ++total; };
                if (SarnStream* s = band->createStream(&pvf)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(15));
                    s->close();
                }
            }
        });
        EXPECT_TRUE(eventually([&] { return delivered() >= MESSAGES_PER_ROUND; }, std::chrono::seconds(60)));
        churn.request_stop();
        churn.join();
        // Shut down with the streams still delivering: the session closes them itself.
        shutdown.reset();
        // The next round's session must find the sensor free to be its master: the sensor
        // hears this one leave a moment after its socket closed (later on a busy machine).
        EXPECT_TRUE(eventually([&] { return standIn.clientCount() == 0; }, std::chrono::seconds(30)));
    }
    EXPECT_GE(total.load(), ROUNDS * MESSAGES_PER_ROUND);
}

}  // namespace
}  // namespace sessiontest
