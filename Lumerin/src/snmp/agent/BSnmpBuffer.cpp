/*
 * Answers a request in two steps over state kept in the buffer. Prepare looks each name up in an
 * index of column OIDs and queues a column and row; Fill then walks that queue and has Answer
 * write one binding per entry. Prepare must run first and return true, since a failed run leaves
 * the entries before the bad name queued.
 */
#include "agent/BSnmpBuffer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace {

// The tail of an instance name as a row number; text that is not a number reads as 0.
std::uint64_t ReadRow(std::string_view tail)
{
    std::uint64_t row = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), row);
    return error == std::errc() && end == tail.data() + tail.size() ? row : 0;
}

// "column.row"; a row past the largest arc (only ever beyond the last row) is named by that arc.
std::string InstanceName(std::string_view column, std::uint64_t row)
{
    const std::uint64_t arc = std::min<std::uint64_t>(row, std::numeric_limits<std::uint32_t>::max());
    // Ten digits are enough for the largest arc, 4294967295, so to_chars cannot fail here and its
    // error goes unchecked.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, arc);
    std::string name;
    name.reserve(column.size() + 1 + static_cast<std::size_t>(end - digits));
    name.append(column).push_back('.');
    name.append(digits, end);
    return name;
}

}  // namespace

const SnmpColumn* BSnmpBuffer::FindColumn(std::string_view oid) const
{
    const auto found = m_columns.find(oid);
    return found == m_columns.end() ? nullptr : found->second;
}

bool BSnmpBuffer::Prepare(const SnmpPdu& request, std::int32_t& errorIndex)
{
    // Built on first use because GetColumnTable is virtual and out of reach of the base
    // constructor. The keys are views, so the table's text must outlive the buffer.
    if (m_columns.empty()) {
        for (const SnmpColumn& column : GetColumnTable())
            m_columns.emplace(column.oid, &column);
    }
    bool needRefresh = !HasData();
    m_requests.clear();
    std::int32_t position = 0;
    for (const SnmpVarBind& binding : request.varBinds) {
        ++position;
        const std::string_view name = binding.name();
        if (const SnmpColumn* column = FindColumn(name)) {
            m_requests.push_back({column, 0});
            needRefresh = true;
            continue;
        }
        // Cut at the last dot: "1.3.6.1.4.1.49307.1.3.1.1.2.5" is column
        // "1.3.6.1.4.1.49307.1.3.1.1.2", row 5.
        const std::size_t dot = name.rfind('.');
        const SnmpColumn* column = dot == std::string_view::npos ? nullptr : FindColumn(name.substr(0, dot));
        if (column == nullptr) {
            errorIndex = position;
            return false;
        }
        m_requests.push_back({column, ReadRow(name.substr(dot + 1))});
    }
    // One refresh after the loop lets all the answers share a snapshot.
    if (needRefresh)
        Refresh();
    return true;
}

void BSnmpBuffer::Fill(SnmpPdu& response) const
{
    response.varBinds.reserve(response.varBinds.size() + m_requests.size());
    for (const VarSetInfo& entry : m_requests)
        Answer(*entry.column, entry.row, response.varBinds.emplace_back());
}

void BSnmpBuffer::Answer(const SnmpColumn& column, std::uint64_t row, SnmpVarBind& binding) const
{
    if (IsTable())
        binding.SetName(InstanceName(column.oid, row));
    else
        binding.SetName(column.oid);
    // Getters index rows unchecked, so this test guards them: with 3 rows, row 2 is read and row 3
    // is not.
    if (row < GetRowCount())
        column.get(binding, static_cast<std::size_t>(row), *this);
    else
        binding.SetNullValue(IsTable() ? snmp_tag::END_OF_MIB_VIEW : snmp_tag::NO_SUCH_INSTANCE);
}
