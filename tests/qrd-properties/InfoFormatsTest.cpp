// The value texts with the English patterns of the language library.
#include "common/TestRun.h"
#include "QrdTestSupport.h"

#include "info/InfoFormats.h"

#include <clocale>

namespace {

using qrd::CaptureFormats;
using qrdtest::englishFormats;

// Each case passes fixed numbers and patterns to the formatting functions and compares the whole
// text. Most use the English patterns, while others hand in patterns that are wrong, missing or
// too long, which must give an empty text. The values sit on both sides of the points where a
// function changes its unit or pattern, so moving such a limit breaks a case here.
TEST(InfoFormats, DurationsPickTheirSpanPattern) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {90, "01:30 min"},        {59, "59 s"},          {86400, "1 d 00:00:00"}, {90061, "1 d 01:01:01"},
        {3725, "01:02:05"},       {0, "00 s"},           {-90, "-01:30 min"},     {-5, "-05 s"},
        {40LL * 86400, "40 d 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qrd::formatDuration(c.seconds, englishFormats()), c.text) << c.seconds;
}

TEST(InfoFormats, TimeSpanCodes) {
    EXPECT_EQ(qrd::fillTimeSpan("%D|%H|%M|%S", 90061), "1|01|01|01");
    EXPECT_EQ(qrd::fillTimeSpan("100%% %S", 5), "100% 05");
    // An unknown code goes with its percent sign; a lone percent at the end too.
    EXPECT_EQ(qrd::fillTimeSpan("a%xb%", 5), "ab");
    // There is no upper bound on days. The 259200000000 seconds do not fit in 32 bits, hence the
    // LL.
    EXPECT_EQ(qrd::fillTimeSpan("%D", 3LL * 86400 * 1000000), "3000000");
}

TEST(InfoFormats, SizesInKilobytesMegabytesGigabytes) {
    EXPECT_EQ(qrd::formatSize(0, englishFormats()), "0 KB");
    // The argument is in kilobytes and each limit belongs to the smaller unit: 1024 stays KB, and
    // 1025 / 1024 gives 1.0 MB.
    EXPECT_EQ(qrd::formatSize(1024, englishFormats()), "1024 KB");
    EXPECT_EQ(qrd::formatSize(1025, englishFormats()), "1.0 MB");
    EXPECT_EQ(qrd::formatSize(1048576, englishFormats()), "1024.0 MB");
    EXPECT_EQ(qrd::formatSize(2097152, englishFormats()), "2.00 GB");
}

TEST(InfoFormats, SensorAddressAndNumber) {
    // The number is the last three bytes read as one, high byte first: 0x123456 is 1193046. The
    // first three do not enter into it.
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x12, 0x34, 0x56};
    EXPECT_EQ(qrd::formatSensor(mac), "02:00:00:12:34:56 (1193046)");
    const std::uint8_t high[6] = {0xFF, 0xAB, 0xCD, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(qrd::formatSensor(high), "FF:AB:CD:FF:FF:FF (16777215)");
}

TEST(InfoFormats, BandsByTheirRightEdge) {
    // The right edge picks the unit for both ends, and MHz are cut to whole numbers: 999 to 999999
    // kHz becomes 0 to 999 MHz.
    const struct {
        std::uint32_t left, right;
        const char* text;
    } cases[] = {
        {100, 999, "100 \u2013 999 kHz"},
        {902000, 928000, "902 \u2013 928 MHz"},
        {999, 999999, "0 \u2013 999 MHz"},
        {2400000, 2500000, "2.4 \u2013 2.5 GHz"},
        {5150000, 5350000, "5.15 \u2013 5.35 GHz"},
        {4294967295u - 1, 4294967295u, "4294.97 \u2013 4294.97 GHz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qrd::formatBand(c.left, c.right, englishFormats()), c.text) << c.right;
}

TEST(InfoFormats, Versions) {
    EXPECT_EQ(qrd::formatProgramVersion(0, englishFormats()), "Unknown");
    EXPECT_EQ(qrd::formatProgramVersion(0x0002000504D20007ull, englishFormats()), "2.5.1234");
    EXPECT_EQ(qrd::formatFormatVersion(1, 18), "1.18");
    EXPECT_EQ(qrd::formatFormatVersion(-1, 0), "-1.0");
}

// A language text that takes other arguments than the page gives must not reach printf.
TEST(InfoFormats, PatternsThatTakeOtherArgumentsGiveNothing) {
    CaptureFormats wrong;
    wrong.sizeKB = "%s KB";
    wrong.sizeMB = "%d MB";
    wrong.sizeGB = "%.1f %.1f GB";
    wrong.bandKHz = "%u kHz";
    wrong.bandMHz = "%s %s";
    wrong.bandGHz = "%n %f";
    wrong.noVersion = "%d";
    wrong.time = "%Q";
    // 10, 2000 and 3000000 reach the KB, MB and GB patterns in turn, so each of the wrong ones is
    // tried. The right edges below do the same for the bands.
    for (const std::int32_t size : {10, 2000, 3000000})
        EXPECT_EQ(qrd::formatSize(size, wrong), "") << size;
    for (const std::uint32_t right : {900u, 928000u, 2500000u})
        EXPECT_EQ(qrd::formatBand(1, right, wrong), "") << right;
    EXPECT_EQ(qrd::formatProgramVersion(0, wrong), "");
    EXPECT_EQ(qrd::formatTime(wrong.time, std::tm{}, "UTC"), "");
    // Missing patterns give empty texts too.
    EXPECT_EQ(qrd::formatSize(10, CaptureFormats{}), "");
    EXPECT_EQ(qrd::formatDuration(10, CaptureFormats{}), "");
}

TEST(InfoFormats, TimeTextIsBoundedAndNamesTheZone) {
    std::tm fields{};
    fields.tm_year = 124;
    fields.tm_mon = 6;
    fields.tm_mday = 4;
    fields.tm_hour = 13;
    // The zone text comes from the argument, whatever zone the machine is set to.
    EXPECT_EQ(qrd::formatTime("%Y-%m-%d %H:%M %Z", fields, "Eastern Daylight Time"),
              "2024-07-04 13:00 Eastern Daylight Time");
    // A text over the limit of 128 characters is dropped whole, not cut short.
    EXPECT_EQ(qrd::formatTime(std::string(129, 'x'), fields, ""), "");
    EXPECT_EQ(qrd::formatTime(std::string(128, 'x'), fields, ""), std::string(128, 'x'));
}

TEST(InfoFormats, NumbersStayInTheCLocaleUnderAGermanOne) {
    // setlocale returns a pointer to storage that a later call may change, so the name is copied
    // before the locale is switched.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    TESTS_REQUIRE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale is not installed");
    const std::string size = qrd::formatSize(1025, englishFormats());
    const std::string band = qrd::formatBand(2400000, 2500000, englishFormats());
    std::tm fields{};
    fields.tm_year = 124;
    fields.tm_wday = 1;
    const std::string time = qrd::formatTime("%a %b", fields, "");
    // The locale is put back before the checks, so the comparisons and later cases run under the
    // old one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(size, "1.0 MB");
    EXPECT_EQ(band, "2.4 \u2013 2.5 GHz");
    EXPECT_EQ(time, "Mon Jan");
}

TEST(InfoFormats, ZoneNamesFromWindows1252) {
    EXPECT_EQ(qrd::windows1252ToUtf8("Mitteleurop\xe4ische Zeit"), "Mitteleurop\u00e4ische Zeit");
    // 0x80 and 0x99 differ from Latin-1 and need the table. 0x81 has no character in Windows-1252
    // and becomes the code point of the same number.
    EXPECT_EQ(qrd::windows1252ToUtf8("\x80\x99\x81"), "\u20ac\u2122\u0081");
    EXPECT_EQ(qrd::windows1252ToUtf8(""), "");
}

}  // namespace
