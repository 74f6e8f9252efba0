/*
 * Builds the channel table, the plans, the groups and the default plan ids, each once on first
 * use, and then hands out read-only references to them. The table comes first in the flow of data:
 * SliceRows() cuts it by the recorded offsets, and Plans() reads channel numbers back from it
 * through numbersOf(). Plans and groups hold slices and channel numbers rather than channel ids,
 * so FindInSlice() is the way from such a number to its row. The data stays in place until the
 * program ends, so spans and row pointers remain valid while it runs.
 */
#include "bbc/BBCBuiltInTables.h"

#include <array>

namespace bbcbuiltin {

namespace {

constexpr std::size_t kSliceCount = 7;

// Each prefix lacks the last two digits of the id, which a two-digit suffix completes. The Wi-Fi
// and RFID US channel prefixes differ only in their final digits (90 and 80), which keeps suffix
// 14 of one apart from suffix 14 of the other.
const QString kWifiChannelPrefix = QStringLiteral("12345678-1234-5678-9010-1234567890");
const QString kRfidUsChannelPrefix = QStringLiteral("12345678-1234-5678-9010-1234567880");
const QString kRfidJapanChannelPrefix = QStringLiteral("12345678-1234-5678-9015-1234567880");
const QString kRfidEuropeChannelPrefix = QStringLiteral("12345678-1234-5678-9014-1234567880");
const QString kPlanPrefix = QStringLiteral("12345678-1234-5678-9011-1234567890");
const QString kBandPrefix = QStringLiteral("12345678-1234-5678-9012-1234567890");
const QString kGroupPrefix = QStringLiteral("12345678-1234-5678-9020-1234567880");

QString twoDigits(int value)
{
    // Pads 7 to "07". The width is a minimum, so a value above 99 would give three digits and an
    // id that is too long.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Includes last when a step lands on it: 100 to 140 by 4 gives 11 numbers. The step must be
// positive, since the loop ends only once n passes last; a first above last gives an empty list.
std::vector<int> range(int first, int last, int step = 1)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; n += step)
        numbers.push_back(n);
    return numbers;
}

// All rows in one vector, with the start and length of each slice indexed by the enum's value.
// kSliceCount has to match the number of enumerators.
struct Table {
    std::vector<ChannelRow> rows;
    std::array<std::size_t, kSliceCount> first{};
    std::array<std::size_t, kSliceCount> count{};
};

const Table& table()
{
    static const Table built = [] {
        Table t;
        auto slice = [&t](Slice s, const std::vector<int>& numbers, auto idOf, auto nameOf) {
            const auto index = static_cast<std::size_t>(s);
            // The offset is taken before the slice's rows are appended. Wifi24 starts at 0 with 14
            // rows, so Wifi5Low starts at 14 with 12 and Wifi5Middle at 26.
            t.first[index] = t.rows.size();
            t.count[index] = numbers.size();
            for (std::size_t row = 0; row < numbers.size(); ++row)
                t.rows.push_back({idOf(row, numbers[row]), nameOf(numbers[row]), numbers[row]});
        };
        // The Wi-Fi ids run on from 14 across the four Wi-Fi slices.
        int wifiSuffix = 14;
        // The suffix depends on how many Wi-Fi rows came before, not on the channel number:
        // channel 1 gets 14, channel 34 gets 28 and channel 165 gets 55. Inserting a row or
        // reordering the Wi-Fi slices would change the ids of the rows after it.
        auto wifiId = [&wifiSuffix](std::size_t, int) { return kWifiChannelPrefix + twoDigits(wifiSuffix++); };
        auto wifi24Name = [](int n) { return QStringLiteral("WiFi Ch. %1").arg(n); };
        auto wifi5Name = [](int n) { return QStringLiteral("WiFi Ch.%1").arg(n); };
        slice(Slice::Wifi24, range(1, 14), wifiId, wifi24Name);
        slice(Slice::Wifi5Low, {34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64}, wifiId, wifi5Name);
        slice(Slice::Wifi5Middle, range(100, 140, 4), wifiId, wifi5Name);
        slice(Slice::Wifi5High, {149, 153, 157, 161, 165}, wifiId, wifi5Name);
        auto rfid = [&slice](Slice s, int count, const QString& prefix, const QString& label) {
            // Here the suffix is the channel number itself, so RFID channel 7 ends in "07" and the
            // order of these calls does not affect the ids.
            slice(s, range(1, count), [&prefix](std::size_t, int n) { return prefix + twoDigits(n); },
                  [&label](int n) { return label + QString::number(n); });
        };
        rfid(Slice::RfidUs, 50, kRfidUsChannelPrefix, QStringLiteral("RFID US Ch. "));
        rfid(Slice::RfidJapan, 14, kRfidJapanChannelPrefix, QStringLiteral("RFID JPN Ch. "));
        rfid(Slice::RfidEurope, 10, kRfidEuropeChannelPrefix, QStringLiteral("RFID EUR Ch. "));
        return t;
    }();
    return built;
}

std::vector<int> numbersOf(Slice slice)
{
    std::vector<int> numbers;
    for (const ChannelRow& row : SliceRows(slice))
        numbers.push_back(row.number);
    return numbers;
}

PlanRow plan(const char* suffix, const char* name, std::vector<const char*> bands, bool userEditable,
             std::vector<ChannelSelection> channels)
{
    PlanRow row{kPlanPrefix + QLatin1String(suffix), QString::fromUtf8(name), {}, userEditable, std::move(channels)};
    // Band order is kept because the first one has a special role: plan 19 lists 16 before 19.
    for (const char* band : bands)
        row.bandIdTexts.push_back(kBandPrefix + QLatin1String(band));
    return row;
}

}  // namespace

const std::vector<ChannelRow>& ChannelRows()
{
    return table().rows;
}

std::span<const ChannelRow> SliceRows(Slice slice)
{
    const Table& t = table();
    const auto index = static_cast<std::size_t>(slice);
    return std::span<const ChannelRow>(t.rows).subspan(t.first[index], t.count[index]);
}

const ChannelRow* FindInSlice(Slice slice, int number)
{
    // A number is unique only within its slice; channel 36, for example, is in both Wifi5Low and
    // RfidUs. That is why callers must name the slice.
    for (const ChannelRow& row : SliceRows(slice)) {
        if (row.number == number)
            return &row;
    }
    return nullptr;
}

const std::vector<PlanRow>& Plans()
{
    static const std::vector<PlanRow> plans = [] {
        // Leaves out 34, 38, 42 and 46, which are in the same slice and which plan 21 selects
        // alone.
        const std::vector<int> wifi5Low8 = {36, 40, 44, 48, 52, 56, 60, 64};
        // Takes whole slices from the table, 12 + 11 + 5 = 28 channels, so a row added to a 5 GHz
        // slice also enters plans 23 and 24.
        const std::vector<ChannelSelection> all5 = {{Slice::Wifi5Low, numbersOf(Slice::Wifi5Low)},
                                                    {Slice::Wifi5Middle, numbersOf(Slice::Wifi5Middle)},
                                                    {Slice::Wifi5High, numbersOf(Slice::Wifi5High)}};
        return std::vector<PlanRow>{
            plan("14", "802.11 b/g Americas/Australia", {"14"}, false, {{Slice::Wifi24, range(1, 11)}}),
            plan("15", "802.11 b/g EMEA/Asia/Pacific", {"14"}, false, {{Slice::Wifi24, range(1, 13)}}),
            plan("16", "802.11 b/g Japan", {"14"}, false, {{Slice::Wifi24, range(1, 14)}}),
            plan("17", "802.11 b/g ALL", {"14"}, false, {{Slice::Wifi24, range(1, 14)}}),
            plan("18", "802.11 b/g User-Defined", {"14"}, true, {{Slice::Wifi24, range(1, 14)}}),
            plan("19", "802.11 a Americas/Australia", {"16", "19"}, false,
                 {{Slice::Wifi5Low, wifi5Low8}, {Slice::Wifi5High, numbersOf(Slice::Wifi5High)}}),
            plan("20", "802.11 a EMEA", {"16", "18"}, false,
                 {{Slice::Wifi5Low, wifi5Low8}, {Slice::Wifi5Middle, numbersOf(Slice::Wifi5Middle)}}),
            plan("21", "802.11 a Japan", {"16"}, false, {{Slice::Wifi5Low, {34, 38, 42, 46}}}),
            plan("22", "802.11 a Asia / Pacific", {"16"}, false, {{Slice::Wifi5Low, wifi5Low8}}),
            plan("23", "802.11 a ALL", {"16", "18", "19"}, false, all5),
            plan("24", "802.11 a User-Configured", {"16", "18", "19"}, true, all5),
            plan("30", "RFID EPC2 US", {"20"}, false, {{Slice::RfidUs, range(1, 50)}}),
            plan("33", "RFID EPC2 US User-Defined", {"20"}, true, {{Slice::RfidUs, range(1, 50)}}),
            plan("32", "RFID EPC2 JAPAN", {"21"}, false, {{Slice::RfidJapan, range(1, 14)}}),
            plan("35", "RFID EPC2 JAPAN User-Defined", {"21"}, true, {{Slice::RfidJapan, range(1, 14)}}),
            plan("31", "RFID EPC2 EUROPE", {"22"}, false, {{Slice::RfidEurope, range(1, 10)}}),
            plan("34", "RFID EPC2 EUROPE User-Defined", {"22"}, true, {{Slice::RfidEurope, range(1, 10)}}),
        };
    }();
    return plans;
}

const std::vector<GroupRow>& Groups()
{
    static const std::vector<GroupRow> groups = [] {
        auto group = [](const char* suffix, const char* name, Slice slice, std::vector<int> numbers) {
            return GroupRow{kGroupPrefix + QLatin1String(suffix), QString::fromUtf8(name), slice, std::move(numbers)};
        };
        // The numbers are written out here, not checked against the table, so each must exist in
        // the slice named beside it. The longest list has 14 entries, within the limit of 16.
        return std::vector<GroupRow>{
            group("01", "1, 6, 11", Slice::Wifi24, {1, 6, 11}),
            group("02", "1, 4, 7, 11", Slice::Wifi24, {1, 4, 7, 11}),
            group("03", "1, 4, 8, 11", Slice::Wifi24, {1, 4, 8, 11}),
            group("04", "1, 5, 9, 13", Slice::Wifi24, {1, 5, 9, 13}),
            group("07", "1, 6, 11, 14", Slice::Wifi24, {1, 6, 11, 14}),
            group("05", "2, 7, 12", Slice::Wifi24, {2, 7, 12}),
            group("06", "3, 10, 14", Slice::Wifi24, {3, 10, 14}),
            group("10", "36 - 64", Slice::Wifi5Low, {36, 40, 44, 48, 52, 56, 60, 64}),
            group("11", "34 - 46", Slice::Wifi5Low, {34, 38, 42, 46}),
            group("12", "100 - 140", Slice::Wifi5Middle, range(100, 140, 4)),
            group("13", "149 - 165", Slice::Wifi5High, {149, 153, 157, 161, 165}),
            group("14", "1 - 14", Slice::RfidJapan, range(1, 14)),
        };
    }();
    return groups;
}

const std::vector<QString>& DefaultPlanIds()
{
    // Repeats suffixes 14 and 30 from Plans(); changing either plan's id means changing it here
    // too.
    static const std::vector<QString> ids = {kPlanPrefix + QStringLiteral("14"), kPlanPrefix + QStringLiteral("30")};
    return ids;
}

}  // namespace bbcbuiltin
