#include "agent/SnmpMibView.h"

#include "engine/SnmpOid.h"

#include <algorithm>

namespace {

SnmpArcs ArcsOf(std::string_view text)
{
    SnmpOidArcs parsed;
    ParseOidText(text, parsed);
    return SnmpArcs(parsed.arcs.begin(), parsed.arcs.begin() + static_cast<std::ptrdiff_t>(parsed.count));
}

bool IsPrefix(std::span<const std::uint32_t> head, std::span<const std::uint32_t> name)
{
    return head.size() <= name.size() && std::equal(head.begin(), head.end(), name.begin());
}

// A name that is a head of another sorts before it, as every instance below a name follows it.
bool Before(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

const SnmpMibView& SnmpMibView::Instance()
{
    static const SnmpMibView view;
    return view;
}

SnmpMibView::SnmpMibView()
{
    const std::span<const SnmpMibGroup> groups = SnmpMibGroups();
    for (std::size_t slot = 0; slot < groups.size(); ++slot) {
        Group& group = m_groups.emplace_back(Group{&groups[slot], slot, ArcsOf(groups[slot].prefix), {}});
        for (const SnmpColumn& column : groups[slot].columns())
            group.columns.push_back({ArcsOf(column.oid), &column});
        std::ranges::sort(group.columns, Before, &Column::arcs);
    }
    std::ranges::sort(m_groups, [](const Group& a, const Group& b) { return Before(a.prefix, b.prefix); });
}

SnmpMibStart SnmpMibView::Locate(std::span<const std::uint32_t> name) const
{
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const Group& group = m_groups[g];
        const bool inside = group.prefix.size() < name.size() && IsPrefix(group.prefix, name);
        if (!inside) {
            if (Before(name, group.prefix) || std::ranges::equal(name, group.prefix))
                return {{g, 0, 0}, true};
            continue;  // past the whole group
        }
        for (std::size_t c = 0; c < group.columns.size(); ++c) {
            const SnmpArcs& column = group.columns[c].arcs;
            if (std::ranges::equal(name, column)) {
                // A table's bare column begins a walk of it; a scalar's name is its instance.
                return group.group->isTable ? SnmpMibStart{{g, c, 0}, true} : SnmpMibStart{{g, c, 1}, false};
            }
            if (IsPrefix(column, name)) {
                // column.x and anything below it are followed by column.(x + 1).
                const std::uint64_t row = group.group->isTable ? std::uint64_t{name[column.size()]} + 1 : 1;
                return {{g, c, row}, false};
            }
            if (Before(name, column))
                return {{g, c, 0}, c == 0};
        }
        // Past the group's last column: the next group begins.
        return {{g + 1, 0, 0}, true};
    }
    return {{m_groups.size(), 0, 0}, false};
}
