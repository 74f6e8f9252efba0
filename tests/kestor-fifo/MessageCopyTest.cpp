// The pre-record buffer's deep copies: each buffered message keeps its own class and every
// byte, whatever later happens to the live stream's message.

#include "RecorderFakes.h"

#include "fifo/StreamData.h"

#include <Sarn/StreamMsg.h>

#include <gtest/gtest.h>

#include <functional>

namespace fifotest {
namespace {

using recordingfixture::payloadOf;

// The payload a copy serialises, after the original was overwritten.
template <typename Message>
void expectIndependentCopy(int requestType, Message& original, const std::function<void(Message&)>& scribble) {
    // The bytes are held by value, so neither the copy nor the later scribble can change what both
    // are compared with.
    const std::vector<std::uint8_t> before = payloadOf(original);
    kestor::OwnedMessage copy = kestor::copyStreamMessage(requestType, &original);
    ASSERT_NE(copy, nullptr);
    auto* typed = dynamic_cast<Message*>(copy.get());
    ASSERT_NE(typed, nullptr);
    const auto& copied = *copy;
    // dynamic_cast would also accept a class derived from Message, so the exact class is checked
    // too. typeid sees the run-time class because it is given a reference to a polymorphic object.
    EXPECT_EQ(typeid(copied), typeid(Message));
    scribble(original);
    // Proves that the scribble reached the payload; without a real change the next check would
    // pass even for a copy that shared its data.
    EXPECT_NE(payloadOf(original), before);
    EXPECT_EQ(payloadOf(*typed), before);
    // The literal ties this helper to its callers: a message passed in must carry this timestamp.
    EXPECT_EQ(copy->timestamp, 1700000123);
}

TEST(MessageCopyTest, EveryBufferedKindIsCopiedDeeplyAsItsOwnClass) {
    HwFftData fft(nullptr, 1700000123, sarn::HWFFT_SUBTYPE_1);
    fft.count = 4;
    fft.data = {1, 2, 3, 4};
    expectIndependentCopy<HwFftData>(sarn::HW_FFT, fft, [](HwFftData& m) { m.data.assign(4, 0xEE); });

    // Shares the HW_FFT request type with HwFftData above, so the request type alone cannot decide
    // which class the copy gets.
    HwFftHDData hd(nullptr, 1700000123, static_cast<sarn::HwFftSubType>(3));
    hd.setCount(6);
    hd.data = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA};
    expectIndependentCopy<HwFftHDData>(sarn::HW_FFT, hd, [](HwFftHDData& m) { m.data.assign(6, 0); });

    SmcAqData aq;
    aq.timestamp = 1700000123;
    aq.measured[0] = 1;
    aq.count = 1;
    aq.channels.resize(1);
    aq.channels[0].id = 6;
    aq.channels[0].values[0].asFloat = 12.5f;
    expectIndependentCopy<SmcAqData>(sarn::AQ, aq, [](SmcAqData& m) { m.channels[0].id = 99; });

    InterfererEventData event;
    event.timestamp = 1700000123;
    event.event = InterfererEventData::EVENT_UP;
    event.deviceId = 7;
    event.bytes = {1, 2, 3};
    event.words = {10, 20};
    event.hasChannels = 1;
    event.channels.entries.resize(2);
    event.channels.entries[0].id = 1;
    event.channels.entries[1].id = 6;
    // Changes an entry of the nested channel list as well as the byte vector, so a copy that
    // shared either one would be caught.
    expectIndependentCopy<InterfererEventData>(sarn::INTERFERER, event, [](InterfererEventData& m) {
        m.channels.entries[1].id = 11;
        m.bytes.clear();
    });

    Wifi802EventData wifi;
    wifi.timestamp = 1700000123;
    wifi.kind = 1;
    wifi.ssid[0] = 'a';
    wifi.rssi = -61.5f;
    expectIndependentCopy<Wifi802EventData>(sarn::WIFI802_EVENT, wifi, [](Wifi802EventData& m) { m.ssid[0] = 'z'; });
}

TEST(MessageCopyTest, OtherTypesMissingMessagesAndForeignClassesAreNotCopied) {
    HwFftData fft(nullptr, 1, sarn::HWFFT_SUBTYPE_0);
    PvfData pvf;
    EXPECT_EQ(kestor::copyStreamMessage(sarn::HW_FFT, nullptr), nullptr);
    // The class is one that HW_FFT accepts, so the null result comes from the request type alone.
    EXPECT_EQ(kestor::copyStreamMessage(kestor::CACHE_REQUEST_TYPE, &fft), nullptr);
    EXPECT_EQ(kestor::copyStreamMessage(3, &pvf), nullptr);
    // A message of another class under a buffered type is not taken for that type.
    EXPECT_EQ(kestor::copyStreamMessage(sarn::HW_FFT, &pvf), nullptr);
    EXPECT_EQ(kestor::copyStreamMessage(sarn::INTERFERER, &fft), nullptr);
}

}  // namespace
}  // namespace fifotest
