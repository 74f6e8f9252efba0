#pragma once
// The answer to a GetNextRequest or GetBulkRequest: every binding gets the object that follows
// its name in the walk order (RFC 3416), or endOfMibView under the name it was asked from once
// the agent's last object is behind it. A walk runs on from a column's last row to the next
// column, table and group, reading the requester's snapshots, so that a manager walks the whole
// tree with one command and every column of one walk sees the same rows.

#include "agent/SnmpMibView.h"
#include "engine/SnmpPdu.h"

#include <array>
#include <cstddef>

class SnmpDataSource;
class SnmpRequesterSnapshots;
class SnmpTraceLimiter;

class SnmpWalk {
public:
    // A response holds at most this many bindings, in whole passes over the request.
    static constexpr std::size_t kMaxResponseBindings = 100;

    SnmpWalk(SnmpRequesterSnapshots& snapshots, SnmpDataSource& source, SnmpTraceLimiter& traces);

    // Appends the answers to the response: one pass over the bindings, or for a GetBulkRequest
    // the non-repeaters once and the rest max-repetitions times, ending after a pass in which
    // every repeating binding was past the end, or before one that would exceed maxBindings.
    void Answer(const SnmpPdu& request, SnmpPdu& response, std::size_t maxBindings = kMaxResponseBindings);

private:
    struct Cursor {
        SnmpMibPlace place;
        bool ended = false;
        std::size_t last = 0;  // the response binding of its previous answer
    };
    // Moves place on to the first instance at or after it; false past the last one.
    bool Resolve(SnmpMibPlace& place);
    // The group's rows in this request's snapshot, taken anew when the request enters it.
    std::uint64_t RowsOf(std::size_t group, bool entering);
    void AnswerAt(const SnmpMibPlace& place, SnmpVarBind& binding);

    const SnmpMibView& m_view;
    SnmpRequesterSnapshots& m_snapshots;
    SnmpDataSource& m_source;
    SnmpTraceLimiter& m_traces;
    // The groups a binding of the request begins a walk into: fresh rows before any are read.
    std::array<bool, snmp_mib::kGroupCount> m_startsWalk{};
};
