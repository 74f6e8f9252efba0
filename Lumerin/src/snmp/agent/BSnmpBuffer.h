#pragma once
// One requester's snapshot of one object group. A request names columns (or instances of
// them); Prepare maps its bindings to (column, row) entries, Fill answers them from the
// snapshot. Rows are 0-based snapshot indexes: a Get for column.N reads row N, a GetNext or
// GetBulk row N + 1, and a bare column row 0 after a fresh snapshot.

#include "engine/SnmpPdu.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class BSnmpBuffer;

// Sets the binding's value (and may set its type to NULL) from row `row` of the group.
using SnmpColumnGetter = void (*)(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group);

// One column of a group: its OID text, its declared type and its getter.
struct SnmpColumn {
    std::string_view oid;
    std::uint8_t type;
    SnmpColumnGetter get;
};

// One binding of the request in hand: its column and the row it reads next.
struct VarSetInfo {
    const SnmpColumn* column;
    std::uint64_t row;
};

class BSnmpBuffer {
public:
    using Clock = std::chrono::steady_clock;

    // A response holds at most this many bindings, in whole passes over the request.
    static constexpr std::size_t kMaxResponseBindings = 100;

    BSnmpBuffer() = default;
    virtual ~BSnmpBuffer() = default;
    BSnmpBuffer(const BSnmpBuffer&) = delete;
    BSnmpBuffer& operator=(const BSnmpBuffer&) = delete;

    // The group's OID text.
    virtual std::string_view GetPrefix() const = 0;
    virtual std::span<const SnmpColumn> GetColumnTable() const = 0;
    // False for a group of scalars, whose objects carry no instance suffix.
    virtual bool IsTable() const { return true; }
    // Takes a new snapshot.
    virtual void Refresh() = 0;
    virtual bool HasData() const = 0;
    virtual std::size_t GetRowCount() const = 0;

    // Maps every binding of the request to an entry; false with errorIndex = the 1-based
    // position of the first binding that names neither a column nor a column instance.
    bool Prepare(const SnmpPdu& request, std::int32_t& errorIndex);
    // Appends the answers of the prepared entries to the response: one pass over them, or for
    // a GetBulkRequest the non-repeaters once and the rest max-repetitions times, ending after
    // a pass that ran past the last row or before one that would exceed maxBindings.
    void Fill(const SnmpPdu& request, SnmpPdu& response, std::size_t maxBindings = kMaxResponseBindings);

    Clock::time_point GetLastUse() const { return m_lastUse; }
    void SetLastUse(Clock::time_point when) { m_lastUse = when; }

private:
    const SnmpColumn* FindColumn(std::string_view oid) const;
    void AppendAnswer(VarSetInfo& entry, std::size_t count, SnmpPdu& response, bool& pastEnd) const;

    Clock::time_point m_lastUse = Clock::now();
    std::unordered_map<std::string_view, const SnmpColumn*> m_columns;
    std::vector<VarSetInfo> m_requests;
};
