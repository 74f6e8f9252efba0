// The air-traffic display at a busy site (5,000 interferers, 2,000 networks, 1280 x 800), as its
// benchmark renders it: whatever a change makes it draw again and whatever it keeps, its picture
// equals that of a display drawing the same state anew, pixel for pixel. The pictures are saved
// in pictures/views-airtraffic/busy-*.png.
#include "AirTrafficWindowSupport.h"

#include "common/BusySiteRecords.h"
#include "common/FakeDeviceBuffers.h"
#include "common/TestPictures.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using airtraffictest::AirTrafficWindows;

const QString kBusyPictures = QStringLiteral("views-airtraffic");
constexpr int kInterferers = 5000;
constexpr int kNetworks = 2000;
constexpr QSize kWindow(1280, 800);

class BusyAirTraffic : public AirTrafficWindows {
protected:
    BusyAirTraffic()
    {
        testcommon::FillBusySite(wifi.program.Wifi24RuntimeIds(), kInterferers, kNetworks, interferers, networks);
        interfererBuffer.records = &interferers;
        interfererBuffer.callerOwned = true;
        bssBuffer.records = &networks;
        bssBuffer.callerOwned = true;
    }

    // The display on the busy scene's buffers, the band and size of the benchmark.
    void Prepare(CAirTrafficDisplayWnd& display, const BBCChannelizationID& band, QSize size) const
    {
        display.SetBand(band);
        display.SetBuffers(const_cast<testcommon::FakeInterfererBuffer*>(&interfererBuffer),
                           const_cast<testcommon::FakeBssBuffer*>(&bssBuffer));
        display.resize(size);
    }

    // The picture of a display made for the shown one's state, drawn once.
    QImage DrawnAnew(const CAirTrafficDisplayWnd& shown) const
    {
        CAirTrafficDisplayWnd fresh;
        fresh.setFont(shown.font());
        fresh.SetColorMode(shown.ColorMode());
        fresh.SetOrder(shown.Order());
        Prepare(fresh, shown.BandId(), shown.size());
        return fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    testcommon::FakeInterfererBuffer interfererBuffer;
    testcommon::FakeBssBuffer bssBuffer;
};

int PixelsThatDiffer(const QImage& picture, const QImage& expected)
{
    if (picture.size() != expected.size())
        return picture.width() * picture.height();
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != expected.pixel(x, y))
                ++differ;
        }
    }
    return differ;
}

TEST_F(BusyAirTraffic, EachChangeShowsWhatADisplayDrawingAnewShows)
{
    GoLive();
    const BBCChannelizationID wifi24(QStringView(QString::fromLatin1(airtraffictest::kWifi24)));
    CAirTrafficDisplayWnd display;
    Prepare(display, wifi24, kWindow);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    QFont larger = display.font();
    larger.setPointSize(larger.pointSize() + 3);
    const Step steps[] = {
        {"first", [] {}},
        {"power-order", [&] { display.SetOrder(kOrderPowerLevel); }},
        {"duty-cycle-order", [&] { display.SetOrder(kOrderDutyCycle); }},
        {"power-colours", [&] { display.SetColorMode(kColorPowerLevel); }},
        {"rows-moved",
         [&] {
             for (int i = 0; i < kInterferers; i += 3)
                 interferers[static_cast<std::size_t>(i)].level16 = static_cast<float>((i * 7) % 97);
             display.OnDataChanged();
         }},
        {"bars-moved",
         [&] {
             networks[0] = Network("network-moved", "4");
             networks[1].active = 0;
             display.OnDataChanged();
         }},
        {"up-time-order", [&] { display.SetOrder(kOrderUpTime); }},
        {"larger-font",
         [&] {
             display.setFont(larger);
             display.OnDataChanged();
         }},
        {"smaller-window", [&] { display.resize(1000, 640); }},
        {"undefined-band", [&] { display.SetBand(BBCChannelizationID(QStringView(u"12345678-1234-5678-9012-000000000000"))); }},
        {"band-again", [&] { display.SetBand(wifi24); }},
        {"recent-discovery-order", [&] { display.SetOrder(kOrderRecentDiscovery); }},
    };
    for (const Step& step : steps) {
        step.change();
        const QImage picture = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test_pictures::Save(picture, kBusyPictures, QStringLiteral("busy-") + QString::fromLatin1(step.name));
        EXPECT_EQ(PixelsThatDiffer(picture, DrawnAnew(display)), 0) << step.name;
    }
    EXPECT_EQ(display.RenderCount(), static_cast<int>(std::size(steps)));
}

// Shown, so that its back buffer stays from picture to picture (a hidden widget is sent its size
// again at each one): rows left in place by a whole new base are kept as drawn when they show the
// same, drawn again when their colours changed; rows that move leave the base as it was drawn.
TEST_F(BusyAirTraffic, RowsInPlaceUnderANewBaseShowWhatADisplayDrawingAnewShows)
{
    GoLive();
    const BBCChannelizationID wifi24(QStringView(QString::fromLatin1(airtraffictest::kWifi24)));
    CAirTrafficDisplayWnd display;
    Prepare(display, wifi24, kWindow);
    display.SetOrder(kOrderPowerLevel);
    display.show();
    bool moved = false;
    const auto moveFirstBar = [&] {
        moved = !moved;
        networks[0] = Network(moved ? "network-moved" : "network-back", moved ? "4" : "9");
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first", [] {}},
        {"bar-moved", [&] { moveFirstBar(); display.OnDataChanged(); }},
        {"bar-moved-rows-recoloured",
         [&] {
             moveFirstBar();
             for (Interferer& record : interferers)
                 record.level16 = std::isnan(record.level16) ? 50.0f : 100.0f - record.level16;
             display.OnDataChanged();
         }},
        // The rows move over a kept base: where they were, the base and its labels come back.
        {"rows-reordered", [&] { display.SetOrder(kOrderDutyCycle); }},
    };
    for (const Step& step : steps) {
        step.change();
        const QImage picture = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test_pictures::Save(picture, kBusyPictures, QStringLiteral("busy-rows-in-place-") + QString::fromLatin1(step.name));
        EXPECT_EQ(PixelsThatDiffer(picture, DrawnAnew(display)), 0) << step.name;
    }
}

}  // namespace
