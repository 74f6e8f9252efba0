#include "sweeps/BoundedSweepCache.h"
#include "sweeps/FftTypes.h"

#include <Kestor/KestorSweeps.h>
#include <Sarn/StreamMsg.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FftSweep, PointFormatsOfTheByteTypes) {
    struct Case {
        int type;
        float value;
        std::uint8_t stored;
        float readBack;
    };
    const Case cases[] = {
        {1, 37.3f, 74, 37.0f},     // half units, unsigned
        {1, 127.5f, 255, 127.5f},  // the top of the range
        {0, -95.7f, 0xA1, -95.0f}, // signed whole units, truncated toward zero
        {2, 12.9f, 12, 12.0f},
        {2, -128.0f, 0x80, -128.0f},
        // Beyond a byte's range a value stops at the edge instead of keeping its low bits.
        {0, -150.0f, 0x80, -128.0f},
        {2, 200.0f, 0x7F, 127.0f},
        {1, 130.0f, 255, 127.5f},
        {1, -3.0f, 0, 0.0f},
        {3, -150.0f, 0x80, -128.0f},  // a plain sweep of HD data (the spectrogram's rows)
    };
    for (const Case& c : cases) {
        FftSweep sweep(c.type, 4);
        sweep.setPoint(2, c.value);
        EXPECT_EQ(sweep.bytes()[2], c.stored) << c.type << " " << c.value;
        EXPECT_FLOAT_EQ(sweep.getPoint(2), c.readBack) << c.type << " " << c.value;
    }
}

TEST(FftSweep, SizingKeepsOrReplacesThePoints) {
    FftSweep sweep(2, 3);
    sweep.setPoint(1, -40.0f);
    EXPECT_TRUE(sweep.setSize(3));
    EXPECT_FLOAT_EQ(sweep.getPoint(1), -40.0f);  // same size: untouched
    EXPECT_TRUE(sweep.setSize(0));
    EXPECT_EQ(sweep.getCount(), 0u);
    EXPECT_EQ(sweep.bytes(), nullptr);
    sweep.setPoint(0, 1.0f);  // outside: ignored
    EXPECT_FLOAT_EQ(sweep.getPoint(5), 0.0f);
    // Values a cast could not take stay defined.
    EXPECT_TRUE(sweep.setSize(2));
    sweep.setPoint(0, std::numeric_limits<float>::quiet_NaN());
    sweep.setPoint(1, 1.0e30f);
    EXPECT_FLOAT_EQ(sweep.getPoint(0), 0.0f);
}

TEST(FftHDSweep, PacksTwelveBitPoints) {
    struct Case {
        float value;
        unsigned raw;
        float readBack;
    };
    const Case cases[] = {
        {-48.0f, 0, -48.0f},
        {0.0f, 768, 0.0f},
        {-176.0f, 0x800, -176.0f},
        {79.9375f, 0x7FF, 79.9375f},
        {-95.3f, 0xD0C, -95.25f},  // (-95.3 + 48) x 16 = -756.8, truncated to -756
        {-200.0f, 0x800, -176.0f},  // beyond the 12 bits: held at the edges
        {100.0f, 0x7FF, 79.9375f},
    };
    for (const Case& c : cases) {
        for (unsigned i : {0u, 1u}) {
            FftHDSweep sweep(3, 2);
            sweep.setPoint(i, c.value);
            const std::uint8_t* b = sweep.bytes();
            const unsigned stored = i == 0 ? (b[0] << 4) | (b[1] >> 4) : ((b[1] & 0x0F) << 8) | b[2];
            EXPECT_EQ(stored, c.raw) << c.value << " at " << i;
            EXPECT_FLOAT_EQ(sweep.getPoint(i), c.readBack) << c.value << " at " << i;
        }
    }
    FftHDSweep odd(4, 5);
    EXPECT_EQ(odd.byteCount(), 8u);  // (3 × 5 + 1) / 2
}

TEST(FftHDSweep, NeighboursSharingAByteStayApart) {
    FftHDSweep sweep(4, 4);
    const float values[] = {-176.0f, 79.9375f, -48.0f, 12.5f};
    for (unsigned i = 0; i < 4; ++i)
        sweep.setPoint(i, values[i]);
    sweep.setPoint(1, -100.0f);  // rewrites half of the byte point 0 uses
    sweep.setPoint(2, 79.9375f);
    EXPECT_FLOAT_EQ(sweep.getPoint(0), -176.0f);
    EXPECT_FLOAT_EQ(sweep.getPoint(1), -100.0f);
    EXPECT_FLOAT_EQ(sweep.getPoint(2), 79.9375f);
    EXPECT_FLOAT_EQ(sweep.getPoint(3), 12.5f);
}

// The protocol library decodes the same bytes on its own: both must read every code alike.
TEST(FftHDSweep, ReadsEveryCodeAsTheProtocolLibraryDoes) {
    constexpr unsigned POINTS = 3;
    HwFftHDData message(nullptr, 0, sarn::HWFFT_HD_SUBTYPE_3);
    message.count = POINTS;
    FftHDSweep sweep(3, POINTS);
    for (unsigned code = 0; code < 4096; ++code) {
        for (unsigned i = 0; i < POINTS; ++i) {
            // The other points hold codes of their own, so a reader taking the wrong nibble shows.
            const unsigned mine = i == 1 ? code : (code * 7 + i * 1237) & 0xFFF;
            sweep.setPoint(i, static_cast<float>(static_cast<int>(mine << 20) >> 20) / 16.0f - 48.0f);
        }
        message.data.assign(sweep.bytes(), sweep.bytes() + sweep.byteCount());
        for (unsigned i = 0; i < POINTS; ++i)
            ASSERT_EQ(sweep.getPoint(i), message.getRTFFTData(i)) << "code " << code << " point " << i;
    }
}

TEST(SoftSweep, HeaderCopiesAndResets) {
    SoftSweep source(3);
    source.setRange(-90.0f, -30.0f);
    source.setTimeStamp(77);
    SoftSweep copy;
    copy.copyHeader(&source);
    EXPECT_EQ(copy.getTimeStamp(), 77u);
    EXPECT_FLOAT_EQ(copy.getHighest(), -30.0f);
    copy.copyHeader(nullptr);
    EXPECT_EQ(copy.getTimeStamp(), 0u);
    EXPECT_TRUE(std::isinf(copy.getLowest()) && copy.getLowest() > 0);
    EXPECT_TRUE(std::isinf(copy.getHighest()) && copy.getHighest() < 0);
    source.setPoint(2, -61.25f);
    EXPECT_FLOAT_EQ(source.getPoint(2), -61.25f);
    EXPECT_FLOAT_EQ(source.getPoint(3), 0.0f);
}

TEST(FftTypes, SessionTypesMapToProtocolSubTypes) {
    const std::pair<int, sarn::HwFftSubType> cases[] = {
        {0, sarn::HWFFT_SUBTYPE_2}, {1, sarn::HWFFT_SUBTYPE_0},    {2, sarn::HWFFT_SUBTYPE_1},
        {3, sarn::HWFFT_HD_SUBTYPE_4}, {4, sarn::HWFFT_HD_SUBTYPE_3}, {5, sarn::HWFFT_SUBTYPE_0},
        {-1, sarn::HWFFT_SUBTYPE_0}};
    for (const auto& [type, subType] : cases)
        EXPECT_EQ(kestor::kestorToSarnStatType(type), subType) << type;
}

TEST(BoundedSweepCache, KeepsTheNewestThousand) {
    kestor::BoundedSweepCache cache(2);
    EXPECT_EQ(cache.getPointCount(), 0);
    for (int i = 0; i < 1001; ++i) {
        auto sweep = std::make_unique<FftSweep>(2, i == 0 ? 256 : 300);
        sweep->setTimeStamp(static_cast<std::uint32_t>(i));
        cache.add(std::move(sweep));
    }
    EXPECT_EQ(cache.getCount(), 1000);
    EXPECT_EQ(cache.getSweep(0)->getTimeStamp(), 1u);  // the first is gone
    EXPECT_EQ(cache.getNewestTime(), 1000u);
    // Learned from the oldest sweep at the first ask, and kept.
    EXPECT_EQ(cache.getPointCount(), 300);
}

TEST(FftSweepCache, ShapeHoldsPointsAndTheLowSixteenBitsOfTheCount) {
    FftSweepCache cache(0, 256);
    for (int i = 0; i < 3; ++i)
        cache.addSweep(std::make_unique<FftSweep>(0, 256));
    EXPECT_EQ(cache.getCacheShape(), (256 << 16) | 3);
    for (int i = 3; i < 65537; ++i)
        cache.addSweep(std::make_unique<FftSweep>(0));
    EXPECT_EQ(cache.getCacheShape(), (256 << 16) | 1);
}

}  // namespace
