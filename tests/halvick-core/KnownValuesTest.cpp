// The shipped catalogue: known result texts and plausible figures.
#include "core/Computation.h"
#include "core/ResultTexts.h"
#include "core/Startup.h"
#include "halvick-core/DataFixtures.h"
#include <gtest/gtest.h>

namespace halvick {
namespace {

// Loads the shipped data on the first call and keeps it for the rest of the run, so references
// into the catalogue stay valid in every test. The check on the load is repeated at each call, so
// each test that uses the catalogue fails with the load error, not just the first one.
const Catalogue& shippedCatalogue()
{
    static const StartupData data = loadStartupData({QString(), test::shippedDataFolder()});
    EXPECT_TRUE(data.ok()) << data.error.toStdString();
    return data.catalogue;
}

// Finds a product by its exact name. An unknown name records a failure and returns an empty static
// product: the caller goes on with a valid reference, and the test still fails.
const Product& shipped(const QString& name)
{
    for (const Product& p : shippedCatalogue()) {
        if (p.name == name)
            return p;
    }
    static const Product none;
    ADD_FAILURE() << "no product " << name.toStdString();
    return none;
}

// One row of the table. The expected results are texts, so a row checks the rounding and the
// dropped zeros along with the calculation: 4.482 per 100 feet becomes a total of 4.48 over 100
// feet.
struct KnownValues {
    const char* product;
    double frequency;
    double runLength;
    ResultTexts texts;  // 100 ft, 100 m, total, power, efficiency
};

// Made by make_known_values.py from the shipped data file.
const KnownValues kKnownValues[] = {
    {"CX 50-5 Solid PE", 100, 100, {"4.482", "14.703", "4.48", "0.48", "35.6"}},
    {"CX 50-5 Solid PE", 100, 1000, {"4.482", "14.703", "44.82", "0.48", "0"}},
    {"CX 50-5 Solid PE", 400, 100, {"9.213", "30.227", "9.21", "0.23", "12"}},
    {"CX 50-5 Solid PE", 400, 1000, {"9.213", "30.227", "92.13", "0.23", "0"}},
    {"CX 50-5 Solid PE", 1000, 100, {"15.027", "49.302", "15.03", "0.14", "3.1"}},
    {"CX 50-5 Solid PE", 1000, 1000, {"15.027", "49.302", "150.27", "0.14", "0"}},
    {"CX 75-6 Solid PE", 100, 100, {"3.68", "12.074", "3.68", "0.41", "42.9"}},
    {"CX 75-6 Solid PE", 100, 1000, {"3.68", "12.074", "36.8", "0.41", "0"}},
    {"CX 75-6 Solid PE", 400, 100, {"7.611", "24.969", "7.61", "0.2", "17.3"}},
    {"CX 75-6 Solid PE", 400, 1000, {"7.611", "24.969", "76.11", "0.2", "0"}},
    {"CX 75-6 Solid PE", 1000, 100, {"12.493", "40.989", "12.49", "0.12", "5.6"}},
    {"CX 75-6 Solid PE", 1000, 1000, {"12.493", "40.989", "124.93", "0.12", "0"}},
    {"CX 50-10 Solid PE", 100, 100, {"1.904", "6.246", "1.9", "1.21", "64.5"}},
    {"CX 50-10 Solid PE", 100, 1000, {"1.904", "6.246", "19.04", "1.21", "1.2"}},
    {"CX 50-10 Solid PE", 400, 100, {"4.058", "13.314", "4.06", "0.57", "39.3"}},
    {"CX 50-10 Solid PE", 400, 1000, {"4.058", "13.314", "40.58", "0.57", "0"}},
    {"CX 50-10 Solid PE", 1000, 100, {"6.876", "22.56", "6.88", "0.33", "20.5"}},
    {"CX 50-10 Solid PE", 1000, 1000, {"6.876", "22.56", "68.76", "0.33", "0"}},
    {"CX 50-10 Foam PE", 100, 100, {"1.295", "4.248", "1.29", "1.24", "74.2"}},
    {"CX 50-10 Foam PE", 100, 1000, {"1.295", "4.248", "12.95", "1.24", "5.1"}},
    {"CX 50-10 Foam PE", 400, 100, {"2.658", "8.72", "2.66", "0.6", "54.2"}},
    {"CX 50-10 Foam PE", 400, 1000, {"2.658", "8.72", "26.58", "0.6", "0.2"}},
    {"CX 50-10 Foam PE", 1000, 100, {"4.327", "14.197", "4.33", "0.37", "36.9"}},
    {"CX 50-10 Foam PE", 1000, 1000, {"4.327", "14.197", "43.27", "0.37", "0"}},
    {"CX 50-5 PTFE", 100, 100, {"4.138", "13.575", "4.14", "1.42", "38.6"}},
    {"CX 50-5 PTFE", 100, 1000, {"4.138", "13.575", "41.38", "1.42", "0"}},
    {"CX 50-5 PTFE", 400, 100, {"8.437", "27.679", "8.44", "0.69", "14.3"}},
    {"CX 50-5 PTFE", 400, 1000, {"8.437", "27.679", "84.37", "0.69", "0"}},
    {"CX 50-5 PTFE", 1000, 100, {"13.635", "44.736", "13.64", "0.43", "4.3"}},
    {"CX 50-5 PTFE", 1000, 1000, {"13.635", "44.736", "136.35", "0.43", "0"}},
};

TEST(ShippedCatalogue, KnownValues)
{
    // Stops here when the catalogue is not complete, which would otherwise give a failure for each
    // row of a missing product.
    ASSERT_EQ(shippedCatalogue().size(), 5u);
    // Rows come in pairs that differ in run length, where only the total and the efficiency may
    // change. For the first pair 4.482 dB lets 35.6 percent through, while 44.82 dB leaves about
    // 0.003 percent, which is shown as 0.
    for (const KnownValues& row : kKnownValues) {
        const ResultTexts t = resultTexts(compute(shipped(QString::fromUtf8(row.product)), row.frequency,
                                                  row.runLength), QLocale::c());
        const std::string where = std::string(row.product) + " at " + std::to_string(row.frequency) + " MHz over "
            + std::to_string(row.runLength) + " ft";
        EXPECT_EQ(t.atten100ft, row.texts.atten100ft) << where;
        EXPECT_EQ(t.atten100m, row.texts.atten100m) << where;
        EXPECT_EQ(t.totalAtten, row.texts.totalAtten) << where;
        EXPECT_EQ(t.avePower, row.texts.avePower) << where;
        EXPECT_EQ(t.efficiency, row.texts.efficiency) << where;
    }
}

TEST(ShippedCatalogue, PlausibleFigures)
{
    // Wide bands instead of exact texts: they catch a wrong constant or unit even if the table
    // above was remade from the same wrong data. The table has 4.482 dB and a power of 0.48 for
    // this case.
    const Results thin = compute(shipped(QStringLiteral("CX 50-5 Solid PE")), 100, 100);
    EXPECT_GE(thin.atten100ft, 4.0);
    EXPECT_LE(thin.atten100ft, 5.5);
    // A missing power counts as 0, which is below the lower bound and so fails the test.
    EXPECT_GE(thin.avePower.value_or(0), 0.3);
    EXPECT_LE(thin.avePower.value_or(0), 0.6);

    // The thicker cable must lose less and carry more than the thin one. The bands do not overlap:
    // at most 2.4 dB against at least 4.0, and a power of at least 1.0 against at most 0.6.
    const Results thick = compute(shipped(QStringLiteral("CX 50-10 Solid PE")), 100, 100);
    EXPECT_GE(thick.atten100ft, 1.7);
    EXPECT_LE(thick.atten100ft, 2.4);
    EXPECT_GE(thick.avePower.value_or(0), 1.0);
    EXPECT_LE(thick.avePower.value_or(0), 2.0);

    // Foam must beat solid at every frequency tried, for example 1.295 against 1.904 dB at 100 MHz
    // and 4.327 against 6.876 dB at 1000 MHz. 2450 MHz goes beyond the table.
    for (double f : {100.0, 400.0, 1000.0, 2450.0}) {
        const Product& foam = shipped(QStringLiteral("CX 50-10 Foam PE"));
        const Product& solid = shipped(QStringLiteral("CX 50-10 Solid PE"));
        EXPECT_LT(compute(foam, f, 100).atten100ft, compute(solid, f, 100).atten100ft) << f;
    }

    for (const Product& p : shippedCatalogue()) {
        double previous = 0;
        // The frequencies must stay in rising order, as each attenuation is compared with the one
        // before. Since previous starts at 0 for each product, the first step also demands an
        // attenuation above zero at 1 MHz.
        for (double f : {1.0, 100.0, 400.0, 1000.0, 2450.0, 5800.0}) {
            const Results r = compute(p, f, 100);
            EXPECT_GT(r.atten100ft, previous) << p.name.toStdString() << " at " << f;
            EXPECT_TRUE(r.avePower) << p.name.toStdString() << " at " << f;
            previous = r.atten100ft;
        }
    }
}

} // namespace
} // namespace halvick
