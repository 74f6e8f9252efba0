#pragma once
// The agent's objects in the order a manager walks them: by their names compared arc by arc,
// the lexicographic order of RFC 3416. The session scalar comes first, then the channel table
// column by column, then the interferer table; a table's instances are column.row for the rows
// of the requester's snapshot, so the view knows the names and the snapshots the row counts.

#include "agent/SnmpMibGroups.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using SnmpArcs = std::vector<std::uint32_t>;

// A place in the walk order: an instance when its row is below the group's row count.
struct SnmpMibPlace {
    std::size_t group = 0;  // in walk order; the number of groups is past the end
    std::size_t column = 0;
    std::uint64_t row = 0;  // a scalar's one instance is row 0
};

// Where the first object after a name lies, short of the rows: the place to look from, and
// whether the name begins a walk into that group (it names the group, its table or entry, a
// column itself, or anything before the group), which takes a new snapshot.
struct SnmpMibStart {
    SnmpMibPlace place;
    bool startsWalk = false;
};

class SnmpMibView {
public:
    struct Column {
        SnmpArcs arcs;
        const SnmpColumn* column;
    };
    struct Group {
        const SnmpMibGroup* group;
        std::size_t slot;  // its index in SnmpMibGroups()
        SnmpArcs prefix;
        std::vector<Column> columns;  // in walk order
    };

    // The program's one view, built on first use.
    static const SnmpMibView& Instance();

    std::span<const Group> Groups() const { return m_groups; }
    SnmpMibStart Locate(std::span<const std::uint32_t> name) const;

private:
    SnmpMibView();

    std::vector<Group> m_groups;  // in walk order
};
