// The calculation and the texts of its results.
#include "core/Computation.h"
#include "core/ResultTexts.h"
#include <gtest/gtest.h>
#include <cmath>

namespace halvick {
namespace {

const QLocale kC = QLocale::c();

// Fills k1 to k7 in order; k3 = 0.0025, k4 = 40 and k7 = 80 stay fixed. With these defaults power
// has a value whenever there is some attenuation.
Product product(double k1, double k2, double k5 = 0.285, double k6 = 0.0854)
{
    return Product{QStringLiteral("test"), {k1, k2, 0.0025, 40, k5, k6, 80}};
}

TEST(Computation, ConductorLossOnlyAtHundredMegahertz)
{
    // With k2 zero only k1 times the square root of the frequency is left: 1 * 10 = 10 dB. Ten dB
    // lets a tenth of the power through, so the efficiency is 10 as well.
    const Results r = compute(product(1, 0), 100, 100);
    EXPECT_EQ(r.atten100ft, 10);
    EXPECT_EQ(r.totalAtten, 10);
    EXPECT_EQ(r.efficiency, 10);
    const ResultTexts t = resultTexts(r, kC);
    EXPECT_EQ(t.atten100ft, "10");
    EXPECT_EQ(t.totalAtten, "10");
    EXPECT_EQ(t.atten100m, "32.808");
    EXPECT_EQ(t.efficiency, "10");
}

TEST(Computation, RunLengthScalesOnlyTheTotal)
{
    const Results shortRun = compute(product(0.2, 0.001), 400, 100);
    const Results longRun = compute(product(0.2, 0.001), 400, 1000);
    EXPECT_EQ(longRun.atten100ft, shortRun.atten100ft);
    EXPECT_EQ(longRun.atten100m, shortRun.atten100m);
    EXPECT_EQ(longRun.avePower, shortRun.avePower);
    EXPECT_DOUBLE_EQ(longRun.totalAtten, 10 * shortRun.totalAtten);
    EXPECT_DOUBLE_EQ(longRun.efficiency, 100 / std::pow(10.0, longRun.totalAtten / 10));
    EXPECT_LT(longRun.efficiency, shortRun.efficiency);
}

TEST(Computation, MetresAndHalfPower)
{
    // 0.30103 * 10 = 3.0103 dB, and 10 to the power 0.30103 is 2, so half the power arrives.
    const Results r = compute(product(0.30103, 0), 100, 100);
    EXPECT_NEAR(r.atten100m / r.atten100ft, 3.28084, 1e-5);
    EXPECT_EQ(resultTexts(r, kC).efficiency, "50");
    EXPECT_NEAR(r.efficiency, 50.0, 0.0001);
}

TEST(Computation, PowerUsesTheCalculatorsOwnFactor)
{
    // Power for k7 - k4 = 40 and X - 1 and G that the factor alone sets apart.
    const Product p = product(1, 0);
    const Results r = compute(p, 100, 100);
    // The attenuation is first corrected for temperature: 60 * 0.0018 + 1 = 1.108, so the exponent
    // is 1.108 * 10 / 100 / 10 = 0.01108.
    const double x = std::pow(10.0, ((80 - 20) * 0.0018 + 1) * 10.0 / 100 / 10);
    const double expected = (40 * (0.0025 * 75.39822368615496)) / ((x - 1) * std::log(0.285 / 0.0854)) / 1000;
    // The two factors differ by about 7e-14, which only exact comparison can tell apart; a
    // tolerance would let either one pass.
    const double with24Pi = (40 * (0.0025 * 75.39822368615503)) / ((x - 1) * std::log(0.285 / 0.0854)) / 1000;
    ASSERT_TRUE(r.avePower);
    EXPECT_EQ(*r.avePower, expected);
    EXPECT_NE(*r.avePower, with24Pi);
}

TEST(Computation, PowerWithoutValue)
{
    struct Case {
        const char* what;
        Product p;
    };
    // Each case breaks one step of the power formula: a division by zero, the logarithm of a
    // negative number, or a zero factor in the divisor.
    const Case cases[] = {
        {"k6 zero", product(1, 0, 0.285, 0)},
        {"negative ratio", product(1, 0, -0.285, 0.0854)},
        {"ratio one, so G zero", product(1, 0, 0.1, 0.1)},
        {"no attenuation, so X one", product(0, 0)},
    };
    for (const Case& c : cases) {
        const Results r = compute(c.p, 100, 100);
        EXPECT_FALSE(r.avePower) << c.what;
        const ResultTexts t = resultTexts(r, kC);
        EXPECT_EQ(t.avePower, kNoValueText) << c.what;
        // A missing power must not blank the other results.
        EXPECT_FALSE(t.atten100ft.isEmpty()) << c.what;
    }
}

} // namespace
} // namespace halvick
