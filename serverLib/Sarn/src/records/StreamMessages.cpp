#include <Sarn/StreamMsg.h>

#include <ctime>

StreamMsg::StreamMsg() : timestamp(static_cast<std::int32_t>(std::time(nullptr))) {}

StreamMsg::~StreamMsg() = default;

void StreamMsg::release() {
    delete this;
}

namespace {

constexpr float SUBTYPE_0_DB_PER_UNIT = 0.5f;
// A 12-bit point sits in the top of a 16-bit word with 8 fractional bits, offset by 48 dB.
constexpr float HD_UNITS_PER_DB = 256.0f;
constexpr float HD_OFFSET_DB = 48.0f;

}  // namespace

float HwFftData::getRTFFTData(unsigned i) const {
    if (i >= count || i >= data.size())
        return 0.0f;
    if (subType == sarn::HWFFT_SUBTYPE_0)
        return data[i] * SUBTYPE_0_DB_PER_UNIT;
    return static_cast<float>(static_cast<std::int8_t>(data[i]));
}

float HwFftHDData::getRTFFTData(unsigned i) const {
    const std::size_t k = std::size_t{i} * 3 / 2;
    if (i >= count || k + 1 >= data.size())
        return 0.0f;
    const unsigned word = data[k] * 256u + data[k + 1];
    // Even points start on a byte (top 12 bits of the word), odd points end on one (bottom 12 bits).
    const auto aligned = static_cast<std::uint16_t>((i % 2 != 0) ? word << 4 : word & 0xFFF0u);
    return static_cast<std::int16_t>(aligned) / HD_UNITS_PER_DB - HD_OFFSET_DB;
}

const char* InterfererEventData::getIntrfEventType() const {
    switch (event) {
    case EVENT_UP:
        return "Up";
    case EVENT_DOWN:
        return "Down";
    case EVENT_UPDATE:
        return "Update";
    default:
        return "BadEvent";
    }
}
