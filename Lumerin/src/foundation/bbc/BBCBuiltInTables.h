#pragma once
// The channel plans and channel groups built into the console, and the channel table they
// address: 116 rows in seven slices, made by fixed id and name rules. Plans and groups refer to
// channels and bands by id; the definitions file says where those lie.

#include <QString>

#include <cstddef>
#include <span>
#include <vector>

namespace bbcbuiltin {

struct ChannelRow {
    QString idText;
    QString name;
    int number = 0;
};

enum class Slice { Wifi24, Wifi5Low, Wifi5Middle, Wifi5High, RfidUs, RfidJapan, RfidEurope };

// Channels by their numbers within one slice.
struct ChannelSelection {
    Slice slice;
    std::vector<int> numbers;
};

struct PlanRow {
    QString idText;
    QString name;
    std::vector<QString> bandIdTexts;  // the first is given to the plan's constructor
    bool userEditable = false;
    std::vector<ChannelSelection> channels;
};

struct GroupRow {
    QString idText;
    QString name;
    Slice slice;
    std::vector<int> numbers;  // at most 16; a 0 ends the list
};

// The whole table, slices in the order of the enum.
const std::vector<ChannelRow>& ChannelRows();
// The rows of one slice.
std::span<const ChannelRow> SliceRows(Slice slice);
// The first row of the slice with that number, or null.
const ChannelRow* FindInSlice(Slice slice, int number);

const std::vector<PlanRow>& Plans();
const std::vector<GroupRow>& Groups();
// Selected when the user has chosen nothing: "802.11 b/g Americas/Australia", "RFID EPC2 US".
const std::vector<QString>& DefaultPlanIds();

}  // namespace bbcbuiltin
