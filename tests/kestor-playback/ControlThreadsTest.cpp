// Controls from several threads while the pulse thread delivers, and streams closed from
// another thread during deliveries: clean under the thread sanitizer.

#include "PlaybackTestSupport.h"

#include <random>

namespace playbacktest {
namespace {

using ControlThreadsTest = PlaybackTest;

TEST_F(ControlThreadsTest, PlayPauseSeekAndCloseFromOtherThreads) {
    RecordingLayout layout = layoutOf(120);
    layout.sections = {aqSection(0x0105, 1, 120), fftSection(0x0102, 1, 120)};
    auto controller = open(layout);
    controller->setPulseInterval(std::chrono::milliseconds(1));
    AqReceiver aq(0x0105, sarn::AQ);
    SarnStream* aqStream = controller->createEventStream(&aq);
    ASSERT_NE(aqStream, nullptr);
    std::atomic<bool> done{false};

    std::vector<std::thread> controls;
    for (int seed = 0; seed < 3; ++seed)
        controls.emplace_back([&, seed] {
            std::mt19937 random(static_cast<unsigned>(seed));
            for (int i = 0; i < 60; ++i) {
                switch (random() % 4) {
                case 0: controller->play(); break;
                case 1: controller->pause(); break;
                case 2: controller->seek(static_cast<std::int32_t>(random() % 130)); break;
                default: (void)controller->currentTime(); break;
                }
            }
        });
    // FFT streams open and close under the deliveries.
    std::thread churn([&] {
        for (int i = 0; i < 40 && !done; ++i) {
            FftReceiver fft(0x0102, sarn::HW_FFT);
            SarnStream* stream = controller->createStream(&fft, nullptr);
            ASSERT_NE(stream, nullptr);
            controller->seek(static_cast<std::int32_t>(i * 3));
            stream->close();  // after this nothing reaches fft
        }
    });
    for (std::thread& t : controls)
        t.join();
    done = true;
    churn.join();
    controller->seek(120);
    EXPECT_EQ(controller->currentTime(), static_cast<kestor::time32>(START + 120));
    // The AQ stream's last replay ran from a rewind to the end.
    const std::vector<Delivery> got = aq.deliveries();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().value, 120);
    aqStream->close();
    controller.reset();
}

}  // namespace
}  // namespace playbacktest
