#include <Kestor/Kestor.h>

// The parameter records keep the layout the console was built against (on 64-bit builds; the
// snapshot parameters hold a pointer and grow with it).
static_assert(sizeof(TriggerParams) == 24);
static_assert(sizeof(SwPvfStreamParams) == 80);
static_assert(sizeof(SwPvtStreamParams) == 96);

namespace {

// From this protocol version on, the sensor sends high-definition real-time FFT streams.
constexpr std::uint32_t HD_RTFFT_PROTOCOL_VERSION = 0x01010000;

}  // namespace

KestorStream::~KestorStream() = default;
ChannelSummaryBuffer::~ChannelSummaryBuffer() = default;
DelaySpreadBuffer::~DelaySpreadBuffer() = default;
AboutSensorInfo::~AboutSensorInfo() = default;

std::u16string takeSensorInfoText(AboutSensorInfo* info, unsigned firstUnits) {
    if (info == nullptr)
        return {};
    info->buildText();
    std::u16string text;
    for (unsigned units = firstUnits > 1 ? firstUnits : 2;; units *= 2) {
        text.assign(units, u'\0');
        const unsigned length = info->getText(text.data(), units);
        if (length + 1 < units) {
            text.resize(length);
            break;
        }
    }
    info->release();
    return text;
}

bool Kestor::isHdRtfftSupported() {
    const kestor::SensorStatus* status = getSensorStatus();
    return status != nullptr && status->vspVersion >= HD_RTFFT_PROTOCOL_VERSION;
}
