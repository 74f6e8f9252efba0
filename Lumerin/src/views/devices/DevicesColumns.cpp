/*
 * Keeps the two sort keys pointing at sensible columns while header clicks, insertions and
 * removals change the display positions.
 */
#include "devices/DevicesColumns.h"

void DevicesSortKeys::Click(int position, bool shift)
{
    DevicesSortKey& key = m_keys[shift ? kSecondary : kPrimary];
    DevicesSortKey& other = m_keys[shift ? kPrimary : kSecondary];
    if (key.position == position) {
        key.ascending = !key.ascending;
        return;
    }
    // Copied before key is overwritten: with primary 2 descending and secondary 5, a plain click
    // on 5 gives secondary 2 descending, then primary 5 ascending.
    if (other.position == position)
        other = key;
    key = DevicesSortKey{position, true};
}

bool DevicesSortKeys::ColumnInserted(int position)
{
    bool moved = false;
    for (DevicesSortKey& key : m_keys) {
        if (key.position >= position) {
            ++key.position;
            moved = true;
        }
    }
    return moved;
}

bool DevicesSortKeys::ColumnRemoved(int position)
{
    bool moved = false;
    for (DevicesSortKey& key : m_keys) {
        if (key.position >= position && key.position > 0) {
            --key.position;
            moved = true;
        }
    }
    return moved;
}
