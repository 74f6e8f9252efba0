#pragma once
// A channel: a named range inside a band (a Wi-Fi or an RFID channel). It carries the channel
// before it in its definitions group and, once registered with the session, its number there.

#include "bbc/BBCIdentifiable.h"
#include "bbc/BBCRFRange.h"

#include <QString>

#include <cstdint>
#include <optional>

class BBCChannel : public BBCIdentifiable {
public:
    BBCChannel() = default;
    // Texts that do not parse (or no previous text) leave those ids empty.
    BBCChannel(const QString& idText, const QString& name, const QString& leastName, std::int64_t startHz,
               std::int64_t endHz, const std::optional<QString>& previousIdText = std::nullopt);
    BBCChannel(const BBCChannel& other) = default;
    BBCChannel& operator=(const BBCChannel& other) = default;
    ~BBCChannel() override = default;

    const BBCRFRange& GetRFRange() const { return m_range; }
    BBCRFRange& GetRFRange() { return m_range; }
    // The short name, shown where the full name does not fit.
    const QString& GetLeastName() const { return m_leastName; }
    const BBCChannelizationID& GetPreviousChannelId() const { return m_previousId; }

    bool GetRuntimeId(std::int32_t& id) const;
    void SetRuntimeId(std::int32_t id);
    void ClearRuntimeId() { m_hasRuntimeId = false; }

    // True when this channel has a previous channel and it is `id`.
    bool IsPreviousChannel(const BBCChannelizationID& id) const;

private:
    BBCRFRange m_range;
    BBCChannelizationID m_previousId;
    QString m_leastName;
    std::int32_t m_runtimeId = 0;
    bool m_hasRuntimeId = false;
};
