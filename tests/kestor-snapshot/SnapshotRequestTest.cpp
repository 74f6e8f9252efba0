/*
 * Checks how snapshot parameters become the fields of a sensor request, and how the trigger mode
 * appears in the description text. No session is involved, and the requests are only built here,
 * not sent.
 */
#include "snapshot/RequestContents.h"
#include "snapshot/SnapshotBufferRequestImpl.h"

#include <Sarn/TextConversion.h>

#include <gtest/gtest.h>

namespace kestortest {
namespace {

class IgnoredNotification final : public kestor::SnapshotRequestNotification {
public:
    void notify(const SarnNotification*, int, std::uint32_t) override {}
};

struct TriggerCase {
    std::uint32_t mode;
    sarn::TriggerMode protocol;
    const char* text;
};

TEST(SnapshotRequest, FieldsFromTheParameters) {
    // Mode 7 stands for an unknown value: the request falls back to no trigger, while the
    // description leaves the mode blank.
    const TriggerCase cases[] = {
        {0, sarn::NO_TRIGGER, "Trigger Mode : No Trigger\r\n"},
        {1, sarn::RSSI, "Trigger Mode : RSSI Trigger\r\n"},
        {2, sarn::CLASSIFIER, "Trigger Mode : Classifier Trigger\r\n"},
        {7, sarn::NO_TRIGGER, "Trigger Mode : \r\n"},
    };
    for (const TriggerCase& c : cases) {
        SnapshotBufferParams params;
        params.triggerMode = c.mode;
        // 0x1000003E8 without its upper bits is 0x3E8, which is 1000.
        params.sweepUsecs = 0x1000003E8ull;  // the low 32 bits are sent
        params.referenceAmplitude = -20;
        params.triggerValue = 12.5f;
        params.triggerDelayUsecs = 250;
        IgnoredNotification handler;
        kestor::SnapshotBufferRequestImpl request(&handler, "unused.sbc", params, 2437000);
        EXPECT_EQ(request.triggerMode, c.protocol) << c.mode;
        EXPECT_EQ(request.snapParam, 2437000u);
        EXPECT_EQ(request.sweepUsecs, 1000u);
        // -20 as an unsigned byte is 256 - 20 = 236, or 0xEC.
        EXPECT_EQ(request.snapByte, 0xECu);
        EXPECT_EQ(request.triggerValue, 12.5f);
        EXPECT_EQ(request.snapWord, 250u);
        // rfind with position 0 only tries the very beginning, so this is a test for a prefix.
        EXPECT_EQ(sarn::detail::toUtf8(kestor::requestContentsText(params, u"")).rfind(c.text, 0), 0u) << c.mode;
    }
}

}  // namespace
}  // namespace kestortest
