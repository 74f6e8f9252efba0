/*
 * Answers GetNext and GetBulk by moving one cursor per requested name through the view's groups,
 * columns and rows. Answer places the cursors with Locate, Resolve pushes a cursor on to the next
 * existing instance or past the end, and AnswerAt fills the binding from the group's snapshot. Row
 * counts come from RowsOf, which also decides when a snapshot takes new rows. The m_startsWalk
 * flags set by Answer are not cleared, so a walk object serves one request.
 */
#include "agent/SnmpWalk.h"

#include "agent/SnmpRequesterSnapshots.h"
#include "engine/SnmpOid.h"

#include <algorithm>
#include <vector>

SnmpWalk::SnmpWalk(SnmpRequesterSnapshots& snapshots, SnmpDataSource& source, SnmpTraceLimiter& traces)
    : m_view(SnmpMibView::Instance()), m_snapshots(snapshots), m_source(source), m_traces(traces)
{
}

std::uint64_t SnmpWalk::RowsOf(std::size_t group, bool entering)
{
    const SnmpMibView::Group& described = m_view.Groups()[group];
    // Must be asked before Use, which marks the group as read. Rows are thus renewed at most once
    // per request, and cursors that share a group count over the same rows.
    const bool firstRead = !m_snapshots.WasRead(described.slot);
    BSnmpBuffer& buffer = m_snapshots.Use(described.slot, m_source, m_traces);
    if (firstRead && (entering || m_startsWalk[group] || !buffer.HasData()))
        buffer.Refresh();
    return buffer.GetRowCount();
}

bool SnmpWalk::Resolve(SnmpMibPlace& place)
{
    const auto groups = m_view.Groups();
    bool entering = false;
    while (place.group < groups.size()) {
        const std::size_t columns = groups[place.group].columns.size();
        const std::uint64_t rows = RowsOf(place.group, entering);
        if (place.column < columns && place.row < rows)
            return true;
        // Every column of a group has the same rows: past the last row is the next column.
        if (rows > 0 && place.row >= rows && place.column + 1 < columns) {
            // With two columns and three rows, column 0 row 3 becomes column 1 row 0, while column
            // 1 row 3 falls through to the next group. An empty table is left at once, whatever
            // the column.
            ++place.column;
            place.row = 0;
            continue;
        }
        place = SnmpMibPlace{place.group + 1, 0, 0};
        entering = true;
    }
    return false;
}

// The place must come from a successful Resolve, which has made the snapshot and checked the row
// against its count.
void SnmpWalk::AnswerAt(const SnmpMibPlace& place, SnmpVarBind& binding)
{
    const SnmpMibView::Group& group = m_view.Groups()[place.group];
    const BSnmpBuffer& buffer = m_snapshots.Use(group.slot, m_source, m_traces);
    buffer.Answer(*group.columns[place.column].column, place.row, binding);
}

void SnmpWalk::Answer(const SnmpPdu& request, SnmpPdu& response, std::size_t maxBindings)
{
    const std::size_t entries = request.varBinds.size();
    std::vector<Cursor> cursors(entries);
    SnmpOidArcs arcs;
    // Starts past the end, so if no name lies in or before a group, the loop below drops all the
    // snapshots.
    std::size_t firstGroup = m_view.Groups().size();
    for (std::size_t i = 0; i < entries; ++i) {
        ParseOidText(request.varBinds[i].name(), arcs);
        const SnmpMibStart start = m_view.Locate(std::span(arcs.arcs.data(), arcs.count));
        cursors[i].place = start.place;
        if (start.startsWalk && start.place.group < m_startsWalk.size())
            m_startsWalk[start.place.group] = true;
        firstGroup = std::min(firstGroup, start.place.group);
    }
    // A walk only goes on: the snapshots of groups before all its names go before it makes any.
    for (std::size_t group = 0; group < firstGroup; ++group)
        m_snapshots.Drop(m_view.Groups()[group].slot);

    // For a GetNext all names count as non-repeaters and are answered in the single pass.
    std::size_t nonRepeaters = entries;
    std::int64_t passes = 1;
    if (request.pduType == snmp_tag::GET_BULK_REQUEST) {
        // A GetBulk carries non-repeaters and max-repetitions where other PDUs have the error
        // status and index. With three names, one non-repeater and four repetitions, the first
        // pass gives three bindings and the next three give two each, nine in all. The clamp turns
        // a negative count into 0 and one above the number of names into that number.
        nonRepeaters = static_cast<std::size_t>(std::clamp<std::int64_t>(request.errorStatus, 0, entries));
        if (request.errorIndex >= 2)
            passes = request.errorIndex;
    }
    response.varBinds.reserve(response.varBinds.size() + std::min(entries, maxBindings));
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        const std::size_t first = pass == 0 ? 0 : nonRepeaters;
        if (first >= entries)
            break;
        // Later passes are added whole or not at all: with the same three names and a limit of 8,
        // the bindings grow from 3 to 5 to 7 and stop there. The first pass is not limited.
        if (pass > 0 && response.varBinds.size() + (entries - first) > maxBindings)
            break;
        bool repeatersEnded = true;
        for (std::size_t i = first; i < entries; ++i) {
            Cursor& cursor = cursors[i];
            if (!cursor.ended) {
                if (pass > 0)
                    ++cursor.place.row;  // on from its last answer
                cursor.ended = !Resolve(cursor.place);
            }
            SnmpVarBind& binding = response.varBinds.emplace_back();
            if (cursor.ended) {
                // Under the name it was asked from: the request's, or its previous answer's.
                binding.SetName(pass == 0 ? request.varBinds[i].name() : response.varBinds[cursor.last].name());
                binding.SetNullValue(snmp_tag::END_OF_MIB_VIEW);
            } else {
                AnswerAt(cursor.place, binding);
            }
            // Kept as an index because a later emplace_back may move the bindings.
            cursor.last = response.varBinds.size() - 1;
            if (i >= nonRepeaters && !cursor.ended)
                repeatersEnded = false;
        }
        // Once all repeaters have run off the end, further passes would only repeat endOfMibView
        // under the same names.
        if (repeatersEnded)
            break;
    }
}
