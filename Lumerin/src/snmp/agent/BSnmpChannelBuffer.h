#pragma once
// The channel table: one row per monitored channel of the session's channel summaries, in the
// session's order.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpDataSource.h"
#include "agent/SnmpTraceLimiter.h"

#include <memory>
#include <vector>

class BSnmpChannelBuffer : public BSnmpBuffer {
public:
    // Opens the session's summary feed, which stays open for the buffer's life.
    explicit BSnmpChannelBuffer(SnmpDataSource& source, SnmpTraceLimiter& traces);
    ~BSnmpChannelBuffer() override;

    static std::span<const SnmpColumn> Columns();

    std::string_view GetPrefix() const override;
    std::span<const SnmpColumn> GetColumnTable() const override;
    void Refresh() override;
    bool HasData() const override { return m_hasRecords; }
    std::size_t GetRowCount() const override { return m_rows.size(); }

    const ChannelSummary& Row(std::size_t row) const { return *m_rows[row]; }

private:
    SnmpDataSource& m_source;
    SnmpTraceLimiter& m_traces;
    std::unique_ptr<SnmpChannelSummaryFeed> m_feed;
    std::vector<ChannelSummary> m_records;
    bool m_hasRecords = false;
    std::vector<const ChannelSummary*> m_rows;
};
