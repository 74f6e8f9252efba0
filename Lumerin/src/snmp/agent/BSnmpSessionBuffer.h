#pragma once
// The session group: one scalar, the session's start time, read at the moment of the request.

#include "agent/BSnmpBuffer.h"

class SnmpDataSource;
class SnmpTraceLimiter;

class BSnmpSessionBuffer : public BSnmpBuffer {
public:
    // Traces nothing: it holds no snapshot.
    BSnmpSessionBuffer(SnmpDataSource& source, SnmpTraceLimiter&) : m_source(source) {}

    static std::span<const SnmpColumn> Columns();

    std::string_view GetPrefix() const override;
    std::span<const SnmpColumn> GetColumnTable() const override;
    bool IsTable() const override { return false; }
    void Refresh() override {}
    bool HasData() const override { return true; }
    std::size_t GetRowCount() const override { return 1; }

    SnmpDataSource& GetSource() const { return m_source; }

private:
    SnmpDataSource& m_source;
};
