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
    if (m_columns.empty()) {
        for (const SnmpColumn& column : GetColumnTable())
            m_columns.emplace(column.oid, &column);
    }
    bool needRefresh = !HasData();
    m_requests.clear();
    const bool isGet = request.pduType == snmp_tag::GET_REQUEST;
    std::int32_t position = 0;
    for (const SnmpVarBind& binding : request.varBinds) {
        ++position;
        const std::string_view name = binding.name();
        if (const SnmpColumn* column = FindColumn(name)) {
            m_requests.push_back({column, 0});
            needRefresh = true;
            continue;
        }
        const std::size_t dot = name.rfind('.');
        const SnmpColumn* column = dot == std::string_view::npos ? nullptr : FindColumn(name.substr(0, dot));
        if (column == nullptr) {
            errorIndex = position;
            return false;
        }
        // At most 2^32 - 1 + 1: no overflow, and past every row a snapshot can hold.
        const std::uint64_t row = ReadRow(name.substr(dot + 1)) + (isGet ? 0 : 1);
        m_requests.push_back({column, row});
    }
    if (needRefresh)
        Refresh();
    return true;
}

void BSnmpBuffer::AppendAnswer(VarSetInfo& entry, std::size_t count, SnmpPdu& response, bool& pastEnd) const
{
    SnmpVarBind& binding = response.varBinds.emplace_back();
    if (IsTable())
        binding.SetName(InstanceName(entry.column->oid, entry.row));
    else
        binding.SetName(entry.column->oid);
    if (entry.row < count) {
        entry.column->get(binding, static_cast<std::size_t>(entry.row), *this);
        ++entry.row;
    } else {
        binding.SetNullValue(IsTable() ? snmp_tag::END_OF_MIB_VIEW : snmp_tag::NO_SUCH_INSTANCE);
        pastEnd = true;
    }
}

void BSnmpBuffer::Fill(const SnmpPdu& request, SnmpPdu& response, std::size_t maxBindings)
{
    const std::size_t entries = m_requests.size();
    std::size_t nonRepeaters = 0;
    std::int64_t passes = 1;
    if (request.pduType == snmp_tag::GET_BULK_REQUEST) {
        nonRepeaters = static_cast<std::size_t>(std::clamp<std::int64_t>(request.errorStatus, 0, entries));
        if (request.errorIndex >= 2)
            passes = request.errorIndex;
    }
    const std::size_t count = GetRowCount();
    response.varBinds.reserve(response.varBinds.size() + std::min(entries, maxBindings));
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        const std::size_t first = pass == 0 ? 0 : nonRepeaters;
        if (first >= entries)
            break;
        if (pass > 0 && response.varBinds.size() + (entries - first) > maxBindings)
            break;
        // Only the repeating entries end the walk: a non-repeater past its end is answered once.
        bool lastPass = false;
        for (std::size_t i = first; i < entries; ++i) {
            bool pastEnd = false;
            AppendAnswer(m_requests[i], count, response, pastEnd);
            if (pastEnd && i >= nonRepeaters)
                lastPass = true;
        }
        if (lastPass)
            break;
    }
}
