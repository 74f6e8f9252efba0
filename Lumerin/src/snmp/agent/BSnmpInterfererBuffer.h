#pragma once
// The interferer table: one row per active interferer of the session's list, in the session's
// order. Only the first column carries a value; the others answer NULL.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpDataSource.h"
#include "agent/SnmpTraceLimiter.h"

#include <memory>
#include <vector>

class BSnmpInterfererBuffer : public BSnmpBuffer {
public:
    // Opens the session's interferer feed, which stays open for the buffer's life.
    explicit BSnmpInterfererBuffer(SnmpDataSource& source, SnmpTraceLimiter& traces);
    ~BSnmpInterfererBuffer() override;

    static std::span<const SnmpColumn> Columns();

    std::string_view GetPrefix() const override;
    std::span<const SnmpColumn> GetColumnTable() const override;
    void Refresh() override;
    bool HasData() const override { return m_hasRecords; }
    std::size_t GetRowCount() const override { return m_rows.size(); }

    const Interferer& Row(std::size_t row) const { return *m_rows[row]; }

private:
    SnmpTraceLimiter& m_traces;
    std::unique_ptr<SnmpInterfererFeed> m_feed;
    std::vector<Interferer> m_records;
    bool m_hasRecords = false;
    std::vector<const Interferer*> m_rows;
};
