#pragma once
// The devices list's twelve columns (header and tooltip strings, alignment, default width) and
// its two sort keys: a display position and a direction each. The keys follow the columns when
// one is added or removed, and a header click or Shift-click moves or flips them.

#include "texts/DeviceRow.h"

#include <array>

namespace devicescolumns {

inline constexpr int kCount = devicecolumn::kCount;

enum class Align { Left, Centre, Right };

struct Column {
    int headerString;
    Align align;
    int tooltipString;
    int defaultWidth;
};

inline constexpr std::array<Column, kCount> kColumns{{
    {541, Align::Left, 561, 173},
    {542, Align::Left, 562, 108},
    {543, Align::Centre, 563, 59},
    {544, Align::Centre, 564, 90},
    {545, Align::Centre, 565, 67},
    {546, Align::Left, 566, 90},
    {547, Align::Right, 567, 109},
    {548, Align::Centre, 568, 95},
    {549, Align::Centre, 569, 43},
    {550, Align::Left, 570, 108},
    {551, Align::Left, 571, 80},
    {552, Align::Left, 572, 80},
}};

}  // namespace devicescolumns

struct DevicesSortKey {
    int position = 0;
    bool ascending = true;

    bool operator==(const DevicesSortKey&) const = default;
};

// Index 0 the primary key, 1 the secondary.
class DevicesSortKeys {
public:
    static constexpr int kPrimary = 0;
    static constexpr int kSecondary = 1;

    DevicesSortKeys() = default;
    DevicesSortKeys(DevicesSortKey primary, DevicesSortKey secondary) : m_keys{primary, secondary} {}

    const DevicesSortKey& operator[](int key) const { return m_keys[key != 0]; }
    DevicesSortKey& operator[](int key) { return m_keys[key != 0]; }
    bool operator==(const DevicesSortKeys&) const = default;

    // A click on the header item at position: the primary key, or with Shift the secondary.
    // The key's own column flips its direction; the other key's column swaps the two keys
    // (the clicked key becomes the column, ascending; the other takes the clicked key's old
    // position and direction); any other column becomes the key's column, ascending.
    void Click(int position, bool shift);
    // A column inserted at position: keys at or after it move up by one. True when one moved.
    bool ColumnInserted(int position);
    // The column at position removed: keys at or after it move down by one (never below 0).
    // True when one moved.
    bool ColumnRemoved(int position);

private:
    std::array<DevicesSortKey, 2> m_keys{};
};
