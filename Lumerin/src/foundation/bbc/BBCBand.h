#pragma once
// A band: a range the sensor is asked to monitor. Once matched to one of the session's
// monitored ranges it carries that range's id, through which it asks the session how the band
// is monitored; without a session (or an id) it answers fixed defaults.

#include "bbc/BBCIdentifiable.h"
#include "bbc/BBCRFRange.h"

#include <QString>

#include <cstdint>

class BBCSessionSource;
class Kestor;
namespace kestor {
class MonitoredBand;
}

class BBCBand : public BBCIdentifiable {
public:
    static constexpr unsigned kDefaultUpdateInterval = 1000;
    static constexpr int kDefaultMinAmplitude = -130;
    static constexpr int kDefaultMaxAmplitude = 6;

    // No id, no name, the zero range; asks the session holder.
    BBCBand();
    // A text that does not parse leaves the empty id; the range is start .. end.
    BBCBand(const QString& idText, const QString& name, std::int64_t startHz, std::int64_t endHz);
    BBCBand(const BBCBand& other);
    // Copies id, name, range and runtime id; the band keeps its own session source.
    BBCBand& operator=(const BBCBand& other);
    ~BBCBand() override = default;

    // Borrowed; it must outlive the band.
    void UseSession(const BBCSessionSource& session) { m_session = &session; }

    const BBCRFRange& GetRFRange() const { return m_range; }
    BBCRFRange& GetRFRange() { return m_range; }

    bool GetRuntimeId(std::int32_t& id) const;
    void SetRuntimeId(std::int32_t id);
    void ClearRuntimeId() { m_hasRuntimeId = false; }

    // The band of the RFID Japan plans is shown at 953.5 MHz with a 3.2 MHz span; every other
    // band at its own centre and width.
    void GetDisplayCenterAndSpan(std::int64_t& centre, std::int64_t& span) const;

    // Values of the session's monitored band, or the defaults.
    unsigned GetUpdateInterval() const;
    int GetMinAmplitude() const;
    int GetMaxAmplitude() const;
    std::int64_t GetResolutionBandwidth() const;
    std::int64_t GetRadioSpan() const;

private:
    // The session to ask about this band: null without a session or a runtime id.
    Kestor* sessionForBand() const;
    // The session's record of the monitored band, or null.
    const kestor::MonitoredBand* sessionBand() const;
    // The defaults above 2 GHz also serve a band that ends at 0 Hz.
    bool takesHighBandDefaults() const;

    BBCRFRange m_range;
    std::int32_t m_runtimeId = 0;
    bool m_hasRuntimeId = false;
    const BBCSessionSource* m_session;
};
