/*
 * Sorts a vector of row pointers in resumable steps, as a bottom-up merge sort over compact
 * entries. Step moves through the phases Entries, Runs and Merges, and m_next and m_width remember
 * where it stopped, so the next call carries on there. The caller's vector is written only after
 * the last merge, so abandoning a sort with Clear leaves it in its former order. Start keeps
 * pointers to the rows and the order, which must both outlive the sort.
 */
#include "devices/DeviceRowSorter.h"

#include "devices/DeviceRowList.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Entries sorted together before the merge passes, and how many rows or comparisons go between
// two looks at the clock.
constexpr std::size_t kRun = 256;
constexpr std::size_t kRowsPerLook = 64;

}  // namespace

void DeviceRowSorter::Start(std::vector<DeviceRow*>& rows, const DeviceRowOrder& order)
{
    Clear();
    m_rows = &rows;
    m_order = &order;
    m_numeric = order.HasNumericPrimary();
    m_ascending = order.IsPrimaryAscending();
    m_entries.reserve(rows.size());
    m_phase = Phase::Entries;
}

void DeviceRowSorter::Clear()
{
    m_rows = nullptr;
    m_order = nullptr;
    m_phase = Phase::Idle;
    m_entries.clear();
    m_merged.clear();
    m_next = 0;
    m_width = 0;
    m_pathIndex.clear();
    m_paths.clear();
}

// Gives the same answer as the full order but tries the cheap fields first. Ranks replace path
// comparisons, and differing numbers settle two devices: 5 against 9 is less when ascending and
// not when descending. Equal numbers fall through to CompareColumns, which also applies the
// secondary key.
bool DeviceRowSorter::less(const Entry& a, const Entry& b) const
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.device != b.device)
        return !a.device;
    if (m_numeric && a.device) {
        if (a.number < b.number)
            return m_ascending;
        if (b.number < a.number)
            return !m_ascending;
    }
    return m_order->CompareColumns(*a.row, *b.row) < 0;
}

// The group paths of a list are few and shared: a path is known by its data and length.
std::size_t DeviceRowSorter::pathIdOf(const DeviceRow& row)
{
    const QStringList& path = row.groupPath;
    // Equal paths in separate storage get separate ids here; rankPaths gives them one rank. The
    // addresses serve as keys only while the rows stay unchanged.
    const auto [at, added] = m_pathIndex.try_emplace(PathId{path.constData(), path.size()}, m_paths.size());
    if (added)
        m_paths.push_back(&path);
    return at->second;
}

// Each entry's path id becomes the path's rank among the paths (equal paths one rank).
void DeviceRowSorter::rankPaths()
{
    std::vector<std::size_t> byPath(m_paths.size());
    for (std::size_t i = 0; i < byPath.size(); ++i)
        byPath[i] = i;
    std::stable_sort(byPath.begin(), byPath.end(),
                     [&](std::size_t a, std::size_t b) { return m_order->ComparePaths(*m_paths[a], *m_paths[b]) < 0; });
    std::vector<std::size_t> rankOfPath(m_paths.size());
    for (std::size_t i = 0, rank = 0; i < byPath.size(); ++i) {
        if (i > 0 && m_order->ComparePaths(*m_paths[byPath[i - 1]], *m_paths[byPath[i]]) != 0)
            ++rank;
        rankOfPath[byPath[i]] = rank;
    }
    for (Entry& entry : m_entries)
        entry.rank = rankOfPath[entry.rank];
}

bool DeviceRowSorter::Step(std::chrono::nanoseconds budget)
{
    if (m_phase == Phase::Idle)
        return true;
    QElapsedTimer clock;
    clock.start();
    // Looked at only after a piece of work, so even a zero budget makes progress, and a step can
    // outlast its budget by the piece in hand. The default budget finishes in one call.
    const auto spent = [&] { return clock.nsecsElapsed() >= budget.count(); };
    const auto byOrder = [this](const Entry& a, const Entry& b) { return less(a, b); };
    std::vector<DeviceRow*>& rows = *m_rows;
    if (m_phase == Phase::Entries) {
        const bool tree = m_order->IsTreeMode();
        while (m_next < rows.size()) {
            DeviceRow* row = rows[m_next++];
            m_entries.push_back(Entry{tree ? pathIdOf(*row) : 0, !DeviceRowList::IsGroup(*row),
                                      m_numeric ? m_order->PrimaryNumber(*row) : 0.0, row});
            if (m_next % kRowsPerLook == 0 && spent())
                return false;
        }
        // Ranks need the complete set of paths, so this waits until each row has its entry.
        if (tree)
            rankPaths();
        m_phase = Phase::Runs;
        m_next = 0;
    }
    if (m_phase == Phase::Runs) {
        while (m_next < m_entries.size()) {
            const std::size_t end = std::min(m_next + kRun, m_entries.size());
            std::stable_sort(m_entries.begin() + static_cast<std::ptrdiff_t>(m_next),
                             m_entries.begin() + static_cast<std::ptrdiff_t>(end), byOrder);
            m_next = end;
            if (spent())
                return false;
        }
        m_phase = Phase::Merges;
        m_next = 0;
        m_width = kRun;
        // std::merge writes through iterators and does not grow its target, so the buffer needs
        // its full size first.
        m_merged.resize(m_entries.size());
    }
    if (m_phase == Phase::Merges) {
        // Each pass joins neighbouring runs into runs twice as long, the left run's entries
        // first among equals, so the whole stays stable.
        const auto at = [](std::vector<Entry>& entries, std::size_t i) {
            return entries.begin() + static_cast<std::ptrdiff_t>(i);
        };
        while (m_width < m_entries.size()) {
            while (m_next < m_entries.size()) {
                // Both bounds are clamped for a short tail. With 600 entries and width 256, the
                // pair at 512 has middle and end at 600: the lone run is merged with nothing,
                // which copies it, as the swap needs. The next pass, at width 512, joins 0-512
                // with 512-600.
                const std::size_t middle = std::min(m_next + m_width, m_entries.size());
                const std::size_t end = std::min(m_next + 2 * m_width, m_entries.size());
                std::merge(at(m_entries, m_next), at(m_entries, middle), at(m_entries, middle), at(m_entries, end),
                           at(m_merged, m_next), byOrder);
                m_next = end;
                if (spent())
                    return false;
            }
            // If time ran out after a pass's last pair, m_next is already at the end, so the next
            // call skips the inner loop and swaps here, once per pass.
            m_entries.swap(m_merged);
            m_width *= 2;
            m_next = 0;
        }
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            rows[i] = m_entries[i].row;
        // Back to Idle, so further Step calls return true at once and no pointers to the rows
        // remain.
        Clear();
    }
    return true;
}
