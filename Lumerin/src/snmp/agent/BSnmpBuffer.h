#pragma once
// One requester's snapshot of one object group: its rows, its columns, and the answers to
// bindings that name a column and a row. A GetRequest names columns or instances of them;
// Prepare maps its bindings to (column, row) entries and Fill answers them from the snapshot.
// Rows are 0-based snapshot indexes: a Get for column.N reads row N, a bare column row 0 after
// a fresh snapshot.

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

// One binding of the request in hand: its column and the row it reads.
struct VarSetInfo {
    const SnmpColumn* column;
    std::uint64_t row;
};

class BSnmpBuffer {
public:
    using Clock = std::chrono::steady_clock;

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

    // Maps every binding of a GetRequest to an entry, taking a new snapshot when one names a
    // bare column or none is held; false with errorIndex = the 1-based position of the first
    // binding that names neither a column nor a column instance.
    bool Prepare(const SnmpPdu& request, std::int32_t& errorIndex);
    // Appends the answers of the prepared entries to the response.
    void Fill(SnmpPdu& response) const;
    // Names binding column.row (the column alone for a scalar) and gives it the row's value, or
    // endOfMibView (noSuchInstance for a scalar) at or past the last row.
    void Answer(const SnmpColumn& column, std::uint64_t row, SnmpVarBind& binding) const;

private:
    const SnmpColumn* FindColumn(std::string_view oid) const;

    std::unordered_map<std::string_view, const SnmpColumn*> m_columns;
    std::vector<VarSetInfo> m_requests;
};
